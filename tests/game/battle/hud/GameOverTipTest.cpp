// The results tip card: what each variant fills in and what its button does.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "game/battle/BattleFixture.h"
#include "game/battle/hud/GameOverTip.h"
#include "game/data/PlayerInfoSystem.h"
#include "game/frame/GameEvent.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/render/Backend.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace {

using battle_test::BattleTest;

// Records what the card raises on evtGameOver, so a test can tell a button that only closes the
// card from one that also starts an operation.
class GameOverTipTest : public BattleTest {
protected:
    GameOverTipTest() { GameEvent::evtGameOver.AddListener(this, &GameOverTipTest::Heard); }
    // The event is static and outlives the fixture, so the listener has to go before this object
    // does.
    ~GameOverTipTest() override { GameEvent::evtGameOver.RemoveListener(this, &GameOverTipTest::Heard); }
    void Heard(GameOverOperationType op) { operations.push_back(op); }
    // Returns null when the template does not load, which callers must check. The helper returns a
    // value, so it can't use ASSERT and relies on EXPECT with an early return.
    GameOverTip* Make() {
        auto asset = core::Resources::Load<core::TemplateAsset>("GameOverTip");
        EXPECT_TRUE(asset);
        if (!asset) return nullptr;
        core::GameObject* go = core::Instantiate(*asset);
        EXPECT_FALSE(go->activeSelf());  // off until the result screen switches it on
        go->SetActive(true);
        return go->GetComponent<GameOverTip>();
    }
    // Expected texts are looked up by id through the same table as the card's, so the tests don't
    // depend on the wording.
    static std::string Text(const char* id) { return MainMenuUICtrl::getContentTxt(id); }

    std::vector<GameOverOperationType> operations;
};

TEST_F(GameOverTipTest, TheLevelTwoCardSuggestsTheGarageAndItsButtonClosesIt) {
    // The head is set before the card is made and shown, because Show2 has to pick up the current
    // value.
    PlayerInfoSystem::MyHeadSp.SetValue("UI/head/10003");
    GameOverTip* tip = Make();
    ASSERT_NE(tip, nullptr);
    tip->Show2();
    // These references are dereferenced below; a template that lacks one fails here instead of
    // crashing.
    ASSERT_TRUE(tip->tipTxt && tip->tipTxtGoOffline && tip->gobtTxt && tip->goBt && tip->headImg && tip->tankImg);
    EXPECT_TRUE(tip->tipTxt->gameObject()->activeSelf());
    EXPECT_FALSE(tip->tipTxtGoOffline->gameObject()->activeSelf());
    EXPECT_TRUE(tip->tankImg->gameObject()->activeSelf());
    EXPECT_EQ(tip->tankImg->sprite, "UI/Resources/TankICON/2005");
    EXPECT_EQ(tip->headImg->sprite, "UI/head/10003");
    const std::string text = tip->tipTxt->GetText();
    // A brace left in the text would mean that a placeholder was not filled in.
    EXPECT_EQ(text.find('{'), std::string::npos) << text;
    // Counts the red opening tags; the filled-in text has to highlight exactly two parts.
    std::size_t red = 0;
    for (std::size_t at = text.find("<color=#FF0000FF>"); at != std::string::npos;
         at = text.find("<color=#FF0000FF>", at + 1))
        ++red;
    EXPECT_EQ(red, 2u) << text;
    EXPECT_EQ(tip->gobtTxt->GetText(), Text("243"));
    // Shown twice, the button still acts once.
    tip->Show2();
    // A second Show2 must replace the button's listener, not add another, or one press would act
    // twice.
    EXPECT_EQ(tip->goBt->onClick.listenerCount(), 1u);
    tip->goBt->Press();
    EXPECT_FALSE(tip->gameObject()->activeSelf());
    // This card's button only hides it; no operation may reach the match.
    EXPECT_TRUE(operations.empty());
    // MyHeadSp is static, so the default is put back for the tests that follow.
    PlayerInfoSystem::MyHeadSp.SetValue(std::string(PlayerInfoSystem::kDefaultHead));
}

TEST_F(GameOverTipTest, TheOfflineCardLeavesForTheOfflineScene) {
    GameOverTip* tip = Make();
    ASSERT_NE(tip, nullptr);
    // Show2 comes first on purpose: Show3 must undo what it left behind, its text, its tank
    // picture and its button action.
    tip->Show2();
    tip->Show3();
    EXPECT_FALSE(tip->tipTxt->gameObject()->activeSelf());
    EXPECT_TRUE(tip->tipTxtGoOffline->gameObject()->activeSelf());
    EXPECT_FALSE(tip->tankImg->gameObject()->activeSelf());
    EXPECT_EQ(tip->tipTxtGoOffline->GetText(), Text("245"));
    EXPECT_EQ(tip->gobtTxt->GetText(), Text("250"));
    tip->goBt->Press();
    // Comparing the whole list also proves that the operation is raised once and that nothing from
    // Show2 is raised with it.
    EXPECT_EQ(operations, std::vector<GameOverOperationType>{GameOverOperationType::gotoOffline});
    EXPECT_FALSE(tip->gameObject()->activeSelf());
}

// What a person sees: the card on a height-matched canvas, at the reference and a wide phone screen.
TEST_F(GameOverTipTest, TheCardIsSeenWithItsButtonOnEveryScreen) {
    // With matchWidthOrHeight at 1 the canvas scales by height alone: 720 gives a factor of 1 and
    // 1080 a factor of 1.5, whatever the width.
    assets.Write("resources/CardHolder.json", R"({"name": "CardHolder", "layer": "UI",
        "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
        "components": [{"type": "Canvas"}, {"type": "CanvasScaler", "uiScaleMode": 1,
            "referenceResolution": [1280, 720], "matchWidthOrHeight": 1}],
        "children": [{"template": "GameOverTip"}]})");
    struct Case {
        int width, height;
        int buttonX, buttonY;  ///< inside the button, left of its label; origin bottom-left
    };
    // Both points are the same spot on the card. At 1280x720 it lies 40 left of and 72 below the
    // middle (640, 360); scaled by 1.5 that is 60 and 108 from (1170, 540), which gives (1110,
    // 432).
    for (const Case c : {Case{1280, 720, 600, 288}, Case{2340, 1080, 1110, 432}}) {
        SCOPED_TRACE(c.width);
        render::Screen::SetSize(c.width, c.height);
        render::RenderSystem::Instance().Attach(*engine);
        auto asset = core::Resources::Load<core::TemplateAsset>("CardHolder");
        ASSERT_TRUE(asset);
        core::GameObject* holder = core::Instantiate(*asset);
        GameOverTip* tip = holder->GetComponentInChildren<GameOverTip>(true);
        ASSERT_NE(tip, nullptr);
        tip->gameObject()->SetActive(true);
        tip->Show2();
        Frames(1);
        render::SoftwareBackend backend{c.width, c.height};
        render::DrawList list;
        render::RenderSystem::Instance().Build(list);
        backend.Paint(list);
        // TANK_CHART_PNG=prefix keeps the pictures for a person to look at.
        if (const char* keep = std::getenv("TANK_CHART_PNG"))
            backend.SavePng(std::string(keep) + "card" + std::to_string(c.width) + ".png");
        // Tests for a clearly green pixel with wide limits, so small shading differences don't
        // matter.
        const core::Color button = backend.PixelAt(c.buttonX, c.buttonY);
        EXPECT_TRUE(button.g > 0.6f && button.r < 0.4f && button.b < 0.4f);
        tip->goBt->Press();
        Frames(1);
        // The picture doesn't follow the scene by itself, so a new draw list is built and painted
        // before the pixel is read again.
        render::DrawList after;
        render::RenderSystem::Instance().Build(after);
        backend.Paint(after);
        const core::Color gone = backend.PixelAt(c.buttonX, c.buttonY);
        EXPECT_FALSE(gone.g > 0.6f && gone.r < 0.4f && gone.b < 0.4f);
        // Each round attaches again at its own size. The holder is destroyed at once so that the
        // first card can't show up in the second round's picture.
        render::RenderSystem::Instance().Detach();
        core::DestroyImmediate(holder);
    }
    // The screen size is global; later tests expect the reference size.
    render::Screen::SetSize(1280, 720);
}

}  // namespace
