/*
 * Leaving stamps the current time, and the stamp is compared with the clock on return to decide
 * whether earnings are offered. OnCloseGame writes the stamp that SecondsAway later reads and the
 * flag that Init restores, all in the profile's save file.
 */
#include "game/modes/idletd/OfflineRewardMgr.h"

#include <chrono>

#include "game/data/ProfileStore.h"
#include "game/data/SaveKeys.h"
#include "game/frame/GameEvent.h"
#include "game/frame/MonoCtl.h"
#include "game/modes/idletd/OfflineRewardPage.h"

void OfflineRewardMgr::Init() {
    isGetNewTank.SetValue(profile::LoadOr<bool>(savekeys::kIsGetNewTank, true));
    RefleshOfflineTime();
}

std::optional<std::int64_t> OfflineRewardMgr::SecondsAway() const {
    save::SaveFile& values = profile::Values();
    if (!values.Exists(lastOffineTime_key)) return std::nullopt;
    std::optional<save::DateTime> saved = values.TryLoad<save::DateTime>(lastOffineTime_key);
    if (!saved) return std::nullopt;  // a damaged stamp offers nothing; the next leave writes a good one
    // The cast drops part seconds. A clock set back gives a negative count, which
    // RefleshOfflineTime rejects as below the minimum.
    const auto away = std::chrono::duration_cast<std::chrono::seconds>(profile::LocalNow() - *saved);
    return away.count();
}

void OfflineRewardMgr::RefleshOfflineTime() {
    save::SaveFile& values = profile::Values();
    if (!values.Exists(lastOffineTime_key)) return;
    if (auto saved = values.TryLoad<save::DateTime>(lastOffineTime_key)) lastOffineTime = *saved;
    std::optional<std::int64_t> away = SecondsAway();
    if (!away || *away < minOfflineTime) return;
    GameEvent::evtGameOver.Raise(GameOverOperationType::gotoMainUI);
    MonoCtl::Instance().ShowPage<OfflineRewardPage>(1.0f);
}

void OfflineRewardMgr::OnCloseGame() {
    // Declared before both saves, so the flag and the leave time are written while the batch is
    // open.
    save::Database::Batch together(profile::Values().Db());
    profile::Values().Save(savekeys::kIsGetNewTank, isGetNewTank.Value());
    SetOfflineTime();
}

void OfflineRewardMgr::SetOfflineTime() {
    lastOffineTime = profile::LocalNow();
    profile::Values().Save(lastOffineTime_key, lastOffineTime);
}
