// Timed upgrades across restarts, the level cap, the animation queue, the red
// point and the upgrade events, over small upgrade tables and a pinned clock.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "game/data/ProfileFixture.h"
#include "game/data/ProfileStore.h"
#include "game/data/SaveKeys.h"
#include "game/data/TankUpgradeManager.h"
#include "game/frame/AudioController.h"

namespace {

using profile_test::ProfileTest;
using GPD = GlobalPersistanceData;
using State = TankUpgradeState;

constexpr int kTimeOfRow0 = 60;  ///< seconds of the first upgrade of every type

// 30 rows; row i takes 60 × (i + 1) seconds and 100 × (i + 1) coins.
std::vector<TankUpgradeConfig> UpgradeRows() {
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < 30; ++i) {
        const std::string n = std::to_string(i + 1);
        rows.push_back({n, n, n, "0", "0", "0", "0", std::to_string(kTimeOfRow0 * (i + 1)),
                        std::to_string(100 * (i + 1)), "0", "0", std::to_string(10 * (i + 1))});
    }
    return profile_test::Rows<TankUpgradeConfig>(rows);
}

class TankUpgradeManagerTest : public ProfileTest {
protected:
    TankUpgradeManagerTest() {
        TankGameData tables = profile_test::SmallTables();
        tables._Tank1UpgradeConfig = UpgradeRows();
        tables._Tank2UpgradeConfig = UpgradeRows();
        tables._Tank3UpgradeConfig = UpgradeRows();
        UseTables(tables);
        TankUpgradeManager::ResetForTests();
        At(2026, 3, 10, 12, 0, 0);
        GameEvent::eventTankUpgradeSuccess.AddListener(
            this, [this](int type, State state) { events.emplace_back(type, state); });
    }
    ~TankUpgradeManagerTest() override {
        GameEvent::eventTankUpgradeSuccess.RemoveListener(this);
        TankUpgradeManager::ResetForTests();
    }

    static TankUpgradeManager& Manager() { return TankUpgradeManager::Instance(); }
    static TankUpgradeManager& Started() {
        Manager().Init();
        return Manager();
    }
    // A new run: the manager saves as on quit, everything is forgotten, and
    // start-up loads it again.
    static TankUpgradeManager& RestartGame() {
        Manager().OnCloseGame();
        TankUpgradeManager::ResetForTests();
        Restart();
        return Started();
    }
    void Success(int tankId) { GameEvent::eventTankUpgradeSuccess.Raise(tankId, State::UpgradeSuccess); }

    std::vector<std::pair<int, State>> events;
};

TEST_F(TankUpgradeManagerTest, FreshProfileStartsWithTypeOneAtTheFirstLevel) {
    TankUpgradeManager& m = Started();
    EXPECT_EQ(m.dicTankLevel, (std::map<int, int>{{1, 0}}));
    EXPECT_TRUE(m.dicTankUpgradeInfo.empty());
    EXPECT_TRUE(m.tankUpgradeAniLis.empty());
    // Nothing is written until the game loses focus or quits.
    for (const char* key :
         {savekeys::kTankUpgradeManager_dicTankLevel, savekeys::kTankUpgradeManager_dicTankUpgradeInfo,
          savekeys::kTankUpgradeManager_tankUpgradeAniLis})
        EXPECT_FALSE(Values().Exists(key)) << key;
}

TEST_F(TankUpgradeManagerTest, LevelAndRowLookups) {
    TankUpgradeManager& m = Started();
    m.dicTankLevel[3] = 4;
    struct Case {
        int argument;
        int shownLevel;
        const char* rowLevel;  ///< null: no row
    };
    const Case cases[] = {
        {1, 1, "1"},         // fresh type 1 at index 0
        {3, 5, "5"},         // a type at index 4
        {3002, 1, "5"},      // a full ID: no level of its own, but the row of its type
        {1001, 1, "1"},      // the first full ID of type 1
        {1000, 1, nullptr},  // not a full ID: looked up as type 1000
        {2, 1, nullptr},     // never registered
    };
    for (const Case& c : cases) {
        EXPECT_EQ(m.GetTankLevel(c.argument), c.shownLevel) << c.argument;
        const TankUpgradeConfig* row = m.GetTankUpgradeConfig(c.argument);
        if (!c.rowLevel) {
            EXPECT_EQ(row, nullptr) << c.argument;
        } else {
            ASSERT_NE(row, nullptr) << c.argument;
            EXPECT_EQ(row->level, c.rowLevel) << c.argument;
        }
    }
}

TEST_F(TankUpgradeManagerTest, AnUpgradeStartedBeforeARestartCompletesOnceAfterIt) {
    TankUpgradeManager& before = Started();
    before.dicTankUpgradeInfo[1] = profile::LocalNow();
    before.RefleshTankUpgrade();
    EXPECT_EQ(events, (std::vector<std::pair<int, State>>{{1, State::Upgrading}}));

    // The game is closed for longer than the upgrade takes.
    clock.Advance(kTimeOfRow0 + 30);
    events.clear();
    TankUpgradeManager& after = RestartGame();
    ASSERT_EQ(after.dicTankUpgradeInfo.size(), 1u);
    EXPECT_EQ(after.GetTankLevel(1), 1);

    after.RefleshTankUpgrade();
    after.RefleshTankUpgrade();
    EXPECT_EQ(events, (std::vector<std::pair<int, State>>{{1, State::UpgradeSuccess}}));
    EXPECT_EQ(after.GetTankLevel(1), 2);
    EXPECT_TRUE(after.dicTankUpgradeInfo.empty());
    EXPECT_EQ(after.tankUpgradeAniLis, std::vector<int>{1});

    // And it stays done: the next run neither repeats nor loses it.
    events.clear();
    TankUpgradeManager& later = RestartGame();
    later.RefleshTankUpgrade();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(later.GetTankLevel(1), 2);
    EXPECT_EQ(later.tankUpgradeAniLis, std::vector<int>{1});
}

TEST_F(TankUpgradeManagerTest, AnUpgradeCompletesOnceItsWholeTimeHasPassed) {
    struct Case {
        double elapsed;  ///< seconds since the start
        State state;
    };
    const Case cases[] = {
        {kTimeOfRow0 - 1.0, State::Upgrading},
        {kTimeOfRow0 - 0.5, State::Upgrading},  // part seconds do not count
        {kTimeOfRow0, State::UpgradeSuccess},
        {kTimeOfRow0 * 100.0, State::UpgradeSuccess},
        {6.0e10, State::UpgradeSuccess},  // more seconds than an int holds
        {-5.0, State::Upgrading},         // a clock set back
    };
    for (const Case& c : cases) {
        TankUpgradeManager::ResetForTests();
        TankUpgradeManager& m = Started();
        m.dicTankLevel = {{1, 0}};  // an earlier case's finished upgrade was saved
        At(2026, 3, 10, 12, 0, 0);
        m.dicTankUpgradeInfo[1] = profile::LocalNow();
        clock.Advance(c.elapsed);
        events.clear();
        m.RefleshTankUpgrade();
        EXPECT_EQ(events, (std::vector<std::pair<int, State>>{{1, c.state}})) << c.elapsed;
        EXPECT_EQ(m.GetTankLevel(1), c.state == State::UpgradeSuccess ? 2 : 1) << c.elapsed;
    }
}

TEST_F(TankUpgradeManagerTest, AFinishedUpgradeIsSavedAtOnce) {
    TankUpgradeManager& m = Started();
    m.dicTankUpgradeInfo[1] = profile::LocalNow();
    clock.Advance(kTimeOfRow0);
    m.RefleshTankUpgrade();
    // Killed without the quit save: the new level, the stopped timer and the pending
    // animation are all in the file.
    TankUpgradeManager::ResetForTests();
    Restart();
    TankUpgradeManager& after = Started();
    EXPECT_EQ(after.GetTankLevel(1), 2);
    EXPECT_TRUE(after.dicTankUpgradeInfo.empty());
    EXPECT_EQ(after.tankUpgradeAniLis, std::vector<int>{1});
}

TEST_F(TankUpgradeManagerTest, SeveralRunningUpgradesAreEachChecked) {
    TankUpgradeManager& m = Started();
    m.dicTankLevel = {{1, 0}, {2, 1}, {3, 0}};
    const save::DateTime start = profile::LocalNow();
    m.dicTankUpgradeInfo = {{1, start}, {2, start}, {3, start}};
    clock.Advance(kTimeOfRow0);  // enough for index 0, not for index 1
    m.RefleshTankUpgrade();
    EXPECT_EQ(events, (std::vector<std::pair<int, State>>{
                          {1, State::UpgradeSuccess}, {2, State::Upgrading}, {3, State::UpgradeSuccess}}));
    EXPECT_EQ(m.dicTankLevel, (std::map<int, int>{{1, 1}, {2, 1}, {3, 1}}));
    EXPECT_EQ(m.dicTankUpgradeInfo.size(), 1u);
    EXPECT_TRUE(m.dicTankUpgradeInfo.count(2));
    EXPECT_EQ(m.tankUpgradeAniLis, (std::vector<int>{1, 3}));
}

TEST_F(TankUpgradeManagerTest, EachSuccessRaisesTheLevelEvenWithoutATimer) {
    TankUpgradeManager& m = Started();
    m.dicTankLevel[3] = 5;
    m.dicTankUpgradeInfo[3] = profile::LocalNow();

    GameEvent::eventTankUpgradeSuccess.Raise(3, State::Upgrading);
    EXPECT_EQ(m.dicTankLevel[3], 5);
    EXPECT_EQ(m.dicTankUpgradeInfo.size(), 1u);
    EXPECT_TRUE(m.tankUpgradeAniLis.empty());

    Success(3002);  // a full ID counts for its type
    EXPECT_EQ(m.dicTankLevel[3], 6);
    EXPECT_TRUE(m.dicTankUpgradeInfo.empty());
    // No timer runs any more, yet a second success raises the level again.
    Success(3);
    EXPECT_EQ(m.dicTankLevel[3], 7);
    EXPECT_EQ(m.tankUpgradeAniLis, std::vector<int>{3});  // queued once
}

TEST_F(TankUpgradeManagerTest, ASuccessForAnUnknownTypeRegistersItWithoutALevelGain) {
    TankUpgradeManager& m = Started();
    Success(2);
    EXPECT_EQ(m.dicTankLevel[2], 0);
    EXPECT_EQ(m.tankUpgradeAniLis, std::vector<int>{2});
    Success(2);
    EXPECT_EQ(m.dicTankLevel[2], 1);
}

TEST_F(TankUpgradeManagerTest, LevelsStopAtTheLastRow) {
    TankUpgradeManager& m = Started();
    m.dicTankLevel[1] = 28;
    Success(1);
    EXPECT_EQ(m.dicTankLevel[1], TankUpgradeManager::kMaxLevelIndex);
    EXPECT_EQ(m.GetTankLevel(1), 30);
    EXPECT_FALSE(Logged("已经升级到顶了"));

    m.tankUpgradeAniLis.clear();
    m.dicTankUpgradeInfo[1] = profile::LocalNow();
    Success(1);
    EXPECT_EQ(m.dicTankLevel[1], TankUpgradeManager::kMaxLevelIndex);
    EXPECT_TRUE(Logged("已经升级到顶了"));
    // The timer is gone and the animation queued all the same.
    EXPECT_TRUE(m.dicTankUpgradeInfo.empty());
    EXPECT_EQ(m.tankUpgradeAniLis, std::vector<int>{1});
    ASSERT_NE(m.GetTankUpgradeConfig(1), nullptr);
    EXPECT_EQ(m.GetTankUpgradeConfig(1)->level, "30");
}

TEST_F(TankUpgradeManagerTest, OnlyARealLevelGainSoundsTheLevelUp) {
    struct Case {
        const char* what;
        std::map<int, int> levels;
        State state;
        bool sounds;
    };
    const Case cases[] = {
        {"level gain", {{1, 0}}, State::UpgradeSuccess, true},
        {"still running", {{1, 0}}, State::Upgrading, false},
        {"first registration of the type", {}, State::UpgradeSuccess, false},
        {"at the last level", {{1, 29}}, State::UpgradeSuccess, false},
    };
    for (const Case& c : cases) {
        TankUpgradeManager& m = Started();
        m.dicTankLevel = c.levels;
        AudioController::Instance().AudioDictionary.clear();
        GameEvent::eventTankUpgradeSuccess.Raise(1, c.state);
        EXPECT_EQ(AudioController::Instance().AudioDictionary.count("levelup"), c.sounds ? 1u : 0u) << c.what;
    }
}

// A damaged entry is brought into the table; every other type keeps its level,
// also through the next save.
TEST_F(TankUpgradeManagerTest, ASavedLevelOutsideTheTableIsClampedAndTheOthersKept) {
    struct Case {
        int bad;
        int kept;
    };
    for (const Case& c : {Case{-1, 0}, Case{30, 29}, Case{1000, 29}, Case{INT_MIN, 0}}) {
        SCOPED_TRACE(c.bad);
        TankUpgradeManager::ResetForTests();
        Values().Save(savekeys::kTankUpgradeManager_dicTankLevel,
                      std::map<int, int>{{1, 3}, {2, c.bad}, {4, 29}, {5, 0}});
        const size_t reported = errors().size();
        TankUpgradeManager& m = Started();
        const std::map<int, int> expected{{1, 3}, {2, c.kept}, {4, 29}, {5, 0}};
        EXPECT_EQ(m.dicTankLevel, expected);
        ASSERT_EQ(errors().size(), reported + 1);
        EXPECT_NE(errors().back().find(savekeys::kTankUpgradeManager_dicTankLevel), std::string::npos);
        EXPECT_NE(errors().back().find("type 2"), std::string::npos) << errors().back();
        EXPECT_EQ(RestartGame().dicTankLevel, expected);
    }
    // Each damaged entry is reported.
    TankUpgradeManager::ResetForTests();
    Values().Save(savekeys::kTankUpgradeManager_dicTankLevel, std::map<int, int>{{1, 31}, {2, 5}, {3, -2}});
    const size_t reported = errors().size();
    EXPECT_EQ(Started().dicTankLevel, (std::map<int, int>{{1, 29}, {2, 5}, {3, 0}}));
    EXPECT_EQ(errors().size(), reported + 2);
}

TEST_F(TankUpgradeManagerTest, CollectionsSurviveARestartExactly) {
    TankUpgradeManager& m = Started();
    const save::DateTime start = save::MakeDateTime(2026, 3, 10, 11, 59, 30, 1234567);
    m.dicTankLevel = {{1, 7}, {2, 0}, {5, 29}};
    m.dicTankUpgradeInfo = {{2, start}};
    m.tankUpgradeAniLis = {5, 1};
    TankUpgradeManager& again = RestartGame();
    EXPECT_EQ(again.dicTankLevel, (std::map<int, int>{{1, 7}, {2, 0}, {5, 29}}));
    EXPECT_EQ(again.dicTankUpgradeInfo, (std::map<int, save::DateTime>{{2, start}}));
    EXPECT_EQ(again.tankUpgradeAniLis, (std::vector<int>{5, 1}));
}

TEST_F(TankUpgradeManagerTest, RedPoint) {
    struct Case {
        const char* what;
        int coins;
        int level;     ///< index of type 2, whose tank 2001 the player owns
        bool running;  ///< type 2 has a timer
        bool queued;   ///< an animation waits
        bool owned;    ///< 2001 owned
        bool shown;
    };
    // Type 2's next upgrade at index i costs 100 × (i + 1).
    const Case cases[] = {
        {"exactly affordable", 300, 2, false, false, true, true},
        {"one coin short", 299, 2, false, false, true, false},
        {"plenty of coins", 1000, 2, false, false, true, true},
        {"running", 1000, 2, true, false, true, false},
        {"not owned", 1000, 2, false, false, false, false},
        {"last level", 1'000'000, 29, false, false, true, false},
        {"queued animation", 0, 2, true, true, true, true},
        {"queued at the last level", 0, 29, false, true, true, true},
    };
    for (const Case& c : cases) {
        TankUpgradeManager::ResetForTests();
        Restart();
        Values().Save(savekeys::kMyCoin, c.coins);
        // Type 1's tank 1003 is owned too; keep it out of reach.
        Values().Save(savekeys::kTankUpgradeManager_dicTankLevel, std::map<int, int>{{1, 29}, {2, c.level}});
        if (c.running)
            Values().Save(savekeys::kTankUpgradeManager_dicTankUpgradeInfo,
                          std::map<int, save::DateTime>{{2, profile::LocalNow()}});
        if (c.queued) Values().Save(savekeys::kTankUpgradeManager_tankUpgradeAniLis, std::vector<int>{2});
        if (c.owned) Values().Save(savekeys::kAllTanks, std::map<int, bool>{{1003, true}, {2001, true}});
        Started();
        EXPECT_EQ(TankUpgradeManager::isShowPoint.Value(), c.shown) << c.what;
    }
}

TEST_F(TankUpgradeManagerTest, RedPointFollowsTheCoins) {
    Started();  // type 1 at index 0 costs 100; tank 1003 is owned
    EXPECT_FALSE(TankUpgradeManager::isShowPoint.Value());
    GPD::AddCoin(99);
    EXPECT_FALSE(TankUpgradeManager::isShowPoint.Value());
    GPD::AddCoin(1);
    EXPECT_TRUE(TankUpgradeManager::isShowPoint.Value());
    ASSERT_TRUE(GPD::CostCoin(50));
    EXPECT_FALSE(TankUpgradeManager::isShowPoint.Value());
}

TEST_F(TankUpgradeManagerTest, RedPointClearsWhenThePageHasShownTheAnimation) {
    TankUpgradeManager& m = Started();
    Success(1);
    EXPECT_TRUE(TankUpgradeManager::isShowPoint.Value());
    // The page takes the type out once its animation has played, then asks again.
    m.tankUpgradeAniLis.clear();
    m.SetIsShowPoint();
    EXPECT_FALSE(TankUpgradeManager::isShowPoint.Value());
}

TEST_F(TankUpgradeManagerTest, AShortTableIsReportedNotRead) {
    TankGameData tables = profile_test::SmallTables();
    tables._Tank1UpgradeConfig = UpgradeRows();
    tables._Tank1UpgradeConfig.resize(3);
    UseTables(tables);
    TankUpgradeManager& m = Started();
    m.dicTankLevel[1] = 5;
    m.dicTankUpgradeInfo[1] = profile::LocalNow();
    clock.Advance(100000);
    m.RefleshTankUpgrade();
    EXPECT_TRUE(events.empty());
    EXPECT_EQ(m.GetTankUpgradeConfig(1), nullptr);
    EXPECT_TRUE(ErrorContains("has no row for level index 5"));
}

}  // namespace
