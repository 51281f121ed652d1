// Free trial tanks.
#include "game/data/TankFreeManager.h"

#include <algorithm>

#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/data/ProfileStore.h"
#include "platform/core/Log.h"

TankFreeManager::~TankFreeManager() {
    // The event was given a pointer to this object, so it must be withdrawn before the object
    // goes; listening_ is true only once Init has registered it.
    if (listening_) GameEvent::evtGameOver.RemoveListener(this, &TankFreeManager::OnGameOver);
}

void TankFreeManager::Init() {
    isFreePlay = false;
    if (!listening_) {
        GameEvent::evtGameOver.AddListener(this, &TankFreeManager::OnGameOver);
        listening_ = true;
    }
    // Emptied first so that a repeated Init does not list the trial tanks twice.
    demoTankIdList.clear();
    const std::vector<DemoGiftConfig>& rows = MyInfoData::getDemoGiftConfig();
    for (std::size_t i = 0; i < rows.size(); ++i) {
        if (std::optional<int> id = configparse::ParseInt(rows[i].tankID)) {
            demoTankIdList.push_back(*id);
        } else {
            // Rows are reported counting from 1, and the remaining rows are still read.
            core::ErrorChannel::Report(core::Str("GameData: _DemoGiftConfig row ", i + 1, " tankID \"", rows[i].tankID,
                                                 "\" is not a tank ID; that row offers no trial"));
        }
    }
}

void TankFreeManager::UpdateCurrentDemoTankInfo(int tankId) {
    const bool owned = GlobalPersistanceData::GetTankCommodity(tankId).Owned.Value();
    const double now = profile::Wall().UnixTime();
    // Stamped even for an unowned tank outside the trial list, because OnGameOver measures its
    // fall-back from this time too. Choosing an owned tank leaves the earlier stamp alone.
    if (!owned) startFreeTime = now;
    if (!isFreeTank(tankId) || owned) {
        isFreePlay = false;
        return;
    }
    core::Logger::Error(core::Str("开始试玩：", tankId));
    startFreeTime = now;
    isFreePlay = true;
    demoTankId = tankId;
}

bool TankFreeManager::IsFreePlayFinish() const {
    if (!isFreePlay) return false;
    const std::optional<long long> elapsed = SecondsSinceStart();
    // The limit itself still counts as trial time: with freeTime 120, 120.9 seconds truncates to
    // 120 and the trial goes on, while 121 ends it. The state is only queried here; isFreePlay
    // stays set.
    if (!elapsed || *elapsed <= freeTime) return false;
    core::Logger::Info(core::Str("试玩时间到：", *elapsed, " 秒，开始于 ", *startFreeTime));
    return true;
}

bool TankFreeManager::isFreeTank(int tankId) const {
    return std::find(demoTankIdList.begin(), demoTankIdList.end(), tankId) != demoTankIdList.end();
}

void TankFreeManager::OnGameOver(GameOverOperationType operate) {
    // While isFreePlay is still set the tank is kept, so the flag has to be cleared before a
    // restart can fall back.
    if (operate != GameOverOperationType::restart || isFreePlay) return;
    const std::optional<long long> elapsed = SecondsSinceStart();
    // No start time means no unowned tank was selected in this run, so there is nothing to undo.
    if (!elapsed || *elapsed <= freeTime) return;
    // A tank the player owns by now (bought, or chosen after the trial) stays selected.
    const int selected = GlobalPersistanceData::MyCurrentTankID.Value();
    if (GlobalPersistanceData::GetTankCommodity(selected).Owned.Value()) return;
    GlobalPersistanceData::SetMyCurrentTankID(initTankId);
}

std::optional<long long> TankFreeManager::SecondsSinceStart() const {
    if (!startFreeTime) return std::nullopt;
    // The subtraction is done on doubles and only the difference is truncated, so fractions of
    // both times count.
    return static_cast<long long>(profile::Wall().UnixTime() - *startFreeTime);
}
