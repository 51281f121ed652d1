// A zombie's way down its lane: departure, the walk to its box, the ring round the tower, the
// base, and the walk into the fallen base.
#include "game/modes/idletd/systems/ZombieMoveSystem.h"

#include "game/battle/systems/RandomPosition.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/rx/Timers.h"

namespace {

// Drives zombies as a state machine shared by two systems that meet in the components ZombieState,
// IsArrive and TargetPos. The reactive system takes zombies whose IsArrive is true; Act picks the
// next goal and WalkTo sets IsArrive to false. The update system then compares the view with
// TargetPos, advances the state near the goal and sets IsArrive back to true, so the zombie passes
// Filter again. Both systems also edit the ring dictionary of a lane, so a zombie turning away
// from a tower has to give back its places through LeaveRing.
bool Alive(const GameEntity& e) {
    if (e.isDestroy()) return false;
    if (e.hasNoHealth() && e.noHealth().noHealth) return false;
    // An entity without CurrentHealth counts as alive here, so LivingTower and Execute ask for
    // that component themselves.
    return !e.hasCurrentHealth() || e.currentHealth().currentHealth > 0;
}

void Anim(GameEntity& zombie, ZombieAnimState state) {
    zombie.ReplaceZombieAnimState(state);
}

}  // namespace

ZombieMoveSystem::ZombieMoveSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::Zombie(), GameMatcher::CanMove(),
                                                          GameMatcher::IsArrive(), GameMatcher::ZombieState()})),
      towers_(contexts.game().GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::Piece()}))),
      spawnPoints_(contexts.game().GetGroup(GameMatcher::ZombieSpawnPoint())),
      boxes_(contexts.game().GetGroup(GameMatcher::TankSpawnPoint())),
      rings_(contexts.game().GetGroup(GameMatcher::AllOf({GameMatcher::ChannelId(), GameMatcher::Encase()}))),
      bases_(contexts.game().GetGroup(GameMatcher::TankBase())) {}

// The matcher only proves that components are present; the values are judged here. A zombie still
// walking has IsArrive false and is turned down, so it gets no new goal halfway. CurrentHealth is
// not part of the matcher, hence its own has-check before the read.
bool ZombieMoveSystem::Filter(GameEntity* entity) {
    return entity->isCanMove() && entity->hasCurrentHealth() && entity->currentHealth().currentHealth > 0 &&
           entity->hasIsArrive() && entity->isArrive().isArrive && entity->hasZombieState();
}

GameEntity* ZombieMoveSystem::LivingTower(ecs::Group& towers, int box) {
    for (GameEntity* tower : towers.GetEntities<GameEntity>())
        if (tower->hasSpawnBoxIdx() && tower->spawnBoxIdx().spawnBoxIdx == box && tower->hasCurrentHealth() &&
            Alive(*tower))
            return tower;
    return nullptr;
}

GameEntity* ZombieMoveSystem::Ring(ecs::Group& rings, int lane) {
    // Zombies can carry ChannelId as well, so they are ruled out explicitly. The dictionary
    // pointer is tested here because LeaveRing and Act dereference it without a test of their own.
    for (GameEntity* ring : rings.GetEntities<GameEntity>())
        if (!ring->isZombie() && ring->channelId().channelId == lane && ring->encase().encaseDic) return ring;
    return nullptr;
}

void ZombieMoveSystem::LeaveRing(ecs::Group& rings, const GameEntity& zombie) {
    if (!zombie.hasChannelId() || !zombie.hasID()) return;
    GameEntity* ring = Ring(rings, zombie.channelId().channelId);
    if (ring == nullptr) return;
    std::map<int, int>& places = *ring->encase().encaseDic;
    // The zombie's ID is the value, not the key, so the whole map is scanned. erase returns the
    // next entry, which is why the iterator is advanced only when nothing was removed. With {0:7,
    // 3:9, 5:7}, zombie 7 leaves {3:9}.
    for (auto it = places.begin(); it != places.end();) {
        if (it->second == zombie.iD().ID)
            it = places.erase(it);
        else
            ++it;
    }
}

core::Vector3 ZombieMoveSystem::WhereIs(const GameEntity& zombie) {
    // The agent moves the view, and Position is copied from it by the update system during a walk,
    // so the view can be ahead of the component.
    if (zombie.hasViewObject())
        if (core::GameObject* view = zombie.viewObject().viewObject.Get()) return view->transform()->position();
    return zombie.hasPosition() ? zombie.position().position : core::Vector3();
}

void ZombieMoveSystem::Execute(const std::vector<GameEntity*>& entities) {
    // The three maps are snapshots for this run, so Act does lookups where it would otherwise scan
    // groups for every zombie. The tower pointers are raw and must not be used after the run.
    // try_emplace keeps the first entry for a number, the same choice LivingTower makes.
    towerOnBox_.clear();
    for (GameEntity* tower : towers_.GetEntities<GameEntity>())
        if (tower->hasSpawnBoxIdx() && tower->hasCurrentHealth() && Alive(*tower))
            towerOnBox_.try_emplace(tower->spawnBoxIdx().spawnBoxIdx, tower);
    standingTime_.clear();
    for (GameEntity* point : spawnPoints_.GetEntities<GameEntity>())
        if (point->hasID() && point->hasSpawnConfig())
            standingTime_.try_emplace(point->iD().ID, point->spawnConfig().standingTime);
    boxAt_.clear();
    for (GameEntity* box : boxes_.GetEntities<GameEntity>())
        if (box->hasID() && box->hasPosition()) boxAt_.try_emplace(box->iD().ID, box->position().position);

    for (GameEntity* zombie : entities) Act(*zombie);
}

void ZombieMoveSystem::WalkTo(GameEntity& zombie, core::Vector3 from, core::Vector3 to) {
    // TargetPos is written before IsArrive turns false, because the update system measures against
    // it as soon as it sees a zombie under way.
    zombie.ReplaceTargetPos(from, to);
    if (zombie.hasNavAgent())
        if (nav::NavMeshAgent* agent = zombie.navAgent().navAgent.Get()) {
            agent->Resume();
            agent->SetDestination(to);
        }
    // This happens with or without an agent; arrival is judged from the view's position and not
    // from the agent.
    zombie.ReplaceIsArrive(false);
}

core::GameObject* ZombieMoveSystem::IntoTankBasePoint() {
    // The list outlives the scene: a point from an earlier visit reads as gone.
    if (intoTankBasePoint_.Get() == nullptr)
        intoTankBasePoint_ = core::Ref<core::GameObject>(core::GameObject::Find("IntoTankBasePoint"));
    return intoTankBasePoint_.Get();
}

void ZombieMoveSystem::Act(GameEntity& zombie) {
    // A zombie without a channel counts as lane 0. StillHasTower uses the same default, so both
    // systems look at the same box.
    const int lane = zombie.hasChannelId() ? zombie.channelId().channelId : 0;
    const core::Vector3 p = WhereIs(zombie);
    const auto box = boxAt_.find(lane);
    switch (zombie.zombieState().zombieState) {
        case ZombieState::None: {
            Anim(zombie, ZombieAnimState::Idle);
            const auto standing = standingTime_.find(lane);
            // Queue places leave one after another: queue index 3 at a point with a standing time
            // of 4 s waits 1 * 3 + 4 + 2 = 9 s. A missing queue index or spawn point adds 0, which
            // leaves the fixed 2 s.
            const float wait =
                kQueueIntervalTime * static_cast<float>(zombie.hasQueueIdx() ? zombie.queueIdx().queueIdx : 0) +
                (standing != standingTime_.end() ? standing->second : 0.0f) + 2.0f;
            if (!rx::TimerScheduler::HasCurrent()) break;
            const ecs::EntityHandle<GameEntity> self(&zombie);
            // Owned by the zombie: once its entity is gone the departure never comes.
            rx::Timer(wait, [self] {
                // No walk was ordered in None, so IsArrive is still true and the new state can
                // pass Filter.
                if (GameEntity* z = self.Get()) z->ReplaceZombieState(ZombieState::CloseToTank);
            });
            break;
        }
        case ZombieState::CloseToTank: {
            Anim(zombie, ZombieAnimState::Run);
            if (!standingTime_.contains(lane)) break;
            // With no box in the lane the goal is the zombie's own position, so the distance is
            // already 0 when the update system measures it and the state moves on.
            core::Vector3 target = p;
            if (box != boxAt_.end()) {
                const float bx = box->second.x;
                // The sign keeps the stop on the side the zombie comes from. For a box at x 10, a
                // zombie at x 25 stops at 12 and one at x -5 stops at 8; exactly level with the
                // box it goes to 10. Height and z stay as they are.
                const float s = p.x > bx ? 1.0f : (p.x < bx ? -1.0f : 0.0f);
                target = core::Vector3(bx + kLaneStop * s, p.y, p.z);
            }
            WalkTo(zombie, p, target);
            break;
        }
        case ZombieState::PouncOnTank: {
            Anim(zombie, ZombieAnimState::Run);
            const auto tower = towerOnBox_.find(lane);
            if (tower == towerOnBox_.end()) {
                // No goal was set, so IsArrive stays true and the zombie can be taken up again in
                // its new state.
                zombie.ReplaceZombieState(ZombieState::CloseToBase);
                break;
            }
            GameEntity* ring = Ring(rings_, lane);
            if (ring == nullptr || !tower->second->hasPosition() || !zombie.hasID()) break;
            // One place per zombie: a zombie asking again gives its old place back first.
            LeaveRing(rings_, zombie);
            const core::Vector3 place =
                RandomPosition::EncasePoint(p, zombie.iD().ID, tower->second->position().position, kRingRadius,
                                            kRingPlaces, *ring->encase().encaseDic);
            if (place == core::Vector3()) break;  // the ring is full: it waits where it is
            // Its target is chosen anew when it attacks this tower.
            if (zombie.hasAttackTarget()) zombie.RemoveAttackTarget();
            WalkTo(zombie, p, place);
            break;
        }
        case ZombieState::AttackTank:
            // Nothing is ordered here and IsArrive stays true; the update system ends this state
            // when StillHasTower turns false.
            Anim(zombie, ZombieAnimState::Attack);
            break;
        case ZombieState::CloseToBase: {
            // It leaves the tower's ring, so a tower placed there later finds its ring free.
            LeaveRing(rings_, zombie);
            if (zombie.hasAttackTarget()) zombie.RemoveAttackTarget();
            if (!bases_.GetEntities<GameEntity>().empty()) {
                // Unlike the stop before the tower, the offset is added whichever side the zombie
                // is on: a box at x 10 gives x 13. Without a box the default vector stands for "no
                // goal" and no walk is ordered.
                const core::Vector3 target =
                    box != boxAt_.end() ? core::Vector3(box->second.x + kPastBox, p.y, p.z) : core::Vector3();
                if (target != core::Vector3()) WalkTo(zombie, p, target);
            }
            Anim(zombie, ZombieAnimState::Run);
            break;
        }
        case ZombieState::PouncOnBase:
            if (!bases_.GetEntities<GameEntity>().empty()) {
                // There is no walk in this state, so IsArrive stays true and the attack animation
                // follows when AttackBase is acted on.
                zombie.ReplaceZombieState(ZombieState::AttackBase);
                Anim(zombie, ZombieAnimState::Run);
            }
            break;
        case ZombieState::AttackBase:
            Anim(zombie, ZombieAnimState::Attack);
            break;
        case ZombieState::IntoTankBase:
            if (core::GameObject* point = IntoTankBasePoint()) {
                WalkTo(zombie, p, point->transform()->position());
                Anim(zombie, ZombieAnimState::Run);
            }
            break;
    }
}

ZombieMoveUpdateSystem::ZombieMoveUpdateSystem(Contexts& contexts)
    : zombies_(contexts.game().GetGroup(GameMatcher::Zombie())),
      towers_(contexts.game().GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::Piece()}))),
      rings_(contexts.game().GetGroup(GameMatcher::AllOf({GameMatcher::ChannelId(), GameMatcher::Encase()}))) {}

bool ZombieMoveUpdateSystem::StillHasTower(const GameEntity& zombie) const {
    const int lane = zombie.hasChannelId() ? zombie.channelId().channelId : 0;
    if (zombie.hasAttackTarget()) {
        const GameEntity* target = zombie.attackTarget().targetEntity.Get();
        // A tank target is judged by itself, so a new tower on the same box does not stand in for
        // it. For a zombie of lane 2, a target moved to box 4 gives false even though it is alive.
        if (target != nullptr && target->isTank())
            return Alive(*target) && target->hasSpawnBoxIdx() && target->spawnBoxIdx().spawnBoxIdx == lane;
        if (target == nullptr) return false;  // its tower has been destroyed
    }
    // Not yet given its target (that comes with the attack animation): a tower must stand there.
    return ZombieMoveSystem::LivingTower(towers_, lane) != nullptr;
}

void ZombieMoveUpdateSystem::Execute() {
    for (GameEntity* zombie : zombies_.GetEntities<GameEntity>()) {
        if (zombie->isDestroy() || !zombie->hasZombieState()) continue;
        // Stricter than Alive: a zombie without CurrentHealth does not count as living here, which
        // matches what Filter accepts.
        const bool alive = zombie->hasCurrentHealth() && zombie->currentHealth().currentHealth > 0 &&
                           !(zombie->hasNoHealth() && zombie->noHealth().noHealth);
        if (alive && zombie->zombieState().zombieState == ZombieState::AttackTank && !StillHasTower(*zombie)) {
            ZombieMoveSystem::LeaveRing(rings_, *zombie);
            if (zombie->hasAttackTarget()) zombie->RemoveAttackTarget();
            zombie->ReplaceZombieState(ZombieState::CloseToBase);
            // Filter refuses a zombie whose IsArrive is false, so without this the turn to the
            // base could be left without a goal.
            zombie->ReplaceIsArrive(true);
            continue;
        }
        if (!zombie->hasIsArrive() || zombie->isArrive().isArrive || !zombie->hasTargetPos()) continue;
        if (!zombie->hasViewObject()) continue;
        core::GameObject* view = zombie->viewObject().viewObject.Get();
        if (view == nullptr) continue;
        const core::Vector3 at = view->transform()->position();
        zombie->ReplacePosition(at);
        // Squared lengths avoid a square root. The limit of 0.1 is a distance of about 0.32: 0.3
        // away gives 0.09 and arrives, 0.4 gives 0.16 and walks on.
        if ((at - zombie->targetPos().targetPos).SqrMagnitude() >= kArriveSqrDistance) continue;
        switch (zombie->zombieState().zombieState) {
            case ZombieState::CloseToTank:
                zombie->ReplaceZombieState(ZombieState::PouncOnTank);
                break;
            case ZombieState::PouncOnTank:
                zombie->ReplaceZombieState(ZombieState::AttackTank);
                break;
            case ZombieState::CloseToBase:
                zombie->ReplaceZombieState(ZombieState::PouncOnBase);
                break;
            case ZombieState::PouncOnBase:
                zombie->ReplaceZombieState(ZombieState::AttackBase);
                break;
            // IntoTankBase ends here: its walk finishes without a new state, and only IsArrive
            // changes.
            default:
                break;
        }
        // Set after the state, so a zombie marked as arrived already carries the state it should
        // act on.
        zombie->ReplaceIsArrive(true);
    }
}
