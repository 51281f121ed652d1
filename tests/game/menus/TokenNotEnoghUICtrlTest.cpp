// The not-enough-currency prompt on its template: its look per currency, the coin
// video paying once and closing, the gem video through the reward pop-up, and the
// prompt's own 60 s cooldown.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/data/ProfileStore.h"
#include "game/data/RewardFixture.h"
#include "game/data/SaveKeys.h"
#include "game/frame/PanelMgr.h"
#include "game/frame/TextView.h"
#include "game/frame/TextViewTypes.h"
#include "game/menus/TokenNotEnoghUICtrl.h"
#include "game/services/AdMgr.h"
#include "game/services/IAP_Ad.h"
#include "game/services/PlatformFactory.h"
#include "platform/ui/RectTransform.h"

namespace {

// Opens the prompt from its template on a small canvas, reports a video as watched, and checks
// what the profile and the prompt show afterwards. Open passes the currency, a press on the video
// button leaves a pending token in IAP_Ad, and VideoWatched reports that token as a success. Coins
// are paid at that report, while gems wait until the reward pop-up is left. The platform and
// IAP_Ad state are static, so the fixture puts them in place before a test and clears them after
// it.
class VideoPlatform final : public PlatformFactory {
public:
    bool isRewardLoaded() override { return true; }
};

class TokenNotEnoghTest : public reward_test::RewardTest {
protected:
    TokenNotEnoghTest() {
        RegisterTextViewTypes();
        TankGameData tables = profile_test::SmallTables();
        // The coin case expects the text of row 42 and the gem case that of row 41, so swapped
        // messages would fail the first test.
        tables._TextConfig = {reward_test::TitleRow("191", "Video"), reward_test::TitleRow("42", "Short of coins"),
                              reward_test::TitleRow("41", "Short of gems")};
        UseTables(tables);
        auto* canvas = core::GameObject::CreateWith<ui::RectTransform>("Canvas");
        canvas->AddComponent<ui::Canvas>();
        core::GameObject::CreateWith<ui::RectTransform>("Panel", canvas->transform());
        core::GameObject::CreateWith<ui::RectTransform>("Tips", canvas->transform());
        Back();
        PlatformFactory::SetInstance(std::make_unique<VideoPlatform>());
        core::GameObject::Create("AdMgr")->AddComponent<AdMgr>();
        IAP_Ad::ResetForTests();
    }
    ~TokenNotEnoghTest() override {
        IAP_Ad::ResetForTests();
        PlatformFactory::SetInstance(nullptr);
    }
    TokenNotEnoghUICtrl* Open(std::vector<std::any> args) {
        auto* prompt = PanelMgr::Instance().OpenPanel<TokenNotEnoghUICtrl>(TokenNotEnoghUICtrl::kResource, args);
        Frames(1);
        return prompt;
    }
    void VideoWatched() {
        // An ASSERT in a helper returns from the helper only; with no video pending, no success is
        // reported and the test goes on to fail at its own checks.
        ASSERT_NE(IAP_Ad::PendingToken(), 0u);
        IAP_Ad::ADPlaySuccess(IAP_Ad::PendingToken());
        Frames(1);
    }
    // Open or closed is judged by the canvas group, not by whether the object exists: full alpha
    // and input must both be there.
    static bool Showing(TokenNotEnoghUICtrl* p) { return p->CanvasGrp->alpha == 1.0f && p->CanvasGrp->interactable; }
};

TEST_F(TokenNotEnoghTest, ShowsTheShortCurrency) {
    struct Case {
        std::vector<std::any> args;
        const char* message;
        const char* amount;
        const char* icon;
    };
    const Case cases[] = {
        {{CostType::Coin}, "Short of coins", "1000", "UI/shop/金币1"},
        {{CostType::Gem}, "Short of gems", "25", "UI/shop/钻石1"},
        {{}, "Short of coins", "1000", "UI/shop/金币1"},  // no argument reads as coins
    };
    for (const Case& c : cases) {
        TokenNotEnoghUICtrl* p = Open(c.args);
        ASSERT_NE(p, nullptr);
        EXPECT_TRUE(Showing(p));
        EXPECT_EQ(p->TokenNotEnoghText->text->text, c.message);
        EXPECT_EQ(p->countTXT->text, c.amount);
        EXPECT_EQ(p->rewardImg->sprite, c.icon);
        p->Hide();
        // No frame runs after Hide, so input has to be cut off at once.
        EXPECT_FALSE(p->CanvasGrp->interactable);
    }
}

TEST_F(TokenNotEnoghTest, TheCoinVideoPaysOnceThenCoolsDownForAMinute) {
    TokenNotEnoghUICtrl* p = Open({CostType::Coin});
    p->watchAdBt->Press();
    VideoWatched();
    EXPECT_EQ(Coins(), 1000);
    EXPECT_FALSE(Showing(p));
    EXPECT_TRUE(profile::Values().Exists(savekeys::kLastWatchTime_TokenNotEnoghUICtrl));
    EXPECT_EQ(IAP_Ad::PendingToken(), 0u);
    // The pending token is already 0, so a report for token 1 has no video to pay for.
    IAP_Ad::ADPlaySuccess(1);  // a repeated report pays nothing more
    EXPECT_EQ(Coins(), 1000);

    // Reopened within the minute: the countdown, and no video.
    clock.Advance(20);
    p = Open({CostType::Coin});
    EXPECT_TRUE(p->isTimming);
    EXPECT_TRUE(p->timmingTxt->gameObject()->activeSelf());
    // 60 s of cooldown less the 20 s that passed leave 40.
    EXPECT_EQ(p->timmingTxt->text, "40");
    EXPECT_FALSE(p->watchAdBt->interactable);
    p->watchAdBt->Press();
    EXPECT_EQ(IAP_Ad::PendingToken(), 0u);

    // 20 + 40 s completes the minute; the frames after it let the open prompt notice, without
    // being opened again.
    clock.Advance(40);
    Frames(31);
    EXPECT_FALSE(p->isTimming);
    EXPECT_FALSE(p->timmingTxt->gameObject()->activeSelf());
    EXPECT_TRUE(p->watchAdBt->interactable);
}

TEST_F(TokenNotEnoghTest, TheGemVideoPaysThroughThePopUp) {
    TokenNotEnoghUICtrl* p = Open({CostType::Gem});
    p->watchAdBt->Press();
    VideoWatched();
    EXPECT_EQ(Gems(), 0);  // granted when the pop-up is left
    // The cooldown is saved with the payment, not with the end of the video, so it has not begun
    // while the pop-up is open.
    EXPECT_FALSE(profile::Values().Exists(savekeys::kLastWatchTime_TokenNotEnoghUICtrl));
    Continue();
    EXPECT_EQ(Gems(), 25);
    EXPECT_FALSE(Showing(p));
    EXPECT_TRUE(profile::Values().Exists(savekeys::kLastWatchTime_TokenNotEnoghUICtrl));
}

}  // namespace
