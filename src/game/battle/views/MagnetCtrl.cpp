// The active magnet's view: it follows its owner and grows to its pull radius.
#include "game/battle/views/MagnetCtrl.h"

#include "game/frame/FPSCtrl.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"

// Carries one tank's magnet from entity events over to a sphere collider: the magnet group
// supplies the range and the tank group the position, and both handlers pick out their entity by
// ID. OnEnable subscribes and starts the growth routine, which waits for a nonzero range and then
// widens the sphere, and the optional look with it, a share each frame. OnDisable takes the radius
// back to 0, so the next enabling grows from nothing.
void MagnetCtrl::OnEnable() {
    GameContext& game = Contexts::sharedInstance().game();
    contextLife_ = game.LifeToken();
    magnets_ = &game.GetGroup(GameMatcher::AllOf({GameMatcher::MagnetGo(), GameMatcher::PropValue()}));
    tanks_ = &game.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::Position()}));
    rangeListener_ = magnets_->OnEntityAdded().Subscribe(
        [this](ecs::Group&, ecs::Entity* e, int, ecs::IComponent*) { setRange(static_cast<GameEntity*>(e)); });
    moveListener_ =
        tanks_->OnEntityUpdated().Subscribe([this](ecs::Group&, ecs::Entity* e, int, ecs::IComponent*,
                                                   ecs::IComponent*) { move(static_cast<GameEntity*>(e)); });
    Show();
}

void MagnetCtrl::OnDisable() {
    Hide();
    StopAllRoutines();
    // The group pointers belong to the game context, so they may only be used while its life token
    // still exists; after that there is nothing left to unsubscribe from.
    if (!contextLife_.expired()) {
        magnets_->OnEntityAdded().Unsubscribe(rangeListener_);
        tanks_->OnEntityUpdated().Unsubscribe(moveListener_);
    }
    magnets_ = tanks_ = nullptr;
    rangeListener_ = moveListener_ = 0;
}

void MagnetCtrl::Show() {
    StartRoutine(ShowRotine());
}

void MagnetCtrl::Hide() {
    if (physics::SphereCollider* sphere = sphereCollider.Get()) SetRadius(*sphere, 0.0f);
}

void MagnetCtrl::SetRadius(physics::SphereCollider& sphere, float r) {
    sphere.SetRadius(r);
    if (core::Transform* shown = look.Get(); shown && lookRadius > 0.0f) {
        // A radius of 3 with a lookRadius of 2 gives a scale of 1.5. The check above also keeps
        // this from dividing by zero.
        const float s = r / lookRadius;
        shown->SetLocalScale({s, s, s});
    }
}

void MagnetCtrl::setRange(GameEntity* magnet) {
    // The group holds the magnets of all owners, so those with another ID are passed over.
    if (magnet->hasID() && magnet->iD().ID == ID) range = magnet->propValue().value;
}

void MagnetCtrl::move(GameEntity* tank) {
    if (tank->hasID() && tank->iD().ID == ID) transform()->SetPosition(tank->position().position);
}

core::Routine MagnetCtrl::ShowRotine() {
    co_await core::NextFrame{};
    while (range == 0.0f) co_await core::NextFrame{};
    for (;;) {
        physics::SphereCollider* sphere = sphereCollider.Get();
        // This is the normal end: the pass before has set the radius to exactly the range.
        if (!sphere || sphere->radius() >= range) co_return;
        // With range 5 and lerpValue 1 the radius goes 0, 0.5, 0.95, 1.355: fast at first, then
        // slower.
        float r = sphere->radius() + (range - sphere->radius()) * FPSCtrl::lerpValue() * kGrowRate;
        // The approach never reaches the range by itself; the last hundredth is taken at once.
        if (range - r < kClose) r = range;
        SetRadius(*sphere, r);
        co_await core::NextFrame{};
    }
}

void RegisterMagnetCtrlType() {
    core::RegisterType<MagnetCtrl>("MagnetCtrl")
        .Field("sphereCollider", &MagnetCtrl::sphereCollider)
        .Field("ID", &MagnetCtrl::ID)
        .Field("range", &MagnetCtrl::range)
        .Field("look", &MagnetCtrl::look)
        .Field("lookRadius", &MagnetCtrl::lookRadius);
}
