// Rapid fire's buff on the shot interval.
#include "game/battle/systems/MoreAttackSkillSystem.h"

MoreAttackSkillSystem::MoreAttackSkillSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::MoreAttackPropSkill()})) {}

bool MoreAttackSkillSystem::Filter(GameEntity* entity) {
    return entity->hasMoreAttackPropSkill() && entity->moreAttackPropSkill().isOn;
}

void MoreAttackSkillSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* tank : entities) {
        // An existing MoreAttackSpeed supplies the base, ahead of the plain AttackSpeed, so a
        // repeated prop does not build on its own buff. With base 2 and amount 0.5, a second
        // pick-up gives (2, 0.5) again.
        const float base = tank->hasMoreAttackSpeed() ? tank->moreAttackSpeed().AttackSpeed
                           : tank->hasAttackSpeed()   ? tank->attackSpeed().attackSpeed
                                                      : 0.0f;
        // The amount overwrites the former buff, so two props do not add up.
        tank->ReplaceMoreAttackSpeed(base, tank->moreAttackPropSkill().AttackSpeed);
    }
}
