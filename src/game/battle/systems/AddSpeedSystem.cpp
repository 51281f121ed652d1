// The top-speed rule of the tanks.
#include "game/battle/systems/AddSpeedSystem.h"

AddSpeedSystem::AddSpeedSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::ExtraSpeed()})) {}

// The terms may have been taken off between the change and this place; such a tank keeps its speed.
bool AddSpeedSystem::Filter(GameEntity* entity) {
    return entity->isTank() && entity->hasExtraSpeed();
}

void AddSpeedSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* tank : entities) {
        const ExtraSpeedComponent& terms = tank->extraSpeed();
        tank->ReplaceMoveSpeed((terms.extraSpeed + terms.levelSpeed) * terms.percent);
    }
}
