// The tower-defence muzzle effect views.
#include "game/battle/systems/CreatFireEffectSystem.h"

#include "game/ecs/EntityLink.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/pool/Pool.h"
#include "platform/rx/Timers.h"

// Gives each tower-defence muzzle effect entity a pooled view and a limited life. Execute loads
// the template, spawns and links the view, stores it on the entity and starts a timer; the timer
// only sets flags, and CleanViewObjectSystem does the release.
CreatFireEffectSystem::CreatFireEffectSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::FireEffect(), GameMatcher::ViewAsset()})) {}

bool CreatFireEffectSystem::Filter(GameEntity* entity) {
    return entity->hasViewAsset();
}

void CreatFireEffectSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* effect : entities) {
        if (!effect->hasPosition() || !effect->hasRotation() || !pool::PoolManager::HasCurrent()) continue;
        auto source = core::Resources::Load<core::TemplateAsset>(effect->viewAsset().assetName);
        if (!source) {
            core::ErrorChannel::Report(
                core::Str("CreatFireEffectSystem: no template \"", effect->viewAsset().assetName, "\""));
            continue;
        }
        core::Transform* view =
            pool::Pools("p").Spawn(source, effect->position().position, effect->rotation().rotation);
        if (view == nullptr) continue;
        const core::Ref<core::GameObject> go(view->gameObject());
        EntityLinkExtension::LinkEntity(go, effect);
        view->SetPosition(effect->position().position);
        view->SetRotation(effect->rotation().rotation);
        // Cleanup finds the view through this component; without it a pooled entity counts as
        // having nothing to return.
        effect->ReplaceViewObject(go);
        if (!rx::TimerScheduler::HasCurrent()) continue;
        // The timer outlives this call, so it holds a handle and not the raw pointer; an entity
        // gone by then yields null and is left alone.
        ecs::EntityHandle<GameEntity> handle(effect);
        rx::Timer(
            kLifeSeconds,
            [handle] {
                if (GameEntity* e = handle.Get()) {
                    // Both flags are needed: Destroy brings the entity to cleanup, and Pooled
                    // makes cleanup despawn the view instead of destroying it.
                    e->isPooled(true);
                    e->isDestroy(true);
                }
            },
            view->gameObject());
    }
}
