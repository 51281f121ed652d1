// The end-of-match toggle: its operation when switched on, and the revive toggle's guard.
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/BattleFixture.h"
#include "game/battle/hud/GameOverToggleItemCtrl.h"
#include "game/frame/GameEvent.h"
#include "platform/core/GameObject.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace {

using battle_test::BattleTest;
using Op = GameOverOperationType;

class GameOverToggleTest : public BattleTest {
protected:
    GameOverToggleTest() { GameEvent::evtGameOver.AddListener(this, &GameOverToggleTest::Heard); }
    ~GameOverToggleTest() override { GameEvent::evtGameOver.RemoveListener(this, &GameOverToggleTest::Heard); }
    void Heard(Op op) { heard.push_back(op); }
    // A toggle with the behaviour, made off and enabled as a layout would.
    GameOverToggleItemCtrl* Make(Op op) {
        core::GameObject* go = core::GameObject::CreateWith<ui::RectTransform>("toggle");
        go->SetActive(false);
        toggle = go->AddComponent<ui::Toggle>();
        auto* item = go->AddComponent<GameOverToggleItemCtrl>();
        item->t = toggle;
        item->operation = op;
        go->SetActive(true);
        return item;
    }

    ui::Toggle* toggle = nullptr;
    std::vector<Op> heard;
};

TEST_F(GameOverToggleTest, SwitchedOnItCarriesOutItsOperation) {
    for (Op op : {Op::restart, Op::gotoMainUI, Op::revive}) {
        heard.clear();
        GameOverToggleItemCtrl* item = Make(op);
        Frames(1);
        EXPECT_TRUE(toggle->interactable);
        toggle->SetIsOn(true);
        EXPECT_EQ(heard, std::vector<Op>{op});
        toggle->SetInteractable(false);
        toggle->SetIsOn(false);
        EXPECT_TRUE(toggle->interactable);  // switched off, it may be pressed again
        EXPECT_EQ(heard.size(), 1u);
        core::DestroyImmediate(item->gameObject());
    }
}

TEST_F(GameOverToggleTest, ARevivesToggleWaitsAFrameAndIsDeadWhileDisabled) {
    GameOverToggleItemCtrl* item = Make(Op::revive);
    EXPECT_FALSE(toggle->interactable);
    Frames(2);
    EXPECT_TRUE(toggle->interactable);
    item->gameObject()->SetActive(false);
    EXPECT_FALSE(toggle->interactable);
    toggle->SetIsOn(true);
    EXPECT_TRUE(heard.empty());  // no longer listening
    // A restart toggle is never held back.
    Make(Op::restart);
    EXPECT_TRUE(toggle->interactable);
}

}  // namespace
