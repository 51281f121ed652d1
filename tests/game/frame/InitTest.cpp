// Start-up runs once per process in its order; focus loss and quit save in
// their two orders; time stops and restarts with focus.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/data/GlobalPersistanceData.h"
#include "game/data/PlayerInfoSystem.h"
#include "game/data/TankUpgradeManager.h"
#include "game/frame/GameFrameTypes.h"
#include "game/frame/Init.h"
#include "game/frame/StartupReset.h"
#include "game/modes/idletd/OfflineRewardMgr.h"
#include "game/services/AdMgr.h"
#include "game/services/FlowAnalytics.h"
#include "game/services/GameAnalysticCtrl.h"
#include "game/services/PlatformFactory.h"
#include "platform/core/Log.h"
#include "platform/save/Storage.h"
#include "support/EngineFixture.h"

namespace {

class InitTest : public testing_support::EngineTest {
protected:
    InitTest() {
        RegisterGameFrameTypes();
        save::SetDataFolder(assets.path() / "data");
        engine->CreateScene("menu", 0);
        Init::ResetForTests();
        Init::SetStepObserver([this](std::string_view step) { steps.emplace_back(step); });
        PlatformFactory::SetInstance(std::make_unique<EditorPlatform>());
    }
    ~InitTest() override {
        Init::SetStepObserver({});
        startup_test::ResetStartup();
    }
    static Init* MakeInit() { return core::GameObject::Create("Init")->AddComponent<Init>(); }

    std::vector<std::string> steps;
};

const std::vector<std::string> kStartup = {"PlatformFactory",
                                           "MyInfoData",
                                           "GameAnalysticCtrl",
                                           "PlayerInfoSystem",
                                           "PlayerBufferCtrl",
                                           "UITweenTool",
                                           "RewardManager",
                                           "TankFreeManager",
                                           "TankUpgradeManager",
                                           "OfflineRewardMgr",
                                           "TaskMgr",
                                           "MuteSwitchDetector",
                                           "UserAttribute",
                                           "AdMgr",
                                           "FlowAnalytics"};
// Focus loss saves the upgrades after the offline stamp, quit before it.
const std::vector<std::string> kFocusLossSaves = {"PlayerBufferCtrl", "GameAnalysticCtrl", "OfflineRewardMgr",
                                                  "TankUpgradeManager", "TaskMgr"};
const std::vector<std::string> kQuitSaves = {"PlayerBufferCtrl", "GameAnalysticCtrl", "TankUpgradeManager",
                                             "OfflineRewardMgr", "TaskMgr"};

TEST_F(InitTest, StartupRunsInOrderOnceEvenWithTwoInitsInOneFrame) {
    MakeInit();
    MakeInit();
    EXPECT_EQ(steps, kStartup);
    EXPECT_FALSE(core::Logger::Enabled());
    steps.clear();
    Frames(1);
    // The usage step "a" still comes, once.
    EXPECT_EQ(steps, (std::vector<std::string>{"FlowAnalytics"}));
    EXPECT_TRUE(Init::isInit);
    EXPECT_NE(core::GameObject::Find("UserAttribute"), nullptr);
    // The services made for the run, one each, kept across loads.
    for (std::size_t found : {core::FindObjectsOfType<AdMgr>().size(), core::FindObjectsOfType<FlowAnalytics>().size()})
        EXPECT_EQ(found, 1u);
    EXPECT_EQ(AdMgr::Instance->gameObject()->scene(), engine->persistentScene());
    EXPECT_EQ(FlowAnalytics::Instance->gameObject()->scene(), engine->persistentScene());
}

TEST_F(InitTest, ALaterSceneInitRunsNothingButStillSaves) {
    MakeInit();
    Frames(1);
    steps.clear();
    MakeInit();
    Frames(1);
    EXPECT_TRUE(steps.empty());
    engine->DeliverFocus(false);
    // Both objects save.
    std::vector<std::string> twice = kFocusLossSaves;
    twice.insert(twice.end(), kFocusLossSaves.begin(), kFocusLossSaves.end());
    EXPECT_EQ(steps, twice);
}

TEST_F(InitTest, FocusStopsAndRestartsTime) {
    MakeInit();
    Frames(1);
    steps.clear();
    engine->DeliverFocus(false);
    EXPECT_EQ(engine->timeScale(), 0.0f);
    EXPECT_EQ(steps, kFocusLossSaves);
    steps.clear();
    engine->DeliverFocus(true);
    EXPECT_EQ(engine->timeScale(), 1.0f);
    EXPECT_EQ(steps, (std::vector<std::string>{"OfflineRewardMgr"}));
}

TEST_F(InitTest, QuitSavesWithoutTouchingTime) {
    MakeInit();
    Frames(1);
    steps.clear();
    engine->SetTimeScale(0.5f);
    engine->DeliverQuit();
    EXPECT_EQ(engine->timeScale(), 0.5f);
    EXPECT_EQ(steps, kQuitSaves);
}

TEST_F(InitTest, PauseOtherMusicIsScheduledAfterStartup) {
    Init* init = MakeInit();
    EXPECT_TRUE(init->IsInvoking("PauseOtherMusic"));
    Frames(50);
    EXPECT_FALSE(init->IsInvoking("PauseOtherMusic"));
}

}  // namespace
