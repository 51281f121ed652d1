// Bush contacts, the half-transparent bush of the player and the grass patch's early retreat.
#include "game/battle/views/GrassCtrl.h"

#include "game/data/MyInfoData.h"
#include "game/ecs/EntityLink.h"
#include "game/frame/LayerCtrl.h"
#include "platform/core/Template.h"
#include "platform/core/TypeRegistry.h"

namespace {

// Links trigger contacts to the bush's look through the tank's InGrass component. The trigger
// handlers write this bush's id or 0 there, and the tank group's update event then sets the
// model's material values, so contacts never touch the model directly. A second listener watches
// grass patches and shifts the trigger volume near their end, which makes the normal exit path
// run. OnEnable makes both subscriptions and OnDisable must undo them, because their callbacks
// hold `this`.
int TankLayer() {
    return LayerCtrl::instance ? LayerCtrl::instance->TankLayer : core::Layers::NameToLayer("Tank");
}

}  // namespace

// Requiring an existing InGrass means the trigger handlers only replace the component and never
// give one to a tank without it.
GameEntity* GrassCtrl::TankOf(physics::Collider& other) {
    core::GameObject* go = other.gameObject();
    if (!go || go->layer() != TankLayer() || !EntityLinkExtension::HasEntity(go)) return nullptr;
    GameEntity* tank = EntityLinkExtension::GetEntity(go);
    return tank && tank->hasInGrass() ? tank : nullptr;
}

void GrassCtrl::OnEnable() {
    GameContext& game = Contexts::sharedInstance().game();
    contextLife_ = game.LifeToken();
    grassGroup = &game.GetGroup(
        GameMatcher::AllOf({GameMatcher::GrassP(), GameMatcher::ViewObject(), GameMatcher::HoldOnTime()}));
    tankGroup_ = &game.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::InGrass()}));
    patchListener_ = grassGroup->OnEntityUpdated().Subscribe(
        [this](ecs::Group&, ecs::Entity* e, int, ecs::IComponent*, ecs::IComponent*) {
            OnPatchUpdated(static_cast<GameEntity*>(e));
        });
    tankListener_ = tankGroup_->OnEntityUpdated().Subscribe(
        [this](ecs::Group&, ecs::Entity* e, int, ecs::IComponent*, ecs::IComponent*) {
            OnTankInGrass(static_cast<GameEntity*>(e));
        });
    // A patch that was used before may still have its volume at targetPos, so enabling puts it
    // back at colliderCenter.
    if (isGrassModle) ResetVolume(true);
}

void GrassCtrl::OnDisable() {
    // Once the context is gone the group pointers dangle, so unsubscribing through them is only
    // allowed while its token lives.
    if (!contextLife_.expired()) {
        grassGroup->OnEntityUpdated().Unsubscribe(patchListener_);
        tankGroup_->OnEntityUpdated().Unsubscribe(tankListener_);
    }
    grassGroup = nullptr;
    tankGroup_ = nullptr;
    patchListener_ = tankListener_ = 0;
    if (isGrassModle) ResetVolume(false);
}

void GrassCtrl::ResetVolume(bool on) {
    physics::BoxCollider* volume = boxCollider.Get();
    if (!volume) return;
    volume->SetEnabled(on);
    volume->SetCenter(colliderCenter);
}

void GrassCtrl::OnTriggerEnter(physics::Collider& other) {
    if (GameEntity* tank = TankOf(other)) tank->ReplaceInGrass(id);
}

// A tank inside two bushes that leaves one is claimed back by the other here.
void GrassCtrl::OnTriggerStay(physics::Collider& other) {
    GameEntity* tank = TankOf(other);
    // Comparing ids first avoids a replace, and its update event, on every stay contact.
    if (tank && tank->inGrass().id != id) tank->ReplaceInGrass(id);
}

void GrassCtrl::OnTriggerExit(physics::Collider& other) {
    // For a tank in bushes 5 and 7 that leaves 7, this writes 0 and the next stay contact of bush
    // 5 writes 5.
    if (GameEntity* tank = TankOf(other)) tank->ReplaceInGrass(0);
}

// The patch's volume moves away a few passes before the patch goes, so the tanks inside leave it
// (and get InGrass 0) while it is still shown.
void GrassCtrl::OnPatchUpdated(GameEntity* patch) {
    if (!isGrassModle || !EntityLinkExtension::HasEntity(gameObject())) return;
    // Every GrassCtrl hears the updates of all patches, so the id picks out its own.
    if (!patch->hasInGrass() || patch->inGrass().id != id) return;
    if (!patch->hasHoldOnTime() || patch->holdOnTime().value >= kRetreatPasses) return;
    if (physics::BoxCollider* volume = boxCollider.Get()) volume->SetCenter(targetPos);
}

void GrassCtrl::OnTankInGrass(GameEntity* tank) {
    if (!tank->hasID() || tank->iD().ID != MyInfoData::ID || !tank->hasInGrass()) return;
    render::Drawable* model = mRand.Get();
    if (!model) return;
    const int bush = tank->inGrass().id;
    // The test for 0 matters when this bush's own id is still 0: a tank outside all bushes would
    // match it otherwise. When the player goes from bush 5 to 7, the same update sets 5 to 1 and 7
    // to 0.45.
    const float value = bush != 0 && bush == id ? kInsideValue : 1.0f;
    model->properties.SetFloat("_value", value);
    model->properties.SetFloat("_Alpha", value);  // how the generic drawables show it
}

void RegisterGrassCtrlType() {
    core::RegisterType<GrassCtrl>("GrassCtrl")
        .Field("id", &GrassCtrl::id)
        .Field("boxCollider", &GrassCtrl::boxCollider)
        .Field("isGrassModle", &GrassCtrl::isGrassModle)
        .Field("colliderCenter", &GrassCtrl::colliderCenter)
        .Field("targetPos", &GrassCtrl::targetPos)
        .Field("mRand", &GrassCtrl::mRand);
}
