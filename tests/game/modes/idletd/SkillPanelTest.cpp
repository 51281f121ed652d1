// The boost panel on its template: the time left on a running boost's button and bar, the
// factor it switches (from the first frame when a saved boost still runs), its end, and the tip.
#include <gtest/gtest.h>

#include <memory>

#include "game/data/GlobalPersistanceData.h"
#include "game/data/RewardFixture.h"
#include "game/modes/idletd/SkillPanel.h"
#include "game/services/AdMgr.h"
#include "game/services/IAP_Ad.h"
#include "game/services/PlatformFactory.h"
#include "platform/core/Template.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace {

// The tests load SkillPanel's own template, press its video buttons and compare the texts, bars
// and global factors it leaves. The platform double here reports a loaded reward video, so a press
// leaves a pending token, and the test reports the video's success itself with that token. Time
// moves in two ways: frames drive the panel's ticker, and the test clock is moved on between them.
// The two factors are static and outlive a panel, so they are set to 1 before and after each test.
class VideoPlatform final : public PlatformFactory {
public:
    bool isRewardLoaded() override { return true; }
};

TEST(SkillPanelRulesTest, TimeLeftReadsWholeMinutesAndSeconds) {
    struct Case {
        float left;
        const char* shown;
    };
    // Fractions are cut, never rounded up: 299.967 becomes 299 = 4 * 60 + 59, and 0.5 already
    // reads as zero. There is no hours part, so 3600 s reads as 60 minutes.
    for (const Case& c : {Case{299.967f, "04 : 59"}, Case{900, "15 : 00"}, Case{59.5f, "00 : 59"},
                          Case{0.5f, "00 : 00"}, Case{1199.9f, "19 : 59"}, Case{3600, "60 : 00"}})
        EXPECT_EQ(SkillPanel::FormatLeft(c.left), c.shown) << c.left;
}

class SkillPanelTest : public reward_test::RewardTest {
protected:
    SkillPanelTest() {
        // The type is registered before Make instantiates the template, which carries a SkillPanel
        // component.
        RegisterSkillPanelType();
        TankGameData tables = profile_test::SmallTables();
        // The last test compares the tip on screen with these two titles.
        tables._TextConfig = {reward_test::TitleRow("337", "Double damage"),
                              reward_test::TitleRow("338", "Double coins")};
        UseTables(tables);
        canvas = core::GameObject::CreateWith<ui::RectTransform>("Canvas");
        canvas->AddComponent<ui::Canvas>();
        core::GameObject::CreateWith<ui::RectTransform>("Panel", canvas->transform());
        core::GameObject::CreateWith<ui::RectTransform>("Tips", canvas->transform());
        PlatformFactory::SetInstance(std::make_unique<VideoPlatform>());
        core::GameObject::Create("AdMgr")->AddComponent<AdMgr>();
        IAP_Ad::ResetForTests();
        // A factor of 1 means no boost, so a 2 seen later was set during the test.
        GlobalPersistanceData::criticalCoef = 1;
        GlobalPersistanceData::idleTDDropCoinCoef = 1;
    }
    ~SkillPanelTest() override {
        // The ad state, the platform and both factors are global; left as they are, a doubled
        // factor or a pending token would leak into the next test.
        IAP_Ad::ResetForTests();
        PlatformFactory::SetInstance(nullptr);
        GlobalPersistanceData::criticalCoef = 1;
        GlobalPersistanceData::idleTDDropCoinCoef = 1;
    }

    // Runs one frame after instantiating, so callers see the panel with its first-frame work done.
    // A missing template is recorded as a failure and gives null, which callers must check before
    // using the panel.
    SkillPanel* Make() {
        auto asset = core::Resources::Load<core::TemplateAsset>("UIPrefab/SkillPanel");
        EXPECT_TRUE(asset);
        if (!asset) return nullptr;
        core::GameObject* go = core::Instantiate(*asset, canvas->transform());
        Frames(1);
        return go->GetComponent<SkillPanel>();
    }
    // One second of the scene (its ticker fires at its end), then of the wall clock.
    void Second(int n = 1) {
        for (int i = 0; i < n; ++i) {
            Frames(30);
            clock.Advance(1);
        }
    }
    // Plays one whole video: the press opens the request, the success call answers it with the
    // same token, and one frame follows. The assertion leaves just this helper, so the calling
    // test goes on after a failure here.
    void Watch(SkillPanel* panel, int boost) {
        (boost == 1 ? panel->skillItemBtn1 : panel->skillItemBtn2)->Press();
        ASSERT_NE(IAP_Ad::PendingToken(), 0u);
        IAP_Ad::ADPlaySuccess(IAP_Ad::PendingToken());
        Frames(1);
    }
    // A reference that is not set counts as hidden, in both overloads.
    static bool Shown(const core::Ref<core::GameObject>& go) { return go && go->activeSelf(); }
    static bool Shown(const core::Ref<ui::CanvasGroup>& g) { return g && g->gameObject()->activeSelf(); }

    core::GameObject* canvas = nullptr;
    tween::TweenEngine tweens;
};

TEST_F(SkillPanelTest, OneCoinVideoRunsFiveMinutesOnTheButtonThenEnds) {
    SkillPanel* panel = Make();
    ASSERT_NE(panel, nullptr);
    EXPECT_FALSE(Shown(panel->timeBg2));
    Watch(panel, 2);
    EXPECT_EQ(GlobalPersistanceData::idleTDDropCoinCoef, 2);
    // The coin video must leave the damage factor alone.
    EXPECT_EQ(GlobalPersistanceData::criticalCoef, 1.0f);
    EXPECT_TRUE(Shown(panel->timeBg2));  // at once, before the first tick
    Second();
    EXPECT_EQ(panel->timeTxt2->text, "04 : 59");
    // Five minutes fill a quarter and fifteen fill three quarters, so a full bar stands for 20
    // minutes: 300 / 1200 = 0.25.
    EXPECT_NEAR(panel->progress2->GetFillAmount(), 0.25f, 0.001f);
    // Second moves the clock after its frames, so the 300th tick comes before the 300th step of
    // the clock and the boost still holds. The next tick sees the full five minutes gone.
    Second(299);
    EXPECT_EQ(GlobalPersistanceData::idleTDDropCoinCoef, 2);  // its last second
    Second();
    EXPECT_EQ(GlobalPersistanceData::watchDoubleCoinSkillCount(), 0);
    EXPECT_EQ(GlobalPersistanceData::idleTDDropCoinCoef, 1);
    EXPECT_FALSE(Shown(panel->timeBg2));
}

TEST_F(SkillPanelTest, ThreeDamageVideosMakeOneRunOfFifteenMinutes) {
    SkillPanel* panel = Make();
    ASSERT_NE(panel, nullptr);
    for (int i = 0; i < 3; ++i) Watch(panel, 1);
    EXPECT_EQ(GlobalPersistanceData::watchDoubleDamageSkillCount(), 3);
    // The videos add time, not strength: three runs of 300 s make 900 s, while the factor stays 2.
    EXPECT_EQ(GlobalPersistanceData::criticalCoef, 2.0f);
    Second();
    EXPECT_EQ(panel->timeTxt1->text, "14 : 59");
    EXPECT_NEAR(panel->progress1->GetFillAmount(), 0.75f, 0.001f);
    EXPECT_TRUE(Shown(panel->timeBg1));
}

TEST_F(SkillPanelTest, ASavedBoostWithTimeLeftWorksFromTheFirstFrameAfterARestart) {
    // The start time is written straight to the saved data, so no video or panel is needed before
    // the restart.
    GlobalPersistanceData::SetDoubleDamageSkillStartTime();
    clock.Advance(100);
    Restart();
    // With the factor back at 1, the 2 checked below can come from nothing but the new panel.
    GlobalPersistanceData::criticalCoef = 1;  // a new launch
    SkillPanel* panel = Make();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(GlobalPersistanceData::criticalCoef, 2.0f);
    EXPECT_TRUE(Shown(panel->timeBg1));
    // 300 - 100 = 200 s left, which is 3 * 60 + 20. The single frame inside Make has to be enough,
    // as no tick is waited for.
    EXPECT_EQ(panel->timeTxt1->text, "03 : 20");
    EXPECT_EQ(GlobalPersistanceData::idleTDDropCoinCoef, 1);
}

TEST_F(SkillPanelTest, ABoostRunOutWhileAwayEndsAtTheFirstLook) {
    GlobalPersistanceData::SetDoubleCoinSkillStartTime();
    // One second more than a single run of 300 s.
    clock.Advance(301);
    Restart();
    SkillPanel* panel = Make();
    ASSERT_NE(panel, nullptr);
    EXPECT_EQ(GlobalPersistanceData::idleTDDropCoinCoef, 1);
    EXPECT_EQ(GlobalPersistanceData::watchDoubleCoinSkillCount(), 0);
    EXPECT_FALSE(Shown(panel->timeBg2));
}

TEST_F(SkillPanelTest, OneTipAfterAMinuteForHalfAMinuteAndAVideoPressHidesIt) {
    SkillPanel* panel = Make();
    ASSERT_NE(panel, nullptr);
    // The tip is due on the 60th tick, so 59 must not show it.
    Second(59);
    EXPECT_FALSE(panel->isShowTip);
    Second();
    ASSERT_TRUE(panel->isShowTip);
    EXPECT_NE(Shown(panel->skillTipBg1), Shown(panel->skillTipBg2));  // one tip at a time
    // Either boost may be the one advertised, so the test reads which tip is up and expects the
    // matching title.
    const bool damage = Shown(panel->skillTipBg1);
    EXPECT_EQ((damage ? panel->tipTxt1 : panel->tipTxt2)->text, damage ? "Double damage" : "Double coins");
    // The tip holds through 29 ticks and goes on the 30th.
    Second(29);
    EXPECT_TRUE(panel->isShowTip);
    Second();
    EXPECT_FALSE(panel->isShowTip);
    EXPECT_FALSE(Shown(panel->skillTipBg1) || Shown(panel->skillTipBg2));
    // The wait starts over once a tip has gone, so a full minute brings the next one.
    Second(60);
    ASSERT_TRUE(panel->isShowTip);
    // The press alone must hide the tip: no frame is run and no video success is reported before
    // the checks.
    panel->skillItemBtn2->Press();
    EXPECT_FALSE(panel->isShowTip);
    EXPECT_FALSE(Shown(panel->skillTipBg1) || Shown(panel->skillTipBg2));
}

}  // namespace
