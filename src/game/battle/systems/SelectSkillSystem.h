// Places 46 and 47: SelectSkillSystem, one skill input per tank for the skill it chose, and
// SkillCDViewSystem, which only forms the groups the skill button reads.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// On every add or replace of a tank's SkillType other than none: the tank's earlier skill inputs
// go (InputDestroy, carried out at place 95 of this pass; the skill systems take back what they
// gave in the next pass) and a fresh one comes with the cooldown at 0. Its Level is the player's
// saved level of the skill for the player's tank and 1 for every other tank; a saved level of 0
// is raised to 1 whichever tank chose. A choice of none leaves the earlier input as it is.
class SelectSkillSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit SelectSkillSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    InputContext& input_;
    ecs::Group* inputs_;
};

class SkillCDViewSystem : public ecs::IInitializeSystem, public ecs::IExecuteSystem {
public:
    explicit SkillCDViewSystem(Contexts& contexts);

    void Initialize() override {}
    void Execute() override {}

private:
    ecs::Group* tanks_;
    ecs::Group* button_;
};
