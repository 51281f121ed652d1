// The in-match achievement pop-up: the newest tier only, once for the life of the profile,
// with its stars and title; nothing announced (and nothing marked) without a battle scene.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/BattleFixture.h"
#include "game/battle/hud/AchievementGameCtrl.h"
#include "game/data/MyAchievementData.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

using battle_test::BattleTest;
using A = MyAchievementData;

// Exercises the achievement pop-up against the profile data it reads and marks. That data is
// shared and outlives a test, so the fixture resets it on both sides. Make() loads the pop-up,
// ReachSecondKillTier() moves the kill counter, and the tests then call Announce() or ShowTip()
// and read back the tips flags, stars, texts and position. Make() is a separate step so that a
// test can also gather progress before a pop-up exists.
class AchievementTipTest : public BattleTest {
protected:
    AchievementTipTest() { A::ResetForTests(); }
    ~AchievementTipTest() override { A::ResetForTests(); }
    // Returns nothing because ASSERT macros need a void function; the results go into root and
    // popup.
    void Make() {
        auto asset = core::Resources::Load<core::TemplateAsset>("Scene/AchievementTip");
        ASSERT_TRUE(asset) << (errors().empty() ? "" : errors().back());
        root = core::Instantiate(*asset);
        popup = root->GetComponent<AchievementGameCtrl>();
        ASSERT_NE(popup, nullptr);
        // One frame starts the new component before a test uses it.
        Frames(1);
    }
    // The kill counter at the second tier's target.
    void ReachSecondKillTier() {
        const std::vector<int> targets = A::Targets(A::KillCount);
        ASSERT_GE(targets.size(), 2u);
        // The call adds to the counter, so only the distance to the target is passed; the counter
        // then stands exactly on the target, which already counts as reaching the tier.
        A::AddMyKillCount(targets[1] - A::Instance().MyKillCount().Value());
        ASSERT_EQ(A::GetMyKillCountLevel(), 2);
    }
    // A star counts only when its object is active and it carries the StartHave picture; empty
    // references are skipped.
    int LitStars() {
        int lit = 0;
        for (const auto& star : popup->StartsImages)
            if (star && star->gameObject()->activeSelf() && star->sprite == popup->StartHave) ++lit;
        return lit;
    }
    // Built after the base class has set up the engine and destroyed before it.
    tween::TweenEngine tweens{*engine};
    core::GameObject* root = nullptr;
    AchievementGameCtrl* popup = nullptr;
};

TEST_F(AchievementTipTest, TheNewestTierIsAnnouncedOnceAndMarked) {
    Make();
    ReachSecondKillTier();
    EXPECT_TRUE(AchievementGameCtrl::Announce("击杀坦克总数"));
    // Tiers count from 1 and the flags from 0, so level 2 marks slot 1 and lights two stars.
    EXPECT_TRUE(A::Instance().tips[A::KillCount][1]);
    EXPECT_FALSE(A::Instance().tips[A::KillCount][0]) << "a skipped tier stays unannounced";
    EXPECT_EQ(LitStars(), 2);
    EXPECT_EQ(popup->AchieveText->GetText(), MainMenuUICtrl::getContentTxt("93"));
    EXPECT_EQ(popup->AchieveImage->sprite, "UI/task/击杀坦克总数");
    EXPECT_FALSE(AchievementGameCtrl::Announce("击杀坦克总数")) << "once only";
}

TEST_F(AchievementTipTest, ThePopupSlidesUpAndBackDown) {
    Make();
    ReachSecondKillTier();
    ui::RectTransform* rect = popup->rect.Get();
    const float rest = popup->pos_y;
    ASSERT_TRUE(popup->ShowTip("击杀坦克总数"));
    // At 30 frames a second this is 2 s, when the pop-up stands its own height above rest; 3 s
    // later it is back.
    Frames(2 * 30);
    EXPECT_NEAR(rect->anchoredPosition().y, rest + rect->sizeDelta().y, 1e-3f);
    Frames(3 * 30);
    EXPECT_NEAR(rect->anchoredPosition().y, rest, 1e-3f);
}

TEST_F(AchievementTipTest, NamesWithoutATierOrUnknownAnnounceNothing) {
    Make();
    EXPECT_FALSE(popup->ShowTip(""));
    EXPECT_FALSE(popup->ShowTip("no such"));
    EXPECT_FALSE(popup->ShowTip("一共发射炮弹")) << "no tier reached yet";
}

TEST_F(AchievementTipTest, OutsideABattleSceneNothingIsMarked) {
    ReachSecondKillTier();
    EXPECT_FALSE(AchievementGameCtrl::Announce("击杀坦克总数"));
    EXPECT_FALSE(A::Instance().tips[A::KillCount][1]);
    // Coins gathered in the menus leave their tier for a later match.
    GlobalPersistanceData::AddCoin(1000000);
    // Level 1 or more keeps the index below, level minus 1, from going negative.
    ASSERT_GE(A::GetMyReciveCoinCountLevel(), 1);
    EXPECT_FALSE(A::Instance().tips[A::ReciveCoin][A::GetMyReciveCoinCountLevel() - 1]);
    Make();
    // One more coin is enough: AddCoin itself triggers the announcement of the tier reached
    // earlier, now that a pop-up exists.
    GlobalPersistanceData::AddCoin(1);
    EXPECT_TRUE(A::Instance().tips[A::ReciveCoin][A::GetMyReciveCoinCountLevel() - 1]);
    EXPECT_EQ(popup->shownName(), "积累金币");
}

}  // namespace
