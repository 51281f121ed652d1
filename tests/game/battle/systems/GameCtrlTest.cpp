// The match runner: one runner per run, the list's steps, restart, revive, the way out of a
// match, the tower-defence level step and the screen fit.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/BattleFixture.h"
#include "game/frame/GameEvent.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"

namespace {

using battle_test::BattleTest;

// Starts the match runner on a battle scene, adds counting systems to its list and raises the
// game-over event with one operation after another. The tests then step frames and look at what
// the operation left behind: flags on entities, events heard, saved level and wave, or the active
// scene. Several effects come only a frame or more after the event, so the number of frames
// stepped is part of what is tested. The screen fit is checked apart, without a runner.
struct Counter : ecs::IInitializeSystem {
    int runs = 0;
    void Initialize() override { ++runs; }
};

// Counts the entities it handles.
class PositionCounter : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit PositionCounter(GameContext& game) : ReactiveSystem(game, GameMatcher::Position()) {}
    int handled = 0;

protected:
    // Nothing is filtered out, so the count equals what the collector handed over.
    bool Filter(GameEntity*) override { return true; }
    void Execute(const std::vector<GameEntity*>& entities) override { handled += static_cast<int>(entities.size()); }
};

class GameCtrlTest : public BattleTest {
protected:
    GameCtrl& Start() {
        GameCtrl::init();
        // EXPECT is used because ASSERT cannot stand in a function that returns a value.
        EXPECT_TRUE(GameCtrl::instance);
        return *GameCtrl::instance.Get();
    }
    GameEntity* Make(void (*mark)(GameEntity*)) {
        GameEntity* e = game().CreateEntity();
        mark(e);
        return e;
    }
};

TEST_F(GameCtrlTest, ASecondInitMakesNoSecondRunnerAndOnlyInitialisesAgain) {
    GameCtrl& runner = Start();
    Counter& counter = runner.system->Emplace<Counter>();
    // Both switches are turned off first, so the second init can be seen to turn them on again.
    runner.running = false;
    runner.canRevice(false);
    GameCtrl::init();
    EXPECT_EQ(GameCtrl::instance.Get(), &runner);
    EXPECT_EQ(core::FindObjectsOfType<GameCtrl>().size(), 1u);
    // The counter joined the list after the first init, so its one run comes from the second.
    EXPECT_EQ(counter.runs, 1);
    EXPECT_TRUE(runner.running);
    EXPECT_TRUE(runner.canRevice());
    EXPECT_TRUE(runner.tanks == runner.tanksGroup);
}

TEST_F(GameCtrlTest, AStoppedListRunsNothingButKeepsCollecting) {
    GameCtrl& runner = Start();
    PositionCounter& counter = runner.system->Emplace<PositionCounter>(game());
    runner.running = false;
    game().CreateEntity()->AddPosition({1, 0, 1});
    // The position is added while the list is stopped. It must wait in the collector through these
    // three frames and be handled in the first one after the restart.
    Frames(3);
    EXPECT_EQ(counter.handled, 0);
    runner.running = true;
    Frames(1);
    EXPECT_EQ(counter.handled, 1);
}

// What a replay starts from is what a fresh start has: the map, its request and the camera; the
// pick-ups of the ended match go too, and the pacers lay the map's opening batch again.
TEST_F(GameCtrlTest, RestartClearsAllButMapAndCameraAndShowsNoCountdown) {
    GameCtrl& runner = Start();
    TestCtrl::init();
    // The computer tanks' attack and movement are switched off, so that the restart can be seen to
    // switch them back on.
    TestCtrl::instance->ai攻击(false);
    TestCtrl::instance->ai移动(false);
    // Kept to compare at the end: a countdown shown by the restart would put another object here.
    core::GameObject* countdown = GameCtrl::timmingGo.Get();
    ASSERT_NE(countdown, nullptr);

    std::vector<GameEntity*> marked = {
        Make([](GameEntity* e) { e->isTank(true); }),     Make([](GameEntity* e) { e->isCharacter(true); }),
        Make([](GameEntity* e) { e->isShell(true); }),    Make([](GameEntity* e) { e->isBattle(true); }),
        Make([](GameEntity* e) { e->isPropCtrl(true); }), Make([](GameEntity* e) { e->isPropExp(true); }),
        Make([](GameEntity* e) { e->isPropMExp(true); }), Make([](GameEntity* e) { e->isPropMaxExp(true); }),
    };
    GameEntity* map = Make([](GameEntity* e) { e->isMap(true); });
    GameEntity* request = Make([](GameEntity* e) { e->isNextMap(true); });
    GameEntity* camera = Make([](GameEntity* e) { e->isCamera(true); });
    GameEntity* pickup = Make([](GameEntity* e) { e->isPropBlood(true); });
    GameEntity* magnet = Make([](GameEntity* e) { e->isMagnetGo(true); });
    input().isBloodInput(true);
    InputEntity* pacer = input().bloodInputEntity();
    // The pacer gets the opposite of its opening state, so each of the three values must be reset
    // by the restart itself.
    pacer->ReplacePutDownOn(true);
    pacer->ReplaceCoolDown(40);
    pacer->ReplaceInputEnterNewMap(false);

    std::vector<std::string> heard;
    // Its address serves as the key under which both listeners are added and removed.
    int owner = 0;
    GameEvent::evtGameHealthUI.AddListener(&owner, [&](bool on) { heard.push_back(on ? "health+" : "health-"); });
    GameEvent::evtGameRebuildTank.AddListener(&owner, [&](bool on) { heard.push_back(on ? "rebuild+" : "rebuild-"); });
    runner.canRevice(false);
    GameEvent::evtGameOver.Raise(GameOverOperationType::restart);
    // The listeners write to a local of this test, so they are taken off before it goes out of
    // scope.
    GameEvent::evtGameHealthUI.RemoveListener(&owner);
    GameEvent::evtGameRebuildTank.RemoveListener(&owner);

    for (GameEntity* e : marked) EXPECT_TRUE(e->isDestroy());
    EXPECT_FALSE(map->isDestroy());
    EXPECT_FALSE(request->isDestroy());
    EXPECT_FALSE(camera->isDestroy());
    EXPECT_TRUE(pickup->isDestroy());
    EXPECT_TRUE(magnet->isDestroy());
    EXPECT_FALSE(pacer->putDownOn().isTrue);
    EXPECT_EQ(pacer->coolDown().tick, 0);
    EXPECT_TRUE(pacer->inputEnterNewMap().value);
    EXPECT_EQ(heard, (std::vector<std::string>{"health-", "rebuild-", "rebuild+"}));
    EXPECT_TRUE(TestCtrl::instance->ai攻击());
    EXPECT_TRUE(TestCtrl::instance->ai移动());
    EXPECT_TRUE(runner.canRevice());
    EXPECT_TRUE(runner.running);
    Frames(2);
    EXPECT_EQ(GameCtrl::timmingGo.Get(), countdown);
}

struct ReviveCase {
    const char* name;
    bool buffRunning;
};

class ReviveTest : public GameCtrlTest, public ::testing::WithParamInterface<ReviveCase> {};

TEST_P(ReviveTest, ReviveRefreshesOrAddsTheBuffAndFillsHealthTwoFramesLater) {
    Start();
    GameEntity* tank = game().CreateEntity();
    tank->isTank(true);
    tank->AddID(MyInfoData::ID);
    tank->AddLevel(5);
    tank->AddCurrentExp(7);
    tank->AddHealth(100);
    tank->AddCurrentHealth(-3);
    tank->AddNoHealth(true);
    tank->AddPosition({9, 0, 9});
    // 1.5 and 2.5 differ from the shipped 10 and 10, so a buff that is kept can be told from one
    // that is added anew.
    if (GetParam().buffRunning) tank->AddRevive(4, 1.5f, 2.5f);
    // Both collectors are made after the tank is complete, so they count the changes of the revive
    // and not the set-up.
    auto reviveCollector = game().CreateCollector(GameMatcher::Revive());
    auto levelCollector = game().CreateCollector(GameMatcher::Level());

    GameEvent::evtGameOver.Raise(GameOverOperationType::revive);

    // The shipped rows: 3 s of invincibility, a buff of 10 s with 10 and 10.
    EXPECT_FALSE(tank->noHealth().noHealth);
    EXPECT_TRUE(tank->isInvincible());
    // Times are kept in ticks, 30 to the second: 3 s make 90 and the 10 s of the buff make 300.
    EXPECT_FLOAT_EQ(tank->invincibleTime().tick, 90.0f);
    EXPECT_EQ(tank->haveWhichPropType().propsType, PropsModleType::none);
    EXPECT_EQ(tank->revive().cdTick, 300);
    if (GetParam().buffRunning) {
        EXPECT_FLOAT_EQ(tank->revive().attackBuff, 1.5f);  // only the ticks change, in place
        EXPECT_EQ(reviveCollector->Count(), 0);
    } else {
        EXPECT_FLOAT_EQ(tank->revive().attackBuff, 10.0f);
        EXPECT_EQ(reviveCollector->Count(), 1);
    }
    // The level is replaced by the same 5, and that still counts as a change, which the refill
    // depends on.
    EXPECT_EQ(levelCollector->Count(), 1);
    EXPECT_EQ(tank->level().Level, 5);
    // The replaced level makes the level systems queue a refill of the maximum on top of what
    // is left, applied in the first pass; the routine's own fill comes two frames later.
    Frames(1);
    // The -3 that was left plus the maximum of 100 gives 97. The fill in the next frame sets the
    // full 100.
    EXPECT_FLOAT_EQ(tank->currentHealth().currentHealth, 97.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(tank->currentHealth().currentHealth, 100.0f);
    EXPECT_EQ(tank->currentExp().value, 7);
    EXPECT_TRUE(GameCtrl::instance->running);
}

INSTANTIATE_TEST_SUITE_P(Buff, ReviveTest, ::testing::Values(ReviveCase{"Running", true}, ReviveCase{"Ended", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(GameCtrlTest, LeavingClearsTheCollectorsThenDestroysGameThenInputEntitiesThenLoadsTheScene) {
    assets.Write("scenes/0.json", R"({"name": "menu", "objects": []})");
    core::SetAssetRoots({assets.path(), TANK_ASSETS_DIR, TANK_GENERATED_DIR});
    GameCtrl& runner = Start();
    PositionCounter& counter = runner.system->Emplace<PositionCounter>(game());
    game().CreateEntity()->AddPosition({0, 0, 0});  // held by the counter's collector
    input().CreateEntity()->isInputDestroy(true);
    // With the list stopped, the new position stays in the counter's collector and is still
    // waiting there when the match is left.
    runner.running = false;
    GameEvent::evtGameOver.Raise(GameOverOperationType::gotoMainUI);
    EXPECT_FALSE(runner.running);
    // Raising the event destroys nothing yet. The entities go in the next frame.
    EXPECT_EQ(game().Count(), 1);
    Frames(1);
    EXPECT_EQ(game().Count(), 0);
    EXPECT_EQ(input().Count(), 0);
    // The waiting entity was dropped from the collector and not handed to the counter.
    EXPECT_EQ(counter.handled, 0);
    EXPECT_TRUE(errors().empty()) << errors().front();
    Frames(6);
    ASSERT_NE(core::SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(core::SceneManager::GetActiveScene()->buildIndex(), 0);
}

struct LevelCase {
    int saved;
    int stored;
};

class RestartIdleTDTest : public GameCtrlTest, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(RestartIdleTDTest, GoesOneLevelBackToWaveOneNeverBelowOne) {
    GameCtrl& runner = Start();
    // The wave is saved as 3, so the 1 read back must come from the restart.
    GlobalPersistanceData::SetIdleTDLevelAndWave(GetParam().saved, 3);
    runner.GameOver(GameOverOperationType::restartIdleTD);
    EXPECT_EQ(GlobalPersistanceData::idleTDLevel(), GetParam().stored);
    EXPECT_EQ(GlobalPersistanceData::idleTDWave(), 1);
}

// Level 5 goes back to 4, while 1, 0 and -4 all end at 1.
INSTANTIATE_TEST_SUITE_P(Levels, RestartIdleTDTest,
                         ::testing::Values(LevelCase{1, 1}, LevelCase{5, 4}, LevelCase{0, 1}, LevelCase{-4, 1}));

TEST(GameCtrlFit, WiderThanSixteenByNineMatchesHeight) {
    struct Case {
        int w, h;
        float match;
    };
    // The switch is not exactly at 16:9, which is about 1.778: 1780x1000 is a touch wider at 1.78
    // and still gives 0, while 2000x1000 at 2.0 gives 1.
    for (Case c : {Case{1280, 720, 0}, Case{1920, 1080, 0}, Case{2000, 1000, 1}, Case{2340, 1080, 1},
                   Case{1780, 1000, 0}, Case{1024, 768, 0}}) {
        EXPECT_EQ(GameCtrl::FitMatch(c.w, c.h), c.match) << c.w << "x" << c.h;
    }
}

}  // namespace
