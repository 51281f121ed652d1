// Places 109 and 113: UpdateTankBaseHealthSystem, the damage the zombies deal the tank base, and
// TankBaseHealthSystem, its fall: the gate opens, the zombies at the base walk in, and 4 s later
// the level restarts one lower.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

class UpdateTankBaseHealthSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit UpdateTankBaseHealthSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;
};

// Falls once, at health 0 or below, only while the runner runs; the fall sets the base's
// NoHealth, so no zombie hits a fallen base and a heal cannot make it fall twice. Both timers
// belong to the base's view.
class TankBaseHealthSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    static constexpr float kWalkInSeconds = 1.0f;
    static constexpr float kRestartSeconds = 4.0f;
    static constexpr float kGateOpen = 1.5f;
    static constexpr float kGateSeconds = 1.5f;

    explicit TankBaseHealthSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    void Fall(GameEntity& base);

    ecs::Group& zombies_;
};
