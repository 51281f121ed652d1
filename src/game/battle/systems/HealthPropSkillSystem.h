// Place 85: HealthPropSkillSystem, the held health prop used.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// A tank whose HealthPropSkill is on queues a heal of addHealth (applied at place 87 in the
// same pass) and loses the component.
class HealthPropSkillSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit HealthPropSkillSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;
};
