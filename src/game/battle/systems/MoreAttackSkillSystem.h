// Place 51: MoreAttackSkillSystem, rapid fire switched on.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// A tank whose MoreAttackPropSkill came or was replaced while on gets the prop's amount as its
// AttackSpeedBuff (base kept); AttackSpeedSystem turns it into the interval in the same pass.
class MoreAttackSkillSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit MoreAttackSkillSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;
};
