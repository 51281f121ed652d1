// Offline earnings: the rates from the owned tanks and their upgrade rows, the offer for the
// time away (held at its value below the cap), the time display, and the page on its template:
// opened a second after a long enough absence, each choice paying once per showing, the gem
// price paid before the coins.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/data/RewardFixture.h"
#include "game/data/TankUpgradeManager.h"
#include "game/frame/MonoCtl.h"
#include "game/frame/TTUIPage.h"
#include "game/frame/TextViewTypes.h"
#include "game/modes/idletd/OfflineRewardMgr.h"
#include "game/modes/idletd/OfflineRewardPage.h"
#include "game/services/AdMgr.h"
#include "game/services/IAP_Ad.h"
#include "game/services/PlatformFactory.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace {

// Works outwards from the arithmetic: offer, rate and time display are checked as plain functions,
// then the page is opened on its template and paid out. OfflineRates turns the owned tanks and
// their levels into one rate, Offer turns that rate and the seconds away into coins, and the page
// pays them through the reward pop-up. For the page to open, a leaving time must be saved first,
// then the clock moved, then RefleshOfflineTime called. The page object is reused between
// showings, so its paid state and its buttons have to start afresh each time.
class VideoPlatform final : public PlatformFactory {
public:
    // A video is ready at all times, so the tests alone decide whether it ends in success or in
    // failure.
    bool isRewardLoaded() override { return true; }
};

// Rows of one model whose offline earning at level i is `rates[i]`.
std::vector<TankUpgradeConfig> RateRows(const std::vector<std::string>& rates) {
    std::vector<std::vector<std::string>> rows;
    // Rows are numbered from 0, so {\"10\", \"20\"} means 10 at level 0 and 20 at level 1. The
    // other columns are the same in every row.
    for (std::size_t i = 0; i < rates.size(); ++i)
        rows.push_back({std::to_string(i), "0", "0", "0", "0", "0", "0", "600", "100", "0", "0.25", rates[i]});
    return profile_test::Rows<TankUpgradeConfig>(rows);
}

TEST(OfflineOfferTest, OfferForTheTimeAwayNeverDropsAtTheCap) {
    struct Case {
        std::int64_t away;
        int rate;
        int offer;
    };
    // 7199 s at rate 12 gives 14398 / 7200 × 12 = 23.99, truncated to 23 and doubled to 46. From
    // 7200 s on the offer stays at 46 and does not reach 48. Truncation comes before the doubling,
    // so these offers are even, apart from the minimum of 1.
    const Case cases[] = {
        {3600, 12, 24}, {7199, 12, 46},  {7200, 12, 46},  // the cap holds the value below it
        {7201, 12, 46}, {86400, 12, 46}, {900, 12, 6},    // 1800 / 7200 × 12 = 3, twice
        {1000, 10, 4},                                    // 2000 / 7200 × 10 = 2.77 truncated to 2
        {3600, 0, 1},   {0, 12, 1},      {-3600, 12, 1},  // nothing earned still offers 1
    };
    for (const Case& c : cases)
        EXPECT_EQ(OfflineRewardPageDate::Offer(c.away, c.rate), c.offer) << c.away << " s at " << c.rate;
    // Neighbours 97 s apart are compared from the threshold to far past the cap. One pair, 7108
    // and 7205, lies across the cap itself, where a drop would show.
    for (std::int64_t a = 900; a < 20000; a += 97)
        EXPECT_LE(OfflineRewardPageDate::Offer(a, 37), OfflineRewardPageDate::Offer(a + 97, 37)) << a;
}

TEST(OfflineOfferTest, RateIsTruncatedAfterTheVariantBonus) {
    struct Case {
        int base, extra, rate;
    };
    // The cases fit a bonus of a fifth of the base for each extra variant: 7 × 1.2 = 8.4 becomes
    // 8, and 3 × 1.4 = 4.2 becomes 4. A base of 0 stays 0 whatever the number of variants.
    for (const Case& c : {Case{10, 1, 12}, Case{7, 1, 8}, Case{3, 2, 4}, Case{5, 2, 7}, Case{10, 0, 10}, Case{0, 3, 0}})
        EXPECT_EQ(OfflineRates::Rate(c.base, c.extra), c.rate) << c.base << " + " << c.extra;
}

TEST(OfflineOfferTest, TimeDisplayCapsAtTwoHoursOnAQuarterSlider) {
    struct Case {
        std::int64_t away;
        float slider;
        const char* clock;
    };
    // The slider is whole minutes divided by 480, so the cap of 120 minutes fills a quarter of it.
    // Leftover seconds are dropped, as 9 min 59 s shows as 00:09, and a negative time shows as
    // zero.
    const Case cases[] = {
        {65 * 60, 65.0f / 480, "01:05"},    {200 * 60, 0.25f, "02:00"}, {120 * 60 + 59, 0.25f, "02:00"},
        {9 * 60 + 59, 9.0f / 480, "00:09"}, {59, 0.0f, "00:00"},        {-500, 0.0f, "00:00"},
        {70 * 60, 70.0f / 480, "01:10"}};
    for (const Case& c : cases) {
        const auto shown = OfflineRewardPageDate::Time(c.away);
        EXPECT_FLOAT_EQ(shown.slider, c.slider) << c.away;
        EXPECT_EQ(shown.clock, c.clock) << c.away;
    }
}

class OfflineRewardPageTest : public reward_test::RewardTest {
protected:
    OfflineRewardPageTest() {
        RegisterTextViewTypes();
        TankGameData tables = profile_test::SmallTables();
        tables._TextConfig = {reward_test::TitleRow("156", "Collect"), reward_test::TitleRow("251", "Offline")};
        // The last column is the model. Tanks 2001 and 2003 share model 2, so owning both gives
        // that model one extra variant.
        tables._FreePlayConfigure = profile_test::Rows<FreePlayConfigure>(
            {{"1003", "0", "1"}, {"2001", "3", "2"}, {"2003", "3", "2"}, {"3001", "1", "3"}, {"4001", "1", "3"}});
        tables._Tank1UpgradeConfig = RateRows({"10", "20"});
        tables._Tank2UpgradeConfig = RateRows({"10", "15"});
        tables._Tank3UpgradeConfig = RateRows({"7"});
        // Model 4 is never unlocked in these tests; at 50 its rate would stand out in any total
        // that wrongly included it.
        tables._Tank4UpgradeConfig = RateRows({"50"});
        UseTables(tables);
        GlobalPersistanceData::ResetForTests();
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
        // The manager is set up again only once the tables and the fresh profile are in place.
        TankUpgradeManager::Instance().Init();
        OfflineRewardMgr::ResetForTests();
    }
    ~OfflineRewardPageTest() override {
        // These states are static and outlive the fixture, so they are cleared here for the tests
        // that follow.
        TTUIPage::ResetForTests();
        IAP_Ad::ResetForTests();
        TankUpgradeManager::ResetForTests();
        OfflineRewardMgr::ResetForTests();
        PlatformFactory::SetInstance(nullptr);
    }

    // The app left `seconds` ago and comes back now; the page opens a second later.
    OfflineRewardPage* ReturnAfter(double seconds) {
        OfflineRewardMgr::Instance().OnCloseGame();
        clock.Advance(seconds);
        OfflineRewardMgr::Instance().RefleshOfflineTime();
        // 32 frames outlast the one-second wait; the threshold test shows that 25 are too few.
        Frames(32);
        return Page();
    }
    // A closed page can still be found in TTUIPage, so isActive tells open from closed. Null
    // stands both for a page never made and for one that is hidden.
    static OfflineRewardPage* Page() {
        OfflineRewardPage* page = TTUIPage::GetPage<OfflineRewardPage>();
        return page && page->isActive() ? page : nullptr;
    }
    static void Press(const core::Ref<ui::Button>& button) {
        ASSERT_TRUE(button);
        button->Press();
    }
    // Frames run before Continue, so that the pop-up is up to be left, and after it, so that the
    // payment and the closing are done when the test looks.
    void TakeReward() {
        Frames(2);
        Continue();
        Frames(12);
    }
    void VideoWatched() {
        // A press that started no video leaves the token at 0 and fails here, before any success
        // is reported.
        ASSERT_NE(IAP_Ad::PendingToken(), 0u);
        IAP_Ad::ADPlaySuccess(IAP_Ad::PendingToken());
        Frames(2);
    }

    tween::TweenEngine tweens;
};

TEST_F(OfflineRewardPageTest, RatesFollowLevelsAndVariantsAndARowPastTheTableShowsNothing) {
    GlobalPersistanceData::UnlockTank(2001);
    GlobalPersistanceData::UnlockTank(2003);
    GlobalPersistanceData::UnlockTank(3001);
    TankUpgradeManager::Instance().dicTankLevel[1] = 1;  // 20 at its second row
    TankUpgradeManager::Instance().dicTankLevel[3] = 1;  // past its only row
    // The entry is removed beforehand, so finding it at the end proves that working out the rates
    // put it back.
    TankUpgradeManager::Instance().dicTankLevel.erase(4);
    const OfflineRates rates = OfflineRates::FromProfile();
    // Model 3 is owned but its level has no row, so it is missing from the rates, yet it stays in
    // the two maps below.
    EXPECT_EQ(rates.tankOfflineRewardDic, (std::map<int, int>{{1, 20}, {2, 12}}));
    EXPECT_EQ(rates.tankNumDic, (std::map<int, int>{{1, 0}, {2, 1}, {3, 0}}));
    // Two tanks of model 2 are owned and 2001 is the one kept for it.
    EXPECT_EQ(rates.tankIdDic, (std::map<int, int>{{1, 1003}, {2, 2001}, {3, 3001}}));
    // 20 from model 1 and 12 from model 2, which is 10 raised by its one extra variant.
    EXPECT_EQ(rates.countEveMin, 32);
    // Every model met gets a level entry, owned or not.
    EXPECT_EQ(TankUpgradeManager::Instance().dicTankLevel.count(4), 1u);
}

TEST_F(OfflineRewardPageTest, AbsenceThresholdOpensThePageASecondLater) {
    EXPECT_EQ(ReturnAfter(899), nullptr);
    // The steps of ReturnAfter are written out here, so that the test can look before the second
    // is up.
    OfflineRewardMgr::Instance().OnCloseGame();
    clock.Advance(900);
    OfflineRewardMgr::Instance().RefleshOfflineTime();
    Frames(25);
    EXPECT_EQ(Page(), nullptr);  // not before the second is up
    Frames(8);
    OfflineRewardPage* page = Page();
    ASSERT_NE(page, nullptr);
    // Only the start tank (rate 10): 900 s away offers 2 × (1800 / 7200 × 10) = 4.
    EXPECT_EQ(page->rewardTxt->text, "4");
    EXPECT_EQ(page->adBtTxt->text, "Collect ×3");
    EXPECT_EQ(page->beishuTxt->text, "Collect ×5");
    EXPECT_EQ(page->timeTxt->text, "00:15");
    EXPECT_FLOAT_EQ(page->timeSlider->value(), 15.0f / 480);
}

TEST_F(OfflineRewardPageTest, CollectAndCloseEachPayOncePerShowing) {
    OfflineRewardPage* page = ReturnAfter(3600);  // offer 2 × 10 = 20
    ASSERT_NE(page, nullptr);
    const int before = Coins();
    Press(page->getBt);
    Press(page->getBt);
    // Three presses on two buttons share one payment, so the paid state belongs to the showing and
    // not to a button.
    Press(page->closeBt);  // already paid: closing adds nothing
    TakeReward();
    EXPECT_EQ(Coins(), before + 20);
    EXPECT_EQ(Page(), nullptr);

    page = ReturnAfter(7200);  // a new showing on the same page object: the held offer 2 × 19
    ASSERT_NE(page, nullptr);
    // At the cap the rate of 10 gives 14398 / 7200 × 10 = 19.99, truncated to 19, so the offer is
    // 38 and not 40.
    EXPECT_EQ(page->rewardTxt->text, "38");
    EXPECT_EQ(page->timeTxt->text, "02:00");
    Press(page->closeBt);  // closing never forfeits the coins
    TakeReward();
    EXPECT_EQ(Coins(), before + 20 + 38);
    EXPECT_EQ(Page(), nullptr);
}

TEST_F(OfflineRewardPageTest, TripleByVideoPaysOnceAndAFailedVideoLeavesTheOffer) {
    OfflineRewardPage* page = ReturnAfter(3600);
    ASSERT_NE(page, nullptr);
    const int before = Coins();
    Press(page->adBt);
    // After a failure the same page is still open and unpaid, so the video can be tried again.
    IAP_Ad::ADPlayFailed(IAP_Ad::PendingToken());
    Frames(2);
    EXPECT_EQ(Page(), page);
    EXPECT_FALSE(page->paid());
    Press(page->adBt);
    VideoWatched();
    Press(page->adBt);  // paid: no second video
    EXPECT_EQ(IAP_Ad::PendingToken(), 0u);
    // The plain button is spent too: the total below is 3 × 20 = 60, not 80.
    Press(page->getBt);
    TakeReward();
    EXPECT_EQ(Coins(), before + 60);
    EXPECT_EQ(Page(), nullptr);
}

TEST_F(OfflineRewardPageTest, QuintupleNeedsTwentyGemsAndPaysThemFirst) {
    // Adding the difference makes the balance exactly 19, one short of the price, whatever the
    // profile held before.
    GlobalPersistanceData::AddGem(19 - Gems());
    OfflineRewardPage* page = ReturnAfter(3600);
    ASSERT_NE(page, nullptr);
    const int before = Coins();
    EXPECT_FALSE(page->admondBt->interactable);
    // Calling the handler directly passes by the disabled button, so the handler has to check the
    // gems itself.
    page->OnCostGemGetRewardBtClick();  // even reached from code, 19 gems buy nothing
    EXPECT_FALSE(page->paid());
    EXPECT_EQ(Gems(), 19);
    // The refused purchase has not used up the showing, so the plain offer can still be collected.
    Press(page->getBt);
    TakeReward();
    EXPECT_EQ(Coins(), before + 20);

    GlobalPersistanceData::AddGem(1);
    page = ReturnAfter(3600);  // the reused page follows the gems of this showing
    ASSERT_NE(page, nullptr);
    EXPECT_TRUE(page->admondBt->interactable);
    Press(page->admondBt);
    Press(page->admondBt);
    // Two presses take the 20 gems once. The balance is read before the pop-up is left, so the
    // price is paid ahead of the coins.
    EXPECT_EQ(Gems(), 0);
    TakeReward();
    // The second showing pays 5 × 20 = 100 on top of the 20 collected in the first.
    EXPECT_EQ(Coins(), before + 20 + 100);
    EXPECT_EQ(Page(), nullptr);
}

}  // namespace
