// The absence rule: 900 whole seconds away ends the match for the menu (the page that
// follows is tested with its template); less, or nothing usable saved, does nothing.
#include <gtest/gtest.h>

#include "game/data/ProfileStore.h"
#include "game/frame/GameEvent.h"
#include "game/modes/idletd/OfflineRewardMgr.h"
#include "platform/core/Clock.h"
#include "platform/save/Storage.h"
#include "support/EngineFixture.h"

namespace {

// Measures an absence on a wall clock that the test moves by hand. OnCloseGame saves the leaving
// time, the clock advances, and RefleshOfflineTime compares the two; a long enough absence raises
// evtGameOver, which the fixture counts. The manager and the event are static, so the fixture
// resets the one and leaves the other when a test ends.
class OfflineRewardMgrTest : public testing_support::EngineTest {
protected:
    OfflineRewardMgrTest() {
        save::SetDataFolder(assets.path() / "data");
        clock.SetUtcOffset(0);
        engine->SetWallClock(&clock);
        engine->CreateScene("menu", 0);
        OfflineRewardMgr::ResetForTests();
        GameEvent::evtGameOver.AddListener(this, [this](GameOverOperationType op) {
            // Other reasons for a game over are not counted, so a 1 means the match ended for the
            // menu.
            if (op == GameOverOperationType::gotoMainUI) ++gameOvers;
        });
    }
    ~OfflineRewardMgrTest() override {
        GameEvent::evtGameOver.RemoveListener(this);
        OfflineRewardMgr::ResetForTests();
        save::ResetDataFolder();
    }

    core::ManualWallClock clock{1'700'000'000.0};
    int gameOvers = 0;
};

TEST_F(OfflineRewardMgrTest, AwayTimeAgainstTheThreshold) {
    struct Case {
        double away;
        bool offered;
    };
    // 899.9 s counts as 899 whole seconds and falls short of 900. The negative case is a clock set
    // back while the app was away.
    const Case cases[] = {{899.0, false}, {899.9, false}, {900.0, true}, {7200.0, true}, {-3600.0, false}};
    for (const Case& c : cases) {
        gameOvers = 0;
        OfflineRewardMgr::Instance().OnCloseGame();
        clock.Advance(c.away);
        OfflineRewardMgr::Instance().RefleshOfflineTime();
        EXPECT_EQ(gameOvers, c.offered ? 1 : 0) << c.away;
    }
}

TEST_F(OfflineRewardMgrTest, NoSavedLeaveTimeOffersNothing) {
    OfflineRewardMgr::Instance().Init();
    EXPECT_EQ(gameOvers, 0);
    EXPECT_FALSE(OfflineRewardMgr::Instance().SecondsAway().has_value());
}

TEST_F(OfflineRewardMgrTest, DamagedLeaveTimeOffersNothing) {
    // The key exists but its text is no time, which is a different case from the missing key
    // above.
    profile::Values().Save("lastOffineTimeKey", std::string("yesterday-ish"));
    OfflineRewardMgr::Instance().RefleshOfflineTime();
    EXPECT_EQ(gameOvers, 0);
}

TEST_F(OfflineRewardMgrTest, CloseSavesTheFlagAndInitReadsIt) {
    OfflineRewardMgr::isGetNewTank.SetValue(false);
    OfflineRewardMgr::Instance().OnCloseGame();
    // Memory now holds the opposite of what was saved, so a false after Init can only come from
    // the store.
    OfflineRewardMgr::isGetNewTank.SetValue(true);
    OfflineRewardMgr::Instance().Init();
    EXPECT_FALSE(OfflineRewardMgr::isGetNewTank.Value());
    EXPECT_TRUE(profile::Values().Exists("lastOffineTimeKey"));
}

}  // namespace
