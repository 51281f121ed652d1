// Computer tanks' level changes: the rebuilt tank's return to life.
#include "game/battle/systems/AIUpLevelSystem.h"

#include "game/battle/systems/NoHealthSystem.h"

AIUpLevelSystem::AIUpLevelSystem(Contexts& contexts) : ReactiveSystem(contexts.game(), GameMatcher::Level()) {}

bool AIUpLevelSystem::Filter(GameEntity* entity) {
    return entity->isAI();
}

void AIUpLevelSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* tank : entities)
        if (NoHealthSystem::WasRebuilt(*tank)) tank->ReplaceNoHealth(false);
}
