#include "game/data/PlayerInfoSystem.h"

#include <algorithm>
#include <climits>

#include "game/data/ConfigParse.h"
#include "game/data/MyInfoData.h"
#include "game/data/ProfileStore.h"
#include "game/data/SaveKeys.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Random.h"
#include "platform/core/Utf8.h"

namespace {

PlayerInfoSystem::RandomSource& Source() {
    static PlayerInfoSystem::RandomSource source;
    return source;
}

int Draw(int minInclusive, int maxExclusive) {
    if (Source()) return Source()(minInclusive, maxExclusive);
    return core::CosmeticRandom().Range(minInclusive, maxExclusive);
}

bool UsableHead(const std::string& path) {
    return path.rfind("UI/head/", 0) == 0 && core::IsSafeRelativePath(path);
}

}  // namespace

void PlayerInfoSystem::SetRandomSource(RandomSource source) {
    Source() = std::move(source);
}

std::string PlayerInfoSystem::CleanName(std::string_view name) {
    std::string out;
    std::size_t characters = 0;
    for (std::size_t i = 0; i < name.size() && characters < kMaxNameLength;) {
        const core::utf8::Sequence s = core::utf8::DecodeAt(name, i);
        const std::size_t len = s.length;
        const char32_t cp = s.codepoint;
        if (!s.valid) {
            i += len;
            continue;
        }
        const bool control = cp < 0x20 || (cp >= 0x7F && cp <= 0x9F) || cp == 0x2028 || cp == 0x2029;
        if (!control) {
            out.append(name.substr(i, len));
            ++characters;
        }
        i += len;
    }
    return out;
}

PlayerInfoSystem::~PlayerInfoSystem() {
    levelWatch_.Dispose();
    levelExpWatch_.Dispose();
    if (listening_) GameEvent::eventUpdateLevelRewardItemState.RemoveListener(this, &PlayerInfoSystem::UpdateItemState);
}

void PlayerInfoSystem::ResetForTests() {
    Singleton<PlayerInfoSystem>::ResetForTests();
    MyName.SetValue(std::string());
    MyHeadSp.SetValue(kDefaultHead);
    playerLevel.SetValue(1);
    playerExp.SetValue(0);
    playerCurrentLevelExp.SetValue(0);
    playerCurrentFillExp = 0;
    lastLevel = 0;
    lastLevelTotalExp = 0;
}

// ---- class-level setters -----------------------------------------------------------

void PlayerInfoSystem::SetMyName(const std::string& name) {
    const std::string clean = CleanName(name);
    MyName.SetValue(clean);
    profile::Values().Save(savekeys::kMyName, clean);
}

void PlayerInfoSystem::SetMyHeadSp(const std::string& spPath) {
    MyHeadSp.SetValue(spPath);
    profile::Values().Save(savekeys::kMyHeadSp, spPath);
}

void PlayerInfoSystem::SetPlayerLevel(int level) {
    if (loadWalk_ && level == playerLevel.Value()) return;  // already what the file says
    playerLevel.SetValue(level);
    profile::Values().Save(savekeys::kPlayerLevel, level);
}

void PlayerInfoSystem::SetplayerExp(int Exp) {
    profile::Values().Save(savekeys::kPlayerExp, Exp);
    playerExp.SetValue(Exp);  // the walk and the in-level experience run inside
}

void PlayerInfoSystem::SetplayerCurrentLevelExp(int Exp) {
    if (loadWalk_ && Exp == playerCurrentLevelExp.Value()) return;
    playerCurrentLevelExp.SetValue(Exp);
    profile::Values().Save(savekeys::kPlayerCurrentLevelExp, Exp);
}

void PlayerInfoSystem::AddplayerExp(int Exp) {
    const long long sum = static_cast<long long>(playerExp.Value()) + Exp;
    SetplayerExp(static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX)));
}

std::optional<int> PlayerInfoSystem::ExpToReach(int level) {
    // As UpdateLevel walks the rows: a row's level holds from the sum of the steps up to and
    // with it (the first row's from 0) until the next row's step is added, so the last row's
    // level, or one followed by an empty step, is never reached.
    const std::vector<LevelExpConfig>& rows = MyInfoData::getLevelExpConfig();
    const auto stepOf = [&](std::size_t k) { return configparse::ParseInt(rows[k].exp).value_or(0); };
    long long sum = 0;
    for (std::size_t k = 0; k + 1 < rows.size(); ++k) {
        sum += stepOf(k);
        if (configparse::ParseInt(rows[k].level).value_or(1) != level || stepOf(k + 1) <= 0) continue;
        return k == 0 ? 0 : static_cast<int>(std::min<long long>(sum, INT_MAX));
    }
    return std::nullopt;
}

// ---- the load ------------------------------------------------------------------------

void PlayerInfoSystem::Init() {
    // 1. The name: stored, or a fresh one saved at once.
    std::string drawn = "Vexor_";
    for (int i = 0; i < 3; ++i) drawn += static_cast<char>('0' + Draw(0, 9));
    std::string name = drawn;
    if (profile::Values().Exists(savekeys::kMyName)) {
        std::optional<std::string> stored = profile::Values().TryLoad<std::string>(savekeys::kMyName);
        const std::string clean = stored ? CleanName(*stored) : std::string();
        if (stored && clean == *stored && !clean.empty()) {
            name = clean;
        } else {
            profile::ReportUnusable(savekeys::kMyName, "is not a usable name");
            if (!clean.empty()) name = clean;
            profile::Values().Save(savekeys::kMyName, name);
        }
    } else {
        profile::Values().Save(savekeys::kMyName, name);
    }
    MyName.SetValue(name);

    // 2. The head is a resource path: only heads under "UI/head/" are loaded.
    MyHeadSp.SetValue(profile::LoadOr<std::string>(savekeys::kMyHeadSp, kDefaultHead, UsableHead));
    playerLevel.SetValue(profile::LoadOr<int>(savekeys::kPlayerLevel, 1, [](const int& v) { return v >= 1; }));

    // 3. Head locks from the table; stored values win for the heads it lists.
    headSkinState.clear();
    for (const LevelSkinConfigure& row : MyInfoData::getLevelSkinConfigure()) {
        std::optional<int> id = configparse::ParseInt(row.skinID);
        if (!id) {
            core::ErrorChannel::Report(core::Str("head-skin row with id \"", row.skinID, "\" skipped"));
            continue;
        }
        headSkinState[*id] = row.state != "0";
    }
    for (const auto& [id, locked] : profile::LoadOr<std::map<int, bool>>(savekeys::kHeadSkinState, {})) {
        auto found = headSkinState.find(id);
        if (found != headSkinState.end()) found->second = locked;
    }

    // 4. Level rewards reached or claimed elsewhere.
    if (!listening_) {
        GameEvent::eventUpdateLevelRewardItemState.AddListener(this, &PlayerInfoSystem::UpdateItemState);
        listening_ = true;
    }

    // 5. Claim states as stored (levels the table dropped included); levels the
    // table gained since start unarrived.
    const auto validState = [](int v) { return v >= 0 && v <= 2; };
    itemStateDic = profile::LoadOr<std::map<int, int>>(savekeys::kItemStateDic, {});
    for (auto& [level, state] : itemStateDic)
        if (!validState(state)) {
            profile::ReportUnusable(savekeys::kItemStateDic, core::Str("holds an unknown state for level ", level));
            state = static_cast<int>(ItemState::unArrived);
        }
    for (const LevelRewardConfig& row : MyInfoData::getLevelRewardConfigure()) {
        if (row.isShow != "0") continue;
        if (std::optional<int> level = configparse::ParseInt(row.levelId))
            itemStateDic.emplace(*level, static_cast<int>(ItemState::unArrived));
    }

    // 6.
    const auto notNegative = [](const int& v) { return v >= 0; };
    playerExp.SetValue(profile::LoadOr<int>(savekeys::kPlayerExp, 0, notNegative));
    playerCurrentLevelExp.SetValue(profile::LoadOr<int>(savekeys::kPlayerCurrentLevelExp, 0, notNegative));

    // 7. The walk first, then the in-level experience, on every change. The
    // first run rewrites nothing it finds already stored (or defaulted), so a
    // fresh install keeps only the name.
    levelWatch_.Dispose();
    levelExpWatch_.Dispose();
    loadWalk_ = true;
    levelWatch_ = playerExp.Subscribe([this](const int& exp) { UpdateLevel(exp); });
    levelExpWatch_ = playerExp.Subscribe([this](const int& exp) { UpdateCurrentLevelExp(exp); });
    loadWalk_ = false;
}

// ---- instance operations ---------------------------------------------------------------

void PlayerInfoSystem::UnLockHeadSkin(int id) {
    headSkinState[id] = false;
    profile::Values().Save(savekeys::kHeadSkinState, headSkinState);
}

void PlayerInfoSystem::UpdateItemState(int level, ItemState state) {
    itemStateDic[level] = static_cast<int>(state);
    profile::Values().Save(savekeys::kItemStateDic, itemStateDic);
}

void PlayerInfoSystem::UpdateLevel(int exp) {
    const int old = playerLevel.Value();
    const std::vector<LevelExpConfig>& rows = MyInfoData::getLevelExpConfig();
    const auto stepOf = [&](std::size_t k) { return configparse::ParseInt(rows[k].exp).value_or(0); };
    const auto levelOf = [&](std::size_t k) { return configparse::ParseInt(rows[k].level).value_or(1); };
    long long sum = 0;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        sum += stepOf(k);
        if (sum <= exp) continue;
        core::Logger::Info(core::Str("总经验值：", sum, "  等级：", k));
        playerCurrentFillExp = stepOf(k);
        if (k == 0) {
            // The total is below the first step: the first row's level, from 0.
            lastLevelTotalExp = 0;
            SetPlayerLevel(levelOf(0));
        } else {
            lastLevelTotalExp = static_cast<int>(sum - stepOf(k));
            SetPlayerLevel(levelOf(k - 1));
        }
        break;
    }
    if (playerLevel.Value() != old) {
        lastLevel = old;
        GameEvent::eventUpgrade.Raise(playerLevel.Value());
    }
}

void PlayerInfoSystem::UpdateCurrentLevelExp(int exp) {
    SetplayerCurrentLevelExp(exp - lastLevelTotalExp);
}
