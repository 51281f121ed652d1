// Pick-up touches, magnet pulls and the fly-in into the eating tank.
#include "game/battle/views/PropBaseCtrl.h"

#include <algorithm>

#include "game/ecs/EntityLink.h"
#include "game/frame/FPSCtrl.h"
#include "game/frame/LayerCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/ScratchList.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"

namespace {

// Handles a pick-up from the first touch until its entity is flagged Destroy. OnTriggerEnter works
// out who eats it, either the touching tank or the tank that shares the touching magnet's ID, and
// creates a contact entity that joins pick-up and eater. It then calls moveTank, which switches
// the collider off and starts PropFlight. PropFlight and ShowPropLooks are free functions that
// take the view as an argument, because the prop models use them too.
int LayerOr(int LayerCtrl::*field, const char* name) {
    return LayerCtrl::instance ? LayerCtrl::instance->*field : core::Layers::NameToLayer(name);
}

GameEntity* SelfEntity(core::GameObject* go) {
    return EntityLinkExtension::FindEntity(go);
}

}  // namespace

void ShowPropLooks(core::GameObject& view, bool on) {
    // Every pick-up spawn and take shows or hides its looks: a reused list keeps that from allocating.
    static core::ScratchList<render::Drawable*> lookLists;
    core::ScratchList<render::Drawable*>::Lease looks(lookLists);
    view.GetComponentsInChildren(*looks, true);
    for (render::Drawable* look : *looks) look->SetEnabled(on);
}

// The two vectors are references into the view, so they must outlive the routine. The tank comes
// as a handle because it may disappear between two frames.
core::Routine PropFlight(core::Behaviour& view, ecs::EntityHandle<GameEntity> tank, core::Vector3& targetPos,
                         core::Vector3& screenPosition) {
    co_await core::WaitFrames{2};
    core::Transform* self = view.transform();
    GameEntity* me = SelfEntity(view.gameObject());
    GameEntity* target = tank.Get();
    if (!target || !target->hasPosition()) {
        if (me) me->isDestroy(true);
        co_return;
    }
    const core::Vector3 start = self->position();
    // The goal takes the tank's x and z but keeps the pick-up's starting height.
    targetPos = {target->position().position.x, start.y, target->position().position.z};
    screenPosition = start;
    if (!PropBaseCtrl::isInScreen(start)) {
        if (me) me->isDestroy(true);
        co_return;
    }
    for (;;) {
        // Both entities are looked up again after every wait, since either may have gone in the
        // meantime.
        target = tank.Get();
        me = SelfEntity(view.gameObject());
        if (!target || !target->hasPosition()) {
            if (me) me->isDestroy(true);
            co_return;
        }
        const float reach = target->hasScale() ? target->scale().scale.x : 1.0f;
        // targetPos is refreshed only after this check, so from the second pass on the distance is
        // measured to where the tank was one frame earlier.
        if (core::Vector3::Distance(self->position(), targetPos) <= reach) {
            if (me) me->isDestroy(true);
            co_return;
        }
        const core::Vector3 to = target->position().position;
        targetPos.x = to.x;
        targetPos.z = to.z;
        // With lerpValue 2 this is 0.3: a pick-up 10 units from a standing tank is 7 away after
        // one frame and 4.9 after two. The clamp lets a large lerpValue reach the tank but not
        // pass it.
        const float t = std::clamp(FPSCtrl::lerpValue() * 0.15f, 0.0f, 1.0f);
        self->SetPosition(core::Vector3::Lerp(self->position(), to, t));
        co_await core::NextFrame{};
    }
}

void PropBaseCtrl::OnCreate() {
    if (!mCollider) mCollider = GetComponent<physics::Collider>();
}

void PropBaseCtrl::OnEnable() {
    tankGroup = &Contexts::sharedInstance().game().GetGroup(GameMatcher::Tank());
    touched_ = false;
    tankEntity.Reset();
    // moveTank switched the collider off in the life before, and a tank's touch also hid the
    // looks; a view that is enabled again needs both back.
    if (physics::Collider* c = mCollider.Get()) c->SetEnabled(true);
    ShowPropLooks(*gameObject(), true);
}

void PropBaseCtrl::OnDisable() {
    // From here on findEntity returns null, so a magnet's touch finds no eater until the next
    // OnEnable.
    tankGroup = nullptr;
    StopAllRoutines();
}

GameEntity* PropBaseCtrl::findEntity(int id) {
    if (!tankGroup) return nullptr;
    for (GameEntity* tank : tankGroup->GetEntities<GameEntity>())
        if (tank->hasID() && tank->iD().ID == id) return tank;
    return nullptr;
}

bool PropBaseCtrl::isInScreen(core::Vector3 position) {
    render::Camera* camera = render::Camera::main();
    // Without a main camera nothing counts as on screen, and PropFlight then flags the pick-up
    // without a flight.
    if (camera == nullptr) return false;
    const core::Vector3 s = camera->WorldToScreenPoint(position);
    return s.x > 0 && s.x < static_cast<float>(render::Screen::width()) && s.y > 0 &&
           s.y < static_cast<float>(render::Screen::height());
}

void PropBaseCtrl::OnTriggerEnter(physics::Collider& other) {
    if (touched_) return;
    GameEntity* self = SelfEntity(gameObject());
    core::GameObject* go = other.gameObject();
    GameEntity* entity = SelfEntity(go);
    if (!self || !entity) return;
    GameEntity* eater = nullptr;
    bool magnet = false;
    if (go->layer() == LayerOr(&LayerCtrl::TankLayer, "Tank")) {
        eater = entity;
    } else if (go->layer() == LayerOr(&LayerCtrl::MagnetLayer, "Magnet")) {
        // The magnet's entity carries its owner's ID, which leads to the tank. If no such tank is
        // left, the eater is null and the touch has no effect on the pick-up.
        eater = entity->hasID() ? findEntity(entity->iD().ID) : nullptr;
        tankEntity = eater;
        magnet = true;
    }
    if (!eater) return;
    // Set only once an eater is known, so contact with other layers leaves the pick-up free to be
    // taken.
    touched_ = true;
    GameEntity* contact = Contexts::sharedInstance().game().CreateEntity();
    contact->AddCollision(self, eater);
    moveTank(eater, magnet);
}

void PropBaseCtrl::moveTank(GameEntity* tank, bool magnetType) {
    // A pick-up eaten by direct touch vanishes at once and its flight runs unseen; one pulled by a
    // magnet stays visible on its way.
    if (!magnetType) ShowPropLooks(*gameObject(), false);
    if (physics::Collider* c = mCollider.Get()) c->SetEnabled(false);
    StartRoutine(PropFlight(*this, tank, targetPos, screenPosition));
}

void RegisterPropBaseCtrlType() {
    core::RegisterType<PropBaseCtrl>("PropBaseCtrl").Field("mCollider", &PropBaseCtrl::mCollider);
}
