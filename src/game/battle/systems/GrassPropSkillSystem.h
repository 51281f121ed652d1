// Place 84: GrassPropSkillSystem, the held grass prop raising a bush where the tank stands.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// A tank whose GrassPropSkill is on gets a grass patch at its position lasting holdOnTime ticks.
// Standing in a bush, the patch joins that bush's id; otherwise it takes a free patch id (none
// free: no patch, reported). The component goes; one that is off stays untouched.
class GrassPropSkillSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit GrassPropSkillSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    GameContext& game_;
};
