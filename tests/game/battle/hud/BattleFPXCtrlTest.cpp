// The top-rank overlay: which ranks show it in which mode, its medal and rank line, its place in
// front of the camera, and its own removal after the hold time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "game/battle/BattleFixture.h"
#include "game/battle/hud/BattleFPXCtrl.h"
#include "game/frame/TextViewTypes.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/GameObject.h"
#include "platform/render/Backend.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace {

using battle_test::BattleTest;
using Mode = GlobalPersistanceData::GameMode;

// Checks the top-rank overlay from creation to removal. BattleFPXCtrl::show() makes it and init()
// then applies the rank under the current game mode, so each test that calls init() sets the mode
// first. One test walks a table of modes and ranks, one measures the hold time in frames, and one
// paints the overlay in software and samples a pixel of the medal.
class BattleFPXTest : public BattleTest {
protected:
    BattleFPXTest() { RegisterTextViewTypes(); }
};

TEST_F(BattleFPXTest, TopRanksOfTheModeShowTheOverlayWithTheirMedal) {
    struct Case {
        Mode mode;
        int rank;
        float alpha;         ///< -1: left as the template has it
        const char* sprite;  ///< the picture after init
    };
    // MidLevel shows the overlay for rank 1 only, HighLevel for ranks 1 to 3 with a picture each.
    // Endless and TD leave the alpha alone even for rank 1.
    const Case cases[] = {
        {Mode::MidLevel, 1, 1, "UI/crown"}, {Mode::MidLevel, 2, 0, "UI/crown"}, {Mode::HighLevel, 1, 1, "UI/第一"},
        {Mode::HighLevel, 2, 1, "UI/第二"}, {Mode::HighLevel, 3, 1, "UI/第三"}, {Mode::HighLevel, 4, 0, "UI/crown"},
        {Mode::Endless, 1, -1, "UI/crown"}, {Mode::TD, 1, -1, "UI/crown"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(c.mode) << ", rank " << c.rank);
        GlobalPersistanceData::CurrentGameMode = c.mode;
        BattleFPXCtrl* overlay = BattleFPXCtrl::show();
        ASSERT_NE(overlay, nullptr);
        ASSERT_TRUE(overlay->canvasGroup && overlay->image && overlay->rankText && overlay->canvas);
        // Read before init() because the rows with -1 expect exactly this value afterwards.
        const float before = overlay->canvasGroup->alpha;
        overlay->init(c.rank);
        EXPECT_EQ(overlay->canvasGroup->alpha, c.alpha < 0 ? before : c.alpha);
        EXPECT_EQ(overlay->image->sprite, c.sprite);
        // The rank line is checked only where the overlay is visible; HighLevel rank 2, for
        // instance, expects the text ending in "2".
        if (c.alpha == 1) {
            EXPECT_EQ(overlay->rankText->GetText(), MainMenuUICtrl::getContentTxt("311") + std::to_string(c.rank));
        }
        // Removed at once, so the next case begins without this overlay.
        core::DestroyImmediate(overlay->gameObject());
    }
}

TEST_F(BattleFPXTest, ItStandsInFrontOfTheCameraAndGoesAfterItsHoldTime) {
    BattleFPXCtrl* overlay = BattleFPXCtrl::show();
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(overlay->canvas->mode(), ui::RenderMode::ScreenSpaceCamera);
    EXPECT_EQ(overlay->canvas->planeDistance, BattleFPXCtrl::kPlaneDistance);
    core::Ref<BattleFPXCtrl> held = overlay;
    // 30 frames make a second: a hold of 3 s gives 90 frames, checked at 88 and again at 92.
    // init() is not called, so the removal does not depend on it.
    const int frames = static_cast<int>(overlay->holdOnTime * 30);
    Frames(frames - 2);
    EXPECT_TRUE(held);
    Frames(4);
    EXPECT_FALSE(held);
}

// What a person sees: the gold medal of the timed battlefield's first place, on both screens.
TEST_F(BattleFPXTest, TheFirstPlacesMedalIsSeenOnEveryScreen) {
    GlobalPersistanceData::CurrentGameMode = Mode::HighLevel;
    struct Case {
        int width, height;
        // Both points lie 2/9 of the screen height left of the centre: 640 - 480 = 160 of 720, and
        // 1170 - 930 = 240 of 1080. The medal's place therefore follows the height, not the width.
        int medalX, medalY;  ///< inside the medal's disc, origin bottom-left
    };
    for (const Case c : {Case{1280, 720, 480, 465}, Case{2340, 1080, 930, 698}}) {
        SCOPED_TRACE(c.width);
        // The size is set before the overlay is made, so that it is laid out for this screen.
        render::Screen::SetSize(c.width, c.height);
        render::RenderSystem::Instance().Attach(*engine);
        BattleFPXCtrl* overlay = BattleFPXCtrl::show();
        ASSERT_NE(overlay, nullptr);
        overlay->init(1);
        Frames(1);
        render::SoftwareBackend backend{c.width, c.height};
        render::DrawList list;
        render::RenderSystem::Instance().Build(list);
        backend.Paint(list);
        // The picture is saved only on request; the width in its name keeps the two cases apart.
        if (const char* keep = std::getenv("TANK_CHART_PNG"))
            backend.SavePng(std::string(keep) + "overlay" + std::to_string(c.width) + ".png");
        const core::Color medal = backend.PixelAt(c.medalX, c.medalY);
        // Gold means strong red and green with little blue; bounds leave room for shading.
        EXPECT_TRUE(medal.r > 0.8f && medal.g > 0.6f && medal.b < 0.4f);
        render::RenderSystem::Instance().Detach();
        core::DestroyImmediate(overlay->gameObject());
    }
    // The screen size is shared state, so it is put back for the tests that follow.
    render::Screen::SetSize(1280, 720);
}

}  // namespace
