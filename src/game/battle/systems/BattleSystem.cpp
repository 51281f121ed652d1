// The safe zone's stages, shrink and bite, and the air-drop refreshes of the wilderness brawl.
#include "game/battle/systems/BattleSystem.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "game/battle/systems/RandomPosition.h"
#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/ecs/EntityLink.h"
#include "game/ecs/PendingHealth.h"
#include "game/frame/FPSCtrl.h"
#include "game/frame/GameEvent.h"
#include "game/frame/LayerCtrl.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Template.h"
#include "platform/physics/Collider.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

// Gates both resetgas and Execute, so in other modes no zone or controller is built and existing
// ones stand still.
bool Wilderness() {
    return GlobalPersistanceData::CurrentGameMode == GlobalPersistanceData::GameMode::MidLevel;
}

// An empty or unreadable cell counts as 0, so a bad value never stops a row from loading. The two
// helpers below do the same with 0 and false.
float Real(const std::string& cell) {
    return configparse::ParseFloat(cell).value_or(0.0f);
}
int Int(const std::string& cell) {
    return configparse::ParseInt(cell).value_or(0);
}
bool Bool(const std::string& cell) {
    return configparse::ParseBool(cell).value_or(false);
}
// Stage times are configured in seconds but counted down by one a pass: 10 s at 30 FPS become 300
// passes.
float Passes(const std::string& seconds) {
    return Real(seconds) * static_cast<float>(FPSCtrl::FPS);
}

// The kinds a crate may carry: 1 to 8 with equal chances (petrification crates are not dropped).
BattlePropType DrawKind() {
    // 1000 is 8 times 125, so every remainder has an equal share; a draw of 13 leaves 5 and gives
    // kind 6. The draw comes from the shared simulation generator, so adding or moving a draw
    // changes the ones after it.
    return static_cast<BattlePropType>(core::SimulationRandom().Range(0, 1000) % 8 + 1);
}

// Flags the entity's kind values from its configuration row; a missing row leaves them out.
template <typename Row>
const Row* KindRow(const Row* row, const char* table) {
    // Hands the row back unchanged, so each case below can report and test it in one condition.
    if (!row) core::ErrorChannel::Report(core::Str("BattleSystem: no ", table, " row; the crate carries no values"));
    return row;
}

// Turns the drawn kind into components on the crate. A missing row adds no value component and
// leaves active false, yet the crate still gets its BattleActiveSkill at the end, so readers of
// that component find it on every crate.
void CrateValues(GameEntity& crate, BattlePropType kind) {
    bool active = false;
    switch (kind) {
        case BattlePropType::throungh:
            if (auto* r = KindRow(MyInfoData::getBattleThrounghConfigure(), "BattleThrounghConfigure"))
                active = Bool(r->ActiveSkill);
            break;
        case BattlePropType::rebound:
            if (auto* r = KindRow(MyInfoData::getBattleReboundConfigure(), "BattleReboundConfigure"))
                active = Bool(r->ActiveSkill);
            break;
        case BattlePropType::view:
            if (auto* r = KindRow(MyInfoData::getBattleViewConfigure(), "BattleViewConfigure")) {
                active = Bool(r->ActiveSkill);
                crate.AddBattleView(Real(r->view));
            }
            break;
        case BattlePropType::shootRange:
            if (auto* r = KindRow(MyInfoData::getBattleShootRangeConfigure(), "BattleShootRangeConfigure")) {
                active = Bool(r->ActiveSkill);
                crate.AddShootRange(Real(r->shootRange));
            }
            break;
        case BattlePropType::bulletSpeed:
            if (auto* r = KindRow(MyInfoData::getBattleBulletSpeedConfigure(), "BattleBulletSpeedConfigure")) {
                active = Bool(r->ActiveSkill);
                crate.AddShellSpeed(Real(r->bulletSpeed));
            }
            break;
        case BattlePropType::grass:
            if (auto* r = KindRow(MyInfoData::getBattleGrassConfigure(), "BattleGrassConfigure")) {
                active = Bool(r->ActiveSkill);
                // HoldOnTime is stored as the row gives it, not turned into passes as the stage
                // times are.
                crate.AddHoldOnTime(Real(r->HoldOnTime));
            }
            break;
        case BattlePropType::blood:
            if (auto* r = KindRow(MyInfoData::getBattleBloodConfigure(), "BattleBloodConfigure")) {
                active = Bool(r->ActiveSkill);
                // On a crate, Health carries the amount from the AddHealth column, not the crate's
                // own strength.
                crate.AddHealth(Real(r->AddHealth));
            }
            break;
        case BattlePropType::moreAttack:
            if (auto* r = KindRow(MyInfoData::getBattleMoreAttackConfigure(), "BattleMoreAttackConfigure")) {
                active = Bool(r->ActiveSkill);
                crate.AddAttackSpeed(Real(r->AttackSpeed));
                crate.AddHoldOnTime(Real(r->HoldOnTime));
            }
            break;
        case BattlePropType::petrifaction:
            if (auto* r = KindRow(MyInfoData::getBattlePetrifactionConfigure(), "BattlePetrifactionConfigure")) {
                active = Bool(r->ActiveSkill);
                crate.AddHoldOnTime(Real(r->HoldOnTime));
            }
            break;
        case BattlePropType::none:
            break;
    }
    crate.AddBattleActiveSkill(active);
}

}  // namespace

BattleSystem::BattleSystem(Contexts& contexts) : game_(contexts.game()) {
    battle_ = &game_.GetGroup(GameMatcher::Battle());
    tanks_ = &game_.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::ID()}));
    ctrls_ = &game_.GetGroup(GameMatcher::BattleAirDropctrl());
    crates_ = &game_.GetGroup(GameMatcher::BattleAirdrop());
    // The event keeps a pointer to this object, so the destructor must remove the same pair;
    // otherwise a later rebuild would call into a destroyed system.
    GameEvent::evtGameRebuildTank.AddListener(this, &BattleSystem::resetBattle);
}

BattleSystem::~BattleSystem() {
    GameEvent::evtGameRebuildTank.RemoveListener(this, &BattleSystem::resetBattle);
}

void BattleSystem::Initialize() {
    reportedStage_ = false;
    resetgas();
}

void BattleSystem::resetBattle(bool istrue) {
    if (!istrue) return;
    // The old controller would go on refreshing beside the new one, and its crates would count
    // against the new match's cap.
    for (GameEntity* ctrl : ctrls_->GetEntities<GameEntity>()) ctrl->isDestroy(true);
    // Marking does not remove the entity at once, so it can still be in its group later in the
    // same pass. That is why the loops of this system test isDestroy before they use or count an
    // entity.
    for (GameEntity* crate : crates_->GetEntities<GameEntity>()) crate->isDestroy(true);
    resetgas();
}

// Zone and controller are built independently: without stage 1 the crates still drop, around the
// starting circle, and without the air-drop row the zone still shrinks and bites.
void BattleSystem::resetgas() {
    if (!Wilderness()) return;
    GameEntity* zone = game_.CreateEntity();
    zone->isBattle(true);
    // Must come before AddBattleValue, which reads the target radius from the configuration loaded
    // here. Both centres start at the origin, and the false flag means that no next circle has
    // been drawn yet.
    if (setData(*zone, 1, true)) {
        zone->AddBattleIndex(1);
        zone->AddBattleValue(false, core::Vector3::Zero(), core::Vector3::Zero(), kStartLength,
                             zone->battleComfigure().length);
        zone->AddBattleCallTime(false);
    } else {
        zone->Destroy();  // no stage: no zone this match, rather than one with nothing to shrink to
    }

    const BattleAirdropConfigure* drops = MyInfoData::getBattleAirdropConfigure("1");
    if (!drops) {
        core::ErrorChannel::Report("BattleSystem: no BattleAirdropConfigure row \"1\"; no crates this match");
        return;
    }
    GameEntity* ctrl = game_.CreateEntity();
    ctrl->isBattleAirDropctrl(true);
    // Unlike the stage times this is not multiplied by FPS: AirDrops takes 1 off each pass, so the
    // cell counts passes. Both cooldowns start at the full value, so the first refresh comes only
    // after one whole wait.
    const int tick = Int(drops->refreshTime);
    ctrl->AddCoolDown(tick);
    ctrl->AddCurrentCoolDown(tick);
    ctrl->AddCreateCount(Int(drops->refreshCount));
    ctrl->AddMMaxCount(Int(drops->maxCount));
}

// A missing row returns before anything is written, so the zone keeps its old stage. With add the
// component must not exist yet; without it, the present one is replaced. The final 1 puts the zone
// back into its holding phase.
bool BattleSystem::setData(GameEntity& zone, int index, bool add) {
    const BattleConfigure* row = MyInfoData::getBattleConfigure(index);
    if (!row) {
        // Phase tries the next index on the following pass when a row is missing, so the flag
        // keeps a run of gaps from filling the log.
        if (!reportedStage_)
            core::ErrorChannel::Report(core::Str("BattleSystem: no BattleConfigure row ", index, "; the zone stays"));
        reportedStage_ = true;
        return false;
    }
    const int rowIndex = Int(row->index);
    const float length = Real(row->length);
    const float moveTime = Passes(row->moveTime);
    const float holdOnTime = Passes(row->holdOnTime);
    const float hurt = Real(row->hurt);
    const float callTime = Passes(row->callTime);
    const float build = Passes(row->buildSelfAreaTime);
    if (add)
        zone.AddBattleComfigure(rowIndex, length, moveTime, holdOnTime, hurt, callTime, build, 1);
    else
        zone.ReplaceBattleComfigure(rowIndex, length, moveTime, holdOnTime, hurt, callTime, build, 1);
    return true;
}

void BattleSystem::Execute() {
    if (!Wilderness()) return;
    for (GameEntity* ctrl : ctrls_->GetEntities<GameEntity>()) {
        if (!ctrl->isDestroy()) AirDrops(*ctrl);
    }
    for (GameEntity* zone : battle_->GetEntities<GameEntity>()) {
        if (zone->isDestroy() || !zone->hasBattleComfigure() || !zone->hasBattleValue()) continue;
        // The bite comes before the phase step, so tanks are measured against the circle as the
        // previous pass left it, not against this pass's shrink.
        Bite(*zone);
        Phase(*zone);
    }
}

// ---------------------------------------------------------------- air drops

int BattleSystem::LiveCrates() {
    int n = 0;
    for (GameEntity* crate : crates_->GetEntities<GameEntity>())
        if (!crate->isDestroy()) ++n;
    return n;
}

void BattleSystem::AirDrops(GameEntity& ctrl) {
    if (!ctrl.hasCurrentCoolDown() || !ctrl.hasCoolDown() || !ctrl.hasCreateCount() || !ctrl.hasMMaxCount()) return;
    // A reference into the component: the countdown changes in place and raises no replace. It is
    // wound up again before the drops, so the rhythm holds even when the cap lets no crate
    // through.
    int& left = ctrl.mutableCurrentCoolDown().currentTick;
    left -= 1;
    if (left > 0) return;
    left = ctrl.coolDown().tick;
    const int count = ctrl.createCount().count;
    const int max = ctrl.mMaxCount().max;
    // A refresh of `count` yields count - 1 crates, never more than `max` lying about.
    for (int c = 0;;) {
        // Counted afresh each round because CreateCrate has just added to the group. With count 4,
        // c reaches 1, 2 and 3 with a crate each and stops at 4, making three; with a max of 2 and
        // one crate lying about, only one is made.
        if (LiveCrates() >= max) break;
        c += 1;
        if (c >= count) break;
        CreateCrate();
    }
}

void BattleSystem::CreateCrate() {
    // The starting circle serves when no live zone is found; otherwise the first live zone gives
    // its current circle, not the next one.
    core::Vector3 centre = core::Vector3::Zero();
    float radius = kStartLength;
    for (GameEntity* zone : battle_->GetEntities<GameEntity>()) {
        if (zone->isDestroy() || !zone->hasBattleValue()) continue;
        centre = zone->battleValue().point;
        radius = zone->battleValue().length;
        break;
    }
    const BattlePropType kind = DrawKind();
    GameEntity* crate = game_.CreateEntity();
    crate->isBattleAirdrop(true);
    crate->AddBattleShowAirDrop(true);
    crate->AddBattlePropType(kind);
    CrateValues(*crate, kind);
    // The zone's diameter is passed for both extents, 565.6 at match start, so the drop area
    // narrows as the zone shrinks.
    crate->AddPosition(
        RandomPosition::getRandomPosition(2 * radius, 2 * radius, kCrateTankRadius, kCrateAreaRadius, centre));
}

// ---------------------------------------------------------------- the bite

void BattleSystem::Bite(GameEntity& zone) {
    time_ += 1;
    // Bites once every FPS passes, so hurt is the loss per second at the full frame rate. The
    // counter belongs to the system, not to the zone entity.
    if (time_ < FPSCtrl::FPS) return;
    time_ = 0;
    const BattleValueComponent& value = zone.battleValue();
    const int tankLayer = LayerCtrl::instance ? LayerCtrl::instance->TankLayer : core::Layers::NameToLayer("Tank");
    inside_.clear();
    if (tankLayer >= 0) {
        // The overlap tests colliders, not centres: a tank that only touches the edge of the
        // sphere still counts as inside.
        physics::Physics::OverlapSphereNonAlloc(value.point, value.length, found_, physics::MaskOf(tankLayer));
        for (physics::Collider* collider : found_) {
            core::GameObject* go = collider ? collider->gameObject() : nullptr;
            GameEntity* owner = go ? EntityLinkExtension::FindEntity(core::Ref<core::GameObject>(go)) : nullptr;
            // A tank with several colliders may be listed more than once. That does no harm, as
            // the list is only searched for presence.
            if (owner && owner->hasID()) inside_.push_back(owner->iD().ID);
        }
    }
    const float hurt = zone.battleComfigure().hurt;
    // The victims are the living tanks that the query did not find, so a tank without a collider
    // on the tank layer is treated as outside.
    for (GameEntity* tank : tanks_->GetEntities<GameEntity>()) {
        if (tank->isDestroy() || (tank->hasNoHealth() && tank->noHealth().noHealth)) continue;
        if (std::find(inside_.begin(), inside_.end(), tank->iD().ID) != inside_.end()) continue;
        // The loss is queued as a negative change rather than taken from the health here.
        QueueUpdateHealth(*tank, -hurt, UpdateHealthType::attackByBattleGas, 0);
    }
}

// ---------------------------------------------------------------- stages

void BattleSystem::Phase(GameEntity& zone) {
    // Runs one step of the current type per pass; a change of type takes effect on the next pass.
    // The type itself is changed in place, while hold time and circles go through replaces.
    BattleComfigureComponent& stage = zone.mutableBattleComfigure();
    switch (stage.type) {
        case 1:
            if (stage.holdOnTime > 0) {
                const float hold = stage.holdOnTime - 1;
                zone.ReplaceBattleComfigure(stage.index, stage.length, stage.moveTime, hold, stage.hurt, stage.callTime,
                                            stage.buildSafeAreaTimep, stage.type);
                // Read again after the replace, because stage was bound to the component before
                // it.
                const BattleComfigureComponent& now = zone.battleComfigure();
                // Both thresholds are hold passes still left: with a hold of 300 and a callTime of
                // 150, the warning comes when 150 remain. The flag keeps it to one warning per
                // stage.
                if (now.holdOnTime <= now.callTime && zone.hasBattleCallTime() && !zone.battleCallTime().value)
                    zone.ReplaceBattleCallTime(true);
                // The already flag stops a new circle from being drawn on each later pass. Even a
                // threshold of 0 draws one, since the last hold pass brings the time to 0 or
                // below.
                if (now.holdOnTime <= now.buildSafeAreaTimep && !zone.battleValue().already) setNextLength(zone);
            } else {
                stage.type = 2;
                const BattleValueComponent& v = zone.battleValue();
                // The speed is worked out once, from the whole moveTime, before type 2 starts
                // counting it down. Computing it later would spread the shrink over too few
                // passes.
                shrink_ = Shrink{ShrinkSpeed(v.length, v.willLength, stage.moveTime), v.point, v.willPoint, v.length,
                                 v.willLength};
            }
            break;
        case 2:
            if (stage.moveTime > 0) {
                stage.moveTime -= 1;
                ShrinkStep(shrink_);
                // The step is made on the working copy and then published as a replace, so the
                // zone entity always shows the result of a complete step.
                zone.ReplaceBattleValue(zone.battleValue().already, shrink_.point, shrink_.willPoint, shrink_.length,
                                        shrink_.willLength);
            } else {
                stage.type = 3;
            }
            break;
        case 3: {
            int& index = zone.mutableBattleIndex().index;
            index += 1;
            // Clearing both flags lets the new stage warn and draw again. A missing row inside the
            // range is stepped over: if row 3 is absent, the next pass tries 4. Past the last row
            // the type stays 3 and the circle no longer changes.
            if (MyInfoData::getBattleLength() >= index && setData(zone, index, false)) {
                zone.ReplaceBattleCallTime(false);
                zone.mutableBattleValue().already = false;
            }
            break;
        }
        default:
            break;
    }
}

void BattleSystem::setNextLength(GameEntity& zone) {
    core::Random& random = core::SimulationRandom();
    const core::Vector2 u = random.InsideUnitCircle();
    core::Vector3 direction = core::Vector3(u.x, 0, u.y).Normalized();
    // A copy, because the replace below writes the very component these values come from.
    const BattleValueComponent v = zone.battleValue();
    const float stageLength = zone.battleComfigure().length;
    // The centre moves at most by the difference of the radii, which keeps the next circle within
    // the current one: from 282.8 to 200 it moves up to 82.8, and 82.8 + 200 just reaches the old
    // edge. The lower bound of 0 keeps the range valid when the next radius is not smaller.
    const float d = random.Range(0.0f, std::max(0.0f, v.length - stageLength));
    core::Vector3 will = v.point + direction * d;
    will.y = v.point.y;
    zone.ReplaceBattleValue(true, v.point, will, v.length, stageLength);
}

float BattleSystem::ShrinkSpeed(float length, float willLength, float moveTime) {
    // A stage that does not move keeps its circle instead of dividing by zero.
    if (!(moveTime > 0)) return 0.0f;
    // For example, going from 100 to 40 over 300 passes loses 0.2 a pass.
    return (length - willLength) / moveTime;
}

void BattleSystem::ShrinkStep(Shrink& s) {
    const float d = core::Vector3::Distance(s.point, s.willPoint);
    // While the smaller circle would still contain the target, only the radius shrinks. With
    // radius 100, target 40, centres 30 apart and speed 1, the centre stays put until the radius
    // is 70.
    if (s.length - s.speed >= s.willLength + d) {
        s.length -= s.speed;
    } else if (s.speed > s.length - s.willLength || s.speed > d) {
        // A full step would overshoot the target radius or centre, so the circle lands exactly on
        // both.
        s.length = s.willLength;
        s.point = s.willPoint;
    } else {
        // The circles now touch on the inside, so centre and radius change by the same amount and
        // stay in touch: from radius 70 and distance 30 to 69 and 29, and so on down to 40 and 0.
        if (d > 0) s.point = s.point + (s.willPoint - s.point).Normalized() * s.speed;
        s.length -= s.speed;
    }
}
