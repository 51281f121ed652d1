// The level strip and banner and the locked-box notice on their templates, driven by the events
// the scene raises.
#include <gtest/gtest.h>

#include <string>

#include "game/data/GlobalPersistanceData.h"
#include "game/data/RewardFixture.h"
#include "game/frame/GameEvent.h"
#include "game/modes/idletd/JumpPanel.h"
#include "game/modes/idletd/LevelPanel.h"
#include "platform/core/Template.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace {

// Checks the level strip, its banner and the locked-box notice by raising game events and reading
// texts, active flags, alpha and bar fill. The bar's stops and wave texts are static functions,
// tested here without a scene. The fixture registers the panel types, loads a small text table and
// puts each template under a canvas; tests then raise an event and run frames until the tween it
// starts has finished. Colours and layout are not looked at.
TEST(LevelPanelRulesTest, BarStopsAndWaveTexts) {
    struct Case {
        int curLevel, level, wave;
        float fill;
        int text;
    };
    // Within one level the bar stands at 0, 0.368 and 0.681 for waves 1 to 3. A differing level,
    // higher or lower, gives a full bar, which is the first half of the level change. Wave 4 has
    // no stop and no text, so both results are 0.
    const Case cases[] = {{4, 4, 1, 0.0f, 329}, {4, 4, 2, 0.368f, 330}, {4, 4, 3, 0.681f, 331},
                          {4, 5, 1, 1.0f, 329}, {4, 3, 1, 1.0f, 329},   {4, 4, 4, 0.0f, 0}};
    for (const Case& c : cases) {
        EXPECT_FLOAT_EQ(LevelPanel::TargetFill(c.curLevel, c.level, c.wave), c.fill) << c.level << "/" << c.wave;
        EXPECT_EQ(LevelPanel::WaveTextId(c.wave), c.text) << c.wave;
    }
}

// Holds what the panel tests share: the canvas the panels hang under, the tween engine that moves
// their alpha and fill, and a count of requests for the leave confirmation.
class TowerDefencePanelsTest : public reward_test::RewardTest {
protected:
    TowerDefencePanelsTest() {
        RegisterLevelPanelType();
        RegisterJumpPanelType();
        TankGameData tables = profile_test::SmallTables();
        // The ids are those the panels look up, and {0} takes the value raised with the event: row
        // 342 with "15" reads "Unlocks at level 15".
        tables._TextConfig = {reward_test::TitleRow("342", "Unlocks at level {0}"),
                              reward_test::TitleRow("346", "Go"),
                              reward_test::TitleRow("330", "Level {0} wave 2"),
                              reward_test::TitleRow("329", "Level {0} wave 1"),
                              reward_test::TitleRow("324", "Held"),
                              reward_test::TitleRow("325", "Broken"),
                              reward_test::TitleRow("343", "Level")};
        UseTables(tables);
        canvas = core::GameObject::CreateWith<ui::RectTransform>("Canvas");
        canvas->AddComponent<ui::Canvas>();
        GameEvent::showBackConfirmPanel.AddListener(this, [this] { ++confirms; });
    }
    // The event outlives the fixture and its listener captures this, so without the removal a
    // later raise would write to a destroyed object.
    ~TowerDefencePanelsTest() override { GameEvent::showBackConfirmPanel.RemoveListener(this); }

    // Returns null when the template can't be loaded. ASSERT macros need a void function, so the
    // failure is recorded with EXPECT here and callers must assert on the pointer before using it.
    template <typename T>
    T* Make(const char* path) {
        auto asset = core::Resources::Load<core::TemplateAsset>(path);
        EXPECT_TRUE(asset) << path;
        if (!asset) return nullptr;
        core::GameObject* go = core::Instantiate(*asset, canvas->transform());
        // One frame passes before the component is handed out, so its start-up work is done when
        // the test reads it: the notice has hidden itself and set its button text.
        Frames(1);
        return go->GetComponent<T>();
    }

    core::GameObject* canvas = nullptr;
    int confirms = 0;
    tween::TweenEngine tweens;
};

TEST_F(TowerDefencePanelsTest, LockedBoxNoticeShowsTheLevelAndLeadsToTheLeaveConfirmation) {
    auto* notice = Make<JumpPanel>("UIPrefab/JumpPanel");
    ASSERT_NE(notice, nullptr);
    EXPECT_FALSE(notice->gameObject()->activeSelf());
    EXPECT_EQ(notice->jumpBtnTxt->text, "Go");
    GameEvent::showJumpPanel.Raise("342", "15");
    EXPECT_TRUE(notice->gameObject()->activeSelf());
    EXPECT_EQ(notice->des->text, "Unlocks at level 15");
    // The notice is active at once but still transparent. The fade needs frames to run, and 12 of
    // them are enough for it to reach 1.
    EXPECT_EQ(notice->canvasGroup->alpha, 0.0f);
    Frames(12);
    EXPECT_EQ(notice->canvasGroup->alpha, 1.0f);
    GameEvent::showJumpPanel.Raise("342", "8");  // a second drop fades in again with its own text
    EXPECT_EQ(notice->canvasGroup->alpha, 0.0f);
    EXPECT_EQ(notice->des->text, "Unlocks at level 8");
    Frames(12);
    notice->jumpBtn->Press();
    EXPECT_EQ(confirms, 1);
    EXPECT_FALSE(notice->gameObject()->activeSelf());  // at once
    GameEvent::showJumpPanel.Raise("342", "2");
    Frames(12);
    notice->bgBtn->Press();
    EXPECT_TRUE(notice->gameObject()->activeSelf());  // the backdrop fades it out over 0.2 s
    Frames(8);
    EXPECT_FALSE(notice->gameObject()->activeSelf());
    // Closing by the backdrop asks for nothing: the count is still the one from the jump button.
    EXPECT_EQ(confirms, 1);
}

TEST_F(TowerDefencePanelsTest, LevelStripFollowsWavesAndEmptiesAtANewLevel) {
    // The saved level has to be in place before the panel is made, because the panel takes its
    // first texts from it: 4 and, for the next level, 5.
    GlobalPersistanceData::SetIdleTDLevelAndWave(4, 1);
    auto* panel = Make<LevelPanel>("UIPrefab/LevelPanel");
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->progressBg->activeSelf());
    EXPECT_EQ(panel->curLvTxt->text, "4");
    EXPECT_EQ(panel->nextLvTxt->text, "5");
    EXPECT_EQ(panel->successTxt->text, "Held");
    // A loss shows the failure text and hides the other two, so one banner text is visible at a
    // time.
    GameEvent::onLevelSuccess.Raise(false);
    EXPECT_TRUE(panel->faildTxtContent->activeSelf());
    EXPECT_FALSE(panel->successTxtContent->activeSelf());
    EXPECT_FALSE(panel->levelTxtContent->activeSelf());
    Frames(20);
    EXPECT_FLOAT_EQ(panel->curLvPopBg->alpha, 1.0f);
    Frames(30 * 3 + 15);
    EXPECT_FLOAT_EQ(panel->curLvPopBg->alpha, 0.0f);  // held 3 s after a loss, then faded
    GameEvent::onLevelChange.Raise(4, 1);             // the saved level's first wave leaves the bar empty
    // At 30 frames a second, 31 frames are just over one second, enough for the bar's tween to
    // finish.
    Frames(31);
    EXPECT_FLOAT_EQ(panel->lvProSliderImg->GetFillAmount(), 0.0f);
    GameEvent::onLevelChange.Raise(4, 2);
    EXPECT_EQ(panel->levelDesTxt->text, "Level 4 wave 2");
    EXPECT_EQ(panel->countTxt->text, "4");
    EXPECT_TRUE(panel->levelTxtContent->activeSelf());
    Frames(31);
    EXPECT_NEAR(panel->lvProSliderImg->GetFillAmount(), 0.368f, 1e-4f);
    // A new level changes both numbers at once, while the bar still has to run from 0.368 to full
    // before it empties.
    GameEvent::onLevelChange.Raise(5, 1);
    EXPECT_EQ(panel->curLvTxt->text, "5");
    EXPECT_EQ(panel->nextLvTxt->text, "6");
    Frames(15);
    EXPECT_GT(panel->lvProSliderImg->GetFillAmount(), 0.5f);  // on its way to full
    Frames(16);
    EXPECT_FLOAT_EQ(panel->lvProSliderImg->GetFillAmount(), 0.0f);  // full, then empty for level 5
}

}  // namespace
