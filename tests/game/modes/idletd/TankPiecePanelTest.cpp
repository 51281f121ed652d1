// The card row: trials running out, a bought tank keeping its tower, the red point's strict
// comparison, and the tutorial's second step running once.
#include <gtest/gtest.h>

#include <vector>

#include "game/data/ProfileStore.h"
#include "game/data/TankUpgradeManager.h"
#include "game/modes/idletd/GuildingPanel.h"
#include "game/modes/idletd/TankPiecePanel.h"
#include "game/modes/idletd/TowerDefenceFixture.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

// The tests build a small card row in code and check how it treats trials, purchases and upgrades.
// Trials live in a saved dictionary of start times by tank id, so a test ages one by writing an
// earlier start instead of waiting, then calls the countdown itself. Ended trials are collected
// through an event. The last test uses the tower-defence scene instead, to see that repeated tower
// placements start the timing once.
constexpr std::int64_t kTicksPerSecond = 10'000'000;

class TankPiecePanelTest : public td_test::TowerDefenceTest {
protected:
    TankPiecePanelTest() {
        GameEvent::onTryPlayOver.AddListener(this, [this](int id) { over.push_back(id); });
    }
    ~TankPiecePanelTest() override {
        GameEvent::onTryPlayOver.RemoveListener(this);
        // The upgrade manager is shared between tests, and the red point test writes levels and a
        // running upgrade into it.
        TankUpgradeManager::ResetForTests();
    }

    // A row with the named parts of a card, made into one card per model at its first frame.
    TankPiecePanel* MakePanel() {
        core::GameObject* root = core::GameObject::Create("TankPiecePanel");
        core::GameObject* content = core::GameObject::Create("itemContent", root->transform());
        core::GameObject* item = core::GameObject::CreateWith<ui::RectTransform>("pieceItem", content->transform());
        // The parts are made under the names the card uses, so the odd spelling has to stay.
        for (const char* name : {"remianTimeTxt", "tryPlayTxt"})
            core::GameObject::CreateWith<ui::RectTransform>(name, item->transform())->AddComponent<ui::Text>();
        core::GameObject::Create("redPoint", item->transform());
        // The item is a pattern for the cards, so it is switched off before the panel is added.
        item->SetActive(false);
        TankPiecePanel* panel = root->AddComponent<TankPiecePanel>();
        // The cards are made in the panel's first frame; before it there is nothing for ItemOf to
        // find.
        Frames(1);
        return panel;
    }
    static void StartTrial(int tankId, int secondsAgo) {
        // Back-dates the start: for 299 s ago it stores now minus 2,990,000,000 ticks. An entry
        // already there is overwritten.
        GlobalPersistanceData::idleTDTankTryPlayRemainTimeDic()[tankId] =
            profile::NowTicks() - secondsAgo * kTicksPerSecond;
    }
    static std::string RemainText(TankPieceItem* item) { return item->remianTimeTxt.Get()->text; }

    std::vector<int> over;
};

TEST_F(TankPiecePanelTest, ATrialShowsItsLastSecondAndEndsPastThreeHundred) {
    // One trial on each side of the 300 s limit. Both must be saved before the panel is made,
    // because the card order depends on them.
    StartTrial(2001, 299);
    StartTrial(3001, 301);
    TankPiecePanel* panel = MakePanel();
    // Owned model 1 first, then the two on trial, then the rest: one card per model.
    ASSERT_EQ(panel->cardOrder.size(), 7u);
    EXPECT_EQ(panel->cardOrder[0], GlobalPersistanceData::kStartTankId);
    EXPECT_EQ(panel->cardOrder[1], 2001);
    EXPECT_EQ(panel->cardOrder[2], 3001);  // its trial was over before the panel came: among the rest
    // The expired trial is already settled when the panel has been built, before the first
    // countdown.
    EXPECT_FALSE(GlobalPersistanceData::GetTankCommodity(3001).isTryPlay);
    EXPECT_TRUE(GlobalPersistanceData::GetTankCommodity(2001).isTryPlay);

    panel->TryPlayCountdown();
    // 300 - 299 leaves one second, and that second still belongs to the trial.
    EXPECT_EQ(RemainText(panel->ItemOf(2001)), "00:01");
    EXPECT_EQ(over, (std::vector<int>{3001}));
    EXPECT_FALSE(GlobalPersistanceData::idleTDTankTryPlayRemainTimeDic().contains(3001));

    // Moves the running trial past its limit under a live panel. The tank was never bought, so its
    // card must lock again.
    StartTrial(2001, 301);
    panel->TryPlayCountdown();
    // The first tank is not announced a second time.
    EXPECT_EQ(over, (std::vector<int>{3001, 2001}));
    EXPECT_FALSE(GlobalPersistanceData::GetTankCommodity(2001).isTryPlay);
    EXPECT_TRUE(panel->ItemOf(2001)->IsLocked());
    EXPECT_TRUE(GlobalPersistanceData::idleTDTankTryPlayRemainTimeDic().empty());
    EXPECT_EQ(TankPiecePanel::FormatRemainTime(300), "05:00");
}

TEST_F(TankPiecePanelTest, ATankBoughtDuringItsTrialIsNeverTakenOffByIt) {
    StartTrial(2001, 10);
    TankPiecePanel* panel = MakePanel();
    // The tank is unlocked before the purchase is announced, so listeners find it owned. The trial
    // entry must go on the announcement, without waiting for a countdown.
    GlobalPersistanceData::UnlockTank(2001);
    GameEvent::onBuyTankPiece.Raise(2001);
    EXPECT_FALSE(GlobalPersistanceData::idleTDTankTryPlayRemainTimeDic().contains(2001));

    // An owned tank whose old trial entry is still saved loses the entry, not its tower.
    StartTrial(2001, 400);
    panel->TryPlayCountdown();
    // No trial end may be announced for an owned tank, since that is what takes a tower off its
    // box.
    EXPECT_TRUE(over.empty());
    EXPECT_TRUE(GlobalPersistanceData::idleTDTankTryPlayRemainTimeDic().empty());
    EXPECT_FALSE(panel->ItemOf(2001)->IsLocked());
}

TEST_F(TankPiecePanelTest, TheRedPointNeedsMoreCoinsThanTheRowAsksAndNoRunningUpgrade) {
    const int tankId = GlobalPersistanceData::kStartTankId;
    // Levels and running upgrades are kept by model, the thousands of the tank id: 3002 / 1000 =
    // 3.
    const int model = tankId / 1000;
    const std::vector<TankUpgradeConfig>& rows = MyInfoData::getTankUpgradeConfig(tankId);
    ASSERT_FALSE(rows.empty());
    const int price = std::stoi(rows[0].consumeCoin);
    TankUpgradeManager& upgrades = TankUpgradeManager::Instance();
    upgrades.dicTankLevel[model] = 0;
    // Having exactly the price is not enough; one coin more is.
    EXPECT_FALSE(TankPiecePanel::ShowsRedPoint(model, tankId, price));
    EXPECT_TRUE(TankPiecePanel::ShowsRedPoint(model, tankId, price + 1));
    // An entry for the model is enough to count as a running upgrade, even with a default time in
    // it.
    upgrades.dicTankUpgradeInfo[model] = save::DateTime{};
    EXPECT_FALSE(TankPiecePanel::ShowsRedPoint(model, tankId, price + 1));
    upgrades.dicTankUpgradeInfo.erase(model);
    // The level serves as the index of the next row, so a level equal to the row count has nothing
    // left to buy and no number of coins brings the point back.
    upgrades.dicTankLevel[model] = static_cast<int>(rows.size());  // past the last row
    EXPECT_FALSE(TankPiecePanel::ShowsRedPoint(model, tankId, 1'000'000'000));
}

TEST_F(TankPiecePanelTest, TheTutorialsSecondStepRunsOnceHoweverManyTowersArePlaced) {
    GlobalPersistanceData::isFristPlayIdleTD(true);
    MakeScene();
    GuildingPanel* guide = core::GameObject::Create("GuildingPanel")->AddComponent<GuildingPanel>();
    // The listener below is added after this, so that early request is not counted.
    Run(0.1f);  // the runner's own start request, which the first visit holds back
    int starts = 0;
    // The listener writes to a local variable, so it is removed at the end of this test and not in
    // the destructor.
    GameEvent::eventTimming.AddListener(this, [&](TimingState s) { starts += s == TimingState::Start; });
    // Three placements one second apart; the start is still to come when the loop ends.
    for (int i = 0; i < 3; ++i) {
        GameEvent::showIdleTDGuilding2.Raise();
        Run(1.0f);
    }
    EXPECT_TRUE(guide->stepTwoStarted());
    EXPECT_EQ(starts, 0);
    EXPECT_TRUE(Point(1)->isCanSpawn());
    // The start comes between three and six seconds after the first placement, and once for all
    // three.
    Run(3.0f);
    EXPECT_EQ(starts, 1);
    EXPECT_FALSE(GlobalPersistanceData::isFristPlayIdleTD());
    // With the first visit over, another placement must do nothing, even after twice the earlier
    // wait.
    GameEvent::showIdleTDGuilding2.Raise();
    Run(6.0f);
    EXPECT_EQ(starts, 1);
    GameEvent::eventTimming.RemoveListener(this);
}

}  // namespace
