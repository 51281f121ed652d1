// The camera rig: fly-in, follow, rise per level and the dash shake.
#include "game/battle/views/CameraCtrl.h"

#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/frame/FPSCtrl.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/tween/Tweens.h"

namespace {

// Steers the camera rig toward one shared point, TargetPos, which the handlers of several entity
// groups keep up to date. When the player's tank first appears a tween flies the rig in, and
// following is held back until it completes; after that each frame closes part of the remaining
// gap. Level changes alter the offset between the camera entity and that point. The dash shake
// moves the rig's first child instead of the rig, so it does not disturb the follow.
bool IsPlayer(const GameEntity* tank) {
    return tank->hasID() && tank->iD().ID == MyInfoData::ID;
}

}  // namespace

void CameraCtrl::OnStart() {
    // In guidance the rig stays where it already stands. TargetPos then takes the rig's own
    // position, so Follow has nothing to do until a handler moves the target.
    if (!GlobalPersistanceData::isGuidance) transform()->SetPosition(startPos);
    TargetPos = transform()->position();
    Subscribe();
}

void CameraCtrl::OnDestroy() {
    // The completion callbacks of both tweens use this object, so they are ended before it goes.
    flyIn_.Kill();
    shake_.Kill();
    Unsubscribe();
}

void CameraCtrl::Subscribe() {
    GameContext& game = Contexts::sharedInstance().game();
    contextLife_ = game.LifeToken();
    tanks_ = &game.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::Position()}));
    cameraPositions_ = &game.GetGroup(GameMatcher::AllOf({GameMatcher::Camera(), GameMatcher::Position()}));
    cameraDistances_ = &game.GetGroup(GameMatcher::AllOf({GameMatcher::Camera(), GameMatcher::CameraDistance()}));
    cameraChanges_ =
        &game.GetGroup(GameMatcher::AllOf({GameMatcher::Camera(), GameMatcher::CameraPositionChangeValue()}));
    charging_ = &game.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::Charging()}));
    levels_ = &game.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::Level(), GameMatcher::ID()}));

    // Both adapters fit a member function to the group's event signature. The member pointer is
    // captured by value because the handlers outlive this call.
    auto added = [this](void (CameraCtrl::*handler)(GameEntity*)) {
        return [this, handler](ecs::Group&, ecs::Entity* e, int, ecs::IComponent*) {
            (this->*handler)(static_cast<GameEntity*>(e));
        };
    };
    auto updated = [this](void (CameraCtrl::*handler)(GameEntity*)) {
        return [this, handler](ecs::Group&, ecs::Entity* e, int, ecs::IComponent*, ecs::IComponent*) {
            (this->*handler)(static_cast<GameEntity*>(e));
        };
    };
    addPositionId_ = tanks_->OnEntityAdded().Subscribe(added(&CameraCtrl::addPosition));
    moveId_ = cameraPositions_->OnEntityUpdated().Subscribe(updated(&CameraCtrl::move));
    moveYId_ = cameraDistances_->OnEntityUpdated().Subscribe(updated(&CameraCtrl::moveY));
    changeId_ = cameraChanges_->OnEntityUpdated().Subscribe(updated(&CameraCtrl::upSkillmoveY));
    shakeId_ = charging_->OnEntityAdded().Subscribe(added(&CameraCtrl::ShakeCamera));
    levelId_ = levels_->OnEntityUpdated().Subscribe(updated(&CameraCtrl::UpLevel));
}

void CameraCtrl::Unsubscribe() {
    // A context reset (the end of a run) took the groups and their handlers with it.
    if (!contextLife_.expired() && tanks_ != nullptr) {
        // Zero when addPosition has already removed its own handler.
        if (addPositionId_ != 0) tanks_->OnEntityAdded().Unsubscribe(addPositionId_);
        cameraPositions_->OnEntityUpdated().Unsubscribe(moveId_);
        cameraDistances_->OnEntityUpdated().Unsubscribe(moveYId_);
        cameraChanges_->OnEntityUpdated().Unsubscribe(changeId_);
        charging_->OnEntityAdded().Unsubscribe(shakeId_);
        levels_->OnEntityUpdated().Unsubscribe(levelId_);
    }
    tanks_ = cameraPositions_ = cameraDistances_ = cameraChanges_ = charging_ = levels_ = nullptr;
    addPositionId_ = moveId_ = moveYId_ = changeId_ = shakeId_ = levelId_ = 0;
}

void CameraCtrl::addPosition(GameEntity* tank) {
    // Other tanks are ignored without using up the subscription, which ends with the player's
    // first tank.
    if (isGuid || !IsPlayer(tank)) return;
    const core::Vector3 at = tank->position().position;
    // Taken before the flight starts: the line from the tank to the rig's present place, kept as
    // the direction for later height changes.
    moveYDirection = (transform()->position() - at).Normalized();
    TargetPos = at + kStartDis;
    if (tween::TweenEngine::HasCurrent()) {
        isCameraMoveInit = true;
        flyIn_ =
            tween::LocalMove(transform(), TargetPos, kFlyInSeconds).SetEase(tween::Ease::OutSine).OnComplete([this] {
                isCameraMoveInit = false;
            });
    }
    // Without tweens (a bare host) the follow below brings the rig down instead.
    if (tanks_ != nullptr && addPositionId_ != 0) {
        tanks_->OnEntityAdded().Unsubscribe(addPositionId_);
        addPositionId_ = 0;
    }
}

void CameraCtrl::OnUpdate() {
    if (tanks_ == nullptr || contextLife_.expired()) return;
    // Follow is skipped during the flight, so the tween alone moves the rig.
    if (isCameraMoveInit) {
        // Every tank re-announces where it is, so the follow point keeps up during the flight.
        for (GameEntity* tank : tanks_->GetEntities<GameEntity>()) tank->ReplacePosition(tank->position().position);
        return;
    }
    if (GlobalPersistanceData::isGuidance) {
        // Makes addPosition ignore tanks that are added from now on.
        isGuid = true;
        return;
    }
    Follow();
}

void CameraCtrl::Follow() {
    core::Transform* rig = transform();
    const core::Vector3 at = rig->position();
    if (at == TargetPos) return;
    // Moving by a share of the gap would only creep toward the target, so the last bit is covered
    // in one jump.
    if (core::Vector3::Distance(at, TargetPos) < kSnap) {
        rig->SetPosition(TargetPos);
        return;
    }
    // The re-announcement makes MoveCameraSystem refresh the follow point even for a tank at rest.
    for (GameEntity* tank : tanks_->GetEntities<GameEntity>()) {
        if (IsPlayer(tank)) tank->ReplacePosition(tank->position().position);
    }
    // Clamped to 1 so a long frame cannot carry the rig past the target. With a share of 0.2 a gap
    // of 10 shrinks to 8, then to 6.4.
    const float step = core::Mathf::Clamp01(FPSCtrl::lerpValue() * kFollowRate);
    rig->SetPosition(at + (TargetPos - at) * step);
}

void CameraCtrl::move(GameEntity* camera) {
    TargetPos = camera->position().position + dis;
}

void CameraCtrl::moveY(GameEntity* camera) {
    const CameraDistance& d = camera->cameraDistance();
    // The missing height is travelled along moveYDirection, not straight up. With a wanted height
    // of 20, a target at 10 and a direction of (0, 0.8, -0.6), the target moves by (0, 8, -6).
    TargetPos += moveYDirection * (d.value + d.extraValue - TargetPos.y);
}

// Changes only the offset, which reaches TargetPos at the next move(). The limit is tested before
// the step, so the last rise may end above it: with a limit of 20 and a step of 3, 18 becomes 21.
void CameraCtrl::upSkillmoveY(GameEntity*) {
    if (playerTanklevel == 1) {
        dis = kStartDis;
    } else if (dis.y < kRiseLimit) {
        dis.y += kRiseStep;
    }
}

void CameraCtrl::UpLevel(GameEntity* tank) {
    // upSkillmoveY reads this stored level, so the tank's level has to be replaced before the
    // camera's change value for the new level to count.
    if (IsPlayer(tank)) playerTanklevel = tank->level().Level;
}

core::Transform* CameraCtrl::ShakenChild() const {
    const core::Transform* rig = transform();
    return rig->childCount() > 0 ? rig->GetChild(0) : nullptr;
}

void CameraCtrl::ShakeCamera(GameEntity* tank) {
    if (!IsPlayer(tank)) return;
    core::Transform* child = ShakenChild();
    // A rig without a child, or a host without tweens, simply does not shake.
    if (child == nullptr || !tween::TweenEngine::HasCurrent()) return;
    // A dash during a shake starts the shake again from the place it had before the first,
    // so the camera never settles off its rest.
    if (shake_.IsActive()) {
        shake_.Kill();
    } else {
        const core::Vector3 local = child->localPosition();
        // Stored only when no shake is running; during one the child's position is a shaken one
        // and not its rest.
        oriPos = core::Vector2(local.x, local.y);
    }
    tween::ShakeOptions options;
    options.vibrato = kShakeVibrato;
    options.randomness = 90;
    options.snapping = false;
    options.fadeOut = true;
    // The child may be destroyed before the shake completes, so the callback holds a reference it
    // can test instead of a bare pointer.
    core::Ref<core::Transform> shaken(child);
    shake_ = tween::LocalShakePosition(child, kShakeSeconds,
                                       core::Vector3(kShakeStrength, kShakeStrength, kShakeStrength), options)
                 .OnComplete([this, shaken] {
                     // Only x and y come from oriPos; z is set to 0, so the child is expected to
                     // rest at local z 0.
                     if (core::Transform* t = shaken.Get()) t->SetLocalPosition({oriPos.x, oriPos.y, 0.0f});
                 });
}

// Calls add up: with value 2, two calls shift the target 4 units along moveYDirection, and Follow
// then brings the rig after it.
void CameraCtrl::setTargetPos() {
    TargetPos += moveYDirection * value;
}

void RegisterCameraCtrlType() {
    core::RegisterType<CameraCtrl>("CameraCtrl")
        .Field("value", &CameraCtrl::value)
        .Method("setTargetPos", &CameraCtrl::setTargetPos);
}
