// The daily video counters: loaded at start, reset on a new day, saved on leaving.
#include "game/services/InterChangeToVedio.h"

#include <limits>

#include "game/data/SaveKeys.h"
#include "game/services/AdMgr.h"
#include "game/services/GameAnalysticCtrl.h"
#include "game/services/JxAdsCtrl.h"
#include "game/services/LocalNow.h"
#include "platform/core/Log.h"
#include "platform/save/Storage.h"

void InterChangeToVedio::Init() {
    isFirst = true;
    save::SaveFile& values = save::Shared().Values();
    lastPlayTime = values.Load<save::DateTime>(savekeys::kLastPlayTime, save::MakeDateTime(1, 1, 1));
    // The analytics object's calendar rule, so both sets of daily counters roll over together.
    if (!GameAnalysticCtrl::IsNewDay(lastPlayTime, services::LocalNow())) {
        todayWatchVedio = values.Load<int>(savekeys::kTodayWatchVedio, 0);
        todayChangeTimes = values.Load<int>(savekeys::kTodayChangeTimes, 0);
        lastPlayVedioTime = values.Load<save::DateTime>(savekeys::kLastPlayVedioTime, save::MakeDateTime(1, 1, 1));
    } else {
        todayWatchVedio = 0;
        todayChangeTimes = 0;
        lastPlayVedioTime = FreshVideoTime();
    }
    // A damaged count starts the day again rather than carry a negative number.
    if (todayWatchVedio < 0) todayWatchVedio = 0;
    if (todayChangeTimes < 0) todayChangeTimes = 0;
}

void InterChangeToVedio::OnCloseGame() {
    save::SaveFile& values = save::Shared().Values();
    values.Save(savekeys::kTodayWatchVedio, todayWatchVedio);
    values.Save(savekeys::kLastPlayVedioTime, lastPlayVedioTime);
    values.Save(savekeys::kTodayChangeTimes, todayChangeTimes);
}

void InterChangeToVedio::ShowInter() {
    if (AdMgr* manager = AdMgr::Instance.Get()) {
        manager->ShowInterstitial();
    } else {
        core::Logger::Info("InterChangeToVedio: no advertising manager; asking the gate directly");
        JxAdsCtrl::ShowInterstitial(nullptr);
    }
}

void InterChangeToVedio::AddWatchedVideo() {
    if (todayWatchVedio < std::numeric_limits<int>::max()) ++todayWatchVedio;
}

void InterChangeToVedio::OnFirstMatchStart() {
    if (!isFirst) return;
    isFirst = false;
    if (AdMgr* manager = AdMgr::Instance.Get()) manager->setLastShowAdTime();
    fistrEnterGame = services::LocalNow();
}
