// The skill upgrade screen opened from the main menu on the shipped templates and
// tables: prices per level, a level bought with coins, the last level, a missing price,
// short coins, the menu's skill marker, and the free-coin video's shared cooldown.
#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "MenuScreenTest.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/LogicAccDayCtrl.h"
#include "game/data/MyAchievementData.h"
#include "game/data/MyInfoData.h"
#include "game/data/PlayerInfoSystem.h"
#include "game/data/ProfileStore.h"
#include "game/data/RewardManager.h"
#include "game/data/RewardRegistration.h"
#include "game/data/SaveKeys.h"
#include "game/frame/AudioTypes.h"
#include "game/frame/GameEvent.h"
#include "game/frame/GameFrameTypes.h"
#include "game/frame/Init.h"
#include "game/frame/LayerCtrl.h"
#include "game/frame/LoadingScenesCtrl.h"
#include "game/frame/PanelMgr.h"
#include "game/frame/PopupTypes.h"
#include "game/frame/TextViewTypes.h"
#include "game/menus/MainMenuUICtrl.h"
#include "game/menus/SkillUpgradeUICtrl.h"
#include "game/services/AdMgr.h"
#include "game/services/GameAnalysticCtrl.h"
#include "game/services/IAP_Ad.h"
#include "game/services/NetWork.h"
#include "game/services/PlatformFactory.h"
#include "game/services/ServiceTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Animator.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Clock.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/save/Storage.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Widgets.h"

namespace {

// Runs the skill screen inside the real menu: Open() loads the menu scene, presses its skill
// button and returns the page that appears. Tests set coins, levels or tables first, then act
// through the widgets and check the profile, the labels, the menu's marker and the recorded
// events. The menu keeps static state, which the destructor resets for the next test.
class SkillUpgradeTest : public MenuScreenTest {
protected:
    SkillUpgradeTest() : MenuScreenTest(true) {
        profile::Values().Save(savekeys::kIsGuidance, true);  // the side buttons show after the tutorial
    }
    ~SkillUpgradeTest() override {
        // Objects go first, while the fixture's members still exist, and the statics they may use
        // are reset after them.
        engine->DestroyAllObjects();
        NetWork::isShowShadow = false;
        MainMenuUICtrl::sideScreens.clear();
        // A test may have installed a callback that captures its own local vector by reference.
        // That vector is gone by now, so the callback must not survive.
        MainMenuUICtrl::notEnoughPrompt = nullptr;
        MainMenuUICtrl::InitMainUICount = 0;
    }

    // The menu, then the screen through the menu's skill button.
    SkillUpgradeUICtrl* Open() {
        // The scene is loaded on the first call only. Later calls press the button again on the
        // same menu, which lets a test check that the same screen object comes back.
        if (!menu) {
            engine->LoadScene(0);
            Frames(2);
            menu = PanelMgr::GetPage<MainMenuUICtrl>();
        }
        // A missing menu or button gives null instead of a crash, and the tests assert on the
        // result.
        if (!menu || !menu->skillUpgradeOpenBt) return nullptr;
        menu->skillUpgradeOpenBt.Get()->Press();
        Frames(1);  // the screen's first-frame wiring
        return PanelMgr::GetPage<SkillUpgradeUICtrl>();
    }
    static void SetCoins(int coins) {
        // Spends the whole balance before adding, so the argument is the final balance and not an
        // increase.
        GlobalPersistanceData::CostCoin(GlobalPersistanceData::GetCoinCount());
        GlobalPersistanceData::AddCoin(coins);
    }
    static int Level(SkillTypeEnum skill) { return GlobalPersistanceData::GetSkillLevel(skill); }
    // A reference that is not set counts as inactive.
    static bool Active(const core::Ref<ui::Text>& t) { return t && t.Get()->gameObject()->activeSelf(); }
    [[nodiscard]] bool MarkerShown() const {
        // The marker counts as shown only if its object is active and the menu's table has this
        // slot set. The count() check comes first because at() throws on a missing key.
        return menu && menu->skillUpPointTf && menu->skillUpPointTf.Get()->activeSelf() &&
               menu->pointDic.count(SkillUpgradeUICtrl::kMarkerSlot) &&
               menu->pointDic.at(SkillUpgradeUICtrl::kMarkerSlot);
    }
    // Tables as shipped with the skill price rows changed by `edit`.
    template <typename Edit>
    static void EditPrices(Edit edit) {
        // Edits a copy and installs it as the current tables, leaving the previous object
        // unchanged. The edit stays in force until the tables are set again or reloaded.
        auto tables = std::make_shared<TankGameData>(*MyInfoData::gameData());
        edit(tables->_SkillLevelUpCostConfig);
        MyInfoData::SetGameData(tables);
    }

    tween::TweenEngine tweens;
    // Null until the first Open(), then kept for the rest of the test.
    MainMenuUICtrl* menu = nullptr;
};

TEST_F(SkillUpgradeTest, PricesAreReadForTheNextLevelOfEachSkill) {
    // The level is the one the skill has now, and the price is that of the level after it.
    struct Case {
        SkillTypeEnum skill;
        int level;
        std::optional<int> price;
    };
    // The row number is one above the current level: level 4 of the shield reads HuDun5 and costs
    // 1500. Level 10 has no next price, and neither does the value none.
    const Case cases[] = {
        {SkillTypeEnum::SpeedUp, 1, 300},    // row JiaSu2
        {SkillTypeEnum::SpeedUp, 2, 600},    // row JiaSu3
        {SkillTypeEnum::Shield, 4, 1500},    // row HuDun5
        {SkillTypeEnum::Charge, 7, 4000},    // row ChongFeng8
        {SkillTypeEnum::xuliFire, 9, 6500},  // row XvLi10
        {SkillTypeEnum::xuliFire, 10, std::nullopt},
        {SkillTypeEnum::none, 1, std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SkillUpgradeUICtrl::NextPrice(c.skill, c.level), c.price)
            << static_cast<int>(c.skill) << " at " << c.level;
}

TEST_F(SkillUpgradeTest, CoinsBuyLevelTwoAndTheMarkerGoesWithThem) {
    // Set before opening, so the screen and the marker are first worked out with these coins. An
    // exact match also checks that equal is enough.
    SetCoins(300);  // exactly the speed skill's next price
    SkillUpgradeUICtrl* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->CurrentSkillIndex, SkillTypeEnum::SpeedUp);
    EXPECT_EQ(screen->LevelUpCostText.Get()->text, "300");
    EXPECT_TRUE(screen->upgradeBtnAnim.Get()->enabled());
    EXPECT_TRUE(MarkerShown());

    // Drops what was recorded while opening, so the comparison below sees just the purchase.
    events.clear();
    screen->UpGradeBTN.Get()->Press();
    EXPECT_EQ(Level(SkillTypeEnum::SpeedUp), 2);
    EXPECT_EQ(GlobalPersistanceData::GetCoinCount(), 0);
    // Reads the stored key directly. The default of 0 cannot be mistaken for a saved level 2.
    EXPECT_EQ(profile::Values().Load<int>(savekeys::kSpeedUp, 0), 2);
    EXPECT_EQ(screen->JiaSuLevelText.Get()->text, "LV. 2");
    // The price shown moves on to level 3. With 0 coins left, the button's animation stops and the
    // marker goes.
    EXPECT_EQ(screen->LevelUpCostText.Get()->text, "600");
    EXPECT_FALSE(screen->upgradeBtnAnim.Get()->enabled());
    EXPECT_FALSE(MarkerShown());
    // The balance is reported after paying: 300 spent and 0 left.
    EXPECT_EQ(
        events,
        (std::vector<std::string>{"gt_cost_coins lev=1 coin_type=金币 method=技能升级 coin_num=300 coin_left=0"}));

    // Coins that pay another skill's next level bring the marker back.
    SetCoins(300);
    // The speed skill now costs 600, so 300 coins cannot pay for it. The shield is still at its
    // first level and can be bought.
    screen->SelectSkill(SkillTypeEnum::Shield);
    screen->UpGrade();
    EXPECT_EQ(Level(SkillTypeEnum::Shield), 2);
    EXPECT_FALSE(MarkerShown());  // 0 coins left
}

TEST_F(SkillUpgradeTest, ShortCoinsOpenThePromptAndChangeNothing) {
    std::vector<CostType> prompts;
    // Stands in for the menu's prompt and records which currency was short.
    MainMenuUICtrl::notEnoughPrompt = [&prompts](CostType t) { prompts.push_back(t); };
    // One coin below the price of 300.
    SetCoins(299);
    SkillUpgradeUICtrl* screen = Open();
    ASSERT_NE(screen, nullptr);
    // Short coins stop the animation but do not disable the button, since the press below still
    // has to reach the prompt.
    EXPECT_FALSE(screen->upgradeBtnAnim.Get()->enabled());
    EXPECT_FALSE(MarkerShown());
    screen->UpGradeBTN.Get()->Press();
    // Comparing the whole vector also checks that the prompt opened just once.
    EXPECT_EQ(prompts, std::vector<CostType>{CostType::Coin});
    EXPECT_EQ(Level(SkillTypeEnum::SpeedUp), 1);
    EXPECT_EQ(GlobalPersistanceData::GetCoinCount(), 299);
    // Level 1 is the value read when nothing is stored, so a refused purchase must not create the
    // key.
    EXPECT_FALSE(profile::Values().Exists(savekeys::kSpeedUp));
}

TEST_F(SkillUpgradeTest, TheLastLevelGreysTheButtonAndHidesThePrice) {
    // Stored before the screen opens, so one purchase reaches level 10 without buying the earlier
    // ones.
    profile::Values().Save(savekeys::kSpeedUp, 9);
    SetCoins(6500);
    SkillUpgradeUICtrl* screen = Open();
    ASSERT_NE(screen, nullptr);
    // Shows that the button works at level 9, so the disabled state below comes from reaching the
    // top.
    ASSERT_TRUE(screen->UpGradeBTN.Get()->interactable);
    screen->UpGradeBTN.Get()->Press();
    EXPECT_EQ(Level(SkillTypeEnum::SpeedUp), 10);
    EXPECT_FALSE(screen->UpGradeBTN.Get()->interactable);
    EXPECT_TRUE(screen->lvUpMaskImg.Get()->gameObject()->activeSelf());
    EXPECT_FALSE(Active(screen->LevelUpCostText));
    EXPECT_FALSE(Active(screen->LevelUpText));
    EXPECT_FALSE(screen->LevelUpCostIcon.Get()->gameObject()->activeSelf());
    // Another tab below the top shows its price again.
    screen->XvLiBTN.Get()->SetIsOn(true);
    // Switching the tab's toggle on selects the skill and refreshes the price area; no frame is
    // needed.
    EXPECT_EQ(screen->CurrentSkillIndex, SkillTypeEnum::xuliFire);
    EXPECT_TRUE(screen->UpGradeBTN.Get()->interactable);
    EXPECT_TRUE(Active(screen->LevelUpCostText));
    EXPECT_FALSE(screen->lvUpMaskImg.Get()->gameObject()->activeSelf());
}

TEST_F(SkillUpgradeTest, ASkillWithoutItsNextPriceIsNeverUpgradedForFree) {
    struct Case {
        const char* what;
        const char* row;
        const char* price;  ///< null: the row is removed
    };
    // Both cases spoil the row that prices level 2 of the speed skill, the one selected when the
    // screen opens.
    const Case cases[] = {{"missing row", "JiaSu2", nullptr}, {"unreadable price", "JiaSu2", "abc"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EditPrices([&c](std::vector<SkillLevelUpCostConfig>& rows) {
            // erase() invalidates the iterator, so the function returns right after the first
            // match and does not go on with the loop.
            for (auto it = rows.begin(); it != rows.end(); ++it) {
                if (it->SkillLevel != c.row) continue;
                if (c.price)
                    it->CoinCost = c.price;
                else
                    rows.erase(it);
                return;
            }
        });
        // Far more than the price, so a lack of coins cannot be what stops the upgrade.
        SetCoins(10000);
        SkillUpgradeUICtrl* screen = Open();
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(SkillUpgradeUICtrl::NextPrice(SkillTypeEnum::SpeedUp, 1), std::nullopt);
        EXPECT_FALSE(screen->UpGradeBTN.Get()->interactable);
        // A missing price is shown as dashes, unlike the last level, where the price is hidden.
        EXPECT_EQ(screen->LevelUpCostText.Get()->text, "--");
        EXPECT_FALSE(screen->upgradeBtnAnim.Get()->enabled());
        screen->UpGrade();  // called past the greyed button
        EXPECT_EQ(Level(SkillTypeEnum::SpeedUp), 1);
        EXPECT_EQ(GlobalPersistanceData::GetCoinCount(), 10000);
        // Closes the screen so that the next case opens it again and reads its own edited tables.
        screen->Hide();
        // EditPrices() copies whatever tables are current. Without this reload the second case
        // would start with JiaSu2 already removed and find no row to spoil.
        EXPECT_TRUE(MyInfoData::Init());  // the shipped rows for the next case
    }
}

TEST_F(SkillUpgradeTest, EveryOpeningSelectsTheSpeedSkillAndTellsTheScreens) {
    std::vector<bool> shown;
    // Added before the first opening so that its event is caught. It captures a local by
    // reference, hence the removal at the end.
    GameEvent::evtUpSkillShow.AddListener(this, [&shown](bool on) { shown.push_back(on); });
    SkillUpgradeUICtrl* screen = Open();
    ASSERT_NE(screen, nullptr);
    // Leaves the screen on another skill, so the second opening has something to reset.
    screen->HuDunBTN.Get()->SetIsOn(true);
    EXPECT_EQ(screen->CurrentSkillIndex, SkillTypeEnum::Shield);
    EXPECT_FLOAT_EQ(screen->HuDunGRP.Get()->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(screen->JiaSuGRP.Get()->GetAlpha(), 0.0f);
    screen->CloseSkillUpgradeUIBTN.Get()->Press();
    Frames(30);
    EXPECT_EQ(Open(), screen);  // kept and shown again
    EXPECT_EQ(screen->CurrentSkillIndex, SkillTypeEnum::SpeedUp);
    EXPECT_TRUE(screen->JiaSuBTN.Get()->isOn());
    EXPECT_FLOAT_EQ(screen->JiaSuGRP.Get()->GetAlpha(), 1.0f);
    EXPECT_FLOAT_EQ(screen->HuDunGRP.Get()->GetAlpha(), 0.0f);
    // One event for each opening and one for the closing; changing tabs adds none.
    EXPECT_EQ(shown, (std::vector<bool>{true, false, true}));
    GameEvent::evtUpSkillShow.RemoveListener(this);
}

TEST(SkillCoolDownTest, SecondsLeftOfTheSharedCooldown) {
    const save::DateTime now = save::MakeDateTime(2026, 5, 28, 20, 0, 0);
    struct Case {
        std::optional<save::DateTime> watched;
        int left;
    };
    // The cooldown lasts 120 s: 119 s after a watch 1 s is left, and at 120 s none. For the last
    // row, plain subtraction would give 120 + 1800 = 1920 s of waiting, so a watch time in the
    // future counts as no cooldown.
    const Case cases[] = {
        {std::nullopt, 0},
        {now, 120},
        {save::MakeDateTime(2026, 5, 28, 19, 58, 1), 1},  // 119 s ago
        {save::MakeDateTime(2026, 5, 28, 19, 58, 0), 0},  // 120 s ago
        {save::MakeDateTime(2026, 5, 28, 20, 30, 0), 0},  // ahead of the clock: it was set back
    };
    for (const Case& c : cases) EXPECT_EQ(SkillUpgradeUICtrlDate::SecondsLeft(c.watched, now), c.left);
}

TEST_F(SkillUpgradeTest, AVideoOnTheTankUpgradePageHoldsThisScreensVideo) {
    // The tank upgrade page stores its watch under the same key.
    profile::Values().Save(savekeys::kLastWatchTime_TankUpgradePageDate, profile::LocalNow());
    // Pins the screen's key to the stored name, so that the two pages cannot drift apart
    // unnoticed.
    ASSERT_EQ(std::string(SkillUpgradeUICtrlDate::lastWatchTime_Key), "lastWatchTime_TankUpgradePageDate");
    // Moves on 30 s after the watch was stored: 120 - 30 leaves 90 s, shown as 01:30.
    clock.Set(1'780'000'000.0 + 30);
    SkillUpgradeUICtrl* screen = Open();
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->videoBtn.Get()->interactable);
    EXPECT_TRUE(Active(screen->adTimingTxt));
    EXPECT_EQ(screen->adTimingTxt.Get()->text, "01:30");
    // Runs 95 s at 30 frames a second, 5 s more than the 90 s left. Clock and engine advance
    // together frame by frame, so the open screen counts down by itself.
    for (int i = 0; i < 95 * 30; ++i) {
        clock.AdvanceFrames(1);
        Frames(1);
    }
    EXPECT_TRUE(screen->videoBtn.Get()->interactable);
    EXPECT_FALSE(Active(screen->adTimingTxt));
}

TEST_F(SkillUpgradeTest, TheFreeCoinVideoPaysAThousandAndStartsTheSharedCooldown) {
    core::GameObject::Create("AdMgr")->AddComponent<AdMgr>();
    // Starting from nothing makes the final balance equal to the reward.
    SetCoins(0);
    SkillUpgradeUICtrl* screen = Open();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->videoBtn.Get()->interactable);
    events.clear();
    // The press only starts the video. Coins and cooldown wait for the success report and for the
    // reward window to close.
    screen->videoBtn.Get()->Press();
    EXPECT_EQ(GameAnalysticCtrl::Instance().videoId, 14);
    EXPECT_EQ(events, (std::vector<std::string>{"gt_ad_show lev=1 ad_type=视频 ad_position=技能升级"}));
    // Identifies the video that is waiting; success is reported with this token, and 0 would mean
    // that none is pending.
    const std::uint64_t token = IAP_Ad::PendingToken();
    ASSERT_NE(token, 0u);
    IAP_Ad::ADPlaySuccess(token);
    EXPECT_FALSE(profile::Values().Exists(savekeys::kLastWatchTime_TankUpgradePageDate));  // not before continue
    ASSERT_TRUE(RewardManager::Instance().IsShowing());
    RewardManager::Instance().Hide();  // the player continues
    EXPECT_EQ(GlobalPersistanceData::GetCoinCount(), 1000);
    // The clock has not moved since the reward was taken, so the full 120 s remain.
    EXPECT_EQ(SkillUpgradeUICtrlDate::SecondsLeft(SkillUpgradeUICtrlDate::LoadLastWatch(), profile::LocalNow()), 120);
    EXPECT_FALSE(screen->videoBtn.Get()->interactable);
}

}  // namespace
