// The health prop's heal.
#include "game/battle/systems/HealthPropSkillSystem.h"

#include "game/ecs/PendingHealth.h"

// Turns a switched-on health prop into a queued heal and removes it; a prop that is off stays on
// the tank.
HealthPropSkillSystem::HealthPropSkillSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::HealthPropSkill()})) {}

bool HealthPropSkillSystem::Filter(GameEntity* entity) {
    return entity->hasHealthPropSkill();
}

void HealthPropSkillSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* tank : entities) {
        // This reference points into the component, so both uses of it come before the removal.
        HealthPropSkillComponent& skill = tank->mutableHealthPropSkill();
        if (!skill.isOn) continue;
        QueueUpdateHealth(*tank, skill.addHealth, UpdateHealthType::healthPropModle, 0);
        skill.isOn = false;
        tank->RemoveHealthPropSkill();
    }
}
