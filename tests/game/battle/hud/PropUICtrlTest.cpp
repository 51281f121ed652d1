// The timed battlefield's clock display and its revive countdown: minutes and seconds, then the
// bare seconds with the pulse; five images over one frame and 4.8 s with four ticks, then the
// revive; and no revive for a death too close to the end.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/BattleFixture.h"
#include "game/battle/hud/PropUICtrl.h"
#include "game/frame/AudioController.h"
#include "game/frame/GameEvent.h"
#include "platform/core/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace {

using battle_test::BattleTest;
using Mode = GlobalPersistanceData::GameMode;

// One remaining time in ticks, with the text and the pulse state it should give.
struct TimeCase {
    int ticks;
    const char* shown;
    bool pulse;
};

class PropUIClockTextTest : public ::testing::TestWithParam<TimeCase> {};

TEST_P(PropUIClockTextTest, MinutesAndSecondsThenTheBareLastTen) {
    const PropUICtrl::Shown shown = PropUICtrl::ClockText(GetParam().ticks);
    EXPECT_EQ(shown.text, GetParam().shown);
    EXPECT_EQ(shown.pulse, GetParam().pulse);
}

// Ticks become whole seconds, 30 to one, rounded down: 3700 is 123 s or 02:03. The switch to bare
// digits lies between 330, still 11 s, and 329, which is 10 s and pulses. Times below zero show as
// 0.
INSTANTIATE_TEST_SUITE_P(Cases, PropUIClockTextTest,
                         ::testing::Values(TimeCase{3700, "02:03", false}, TimeCase{1950, "01:05", false},
                                           TimeCase{1800, "01:00", false}, TimeCase{330, "00:11", false},
                                           TimeCase{329, "10", true}, TimeCase{29, "0", true}, TimeCase{0, "0", true},
                                           TimeCase{-4, "0", true}));

// Holds the display, a clock entity to drive it and a record of the game-over events it raises.
// The tween engine is a member, so it exists before the constructor body loads the display.
class PropUITest : public BattleTest {
protected:
    PropUITest() {
        GlobalPersistanceData::CurrentGameMode = Mode::HighLevel;
        // EXPECT with a null check, because ASSERT cannot be used in a constructor. The tests
        // therefore begin by asserting ui themselves.
        auto asset = core::Resources::Load<core::TemplateAsset>("Scene/PropUI");
        EXPECT_TRUE(asset) << (errors().empty() ? "" : errors().back());
        if (asset) ui = core::Instantiate(*asset)->GetComponent<PropUICtrl>();
        EXPECT_NE(ui, nullptr);
        // The listener captures this, so the destructor has to remove it; otherwise a later event
        // would call into a fixture that is gone.
        GameEvent::evtGameOver.AddListener(this, [this](GameOverOperationType op) { heard.push_back(op); });
        Frames(1);
        // The clock is created after the display's first frame and starts at 3600 ticks, two
        // minutes.
        clock = game().CreateEntity();
        clock->isPropCtrl(true);
        clock->AddPropCtrlCurrentTime(3600);
    }
    ~PropUITest() override { GameEvent::evtGameOver.RemoveListener(this); }

    // Builds the entity that asks for a revive. The display answers within this call, as the tests
    // check right after it without a frame.
    GameEntity* Request() {
        GameEntity* request = game().CreateEntity();
        request->isReviveInProp(true);
        request->AddReviveStatusInProp(true);
        return request;
    }
    // Plays of the tick in progress.
    [[nodiscard]] int SecondSounds() {
        auto& plays = AudioController::Instance().AudioDictionary;
        auto it = plays.find("second");
        return it == plays.end() ? 0 : it->second - 1;  // 1 + the plays in progress
    }
    // Exactly 1 counts as shown; a half-faded or missing overlay does not.
    [[nodiscard]] bool OverlayShown() const { return ui->canvas1 && ui->canvas1->alpha == 1.0f; }

    tween::TweenEngine tweens{*engine};
    PropUICtrl* ui = nullptr;
    GameEntity* clock = nullptr;
    std::vector<GameOverOperationType> heard;
};

TEST_F(PropUITest, TheClockShowsWhatIsLeftAndPulsesInTheLastTenSeconds) {
    ASSERT_NE(ui, nullptr);
    EXPECT_EQ(ui->canvasGroup->alpha, 1.0f);
    clock->ReplacePropCtrlCurrentTime(1950);
    EXPECT_EQ(ui->text->GetText(), "01:05");
    EXPECT_FALSE(ui->proCtlAni->enabled());
    // A marker text: were the clock to redraw for 1955, which is still 65 s like 1950, the marker
    // would be overwritten.
    ui->text->SetText("untouched");
    clock->ReplacePropCtrlCurrentTime(1955);  // the same second: nothing to redraw
    EXPECT_EQ(ui->text->GetText(), "untouched");
    clock->ReplacePropCtrlCurrentTime(329);
    EXPECT_EQ(ui->text->GetText(), "10");
    EXPECT_TRUE(ui->proCtlAni->enabled());
}

TEST_F(PropUITest, TheRevivalCountdownShowsFiveImagesTicksFourTimesAndRevivesAfterFourPointEightSeconds) {
    ASSERT_NE(ui, nullptr);
    GameEntity* request = Request();
    EXPECT_TRUE(request->isDestroy());
    EXPECT_TRUE(OverlayShown());
    std::vector<int> images;
    int ticks = 0, lastCount = SecondSounds(), frames = 0;
    // The limit of 300 frames, 10 s, turns a countdown that never revives into a failed check
    // instead of an endless loop.
    while (heard.empty() && frames < 10 * 30) {
        Frames(1);
        ++frames;
        // Keeps an image only when it differs from the last one kept, so each is listed once
        // however many frames it stays. Negative means no image.
        if (ui->shownImage() >= 0 && (images.empty() || images.back() != ui->shownImage()))
            images.push_back(ui->shownImage());
        const int count = SecondSounds();
        // Only a rise is a new tick. The count falls again when a play ends, and that must not be
        // subtracted.
        if (count > lastCount) ticks += count - lastCount;
        lastCount = count;
    }
    EXPECT_EQ(images, (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(ticks, 4);
    // One frame, then 0.8 s and four steps of 1 s: 145 frames.
    EXPECT_NEAR(frames, 1 + 144, 1);
    EXPECT_EQ(heard, (std::vector<GameOverOperationType>{GameOverOperationType::revive}));
    EXPECT_FALSE(OverlayShown());
}

// 90 ticks are 3 s, less than the 4.8 s the countdown needs. It starts all the same, and it is the
// clock reaching zero that must end it without a revive.
TEST_F(PropUITest, ADeathThreeSecondsBeforeTheEndGetsNoRevive) {
    ASSERT_NE(ui, nullptr);
    clock->ReplacePropCtrlCurrentTime(90);
    Request();
    EXPECT_TRUE(ui->countingDown());
    // Lowers the clock by one tick per frame, so clock and countdown advance at the same pace.
    for (int cd = 89; cd >= 0; --cd) {
        clock->ReplacePropCtrlCurrentTime(cd);
        Frames(1);
    }
    EXPECT_FALSE(ui->countingDown());
    EXPECT_TRUE(heard.empty());
    // Three more seconds outlast both the rest of the 4.8 s and the overlay's delay, so a late
    // revive would be caught.
    Frames(3 * 30);
    EXPECT_TRUE(heard.empty());
    EXPECT_FALSE(OverlayShown()) << "the overlay goes 2 s after the last second began";
}

}  // namespace
