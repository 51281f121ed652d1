// Place 52: AttackSpeedSystem, the interval between a tank's shots from its base and its buff.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// AttackSpeed = MoreAttackSpeed.AttackSpeed - AttackSpeedBuff after every add or replace of
// MoreAttackSpeed (spawn, respawn, upgrades, rapid fire on and off). No lower bound: what an
// interval of 0 or less means is the fire pacing's to say.
class AttackSpeedSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit AttackSpeedSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;
};
