// The results chart: which tanks take its four rows, the player's highlighted row and its coins,
// the match kept as it ended (even with its tanks gone), and what opens it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/BattleFixture.h"
#include "game/battle/hud/GameOverChartCtrl.h"
#include "game/battle/hud/GameOverUIController.h"
#include "game/battle/systems/GameOverSystem.h"
#include "game/frame/GameEvent.h"
#include "game/frame/TextViewTypes.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace {

using battle_test::BattleTest;
using Slot = GameOverChartCtrl::Slot;
TEST(GameOverChartLayout, TopThreeAndTheFourthRow) {
    const int me = MyInfoData::ID;
    struct Case {
        const char* what;
        std::vector<int> ids;
        std::vector<Slot> slots;
    };
    const Case cases[] = {
        {"player first of five: the fourth tank, rank 4",
         {me, 2, 3, 4, 5},
         {{0, 0, true, 0}, {1, 1, false, 0}, {2, 2, false, 0}, {3, 3, false, 4}}},
        {"player first of three: three rows", {me, 2, 3}, {{0, 0, true, 0}, {1, 1, false, 0}, {2, 2, false, 0}}},
        {"player sixth: the player with rank 6",
         {2, 3, 4, 5, 6, me, 7},
         {{0, 0, false, 0}, {1, 1, false, 0}, {2, 2, false, 0}, {3, 5, true, 6}}},
        {"player fourth", {2, 3, 4, me, 5}, {{0, 0, false, 0}, {1, 1, false, 0}, {2, 2, false, 0}, {3, 3, true, 4}}},
        {"player absent: the fourth entry",
         {2, 3, 4, 5, 6},
         {{0, 0, false, 0}, {1, 1, false, 0}, {2, 2, false, 0}, {3, 3, false, 4}}},
        {"no tanks", {}, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(GameOverChartCtrl::Layout(c.ids, me), c.slots) << c.what;
}

TEST(GameOverChartLayout, EqualKillsPutComputerTanksFirstThenArrival) {
    const int me = MyInfoData::ID;
    using Row = GameOverChartCtrl::Row;
    const std::vector<Row> rows = {{me, "Me", 3, 1}, {2, "B", 3, 1}, {3, "C", 5, 1}, {4, "D", 3, 1}};
    std::vector<int> order;
    for (const Row& r : GameOverChartCtrl::SortDic(rows, me)) order.push_back(r.id);
    EXPECT_EQ(order, (std::vector<int>{3, 2, 4, me}));
}

class GameOverChartTest : public BattleTest {
protected:
    GameOverChartTest() {
        RegisterTextViewTypes();
        input::Input::Reset();
        input::Input::Attach(*engine);
    }
    ~GameOverChartTest() override {
        engine->DestroyAllObjects();
        input::Input::Reset();
    }
    void Make() {
        auto asset = core::Resources::Load<core::TemplateAsset>(GameOverChartCtrl::kResource);
        ASSERT_TRUE(asset) << (errors().empty() ? "" : errors().back());
        chart = core::Instantiate(*asset)->GetComponent<GameOverChartCtrl>();
        ASSERT_NE(chart, nullptr);
        ASSERT_EQ(chart->items.size(), 4u);
    }
    GameEntity* Tank(int id, const std::string& name, int kills, int level) {
        GameEntity* e = game().CreateEntity();
        e->isTank(true);
        e->AddID(id);
        e->AddLevel(level);
        e->AddName(name);
        e->AddScore(kills);
        return e;
    }
    void EndMatch() {
        GameEntity* over = game().CreateEntity();
        over->isGameOver(true);
        over->AddScore(0);
    }
    core::GameObject* Child(int row, const char* name) {
        core::Transform* t = chart->items[row]->transform()->Find(name);
        return t ? t->gameObject() : nullptr;
    }
    std::string Text(int row, const char* name) {
        core::GameObject* child = Child(row, name);
        ui::Text* text = child ? child->GetComponentInChildren<ui::Text>(true) : nullptr;
        return text ? text->GetText() : "<none>";
    }
    // Name, kills and level of a row, or "-" when the row is off.
    std::string RowLine(int row) {
        if (!chart->items[row]->activeSelf()) return "-";
        return Text(row, "Name") + " " + Text(row, "Kill") + " " + Text(row, "Lv");
    }
    bool Open() { return chart->cg && chart->cg->alpha == 1.0f && chart->cg->blocksRaycasts; }
    void Press(input::KeyCode key) {
        input::Input::QueueKey(key, true);
        Frames(1);
        input::Input::QueueKey(key, false);
        Frames(1);
    }

    const int me = MyInfoData::ID;
    GameOverChartCtrl* chart = nullptr;
};

TEST_F(GameOverChartTest, ThePlayersRowIsHighlightedWithTheCoinsItIsPaid) {
    Make();
    Tank(2, "Ann", 6, 5);
    Tank(3, "Bob", 5, 4);
    Tank(4, "Cid", 4, 3);
    Tank(5, "Dee", 4, 2);
    Tank(6, "Eve", 2, 2);
    Tank(me, "<b>Me</b>", 1, 3);
    GameEvent::evtGameOverChart.Raise(true);
    ASSERT_TRUE(Open());
    EXPECT_EQ(RowLine(0), "Ann 6 5");
    EXPECT_EQ(RowLine(1), "Bob 5 4");
    EXPECT_EQ(RowLine(2), "Cid 4 3");
    // The player is sixth: the fourth row is the player's, with its place; the typed name stays literal.
    EXPECT_EQ(Text(3, "Rank"), "6");
    EXPECT_EQ(Text(3, "Kill"), "1");
    EXPECT_EQ(Text(3, "Name"), ui::EscapeRichText("<b>Me</b>"));
    EXPECT_TRUE(Child(3, "Award")->activeSelf());
    EXPECT_EQ(Text(3, "Award"), std::to_string(GameOverSystem::getCoin(1, 3)));
    // The same sum as the match end pays: kills × the kill row's coin + level × a.
    EXPECT_EQ(GameOverChartCtrl::RowCoins(3, 4), 680);
    auto* bg = Child(3, "Bg")->GetComponent<ui::Image>();
    EXPECT_EQ(bg->sprite, chart->Bg_mychart);
    EXPECT_TRUE(bg->enabled());
    EXPECT_EQ(Child(3, "Name")->GetComponent<ui::Text>()->color, chart->mycolor);
    for (int row = 0; row < 3; ++row) {
        EXPECT_FALSE(Child(row, "Award")->activeSelf()) << row;
        EXPECT_FALSE(Child(row, "Bg")->GetComponent<ui::Image>()->enabled()) << row;
        EXPECT_EQ(Child(row, "Kill")->GetComponent<ui::Text>()->color, chart->othercolor) << row;
    }

    // The player climbs to first: the fourth row shows the fourth tank as an other, rank 4.
    for (GameEntity* e : game().GetGroup(GameMatcher::Tank()).GetEntities<GameEntity>())
        if (e->iD().ID == me) e->ReplaceScore(9);
    EXPECT_EQ(Text(0, "Name"), ui::EscapeRichText("<b>Me</b>"));
    EXPECT_TRUE(Child(0, "Award")->activeSelf());
    EXPECT_EQ(RowLine(3), "Cid 4 3");
    EXPECT_EQ(Text(3, "Rank"), "4");
    EXPECT_FALSE(Child(3, "Award")->activeSelf());
    EXPECT_FALSE(Child(3, "Bg")->GetComponent<ui::Image>()->enabled());

    GameEvent::evtGameOverChart.Raise(false);
    EXPECT_FALSE(Open());
}

TEST_F(GameOverChartTest, TheChartKeepsTheMatchAsItEndedEvenWithItsTanksGone) {
    Make();
    GameEntity* player = Tank(me, "Me", 2, 4);
    GameEntity* ann = Tank(2, "Ann", 3, 5);
    Tank(3, "Bob", 1, 2);
    EndMatch();
    // Behind the result screen the match plays on, and a fallen tank is removed.
    ann->ReplaceScore(7);
    ann->ReplaceLevel(9);
    player->ReplaceLevel(6);
    ann->Destroy();
    Tank(4, "Late", 8, 8);
    GameEvent::evtGameOverChart.Raise(true);
    EXPECT_TRUE(chart->Kept());
    EXPECT_EQ(RowLine(0), "Ann 3 5");
    EXPECT_EQ(RowLine(1), "Me 2 4");
    EXPECT_EQ(RowLine(2), "Bob 1 2");
    EXPECT_EQ(RowLine(3), "-");  // three tanks at the end: no fourth row

    // A revive: the chart follows the live tanks again (the removed one keeps its last values).
    GameEvent::evtShowGameOverUIState.Raise(false);
    EXPECT_FALSE(chart->Kept());
    EXPECT_EQ(RowLine(0), "Late 8 8");
    EXPECT_EQ(RowLine(1), "Ann 7 9");
    EXPECT_EQ(RowLine(2), "Me 2 6");

    // A restart forgets the match; the rebuilt tanks arrive anew.
    GameEvent::evtGameRebuildTank.Raise(false);
    EXPECT_TRUE(chart->Rows().empty());
    for (int row = 0; row < 4; ++row) EXPECT_EQ(RowLine(row), "-") << row;
}

TEST_F(GameOverChartTest, ItsOwnKeyAndTheResultsButtonOpenItASteeringKeyDoesNot) {
    Make();
    Tank(me, "Me", 0, 1);
    Frames(1);
    Press(input::KeyCode::A);
    EXPECT_FALSE(Open());
    Press(GameOverChartCtrl::kKey);
    EXPECT_TRUE(Open());
    EXPECT_EQ(RowLine(0), "Me 0 1");
    Press(GameOverChartCtrl::kKey);
    EXPECT_FALSE(Open());

    // The button is there only while the result screen is.
    ui::Button* button = chart->openBtn.Get();
    ASSERT_NE(button, nullptr);
    EXPECT_FALSE(button->gameObject()->activeSelf());
    auto* screen = core::GameObject::Create("results")->AddComponent<GameOverUIController>();
    screen->inGameOver = true;
    Frames(1);
    EXPECT_TRUE(button->gameObject()->activeSelf());
    EXPECT_TRUE(chart->Kept());
    button->Press();
    EXPECT_TRUE(Open());
    ASSERT_TRUE(chart->closeBtn);
    chart->closeBtn->Press();
    EXPECT_FALSE(Open());
    button->Press();
    // Leaving the results closes the chart with them.
    screen->inGameOver = false;
    Frames(1);
    EXPECT_FALSE(button->gameObject()->activeSelf());
    EXPECT_FALSE(Open());
}

}  // namespace
