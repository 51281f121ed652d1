// Puts back what the start-up sequence touches (its guard, the logger, the
// platform bridge, the managers and the save folder), so the next test starts
// from a fresh install.
#pragma once

#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyAchievementData.h"
#include "game/data/PlayerInfoSystem.h"
#include "game/data/TankUpgradeManager.h"
#include "game/frame/Init.h"
#include "game/modes/idletd/OfflineRewardMgr.h"
#include "game/services/GameAnalysticCtrl.h"
#include "game/services/InterChangeToVedio.h"
#include "game/services/PlatformFactory.h"
#include "platform/core/Log.h"
#include "platform/save/Storage.h"

namespace startup_test {

inline void ResetStartup() {
    Init::ResetForTests();
    core::Logger::SetEnabled(true);
    PlatformFactory::SetInstance(nullptr);
    GameAnalysticCtrl::ResetForTests();
    InterChangeToVedio::ResetForTests();
    OfflineRewardMgr::ResetForTests();
    PlayerInfoSystem::ResetForTests();
    TankUpgradeManager::ResetForTests();
    MyAchievementData::ResetForTests();
    GlobalPersistanceData::ResetForTests();
    save::ResetDataFolder();
}

}  // namespace startup_test
