// Pick-up pacing on the real list (opening batch, caps, refills, the prop models in the order of
// their places, noMove, the seasonal grass rule, the wilderness box, the tutorial's one orb) and
// the timed battlefield's clock (its last pass, its pauses, its restart, the game-over entity).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "game/battle/BattleFixture.h"
#include "game/battle/systems/JoystickInputSystem.h"
#include "game/battle/systems/LogicSystem.h"
#include "game/battle/systems/PropInputSystem.h"
#include "game/frame/GameEvent.h"
#include "game/menus/GuidanceSettingDate.h"
#include "game/menus/MainMenuUICtrl.h"
#include "game/services/AdMgr.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/pool/Pool.h"

namespace {

using battle_test::BattleTest;
using Kind = PropInputSystem::Kind;
using Mode = GlobalPersistanceData::GameMode;

// The flag a kind's pick-ups carry.
ecs::Matcher FlagOf(Kind kind) {
    // The switch has no default, so a compiler can warn when a new kind is added without a flag.
    // The return after it only serves values outside the enum.
    switch (kind) {
        case Kind::Blood:
            return GameMatcher::PropBlood();
        case Kind::Exp:
            return GameMatcher::PropExp();
        case Kind::MExp:
            return GameMatcher::PropMExp();
        case Kind::Magnet:
            return GameMatcher::PropMagnet();
        case Kind::HealthModle:
            return GameMatcher::IsHealthPropSkill();
        case Kind::GrassModle:
            return GameMatcher::IsGrassPropSkill();
        case Kind::MineModle:
            return GameMatcher::IsMinePropSkill();
        case Kind::BramblesModle:
            return GameMatcher::IsBramblesPropSkill();
        case Kind::MoreAttackModle:
            return GameMatcher::IsMoreAttackPropSkill();
    }
    return GameMatcher::PropBlood();
}

// One pacing row: batch sizes, cap, seconds between batches.
struct Row {
    // Kept as text, like the table fields they are copied to. With these defaults a kind stays
    // silent: no opening batch, nothing in a refill, and 1000 s is 30000 passes at 30 a second,
    // far beyond what is run here. The cap of 100 is never in the way.
    std::string born = "0", max = "100", time = "1000", count = "0";
};

// Every kind quiet (no opening batch, no refills) until a test gives one a row.
class PacingTest : public BattleTest {
protected:
    PacingTest() {
        // Every downward cast reports no hit, so places do not depend on any ground being there.
        RandomPosition::SetDownCast([](core::Vector3, float, float) { return std::optional<float>{}; });
        RequestBareMap();
        list.Emplace<LogicSystem>(Contexts::sharedInstance());
        // Silencing all kinds first means that a pick-up seen in a test can only come from the row
        // that test sets.
        for (int k = 0; k < PropInputSystem::kKinds; ++k) SetRow(static_cast<Kind>(k), Row{});
    }
    ~PacingTest() override {
        // These flags are static and would carry over into the next test.
        JoystickInputSystem::noMove = false;
        MainMenuUICtrl::isChristmasModle = false;
    }

    void SetRow(Kind kind, const Row& r) {
        // Generic, because each table has its own row type with the same field names. Every row is
        // overwritten, so it makes no difference which one a map reads. Call SetRow before
        // StartMatch, which is where the tables are put in use.
        const auto mapRow = [&](auto& table) {
            for (auto& row : table) {
                row.bornCount = r.born;
                row.maxCount = r.max;
                row.refreshTime = r.time;
                row.refreshCount = r.count;
            }
        };
        // Model rows spell the cap `MaxCount` and have no opening batch, so `born` has no effect
        // for these kinds.
        const auto modleRow = [&](auto& table) {
            for (auto& row : table) {
                row.MaxCount = r.max;
                row.refreshTime = r.time;
                row.refreshCount = r.count;
            }
        };
        switch (kind) {
            case Kind::Blood:
                mapRow(tables->_BloodConfigure);
                break;
            case Kind::Exp:
                mapRow(tables->_ExpConfigure);
                break;
            case Kind::MExp:
                mapRow(tables->_MExpConfigure);
                break;
            case Kind::Magnet:
                mapRow(tables->_Magnet);
                break;
            case Kind::HealthModle:
                modleRow(tables->_PropsModleHealth);
                break;
            case Kind::GrassModle:
                modleRow(tables->_PropsModleGrass);
                break;
            case Kind::MineModle:
                modleRow(tables->_PropsModleMine);
                break;
            case Kind::BramblesModle:
                modleRow(tables->_PropsModleBrambles);
                break;
            case Kind::MoreAttackModle:
                modleRow(tables->_PropsModleMoreAttack);
                break;
        }
    }
    // A match of that mode on map 1: the list initialised, the map asked for.
    void StartMatch(Mode mode, bool withMap = true) {
        // Mode and tables have to be in place before `Initialize()`, as systems may read them
        // there. The map request comes last and is met by the first pass, so the map is made in
        // pass 1 and pick-ups can follow from pass 2.
        GlobalPersistanceData::CurrentGameMode = mode;
        UseTables();
        list.Initialize();
        if (!withMap) return;
        GameEntity* request = game().CreateEntity();
        request->isNextMap(true);
        request->AddNum(1);
    }
    void Pass() {
        // Counted up before the list runs, so that `pass` is the number of the pass in progress
        // and the first one is 1.
        ++pass;
        list.Execute();
        list.Cleanup();
    }
    // Runs the passes up to `last` and gives the passes in which the kind got a new pick-up.
    std::vector<int> Trace(Kind kind, int last) {
        ecs::Group& group = game().GetGroup(FlagOf(kind));
        std::vector<int> made;
        // `last` is an absolute pass number, not a number of passes to run. Calls in a row carry
        // on from where the one before stopped: Trace(kind, 10) and then Trace(kind, 100) run
        // passes 11 to 100 in the second call.
        while (pass < last) {
            const int before = created(group);
            Pass();
            // Two pick-ups in one pass put its number in the list twice, and a pass in which the
            // count falls adds nothing.
            for (int n = created(group) - before; n > 0; --n) made.push_back(pass);
        }
        return made;
    }
    // Pick-ups of the group made so far: those alive plus those the test took away.
    int created(ecs::Group& group) { return group.Count() + takenAway; }

    // Declared before the list, so it is destroyed after it, and the systems never outlive the
    // pools.
    pool::PoolManager pools{*engine};
    ecs::Feature list{"system"};
    int pass = 0;
    int takenAway = 0;
};

struct KindCase {
    const char* name;
    Kind kind;
};
// These four are paced from the map's rows and are tested in Endless, while the model kinds below
// are paced in HighLevel. ModleKindTest also uses this list to check that no map pick-up appeared.
const KindCase kMapKinds[] = {
    {"Blood", Kind::Blood}, {"Exp", Kind::Exp}, {"MExp", Kind::MExp}, {"Magnet", Kind::Magnet}};
const KindCase kModleKinds[] = {{"Health", Kind::HealthModle},
                                {"Grass", Kind::GrassModle},
                                {"Mine", Kind::MineModle},
                                {"Brambles", Kind::BramblesModle},
                                {"MoreAttack", Kind::MoreAttackModle}};

class MapKindTest : public PacingTest, public ::testing::WithParamInterface<KindCase> {};

TEST_P(MapKindTest, TheOpeningBatchComesOneAPassInThePassesAfterTheMapPass) {
    SetRow(GetParam().kind, {.born = "3"});
    StartMatch(Mode::Endless);
    // Pass 1 makes the map, then the batch of three is handed out singly in passes 2, 3 and 4.
    EXPECT_EQ(Trace(GetParam().kind, 20), (std::vector<int>{2, 3, 4}));
    for (GameEntity* prop : game().GetGroup(FlagOf(GetParam().kind)).GetEntities<GameEntity>()) {
        EXPECT_TRUE(prop->isPooled());
        EXPECT_TRUE(prop->hasViewObject()) << "the view comes in the pass the pick-up is made";
    }
}

// The case's name becomes part of the test's name. GoogleTest accepts only letters, digits and
// underscores there, so the `name` fields must stay free of spaces.
INSTANTIATE_TEST_SUITE_P(Kinds, MapKindTest, ::testing::ValuesIn(kMapKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PacingTest, APickUpDueAtTheCapIsLostNotDeferred) {
    SetRow(Kind::Blood, {.born = "3", .max = "2"});
    StartMatch(Mode::Endless);
    GameEntity* flying = game().CreateEntity();  // touched earlier and still flying to its tank
    flying->isPropBlood(true);
    // The flying one carries the flag and so takes up one of the two places. Pass 2 fills the
    // second, and the pick-up due in pass 3 finds no room.
    EXPECT_EQ(Trace(Kind::Blood, 3), (std::vector<int>{2}));  // the second is due at the cap
    flying->Destroy();
    ++takenAway;
    // With a place free again, pass 4 brings the third of the batch. Nothing more comes up to pass
    // 30, so the one lost in pass 3 is not made up for.
    EXPECT_EQ(Trace(Kind::Blood, 30), (std::vector<int>{4}));
}

TEST_F(PacingTest, ARefillOfTwoEveryTwoAndAHalfSecondsComes76And77PassesAfterTheLastPickUp) {
    SetRow(Kind::Blood, {.born = "1", .time = "2.5", .count = "2"});
    StartMatch(Mode::Endless);
    // 2.5 s are 75 passes, and the refill starts in the pass after they have run out. Counting
    // begins anew at the last pick-up of a batch: from 2 come 78 and 79, and from 79 come 155 and
    // 156.
    EXPECT_EQ(Trace(Kind::Blood, 160), (std::vector<int>{2, 2 + 76, 2 + 77, 79 + 76, 79 + 77}));
}

class ModleKindTest : public PacingTest, public ::testing::WithParamInterface<KindCase> {};

// The model systems (places 72 to 80) run after the pacing (26): a model comes in the very pass
// its pacer is pressed. Pass 1 arms 30 passes and takes the first off; the 30th ends them.
TEST_P(ModleKindTest, AModelComesInThePassItsPacerIsPressed) {
    SetRow(GetParam().kind, {.max = "5", .time = "1", .count = "1"});
    StartMatch(Mode::HighLevel);
    // The first model comes in pass 30 and the later ones 31 passes apart, because the timer is
    // armed again only in the pass after a press. Three models stay below the cap of 5, so the cap
    // plays no part.
    EXPECT_EQ(Trace(GetParam().kind, 100), (std::vector<int>{30, 61, 92}));
    for (GameEntity* prop : game().GetGroup(FlagOf(GetParam().kind)).GetEntities<GameEntity>()) {
        EXPECT_TRUE(prop->isPooled());
        EXPECT_TRUE(prop->hasViewObject());
    }
    for (const KindCase& map : kMapKinds) EXPECT_EQ(game().GetGroup(FlagOf(map.kind)).Count(), 0);
}

INSTANTIATE_TEST_SUITE_P(Kinds, ModleKindTest, ::testing::ValuesIn(kModleKinds),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(PacingTest, OutsideTheTimedBattlefieldNoModelIsPaced) {
    SetRow(Kind::HealthModle, {.time = "1", .count = "1"});
    StartMatch(Mode::Endless);
    EXPECT_TRUE(Trace(Kind::HealthModle, 100).empty());
    // The input entity that a press would create is missing too, so the pacer itself kept still
    // and not merely the system that makes the model.
    EXPECT_EQ(input().healthPropModleInputEntity(), nullptr);
}

TEST_F(PacingTest, WhileNoMoveIsSetTheModelsRestAndTheMapPickUpsGoOn) {
    SetRow(Kind::HealthModle, {.time = "1", .count = "1"});
    SetRow(Kind::Exp, {.born = "2"});
    StartMatch(Mode::HighLevel);
    JoystickInputSystem::noMove = true;
    EXPECT_EQ(Trace(Kind::Exp, 10), (std::vector<int>{2, 3}));
    EXPECT_TRUE(Trace(Kind::HealthModle, 100).empty());
    JoystickInputSystem::noMove = false;
    // The hold ends after pass 100. Pass 101 arms the 30 passes and takes the first off, so they
    // end in pass 130. Time spent under the hold does not count towards the wait.
    EXPECT_EQ(Trace(Kind::HealthModle, 140), (std::vector<int>{130}));
}

TEST_F(PacingTest, NoGrassModelWhileTheSeasonalModeRuns) {
    SetRow(Kind::GrassModle, {.time = "1", .count = "1"});
    SetRow(Kind::HealthModle, {.time = "1", .count = "1"});
    MainMenuUICtrl::isChristmasModle = true;
    StartMatch(Mode::HighLevel);
    EXPECT_TRUE(Trace(Kind::GrassModle, 100).empty());
    // The health row is the same and serves as the control: its models of passes 30, 61 and 92 all
    // come, so only the grass kind is held back.
    EXPECT_EQ(game().GetGroup(FlagOf(Kind::HealthModle)).Count(), 3);
}

struct BoxCase {
    const char* name;
    Mode mode;
    float half;  ///< half the box's side
};

class BoxTest : public PacingTest, public ::testing::WithParamInterface<BoxCase> {};

TEST_P(BoxTest, MapPickUpsFallInTheModesBox) {
    SetRow(Kind::Exp, {.born = "40"});
    StartMatch(GetParam().mode);
    // Forty orbs at one a pass fill passes 2 to 41, so 45 passes are enough for all of them.
    Trace(Kind::Exp, 45);
    float widest = 0;
    for (GameEntity* prop : game().GetGroup(GameMatcher::PropExp()).GetEntities<GameEntity>()) {
        const core::Vector3 at = prop->position().position;
        EXPECT_EQ(at.y, 0.0f);
        widest = std::max({widest, std::fabs(at.x), std::fabs(at.z)});
    }
    EXPECT_EQ(game().GetGroup(GameMatcher::PropExp()).Count(), 40);
    EXPECT_LE(widest, GetParam().half);
    // The lower bound keeps a box that is too small from passing: the wilderness needs a
    // coordinate beyond 120, which a box of 40 could never give. If the 80 coordinates are spread
    // evenly, all of them fall short about twice in a hundred million runs.
    EXPECT_GT(widest, GetParam().half * 0.8f);
}

INSTANTIATE_TEST_SUITE_P(Modes, BoxTest,
                         ::testing::Values(BoxCase{"Endless", Mode::Endless, 40},
                                           BoxCase{"HighLevel", Mode::HighLevel, 40},
                                           BoxCase{"Wilderness", Mode::MidLevel, 150}),
                         [](const auto& info) { return std::string(info.param.name); });

// Before the first map there is no map number to read rows by: nothing is paced, nothing reported.
TEST_F(PacingTest, MapPickUpsWaitForTheFirstMap) {
    // A refill every 0.1 s is due every few passes, so a silent run of 60 passes cannot be put
    // down to a long wait.
    SetRow(Kind::Blood, {.born = "3", .time = "0.1", .count = "1"});
    MyInfoData::num = 0;
    StartMatch(Mode::Endless, false);
    EXPECT_TRUE(Trace(Kind::Blood, 60).empty());
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(PacingTest, NothingIsPacedInTowerDefence) {
    SetRow(Kind::Blood, {.born = "3", .time = "1", .count = "1"});
    StartMatch(Mode::TD);
    EXPECT_TRUE(Trace(Kind::Blood, 100).empty());
}

TEST_F(PacingTest, TheTutorialPlacesOneOrbAtItsSpotWithAMarkerUntilItIsEaten) {
    // Both rows would give an opening batch and refills in a normal match, so the silence checked
    // below comes from the tutorial.
    SetRow(Kind::Exp, {.born = "5", .time = "1", .count = "3"});
    SetRow(Kind::Blood, {.born = "5", .time = "1", .count = "3"});
    // Set before the match starts, so the flag already holds when the systems are initialised.
    GlobalPersistanceData::isGuidance = true;
    StartMatch(Mode::Endless);
    EXPECT_TRUE(Trace(Kind::Exp, 10).empty()) << "the tutorial's own pacing is off";
    GameEvent::evtGameGuidance.Raise(GuidanceState::CreatDestination);
    // The marker is there as soon as the event has been raised, while the orb has to wait for the
    // next pass, number 11.
    core::Ref<core::GameObject> marker(core::GameObject::Find("P_Novice_guide_Red_indicator_box(Clone)"));
    ASSERT_TRUE(marker);
    EXPECT_EQ(marker->transform()->position(), GuidanceSettingDate::expPos);

    EXPECT_EQ(Trace(Kind::Exp, 11), (std::vector<int>{11}));
    GameEntity* orb = game().GetGroup(GameMatcher::PropExp()).GetEntities<GameEntity>()[0];
    EXPECT_EQ(orb->position().position, GuidanceSettingDate::expPos);
    // Only the flag is set here. The entity itself is removed by the list in a later pass.
    orb->isDestroy(true);  // eaten and flown in
    ++takenAway;
    GameEvent::evtGameGuidance.Raise(GuidanceState::OnEatEXP);
    EXPECT_TRUE(Trace(Kind::Exp, 200).empty()) << "no second tutorial orb";
    EXPECT_TRUE(Trace(Kind::Blood, 200).empty());
    // `Pass` drives only the list, so the engine needs a frame of its own before the marker is
    // looked at. The reference turns false once its object has been destroyed.
    Frames(1);
    EXPECT_FALSE(marker);
}

// ---- the clock, on the pacing alone so the game-over entity stays to be read

class ClockTest : public BattleTest {
protected:
    // The list is not initialised here, so that a test can still change the mode or the match
    // length before it calls `Start()`.
    ClockTest() {
        MyInfoData::num = 1;
        GlobalPersistanceData::CurrentGameMode = Mode::HighLevel;
        TestCtrl::init();
        clocks = &game().GetGroup(GameMatcher::PropCtrl());
        overs = &game().GetGroup(GameMatcher::GameOver());
    }
    ~ClockTest() override {
        // Tests shorten the match through this static, so the two minutes that others count on are
        // put back.
        AdMgr::PorpTimeConfig = 120;
        JoystickInputSystem::noMove = false;
    }
    void Start() { list.Initialize(); }
    void Pass() {
        ++pass;
        // No cleanup follows, unlike in PacingTest, so entities flagged for removal stay and can
        // still be read.
        list.Execute();
    }
    GameEntity* Clock() {
        // Finished or restarted clocks remain in the group with their flag set, so they have to be
        // skipped to find the running one.
        for (GameEntity* clock : clocks->GetEntities<GameEntity>())
            if (!clock->isDestroy()) return clock;
        return nullptr;
    }
    // Passes run until a game-over entity appears, at most `limit`; 0 when none came.
    int PassOfTheEnd(int limit) {
        while (pass < limit) {
            Pass();
            if (overs->Count() > 0) return pass;
        }
        return 0;
    }

    ecs::Feature list{"pacing"};
    // The list owns the system and this is only a reference to it. The list must be declared
    // first, since this initialiser already uses it.
    PropInputSystem& pacing = list.Emplace<PropInputSystem>(Contexts::sharedInstance());
    ecs::Group* clocks;
    ecs::Group* overs;
    int pass = 0;
};

struct LengthCase {
    const char* name;
    int seconds;
    int lastPass;
};

class ClockLengthTest : public ClockTest, public ::testing::WithParamInterface<LengthCase> {};

TEST_P(ClockLengthTest, TheMatchEndsInThePassAfterTheLastTick) {
    // The length is read when the clock is made, so it has to be set before `Start()`.
    AdMgr::PorpTimeConfig = GetParam().seconds;
    Start();
    ASSERT_NE(Clock(), nullptr);
    EXPECT_EQ(Clock()->propCtrlCurrentTime().cd, GetParam().seconds * 30);
    // Held on to, because `Clock()` no longer returns it once it is flagged.
    GameEntity* clock = Clock();
    // Two minutes are 120 x 30 = 3600 ticks, and the match ends one pass after the last of them,
    // in 3601. A length of zero has nothing to count and ends in pass 1. The limit of 5000 leaves
    // room for the longest case.
    EXPECT_EQ(PassOfTheEnd(5000), GetParam().lastPass);
    EXPECT_TRUE(clock->isDestroy());
    // Both switches have to be off once the match has ended.
    EXPECT_FALSE(TestCtrl::instance->ai攻击());
    EXPECT_FALSE(TestCtrl::instance->ai移动());
    GameEntity* over = overs->GetEntities<GameEntity>()[0];
    EXPECT_EQ(over->name().name, "GameOver");
    PassOfTheEnd(pass + 30);
    EXPECT_EQ(overs->Count(), 1) << "one end per clock";
}

INSTANTIATE_TEST_SUITE_P(Lengths, ClockLengthTest,
                         ::testing::Values(LengthCase{"TwoMinutes", 120, 3601}, LengthCase{"OneSecond", 1, 31},
                                           LengthCase{"Zero", 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

struct PauseCase {
    const char* name;
    bool guidance;
    bool noMove;
    int announced;  ///< updates heard in 10 passes
    int cdAfter;
};

class ClockPauseTest : public ClockTest, public ::testing::WithParamInterface<PauseCase> {};

TEST_P(ClockPauseTest, PausedOrNotTheClockIsAnnouncedEveryPassUnlessNoMoveHoldsIt) {
    Start();
    int announced = 0;
    ecs::Group& shown =
        game().GetGroup(GameMatcher::AllOf({GameMatcher::PropCtrl(), GameMatcher::PropCtrlCurrentTime()}));
    // Subscribed after the clock was made, so only rewrites of its time are counted and not its
    // creation.
    const ecs::HandlerId listener = shown.OnEntityUpdated().Subscribe(
        [&](ecs::Group&, ecs::Entity*, int, ecs::IComponent*, ecs::IComponent*) { ++announced; });
    GlobalPersistanceData::isGuidance = GetParam().guidance;
    JoystickInputSystem::noMove = GetParam().noMove;
    // Running takes 3600 down to 3590 with ten updates. In the tutorial the same 3600 is written
    // ten times, so listeners still hear of it each pass, whereas noMove stops the writing
    // altogether.
    for (int i = 0; i < 10; ++i) Pass();
    EXPECT_EQ(announced, GetParam().announced);
    EXPECT_EQ(Clock()->propCtrlCurrentTime().cd, GetParam().cdAfter);
    // The callback refers to `announced`, a local that ends with this test.
    shown.OnEntityUpdated().Unsubscribe(listener);  // the group outlives this test
}

INSTANTIATE_TEST_SUITE_P(Cases, ClockPauseTest,
                         ::testing::Values(PauseCase{"Running", false, false, 10, 3590},
                                           PauseCase{"Tutorial", true, false, 10, 3600},
                                           PauseCase{"NoMove", false, true, 0, 3600}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClockTest, ARestartBringsAFullClockAndTheOldOneNoLongerCounts) {
    Start();
    for (int i = 0; i < 100; ++i) Pass();
    GameEntity* old = Clock();
    ASSERT_EQ(old->propCtrlCurrentTime().cd, 3500);
    old->isDestroy(true);  // as the restart flags it
    // Raising the event with false brings no clock, and only true makes the new one.
    GameEvent::evtGameRebuildTank.Raise(false);
    EXPECT_EQ(Clock(), nullptr);
    GameEvent::evtGameRebuildTank.Raise(true);
    ASSERT_NE(Clock(), nullptr);
    EXPECT_NE(Clock(), old);
    // One pass takes the new clock from 3600 to 3599. The old one is still in the group but stays
    // at 3500, so flagged clocks are passed over.
    Pass();
    EXPECT_EQ(Clock()->propCtrlCurrentTime().cd, 3599);
    EXPECT_EQ(old->propCtrlCurrentTime().cd, 3500);
}

struct EndCase {
    const char* name;
    int id;     ///< ID of the one tank, 0 for none
    int score;  ///< -1: the tank has no Score
    int level;  ///< -1: the tank has no Level
    int kills;  ///< on the game-over entity
    int endLevel;
};

class ClockEndTest : public ClockTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(ClockEndTest, TheGameOverEntityCarriesThePlayersKillsAndLevel) {
    const EndCase& c = GetParam();
    if (c.id != 0) {
        GameEntity* tank = game().CreateEntity();
        tank->isTank(true);
        tank->AddID(c.id);
        if (c.score >= 0) tank->AddScore(c.score);
        if (c.level >= 0) tank->AddLevel(c.level);
    }
    // A match of no length ends in the first pass, so the tank's values are read just as they were
    // set above.
    AdMgr::PorpTimeConfig = 0;
    Start();
    ASSERT_EQ(PassOfTheEnd(3), 1);
    GameEntity* over = overs->GetEntities<GameEntity>()[0];
    // Without the player's tank the result falls back to 0 kills and level 1. The computer tank's
    // score of 9 and level of 12 must not show up, and a player without a Score counts as 0 kills
    // but keeps the level.
    EXPECT_EQ(over->score().score, c.kills);
    EXPECT_EQ(over->level().Level, c.endLevel);
}

INSTANTIATE_TEST_SUITE_P(Cases, ClockEndTest,
                         ::testing::Values(EndCase{"Player", MyInfoData::ID, 5, 7, 5, 7},
                                           EndCase{"PlayerWithoutScore", MyInfoData::ID, -1, 3, 0, 3},
                                           EndCase{"NoPlayer", 0, 0, 0, 0, 1},
                                           EndCase{"OnlyAComputerTank", 101, 9, 12, 0, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ClockTest, NoClockOutsideTheTimedBattlefield) {
    GlobalPersistanceData::CurrentGameMode = Mode::Endless;
    Start();
    EXPECT_EQ(Clock(), nullptr);
    // A restart must not bring in a clock either when the mode has none.
    GameEvent::evtGameRebuildTank.Raise(true);
    EXPECT_EQ(Clock(), nullptr);
}

}  // namespace
