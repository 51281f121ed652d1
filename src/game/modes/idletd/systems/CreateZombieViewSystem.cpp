// Zombie views: spawned from the pool, linked, given their agent's speed, and scaled.
#include "game/modes/idletd/systems/CreateZombieViewSystem.h"

#include "game/modes/idletd/ZombieCtrl.h"
#include "platform/core/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/pool/Pool.h"

// Zombie entities with a ViewAsset get a pooled view, which is linked to the entity and made ready
// for a new life: path cleared, agent running, speed set, handles stored. Adding the ViewObject
// completes the set of components that ZombieViewScaleSystem waits for, and that system then
// copies Scale onto the view's transform. Later systems reach the agent and the animator through
// the handles stored on the entity.
CreateZombieViewSystem::CreateZombieViewSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::Zombie(), GameMatcher::ViewAsset()})) {}

bool CreateZombieViewSystem::Filter(GameEntity* entity) {
    return entity->hasViewAsset();
}

void CreateZombieViewSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* zombie : entities) {
        // Without this check a repeated ViewAsset would take a second view from the pool and leave
        // the first one standing.
        if (zombie->hasViewObject() && zombie->viewObject().viewObject.Get() != nullptr) continue;
        if (!pool::PoolManager::HasCurrent()) continue;
        const std::string& asset = zombie->viewAsset().assetName;
        auto source = core::Resources::Load<core::TemplateAsset>(asset);
        if (!source) {
            core::ErrorChannel::Report(core::Str("CreateZombieViewSystem: no template \"", asset, "\""));
            continue;
        }
        const core::Vector3 at = zombie->hasPosition() ? zombie->position().position : core::Vector3();
        const core::Quaternion turn =
            zombie->hasRotation() ? zombie->rotation().rotation : core::Quaternion::Identity();
        core::Transform* view = pool::Pools("p").Spawn(source, at, turn);
        if (view == nullptr) continue;
        view->SetPosition(at);
        view->SetRotation(turn);
        const core::Ref<core::GameObject> go(view->gameObject());
        // Live views were skipped above, so the component removed here holds an empty handle.
        if (zombie->hasViewObject()) zombie->RemoveViewObject();
        EntityLinkExtension::LinkEntity(go, zombie);
        zombie->ReplaceViewObject(go);

        auto* ctrl = view->gameObject()->GetComponent<ZombieCtrl>();
        // A reused view may still have its ZombieCtrl; adding another each time would pile them
        // up.
        if (ctrl == nullptr) ctrl = view->gameObject()->AddComponent<ZombieCtrl>();

        auto* agent = view->gameObject()->GetComponent<nav::NavMeshAgent>();
        if (agent != nullptr) {
            // A view back from the pool must not walk on towards its last life's goal.
            agent->ResetPath();
            // ZombieHealthSystem stops the agent at death, so a reused one has to be set going
            // again.
            agent->Resume();
            // Without a MoveSpeed the agent keeps the speed it already has.
            if (zombie->hasMoveSpeed()) agent->speed = zombie->moveSpeed().speed;
        }
        // The component is set even when there is no agent, so having NavAgent proves nothing:
        // readers must test the handle itself, as ZombieHealthSystem does. The same holds for
        // Animator.
        zombie->ReplaceNavAgent(core::Ref<nav::NavMeshAgent>(agent));
        zombie->ReplaceAnimator(core::Ref<core::Animator>(view->gameObject()->GetComponent<core::Animator>()));
        // A zombie without an ID is known to its view as 0.
        ctrl->SetZombieGUID(zombie->hasID() ? zombie->iD().ID : 0);
    }
}

ZombieViewScaleSystem::ZombieViewScaleSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(),
                     GameMatcher::AllOf({GameMatcher::Zombie(), GameMatcher::ViewObject(), GameMatcher::Scale()})) {}

// Execute reads both components unchecked, so an entity that has lost either one must be turned
// away here.
bool ZombieViewScaleSystem::Filter(GameEntity* entity) {
    return entity->hasViewObject() && entity->hasScale();
}

void ZombieViewScaleSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* zombie : entities)
        if (core::GameObject* view = zombie->viewObject().viewObject.Get())
            view->transform()->SetLocalScale(zombie->scale().scale);
}
