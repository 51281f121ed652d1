// The computer tanks' brain: thinking cadence, sensing, scoring, decisions, delays, lock upkeep
// and the trigger.
#include "game/battle/systems/AIUpdateSystem.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "game/battle/systems/AIPropSkillUse.h"
#include "game/battle/systems/TestCtrl.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/ecs/EntityLink.h"
#include "game/frame/LayerCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using core::Vector3;
using Mode = GlobalPersistanceData::GameMode;

// An entity without NoHealth counts as living here, so code that needs a fully set-up tank also
// tests hasNoHealth().
bool IsDead(const GameEntity& e) {
    return e.hasNoHealth() && e.noHealth().noHealth;
}

// 0 stands for no bush; Visible depends on it to let anything in the open be seen.
int Bush(const GameEntity& e) {
    return e.hasInGrass() ? e.inGrass().id : 0;
}

// Entities without an ID all read as 0, so two of them compare as the same tank in SenseTank.
int IdOf(const GameEntity& e) {
    return e.hasID() ? e.iD().ID : 0;
}

Vector3 PositionOf(const GameEntity& e) {
    return e.hasPosition() ? e.position().position : Vector3::Zero();
}

// Where the entity's view stands; its Position when it has no view.
Vector3 ViewPosition(const GameEntity& e) {
    if (e.hasViewObject())
        if (core::GameObject* view = e.viewObject().viewObject.Get()) return view->transform()->position();
    return PositionOf(e);
}

Vector3 ObjectPosition(core::GameObject* view, const GameEntity& e) {
    return view != nullptr ? view->transform()->position() : ViewPosition(e);
}

// A stable sort through a reused index list: std::stable_sort takes a fresh buffer each call, and
// every computer tank sorts several lists each pass. Equal values keep their order by index.
template <typename Before>
void StableSortInto(const std::vector<AIUpdateSystem::Candidate>& from, std::vector<AIUpdateSystem::Candidate>& to,
                    Before before) {
    // One buffer per comparator type, kept between calls, so two sorts must not run at the same
    // time.
    static std::vector<std::uint32_t> order;
    order.resize(from.size());
    for (std::uint32_t i = 0; i < order.size(); ++i) order[i] = i;
    // The index breaks ties, which makes std::sort give one fixed result: values 2, 1, 2 in
    // ascending order yield indices 1, 0, 2.
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        if (before(from[a].value, from[b].value)) return true;
        if (before(from[b].value, from[a].value)) return false;
        return a < b;
    });
    // `to` must not be the same vector as `from`, or this would empty the source before the copy.
    to.clear();
    for (std::uint32_t i : order) to.push_back(from[i]);
}

void StableSortAscending(const std::vector<AIUpdateSystem::Candidate>& from,
                         std::vector<AIUpdateSystem::Candidate>& to) {
    StableSortInto(from, to, [](float a, float b) { return a < b; });
}

void StableSortDescending(const std::vector<AIUpdateSystem::Candidate>& from,
                          std::vector<AIUpdateSystem::Candidate>& to) {
    StableSortInto(from, to, [](float a, float b) { return a > b; });
}

}  // namespace

// Only the hooks are set here; the groups come with Initialize, and until then Execute returns at
// once.
AIUpdateSystem::AIUpdateSystem(Contexts& contexts) : contexts_(contexts) {
    AIPropSkillUse::Fill(hooks, contexts);
}

void AIUpdateSystem::Initialize() {
    GameContext& game = contexts_.game();
    ais_ = &game.GetGroup(GameMatcher::AllOf({GameMatcher::AI(), GameMatcher::Tank()}));
    tdAIs_ = &game.GetGroup(GameMatcher::AllOf({GameMatcher::Piece(), GameMatcher::Tank()}));
    tanksGroup_ = &game.GetGroup(GameMatcher::Tank());
    battleGroup_ = &game.GetGroup(GameMatcher::Battle());
    ClearCandidates();
}

// The sorted lists are emptied too: Decide fills tank1_ only when it has sensed a tank, so old
// entries would otherwise outlive a think that found none.
void AIUpdateSystem::ClearCandidates() {
    for (std::vector<Candidate>* set : {&tankEscape_, &tankAttack_, &tankFollow_, &bloodDic_, &expDic_, &airDrop_,
                                        &tank1_, &blood1_, &exp1_, &airDrop1_})
        set->clear();
}

void AIUpdateSystem::Execute() {
    if (ais_ == nullptr) return;
    // Without a TestCtrl instance both switches read as off, and the tanks neither think nor fire.
    const TestCtrl* test = TestCtrl::instance.Get();
    const bool move = test != nullptr && test->ai移动();
    const bool attack = test != nullptr && test->ai攻击();
    const bool td = GlobalPersistanceData::CurrentGameMode == Mode::TD;
    // A snapshot: a think may change what a group holds.
    const auto members = (td ? tdAIs_ : ais_)->GetEntities<GameEntity>();
    snapshot_.assign(members.begin(), members.end());
    for (GameEntity* tank : snapshot_) {
        // Tested per tank inside the loop, because an earlier tank's turn may have disabled or
        // killed a later one in the snapshot.
        if (!tank->IsEnabled() || IsDead(*tank) || tank->isInvincible()) continue;
        // Pieces stand where they were placed and lock through the locking systems: they only fire.
        if (move && !td && tank->hasAIConfigure()) {
            executeEntity(*tank);
            // Follows the think because it reads the currentTick just written, and precedes the
            // trigger so that a lock dropped here can't fire in the same pass.
            EscapeAIAreaExecute(*tank);
        }
        if (attack) tankFireExecute(*tank);
    }
    snapshot_.clear();
}

// ---------------------------------------------------------------- thinking

void AIUpdateSystem::executeEntity(GameEntity& tank) {
    AIConfigureComponent& ai = tank.mutableAIConfigure();
    // With tick 2, a think sets the count to 2, the next two passes lower it to 1 and 0, and the
    // third thinks again. A tank still lacking NoHealth keeps counting, even below 0, and thinks
    // on its first pass after receiving it.
    if (!tank.hasNoHealth() || IsDead(tank) || ai.currentTick > 0) {
        --ai.currentTick;
        return;
    }
    ClearCandidates();
    // Set before the health test, so a tank that has no health left also waits a full count before
    // it is looked at again.
    ai.currentTick = ai.tick;
    // A tank whose health ran out this pass dies at the death systems' place; until then it has
    // nothing to score against (its own health divides the score).
    if (!tank.hasCurrentHealth() || !(tank.currentHealth().currentHealth > 0)) return;
    Sense(tank);
    Decide(tank);
}

// Knows only entities that were put in a list. One that was judged and turned down is judged again
// if a second collider of it turns up.
bool AIUpdateSystem::Seen(const GameEntity* entity) const {
    for (const std::vector<Candidate>* set :
         {&tankEscape_, &tankAttack_, &tankFollow_, &bloodDic_, &expDic_, &airDrop_})
        for (const Candidate& c : *set)
            if (c.entity == entity) return true;
    return false;
}

void AIUpdateSystem::Sense(GameEntity& tank) {
    const LayerCtrl* layers = LayerCtrl::instance;
    if (layers == nullptr) return;
    const physics::LayerMask mask = LayerCtrl::MaskOr(layers->TankMask, layers->TankLayer) |
                                    LayerCtrl::MaskOr(layers->PropMask, layers->PropLayer) |
                                    LayerCtrl::MaskOr(layers->AirDrop, layers->AirDropLayer);
    const Vector3 at = PositionOf(tank);
    const float area = tank.aIConfigure().area;
    // Written as a negation so that a NaN area is refused as well; ThinkAttack divides by this
    // value.
    if (!(area > 0)) return;  // senses nothing (and scores nothing over a zero area)
    physics::Physics::OverlapSphereNonAlloc(at, area, colliders_, mask);
    for (physics::Collider* collider : colliders_) {
        core::GameObject* go = collider != nullptr ? collider->gameObject() : nullptr;
        GameEntity* entity = EntityLinkExtension::FindEntity(go);
        // A second collider of an entity already taken adds nothing.
        if (entity == nullptr || entity == &tank || Seen(entity)) continue;
        const int layer = go->layer();
        if (layer == layers->TankLayer) {
            // Only a tank's own view counts: a body or anything else on the layer is no tank.
            if (entity->isTank()) SenseTank(tank, *entity, go);
        } else if (layer == layers->PropLayer) {
            SenseProp(tank, *entity, go);
        } else if (layer == layers->AirDropLayer) {
            // Crates are taken without any condition; the distance serves only to rank them in
            // Decide.
            airDrop_.push_back({entity, Vector3::Distance(at, go->transform()->position()), go});
        }
    }
    colliders_.clear();
}

// Something in a bush is seen from the same bush, or through the tank's RenderTime entry. That
// entry names a single ID, so it reveals one entity and no other in that bush.
bool AIUpdateSystem::Visible(const GameEntity& tank, const GameEntity& other) {
    const int theirs = Bush(other);
    if (theirs == 0) return true;
    if (Bush(tank) == theirs) return true;
    if (tank.hasRenderTime())
        if (const RendererObject* seen = tank.renderTime().renderers.get())
            return seen->isRenderer && seen->id == IdOf(other);
    return false;
}

// Adds nearness, health share and level gap. With area 20, distance 10, health 100 against 50 and
// level 3 against 2, it gives 0.5 + 0.5 + 1 = 2, a prey. Equal tanks score 1 - d / area, normally
// the attack band. The caller must ensure that the tank's own health and area are above 0;
// executeEntity and Sense do so for a think.
float AIUpdateSystem::ThinkAttack(const GameEntity& tank, const GameEntity& other) {
    const float d = Vector3::Distance(PositionOf(tank), PositionOf(other));
    const float mine = tank.hasCurrentHealth() ? tank.currentHealth().currentHealth : 0.0f;
    const float theirs = other.hasCurrentHealth() ? other.currentHealth().currentHealth : 0.0f;
    const int myLevel = tank.hasLevel() ? tank.level().Level : 0;
    const int theirLevel = other.hasLevel() ? other.level().Level : 0;
    return (1 - d / tank.aIConfigure().area) + (mine - theirs) / mine + static_cast<float>(myLevel - theirLevel);
}

void AIUpdateSystem::SenseTank(GameEntity& tank, GameEntity& other, core::GameObject* view) {
    if (IdOf(other) == IdOf(tank) || IsDead(other) || !Visible(tank, other)) return;
    distance_ = Vector3::Distance(PositionOf(tank), PositionOf(other));
    thinkValue_ = ThinkAttack(tank, other);
    if (thinkValue_ < kEscapeBelow) {
        // A threat beyond escapeDistance enters no list at all, so Decide still treats the
        // surroundings as free of tanks.
        if (distance_ <= tank.aIConfigure().escapeDistance) tankEscape_.push_back({&other, thinkValue_, view});
    } else if (thinkValue_ <= kFollowAbove) {
        tankAttack_.push_back({&other, thinkValue_, view});
    } else {
        tankFollow_.push_back({&other, thinkValue_, view});
    }
}

void AIUpdateSystem::SenseProp(GameEntity& tank, GameEntity& prop, core::GameObject* view) {
    const Vector3 at = PositionOf(tank);
    const Vector3 there = view->transform()->position();
    const float d = Vector3::Distance(at, there);
    if (prop.isPropBlood()) {
        // Read without a presence test because executeEntity has already turned away tanks lacking
        // CurrentHealth.
        const float health = tank.currentHealth().currentHealth;
        bool wanted = health <= tank.aIConfigure().bloodValue;
        // A top-up only while no tank has come up in this scan so far.
        if (!wanted && tankEscape_.empty() && tankFollow_.empty() && tankAttack_.empty() && tank.hasHealth())
            wanted = health / tank.health().Health <= kTopUpShare;
        if (wanted) bloodDic_.push_back({&prop, d, view});
    } else if (prop.isPropExp() || prop.isPropMExp()) {
        // While the player plays, only orbs on the player's side are worth the way.
        if (const GameEntity* player = PlayerTank()) {
            // Compares the directions from this tank to the orb and to the player. With the player
            // along +x, an orb at offset (3, 0, 4) lies about 53 degrees off and stays; one at
            // (-1, 0, 4) lies about 104 degrees off and is dropped.
            if (!(Vector3::Angle(there - at, PositionOf(*player) - at) < 90.0f)) return;
        }
        expDic_.push_back({&prop, d, view});
    }
}

GameEntity* AIUpdateSystem::PlayerTank() const {
    for (GameEntity* e : tanksGroup_->GetEntities<GameEntity>())
        if (IdOf(*e) == MyInfoData::ID) return e;
    return nullptr;
}

// Moves the transform that AITarget refers to. Without the component or a live transform the
// request is dropped silently.
void AIUpdateSystem::SetTargetPoint(GameEntity& tank, Vector3 point) {
    if (!tank.hasAITarget()) return;
    if (core::Transform* target = tank.aITarget().targetT.Get()) target->SetPosition(point);
}

// The steps run from weakest to strongest, and a later one overwrites the action and target point
// of an earlier one: wander, crate, health, orb, then the tank decision. Moving a block therefore
// changes what a tank prefers.
void AIUpdateSystem::Decide(GameEntity& tank) {
    StableSortAscending(bloodDic_, blood1_);
    StableSortAscending(expDic_, exp1_);
    StableSortAscending(airDrop_, airDrop1_);
    const bool noTanks = tankEscape_.empty() && tankFollow_.empty() && tankAttack_.empty();

    if (noTanks && bloodDic_.empty() && expDic_.empty() && airDrop_.empty()) {
        if (const GameEntity* player = PlayerTank()) {
            // Drawn anew on each such think, so a tank with nothing around gets a different point
            // every time.
            SetTargetPoint(tank, getRandomPosition(*player));
            tank.ReplaceAIActionType(AIActionType::gotoRandomPosition);
        }
    }
    if (!airDrop1_.empty()) {
        const Candidate& crate = airDrop1_.front();
        tank.ReplaceAIActionType(AIActionType::findAirDrop);
        SetTargetPoint(tank, ObjectPosition(crate.view, *crate.entity));
    }
    if (!blood1_.empty()) {
        const Candidate& blood = blood1_.front();
        tank.ReplaceAIActionType(AIActionType::findBlood);
        SetTargetPoint(tank, ObjectPosition(blood.view, *blood.entity));
        if (tank.hasHaveWhichPropType() && tank.haveWhichPropType().propsType == PropsModleType::Health &&
            hooks.useHealthProp)
            hooks.useHealthProp(tank);
    }
    // Standing after the crate step, this lets an orb win over a crate, but only with findExp on
    // and no tank or wanted health pick-up listed.
    if (blood1_.empty() && !exp1_.empty() && tank.aIConfigure().findExp && noTanks) {
        const Candidate& orb = exp1_.front();
        tank.ReplaceAIActionType(AIActionType::findExp);
        SetTargetPoint(tank, ObjectPosition(orb.view, *orb.entity));
    }

    if (!tankEscape_.empty()) {
        StableSortAscending(tankEscape_, tank1_);
        // Ascending order puts the lowest score, the strongest threat, in front; the two branches
        // below sort descending to get the weakest opponent.
        const Candidate threat = tank1_.front();
        tank.ReplaceAIActionType(AIActionType::escape);
        delayedLockTargetTime(tank, *threat.entity);
        // The lock runs while fleeing too, so an escaping tank can still shoot at its threat.
        delayedEscapeTime(tank, threat);
        if (hooks.aiUseSkillEscape) hooks.aiUseSkillEscape(tank);
    } else if (!tankFollow_.empty()) {
        StableSortDescending(tankFollow_, tank1_);
        const Candidate prey = tank1_.front();
        tank.ReplaceAIActionType(AIActionType::followAttack);
        delayedLockTargetTime(tank, *prey.entity);
        delayedFollowTime(tank, *prey.entity);
        // Written after delayedFollowTime, so the place of the prey's view is the point that
        // stands when the think ends.
        SetTargetPoint(tank, ObjectPosition(prey.view, *prey.entity));
        if (hooks.aiUseSkillFollow) hooks.aiUseSkillFollow(tank);
    } else if (!tankAttack_.empty()) {
        StableSortDescending(tankAttack_, tank1_);
        const Candidate target = tank1_.front();
        // This branch sets neither action nor target point: what a pick-up step above or an
        // earlier think chose stays, and the tank shoots on the way.
        delayedLockTargetTime(tank, *target.entity);
        if (hooks.aiUseSkillAttack) hooks.aiUseSkillAttack(tank);
    } else {
        // Forgets the remembered IDs, so a tank that shows up again must sit out its delays from
        // the start. An existing LockTarget is left to EscapeAIAreaExecute.
        resetDelayedLockTarget(tank);
    }

    if (hooks.shield) hooks.shield(tank);
    if (GlobalPersistanceData::CurrentGameMode == Mode::MidLevel) {
        if (hooks.setBattleAIStatus) hooks.setBattleAIStatus(tank);
        if (hooks.AIInBattle) hooks.AIInBattle(tank);
    }
}

Vector3 AIUpdateSystem::getRandomPosition(const GameEntity& player) const {
    core::Random& random = core::SimulationRandom();
    // The circle is drawn before the radius; swapping the two draws would change the results taken
    // from the shared simulation stream.
    const core::Vector2 u = random.InsideUnitCircle();
    const float r = random.Range(kWanderMin, kWanderMax);
    const Vector3 p = PositionOf(player);
    // The offset is u scaled by r, so u = (0.5, 0) with r = 20 lands 10 units from the player
    // along x. The circle's y becomes z, and the height stays the player's.
    return {p.x + u.x * r, p.y, p.z + u.y * r};
}

Vector3 AIUpdateSystem::getEscapePosition(Vector3 threat, Vector3 me) {
    Vector3 v = me - threat;
    const float m = v.Magnitude();
    if (m < 1) {
        v = v * 5.0f;
    } else if (m < 2) {
        v = v * 3.0f;
    } else if (m < 3) {
        v = v * 2.0f;
    }
    return me + v;
}

// ---------------------------------------------------------------- delays

bool AIUpdateSystem::hasObstacle(Vector3 from, Vector3 to) {
    // Both ends are put at one height, so a difference in height between the tanks plays no part.
    const Vector3 origin{from.x, 0.1f, from.z};
    const Vector3 end{to.x, 0.1f, to.z};
    const float length = Vector3::Distance(origin, end);
    // Two tanks on one spot have nothing between them (and a ray needs a direction).
    if (!(length > 0)) return false;
    const LayerCtrl* layers = LayerCtrl::instance;
    const physics::LayerMask mask = layers != nullptr ? LayerCtrl::MaskOr(layers->SceneMask, layers->SceneLayer) : 0u;
    // With no layer setup or an empty mask there is nothing to hit, and the way counts as clear.
    if (mask == 0) return false;
    return physics::Physics::Raycast(origin, {to.x - from.x, 0, to.z - from.z}, length, mask);
}

// Locks only after the same target has stayed the choice for a while. With delayedLockTime 6 and
// tick 2, the first think stores 6, the next three lower it to 4, 2 and 0, and the fifth locks.
// The early returns freeze the countdown rather than restart it.
void AIUpdateSystem::delayedLockTargetTime(GameEntity& tank, GameEntity& target) {
    if (target.hasBattlePetrifaction()) return;
    const float range = tank.hasShootRange() ? tank.shootRange().shootRange : 0.0f;
    if (Vector3::Distance(PositionOf(tank), PositionOf(target)) > range) return;
    const bool through = tank.hasThrough() && tank.through().through;
    if (!through && hasObstacle(PositionOf(tank), PositionOf(target))) return;
    AIConfigureComponent& ai = tank.mutableAIConfigure();
    if (ai.lockTargetID == IdOf(target)) {
        if (ai.currentDelayedLockTime <= 0) {
            // The finished countdown stays at or below 0, so a lock removed by the upkeep returns
            // on the next qualifying think without a new delay.
            tank.ReplaceLockTarget(&target, &target);
        } else {
            ai.currentDelayedLockTime -= static_cast<float>(ai.tick);
        }
    } else {
        ai.lockTargetID = IdOf(target);
        ai.currentDelayedLockTime = ai.delayedLockTime;
    }
}

// A new threat only starts the countdown; the target point moves once it has run out, and then
// again on each further think. If another tank becomes the strongest threat, the wait begins anew.
void AIUpdateSystem::delayedEscapeTime(GameEntity& tank, const Candidate& threat) {
    AIConfigureComponent& ai = tank.mutableAIConfigure();
    if (ai.escapeID != IdOf(*threat.entity)) {
        ai.escapeID = IdOf(*threat.entity);
        ai.currentDEscapeTime = ai.dEscapeTime;
    } else if (ai.currentDEscapeTime > 0) {
        ai.currentDEscapeTime -= static_cast<float>(ai.tick);
    } else {
        SetTargetPoint(tank, getEscapePosition(ObjectPosition(threat.view, *threat.entity), ViewPosition(tank)));
    }
}

void AIUpdateSystem::delayedFollowTime(GameEntity& tank, GameEntity& target) {
    if (target.hasBattlePetrifaction()) return;
    AIConfigureComponent& ai = tank.mutableAIConfigure();
    if (ai.followID != IdOf(target)) {
        ai.followID = IdOf(target);
        ai.currentDFollowTime = ai.dFollowTime;
        return;
    }
    if (ai.currentDFollowTime > 0) {
        ai.currentDFollowTime -= static_cast<float>(ai.tick);
        // Keeps the follow window at zero during the delay, so it opens in full when the delay
        // ends.
        ai.currentFollowTime = 0;
        return;
    }
    // With followTime 4 and tick 2, the window passes at 0, 2 and 4, then closes at 6: three
    // thinks. It stays closed for as long as followID is unchanged.
    if (ai.currentFollowTime > ai.followTime) return;
    ai.currentFollowTime += static_cast<float>(ai.tick);
    SetTargetPoint(tank, PositionOf(target));
    if (ai.useSkill && hooks.followSkill) hooks.followSkill(tank, target);
}

void AIUpdateSystem::resetDelayedLockTarget(GameEntity& tank) {
    AIConfigureComponent& ai = tank.mutableAIConfigure();
    // -1 can't be confused with the 0 that IdOf gives for a missing ID. Clearing followID and
    // escapeID is enough to restart those delays, since a mismatch reloads them.
    ai.lockTargetID = -1;
    ai.currentDelayedLockTime = ai.delayedLockTime;
    ai.followID = -1;
    ai.escapeID = -1;
}

// ---------------------------------------------------------------- every pass

void AIUpdateSystem::EscapeAIAreaExecute(GameEntity& tank) {
    const AIConfigureComponent& ai = tank.aIConfigure();
    // Tied to the think countdown: after a think with tick 10, the check runs at counts 8, 4 and
    // 0.
    if (ai.currentTick % 4 != 0) return;
    const Vector3 at = PositionOf(tank);
    if (tank.hasAITarget() && tank.hasAIActionType() && tank.aIActionType().actionType == AIActionType::followAttack)
        if (core::Transform* target = tank.aITarget().targetT.Get())
            if (Vector3::Distance(target->position(), at) > ai.area + 3) target->SetPosition(at);
    if (!tank.hasLockTarget()) return;
    const GameEntity* now = tank.lockTarget().now.Get();
    // A target that is gone, dead or lacks NoHealth can't be held, and the tests below need a live
    // entity.
    if (now == nullptr || !now->hasNoHealth() || IsDead(*now)) {
        tank.RemoveLockTarget();
        return;
    }
    if (now->hasPosition()) {
        if (hasObstacle(at, now->position().position)) {
            tank.RemoveLockTarget();
            return;
        }
        // Widens the limit for large targets: area 20 and scale 1.5 allow 23. A target without
        // Scale adds nothing.
        const float s = now->hasScale() ? now->scale().scale.x : 0.0f;
        if (Vector3::Distance(at, now->position().position) > ai.area + 2 * s) {
            tank.RemoveLockTarget();
            return;
        }
    }
    if (!Visible(tank, *now)) tank.RemoveLockTarget();
}

void AIUpdateSystem::tankFireExecute(GameEntity& tank) {
    if (tank.hasAttackFrequency()) {
        AttackFrequencyComponent& pace = tank.mutableAttackFrequency();
        // With frequency 5 the tank acts once in 6 passes. The count reloads whether or not there
        // is a lock.
        if (pace.curTick != 0) {
            --pace.curTick;
            return;
        }
        pace.curTick = pace.frequency;
    } else if (!tank.hasAIConfigure() || tank.aIConfigure().currentTick % 3 != 0) {
        return;
    }
    if (!tank.hasLockTarget()) return;
    const bool down = tank.hasFirePutDown() && tank.firePutDown().putdown == FirePutDownEnum::Down;
    // Each due pass flips the state, so a press and its release take two of them: 12 passes at
    // frequency 5. A tank without FirePutDown counts as released and starts with a press.
    tank.ReplaceFirePutDown(down ? FirePutDownEnum::Up : FirePutDownEnum::Down);
}
