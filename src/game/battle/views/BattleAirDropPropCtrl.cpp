// Air-drop crates: closed or showing their bonus, linked a frame after they appear, and opened by tanks.
#include "game/battle/views/BattleAirDropPropCtrl.h"

#include "game/data/MyInfoData.h"
#include "game/ecs/EntityLink.h"
#include "game/frame/LayerCtrl.h"
#include "platform/core/Template.h"
#include "platform/core/TypeRegistry.h"

// Takes one crate view from closed and unpickable to opened. Enabling starts a routine that waits
// for the crate's entity link, subscribes to its component changes and only then switches the
// pick-up trigger on. From there a replaced BattleShowAirDrop value swaps the two models, while a
// tank entering the trigger gets the bonus and the crate entity is flagged for removal. Disabling
// stops the routine and drops the subscription, whose handler holds a pointer to this view.
void BattleAirDropPropCtrl::OnEnable() {
    cameraGroup = &Contexts::sharedInstance().game().GetGroup(GameMatcher::Camera());
    ShowBonus(false);
    if (physics::Collider* c = mCollider.Get()) c->SetEnabled(false);  // pickable once linked
    linking_ = StartRoutine(waitAddListenerRotine());
}

void BattleAirDropPropCtrl::OnDisable() {
    // Stopped first, so a view disabled before its link was found cannot subscribe afterwards.
    StopRoutine(linking_);
    GameEntity* crate = myEntity.Get();
    // When the handle yields no entity, the object's link is tried as a second way to the crate
    // holding the handler.
    if (!crate && EntityLinkExtension::HasEntity(core::Ref<core::GameObject>(gameObject())))
        crate = EntityLinkExtension::FindEntity(core::Ref<core::GameObject>(gameObject()));
    if (crate && listener_) crate->OnComponentReplaced().Unsubscribe(listener_);
    listener_ = 0;
    myEntity.Reset();
    if (physics::Collider* c = mCollider.Get()) c->SetEnabled(false);
    if (core::GameObject* bonus = mRenderer.Get()) bonus->SetActive(false);
}

void BattleAirDropPropCtrl::ShowBonus(bool bonus) {
    if (core::GameObject* model = mRenderer.Get()) model->SetActive(bonus);
    if (core::GameObject* closed = mAirDropRenderer.Get()) closed->SetActive(!bonus);
}

core::Routine BattleAirDropPropCtrl::waitAddListenerRotine() {
    // Looks again each frame until the link exists; the wait comes first, so the link may be made
    // after the view was enabled.
    for (;;) {
        co_await core::NextFrame{};
        GameEntity* crate = EntityLinkExtension::FindEntity(core::Ref<core::GameObject>(gameObject()));
        if (!crate) continue;
        myEntity = crate;
        listener_ = crate->OnComponentReplaced().Subscribe(
            [this](ecs::Entity* e, int index, ecs::IComponent* previous, ecs::IComponent* component) {
                updateComponent(static_cast<GameEntity*>(e), index, previous, component);
            });
        // Last step, so myEntity is already set when the first tank can touch the trigger.
        if (physics::Collider* c = mCollider.Get()) c->SetEnabled(true);
        co_return;
    }
}

void BattleAirDropPropCtrl::updateComponent(GameEntity* entity, int index, ecs::IComponent*, ecs::IComponent*) {
    // The event covers all components of the crate, so others are filtered by index, and the value
    // is read only while the component is present. True shows the closed crate, false the bonus.
    if (index != GameComponentsLookup::BattleShowAirDrop || !entity->hasBattleShowAirDrop()) return;
    ShowBonus(!entity->battleShowAirDrop().value);
}

void BattleAirDropPropCtrl::OnTriggerEnter(physics::Collider& other) {
    core::GameObject* go = other.gameObject();
    const int tankLayer = LayerCtrl::instance ? LayerCtrl::instance->TankLayer : core::Layers::NameToLayer("Tank");
    if (!go || go->layer() != tankLayer) return;
    GameEntity* tank = EntityLinkExtension::FindEntity(core::Ref<core::GameObject>(go));
    // A tank object without an entity leaves the crate in place for the next contact.
    if (!tank) return;
    tankEntity = tank;
    GameEntity* crate = myEntity.Get();
    ApplyBonus(battlePropType, *tank, crate, cameraGroup);
    // Flagged after ApplyBonus, which still reads the crate's values.
    if (crate) crate->isDestroy(true);
}

void BattleAirDropPropCtrl::ApplyBonus(BattlePropType kind, GameEntity& tank, const GameEntity* crate,
                                       ecs::Group* cameras) {
    switch (kind) {
        case BattlePropType::throungh:
            tank.ReplaceThrough(true);  // the shell-mode rule then turns Elastic off
            break;
        case BattlePropType::rebound:
            // Through goes off before Elastic goes on, so the tank does not end up with both
            // modes.
            if (tank.hasThrough() && tank.through().through) tank.ReplaceThrough(false);
            tank.ReplaceElastic(true);
            break;
        case BattlePropType::view:
            // Only the player's own tank widens the camera. The crate's view replaces the earlier
            // extra distance instead of adding to it: two crates of 5 leave 5, not 10.
            if (!tank.hasID() || tank.iD().ID != MyInfoData::ID || !cameras || !crate || !crate->hasBattleView()) break;
            for (GameEntity* camera : cameras->GetEntities<GameEntity>()) {
                if (!camera->hasCameraDistance()) continue;
                camera->ReplaceCameraDistance(camera->cameraDistance().value, crate->battleView().view);
            }
            break;
        case BattlePropType::shootRange:
            // Adds to the present range, so pick-ups stack: 8 with a crate of 2 gives 10. If
            // either side lacks the component nothing changes.
            if (tank.hasShootRange() && crate && crate->hasShootRange())
                tank.ReplaceShootRange(tank.shootRange().shootRange + crate->shootRange().shootRange);
            break;
        case BattlePropType::bulletSpeed:
            if (tank.hasShellSpeed() && crate && crate->hasShellSpeed())
                tank.ReplaceShellSpeed(tank.shellSpeed().shellSpeed + crate->shellSpeed().shellSpeed);
            break;
        case BattlePropType::grass:
        case BattlePropType::blood:
        case BattlePropType::moreAttack:
        case BattlePropType::petrifaction:
            // Held until spent: the player's prop button, or the computer tank's brain.
            tank.ReplaceHaveWhichPropType(PropsModleType::none, false, kind);
            break;
        case BattlePropType::none:
            break;
    }
}

void RegisterBattleAirDropPropCtrlType() {
    core::RegisterType<BattleAirDropPropCtrl>("BattleAirDropPropCtrl")
        .Field("battlePropType", &BattleAirDropPropCtrl::battlePropType)
        .Field("mCollider", &BattleAirDropPropCtrl::mCollider)
        .Field("mRenderer", &BattleAirDropPropCtrl::mRenderer)
        .Field("mAirDropRenderer", &BattleAirDropPropCtrl::mAirDropRenderer);
}
