// The cleanup at the end of every pass: views released, then flagged entities destroyed.
#include "game/battle/systems/CleanViewObjectSystem.h"

#include "game/battle/views/GrassObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/pool/Pool.h"

namespace {

// The computer tank's target marker goes with the tank, view or no view: a tank flagged before
// its view came would leave its marker standing under the name the rebuilt tank's marker takes.
void DestroyTargetMarker(GameEntity* entity) {
    if (core::Transform* marker = entity->aITarget().targetT.Get()) core::Destroy(marker->gameObject());
}

}  // namespace

CleanViewObjectSystem::CleanViewObjectSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::Destroy()) {}

bool CleanViewObjectSystem::Filter(GameEntity* entity) {
    return entity->isDestroy();
}

void CleanViewObjectSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* entity : entities) {
        if (entity->hasInGrass() && entity->isGrassP()) GrassObject::Instance().removeGrassID(entity->inGrass().id);
        core::GameObject* view = entity->hasViewObject() ? entity->viewObject().viewObject.Get() : nullptr;
        if (entity->isPooled()) {
            // A pooled entity flagged before its view came (or after the view went) has nothing to return.
            if (!view) continue;
            if (pool::PoolManager::HasCurrent()) {
                pool::Pools("p").Despawn(view);
            } else {
                core::ErrorChannel::Report(core::Str("CleanViewObjectSystem: no pool for \"", view->name(),
                                                     "\"; the view is destroyed instead"));
                core::Destroy(view);
            }
            continue;
        }
        if (entity->isTank() && entity->hasAITarget()) {
            entity->ReplaceScore(0);
            DestroyTargetMarker(entity);
        }
        if (view && !entity->isShellExplosion()) core::Destroy(view);
    }
}

CleanGameEntitySystem::CleanGameEntitySystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::Destroy()) {}

bool CleanGameEntitySystem::Filter(GameEntity* entity) {
    return entity->isDestroy();
}

void CleanGameEntitySystem::Execute(const std::vector<GameEntity*>& entities) {
    for (auto it = entities.rbegin(); it != entities.rend(); ++it) (*it)->Destroy();
}

CleanInputEntitySystem::CleanInputEntitySystem(Contexts& contexts)
    : ReactiveSystem(contexts.input(), InputMatcher::InputDestroy()) {}

bool CleanInputEntitySystem::Filter(InputEntity* entity) {
    return entity->isInputDestroy();
}

void CleanInputEntitySystem::Execute(const std::vector<InputEntity*>& entities) {
    for (auto it = entities.rbegin(); it != entities.rend(); ++it) (*it)->Destroy();
}
