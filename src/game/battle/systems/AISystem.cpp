// The computer tanks' action watcher.
#include "game/battle/systems/AISystem.h"

// Reacts to actions written on AI entities, drops those set to none and keeps only the batch size,
// overwritten by each run.
AISystem::AISystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::AI(), GameMatcher::AIActionType()})) {}

bool AISystem::Filter(GameEntity* entity) {
    return entity->hasAIActionType() && entity->aIActionType().actionType != AIActionType::none;
}

void AISystem::Execute(const std::vector<GameEntity*>& entities) {
    lastHandled_ = static_cast<int>(entities.size());
}
