// Place 116: RotateSystem, the spin of view objects flagged to rotate (the dropped coins).
#pragma once

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// Every pass each entity of ViewObject + CanRotate whose canRotate is true turns its view object
// about its own up axis by rotateSpeed x the last frame's length in seconds: a spin in real
// degrees per second, whatever the frame rate. An entity without RotateSpeed, or whose view is
// gone, stays as it is.
class RotateSystem : public ecs::IInitializeSystem, public ecs::IExecuteSystem {
public:
    explicit RotateSystem(Contexts& contexts);

    void Initialize() override;
    void Execute() override;

private:
    GameContext& game_;
    ecs::Group* rotating_ = nullptr;  ///< ViewObject + CanRotate
};
