// The shot-interval rule of the tanks.
#include "game/battle/systems/AttackSpeedSystem.h"

AttackSpeedSystem::AttackSpeedSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::MoreAttackSpeed()})) {}

// MoreAttackSpeed may be gone by the time this runs, and Execute reads it unchecked.
bool AttackSpeedSystem::Filter(GameEntity* entity) {
    return entity->hasMoreAttackSpeed();
}

void AttackSpeedSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* tank : entities) {
        const MoreAttackSpeedComponent& interval = tank->moreAttackSpeed();
        // The buff shortens the interval: a base of 1.0 with a buff of 0.25 leaves 0.75.
        tank->ReplaceAttackSpeed(interval.AttackSpeed - interval.AttackSpeedBuff);
    }
}
