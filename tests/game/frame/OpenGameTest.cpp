// The menu scene as shipped: start-up, the main menu panel, the no-network
// notice above it when offline, and the canvas fitted to the screen.
#include <gtest/gtest.h>

#include "game/data/LogicAccDayCtrl.h"
#include "game/data/MyAchievementData.h"
#include "game/data/PlayerInfoSystem.h"
#include "game/frame/AudioTypes.h"
#include "game/frame/GameFrameTypes.h"
#include "game/frame/Init.h"
#include "game/frame/PanelMgr.h"
#include "game/frame/PopupTypes.h"
#include "game/frame/StartupReset.h"
#include "game/frame/TextViewTypes.h"
#include "game/menus/MainMenuUICtrl.h"
#include "game/modes/idletd/OfflineRewardMgr.h"
#include "game/services/GameAnalysticCtrl.h"
#include "game/services/NetWork.h"
#include "game/services/PlatformFactory.h"
#include "game/services/ServiceTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/net/WebClient.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "platform/save/Storage.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Ui.h"
#include "support/EngineFixture.h"

namespace {

// Boots the menu scene from the shipped assets and looks at what start-up leaves on the canvas.
// The constructor registers the component types, points the save folder at the test's own
// directory, rearms the start-up guard and installs the editor platform. A test then sets what
// start-up reads, the network state or the screen size, and only after that calls StartMenu. The
// destructor undoes the process-wide changes, since the next test shares them.
class OpenGameTest : public testing_support::EngineTest {
protected:
    OpenGameTest() {
        core::RegisterCoreTypes();
        render::RegisterTypes();
        ui::RegisterTypes();
        RegisterGameFrameTypes();
        RegisterServiceTypes();
        // The rest of what the menu scene holds.
        audio::RegisterTypes();
        RegisterPopupTypes();
        RegisterTextViewTypes();
        RegisterAudioTypes();
        RegisterLogicAccDayCtrlType();
        core::SetAssetRoots({TANK_ASSETS_DIR, TANK_GENERATED_DIR});
        core::Layers::SetNames({});
        save::SetDataFolder(assets.path() / "data");
        // The guard is static and would still be set from an earlier test, so the final isInit
        // check would prove nothing without this.
        Init::ResetForTests();
        PlatformFactory::SetInstance(std::make_unique<EditorPlatform>());
    }
    ~OpenGameTest() override {
        // ResetStartup covers neither the offline switch nor the screen size, so both are put back
        // by hand.
        net::Shared().SetOffline(false);
        render::Screen::SetSize(1280, 720);
        startup_test::ResetStartup();
    }
    void StartMenu() {
        engine->LoadScene(0);
        Frames(2);
    }
};

TEST_F(OpenGameTest, MenuOpensAndOfflineAddsTheNoticeAbove) {
    for (bool offline : {false, true}) {
        // Set before the load. Init is not reset between the passes, so the offline pass is a
        // second menu load within the same run.
        net::Shared().SetOffline(offline);
        StartMenu();
        MainMenuUICtrl* menu = PanelMgr::GetPage<MainMenuUICtrl>();
        ASSERT_NE(menu, nullptr) << offline;
        EXPECT_EQ(menu->transform()->parent()->gameObject()->name(), "Panel");
        NetWork* notice = PanelMgr::GetPage<NetWork>();
        if (!offline) {
            EXPECT_EQ(notice, nullptr);
            continue;
        }
        ASSERT_NE(notice, nullptr);
        EXPECT_EQ(notice->transform()->parent()->gameObject()->name(), "Tips");
        EXPECT_TRUE(notice->noNetObj->activeSelf());
        EXPECT_FALSE(notice->noFillObj->activeSelf());
    }
    EXPECT_TRUE(Init::isInit);
}

TEST_F(OpenGameTest, CanvasIsFittedToATabletScreen) {
    render::Screen::SetSize(2048, 1536);
    StartMenu();
    auto* scaler = core::GameObject::Find("Canvas")->GetComponent<ui::CanvasScaler>();
    ASSERT_NE(scaler, nullptr);
    // 2048 x 1536 is 4:3, about 1.33, while the 1280 x 720 put back afterwards is about 1.78.
    EXPECT_FLOAT_EQ(scaler->matchWidthOrHeight, 0.3f);
}

}  // namespace
