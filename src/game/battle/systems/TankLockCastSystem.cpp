// The lock pass: holders, crates, turrets, the manual and the automatic lock, and the ring.
#include "game/battle/systems/TankLockCastSystem.h"

#include <algorithm>

#include "game/battle/views/TankCtrl.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/ecs/EntityLink.h"
#include "game/frame/LayerCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

// The entity behind a collider's object; null when it carries no link or its entity is gone.
GameEntity* Linked(core::GameObject* go) {
    return EntityLinkExtension::FindEntity(go);
}

bool InTowerDefence() {
    return GlobalPersistanceData::CurrentGameMode == GlobalPersistanceData::GameMode::TD;
}

// Death is read from the NoHealth flag here, while the ring in LookToTarget goes by CurrentHealth.
bool Dead(const GameEntity& e) {
    return e.hasNoHealth() && e.noHealth().noHealth;
}

bool IsTankOrZombie(const GameEntity& e) {
    return e.isTank() || e.isZombie();
}

// Gives null when the entity has no view object, when that object is gone or when it carries no
// TankCtrl, so callers have to test the result.
TankCtrl* ViewOf(const GameEntity& e) {
    if (!e.hasViewObject()) return nullptr;
    core::GameObject* go = e.viewObject().viewObject.Get();
    return go != nullptr ? go->GetComponent<TankCtrl>() : nullptr;
}

core::GameObject* RingOf(const GameEntity& e) {
    TankCtrl* view = ViewOf(e);
    return view != nullptr ? view->LockRender.Get() : nullptr;
}

// Where the tank's shells start: its muzzle, else its own position.
core::Vector3 MuzzleOf(const GameEntity& tank) {
    if (TankCtrl* view = ViewOf(tank))
        if (core::Transform* muzzle = view->ShellTransform.Get()) return muzzle->position();
    // Read without a check: callers must have made sure that the tank has a Position.
    return tank.position().position;
}

// The share of the remaining angle to turn in one step. A frame of 1/60 s gives 0.5, half of what
// is left; at 1/30 s or longer the cap of 1 finishes the turn at once. With no engine the step is
// a whole turn.
float FrameTurn() {
    const float dt = core::Engine::HasCurrent() ? core::Time::deltaTime() : 1.0f / 30.0f;
    return std::min(1.0f, dt * 30.0f);
}

void Turn(TankCtrl& view, core::Vector3 direction) {
    core::Transform* turret = view.TankTurret.Get();
    if (turret == nullptr) return;
    turret->SetRotation(
        core::Quaternion::Slerp(turret->rotation(), core::Quaternion::LookRotation(direction), FrameTurn()));
}

}  // namespace

TankLockCastSystem::TankLockCastSystem(Contexts& contexts)
    : group_(&contexts.game().GetGroup(GameMatcher::AllOf(
          {GameMatcher::Tank(), GameMatcher::ShootRange(), GameMatcher::TankLockTimer(), GameMatcher::ViewObject()}))),
      inputentity_(
          &contexts.input().GetGroup(InputMatcher::AllOf({InputMatcher::IsLock(), InputMatcher::ManualLock()}))),
      airDropGroup_(&contexts.game().GetGroup(GameMatcher::BattleAirdrop())) {}

// now_ is a single handle for the whole system, so outside tower defence other tanks must stay
// away from the ring the player sees.
bool TankLockCastSystem::ShowsRing(const GameEntity& tank) {
    return InTowerDefence() || (tank.hasID() && tank.iD().ID == MyInfoData::ID);
}

// Picks the holders, then takes each through crates, death, the turret pass and its own lock. The
// turrets go before the lock, so a target chosen by AutoLock or ManualLock is first followed in a
// later turret pass.
void TankLockCastSystem::Execute() {
    tanks_.clear();
    const bool everyPiece = InTowerDefence();
    for (GameEntity* e : group_->GetEntities<GameEntity>()) {
        if (!everyPiece && !(e->hasID() && e->iD().ID == MyInfoData::ID)) continue;
        if (std::find(tanks_.begin(), tanks_.end(), e) == tanks_.end()) tanks_.push_back(e);
    }
    for (GameEntity* holder : tanks_) {
        // Both components are needed for all that follows, not just for the crates: if no holder
        // has them, TurretPass does not run for any tank.
        if (!holder->hasPosition() || !holder->hasBattleAirDropDistance()) continue;
        AirDrops(*holder);
        // Cleared ahead of the turret pass, which then finds no target and no aimed shot and can
        // bring the turret back to the front.
        if (Dead(*holder)) {
            if (holder->hasLockTarget()) holder->RemoveLockTarget();
            if (holder->hasLockFire() && holder->lockFire().fire) holder->ReplaceLockFire(false, core::Vector3::Zero());
            // The ring goes with the lock: forgetting it while shown would leave it on for good.
            HideLineRender(*holder);
            now_.Reset();
        }
        // This covers the whole group and may clear the holder's manual flag, so the flag has to
        // be read after it.
        TurretPass();
        if (holder->isTankManualLock()) {
            if (!Dead(*holder))
                ManualLock(*holder);
            else
                DeadCleanup(*holder);
        } else if (Dead(*holder)) {
            DeadCleanup(*holder);
        } else {
            AutoLock(*holder);
        }
    }
}

// ---------------------------------------------------------------- crates

void TankLockCastSystem::AirDrops(GameEntity& holder) {
    const LayerCtrl* layers = LayerCtrl::instance;
    nearCrates_.clear();
    if (layers != nullptr) {
        // found_ is filled again by AutoLock, so these colliders count only until then.
        physics::Physics::OverlapSphereNonAlloc(holder.position().position, holder.battleAirDropDistance().distance,
                                                found_, physics::MaskOf(layers->AirDropLayer));
        for (physics::Collider* collider : found_) {
            core::GameObject* go = collider != nullptr ? collider->gameObject() : nullptr;
            GameEntity* crate = Linked(go);
            if (crate == nullptr || !crate->hasBattleShowAirDrop()) continue;
            nearCrates_.push_back(crate);
            // Replaced only on a change, so a crate that stays near is not announced again in each
            // pass.
            if (crate->battleShowAirDrop().value) crate->ReplaceBattleShowAirDrop(false);
        }
    }
    // The other half of the switch: a crate near the holder reads false, and one that is not goes
    // back to true. Without a LayerCtrl the near list is empty, so all hidden ones return.
    for (GameEntity* crate : airDropGroup_->GetEntities<GameEntity>()) {
        if (std::find(nearCrates_.begin(), nearCrates_.end(), crate) != nearCrates_.end()) continue;
        if (crate->hasBattleShowAirDrop() && !crate->battleShowAirDrop().value) crate->ReplaceBattleShowAirDrop(true);
    }
}

// ---------------------------------------------------------------- turrets

void TankLockCastSystem::TurretPass() {
    for (GameEntity* tank : group_->GetEntities<GameEntity>()) {
        if (!tank->hasLockFire() || tank->lockFire().fire) continue;  // an aimed shot turns it itself
        GameEntity* now = tank->hasLockTarget() ? tank->lockTarget().now.Get() : nullptr;
        // A usable target is followed and a vanished one is cleared below. A target that still
        // exists but is of another kind, or has no Position, matches neither branch and leaves the
        // tank as it was.
        if (now != nullptr && IsTankOrZombie(*now) && now->hasPosition()) {
            LookToTarget(*tank, *now);
            tank->isTankLock(true);
            if (tank->hasPosition())
                tank->ReplaceTankLockDist(core::Vector3::Distance(MuzzleOf(*tank), now->position().position));
        } else if (now == nullptr) {
            HideLineRender(*tank);
            LookToMyself(*tank);
            tank->isTankLock(false);
            tank->isTankManualLock(false);
            if (tank->hasTankLockDist()) tank->RemoveTankLockDist();
            if (tank->hasLockTarget()) tank->RemoveLockTarget();
        }
    }
}

void TankLockCastSystem::LookToTarget(GameEntity& tank, GameEntity& target) {
    TankCtrl* view = ViewOf(tank);
    if (view != nullptr && tank.hasPosition()) {
        core::GameObject* targetView = target.hasViewObject() ? target.viewObject().viewObject.Get() : nullptr;
        const core::Vector3 to =
            targetView != nullptr ? targetView->transform()->position() : target.position().position;
        const core::Vector3 d = to - tank.position().position;
        // At 0.01 units or less there is no useful direction, so the turret keeps its heading.
        if (d.Magnitude() > 0.01f) Turn(*view, d);
    }
    // Turning applies to all tanks; the ring from here on does not.
    if (!ShowsRing(tank)) return;
    // A target with no health left gets no ring, and now_ keeps pointing at the one shown before.
    if (!target.hasCurrentHealth() || target.currentHealth().currentHealth <= 0) return;
    // The old ring has to go off before now_ moves on, because now_ is the only record of which
    // one was lit.
    if (GameEntity* shown = now_.Get(); shown != nullptr && shown != &target)
        if (core::GameObject* ring = RingOf(*shown); ring != nullptr && ring->activeSelf()) ring->SetActive(false);
    if (core::GameObject* ring = RingOf(target); ring != nullptr && !ring->activeSelf()) ring->SetActive(true);
    now_ = ecs::EntityHandle<GameEntity>(&target);
}

void TankLockCastSystem::LookToMyself(GameEntity& tank) {
    TankCtrl* view = ViewOf(tank);
    if (view == nullptr) return;
    // The view's own forward is the hull's heading, so the turret swings back to the front.
    Turn(*view, view->transform()->forward());
}

void TankLockCastSystem::HideLineRender(const GameEntity& tank) {
    if (!ShowsRing(tank)) return;
    GameEntity* shown = now_.Get();
    if (shown == nullptr) return;
    // now_ stays set. LookToTarget goes by the ring's own active state, so the same target can be
    // lit again later.
    if (core::GameObject* ring = RingOf(*shown); ring != nullptr && ring->activeSelf()) ring->SetActive(false);
}

// ---------------------------------------------------------------- the holder's lock

void TankLockCastSystem::DropLock(GameEntity& holder) {
    if (holder.hasTankLockDist()) holder.RemoveTankLockDist();
    if (holder.hasLockTarget()) holder.RemoveLockTarget();
    // With this flag cleared, Execute sends a living holder to AutoLock in the next pass.
    holder.isTankManualLock(false);
    holder.isTankLock(false);
}

// Called in each pass while the holder is dead; the checks keep repeated calls from replacing or
// removing anything twice.
void TankLockCastSystem::DeadCleanup(GameEntity& holder) {
    if (holder.hasLockFire() && holder.lockFire().fire) holder.ReplaceLockFire(false, core::Vector3::Zero());
    if (holder.hasLockTarget()) holder.RemoveLockTarget();
}

void TankLockCastSystem::ManualLock(GameEntity& holder) {
    // With no tap in the group an earlier manual lock is left as it was. With several, they are
    // applied in turn and the last one decides.
    for (InputEntity* tap : inputentity_->GetEntities<InputEntity>()) {
        GameEntity* t = tap->isLock().entity.Get();
        if (t == nullptr || !t->hasPosition()) {
            DropLock(holder);
            continue;
        }
        const float range = holder.shootRange().shootRange;
        const bool seen = t->hasRender() && t->render().isRender;
        // A target that is no longer rendered loses the lock just like one out of range.
        if (core::Vector3::Distance(holder.position().position, t->position().position) > range || !seen) {
            HideLineRender(holder);
            DropLock(holder);
            continue;
        }
        const ecs::EntityHandle<GameEntity> handle(t);
        if (holder.hasLockTarget()) {
            // The same handle in both places means that no switch is pending.
            if (holder.lockTarget().now.Get() != t) holder.ReplaceLockTarget(handle, handle);
        } else {
            holder.AddLockTarget(handle, handle);
            holder.isTankLock(true);
        }
        // The range test above starts at the tank's position, but this distance starts at the
        // muzzle, as in TurretPass.
        holder.ReplaceTankLockDist(core::Vector3::Distance(MuzzleOf(holder), t->position().position));
        holder.isTankManualLock(true);
    }
}

// Gives the entity a collider stands for if the holder may aim at it, else null. It dereferences
// LayerCtrl::instance, so the caller must have checked that.
GameEntity* TankLockCastSystem::Candidate(const GameEntity& holder, physics::Collider* collider) const {
    const LayerCtrl& layers = *LayerCtrl::instance;
    core::GameObject* go = collider != nullptr ? collider->gameObject() : nullptr;
    GameEntity* e = Linked(go);
    if (e == nullptr || !e->hasID() || !e->hasRender()) return nullptr;
    const int layer = go->layer();
    // A collider on the tank layer counts only when it stands for a tank (not a body).
    if (layer == layers.TankLayer && !e->isTank()) return nullptr;
    if (e->iD().ID == holder.iD().ID || !e->render().isRender) return nullptr;
    const bool inBush = holder.hasInGrass() && holder.inGrass().id != 0;
    // From a bush only the tank layer counts, whatever the mode, and this is settled before the
    // tests for death and for the mode's layer.
    if (inBush) return layer == layers.TankLayer ? e : nullptr;
    if (Dead(*e)) return nullptr;
    const bool layerOk = InTowerDefence() ? layer == layers.ZombieLayer : layer == layers.TankLayer;
    return layerOk ? e : nullptr;
}

bool TankLockCastSystem::Seen(const GameEntity& holder, const GameEntity& candidate) const {
    // A holder with Through set ignores scenery, so no ray is cast.
    if (holder.hasThrough() && holder.through().through) return true;
    if (!candidate.hasPosition()) return false;
    const core::Vector3 from = holder.position().position;
    const core::Vector3 d = candidate.position().position - from;
    const float distance = d.Magnitude();
    if (distance <= 0) return true;
    // The ray ends at the candidate's distance, so scenery behind it does not block the view.
    return !physics::Physics::Raycast(from, d, distance, physics::MaskOf(LayerCtrl::instance->SceneLayer));
}

// Gathers the visible candidates, picks the nearest and then updates LockTarget, whose now is the
// current target and later the one waiting. A null targetEntity_ stands for nothing found, which
// is also the outcome without a LayerCtrl.
void TankLockCastSystem::AutoLock(GameEntity& holder) {
    targets_.clear();
    targetEntity_ = nullptr;
    if (LayerCtrl::instance != nullptr) {
        const LayerCtrl& layers = *LayerCtrl::instance;
        physics::Physics::OverlapSphereNonAlloc(
            holder.position().position, holder.shootRange().shootRange, found_,
            physics::MaskOf(layers.TankLayer) | physics::MaskOf(layers.ZombieLayer));
        for (physics::Collider* collider : found_) {
            GameEntity* c = Candidate(holder, collider);
            if (c == nullptr || !Seen(holder, *c)) continue;
            const int id = c->iD().ID;
            // Several colliders can lead to the same entity, so it is listed once by its ID.
            const bool listed =
                std::any_of(targets_.begin(), targets_.end(), [id](const auto& t) { return t.first == id; });
            if (!listed) targets_.emplace_back(id, c);
        }
    }
    // Also a limit: a candidate at 1000 units or more is not picked.
    float best = 1000.0f;
    for (const auto& [id, c] : targets_) {
        if (!c->hasPosition()) continue;
        const float d = core::Vector3::Distance(c->position().position, holder.position().position);
        if (d >= best) continue;
        // The list order matters here: a petrified tank at 5 listed before a tank at 8 leaves no
        // target, but listed after it, the tank at 8 stays chosen.
        best = d;
        // A petrified one is never taken, and it shuts out the farther ones after it.
        if (!c->hasBattlePetrifaction()) targetEntity_ = c;
    }

    GameEntity* target = targetEntity_;
    if (target == nullptr) {
        HideLineRender(holder);
        holder.isTankLock(false);
        if (holder.hasTankLockDist()) holder.RemoveTankLockDist();
        if (holder.hasLockTarget()) holder.RemoveLockTarget();
        return;
    }
    const bool td = InTowerDefence();
    const ecs::EntityHandle<GameEntity> handle(target);
    if (!holder.hasLockTarget()) {
        // In tower defence this refuses a tank that Candidate let through from a bush. The
        // TankLock flag and the distance are left to a later TurretPass.
        if (target->hasID() && (td ? target->isZombie() && !Dead(*target) : target->isTank()))
            holder.AddLockTarget(handle, handle);
        return;
    }
    GameEntity* now = holder.lockTarget().now.Get();
    // There is no usable current target to keep, so the new one takes both places at once.
    if (now == nullptr || !IsTankOrZombie(*now) || !now->hasPosition()) {
        holder.ReplaceLockTarget(handle, handle);
        return;
    }
    // A switch whose target has vanished counts as none pending.
    GameEntity* later = holder.lockTarget().later.Get();
    if (later == nullptr || !later->hasID()) later = now;
    const bool goOn = td ? target->hasID() && later->hasID() && later->isZombie() && !Dead(*target)
                         : target->hasID() && later->hasID() && later->isTank();
    if (!goOn) return;
    // Locked on A with B now nearest, the pair becomes A and B: A stays current while B waits in
    // later. The next pass finds B already waiting and does not replace again.
    if (later->iD().ID != target->iD().ID) holder.ReplaceLockTarget(ecs::EntityHandle<GameEntity>(now), handle);
    // The extra unit keeps a lock from flickering at the edge. With a range of 10 it ends at 11,
    // provided some candidate was found; with none, the branch for a null target has already ended
    // it.
    if (core::Vector3::Distance(now->position().position, holder.position().position) >=
        holder.shootRange().shootRange + 1) {
        if (holder.hasTankLockDist()) holder.RemoveTankLockDist();
        holder.RemoveLockTarget();
        HideLineRender(holder);
        holder.isTankLock(false);
        return;
    }
    // A dead current target is not waited for, so this overwrites a pair written just above.
    if (Dead(*now)) holder.ReplaceLockTarget(handle, handle);
}
