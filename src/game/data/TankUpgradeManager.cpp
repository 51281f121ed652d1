// Timed tank upgrades: levels per tank type, running timers, pending level-up
// animations and the upgrade red point.
#include "game/data/TankUpgradeManager.h"

#include <algorithm>
#include <optional>

#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/data/ProfileStore.h"
#include "game/data/SaveKeys.h"
#include "game/frame/AudioController.h"
#include "game/frame/QvTools.h"
#include "platform/core/Log.h"

namespace {

int TypeOf(int tankId) {
    return tankId > 1000 ? tankId / 1000 : tankId;
}

// Row `index` of the type's upgrade table; a table too short for a level the
// profile holds is a data fault, reported and treated as having no row.
const TankUpgradeConfig* Row(int type, int index) {
    const std::vector<TankUpgradeConfig>& rows = MyInfoData::getTankUpgradeConfig(type);
    if (index >= 0 && static_cast<size_t>(index) < rows.size()) return &rows[static_cast<size_t>(index)];
    core::ErrorChannel::Report(core::Str("tank upgrade table of type ", type, " has no row for level index ", index));
    return nullptr;
}

std::optional<int> Cell(int type, int index, const char* column, const std::string& text) {
    std::optional<int> value = configparse::ParseInt(text);
    if (!value)
        core::ErrorChannel::Report(core::Str("tank upgrade table of type ", type, " row ", index, " ", column, " \"",
                                             text, "\" is not a whole number"));
    return value;
}

// A level outside the table is brought to its nearest end and reported; the other
// types keep theirs, so one damaged entry never costs the player every upgrade.
void ClampLevels(std::map<int, int>& levels) {
    for (auto& [type, index] : levels) {
        const int kept = std::clamp(index, 0, TankUpgradeManager::kMaxLevelIndex);
        if (kept == index) continue;
        core::ErrorChannel::Report(core::Str("saved value \"", savekeys::kTankUpgradeManager_dicTankLevel, "\" type ",
                                             type, ": level ", index, " is outside 0 to ",
                                             TankUpgradeManager::kMaxLevelIndex, "; kept as ", kept));
        index = kept;
    }
}

}  // namespace

TankUpgradeManager::~TankUpgradeManager() {
    coinWatch_.Dispose();
    if (listening_) GameEvent::eventTankUpgradeSuccess.RemoveListener(this, &TankUpgradeManager::UpgradeEvent);
}

void TankUpgradeManager::ResetForTests() {
    Singleton<TankUpgradeManager>::ResetForTests();
    isShowPoint.SetValue(false);
}

void TankUpgradeManager::Init() {
    isShowPoint.SetValue(false);

    dicTankLevel = profile::LoadOr<std::map<int, int>>(savekeys::kTankUpgradeManager_dicTankLevel, {{1, 0}});
    ClampLevels(dicTankLevel);
    dicTankUpgradeInfo =
        profile::LoadOr<std::map<int, save::DateTime>>(savekeys::kTankUpgradeManager_dicTankUpgradeInfo, {});
    tankUpgradeAniLis = profile::LoadOr<std::vector<int>>(savekeys::kTankUpgradeManager_tankUpgradeAniLis, {});

    if (!listening_) {
        GameEvent::eventTankUpgradeSuccess.AddListener(this, &TankUpgradeManager::UpgradeEvent);
        listening_ = true;
    }
    coinWatch_.Dispose();
    coinWatch_ = GlobalPersistanceData::Instance().MyCoin.Subscribe([this](const int&) { SetIsShowPoint(); });
    SetIsShowPoint();
}

void TankUpgradeManager::OnCloseGame() const {
    Save();
}

void TankUpgradeManager::Save() const {
    save::SaveFile& file = profile::Values();
    save::Database::Batch together(file.Db());  // the three collections describe one state
    file.Save(savekeys::kTankUpgradeManager_dicTankLevel, dicTankLevel);
    file.Save(savekeys::kTankUpgradeManager_dicTankUpgradeInfo, dicTankUpgradeInfo);
    file.Save(savekeys::kTankUpgradeManager_tankUpgradeAniLis, tankUpgradeAniLis);
}

int TankUpgradeManager::GetTankLevel(int seleteTankId) const {
    auto found = dicTankLevel.find(seleteTankId);
    return found == dicTankLevel.end() ? 1 : found->second + 1;
}

const TankUpgradeConfig* TankUpgradeManager::GetTankUpgradeConfig(int tankId) const {
    const int type = tankId >= 1001 ? tankId / 1000 : tankId;
    auto found = dicTankLevel.find(type);
    if (found == dicTankLevel.end()) return nullptr;
    return Row(type, found->second);
}

void TankUpgradeManager::RefleshTankUpgrade() {
    const save::DateTime now = profile::LocalNow();
    // A copy: our own listener removes finished timers while we walk.
    const std::map<int, save::DateTime> running = dicTankUpgradeInfo;
    for (const auto& [type, start] : running) {
        auto level = dicTankLevel.find(type);
        if (level == dicTankLevel.end()) {
            core::ErrorChannel::Report(core::Str("tank upgrade of type ", type, " runs without a level; skipped"));
            continue;
        }
        const TankUpgradeConfig* row = Row(type, level->second);
        if (!row) continue;
        std::optional<int> needed = Cell(type, level->second, "consumeTime", row->consumeTime);
        if (!needed) continue;
        // Wider than int: a start centuries away still compares.
        const auto elapsed = static_cast<long long>(QvTools::Instance().GetSeconds(start, now));
        const bool done = *needed - elapsed <= 0;
        GameEvent::eventTankUpgradeSuccess.Raise(type,
                                                 done ? TankUpgradeState::UpgradeSuccess : TankUpgradeState::Upgrading);
    }
    SetIsShowPoint();
}

void TankUpgradeManager::UpgradeEvent(int tankId, TankUpgradeState state) {
    if (state != TankUpgradeState::UpgradeSuccess) return;
    const int type = TypeOf(tankId);

    dicTankUpgradeInfo.erase(type);
    if (std::find(tankUpgradeAniLis.begin(), tankUpgradeAniLis.end(), type) == tankUpgradeAniLis.end())
        tankUpgradeAniLis.push_back(type);

    auto level = dicTankLevel.find(type);
    if (level == dicTankLevel.end()) {
        dicTankLevel.emplace(type, 0);
    } else if (level->second >= kMaxLevelIndex) {
        core::Logger::Error("已经升级到顶了");
    } else {
        ++level->second;
        AudioController::Instance().SoundPlay(AudioName::levelup, GlobalPersistanceData::Instance().SFXVolume());
    }
    Save();  // the finished upgrade was paid for: keep it even if the game dies now
    SetIsShowPoint();
}

bool TankUpgradeManager::CanAffordAnUpgrade(int coins) const {
    const auto& tanks = GlobalPersistanceData::Instance().AllTanks;
    for (const auto& [type, index] : dicTankLevel) {
        // Nothing left to buy at the last level.
        if (index >= kMaxLevelIndex) continue;
        if (dicTankUpgradeInfo.count(type)) continue;
        for (const auto& [id, tank] : tanks) {
            if (id / 1000 != type || !tank->Owned.Value()) continue;
            const TankUpgradeConfig* row = Row(type, index);
            if (!row) break;
            std::optional<int> cost = Cell(type, index, "consumeCoin", row->consumeCoin);
            if (cost && coins >= *cost) return true;
            break;  // one owned tank of the type answers for all of them
        }
    }
    return false;
}

void TankUpgradeManager::SetIsShowPoint() {
    const bool affordable = CanAffordAnUpgrade(GlobalPersistanceData::GetCoinCount());
    isShowPoint.SetValue(!tankUpgradeAniLis.empty() || affordable);
}
