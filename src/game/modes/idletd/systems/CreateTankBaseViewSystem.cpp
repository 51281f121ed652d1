// The tank base view and its closing gate.
#include "game/modes/idletd/systems/CreateTankBaseViewSystem.h"

#include "game/modes/idletd/TankBaseCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"

// A TankBase entity with a ViewAsset gets its own instance of that template, placed by Position
// and Rotation. The gate leaves are set open and tweened back to their rest places, then the view
// is linked to the entity and given its TankBaseCtrl. TankBaseHealthSystem later finds the same
// leaves through the ViewObject stored here.
CreateTankBaseViewSystem::CreateTankBaseViewSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::TankBase(), GameMatcher::ViewAsset()})) {}

bool CreateTankBaseViewSystem::Filter(GameEntity* entity) {
    return entity->hasViewAsset();
}

void CreateTankBaseViewSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* base : entities) {
        // A live view is kept, so replacing ViewAsset alone does not change the model shown.
        if (base->hasViewObject() && base->viewObject().viewObject.Get() != nullptr) continue;
        const std::string& asset = base->viewAsset().assetName;
        auto source = core::Resources::Load<core::TemplateAsset>(asset);
        if (!source) {
            core::ErrorChannel::Report(core::Str("CreateTankBaseViewSystem: no template \"", asset, "\""));
            continue;
        }
        const core::Vector3 at = base->hasPosition() ? base->position().position : core::Vector3();
        const core::Quaternion turn = base->hasRotation() ? base->rotation().rotation : core::Quaternion::Identity();
        core::GameObject* view = core::Instantiate(*source, at, turn);
        if (view == nullptr) continue;
        view->transform()->SetPosition(at);

        // The two leaves move together, each its own tween.
        const bool tweens = tween::TweenEngine::HasCurrent();
        // The sign sends the leaves opposite ways along local x.
        for (const auto& [name, side] : {std::pair{"door01", 1.0f}, std::pair{"door02", -1.0f}}) {
            core::Transform* leaf = view->transform()->FindDeep(name);
            if (leaf == nullptr) continue;
            // The rest place must be read before the leaf is moved, because it is where the
            // closing tween ends. With kGateOpen 1.5, a door01 resting at x 2 starts at 3.5, and a
            // door02 resting at -2 starts at -3.5.
            const float rest = leaf->localPosition().x;
            core::Vector3 open = leaf->localPosition();
            open.x = rest + side * kGateOpen;
            leaf->SetLocalPosition(open);
            if (!tweens) continue;
            tween::LocalMoveX(leaf, rest, kGateSeconds).SetEase(tween::Ease::OutSine);
        }

        // Only an empty handle can be left here; it goes before the new view is linked.
        if (base->hasViewObject()) base->RemoveViewObject();
        const core::Ref<core::GameObject> go(view);
        EntityLinkExtension::LinkEntity(go, base);
        base->ReplaceViewObject(go);
        auto* ctrl = view->GetComponent<TankBaseCtrl>();
        if (ctrl == nullptr) ctrl = view->AddComponent<TankBaseCtrl>();
        // The id is the view's instance id, not the entity's ID component.
        ctrl->SetTankBaseId(static_cast<int>(view->InstanceId()));
    }
}
