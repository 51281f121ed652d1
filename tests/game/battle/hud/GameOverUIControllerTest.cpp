// The result screen: a match reaches it through the real frame loop and comes back by replay or
// goes home; the figures and texts it shows; the once-per-match guard; the HUD switch.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/battle/BattleFixture.h"
#include "game/battle/hud/ChartCtrl.h"
#include "game/battle/hud/GameCanvasGroupCtrl.h"
#include "game/battle/hud/GameOverUIController.h"
#include "game/frame/AndroidBack.h"
#include "game/frame/PopupTypes.h"
#include "game/frame/TextViewTypes.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/Device.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Scene.h"
#include "platform/render/Backend.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace {

using battle_test::BattleTest;
using Mode = GlobalPersistanceData::GameMode;

std::string Shown(const core::Ref<ui::Text>& text) {
    return text ? text->GetText() : "<no text>";
}

bool Visible(const core::Ref<ui::CanvasGroup>& group) {
    return group && group->alpha == 1.0f && group->interactable && group->blocksRaycasts;
}

bool Hidden(const core::Ref<ui::CanvasGroup>& group) {
    return group && group->alpha == 0.0f && !group->interactable && !group->blocksRaycasts;
}

class GameOverUITest : public BattleTest {
protected:
    GameOverUITest() {
        assets.Write("scenes/0.json", R"({"name": "menu", "objects": []})");
        TestCtrl::init();
        GameCtrl::init();
        auto hudAsset = core::Resources::Load<core::TemplateAsset>("Scene/GameCanvas");
        EXPECT_TRUE(hudAsset);
        if (hudAsset) core::Instantiate(*hudAsset);
        hud = GameCanvasGroupCtrl::instance.Get();
        EXPECT_NE(hud, nullptr);
    }
    ~GameOverUITest() override {
        MainMenuUICtrl::isThirdModle = false;
        ChartCtrl::MyRanking = 0;
    }
    void EndMatch(int kills, int level, const std::string& killer) {
        GameEntity* over = game().CreateEntity();
        over->isGameOver(true);
        over->AddScore(kills);
        over->AddLevel(level);
        over->AddName(killer);
    }
    GameEntity* MakeTank(int id) {
        GameEntity* tank = game().CreateEntity();
        tank->isTank(true);
        tank->AddID(id);
        tank->AddScore(0);
        tank->AddNoHealth(false);
        return tank;
    }
    static std::string Text(const char* id) { return MainMenuUICtrl::getContentTxt(id); }

    core::Ref<GameCanvasGroupCtrl> hud;
};

TEST_F(GameOverUITest, AMatchReachesTheResultScreenReplaysAndGoesHome) {
    ChartCtrl::MyRanking = 2;
    MakeTank(MyInfoData::ID);
    ecs::EntityHandle<GameEntity> rival(MakeTank(100));
    const int vibrations = core::CurrentDevice().VibrationCount();

    EndMatch(3, 4, "Bob");
    Frames(1);  // place 64 opens the screen, 93 and 94 remove the game-over entity
    ASSERT_TRUE(GameOverUIController::instance);
    GameOverUIController& screen = *GameOverUIController::instance.Get();
    EXPECT_TRUE(Visible(screen.canvasGroup));
    EXPECT_TRUE(screen.inGameOver);
    EXPECT_TRUE(Hidden(hud->MainGameCG));
    EXPECT_TRUE(Hidden(hud->joystickCanvasGroup));
    EXPECT_EQ(game().GetGroup(GameMatcher::GameOver()).Count(), 0);
    EXPECT_EQ(core::CurrentDevice().VibrationCount(), vibrations + 1);
    // The shipped rows: 3 kills pay 200 each, a level 20.
    EXPECT_EQ(Shown(screen.killCountText), "3");
    EXPECT_EQ(Shown(screen.goldCountText), "680");
    EXPECT_EQ(Shown(screen.rankText), "2");
    EXPECT_NE(Shown(screen.levelText).find('4'), std::string::npos);
    EXPECT_NE(Shown(screen.killTip).find(" Bob "), std::string::npos);
    EXPECT_EQ(Shown(screen.titleText), Text("123"));
    EXPECT_EQ(Shown(screen.killNameText), Text("117"));
    EXPECT_EQ(Shown(screen.rankNameText), Text("116"));
    EXPECT_EQ(Shown(screen.goldNameCountText), Text("51"));
    EXPECT_EQ(Shown(screen.replayNameText), Text("65"));
    ASSERT_TRUE(screen.rankImg);
    EXPECT_EQ(screen.rankImg->sprite, "UI/第二");
    EXPECT_EQ(GameOverUIController::killCount, 3);

    // A second end reported in the same match changes nothing on show.
    GameOverUIController::ShowGameOverUI(9, 9, 0, 1, "Eve", 1);
    EXPECT_EQ(Shown(screen.killCountText), "3");
    EXPECT_EQ(core::CurrentDevice().VibrationCount(), vibrations + 1);

    ASSERT_TRUE(screen.replayBtn);
    screen.replayBtn->Press();
    EXPECT_TRUE(Hidden(screen.canvasGroup));
    EXPECT_FALSE(screen.inGameOver);
    EXPECT_TRUE(Visible(hud->MainGameCG));
    EXPECT_TRUE(Visible(hud->joystickCanvasGroup));
    EXPECT_TRUE(TestCtrl::instance->ai攻击());
    EXPECT_TRUE(TestCtrl::instance->ai移动());
    ASSERT_TRUE(rival);
    EXPECT_TRUE(rival.Get()->isDestroy());
    Frames(1);
    EXPECT_FALSE(rival);
    EXPECT_TRUE(screen.replayBtn->interactable);
    EXPECT_EQ(screen.reGameCount, 2);

    // The replayed match can end again: the screen comes back.
    EndMatch(1, 2, "Trap");
    Frames(1);
    EXPECT_TRUE(Visible(screen.canvasGroup));
    EXPECT_EQ(Shown(screen.killCountText), "1");
    EXPECT_EQ(core::CurrentDevice().VibrationCount(), vibrations + 2);

    ASSERT_TRUE(screen.backtoMainUIBtn);
    screen.backtoMainUIBtn->Press();
    EXPECT_FALSE(GameCtrl::instance->running);
    EXPECT_FALSE(screen.canvasGroup->interactable);
    Frames(8);
    ASSERT_NE(core::SceneManager::GetActiveScene(), nullptr);
    EXPECT_EQ(core::SceneManager::GetActiveScene()->buildIndex(), 0);
    EXPECT_EQ(game().Count(), 0);
    EXPECT_FALSE(GameOverUIController::instance);  // gone with the battle scene
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(GameOverUITest, TheBackKeyOnTheResultGoesHome) {
    RegisterPopupTypes();
    RegisterTextViewTypes();
    auto backAsset = core::Resources::Load<core::TemplateAsset>("UIPrefab/AndroidBack");
    ASSERT_TRUE(backAsset) << testing::PrintToString(errors());
    core::Instantiate(*backAsset);
    ASSERT_TRUE(AndroidBack::instance);
    GameOverUIController::ShowGameOverUI(2, 3, 0, 10, "Bob", 4);
    AndroidBack::instance->OnClickAndroidBakc();
    EXPECT_FALSE(GameCtrl::instance->running);
    EXPECT_FALSE(GameOverUIController::instance->canvasGroup->interactable);
}

TEST_F(GameOverUITest, TheTimedBattlefieldsComputerTanksStandWhileTheResultShows) {
    GlobalPersistanceData::CurrentGameMode = Mode::HighLevel;
    GameOverUIController::ShowGameOverUI(2, 3, 0, 10, "GameOver", 4);
    EXPECT_FALSE(TestCtrl::instance->ai攻击());
    EXPECT_FALSE(TestCtrl::instance->ai移动());
    GameOverUIController::instance->RePlayGame();
    EXPECT_TRUE(TestCtrl::instance->ai攻击());
    EXPECT_TRUE(TestCtrl::instance->ai移动());
}

TEST_F(GameOverUITest, TheBadgeAndTheKillTipFollowPlaceAndEnding) {
    struct Case {
        Mode mode;
        std::string killer;
        int rank;
        const char* badge;
        bool tip;
    };
    const Case cases[] = {
        {Mode::Endless, "Bob", 1, "UI/第一", true},
        {Mode::Endless, "Trap", 2, "UI/第二", true},
        {Mode::HighLevel, "GameOver", 3, "UI/第三", false},  // the clock ended it
        {Mode::MidLevel, "Me", 1, "UI/第一", false},         // the last one standing
        {Mode::MidLevel, "Bob", 6, "UI/第三", true},
        {Mode::Endless, "Bob", 0, "UI/第三", true},  // no place known
    };
    for (const Case& c : cases) {
        GlobalPersistanceData::CurrentGameMode = c.mode;
        EXPECT_STREQ(GameOverUIController::RankSprite(c.rank), c.badge) << c.rank;
        const std::string tip = GameOverUIController::KillTip(c.killer, c.rank);
        EXPECT_EQ(tip.find(c.killer) != std::string::npos, c.tip) << c.killer << ": " << tip;
        if (c.tip) EXPECT_NE(tip.find("<color=#FF0000FF> " + c.killer + " </color>"), std::string::npos) << tip;
    }
}

TEST_F(GameOverUITest, TheSeasonalModeHeadsTheScreenWithItsOwnLine) {
    MainMenuUICtrl::isThirdModle = true;
    GameOverUIController::ShowGameOverUI(2, 3, 0, 10, "Bob", 1);
    GameOverUIController& screen = *GameOverUIController::instance.Get();
    EXPECT_EQ(Shown(screen.titleText), Text("310"));
    GameOverUIController::HideGameOverUI();
    GameOverUIController::ShowGameOverUI(2, 3, 0, 10, "Bob", 4);
    EXPECT_EQ(Shown(screen.titleText), Text("311") + "4");
}

// What a person sees: the screen painted with the software back end.
class GameOverScreenTest : public GameOverUITest {
protected:
    GameOverScreenTest() {
        render::Screen::SetSize(1280, 720);
        render::RenderSystem::Instance().Attach(*engine);
    }
    ~GameOverScreenTest() override { render::RenderSystem::Instance().Detach(); }

    core::Color At(int x, int y) {
        render::DrawList list;
        render::RenderSystem::Instance().Build(list);
        backend.Paint(list);
        // TANK_GAMEOVER_PNG=prefix keeps each picture (prefix1.png, ...) for a person to look at.
        if (const char* keep = std::getenv("TANK_GAMEOVER_PNG"))
            backend.SavePng(std::string(keep) + std::to_string(++paints) + ".png");
        return backend.PixelAt(x, y);
    }
    static bool Orange(core::Color c) { return c.r > 0.7f && c.g > 0.4f && c.g < 0.6f && c.b < 0.3f; }
    static bool Blue(core::Color c) { return c.b > 0.6f && c.r < 0.3f; }

    render::SoftwareBackend backend{1280, 720};
    int paints = 0;
};

TEST_F(GameOverScreenTest, TheResultIsSeenWithItsButtonsAndGoneAfterReplay) {
    // The replay button sits 80 left of and 215 below the middle, the home button 190 right of it.
    Frames(1);
    EXPECT_FALSE(Orange(At(560, 145)));
    GameOverUIController::ShowGameOverUI(7, 12, 0, 1540, "Bob", 3);
    Frames(1);
    EXPECT_TRUE(Orange(At(560, 145)));
    EXPECT_TRUE(Blue(At(830 - 50, 145)));
    GameOverUIController::instance->RePlayGame();
    Frames(1);
    EXPECT_FALSE(Orange(At(560, 145)));
}

}  // namespace
