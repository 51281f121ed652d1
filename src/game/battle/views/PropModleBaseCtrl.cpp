// Prop models taken by a tank's touch.
#include "game/battle/views/PropModleBaseCtrl.h"

#include "game/battle/views/PropBaseCtrl.h"
#include "game/ecs/EntityLink.h"
#include "game/frame/LayerCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/TypeRegistry.h"

// Gives a prop model to the tank that touches it, then lets the model fly in. OnTriggerEnter
// writes the model's type straight onto the tank, without the contact entity that pick-ups create,
// and moveTank hands the rest to the shared PropFlight. OnEnable makes the model ready to be taken
// again.
void PropModleBaseCtrl::OnCreate() {
    if (!mCollider) mCollider = GetComponent<physics::Collider>();
}

void PropModleBaseCtrl::OnEnable() {
    tankGroup = &Contexts::sharedInstance().game().GetGroup(GameMatcher::Tank());
    touched_ = false;
    if (physics::Collider* c = mCollider.Get()) c->SetEnabled(true);
    ShowPropLooks(*gameObject(), true);
}

void PropModleBaseCtrl::OnDisable() {
    tankGroup = nullptr;
    // The flight writes into this view's fields, so it is ended together with the view.
    StopAllRoutines();
}

void PropModleBaseCtrl::OnTriggerEnter(physics::Collider& other) {
    if (touched_) return;
    core::GameObject* go = other.gameObject();
    const int tankLayer = LayerCtrl::instance ? LayerCtrl::instance->TankLayer : core::Layers::NameToLayer("Tank");
    if (!go || go->layer() != tankLayer || !EntityLinkExtension::HasEntity(go)) return;
    GameEntity* tank = EntityLinkExtension::GetEntity(go);
    if (!tank) return;
    // Set only after a tank has been found, so other contacts leave the model free. Later touches
    // are ignored until the next OnEnable.
    touched_ = true;
    tank->ReplaceHaveWhichPropType(propsModleType, true, BattlePropType::none);
    moveTank(tank);
}

void PropModleBaseCtrl::moveTank(GameEntity* tank) {
    // With its trigger off, the flying model causes no new contacts on the way.
    if (physics::Collider* c = mCollider.Get()) c->SetEnabled(false);
    StartRoutine(PropFlight(*this, tank, targetPos, screenPosition));
}

void RegisterPropModleBaseCtrlType() {
    core::RegisterType<PropModleBaseCtrl>("PropModleBaseCtrl")
        .Field("mCollider", &PropModleBaseCtrl::mCollider)
        .Field("propsModleType", &PropModleBaseCtrl::propsModleType);
}
