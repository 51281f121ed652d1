// The toast: "{0}" filled as plain text, its timing across repeated events, and
// its countdown ending with it.
#include <gtest/gtest.h>

#include <string>

#include "game/frame/GameEvent.h"
#include "game/frame/PopupFixture.h"
#include "game/frame/TipPanel.h"
#include "platform/ui/Text.h"

namespace {

using popup_test::PopupTest;

// Checks the toast in two parts: its static text filling from a table of cases, and a live panel
// on a canvas driven through events. Raising showTip picks a text by id, fills in the argument,
// makes the object active and starts a fade and a countdown. The fixture sets the tables and
// language and runs the panel's first frame before any event is raised. The tests then step the
// clock and read the visibility and alpha.
struct FillCase {
    const char* text;
    const char* parm;
    const char* expected;
};

class FillPlaceholderTest : public testing::TestWithParam<FillCase> {};

TEST_P(FillPlaceholderTest, ReplacesOnlyTheMarkAsPlainText) {
    EXPECT_EQ(TipPanel::FillPlaceholder(GetParam().text, GetParam().parm), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, FillPlaceholderTest,
                         testing::Values(FillCase{"{0} 金币", "30", "30 金币"},
                                         FillCase{"got {0}, then {0}", "5", "got 5, then 5"},
                                         FillCase{"no mark here", "5", "no mark here"},
                                         FillCase{"stray { and } braces", "5", "stray { and } braces"},
                                         FillCase{"{1} and {0}", "x", "{1} and x"}, FillCase{"{{0}}", "x", "{x}"},
                                         FillCase{"{0", "x", "{0"},
                                         FillCase{"{0}", "{0}", "{0}"},  // the argument is not read again
                                         FillCase{"", "x", ""}));

class TipPanelTest : public PopupTest {
protected:
    TipPanelTest() {
        auto tables = profile_test::SmallTables();
        tables._TextConfig = profile_test::Rows<TextConfig>(
            {{"41", "钻石不足", "", "Not enough gems"}, {"7", "获得 {0} 金币", "", "{0} coins"}});
        UseTables(tables);
        GlobalPersistanceData::SetCurrentLanguage(Language::CNSimple);
        auto asset = core::Resources::Load<core::TemplateAsset>("UIPrefab/TipPanel");
        core::GameObject* go = core::Instantiate(*asset, Canvas());
        toast = go->GetComponent<TipPanel>();
        Frames(1);  // its first frame hides it
    }
    // Active does not mean opaque: just after an event the toast counts as visible with an alpha
    // of 0.
    [[nodiscard]] bool Visible() const { return toast->gameObject()->activeSelf(); }
    [[nodiscard]] float Alpha() const { return toast->canvasGroup->alpha; }
    [[nodiscard]] std::string Text() const { return toast->des->GetText(); }

    TipPanel* toast = nullptr;
};

TEST_F(TipPanelTest, TheShippedToastFindsItsPartsAndStartsHidden) {
    ASSERT_NE(toast, nullptr);
    ASSERT_TRUE(toast->des);
    ASSERT_TRUE(toast->canvasGroup);
    EXPECT_FALSE(Visible());
}

TEST_F(TipPanelTest, ShowsTheTextFilledWithItsArgument) {
    GameEvent::showTip.Raise("7", "30");
    EXPECT_EQ(Text(), "获得 30 金币");
    // An empty argument leaves the mark in the text instead of removing it, whereas an id without
    // a row, such as 404 below, empties the whole text.
    GameEvent::showTip.Raise("7", "");
    EXPECT_EQ(Text(), "获得 {0} 金币");
    GameEvent::showTip.Raise("41", "30");
    EXPECT_EQ(Text(), "钻石不足");
    GameEvent::showTip.Raise("404", "30");
    EXPECT_EQ(Text(), "");
}

TEST_F(TipPanelTest, ARepeatedEventKeepsItUpUntilTwoSecondsAfterTheLastAndItIsGoneHalfASecondLater) {
    GameEvent::showTip.Raise("41", "");
    EXPECT_TRUE(Visible());
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);
    Seconds(0.3f);
    EXPECT_NEAR(Alpha(), 1.0f, 1e-5f);

    Seconds(0.7f);  // one second after the first
    GameEvent::showTip.Raise("41", "");
    EXPECT_FLOAT_EQ(Alpha(), 0.0f);  // it starts over
    // This 0.3 s and the next 1.6 s bring the clock to 1.9 s after the second event and 2.9 s
    // after the first, whose own two-second countdown would have started the fade by then.
    Seconds(0.3f);
    EXPECT_NEAR(Alpha(), 1.0f, 1e-5f);
    Seconds(1.6f);  // 2.5 s after the first event: the first countdown is gone
    EXPECT_TRUE(Visible());
    EXPECT_NEAR(Alpha(), 1.0f, 1e-5f);
    Seconds(0.2f);  // 2.1 s after the last: fading
    EXPECT_TRUE(Visible());
    EXPECT_LT(Alpha(), 1.0f);
    // Reaches 2.6 s after the second event, past the end of the half-second fade that began at 2.0
    // s.
    Seconds(0.5f);
    EXPECT_FALSE(Visible());
    EXPECT_NEAR(Alpha(), 0.0f, 1e-5f);
}

TEST_F(TipPanelTest, DestroyingTheToastEndsItsCountdownAndItsSubscription) {
    GameEvent::showTip.Raise("41", "");
    ASSERT_EQ(timers.activeCount(), 1u);
    core::DestroyImmediate(toast->gameObject());
    // No frame runs in between, so the destruction itself must cancel the countdown.
    EXPECT_EQ(timers.activeCount(), 0u);
    Seconds(3.0f);
    GameEvent::showTip.Raise("41", "");  // nobody listens any more
    Seconds(3.0f);
    EXPECT_TRUE(errors().empty());
}

TEST_F(TipPanelTest, ADestroyedSceneTakesTheToastAndItsCountdownWithIt) {
    GameEvent::showTip.Raise("41", "");
    engine->LoadScene(5);
    Seconds(3.0f);
    EXPECT_EQ(timers.activeCount(), 0u);
    EXPECT_TRUE(errors().empty());
}

TEST_F(TipPanelTest, AToastWithoutItsPartsIsReportedAndStillShowsAndHides) {
    core::GameObject* bare = core::GameObject::Create("bareToast");
    auto* panel = bare->AddComponent<TipPanel>();
    EXPECT_TRUE(ErrorContains("content/des"));
    // The first frame hides a new toast, so Show has to come after it.
    Frames(1);
    panel->Show("41", "");
    EXPECT_TRUE(bare->activeSelf());
    // Without a canvas group there is no fade to wait for: this toast is hidden at 2.1 s, when a
    // complete one is still fading.
    Seconds(2.1f);
    EXPECT_FALSE(bare->activeSelf());
}

}  // namespace
