// The reward callbacks of the rewarded videos: the common bookkeeping and each kind's reward.
#include "game/battle/hud/GameCanvasGroupCtrl.h"
#include "game/battle/hud/GameOverUIController.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/RewardManager.h"
#include "game/data/TaskMgr.h"
#include "game/frame/AudioController.h"
#include "game/frame/GameEvent.h"
#include "game/frame/PanelMgr.h"
#include "game/menus/MainMenuUICtrl.h"
#include "game/services/AdMgr.h"
#include "game/services/GA_Ctrl.h"
#include "game/services/GameAnalysticCtrl.h"
#include "game/services/IAP_Ad.h"
#include "game/services/InterChangeToVedio.h"
#include "game/services/LocalNow.h"

namespace {

// Settles a rewarded video once its outcome is known. Each kind's Done or Failed first runs the
// shared bookkeeping of AdCallback, then gives the reward or reports the failure and informs the
// screens through hooks. The shared part clears AdMgr's isShowAd and brings the sound back;
// ShowReward pauses the music only while that flag is false, so the base call has to stay in every
// override. Hooks may be empty and are tested before they are called.
void Run(const IAP_Ad::Action& action) {
    if (action) action();
}

bool MainMenuOpen() {
    return PanelMgr::GetPage<MainMenuUICtrl>() != nullptr;
}

}  // namespace

void IAP_Ad::AdCallback::Done() {
    InterChangeToVedio& counters = InterChangeToVedio::Instace();
    counters.lastPlayVedioTime = services::LocalNow();
    counters.AddWatchedVideo();
    if (AdMgr* manager = AdMgr::Instance.Get()) manager->isShowAd = false;
    AudioController::Instance().BGMPlay();
    AudioController::Instance().SoundContinue();
}

void IAP_Ad::AdCallback::Failed() {
    AdCallback::Done();  // the same bookkeeping either way
}

void IAP_Ad::AdCallbackTank::Done() {
    AdCallback::Done();
    GameAnalysticCtrl::Instance().GA_SkinBuys(tankID, true);
    GA_Ctrl::freeVideoForTank(tankID);
    GlobalPersistanceData::SetMyCurrentTankID(tankID);
    if (hooks.SelectTankIDView) hooks.SelectTankIDView(tankID);
    RewardManager::Instance().ShowReward(RewardType::UnLock, RewardGood::tankSkin, tankID, nullptr);
}

void IAP_Ad::AdCallbackTank::Failed() {
    AdCallback::Failed();
    GA_Ctrl::unlocktank(tankID, false);
    GameAnalysticCtrl::Instance().GA_SkinBuys(tankID, false);
}

void IAP_Ad::AdCallbackFreeTank::Done() {
    AdCallback::Done();
    TaskMgr::Instance().SetDemoPlayTimes(1);
    // The demo play is granted either way; the hook runs only while the main menu page exists.
    if (MainMenuOpen()) Run(hooks.FreeCallBack);
}

void IAP_Ad::AdCallbackFreeTank::Failed() {
    AdCallback::Failed();
    Run(callBack);
}

void IAP_Ad::AdCallbackGem::Done() {
    AdCallback::Done();
    // Only this good resets the timer, and only with the menu open; the gems below are added in
    // every case.
    if (GoodName == "Dam_Freevideowatch" && MainMenuOpen()) Run(hooks.resetTime);
    GlobalPersistanceData::AddGem(Count);
    GA_Ctrl::VideofreeCoin("Gem", true, "watchvideo");
    Run(callBack);
}

void IAP_Ad::AdCallbackDoubleCoin::Done() {
    AdCallback::Done();
    GlobalPersistanceData::AddCoin(Count);
    // The coins are already booked, so the reward stands even if the game-over screen is gone.
    if (GameOverUIController::instance) Run(hooks.doubleText);
    Run(callback);
}

void IAP_Ad::AdCallBackBuffer::Done() {
    AdCallback::Done();
    // successEvent is handed to the reward display and not run here.
    RewardManager::Instance().ShowReward(RewardType::WatchAd, rewardGood, 1, successEvent);
}

void IAP_Ad::AdCallbackRevive::Done() {
    AdCallback::Done();
    GameAnalysticCtrl::Instance().SetRevive();
    Run(hooks.reviveTimesUp);
    Run(hooks.DestoryUI);  // the player-died screen removes itself only while it exists
    if (type == ReviveType::clickNotDone) {
        GameEvent::evtGameOver.Raise(GameOverOperationType::revive);
        if (GameCanvasGroupCtrl* hud = GameCanvasGroupCtrl::instance.Get()) hud->Show();
    }
    // Done reports normal and Failed reports clickNotDone, whatever type this callback holds.
    GlobalPersistanceData::Instance().reviveVideo(ReviveType::normal);
}

void IAP_Ad::AdCallbackRevive::Failed() {
    AdCallback::Failed();
    GlobalPersistanceData::Instance().reviveVideo(ReviveType::clickNotDone);
    if (GameOverUIController* screen = GameOverUIController::instance.Get()) {
        screen->show();
        if (hooks.gameOverShow) hooks.gameOverShow(true);
    }
    // Counterpart of the Show in Done: the HUD gives way when the revive fails, even if no
    // game-over screen exists.
    if (GameCanvasGroupCtrl* hud = GameCanvasGroupCtrl::instance.Get()) hud->Hide();
}

void IAP_Ad::AdCallBackCommon::Done() {
    AdCallback::Done();
    // Runs after the bookkeeping, so an action that starts another video finds isShowAd already
    // cleared.
    Run(doneEnvent);
}

void IAP_Ad::AdCallBackCommon::Failed() {
    AdCallback::Failed();
    Run(failedEvent);
}
