// Places 23 and 24: VelocitySystem and ShellDistitySystem, the flight of every shell.
#pragma once

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

namespace core {
class Transform;
}

// Moves every shell with a view one step (speed / FPS) a pass: straight along its view's
// forward, or, for the side shots of a charged multi-shot, bending in toward its target.
class VelocitySystem : public ecs::IExecuteSystem {
public:
    static constexpr float kCurveAngle = 50.0f;  ///< degrees off the target line at the start
    static constexpr float kCurveExtra = 3.0f;   ///< range a curved shot gets on top

    explicit VelocitySystem(Contexts& contexts);
    void Execute() override;

    static void ShellLinePath(GameEntity* shell, core::Transform& view);
    // right: bends in from the right (clockwise offset), else from the left.
    static void ShellCirclePath(GameEntity* shell, core::Transform& view, bool right, float angle);

private:
    ecs::Group* shells_;
};

// Counts every flying shell's range (or its lock distance) down by its step and ends it
// with the range-end hit when it runs out, when a zombie caught it, or when its view's time
// is up, so a view never goes back to the pool under a shell still in flight.
class ShellDistitySystem : public ecs::IExecuteSystem {
public:
    explicit ShellDistitySystem(Contexts& contexts);
    void Execute() override;

private:
    ecs::Group* shells_;
};
