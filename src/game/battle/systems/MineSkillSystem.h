// Place 91: MineSkillSystem, one mine laid per use of the held mine prop.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// Each add or replace of an on MinePropSkill lays one mine at the tank (its fuse, radius and
// damage from the prop) and counts the prop down; the last mine takes the prop away.
class MineSkillSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit MineSkillSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    GameContext& game_;
};
