// Start-up, focus and quit of the app: the managers made once, and their saves.
#include "game/frame/Init.h"

#include <exception>
#include <locale>

#include "game/data/MyInfoData.h"
#include "game/data/PlayerBufferCtrl.h"
#include "game/data/PlayerInfoSystem.h"
#include "game/data/RewardManager.h"
#include "game/data/TankFreeManager.h"
#include "game/data/TankUpgradeManager.h"
#include "game/data/TaskMgr.h"
#include "game/frame/MuteSwitchDetector.h"
#include "game/frame/UITweenTool.h"
#include "game/menus/MainMenuUICtrl.h"
#include "game/modes/idletd/OfflineRewardMgr.h"
#include "game/services/AdMgr.h"
#include "game/services/FirebaseLogEvent.h"
#include "game/services/FlowAnalytics.h"
#include "game/services/GameAnalysticCtrl.h"
#include "game/services/InterChangeToVedio.h"
#include "game/services/PlatformFactory.h"
#include "game/services/StoreKitMgr.h"
#include "game/services/TenJinsdk.h"
#include "game/services/UserAttribute.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/save/Storage.h"

namespace {

// A service object made once for the run, unless one is there already: the menu
// scene loads again at every return from a match and must not bring another.
template <typename T>
void KeepForTheRun(const char* name) {
    if (core::FindObjectOfType<T>()) return;
    core::GameObject* go = core::GameObject::Create(name);
    core::DontDestroyOnLoad(go);
    go->AddComponent<T>();
}

}  // namespace

void Init::Step(std::string_view manager) {
    if (observer_) observer_(manager);
}

void Init::ResetForTests() {
    isInit = false;
    startupRan_ = false;
}

void Init::OnCreate() {
    if (isInit || startupRan_) return;
    startupRan_ = true;
    // Every key the managers write while they start reaches the file in one sync.
    save::Database::Batch saves(save::Shared().Db());

    core::Logger::SetEnabled(false);
    // Numbers and dates read and print the same on every machine.
    std::locale::global(std::locale::classic());

    Step("PlatformFactory");
    PlatformFactory::Instance().initSDK();
    Step("MyInfoData");
    MyInfoData::Init();
    Step("GameAnalysticCtrl");
    (void)GameAnalysticCtrl::Instance();
    Step("PlayerInfoSystem");
    PlayerInfoSystem::Instance().Init();
    Step("PlayerBufferCtrl");
    PlayerBufferCtrl::Instance().Init();
    Step("UITweenTool");
    UITweenTool::Instance().Init();
    MainMenuUICtrl::InitMainUICount = 0;
    Step("StoreKitMgr");
    StoreKitMgr::Instance().Init();
    Step("InterChangeToVedio");
    InterChangeToVedio::Instace().Init();
    Step("RewardManager");
    RewardManager::Instance().Init();
    Step("TankFreeManager");
    TankFreeManager::Instance().Init();
    Step("TankUpgradeManager");
    TankUpgradeManager::Instance().Init();
    Step("OfflineRewardMgr");
    OfflineRewardMgr::Instance().Init();
    Step("TaskMgr");
    TaskMgr::Instance().Init();
    Step("MuteSwitchDetector");
    MuteSwitchDetector::Instance().Init();
    Invoke("PauseOtherMusic", 1.5f);
    Step("UserAttribute");
    if (UserAttribute::_instance()) core::Logger::Info("UserAttribute init");
    Step("TenJinsdk");
    KeepForTheRun<TenJinsdk>("tenjinSDk");
    Step("FirebaseLogEvent");
    KeepForTheRun<FirebaseLogEvent>("FirebaseLogEvent");
    // The advertising configuration is asked for once per run, and the usage-step
    // log must see the match scenes and their focus changes too.
    Step("AdMgr");
    KeepForTheRun<AdMgr>("AdMgr");
    Step("FlowAnalytics");
    KeepForTheRun<FlowAnalytics>("FlowAnalytics");
}

void Init::OnStart() {
    if (isInit) return;
    save::Database::Batch saves(save::Shared().Db());
    Step("FlowAnalytics");
    FlowAnalytics::Record("a");
    isInit = true;
}

void Init::OnFocus(bool hasFocus) {
    if (hasFocus) {
        Step("OfflineRewardMgr");
        OfflineRewardMgr::Instance().RefleshOfflineTime();
        core::Time::SetTimeScale(1.0f);
        core::Logger::Info("切入前台");
        return;
    }
    SaveCollections(false);
    core::Time::SetTimeScale(0.0f);
    core::Logger::Info("切到后台");
}

void Init::OnQuit() {
    // A reward on screen or waiting is granted before anything saves, so quitting never loses it.
    Step("RewardManager");
    if (RewardManager::Exists()) RewardManager::Instance().CompleteAll();
    SaveCollections(true);
    core::Logger::Info("application quit");
}

// The upgrade manager saves before the offline manager on quit, after it on focus loss.
void Init::SaveCollections(bool quitting) {
    save::Database::Batch saves(save::Shared().Db());  // one sync for all the managers
    Step("PlayerBufferCtrl");
    PlayerBufferCtrl::Instance().Save();
    Step("InterChangeToVedio");
    InterChangeToVedio::Instace().OnCloseGame();
    Step("GameAnalysticCtrl");
    GameAnalysticCtrl::Instance().OnCloseGame();
    if (quitting) {
        Step("TankUpgradeManager");
        TankUpgradeManager::Instance().OnCloseGame();
        Step("OfflineRewardMgr");
        OfflineRewardMgr::Instance().OnCloseGame();
    } else {
        Step("OfflineRewardMgr");
        OfflineRewardMgr::Instance().OnCloseGame();
        Step("TankUpgradeManager");
        TankUpgradeManager::Instance().OnCloseGame();
    }
    Step("TaskMgr");
    TaskMgr::Instance().OnCloseGame();
}

void Init::PauseOtherMusic() {
    try {
        FirebaseLogEvent::PauseOtherAppMusic();
    } catch (...) {
        // Another app's music is not worth a failed start.
    }
}

void Init::Load() {
    // The desktop has no splash screen for the native side to hide.
}
