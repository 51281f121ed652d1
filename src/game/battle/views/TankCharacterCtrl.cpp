// The tank body's behaviour: controller size, path agent target and speed, and collisions while dead.
#include "game/battle/views/TankCharacterCtrl.h"

#include <cmath>
#include <initializer_list>

#include "game/ecs/EntityLink.h"
#include "game/ecs/GameEcs.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/nav/PathFollower.h"
#include "platform/physics/CharacterController.h"

namespace {

// Height is left out, so slopes do not count: (0, 5, 0) and (3, 0, 4) are 5 apart.
float HorizontalDistance(core::Vector3 a, core::Vector3 b) {
    const float dx = a.x - b.x;
    const float dz = a.z - b.z;
    return std::sqrt(dx * dx + dz * dz);
}

}  // namespace

void TankCharacterCtrl::OnStart() {
    GameContext& game = Contexts::sharedInstance().game();
    using E = ecs::GroupListeners::On;
    Subscribe(game.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::Scale()})), E::Updated,
              &TankCharacterCtrl::setRadius);
    Subscribe(game.GetGroup(GameMatcher::AllOf(
                  {GameMatcher::Tank(), GameMatcher::AI(), GameMatcher::AIActionType(), GameMatcher::AITarget()})),
              E::Updated, &TankCharacterCtrl::aiAction);
    // Both ends of the charge are heard: its start takes the agent's target away, its end gives
    // one back.
    ecs::Group& tankCharge = game.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::ChargeEffect()}));
    Subscribe(tankCharge, E::Added, &TankCharacterCtrl::tankAddCharge);
    Subscribe(tankCharge, E::Removed, &TankCharacterCtrl::tankRemoveCharge);
    Subscribe(game.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::MoveSpeed()})), E::Added,
              &TankCharacterCtrl::setMoveSpeed);
    Subscribe(game.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::TankDontMove()})), E::Updated,
              &TankCharacterCtrl::tankUpdateDontMove);
    Subscribe(game.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::NoHealth()})), E::Updated,
              &TankCharacterCtrl::TankNohealth_Update);
    setAIInfo();
}

void TankCharacterCtrl::OnDestroy() {
    // The handlers capture this body, so they must be gone before it is.
    subscriptions_.Clear();
}

void TankCharacterCtrl::Subscribe(ecs::Group& group, ecs::GroupListeners::On on,
                                  void (TankCharacterCtrl::*handler)(GameEntity*)) {
    // Wraps a member function so that it runs on this body. The cast holds because the groups come
    // from the game context, whose entities are GameEntity.
    subscriptions_.Listen(Contexts::sharedInstance().game(), group, on,
                          [this, handler](ecs::Entity* e) { (this->*handler)(static_cast<GameEntity*>(e)); });
}

bool TankCharacterCtrl::IsMine(const GameEntity* tank) const {
    // Every body hears the events of all tanks in a group, so each handler asks this first; a tank
    // without an ID belongs to no body.
    return tank != nullptr && tank->hasID() && tank->iD().ID == ID;
}

void TankCharacterCtrl::setAIInfo() {
    const core::Ref<core::GameObject> self(gameObject());
    GameEntity* character = EntityLinkExtension::HasEntity(self) ? EntityLinkExtension::GetEntity(self) : nullptr;
    // An unlinked body is only reported here; it then goes on to the player's branch below and
    // loses its path agent as well.
    if (character == nullptr)
        core::ErrorChannel::Report(core::Str("TankCharacterCtrl: body \"", gameObject()->name(), "\" of tank ", ID,
                                             " is linked to no entity; it moves by its controller only"));
    if (character != nullptr && character->isAI()) {
        agent_ = GetComponent<nav::PathFollower>();
        return;
    }
    // The player's body moves by its character controller only. Disabled first, so the agent
    // takes no step before the end of the frame removes it.
    agent_ = nullptr;
    for (core::Behaviour* part :
         std::initializer_list<core::Behaviour*>{GetComponent<nav::PathFollower>(), GetComponent<nav::PathSeeker>()}) {
        if (part == nullptr) continue;
        part->SetEnabled(false);
        core::Destroy(part);
    }
}

void TankCharacterCtrl::setRadius(GameEntity* tank) {
    if (!IsMine(tank)) return;
    physics::CharacterController* cc = characterCtrl.Get();
    if (cc == nullptr || !tank->hasScale()) return;
    // Computed from the base radius each time, so repeated scale changes do not build up: radius
    // 0.5 at scale 1.2 gives 0.6. Only the x scale counts.
    cc->SetRadius(radius * tank->scale().scale.x);
}

void TankCharacterCtrl::aiAction(GameEntity* tank) {
    if (!IsMine(tank)) return;
    nav::PathFollower* follower = agent_.Get();
    // The player's body has no agent, so it leaves here whatever the action.
    if (follower == nullptr || !tank->hasAIActionType() || !tank->hasAITarget()) return;
    core::Transform* target = tank->aITarget().targetT.Get();
    switch (tank->aIActionType().actionType) {
        // These four actions differ only in how the target was picked; the agent simply heads for
        // it at the speed the rule allows. A null target is handed on as it is.
        case AIActionType::gotoRandomPosition:
        case AIActionType::findBlood:
        case AIActionType::findExp:
        case AIActionType::escape:
            follower->target = target;
            ApplySpeedRule(tank);
            break;
        // The stop distance includes its limit. With the target 3 units away in x and 2 in z the
        // distance is about 3.6, within 4, so the speed becomes 0; at 4 in x and 3 in z it is 5
        // and the normal speed rule applies.
        case AIActionType::followAttack:
            follower->target = target;
            // Checked only now: a target that walks off later leaves the tank standing until the
            // brain replaces the action or the target.
            if (target != nullptr &&
                HorizontalDistance(transform()->position(), target->position()) <= kFollowAttackStop)
                follower->maxSpeed = 0.0f;
            else
                ApplySpeedRule(tank);
            break;
        // These actions leave the agent with the target and speed it had before.
        case AIActionType::none:
        case AIActionType::useSkill:
        case AIActionType::findAirDrop:
            break;
    }
}

void TankCharacterCtrl::tankAddCharge(GameEntity* tank) {
    if (!IsMine(tank)) return;
    nav::PathFollower* follower = agent_.Get();
    if (!tank->isAI() || follower == nullptr) return;
    // Without a target the agent does not steer towards its old goal while the charge lasts.
    follower->target = nullptr;
    ApplySpeedRule(tank);
}

void TankCharacterCtrl::tankRemoveCharge(GameEntity* tank) {
    if (!IsMine(tank)) return;
    nav::PathFollower* follower = agent_.Get();
    if (!tank->isAI() || follower == nullptr) return;
    // The tank holds where the dash ended until the brain picks a new target.
    core::Transform* target = tank->hasAITarget() ? tank->aITarget().targetT.Get() : nullptr;
    // Moves the target object itself to the body, so the agent has no distance left to cover when
    // it gets the target back. If the tank has no target, the agent's is set to null below.
    if (target != nullptr) target->SetPosition(transform()->position());
    follower->target = target;
    ApplySpeedRule(tank);
}

void TankCharacterCtrl::setMoveSpeed(GameEntity* tank) {
    if (!IsMine(tank)) return;
    // ApplySpeedRule keeps a tank without MoveSpeed at 0, so the rule has to run again when the
    // component arrives.
    if (tank->isAI()) ApplySpeedRule(tank);
}

void TankCharacterCtrl::tankUpdateDontMove(GameEntity* tank) {
    if (!IsMine(tank)) return;
    // Serves both directions, since the rule reads the new value: true stops the agent, false
    // restores its top speed.
    if (tank->isAI()) ApplySpeedRule(tank);
}

void TankCharacterCtrl::ApplySpeedRule(GameEntity* tank) {
    nav::PathFollower* follower = agent_.Get();
    // Lets callers skip the agent check; a body without one has no speed to set here.
    if (follower == nullptr) return;
    // A missing TankDontMove counts as free to move. With a top speed of 6 a held tank gets 0 and
    // a free one 6.
    const bool held = tank->hasTankDontMove() && tank->tankDontMove().value;
    // A tank whose top speed is not known yet stands.
    follower->maxSpeed = held || !tank->hasMoveSpeed() ? 0.0f : tank->moveSpeed().speed;
}

void TankCharacterCtrl::TankNohealth_Update(GameEntity* tank) {
    if (!IsMine(tank)) return;
    if (!tank->hasNoHealth()) return;
    // Both controllers follow the flag in either direction, so a tank whose noHealth goes back to
    // false collides again.
    const bool alive = !tank->noHealth().noHealth;
    if (physics::CharacterController* own = characterCtrl.Get()) own->SetEnabled(alive);
    // The view object can carry a controller of its own besides the body's, so it is switched
    // separately. A tank without a view has only the body's controller changed.
    core::GameObject* view = tank->hasViewObject() ? tank->viewObject().viewObject.Get() : nullptr;
    if (view == nullptr) return;
    if (auto* cc = view->GetComponent<physics::CharacterController>()) cc->SetEnabled(alive);
}

void RegisterTankCharacterCtrlType() {
    // The flag makes repeated calls harmless: the type and its fields are registered on the first
    // call only.
    static bool done = false;
    if (done) return;
    done = true;
    core::RegisterType<TankCharacterCtrl>("TankCharacterCtrl")
        .Field("ID", &TankCharacterCtrl::ID)
        .Field("radius", &TankCharacterCtrl::radius)
        .Field("characterCtrl", &TankCharacterCtrl::characterCtrl);
}
