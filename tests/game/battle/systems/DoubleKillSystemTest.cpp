// The kill streak and its announcement: the windows on an injected monotonic clock, the table's
// data errors, the match-over reset, and the tips the banner gets.
#include <gtest/gtest.h>

#include <optional>

#include "game/battle/BattleFixture.h"
#include "game/battle/hud/SkillTip.h"
#include "game/battle/systems/DoubleKillSystem.h"
#include "game/battle/systems/DoubleKillViewSysytem.h"
#include "platform/core/Clock.h"
#include "platform/core/Resources.h"

namespace {

class DoubleKillTest : public battle_test::BattleTest {
protected:
    DoubleKillTest() {
        // Count 2 within 5 s, 3 within 4 s, 4 and 5 within 10 s.
        tables->_DoubleKillConfig = {{"2", "5"}, {"3", "4"}, {"4", "10"}, {"5", "10"}};
        UseTables();
        engine->SetWallClock(&wall);
    }
    void Build(bool injected = true) {
        if (injected) {
            streak = &list.Emplace<DoubleKillSystem>(Contexts::sharedInstance(), clock);
        } else {
            streak = &list.Emplace<DoubleKillSystem>(Contexts::sharedInstance());
        }
        list.Emplace<DoubleKillViewSysytem>(Contexts::sharedInstance());
        list.Initialize();
        player = MakeTank(MyInfoData::ID);
        player->AddDoubleKill(0, DateTime{});
    }
    GameEntity* MakeTank(int id) {
        GameEntity* tank = game().CreateEntity();
        tank->isTank(true);
        tank->AddID(id);
        tank->AddScore(0);
        return tank;
    }
    // A kill credited `after` seconds of real time after the last one.
    int KillAfter(double after) {
        clock.Advance(after);
        player->ReplaceScore(player->score().score + 1);
        list.Execute();
        return player->doubleKill().value;
    }

    core::ManualRealtimeClock clock{1000.0};
    core::ManualWallClock wall{1.8e9};
    ecs::Feature list{"list"};
    DoubleKillSystem* streak = nullptr;
    GameEntity* player = nullptr;
};

TEST_F(DoubleKillTest, AKillWithinTheNextCountsWindowGoesOnAndALateOneStartsAgain) {
    Build();
    EXPECT_EQ(KillAfter(0), 1);
    EXPECT_EQ(KillAfter(3), 2);    // 3 s < 5 s
    EXPECT_EQ(KillAfter(4), 1);    // 4 s is not below the 4 s of count 3
    EXPECT_EQ(KillAfter(4.9), 2);  // whole seconds: 4 < 5
    EXPECT_EQ(KillAfter(6), 1);
}

TEST_F(DoubleKillTest, FromFiveOnEveryKillCountsWhateverTheGap) {
    Build();
    for (double gap : {0.0, 1.0, 1.0, 1.0, 1.0}) KillAfter(gap);
    EXPECT_EQ(player->doubleKill().value, 5);
    EXPECT_EQ(KillAfter(3600), 6);
    EXPECT_EQ(KillAfter(86400), 7);
}

// The windows are real time on a monotonic clock: the wall clock can jump either way and the
// streak does not notice; DoubleKill still records the wall-clock time of the kill.
TEST_F(DoubleKillTest, AWallClockJumpNeitherSavesNorBreaksAStreak) {
    Build();
    KillAfter(0);
    wall.Advance(7200);  // the clock is set two hours on
    EXPECT_EQ(KillAfter(1), 2);
    wall.Advance(-86400);  // and a day back
    EXPECT_EQ(KillAfter(1), 3);
    EXPECT_EQ(std::chrono::system_clock::to_time_t(player->doubleKill().dateTime),
              static_cast<std::time_t>(1.8e9 + 7200 - 86400));
    wall.Advance(-3);  // a kill 20 s later stays late however the wall clock reads
    EXPECT_EQ(KillAfter(20), 1);
}

// Without an injected clock the system reads the engine's real time, which runs on while the
// game is paused.
TEST_F(DoubleKillTest, TheEnginesRealTimeRunsOnWhilePaused) {
    Build(false);
    KillAfter(0);
    engine->SetTimeScale(0.0f);
    Frames(6 * 30);
    EXPECT_EQ(KillAfter(0), 1);
    Frames(2 * 30);
    EXPECT_EQ(KillAfter(0), 2);
}

TEST_F(DoubleKillTest, ScoreZeroAndOtherTanksChangeNothing) {
    Build();
    GameEntity* ai = MakeTank(100);
    ai->AddDoubleKill(0, DateTime{});
    player->ReplaceScore(0);
    ai->ReplaceScore(3);
    list.Execute();
    EXPECT_EQ(player->doubleKill().value, 0);
    EXPECT_EQ(ai->doubleKill().value, 0);
}

TEST_F(DoubleKillTest, AnyMatchOverOperationSetsTheStreakBackAndOnlyOnceListened) {
    Build();
    KillAfter(0);
    KillAfter(1);
    list.Initialize();  // the next match: still one listener
    int replaced = 0;
    ecs::Group& holders = game().GetGroup(GameMatcher::DoubleKill());
    const ecs::HandlerId id = holders.OnEntityUpdated().Subscribe([&](auto&&...) { ++replaced; });
    GameEvent::evtGameOver.Raise(GameOverOperationType::restart);
    EXPECT_EQ(player->doubleKill().value, 0);
    EXPECT_EQ(replaced, 1);
    EXPECT_EQ(KillAfter(0.5), 1);  // a streak starts afresh after the reset
    replaced = 0;
    holders.OnEntityUpdated().Unsubscribe(id);
}

struct TableCase {
    const char* what;
    std::vector<DoubleKillConfig> rows;
    const char* error;
    std::vector<double> gaps;  // kill gaps from the first kill on
    int count;                 // the streak after them
};

// A bad table is reported when the match starts and never stops the list's initialise step: a
// repeated count keeps its first row, a count without a window only ends streaks there.
TEST_F(DoubleKillTest, TheTablesDataErrorsAreReportedAndTheStreakStillRuns) {
    const TableCase cases[] = {
        {"repeated",
         {{"2", "5"}, {"2", "1"}, {"3", "5"}, {"4", "5"}, {"5", "5"}},
         " row 2 skillValue: 2 twice (first in row 1, which counts)",
         {0, 3},
         2},
        {"missing 3", {{"2", "5"}, {"4", "5"}, {"5", "5"}}, ": no row for streak count 3", {0, 1, 1}, 1},
        {"unreadable",
         {{"2", "5"}, {"x", "5"}, {"3", "5"}, {"4", "5"}, {"5", "5"}},
         " row 2 skillValue: \"x\" is not a whole number",
         {0, 1, 1},
         3},
        {"empty table", {}, ": no row for streak count 2", {0, 1}, 1},
    };
    for (const TableCase& c : cases) {
        tables->_DoubleKillConfig = c.rows;
        UseTables();
        ecs::Feature fresh{"fresh"};
        fresh.Emplace<DoubleKillSystem>(Contexts::sharedInstance(), clock);
        fresh.Initialize();
        EXPECT_TRUE(ErrorContains(std::string("DoubleKillSystem: _DoubleKillConfig") + c.error)) << c.what;
        GameEntity* tank = MakeTank(MyInfoData::ID);
        tank->AddDoubleKill(0, DateTime{});
        for (double gap : c.gaps) {
            clock.Advance(gap);
            tank->ReplaceScore(tank->score().score + 1);
            fresh.Execute();
        }
        EXPECT_EQ(tank->doubleKill().value, c.count) << c.what;
        tank->Destroy();
    }
}

TEST(DoubleKillViewSysytem, TheTipForEachScoreAndStreak) {
    struct Case {
        int score, count;
        std::optional<int> tip;
    };
    const Case cases[] = {
        {1, 1, 1},
        {2, 2, 2},
        {9, 6, 6},
        {3, 1, -1},
        {0, 0, std::nullopt},
        {1, 0, std::nullopt},
        {4, 0, std::nullopt},  // the reset after a match-over
    };
    for (const Case& c : cases)
        EXPECT_EQ(DoubleKillViewSysytem::TipFor(c.score, c.count), c.tip) << c.score << "/" << c.count;
}

// The whole chain: kills raise the streak at 96 and the banner gets the tip at 97 in the same pass.
TEST_F(DoubleKillTest, KillsReachTheBannerInTheSamePass) {
    auto banner = core::Resources::Load<core::TemplateAsset>("skillTip");
    ASSERT_TRUE(banner);
    core::Instantiate(*banner);
    SkillTip* tip = SkillTip::Instance.Get();
    ASSERT_NE(tip, nullptr);
    Build();
    KillAfter(0);
    Frames(1);
    EXPECT_EQ(tip->shown(), 1);
    KillAfter(2);
    Frames(1);
    EXPECT_EQ(tip->shown(), 2);
    KillAfter(30);
    Frames(1);
    EXPECT_EQ(tip->shown(), -1);
}

}  // namespace
