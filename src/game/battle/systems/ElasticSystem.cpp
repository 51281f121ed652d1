// Rebounding and piercing shells exclude each other.
#include "game/battle/systems/ElasticSystem.h"

// Each of the two reactive systems takes tanks whose own flag is true and that also carry the
// other flag, then replaces that other flag with false if it is set. The false written by one
// system fails the other's filter, so the two cannot undo each other in turn.
ElasticSystem::ElasticSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::Elastic()})) {}

bool ElasticSystem::Filter(GameEntity* entity) {
    return entity->hasElastic() && entity->elastic().elastic && entity->hasThrough();
}

void ElasticSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* tank : entities)
        if (tank->through().through) tank->ReplaceThrough(false);
}

ThroughSystem::ThroughSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::Through()})) {}

bool ThroughSystem::Filter(GameEntity* entity) {
    return entity->hasThrough() && entity->through().through && entity->hasElastic();
}

void ThroughSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* tank : entities)
        if (tank->elastic().elastic) tank->ReplaceElastic(false);
}
