// The tank upgrade page on its template with small tables: the speed-up rules, the stat
// rows, prices per level, paying for a timed upgrade (and keeping it through a crash),
// the speed-up video, the free-coin cooldown shared with the skill screen, and turning.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/data/ProfileStore.h"
#include "game/data/RewardFixture.h"
#include "game/data/SaveKeys.h"
#include "game/data/TankUpgradeManager.h"
#include "game/frame/MonoCtl.h"
#include "game/frame/PanelMgr.h"
#include "game/frame/QvTools.h"
#include "game/frame/TTUIPage.h"
#include "game/frame/TextViewTypes.h"
#include "game/menus/TankUpgradePage.h"
#include "game/menus/TokenNotEnoghUICtrl.h"
#include "game/services/AdMgr.h"
#include "game/services/IAP_Ad.h"
#include "game/services/PlatformFactory.h"
#include "platform/tween/Tween.h"
#include "platform/ui/RectTransform.h"

namespace {

using State = TankUpgradeState;

// A platform that always has a video loaded; the test reports its end itself.
class VideoPlatform final : public PlatformFactory {
public:
    bool isRewardLoaded() override { return true; }
};

TankUpgradeConfig Row(const char* percent, const char* time, const char* coin = "100") {
    return profile_test::Rows<TankUpgradeConfig>({{"0", "0", "0", "0", "0", "0", "0", time, coin, "0", percent, "10"}})
        .front();
}

// Type 1: 30 rows, row i takes 600 s and 100 × (i + 1) coins, a video takes a quarter off.
std::vector<TankUpgradeConfig> UpgradeRows() {
    std::vector<std::vector<std::string>> rows;
    for (int i = 0; i < 30; ++i) {
        const std::string p = std::to_string(2 * i);
        rows.push_back({std::to_string(i), p, p, p, p, p, p, "600", std::to_string(100 * (i + 1)), "0", "0.25",
                        std::to_string(10 + 5 * i)});
    }
    return profile_test::Rows<TankUpgradeConfig>(rows);
}

class TankUpgradePageTest : public reward_test::RewardTest {
protected:
    TankUpgradePageTest() {
        RegisterTextViewTypes();
        TankGameData tables = profile_test::SmallTables();
        tables._TextConfig = {reward_test::TitleRow("191", "Video"),  reward_test::TitleRow("241", "{0} min"),
                              reward_test::TitleRow("216", "Attack"), reward_test::TitleRow("251", "Offline"),
                              reward_test::TitleRow("249", "Done!"),  reward_test::TitleRow("172", "Lv {0}"),
                              reward_test::TitleRow("42", "Coins?"),  reward_test::TitleRow("41", "Gems?")};
        tables._Tank1UpgradeConfig = UpgradeRows();
        tables._Tank2UpgradeConfig = UpgradeRows();
        tables._LogicData =
            profile_test::Rows<LogicData>({{"0", "30", "100", "20", "6", "0.8", "14", "30", "5", "5", "1.3"}});
        UseTables(tables);
        auto* canvas = core::GameObject::CreateWith<ui::RectTransform>("Canvas");
        canvas->AddComponent<ui::Canvas>();
        core::GameObject::CreateWith<ui::RectTransform>("Panel", canvas->transform());
        core::GameObject::CreateWith<ui::RectTransform>("Tips", canvas->transform());
        Back();
        PlatformFactory::SetInstance(std::make_unique<VideoPlatform>());
        core::GameObject::Create("AdMgr")->AddComponent<AdMgr>();
        IAP_Ad::ResetForTests();
        TTUIPage::ResetForTests();
        TankUpgradeManager::ResetForTests();
        TankUpgradeManager::Instance().Init();
    }
    ~TankUpgradePageTest() override {
        ClosePageIfShown();
        TTUIPage::ResetForTests();
        IAP_Ad::ResetForTests();
        TankUpgradeManager::ResetForTests();
        PlatformFactory::SetInstance(nullptr);
    }

    static TankUpgradeManager& Manager() { return TankUpgradeManager::Instance(); }
    static void ClosePageIfShown() {
        if (TankUpgradePage* page = TTUIPage::GetPage<TankUpgradePage>(); page && page->isActive())
            TTUIPage::ClosePage<TankUpgradePage>();
    }
    TankUpgradePage* Open(std::optional<int> tankId = std::nullopt) {
        if (tankId)
            TTUIPage::ShowPage<TankUpgradePage>(*tankId);
        else
            TTUIPage::ShowPage<TankUpgradePage>();
        Frames(1);
        return TTUIPage::GetPage<TankUpgradePage>();
    }
    // The video the player asked for ends watched.
    void VideoWatched() {
        ASSERT_NE(IAP_Ad::PendingToken(), 0u);
        IAP_Ad::ADPlaySuccess(IAP_Ad::PendingToken());
        Frames(1);
    }
    // A game killed without its quit saves: everything in memory is gone.
    void Crash() {
        ClosePageIfShown();  // the page object goes with the process
        TTUIPage::ResetForTests();
        TankUpgradeManager::ResetForTests();
        Restart();
        TankUpgradeManager::Instance().Init();
    }
    static int Remaining(int model) {
        const auto start = Manager().dicTankUpgradeInfo.at(model);
        return 600 - static_cast<int>(QvTools::Instance().GetSeconds(start, profile::LocalNow()));
    }
    static std::string Txt(const core::Ref<ui::Text>& t) { return t ? t->text : "<none>"; }

    tween::TweenEngine tweens;
};

TEST(TankUpgradeRulesTest, SpeedUpSecondsAndTheCaptionsMinuteFloor) {
    struct Case {
        const char* percent;
        const char* time;
        int seconds;
        int minutes;
    };
    const Case cases[] = {
        {"0.25", "600", 150, 2},  // 2.5 minutes read as 2
        {"0.25", "147", 36, 1},   // under a minute still says one
        {"0.1", "100", 10, 1},   {"0.5", "7200", 3600, 60},
        {"0", "600", 0, 1},      {"bad", "600", 0, 1},  // an unreadable cell takes nothing off
    };
    for (const Case& c : cases) {
        const TankUpgradeConfig row = Row(c.percent, c.time);
        EXPECT_EQ(TankUpgradePage::ReduceSeconds(row), c.seconds) << c.percent << " " << c.time;
        EXPECT_EQ(TankUpgradePage::ReduceMinutes(row), c.minutes) << c.percent << " " << c.time;
    }
}

TEST(TankUpgradeRulesTest, PropertyRowsShowValueAndTheNextLevelsIncrease) {
    const LogicData base =
        profile_test::Rows<LogicData>({{"0", "30", "100", "20", "6", "0.8", "14", "30", "5", "0", "1.3"}}).front();
    TankSkinConfigure skin =
        profile_test::Rows<TankSkinConfigure>({{"1001", "1", "1.5", "1", "1", "1", "1", "0", "1"}}).front();
    const auto rows = UpgradeRows();
    const auto withNext = TankUpgradePage::PropertyRows(base, skin, rows[1], &rows[2]);
    ASSERT_EQ(withNext.size(), 7u);
    // Attack: 20 × 1.5 = 30; at 2 % it reads 30.6, the next 2 % more add 0.6.
    EXPECT_EQ(withNext[0].nameId, 216);
    EXPECT_EQ(withNext[0].value, "30.6");
    EXPECT_EQ(withNext[0].increase, "0.6");
    EXPECT_EQ(withNext[1].value, "102.0");  // health
    EXPECT_EQ(withNext[3].nameId, 221);
    EXPECT_EQ(withNext[3].value, "0");  // a zero stat reads plain 0
    EXPECT_EQ(withNext[6].nameId, 251);
    EXPECT_EQ(withNext[6].value, "15");  // offline earning as written
    EXPECT_EQ(withNext[6].increase, "5");
    const auto last = TankUpgradePage::PropertyRows(base, skin, rows[29], nullptr);
    for (const auto& r : last) EXPECT_FALSE(r.increase.has_value()) << r.nameId;
}

TEST_F(TankUpgradePageTest, OpensOnTheAskedOwnedModelOrTheFirstAndTurnsAround) {
    GlobalPersistanceData::UnlockTank(2001);
    struct Case {
        std::optional<int> asked;
        int selected;
    };
    for (const Case& c : {Case{2001, 2001}, Case{1003, 1003}, Case{3001, 1003}, Case{std::nullopt, 1003}}) {
        TankUpgradePage* page = Open(c.asked);
        ASSERT_NE(page, nullptr);
        EXPECT_EQ(page->date().seleteTankId(), c.selected) << c.asked.value_or(0);
        TTUIPage::ClosePage<TankUpgradePage>();
    }
    TankUpgradePage* page = Open(1003);
    EXPECT_EQ(*page->date().ownerTankIdLis, (std::vector<int>{1003, 2001}));
    page->OnTurnLeftClick();  // from the first to the last
    EXPECT_EQ(page->date().seleteTankId(), 2001);
    page->OnTurnRightClick();  // from the last to the first
    EXPECT_EQ(page->date().seleteTankId(), 1003);
}

TEST_F(TankUpgradePageTest, PricesAndCaptionsFollowTheLevel) {
    for (int index : {0, 3, 28}) {
        Manager().dicTankLevel[1] = index;
        TankUpgradePage* page = Open(1003);
        EXPECT_EQ(Txt(page->updateBtText), std::to_string(100 * (index + 1))) << index;
        EXPECT_EQ(Txt(page->levelTxt), "Lv." + std::to_string(index + 1));
        EXPECT_EQ(Txt(page->reduceTimeBtText), "-2 min");
        EXPECT_TRUE(page->upgradeBt->gameObject()->activeSelf());
        TTUIPage::ClosePage<TankUpgradePage>();
    }
    Manager().dicTankLevel[1] = 29;
    TankUpgradePage* page = Open(1003);
    EXPECT_FALSE(page->upgradeBt->gameObject()->activeSelf());  // nothing left to buy
    EXPECT_FALSE(TankUpgradePage::StartUpgrade(1));
}

TEST_F(TankUpgradePageTest, PayingStartsATimerThatSurvivesACrash) {
    GlobalPersistanceData::AddCoin(250);
    TankUpgradePage* page = Open(1003);
    page->OnUpgradeBtClick();
    EXPECT_EQ(Coins(), 150);
    ASSERT_EQ(Manager().dicTankUpgradeInfo.count(1), 1u);
    EXPECT_TRUE(page->reduceTime->gameObject()->activeSelf());
    EXPECT_FALSE(page->upgradeBt->interactable);
    EXPECT_TRUE(page->upgradingTxt->gameObject()->activeSelf());

    // Killed right after paying: no focus loss, no quit.
    clock.Advance(100);
    Crash();
    EXPECT_EQ(Coins(), 150);
    ASSERT_EQ(Manager().dicTankUpgradeInfo.count(1), 1u);
    EXPECT_EQ(Remaining(1), 500);
    EXPECT_EQ(Manager().GetTankLevel(1), 1);

    // It finishes while the game is closed; the next start completes it, and the level
    // it bought is saved at once too.
    clock.Advance(600);
    Manager().RefleshTankUpgrade();
    EXPECT_EQ(Manager().GetTankLevel(1), 2);
    Crash();
    EXPECT_EQ(Manager().GetTankLevel(1), 2);
    EXPECT_TRUE(Manager().dicTankUpgradeInfo.empty());
    EXPECT_EQ(Coins(), 150);
}

TEST_F(TankUpgradePageTest, ShortCoinsOpenThePromptAndSpendNothing) {
    GlobalPersistanceData::AddCoin(99);
    TankUpgradePage* page = Open(1003);
    page->OnUpgradeBtClick();
    EXPECT_EQ(Coins(), 99);
    EXPECT_TRUE(Manager().dicTankUpgradeInfo.empty());
    TokenNotEnoghUICtrl* prompt = PanelMgr::GetPage<TokenNotEnoghUICtrl>();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->shown, CostType::Coin);
    EXPECT_FALSE(profile::Values().Exists(savekeys::kTankUpgradeManager_dicTankUpgradeInfo));
}

TEST_F(TankUpgradePageTest, TheSpeedUpVideoShiftsARunningTimerOnly) {
    GlobalPersistanceData::AddCoin(1000);
    TankUpgradePage* page = Open(1003);

    // No upgrade running: the video pays nothing and raises no level.
    page->OnResumeBtClick();
    VideoWatched();
    EXPECT_EQ(Manager().GetTankLevel(1), 1);
    EXPECT_TRUE(Manager().dicTankUpgradeInfo.empty());

    page->OnUpgradeBtClick();
    clock.Advance(10);
    page->OnResumeBtClick();
    VideoWatched();
    EXPECT_EQ(Remaining(1), 440);  // 590 left, 150 taken off
    EXPECT_EQ(Manager().GetTankLevel(1), 1);
    // The shift is saved as it happens.
    Crash();
    EXPECT_EQ(Remaining(1), 440);

    // With 100 s left the video finishes it at once and the success shows.
    page = Open(1003);
    clock.Advance(340);
    page->OnResumeBtClick();
    VideoWatched();
    EXPECT_EQ(Manager().GetTankLevel(1), 2);
    EXPECT_TRUE(Manager().dicTankUpgradeInfo.empty());
    Frames(10);  // the effect starts 0.2 s later
    EXPECT_TRUE(page->successTip->gameObject()->activeSelf());
    EXPECT_EQ(Txt(page->successTip), "Done!");
    EXPECT_TRUE(Manager().tankUpgradeAniLis.empty());
}

TEST_F(TankUpgradePageTest, TheFreeCoinCooldownIsSharedThroughItsKey) {
    struct Case {
        const char* what;
        std::optional<int> secondsAgo;  ///< of the last payout; none: never
        int left;
    };
    const Case cases[] = {
        {"never watched", std::nullopt, 0}, {"just now", 0, 120}, {"almost over", 119, 1}, {"over", 120, 0},
        {"in the future", -30, 0},
    };
    for (const Case& c : cases) {
        if (c.secondsAgo)
            profile::Values().Save(TankUpgradePageDate::lastWatchTime_Key,
                                   profile::LocalNow() - std::chrono::seconds(*c.secondsAgo));
        else
            profile::Values().Delete(TankUpgradePageDate::lastWatchTime_Key);
        EXPECT_EQ(TankUpgradePageDate::FreeCoinCoolDownLeft(), c.left) << c.what;
    }

    // Watched on this page: 1000 coins when the pop-up is left, and the key the skill
    // screen reads holds the time.
    profile::Values().Delete(TankUpgradePageDate::lastWatchTime_Key);
    TankUpgradePage* page = Open(1003);
    EXPECT_TRUE(page->getBt->interactable);
    page->OnFreeGetBtClick();
    VideoWatched();
    Continue();
    EXPECT_EQ(Coins(), 1000);
    EXPECT_TRUE(profile::Values().Exists(savekeys::kLastWatchTime_TankUpgradePageDate));
    EXPECT_FALSE(page->getBt->interactable);
    EXPECT_TRUE(page->adTimingBg->activeSelf());

    // Watched on the skill screen (it writes the same key): this page cools down too.
    TTUIPage::ClosePage<TankUpgradePage>();
    clock.Advance(500);
    profile::Values().Save(savekeys::kLastWatchTime_TankUpgradePageDate, profile::LocalNow());
    page = Open(1003);
    EXPECT_FALSE(page->getBt->interactable);
    EXPECT_EQ(Txt(page->adTimingTxt), "02:00");
    clock.Advance(121);
    Frames(2);
    EXPECT_TRUE(page->getBt->interactable);
    EXPECT_FALSE(page->adTimingBg->activeSelf());
}

}  // namespace
