// The wilderness zone and air drops: the start values, the bite once a second (none for a tank
// still touching the zone or a dead one, its counter going on over a restart), the refresh sizes
// under the cap, a restart leaving one controller, the three shrink rules on the worked examples,
// a stage that does not move, and the stages running to the last one, which keeps biting.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "game/battle/BattleFixture.h"
#include "game/battle/systems/BattleSystem.h"
#include "game/ecs/EntityLink.h"
#include "game/frame/GameEvent.h"
#include "game/frame/LayerCtrl.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using core::Vector3;
using Mode = GlobalPersistanceData::GameMode;

// Runs the wilderness zone and its air drops one pass at a time and reads the outcome from the
// entities. The fixture fills the stage and air drop tables and builds the system, but a test has
// to call Start before any Pass, because Start creates the zone and the drop controller that the
// passes then work on. Results are found through the group helpers, which leave out entities
// flagged for destruction, and through the health queue of each tank. Time is counted in passes,
// thirty to a second. The shrink arithmetic is tested apart from all this, on plain Shrink values.
class BattleSystemTest : public battle_test::BattleTest {
protected:
    // Has to equal the hurt column of stage row 1 below; the first bite is expected as its
    // negative.
    static constexpr float kHurt = 5;

    BattleSystemTest() {
        world = std::make_unique<physics::World>();
        // MakeTank reads LayerCtrl::instance for the tank layer, so this has to run before any
        // tank is made.
        LayerCtrl::init();
        GlobalPersistanceData::CurrentGameMode = Mode::MidLevel;
        // Each down cast returns an empty optional, so the tests need no ground colliders.
        RandomPosition::SetDownCast([](Vector3, float, float) { return std::optional<float>{}; });
        // index, length, moveTime, holdOnTime, hurt, callTime, buildSelfAreaTime (seconds)
        tables->_BattleConfigure = {{"1", "200", "1", "1", "5", "0.5", "0.2"},
                                    {"2", "120", "0", "1", "8", "0.5", "0.2"}};
        // Index, interval in passes, count and cap. The interval stays 300 on the controller,
        // while stage times given in seconds are multiplied by 30.
        tables->_BattleAirdropConfigure = {{"1", "300", "3", "5"}};
        UseTables();
        // Only constructed here: Initialize waits for Start, so a test can first change the mode
        // or the tables.
        system = std::make_unique<BattleSystem>(Contexts::sharedInstance());
    }
    ~BattleSystemTest() override {
        system.reset();
        engine.reset();  // colliders leave the world before it goes
        world.reset();
    }

    // May be called again within one test. A changed table has to go through UseTables first.
    void Start() { system->Initialize(); }
    void Pass(int n = 1) {
        for (int i = 0; i < n; ++i) system->Execute();
    }
    // The fixture runs no cleanup system, so a zone flagged at a restart can still be in the group
    // beside its successor; skipping flagged ones gives the current zone, or null if there is
    // none.
    GameEntity* Zone() {
        for (GameEntity* e : game().GetGroup(GameMatcher::Battle()).GetEntities<GameEntity>())
            if (!e->isDestroy()) return e;
        return nullptr;
    }
    std::vector<GameEntity*> Live(const ecs::Matcher& flag) {
        std::vector<GameEntity*> out;
        for (GameEntity* e : game().GetGroup(flag).GetEntities<GameEntity>())
            if (!e->isDestroy()) out.push_back(e);
        return out;
    }
    // A tank view as the tank templates make it: a controller of radius 1.4 on "Tank".
    GameEntity* MakeTank(int id, Vector3 at, bool dead = false) {
        core::GameObject* view = core::GameObject::Create("tank " + std::to_string(id));
        view->SetLayer(LayerCtrl::instance->TankLayer);
        view->transform()->SetPosition(at);
        auto* sphere = view->AddComponent<physics::SphereCollider>();
        sphere->SetRadius(1.4f);
        GameEntity* tank = game().CreateEntity();
        tank->isTank(true);
        tank->AddID(id);
        // The living get the component too, with false, so death is told by its value and not by
        // its presence.
        tank->AddNoHealth(dead);
        // Ties the view, which carries the collider, to the entity whose health queue the tests
        // read.
        EntityLinkExtension::LinkEntity(view, tank);
        return tank;
    }
    // Returns a copy, so a result kept by a test does not grow with later passes. A tank without
    // the component or with a null list counts as having an empty queue.
    static std::vector<UpdateHealthObject> Queued(GameEntity* tank) {
        if (!tank->hasUpdateHealth() || !tank->updateHealth().updateHealthList) return {};
        return *tank->updateHealth().updateHealthList;
    }

    // The destructor resets these by hand because the inherited engine has to go between them:
    // system, engine, world.
    std::unique_ptr<physics::World> world;
    std::unique_ptr<BattleSystem> system;
};

TEST_F(BattleSystemTest, TheMatchStartsWithTheZoneAtItsStartCircleAndOneAirDropController) {
    Start();
    GameEntity* zone = Zone();
    ASSERT_NE(zone, nullptr);
    EXPECT_EQ(zone->battleIndex().index, 1);
    const BattleComfigureComponent& stage = zone->battleComfigure();
    EXPECT_EQ(stage.index, 1);
    EXPECT_FLOAT_EQ(stage.length, 200);
    // One second in the row becomes 30 passes; likewise 0.5 s becomes 15 and 0.2 s becomes 6.
    EXPECT_FLOAT_EQ(stage.moveTime, 30);
    EXPECT_FLOAT_EQ(stage.holdOnTime, 30);
    EXPECT_FLOAT_EQ(stage.hurt, kHurt);
    EXPECT_FLOAT_EQ(stage.callTime, 15);
    EXPECT_FLOAT_EQ(stage.buildSafeAreaTimep, 6);
    EXPECT_EQ(stage.type, 1);
    const BattleValueComponent& value = zone->battleValue();
    EXPECT_FALSE(value.already);
    EXPECT_EQ(value.point, Vector3::Zero());
    // The circle starts larger than the first stage's length, so the first shrink runs from 282.8
    // to 200.
    EXPECT_FLOAT_EQ(value.length, 282.8f);
    EXPECT_FLOAT_EQ(value.willLength, 200);
    EXPECT_FALSE(zone->battleCallTime().value);

    const std::vector<GameEntity*> ctrls = Live(GameMatcher::BattleAirDropctrl());
    ASSERT_EQ(ctrls.size(), 1u);
    EXPECT_EQ(ctrls[0]->coolDown().tick, 300);
    // The countdown starts full, so the first refresh comes only after a whole interval.
    EXPECT_EQ(ctrls[0]->currentCoolDown().currentTick, 300);
    EXPECT_EQ(ctrls[0]->createCount().count, 3);
    EXPECT_EQ(ctrls[0]->mMaxCount().max, 5);
}

TEST_F(BattleSystemTest, OtherModesHaveNoZoneAndNoDrops) {
    for (Mode mode : {Mode::Endless, Mode::HighLevel, Mode::TD}) {
        GlobalPersistanceData::CurrentGameMode = mode;
        Start();
        // Longer than the 300-pass interval, so a drop controller made by mistake would have had
        // time to act.
        Pass(400);
        EXPECT_EQ(game().Count(), 0) << static_cast<int>(mode);
    }
}

TEST_F(BattleSystemTest, TheZoneBitesEveryThirtyPassesOnlyTanksWhollyOutsideAndAlive) {
    Start();
    GameEntity* inside = MakeTank(100, {10, 0, 0});
    // The near edge of this tank is at 300 - 1.4 = 298.6, clear of the radius 282.8.
    GameEntity* outside = MakeTank(101, {300, 0, 0});
    // The centre is outside, but the near edge is at 283.5 - 1.4 = 282.1, still within 282.8, so
    // the tank is spared.
    GameEntity* halfIn = MakeTank(102, {283.5f, 0, 0});
    GameEntity* dead = MakeTank(103, {0, 0, -300}, true);
    Pass(29);
    EXPECT_TRUE(Queued(outside).empty()) << "no bite before a second has gone";
    Pass(1);
    const std::vector<UpdateHealthObject> bite = Queued(outside);
    ASSERT_EQ(bite.size(), 1u);
    EXPECT_FLOAT_EQ(bite[0].health, -kHurt);
    EXPECT_EQ(bite[0].updateType, UpdateHealthType::attackByBattleGas);
    // Zero is the id of none of the tanks made here: the gas has no attacking tank.
    EXPECT_EQ(bite[0].attackID, 0);
    for (GameEntity* spared : {inside, halfIn, dead}) EXPECT_TRUE(Queued(spared).empty()) << spared->iD().ID;
    Pass(29);
    EXPECT_EQ(Queued(outside).size(), 1u);
    Pass(1);
    EXPECT_EQ(Queued(outside).size(), 2u) << "appended to the queue, not replacing it";
}

TEST_F(BattleSystemTest, TheBiteCounterGoesOnOverARestart) {
    Start();
    GameEntity* outside = MakeTank(101, {300, 0, 0});
    Pass(20);
    Zone()->isDestroy(true);  // as the restart flags it
    // Builds a fresh zone. The bite counter is not part of that: 20 passes before and 10 after
    // make the 30.
    GameEvent::evtGameRebuildTank.Raise(true);
    ASSERT_NE(Zone(), nullptr);
    Pass(9);
    EXPECT_TRUE(Queued(outside).empty());
    Pass(1);
    EXPECT_EQ(Queued(outside).size(), 1u) << "30 passes after the last bite, not after the restart";
}

// A refresh adds one crate fewer than the count in the row, cut to the room left under the cap: 0,
// 2, 4, then 5 because only one place is free, then nothing more.
TEST_F(BattleSystemTest, RefreshesOfCountThreeUnderACapOfFiveAddTwoTwoOneThenNone) {
    Start();
    const struct {
        int passes;
        // The total lying on the field after the step, not the number added by it.
        std::size_t crates;
    } steps[] = {{299, 0}, {1, 2}, {300, 4}, {300, 5}, {300, 5}};
    int at = 0;
    for (const auto& step : steps) {
        Pass(step.passes);
        at += step.passes;
        EXPECT_EQ(Live(GameMatcher::BattleAirdrop()).size(), step.crates) << "after " << at << " passes";
    }
}

// With one crate fewer than the count, 1 gives zero and lower counts give negative numbers, which
// must add nothing as well.
TEST_F(BattleSystemTest, ACountOfOneOrLessDropsNothing) {
    for (const char* count : {"1", "0", "-2"}) {
        tables->_BattleAirdropConfigure = {{"1", "1", count, "5"}};
        UseTables();
        // Flags the controller of the previous round, so the live one belongs to the row under
        // test.
        for (GameEntity* ctrl : Live(GameMatcher::BattleAirDropctrl())) ctrl->isDestroy(true);
        Start();
        Pass(3);
        EXPECT_TRUE(Live(GameMatcher::BattleAirdrop()).empty()) << count;
    }
}

TEST_F(BattleSystemTest, CratesLieInTheZoneBoxAndCarryTheirKindsValues) {
    // An interval of 1 and a cap above the count bring 199 crates in a single pass. With eight
    // equally likely kinds, the chance that a given one is missing is (7/8)^199, about 3 in a
    // million million.
    tables->_BattleAirdropConfigure = {{"1", "1", "200", "500"}};
    UseTables();
    Start();
    Pass(1);
    const std::vector<GameEntity*> crates = Live(GameMatcher::BattleAirdrop());
    ASSERT_EQ(crates.size(), 199u);
    std::set<BattlePropType> kinds;
    for (GameEntity* crate : crates) {
        const BattlePropType kind = crate->battlePropType().value;
        kinds.insert(kind);
        EXPECT_TRUE(crate->battleShowAirDrop().value);
        EXPECT_TRUE(crate->battleActiveSkill().value);
        EXPECT_FALSE(crate->isPooled());
        const Vector3 p = crate->position().position;
        // The offsets are bounded per axis, so the area is a square: a crate at (282, 282) is
        // about 399 from the centre, outside the circle, and still allowed.
        EXPECT_LE(std::abs(p.x), 282.8f);
        EXPECT_LE(std::abs(p.z), 282.8f);
        // Works as a test of whole offsets because the zone's centre is at zero here.
        EXPECT_EQ(p.x, std::trunc(p.x)) << "whole-unit offsets round the centre";
        // Kinds without a case here get only the common checks above.
        switch (kind) {
            case BattlePropType::view:
                EXPECT_FLOAT_EQ(crate->battleView().view, 1.3f);
                break;
            case BattlePropType::shootRange:
                EXPECT_FLOAT_EQ(crate->shootRange().shootRange, 1.2f);
                break;
            case BattlePropType::bulletSpeed:
                EXPECT_FLOAT_EQ(crate->shellSpeed().shellSpeed, 1.3f);
                break;
            case BattlePropType::grass:
                EXPECT_FLOAT_EQ(crate->holdOnTime().value, 10);  // seconds, as the row gives them
                break;
            case BattlePropType::blood:
                EXPECT_FLOAT_EQ(crate->health().Health, 80);
                break;
            case BattlePropType::moreAttack:
                EXPECT_FLOAT_EQ(crate->attackSpeed().attackSpeed, 0.2f);
                EXPECT_FLOAT_EQ(crate->holdOnTime().value, 10);
                break;
            default:
                break;
        }
    }
    // Kinds 1 to 8 with equal chances; petrification crates are not dropped.
    EXPECT_EQ(kinds.size(), 8u);
    EXPECT_EQ(kinds.count(BattlePropType::petrifaction), 0u);
    EXPECT_EQ(kinds.count(BattlePropType::none), 0u);
}

TEST_F(BattleSystemTest, ARestartTakesAwayTheOldControllerAndItsCrates) {
    Start();
    Pass(300);
    const std::vector<GameEntity*> old = Live(GameMatcher::BattleAirdrop());
    ASSERT_EQ(old.size(), 2u);
    GameEvent::evtGameRebuildTank.Raise(true);
    for (GameEntity* crate : old) EXPECT_TRUE(crate->isDestroy());
    EXPECT_EQ(Live(GameMatcher::BattleAirDropctrl()).size(), 1u);
    // Had the old controller gone on as well, two refreshes of two would leave four crates.
    Pass(300);
    EXPECT_EQ(Live(GameMatcher::BattleAirdrop()).size(), 2u) << "one controller refreshes, once";
    GameEvent::evtGameRebuildTank.Raise(false);
    EXPECT_EQ(Live(GameMatcher::BattleAirdrop()).size(), 2u) << "only a rebuild with true resets";
}

// Shrinking radius 100 to 40 over 60 passes (speed 1) towards a next centre along x.
struct ShrinkCase {
    const char* name;
    float distance;
    float snapAt;  ///< radius before the step that snaps onto the next circle; 0: no snap
};

class ShrinkExample : public ::testing::TestWithParam<ShrinkCase> {};

// The centre stays put while the next circle fits inside the shrinking one. With a distance of 10
// that lasts until the radius is 50, since 50 - 40 = 10; from then on the centre moves by the
// speed in each pass.
TEST_P(ShrinkExample, ShrinksInPlaceThenMovesThenEndsOnTheNextCircle) {
    const ShrinkCase c = GetParam();
    // The speed is (100 - 40) / 60 = 1 a pass. The other values are the current centre, the next
    // centre, the current radius and the next radius.
    BattleSystem::Shrink s{BattleSystem::ShrinkSpeed(100, 40, 60), Vector3::Zero(), {c.distance, 0, 0}, 100, 40};
    ASSERT_FLOAT_EQ(s.speed, 1);
    for (int pass = 1; pass <= 50; ++pass) {
        BattleSystem::ShrinkStep(s);
        ASSERT_EQ(s.point, Vector3::Zero()) << "in place at pass " << pass;
        ASSERT_FLOAT_EQ(s.length, 100.0f - static_cast<float>(pass));
    }
    // Stays 0 when no step falls short, which is what snapAt expects for the case without a snap.
    float snappedFrom = 0;
    for (int pass = 51; pass <= 60; ++pass) {
        const float before = s.length;
        const float x = s.point.x;
        BattleSystem::ShrinkStep(s);
        // A centre step shorter than the speed is the snap. At distance 9.5 the centre has moved 9
        // when the radius is 41, so the last step covers only 0.5.
        if (s.point.x - x < 1.0f - 1e-4f) {
            snappedFrom = before;
        } else {
            EXPECT_FLOAT_EQ(s.point.x - x, 1.0f) << "centre and edge move together at pass " << pass;
        }
        // The radius loses the full speed even in the pass that snaps.
        EXPECT_FLOAT_EQ(s.length, before - 1.0f);
    }
    EXPECT_FLOAT_EQ(s.length, 40);
    EXPECT_EQ(s.point, s.willPoint);
    EXPECT_FLOAT_EQ(snappedFrom, c.snapAt);
}

INSTANTIATE_TEST_SUITE_P(Examples, ShrinkExample,
                         ::testing::Values(ShrinkCase{"NextCentreTenAway", 10, 0},
                                           ShrinkCase{"NextCentreNineAndAHalfAway", 9.5f, 41}),
                         [](const auto& info) { return std::string(info.param.name); });

// A move time of zero or less gives speed 0 rather than a division by it, and a step at speed 0
// leaves both radius and centre as they were, though neither has reached its target.
TEST(BattleShrink, AStageThatDoesNotMoveHasSpeedZero) {
    EXPECT_EQ(BattleSystem::ShrinkSpeed(200, 120, 0), 0.0f);
    EXPECT_EQ(BattleSystem::ShrinkSpeed(200, 120, -3), 0.0f);
    BattleSystem::Shrink s{0, Vector3::Zero(), {5, 0, 0}, 200, 120};
    BattleSystem::ShrinkStep(s);
    EXPECT_FLOAT_EQ(s.length, 200);
    EXPECT_EQ(s.point, Vector3::Zero());
}

// Type 1 is the hold, 2 the shrink and 3 the end. Stage 1 warns at pass 15, chooses its next
// circle at 24, turns to type 2 at 31, is fully shrunk at 61, ends at 62 and gives way to stage 2
// at 63.
TEST_F(BattleSystemTest, StagesHoldWarnChooseShrinkAndEndAndTheLastKeepsBiting) {
    Start();
    GameEntity* zone = Zone();
    Pass(14);
    EXPECT_FALSE(zone->battleCallTime().value);
    Pass(1);  // hold 15 = callTime
    EXPECT_TRUE(zone->battleCallTime().value);
    Pass(8);
    EXPECT_FALSE(zone->battleValue().already);
    Pass(1);  // hold 6 = buildSafeAreaTimep
    const BattleValueComponent chosen = zone->battleValue();
    ASSERT_TRUE(chosen.already);
    EXPECT_FLOAT_EQ(chosen.willLength, 200);
    EXPECT_EQ(chosen.point, Vector3::Zero());
    // A circle of 200 lies wholly inside one of 282.8 only if the centres are at most 82.8 apart.
    EXPECT_LE(Vector3::Distance(chosen.point, chosen.willPoint), 82.8f + 1e-3f) << "inside the current circle";
    EXPECT_EQ(chosen.willPoint.y, 0.0f);
    Pass(6);  // hold reaches 0
    EXPECT_EQ(zone->battleComfigure().type, 1);
    Pass(1);
    EXPECT_EQ(zone->battleComfigure().type, 2);
    Pass(30);  // the shrink
    EXPECT_FLOAT_EQ(zone->battleValue().length, 200);
    EXPECT_LT(Vector3::Distance(zone->battleValue().point, chosen.willPoint), 1e-3f);
    Pass(1);
    EXPECT_EQ(zone->battleComfigure().type, 3);
    Pass(1);
    EXPECT_EQ(zone->battleIndex().index, 2);
    EXPECT_EQ(zone->battleComfigure().type, 1);
    EXPECT_FLOAT_EQ(zone->battleComfigure().hurt, 8);
    EXPECT_FALSE(zone->battleCallTime().value);
    EXPECT_FALSE(zone->battleValue().already);

    // The last stage does not move: after its hold it keeps its circle.
    Pass(30);
    ASSERT_TRUE(zone->battleValue().already);
    const BattleValueComponent last = zone->battleValue();
    Pass(1);
    EXPECT_EQ(zone->battleComfigure().type, 2);
    // With a move time of 0 the shrink type lasts a single pass and the radius stays 200, not the
    // 120 of the row.
    Pass(1);
    EXPECT_EQ(zone->battleComfigure().type, 3);
    EXPECT_FLOAT_EQ(zone->battleValue().length, last.length);
    EXPECT_FALSE(std::isnan(zone->battleValue().length));

    // Outside wherever the random centre fell: the circle reaches x = 82.8 + 200 = 282.8 at most,
    // and the tank's near edge is at 288.6.
    GameEntity* outside = MakeTank(101, {290, 0, 0});
    // Any 60 passes in a row hold exactly two bites, whatever the counter stands at.
    Pass(60);
    EXPECT_EQ(zone->battleComfigure().type, 3);
    EXPECT_GT(zone->battleIndex().index, 3) << "the index keeps counting past the last stage";
    EXPECT_TRUE(zone->battleCallTime().value);
    const std::vector<UpdateHealthObject> bites = Queued(outside);
    ASSERT_EQ(bites.size(), 2u);
    EXPECT_FLOAT_EQ(bites[1].health, -8);
}

// Without row 1 the passes must still run with no zone, and the air drop controller is made
// regardless.
TEST_F(BattleSystemTest, AMissingStageRowIsReportedAndMakesNoZone) {
    tables->_BattleConfigure.clear();
    UseTables();
    Start();
    Pass(40);
    EXPECT_EQ(Zone(), nullptr);
    EXPECT_TRUE(ErrorContains("no BattleConfigure row 1"));
    EXPECT_EQ(Live(GameMatcher::BattleAirDropctrl()).size(), 1u);
}

}  // namespace
