// Routine host: countdown texts and fills, delayed actions, routines by name.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "game/frame/GameEvent.h"
#include "game/frame/MonoCtl.h"
#include "game/frame/TTUIPage.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"

namespace {

// Minutes never roll over into hours: 3725 is 62 * 60 + 5. Negative input follows truncating
// division, so -65 splits into -1 and -5, and the sign counts towards the width of two.
TEST(MonoCtlFormatTest, MinutesAndSecondsPaddedToTwo) {
    struct Case {
        int seconds;
        const char* text;
    };
    const Case cases[] = {{3725, "62:05"},  {0, "00:00"},  {59, "00:59"}, {60, "01:00"},
                          {6000, "100:00"}, {-1, "00:-1"}, {-65, "-1:-5"}};
    for (const Case& c : cases) EXPECT_EQ(MonoCtl::FormatCountdown(c.seconds), c.text) << c.seconds;
}

// Widget texts and callbacks go into one log, so a test can compare their order as well as their
// content.
class MonoCtlTest : public testing_support::EngineTest {
protected:
    MonoCtlTest() {
        text = core::GameObject::CreateWith<ui::RectTransform>("txt")->AddComponent<ui::Text>();
        img = core::GameObject::CreateWith<ui::RectTransform>("img")->AddComponent<ui::Image>();
        adImg = core::GameObject::CreateWith<ui::RectTransform>("ad")->AddComponent<ui::Image>();
        // The event is shared and the handler captures this fixture, so the destructor has to
        // remove it under the same key.
        GameEvent::eventTankUpgradeSuccess.AddListener(this, [this](int tank, TankUpgradeState s) {
            log.push_back("done " + std::to_string(tank) + " " + std::to_string(static_cast<int>(s)));
        });
    }
    ~MonoCtlTest() override { GameEvent::eventTankUpgradeSuccess.RemoveListener(this); }

    // Runs frames, noting each new text of the widget (callbacks note themselves).
    void Run(int frames) {
        // Goes frame by frame so that no text in between is missed. The note comes after the
        // frame, so a callback is logged ahead of a text written in that same frame.
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            Note();
        }
    }
    // Logs changes only; a text rewritten with the same value leaves no entry. It reads the widget
    // directly, so a test that destroys the text must put another in its place before calling
    // this.
    void Note() {
        if (text->text != last) log.push_back(last = text->text);
    }

    ui::Text* text = nullptr;
    ui::Image* img = nullptr;
    ui::Image* adImg = nullptr;
    std::string last;
    std::vector<std::string> log;
};

// The three numbers are remaining seconds, total seconds and the extra that only the ad fill
// counts. Reaching zero is not yet success: the event waits one more tick.
TEST_F(MonoCtlTest, TankUpgradeCountdownFromZeroShowsZeroThenSucceedsASecondLater) {
    MonoCtl::Instance().TankUpgradePage_StartTimming(3, img, adImg, text, 0, 0, 0);
    Note();
    EXPECT_EQ(log, (std::vector<std::string>{"00:00"}));
    // A total of 0 reads as finished instead of dividing by zero.
    EXPECT_FALSE(std::isnan(img->fillAmount));
    EXPECT_FLOAT_EQ(img->fillAmount, 1.0f);
    EXPECT_FLOAT_EQ(adImg->fillAmount, 1.0f);
    // About 30 frames make a second, so 20 frames fall short of the tick and 40 are past it.
    Run(20);
    EXPECT_EQ(log.size(), 1u);
    Run(20);
    EXPECT_EQ(log, (std::vector<std::string>{"00:00", "done 3 0"}));
    EXPECT_FALSE(MonoCtl::Instance().TankUpgradePage_Timming_Coroutine.Running());
}

TEST_F(MonoCtlTest, TankUpgradeCountdownTextsAndFills) {
    MonoCtl::Instance().TankUpgradePage_StartTimming(1, img, adImg, text, 3725, 4000, 100);
    Note();
    EXPECT_EQ(log.back(), "62:05");
    // The fill is the elapsed share: 275 / 4000 = 0.06875. The ad fill adds the extra 100 seconds
    // on top: 375 / 4000 = 0.09375.
    EXPECT_FLOAT_EQ(img->fillAmount, (4000.0f - 3725.0f) / 4000.0f);
    EXPECT_FLOAT_EQ(adImg->fillAmount, (4000.0f + 100.0f - 3725.0f) / 4000.0f);
    Run(31);
    EXPECT_EQ(log.back(), "62:04");
}

// The first widget stays at the text written on its start, which shows that its routine ended
// before a tick. Stopping also leaves the last text in place and does not clear it.
TEST_F(MonoCtlTest, StartingATankUpgradeCountdownReplacesTheRunningOne) {
    auto* other = core::GameObject::CreateWith<ui::RectTransform>("other")->AddComponent<ui::Text>();
    MonoCtl& ctl = MonoCtl::Instance();
    ctl.TankUpgradePage_StartTimming(1, img, adImg, other, 10, 10, 0);
    ctl.TankUpgradePage_StartTimming(2, img, adImg, text, 20, 20, 0);
    Run(31);
    EXPECT_EQ(other->text, "00:10");
    EXPECT_EQ(text->text, "00:19");
    ctl.TankUpgradePage_Stop_Timming();
    Run(31);
    EXPECT_EQ(text->text, "00:19");
}

TEST_F(MonoCtlTest, WidgetDestroyedMeanwhileIsLeftAlone) {
    MonoCtl::Instance().TankUpgradePage_StartTimming(1, img, adImg, text, 2, 2, 0);
    core::DestroyImmediate(text->gameObject());
    core::DestroyImmediate(img->gameObject());
    // Run reads this pointer, so the destroyed widget must be replaced first. The new one stays
    // empty, and the log therefore holds the success event alone.
    text = core::GameObject::CreateWith<ui::RectTransform>("fresh")->AddComponent<ui::Text>();
    // Two ticks down to zero and one more for the event take about 90 frames.
    Run(100);
    EXPECT_EQ(log, (std::vector<std::string>{"done 1 0"}));
}

TEST_F(MonoCtlTest, GeneralCountdownCallsBackFromZeroOnEveryTick) {
    struct Case {
        float remain;
        int ticks;  ///< after the first
        std::vector<std::string> expected;
    };
    // From 2.0 the ticks give 1, 0 and -1, with a callback on the last two. From 2.5 they give
    // 1.5, 0.5, -0.5 and -1.5; the text 00:00 already appears at 0.5, before any callback.
    const Case cases[] = {
        {2.0f, 3, {"00:02", "00:01", "cb", "00:00", "cb", "00:-1"}},
        // -0.5 truncates to 0: the callback comes with a second 00:00.
        {2.5f, 4, {"00:02", "00:01", "00:00", "cb", "cb", "00:-1"}},
    };
    for (const Case& c : cases) {
        // Clearing the remembered text along with the log lets the first text of each row be
        // logged, whatever the row before left behind.
        log.clear();
        last.clear();
        text->text.clear();
        MonoCtl& ctl = MonoCtl::Instance();
        ctl.StartTimming(c.remain, text, core::WaitSeconds{1.0f}, [this] { log.push_back("cb"); });
        Note();
        // Ten spare frames make sure the last tick has come but are too few for another. The stop
        // that follows is needed because the countdown runs on below zero and would write into the
        // next row.
        Run(30 * c.ticks + 10);
        ctl.StopTimming();
        EXPECT_EQ(log, c.expected) << c.remain;
    }
}

// Unlike the tank upgrade countdown, starting a general one leaves the earlier one running, and
// the stop reaches just the latest.
TEST_F(MonoCtlTest, StopTimmingStopsOnlyTheNewestGeneralCountdown) {
    auto* older = core::GameObject::CreateWith<ui::RectTransform>("older")->AddComponent<ui::Text>();
    MonoCtl& ctl = MonoCtl::Instance();
    ctl.StartTimming(50, older, core::WaitSeconds{1.0f}, {});
    ctl.StartTimming(50, text, core::WaitSeconds{1.0f}, {});
    ctl.StopTimming();
    Run(31);
    EXPECT_EQ(older->text, "00:49");
    EXPECT_EQ(text->text, "00:50");
}

TEST_F(MonoCtlTest, DelayedActionsAndSentRoutines) {
    MonoCtl& ctl = MonoCtl::Instance();
    ctl.InvokeEvent([this] { log.push_back("action"); }, 0.5f);
    ctl.InvokeEvent({}, 0.1f);            // nothing to run
    MonoCtl::SendEvent(core::Routine{});  // ignored
    // The log comes in as a parameter, not a capture: parameters are copied into the coroutine's
    // frame, while captures would live in a temporary lambda that is gone after this statement.
    MonoCtl::SendEvent([](std::vector<std::string>* out) -> core::Routine {
        out->push_back("sent");
        co_return;
    }(&log));
    // No frame has run yet, so a sent routine starts inside the call itself.
    EXPECT_EQ(log, (std::vector<std::string>{"sent"}));
    Frames(10);
    EXPECT_EQ(log.size(), 1u);
    Frames(10);
    EXPECT_EQ(log, (std::vector<std::string>{"sent", "action"}));
    // The further 40 frames show that the action runs once and does not repeat.
    Frames(40);
    EXPECT_EQ(log.size(), 2u);
}

// A type of its own, because pages are looked up by type and no other test may have shown this
// one.
class LaterPage : public TTUIPage {
public:
    LaterPage() : TTUIPage(UIType::Normal, UIMode::DoNothing, UICollider::None) {}
};

TEST_F(MonoCtlTest, ADelayedPageShowsOnceItsTimeHasPassedWithNoData) {
    TTUIPage::ResetForTests();
    MonoCtl::Instance().ShowPage<LaterPage>(1.0f);
    // One frame short of the second the page does not exist at all; it is not merely hidden.
    Frames(29);
    EXPECT_EQ(TTUIPage::GetPage<LaterPage>(), nullptr);
    Frames(2);
    LaterPage* page = TTUIPage::GetPage<LaterPage>();
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->isActive());
    EXPECT_FALSE(page->_data().has_value());
    TTUIPage::ResetForTests();
}

TEST_F(MonoCtlTest, RoutinesPauseWhileTimeStands) {
    MonoCtl::Instance().InvokeEvent([this] { log.push_back("action"); }, 0.5f);
    // Sixty frames would be two seconds at normal speed, four times the delay. None of it counts,
    // so the action still needs about 15 frames once time runs again.
    engine->SetTimeScale(0.0f);
    Frames(60);
    EXPECT_TRUE(log.empty());
    engine->SetTimeScale(1.0f);
    Frames(20);
    EXPECT_EQ(log.size(), 1u);
}

}  // namespace
