// The timed battlefield's clock display and its revive countdown: the time as minutes and
// seconds on every announcement, the request taken at once, five steps a second apart, then the
// revive, and one countdown even when two requests come.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/BattleFixture.h"
#include "game/battle/hud/PropUICtrl.h"
#include "game/frame/GameEvent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/ui/Text.h"

namespace {

using battle_test::BattleTest;

struct TimeCase {
    int ticks;
    const char* shown;
};

class PropUIFormatTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(PropUIFormatTest, TicksShowAsMinutesAndSecondsRoundedUp) {
    EXPECT_EQ(PropUICtrl::FormatTime(GetParam().ticks), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(Cases, PropUIFormatTest,
                         ::testing::Values(TimeCase{3600, "02:00"}, TimeCase{3599, "02:00"}, TimeCase{3570, "01:59"},
                                           TimeCase{31, "00:02"}, TimeCase{30, "00:01"}, TimeCase{1, "00:01"},
                                           TimeCase{0, "00:00"}, TimeCase{-5, "00:00"}, TimeCase{30 * 3600, "60:00"}));

class PropUITest : public BattleTest {
protected:
    PropUITest() {
        auto asset = core::Resources::Load<core::TemplateAsset>("Scene/PropUI");
        EXPECT_TRUE(asset) << (errors().empty() ? "" : errors().back());
        if (asset) ui = core::Instantiate(*asset)->GetComponent<PropUICtrl>();
        EXPECT_NE(ui, nullptr);
        GameEvent::evtGameOver.AddListener(this, [this](GameOverOperationType op) { heard.push_back(op); });
        Frames(1);
    }
    ~PropUITest() override { GameEvent::evtGameOver.RemoveListener(this); }

    GameEntity* Request() {
        GameEntity* request = game().CreateEntity();
        request->isReviveInProp(true);
        request->AddReviveStatusInProp(true);
        return request;
    }
    std::string TimeShown() { return ui->timeText ? ui->timeText->GetText() : "<no text>"; }

    PropUICtrl* ui = nullptr;
    std::vector<GameOverOperationType> heard;
};

TEST_F(PropUITest, TheClockShowsOnEveryAnnouncementNotBefore) {
    ASSERT_NE(ui, nullptr);
    GameEntity* clock = game().CreateEntity();
    clock->isPropCtrl(true);
    clock->AddPropCtrlCurrentTime(3600);
    EXPECT_EQ(TimeShown(), "");
    clock->ReplacePropCtrlCurrentTime(3599);
    EXPECT_EQ(TimeShown(), "02:00");
    clock->ReplacePropCtrlCurrentTime(1789);
    EXPECT_EQ(TimeShown(), "01:00");
}

TEST_F(PropUITest, ARevivalRequestIsTakenAndCountsFiveSecondsBeforeTheRevive) {
    ASSERT_NE(ui, nullptr);
    GameEntity* request = Request();
    EXPECT_TRUE(request->isDestroy());
    std::vector<std::string> steps;
    for (int frame = 0; frame < 6 * 30 && heard.empty(); ++frame) {
        if (steps.empty() || steps.back() != ui->shownStep()) steps.push_back(ui->shownStep());
        Frames(1);
    }
    EXPECT_EQ(steps, (std::vector<std::string>{"5", "4", "3", "2", "1"}));
    EXPECT_EQ(heard, (std::vector<GameOverOperationType>{GameOverOperationType::revive}));
    EXPECT_EQ(ui->shownStep(), "");
    Frames(60);
    EXPECT_EQ(heard.size(), 1u);
}

TEST_F(PropUITest, ASecondRequestStartsTheCountdownAfreshAndRevivesOnce) {
    ASSERT_NE(ui, nullptr);
    Request();
    Frames(60);
    Request();
    Frames(4 * 30);
    EXPECT_TRUE(heard.empty()) << "the second request's countdown is still running";
    Frames(2 * 30);
    EXPECT_EQ(heard, (std::vector<GameOverOperationType>{GameOverOperationType::revive}));
}

}  // namespace
