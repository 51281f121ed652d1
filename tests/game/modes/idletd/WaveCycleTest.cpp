// The wave cycle over places 100, 101 and 110: set-up, spawn, the end of a wave and its timers.
#include <gtest/gtest.h>

#include "game/modes/idletd/TowerDefenceFixture.h"

namespace {

using td_test::SpawnRow;

// Drives the tower-defence wave cycle from set-up and spawn to the clear, the coin flight and the
// next wave. A test first gives the wave rows with UseRows, then calls Start, which saves the
// level and wave, builds the scene and the system list and ends the countdown. Pass and Run then
// move the cycle on, and LastDeath ends a wave. Listeners collect coin flights, level results and
// recalled pieces in fields that the tests compare.
class WaveCycleTest : public td_test::TowerDefenceTest {
protected:
    WaveCycleTest() {
        GameEvent::doFlyCoin.AddListener(this, [this] { ++flights; });
        GameEvent::onLevelSuccess.AddListener(this, [this](bool won) { successes.push_back(won); });
        GameEvent::onRecallTankPiece.AddListener(this, [this](int id) { recalled.push_back(id); });
    }
    // The three events live longer than the fixture and their lambdas capture this, so each
    // listener added in the constructor is removed here.
    ~WaveCycleTest() override {
        GameEvent::doFlyCoin.RemoveListener(this);
        GameEvent::onLevelSuccess.RemoveListener(this);
        GameEvent::onRecallTankPiece.RemoveListener(this);
    }
    // The controller, the list, and the countdown's end at (level, wave).
    void Start(int level, int wave) {
        // Saved before the controller is made, so that the scene starts at this level and wave and
        // not at whatever was stored before.
        GlobalPersistanceData::SetIdleTDLevelAndWave(level, wave);
        ctrl = MakeScene();
        MakeList();
        GameEvent::eventTimming.Raise(TimingState::End);
    }
    GameEntity* Tower(float health, float current) {
        GameEntity* tower = game().CreateEntity();
        tower->isTank(true);
        tower->isPiece(true);
        tower->AddID(3001);
        tower->AddHealth(health);
        tower->AddCurrentHealth(current);
        return tower;
    }

    IdleTDCtrl* ctrl = nullptr;
    int flights = 0;
    std::vector<bool> successes;
    std::vector<int> recalled;
};

TEST_F(WaveCycleTest, ZombieIdsAndQueuePlacesRunAcrossTheTypesOfAPoint) {
    // Type 99 has no zombie row: it makes none, takes no queue place and is not waited for.
    UseRows({{1, 1, 2, "3,99,5", "2,4,1", "0", "1"}, {1, 1, 1, "1", "1", "0", "1"}});
    Start(1, 1);
    Pass();

    struct Expect {
        int id, queue, lane;
    };
    // An id is type * 100000 + point * 1000 + index, and the index restarts for each type: the
    // second zombie of type 3 at point 2 is 302001. The queue place does not restart, so type 5
    // follows type 3's places 0 and 1 with place 2.
    const Expect expected[] = {{100000 + 1000 + 0, 0, 1},  // point 1 comes first in group order
                               {3 * 100000 + 2 * 1000 + 0, 0, 2},
                               {3 * 100000 + 2 * 1000 + 1, 1, 2},
                               {5 * 100000 + 2 * 1000 + 0, 2, 2}};
    std::vector<GameEntity*> zombies = Zombies();
    // Must stop the test on a mismatch, as the loop and zombies[3] below index by position.
    ASSERT_EQ(zombies.size(), std::size(expected));
    for (std::size_t i = 0; i < zombies.size(); ++i) {
        SCOPED_TRACE(i);
        GameEntity* z = zombies[i];
        EXPECT_EQ(z->iD().ID, expected[i].id);
        EXPECT_EQ(z->queueIdx().queueIdx, expected[i].queue);
        EXPECT_EQ(z->channelId().channelId, expected[i].lane);
        EXPECT_EQ(z->name().name, "Zombie");
        EXPECT_EQ(z->zombieState().zombieState, ZombieState::None);
        EXPECT_EQ(z->zombieAnimState().animState, ZombieAnimState::Idle);
        EXPECT_TRUE(z->isArrive().isArrive && z->isCanMove() && z->isPooled() && z->render().isRender);
        EXPECT_FALSE(z->noHealth().noHealth);
        const core::Vector3 at = z->position().position;
        const core::Vector3 point = Point(expected[i].lane)->position().position;
        // Zombies are scattered round their point, so the position is checked as a range of 1 unit
        // to either side on x and z, not as a value.
        EXPECT_LE(std::abs(at.x - point.x), 1.0f);
        EXPECT_LE(std::abs(at.z - point.z), 1.0f);
    }
    // Type 5's row: Zombie_5, size 1, hp 200, speed 2.2, attack 12, range 6, drop pool 3.
    GameEntity* five = zombies[3];
    EXPECT_EQ(five->viewAsset().assetName, "Zombie_5");
    EXPECT_FLOAT_EQ(five->health().Health, 200.0f);
    EXPECT_FLOAT_EQ(five->currentHealth().currentHealth, 200.0f);
    EXPECT_FLOAT_EQ(five->moveSpeed().speed, 2.2f);
    EXPECT_FLOAT_EQ(five->attack().attack, 12.0f);
    EXPECT_FLOAT_EQ(five->hurtValue().hurtValue, 12.0f);
    EXPECT_FLOAT_EQ(five->attackRange().attackRange, 6.0f);
    EXPECT_EQ(five->dropPoolId().dropPoolId, 3);
    EXPECT_FLOAT_EQ(zombies[1]->scale().scale.y, 0.9f);  // type 3's model size

    // The counter waits for exactly the zombies made; the type without a row was reported.
    EXPECT_EQ(Counter()->zombieCount().zombieCount, 4);
    // The total is 1 + 2 + 1 = 4, without the four asked for of type 99. Counting those would
    // leave the wave waiting for deaths that can't happen.
    EXPECT_FALSE(Counter()->isCanSpawn());
    EXPECT_TRUE(ErrorContains("zombie type \"99\" at spawn point 2 has no zombie row"));
}

TEST_F(WaveCycleTest, ASetUpArrivingMidWaveIsIgnored) {
    UseRows({{1, 1, 1, "1", "3", "0", "1"}, {1, 2, 1, "2", "5", "0", "1"}});
    Start(1, 1);
    Pass();
    ASSERT_EQ(Counter()->zombieCount().zombieCount, 3);

    // Had the set-up been taken, point 1 would hold type 2 and the counter would read 5. Both keep
    // wave 1's values.
    ctrl->ChangeLevelOrWave(1, 2);  // the wave still runs
    Pass();
    EXPECT_EQ(Counter()->zombieCount().zombieCount, 3);
    EXPECT_EQ((*Point(1)->spawnConfig().zombieIds)[0], "1");
    EXPECT_EQ(Zombies().size(), 3u);
}

TEST_F(WaveCycleTest, AFirstPlaySetsTheWaveUpButSpawnsNothing) {
    UseRows({{1, 1, 1, "1", "3", "0", "1"}});
    // Set before Start, because the countdown's end raised there is what would otherwise let the
    // points spawn.
    GlobalPersistanceData::isFristPlayIdleTD(true);
    Start(1, 1);
    Pass();
    EXPECT_TRUE(Point(1)->hasSpawnConfig());
    EXPECT_FALSE(Point(1)->isCanSpawn());
    EXPECT_TRUE(Zombies().empty());
    // The counter already holds the planned three, so the wave does not pass for cleared although
    // no zombie exists.
    EXPECT_EQ(Counter()->zombieCount().zombieCount, 3);
}

TEST_F(WaveCycleTest, TheRememberedCounterReadsEmptyOnceItIsGone) {
    UseRows({{1, 1, 1, "1", "3", "0", "1"}});
    Start(1, 1);
    Pass();
    // The wave is ended first, so that a wave still running is not what holds back the later
    // set-up.
    LastDeath();
    Counter()->Destroy();  // the scene reloads: a new context holds no counter
    Pass();
    ctrl->ChangeLevelOrWave(1, 1);
    Pass();
    // These are the first spawn's three, whose entities are still there after LastDeath. A second
    // spawn would make it six.
    EXPECT_EQ(Zombies().size(), 3u);  // no second spawn onto a stale counter
    EXPECT_EQ(Counter(), nullptr);
}

TEST_F(WaveCycleTest, AWaveOfNoZombiesIsClearedAtOnce) {
    // Type 99 has no zombie row, so wave 1 plans four zombies and makes none. No death will ever
    // lower the counter, so the clear has to come from the count being 0 at set-up.
    UseRows({{1, 1, 1, "99", "4", "0", "0.5"}, {1, 2, 1, "1", "2", "0", "0.5"}});
    Start(1, 1);
    Pass();
    EXPECT_EQ(Counter()->zombieCount().zombieCount, 0);
    EXPECT_TRUE(Counter()->isCanSpawn());
    Run(0.6f);  // the interval passes: the next wave is set up and spawned
    EXPECT_EQ(Level()->idleTDLevel().wave, 2);
    EXPECT_EQ(Zombies().size(), 2u);
}

TEST_F(WaveCycleTest, TheLevelIsWonOnlyInTheLastDeathsPassAndOnlyWithANextLevel) {
    struct Case {
        const char* name;
        int level, wave;
        bool won;
    };
    const Case cases[] = {
        {"not the level's last wave", 1, 1, false},
        {"the last wave, a next level", 1, 2, true},
        {"the last wave of the last level", 2, 1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The interval of 9 s keeps the next wave from starting during the few passes of a case.
        // Level 2 is the last level because no row follows it.
        UseRows({{1, 1, 1, "1", "2", "0", "9"}, {1, 2, 1, "1", "2", "0", "9"}, {2, 1, 1, "1", "2", "0", "9"}});
        Start(c.level, c.wave);
        Pass();
        Counter()->ReplaceZombieCount(1);  // one death of two: still running
        Pass();
        EXPECT_TRUE(successes.empty());
        LastDeath();
        Pass();
        // The win is raised once, in the pass that sees the last death. The extra pass below would
        // show a second raise if the cleared state were reported again.
        EXPECT_EQ(successes, c.won ? std::vector<bool>{true} : std::vector<bool>{});
        Pass();  // nothing more in the next pass
        EXPECT_EQ(successes.size(), c.won ? 1u : 0u);

        // The list and the scene are emptied by hand, since all cases run in one fixture and a
        // leftover win or counter would reach the next one.
        successes.clear();
        ResetScene();
    }
}

TEST_F(WaveCycleTest, CoinsFlyAfterOneAndAHalfSecondsAndTheNextWaveAfterTheInterval) {
    UseRows({{1, 1, 1, "1", "2", "0", "3"}, {1, 1, 2, "1", "1", "0", "7"}, {1, 2, 1, "1", "2", "0", "3"}});
    Start(1, 1);
    GameEntity* tower = Tower(100.0f, 20.0f);
    // Two pieces with a kept health, one at 0 and one at 40. Both are refilled when the next wave
    // starts, but the one at 0 is also recalled.
    GameEntity* keptDead = game().CreateEntity();
    keptDead->AddID(2001);
    keptDead->AddHealth(80.0f);
    keptDead->AddPieceCurHp(0.0f);
    GameEntity* keptAlive = game().CreateEntity();
    keptAlive->AddID(2002);
    keptAlive->AddHealth(90.0f);
    keptAlive->AddPieceCurHp(40.0f);
    Pass();
    LastDeath();

    // The checks sit close on both sides of each moment: 1.4 s and 1.6 s for the coins, then 2.9 s
    // and 3.1 s for the next wave.
    Run(1.4f);
    EXPECT_EQ(flights, 0);
    Run(0.2f);
    EXPECT_EQ(flights, 1);
    // The interval is point 1's (3 s), not point 2's.
    Run(1.3f);
    EXPECT_EQ(Level()->idleTDLevel().wave, 1);
    EXPECT_FLOAT_EQ(tower->currentHealth().currentHealth, 20.0f);
    Run(0.2f);
    EXPECT_EQ(Level()->idleTDLevel().wave, 2);
    EXPECT_EQ(GlobalPersistanceData::idleTDWave(), 2);
    // Healing belongs to the start of the next wave: the tower still had 20 at 2.9 s and has its
    // full 100 now.
    EXPECT_FLOAT_EQ(tower->currentHealth().currentHealth, 100.0f);
    EXPECT_EQ(recalled, std::vector<int>{2001});
    EXPECT_FLOAT_EQ(keptDead->pieceCurHp().hp, 80.0f);
    EXPECT_FLOAT_EQ(keptAlive->pieceCurHp().hp, 90.0f);
    EXPECT_EQ(flights, 1);
}

TEST_F(WaveCycleTest, LeavingTheSceneCancelsTheTimers) {
    UseRows({{1, 1, 1, "1", "2", "0", "1"}, {1, 2, 1, "1", "2", "0", "1"}});
    Start(1, 1);
    Pass();
    LastDeath();
    Pass();
    // Destroyed while both timers are pending. The fixture's pointer is cleared at once, as it
    // would otherwise point to a destroyed object.
    core::DestroyImmediate(ctrlGo);
    ctrlGo = nullptr;
    // Two seconds go past the coin flight at 1.5 s and the interval of 1 s, so a timer that
    // survived the scene would show.
    Run(2.0f);
    EXPECT_EQ(flights, 0);
    EXPECT_EQ(GlobalPersistanceData::idleTDWave(), 1);
}

// One moment for the base to fall; the name becomes part of the test's name, so it has to be
// unique and free of spaces.
struct FallCase {
    const char* name;
    bool fallsBeforeTheClear;
};
class FallenBaseTest : public WaveCycleTest, public testing::WithParamInterface<FallCase> {};

TEST_P(FallenBaseTest, AFallenBaseStopsTheCycle) {
    const FallCase& c = GetParam();
    // Level 1 has one wave and level 2 follows: a clear would win the level.
    UseRows({{1, 1, 1, "1", "2", "0", "1"}, {2, 1, 1, "1", "2", "0", "1"}});
    Start(1, 1);
    Pass();
    GameEntity* base = game().GetGroup(GameMatcher::TankBase()).GetSingleEntity<GameEntity>();
    // With the base down before the last death, the clear must not win the level. When it falls
    // after the clear, the win has been raised already and stays, but the next level must not
    // start.
    if (c.fallsBeforeTheClear) base->ReplaceCurrentHealth(0.0f);
    LastDeath();
    Pass();
    if (!c.fallsBeforeTheClear) base->ReplaceCurrentHealth(0.0f);
    Run(2.0f);
    EXPECT_EQ(successes, c.fallsBeforeTheClear ? std::vector<bool>{} : std::vector<bool>{true});
    // The level is compared both in the scene and in the saved data, because moving on would
    // change the two of them.
    EXPECT_EQ(Level()->idleTDLevel().level, 1);
    EXPECT_EQ(GlobalPersistanceData::idleTDLevel(), 1);
    EXPECT_EQ(GlobalPersistanceData::idleTDWave(), 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, FallenBaseTest,
                         testing::Values(FallCase{"ClearedDuringTheFall", true},
                                         FallCase{"FallDuringTheInterval", false}),
                         [](const testing::TestParamInfo<FallCase>& info) { return std::string(info.param.name); });

}  // namespace
