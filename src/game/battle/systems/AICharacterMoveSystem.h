// Place 55: AICharacterMoveSystem, which copies each computer tank's body onto its tank.
#pragma once

#include "game/ecs/GameEcs.h"
#include "platform/core/Math.h"
#include "platform/ecs/Systems.h"

// Every pass, each computer tank takes the ground position (height 0) and the rotation of its
// body's view, paired by ID, once the body has moved at least kMinStep from the tank's Position;
// smaller moves send no replace.
class AICharacterMoveSystem : public ecs::IInitializeSystem, public ecs::IExecuteSystem {
public:
    static constexpr float kMinStep = 0.025f;

    explicit AICharacterMoveSystem(Contexts& contexts);

    void Initialize() override;
    void Execute() override;

private:
    Contexts& contexts_;
    ecs::Group* aiTanks_ = nullptr;
    ecs::Group* aiCharacters_ = nullptr;
    core::Vector3 copied_;  ///< the last position copied (scratch)
};
