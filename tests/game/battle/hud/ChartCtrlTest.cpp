// The kill chart: its order (kills, computer tanks first on equal kills, then arrival), the five
// rows with the player's own colour and place, the figures it keeps for other screens, names
// read literally, and the crowns that may show only after 15 s.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/BattleFixture.h"
#include "game/battle/hud/ChartCtrl.h"
#include "game/frame/GameEvent.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace {

using battle_test::BattleTest;
using Mode = GlobalPersistanceData::GameMode;

// Ranks tanks made directly as entities and reads the result from the chart's rows and from
// ChartCtrl's static figures. A test sets any special mode, calls Make(), then adds tanks or
// changes scores; the chart sorts again on each such change, so rows are read without running a
// frame. The static figures outlive a chart, which is why forgetting the previous match has a test
// of its own. Only the crowns depend on time and on tanks having a view.
class ChartTest : public BattleTest {
protected:
    using BattleTest::Tank;
    void Make() {
        auto asset = core::Resources::Load<core::TemplateAsset>("Scene/ChartUI");
        ASSERT_TRUE(asset) << (errors().empty() ? "" : errors().back());
        chart = core::Instantiate(*asset)->GetComponentInChildren<ChartCtrl>(true);
        ASSERT_NE(chart, nullptr);
    }
    // A tank as the match makes it: ID, name, kills, optionally a view for its crown.
    GameEntity* Tank(int id, const std::string& name, int kills, bool withView = false) {
        GameEntity* e = game().CreateEntity();
        e->isTank(true);
        e->AddID(id);
        e->AddLevel(1);
        if (withView) e->AddViewObject(core::GameObject::Create("view" + std::to_string(id)));
        e->AddName(name);
        e->AddScore(kills);
        return e;
    }
    // A row without the named child gives a placeholder, so the comparison fails with a readable
    // text instead of following a null pointer.
    std::string RowText(int row, const char* child) {
        core::Transform* t = chart->scoreItem[row]->transform()->Find(child);
        return t ? t->gameObject()->GetComponent<ui::Text>()->GetText() : "<none>";
    }
    core::Color RowColor(int row) {
        return chart->scoreItem[row]->transform()->Find("Name")->gameObject()->GetComponent<ui::Text>()->color;
    }
    const int me = MyInfoData::ID;
    ChartCtrl* chart = nullptr;
};

TEST_F(ChartTest, EqualKillsRankComputerTanksFirstThenByArrival) {
    Make();
    // The player arrives first on purpose: with 3 kills like Bob and Cat it still ends behind
    // both, which arrival order alone would not give.
    Tank(me, "Me", 3);
    Tank(2, "Bob", 3);
    Tank(3, "Cat", 3);
    Tank(4, "Dan", 5);
    EXPECT_EQ(RowText(0, "Name"), "Dan");
    EXPECT_EQ(RowText(1, "Name"), "Bob");
    EXPECT_EQ(RowText(2, "Name"), "Cat");
    EXPECT_EQ(RowText(3, "Name"), "Me");
    for (int row = 1; row < 4; ++row) EXPECT_EQ(RowText(row, "Score"), "3") << row;
    EXPECT_EQ(RowText(0, "Score"), "5");
    EXPECT_EQ(RowColor(3), chart->colorMyself);
    EXPECT_EQ(RowColor(1), chart->colorOther);
    // Places count from 1, so the fourth row is place 4.
    EXPECT_EQ(ChartCtrl::MyRanking, 4);
    // The fifth row keeps its scene content while there is no fifth tank.
    EXPECT_EQ(RowText(4, "num"), "5");
    EXPECT_EQ(RowText(4, "Name"), "");
}

TEST_F(ChartTest, TheFifthRowShowsThePlayersPlaceOrTheFifthTank) {
    struct Case {
        int playerKills;
        const char* num;
        const char* name;
        int ranking;
    };
    // Computer tanks with 9 to 4 kills; the player's kills decide its place.
    for (const Case c : {Case{1, "7", "Me", 7}, Case{8, "5", "T4", 3}, Case{4, "7", "Me", 7}}) {
        SCOPED_TRACE(c.playerKills);
        // Clears the tanks of the previous case before a new chart is made; otherwise they would
        // be ranked along with the new ones.
        Contexts::sharedInstance().Reset();
        Make();
        GameEntity* player = Tank(me, "Me", 0);
        // T1 to T6 get 9, 8, 7, 6, 5 and 4 kills. A player with 8 ties with T2 and goes behind it,
        // third, which makes T4 the fifth tank. With 4 it ties with T6 and comes seventh, as it
        // does with 1, and the fifth row then shows the player.
        for (int k = 0; k < 6; ++k) Tank(2 + k, "T" + std::to_string(k + 1), 9 - k);
        player->ReplaceScore(c.playerKills);
        EXPECT_EQ(RowText(4, "num"), c.num);
        EXPECT_EQ(RowText(4, "Name"), c.name);
        EXPECT_EQ(RowColor(4), std::string(c.name) == "Me" ? chart->colorMyself : chart->colorOther);
        EXPECT_EQ(ChartCtrl::MyRanking, c.ranking);
        EXPECT_EQ(RowText(0, "Name"), "T1");
        // With the player in third place, T3 moves down to the fourth row.
        EXPECT_EQ(RowText(3, "Name"), c.ranking == 3 ? "T3" : "T4");
    }
}

TEST_F(ChartTest, ThePlayersKillsAndCoinsFollowItsScore) {
    Make();
    GameEntity* player = Tank(me, "Me", 0);
    // The level is raised before the score, so the coins are worked out for 2 kills at level 4.
    player->ReplaceLevel(4);
    player->ReplaceScore(2);
    EXPECT_EQ(ChartCtrl::MyKillCount, 2);
    EXPECT_EQ(ChartCtrl::MyCoinCount, ChartCtrl::CoinFor(2, 4));
    // The expected value comes from the same function, so this makes sure the two are not equal
    // merely by both being 0.
    EXPECT_GT(ChartCtrl::MyCoinCount, 0);
    // Another tank's score moves only the order.
    Tank(2, "Bob", 0)->ReplaceScore(5);
    EXPECT_EQ(ChartCtrl::MyKillCount, 2);
    EXPECT_EQ(ChartCtrl::MyRanking, 2);
}

TEST_F(ChartTest, ANewChartAndARestartForgetThePreviousMatch) {
    // Stands in for figures left by an earlier match; making the chart must overwrite them.
    ChartCtrl::MyKillCount = 9;
    ChartCtrl::MyCoinCount = 999;
    ChartCtrl::MyRanking = 3;
    Make();
    EXPECT_EQ(ChartCtrl::MyKillCount, 0);
    // Coins restart at the value for 0 kills at level 1, while a ranking of 0 means the player has
    // no place yet.
    EXPECT_EQ(ChartCtrl::MyCoinCount, ChartCtrl::CoinFor(0, 1));
    EXPECT_EQ(ChartCtrl::MyRanking, 0);
    Tank(me, "Me", 0)->ReplaceScore(4);
    ASSERT_EQ(ChartCtrl::MyKillCount, 4);
    // The restart event clears the figures and both tables on the existing chart, without a new
    // one being made.
    GameEvent::evtGameRebuildTank.Raise(false);
    EXPECT_EQ(ChartCtrl::MyKillCount, 0);
    EXPECT_TRUE(ChartCtrl::TankScore.empty());
    EXPECT_TRUE(ChartCtrl::TankName.empty());
}

TEST_F(ChartTest, ANameIsShownAsTypedNeverAsColourTags) {
    Make();
    const std::string typed = "<color=#ff0000>Red</color>";
    Tank(2, typed, 1);
    const std::string shown = RowText(0, "Name");
    // Compared after parsing, because what counts is the text as drawn: one run, reading exactly
    // as typed, with its tags as plain characters.
    const std::vector<ui::RichRun> runs = ui::ParseRichText(shown, core::Color::White());
    ASSERT_EQ(runs.size(), 1u);
    EXPECT_EQ(runs[0].text, typed);
}

TEST_F(ChartTest, TheInvisibleChartOfTheWildernessStillRanks) {
    // Must come before Make(), since the chart is already hidden when Make() returns.
    GlobalPersistanceData::CurrentGameMode = Mode::MidLevel;
    Make();
    EXPECT_EQ(chart->cg->alpha, 0.0f);
    EXPECT_FALSE(chart->cg->blocksRaycasts);
    Tank(2, "Bob", 1);
    Tank(me, "Me", 0);
    EXPECT_EQ(ChartCtrl::MyRanking, 2);
}

TEST_F(ChartTest, CrownsShowOverTheThreeLeadersOnlyAfterFifteenSeconds) {
    Make();
    // Crowns are attached to views, so these tanks are given one. Dan, in fourth place, checks
    // nothing himself but makes the three leaders a real choice.
    GameEntity* leader = Tank(2, "Bob", 3, true);
    Tank(3, "Cat", 2, true);
    Tank(me, "Me", 1, true);
    Tank(4, "Dan", 0, true);
    // 420 frames are 14 s, too early for a crown; the 32 below bring the total to 452, just past
    // 15 s.
    Frames(14 * 30);
    EXPECT_FALSE(chart->oneCrown);
    Frames(30 + 2);
    ASSERT_TRUE(chart->oneCrown && chart->twoCrown && chart->threeCrown);
    core::Transform* crown = chart->oneCrown->transform();
    EXPECT_TRUE(chart->oneCrown->activeSelf());
    // The crown hangs under the leader's view, 5 units up, and so moves along with the tank.
    EXPECT_EQ(crown->parent(), leader->viewObject().viewObject->transform());
    EXPECT_EQ(crown->localPosition(), core::Vector3(0, 5, 0));
    // With a single argument this is the base fixture's Tank(), kept visible by the using
    // declaration; it gives the tank that exists instead of making one.
    EXPECT_EQ(chart->threeCrown->transform()->parent(), Tank(me)->viewObject().viewObject->transform());

    chart->SetIsShowCrown(false);
    // Switching crowns off deactivates the object and does not destroy it.
    EXPECT_FALSE(chart->oneCrown->activeSelf());
    EXPECT_FALSE(chart->isShowCrown);
}

}  // namespace
