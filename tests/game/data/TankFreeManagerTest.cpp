// Trial tanks on a pinned wall clock: when a trial counts as over, and what a
// restart after it selects.
#include <gtest/gtest.h>

#include "ProfileFixture.h"
#include "game/data/TankFreeManager.h"

namespace {

using profile_test::ProfileTest;
using profile_test::Rows;

// Owned at the start: 1003 only. Trial tanks: 2001 and 4001 (4001 is not in the
// free-play table). 3001 is unowned and no trial tank.
class TankFreeManagerTest : public ProfileTest {
protected:
    TankFreeManagerTest() {
        TankGameData tables = profile_test::SmallTables();
        tables._DemoGiftConfig = Rows<DemoGiftConfig>({{"2001"}, {"4001"}});
        UseTables(tables);
        TankFreeManager::ResetForTests();
        Trials().Init();
    }
    ~TankFreeManagerTest() override { TankFreeManager::ResetForTests(); }

    static TankFreeManager& Trials() { return TankFreeManager::Instance(); }
    // What the menu does for a chosen tank before it starts the match.
    static void Choose(int tankId) {
        Trials().UpdateCurrentDemoTankInfo(tankId);
        GlobalPersistanceData::SetMyCurrentTankID(tankId);
    }
    // What the end-of-match screen does when it opens.
    static void MatchEnds() {
        if (Trials().isFreePlay && Trials().IsFreePlayFinish()) Trials().isFreePlay = false;
    }
    static void RestartMatch() { GameEvent::evtGameOver.Raise(GameOverOperationType::restart); }
    static int Selected() { return GlobalPersistanceData::MyCurrentTankID.Value(); }
};

}  // namespace

TEST_F(TankFreeManagerTest, ReadsTheTrialTanksInTableOrder) {
    EXPECT_EQ(Trials().demoTankIdList, (std::vector<int>{2001, 4001}));
    EXPECT_TRUE(Trials().isFreeTank(4001));
    EXPECT_FALSE(Trials().isFreeTank(3001));
}

TEST_F(TankFreeManagerTest, ATrialIsOverOnlyAfterMoreThanItsLength) {
    struct Case {
        double seconds;
        bool over;
    };
    for (const Case c : {Case{0, false}, Case{119.9, false}, Case{120, false}, Case{120.9, false}, Case{121, true},
                         Case{3600, true}}) {
        SCOPED_TRACE(c.seconds);
        Choose(2001);
        ASSERT_TRUE(Trials().isFreePlay);
        EXPECT_EQ(Trials().demoTankId, 2001);
        clock.Advance(c.seconds);
        EXPECT_EQ(Trials().IsFreePlayFinish(), c.over);
        EXPECT_TRUE(Trials().isFreePlay);  // asking ends nothing
        Choose(1003);
    }
    EXPECT_TRUE(Logged("开始试玩：2001"));
}

TEST_F(TankFreeManagerTest, ARestartAfterTheTrialGoesBackToTheFallBackTank) {
    struct Case {
        const char* name;
        double seconds;
        bool screenSawTheEnd;  ///< the end-of-match screen cleared the trial
        int selectedAfterRestart;
    };
    const Case cases[] = {
        {"after 121 s", 121, true, 1003},
        {"at 120 s the trial still runs", 120, true, 2001},
        // Never mid-trial: only the screen's clearing lets a restart act.
        {"the trial flag still set", 121, false, 2001},
        {"long ago, the flag still set", 5000, false, 2001},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(1003);
        Choose(2001);
        clock.Advance(c.seconds);
        if (c.screenSawTheEnd) MatchEnds();
        RestartMatch();
        EXPECT_EQ(Selected(), c.selectedAfterRestart);
    }
}

TEST_F(TankFreeManagerTest, OnlyARestartSwitchesBack) {
    Choose(2001);
    clock.Advance(200);
    MatchEnds();
    for (GameOverOperationType op : {GameOverOperationType::revive, GameOverOperationType::gotoMainUI,
                                     GameOverOperationType::gotoOffline, GameOverOperationType::restartIdleTD}) {
        GameEvent::evtGameOver.Raise(op);
        EXPECT_EQ(Selected(), 2001);
    }
    RestartMatch();
    EXPECT_EQ(Selected(), 1003);
}

TEST_F(TankFreeManagerTest, FallsBackToTheLastTankGrantedByAReward) {
    // The reward pop-up unlocks the tank and makes it the fall-back.
    GlobalPersistanceData::UnlockTank(5002);
    Trials().initTankId = 5002;
    Choose(2001);
    clock.Advance(121);
    MatchEnds();
    RestartMatch();
    EXPECT_EQ(Selected(), 5002);
}

TEST_F(TankFreeManagerTest, AnOwnedSelectionIsNeverSwitchedBack) {
    struct Case {
        const char* name;
        int trialTank;
        void (*afterTheTrial)();
    };
    const Case cases[] = {
        {"the trial tank was bought", 2001, [] { GlobalPersistanceData::UnlockTank(2001); }},
        {"an owned tank was chosen after the trial", 4001,
         [] {
             GlobalPersistanceData::UnlockTank(3001);
             Choose(3001);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Choose(1003);
        Choose(c.trialTank);
        ASSERT_TRUE(Trials().isFreePlay);
        clock.Advance(121);
        MatchEnds();
        c.afterTheTrial();
        const int chosen = Selected();
        RestartMatch();
        EXPECT_EQ(Selected(), chosen);
    }
}

TEST_F(TankFreeManagerTest, SelectionsThatRunNoTrial) {
    // An owned trial tank: no start time, no trial.
    GlobalPersistanceData::UnlockTank(2001);
    Choose(2001);
    EXPECT_FALSE(Trials().isFreePlay);
    EXPECT_FALSE(Trials().startFreeTime.has_value());

    // An unowned tank that is no trial tank stamps the time but runs no trial;
    // a restart more than 120 s later still takes it away.
    Choose(3001);
    EXPECT_FALSE(Trials().isFreePlay);
    EXPECT_TRUE(Trials().startFreeTime.has_value());
    clock.Advance(121);
    EXPECT_FALSE(Trials().IsFreePlayFinish());
    RestartMatch();
    EXPECT_EQ(Selected(), 1003);
}

TEST_F(TankFreeManagerTest, WithoutAStartInThisRunARestartChangesNothing) {
    GlobalPersistanceData::GetTankCommodity(3001);
    GlobalPersistanceData::SetMyCurrentTankID(3001);
    clock.Advance(1000);
    RestartMatch();
    EXPECT_EQ(Selected(), 3001);
}

TEST_F(TankFreeManagerTest, ChoosingAnotherTankEndsTheTrial) {
    Choose(2001);
    Choose(4001);
    EXPECT_TRUE(Trials().isFreePlay);
    EXPECT_EQ(Trials().demoTankId, 4001);
    Choose(1003);
    EXPECT_FALSE(Trials().isFreePlay);
    EXPECT_EQ(Trials().demoTankId, 4001);  // the last trial's tank
}

TEST_F(TankFreeManagerTest, ABadTrialRowIsReportedAndSkipped) {
    std::vector<std::string> errors;
    core::ErrorChannel::SetSink([&](std::string_view text) { errors.emplace_back(text); });
    TankGameData tables = profile_test::SmallTables();
    tables._DemoGiftConfig = Rows<DemoGiftConfig>({{"2001"}, {"tank"}, {"4001"}});
    UseTables(tables);
    Trials().Init();
    core::ErrorChannel::ResetSink();
    EXPECT_EQ(Trials().demoTankIdList, (std::vector<int>{2001, 4001}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("\"tank\""), std::string::npos);
}
