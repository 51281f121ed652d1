/*
 * Keeps the achievement counters, the claim state and tip flag of each tier, and the sign-in
 * calendar in one object that Instance() builds and loads on first use. Init() reads the counters
 * first, then matches the saved tier lists with the targets from the config tables and appends the
 * tiers the save does not have yet. The setters change the value in memory and save it at once, a
 * list always as a whole. GetLevel() works from counter and tables alone, so claim states do not
 * affect it. CountLoginDay() turns the saved login date into a run of consecutive days.
 */
#include "game/data/MyAchievementData.h"

#include <algorithm>
#include <climits>

#include "game/data/ConfigParse.h"
#include "game/data/MyInfoData.h"
#include "game/data/ProfileStore.h"
#include "game/data/SaveKeys.h"
#include "game/data/SaveTypeSerializers.h"
#include "platform/core/GameObject.h"

namespace {

// Gives one number per row in row order, because a tier's index must mean the same in the targets,
// claim states and tips. An unreadable target is reported but keeps its place; dropping it would
// shift every later tier onto the wrong target.
template <typename Row>
std::vector<int> ParseTargets(const std::vector<Row>& rows) {
    std::vector<int> targets;
    targets.reserve(rows.size());
    for (const Row& row : rows) {
        std::optional<int> target = configparse::ParseInt(row.Target);
        if (!target) core::ErrorChannel::Report(core::Str("achievement target \"", row.Target, "\" is not a number"));
        targets.push_back(target.value_or(INT_MAX));  // a tier nobody can reach
    }
    return targets;
}

// An enum read from a save can hold any integer, so the loaders check the range before using it.
bool ValidState(ReciveStatuType s) {
    return static_cast<int>(s) >= 0 && static_cast<int>(s) <= 3;
}
bool ValidAward(AwardTypeEnum a) {
    return static_cast<int>(a) >= 0 && static_cast<int>(a) <= 3;
}

// The match is exact; any other text, an empty one included, gives none.
AwardTypeEnum AwardFromText(std::string_view text) {
    if (text == "金币") return AwardTypeEnum::Coin;
    if (text == "宝石") return AwardTypeEnum::Diamond;
    if (text == "皮肤") return AwardTypeEnum::TankSkin;
    return AwardTypeEnum::none;
}

// Entry `index` of a calendar built from the sign-in table.
SignAward TableSignAward(int index) {
    // List positions start at 0 and table rows at 1, so index 0 asks for row 1. Without tables, or
    // without that row, the entry stays as default-built.
    SignAward entry;
    if (const SignAwardConfigure* row = MyInfoData::gameData() ? MyInfoData::getSignAwardConfigure(index + 1) : nullptr)
        entry = SignAward(save::MakeDateTime(2000, 1, 1), AwardFromText(row->AwardType),
                          configparse::ParseInt(row->AwardNum).value_or(0), ReciveStatuType::DontFinish);
    return entry;
}

// Sums in a wider type and clamps: INT_MAX plus 1 stays INT_MAX, where a plain int addition would
// overflow, which is undefined.
int SaturatingAdd(int a, int b) {
    const long long sum = static_cast<long long>(a) + b;
    return static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
}

}  // namespace

MyAchievementData& MyAchievementData::Instance() {
    if (MyAchievementData* held = instance_.Get()) return *held;
    core::GameObject* go = core::GameObject::Create("MyAchievementData");
    MyAchievementData* made = go->AddComponent<MyAchievementData>();
    // Set before Init(), so a call to Instance() during the load finds this object instead of
    // building a second one.
    instance_ = made;
    made->Init();
    core::DontDestroyOnLoad(go);
    return *made;
}

std::optional<MyAchievementData::Achievement> MyAchievementData::ByTipName(std::string_view name) {
    for (int i = 0; i < kCount; ++i)
        if (name == kKeys[i].tipName) return static_cast<Achievement>(i);
    return std::nullopt;
}

bool MyAchievementData::Exists() {
    return instance_.Get() != nullptr;
}

// Drops the object but not the saved values; the next Instance() loads them again.
void MyAchievementData::ResetForTests() {
    if (MyAchievementData* held = instance_.Get()) core::DestroyImmediate(held->gameObject());
    instance_ = nullptr;
}

std::vector<int> MyAchievementData::Targets(Achievement which) {
    const TankGameData* tables = MyInfoData::gameData();
    // Without tables there are no tiers: the loaders append nothing and GetLevel() returns 0.
    if (!tables) return {};
    switch (which) {
        case KillCount:
            return ParseTargets(tables->_AchievementKillCountConfigure);
        case GameCount:
            return ParseTargets(tables->_AchievementGameCountConfigure);
        case KillBest:
            return ParseTargets(tables->_AchievementKillBestCountConfigure);
        case AccLoginDay:
            return ParseTargets(tables->_AchievementAccLoginDayConfigure);
        case UsedSkin:
            return ParseTargets(tables->_AchievementUsedSkinCountConfigure);
        case ShootShell:
            return ParseTargets(tables->_AchievementShootShellCountConfigure);
        // ReciveCoin has no case of its own and lands here.
        default:
            return ParseTargets(tables->_AchievementReciveCoinCountConfigure);
    }
}

void MyAchievementData::Init() {
    RegisterSaveTypes();
    save::Database::Batch together(profile::Values().Db());  // a first load writes every fresh list
    const auto notNegative = [](const int& v) { return v >= 0; };
    // Counters must be in place before the tier lists load, since new tiers are judged against
    // them.
    for (int i = 0; i < kCount; ++i) {
        counters[i].SetValue(profile::LoadOr<int>(kKeys[i].counter, 0, notNegative));
        if (i == UsedSkin) MyUsedSkinList = profile::LoadOr<std::vector<int>>(savekeys::kMyUsedSkinList, {});
    }
    MyLoginTime.SetValue(profile::LoadOr<save::DateTime>(savekeys::kMyLoginTime, profile::LocalToday()));
    ShareAward.SetValue(profile::LoadOr<bool>(savekeys::kShareAward, true));

    // Parsed once and shared by both passes, so a bad target is reported once per load.
    std::array<std::vector<int>, kCount> targets;
    for (int i = 0; i < kCount; ++i) targets[i] = Targets(static_cast<Achievement>(i));
    for (int i = 0; i < kCount; ++i) LoadClaimStates(static_cast<Achievement>(i), targets[i]);
    for (Achievement i : {ShootShell, KillCount, KillBest, GameCount, AccLoginDay, UsedSkin, ReciveCoin})
        LoadTips(i, targets[i]);
    LoadSignAwards();
}

// A stored list is used as stored; tiers the table gained since are appended
// as a fresh list would have them, so nothing claimed becomes claimable again.
void MyAchievementData::LoadClaimStates(Achievement which, const std::vector<int>& targets) {
    const char* key = kKeys[which].buttonStatus;
    const int counter = counters[which].Value();
    // Reaching the target is enough: with a target of 50, a counter of 49 gives DontFinish and 50
    // gives Finished.
    const auto fresh = [&](size_t tier) {
        return counter < targets[tier] ? ReciveStatuType::DontFinish : ReciveStatuType::Finished;
    };
    std::vector<ReciveStatuType>& list = buttonStatus[which];
    // Tells a missing list from a stored empty one; a missing list is saved even when it ends up
    // with no tiers.
    const bool stored = profile::Values().Exists(key);
    list = profile::LoadOr<std::vector<ReciveStatuType>>(key, {});
    bool changed = !stored;
    for (size_t tier = 0; tier < list.size(); ++tier) {
        if (ValidState(list[tier])) continue;
        profile::ReportUnusable(key, core::Str("holds an unknown state at tier ", tier));
        // The stored list may be longer than the table. A tier past its end has no target to
        // compare with, so it falls back to DontFinish.
        list[tier] = tier < targets.size() ? fresh(tier) : ReciveStatuType::DontFinish;
        changed = true;
    }
    for (size_t tier = list.size(); tier < targets.size(); ++tier) {
        list.push_back(fresh(tier));
        changed = true;
    }
    if (changed) profile::Values().Save(key, list);
}

void MyAchievementData::LoadTips(Achievement which, const std::vector<int>& targets) {
    const char* key = kKeys[which].tip;
    const int counter = counters[which].Value();
    std::vector<bool>& list = tips[which];
    const bool stored = profile::Values().Exists(key);
    list = profile::LoadOr<std::vector<bool>>(key, {});
    bool changed = !stored;
    // Targets already met start as true. With a counter of 60, new tiers at 50 and 100 get true
    // and false.
    for (size_t tier = list.size(); tier < targets.size(); ++tier) {
        list.push_back(counter >= targets[tier]);
        changed = true;
    }
    if (changed) profile::Values().Save(key, list);
}

void MyAchievementData::LoadSignAwards() {
    const bool stored = profile::Values().Exists(savekeys::kSignAwardList);
    SignAwardList = profile::LoadOr<std::vector<SignAward>>(savekeys::kSignAwardList, {});
    bool changed = !stored;
    for (size_t day = 0; day < SignAwardList.size(); ++day) {
        SignAward& entry = SignAwardList[day];
        if (ValidAward(entry.awardType) && ValidState(entry.recieveType)) continue;
        profile::ReportUnusable(savekeys::kSignAwardList, core::Str("holds an unknown kind or state on day ", day + 1));
        const SignAward table = TableSignAward(static_cast<int>(day));
        // Kind and amount are replaced together, since an amount belongs to its kind. The entry's
        // date is kept, and so is a valid claim state.
        if (!ValidAward(entry.awardType)) {
            entry.awardType = table.awardType;
            entry.awardNum = table.awardNum;
        }
        if (!ValidState(entry.recieveType)) entry.recieveType = ReciveStatuType::DontFinish;
        changed = true;
    }
    // Guarantees at least kSignDays entries, which the day checks in the sign-in methods rely on.
    // A longer saved list is not cut.
    while (SignAwardList.size() < kSignDays) {
        SignAwardList.push_back(TableSignAward(static_cast<int>(SignAwardList.size())));
        changed = true;
    }
    if (changed) profile::Values().Save(savekeys::kSignAwardList, SignAwardList);
}

// ---- counters -----------------------------------------------------------------

void MyAchievementData::AddCounter(Achievement which, int n) {
    auto& counter = Instance().counters[which];
    counter.SetValue(SaturatingAdd(counter.Value(), n));
    profile::Values().Save(kKeys[which].counter, counter.Value());
}

void MyAchievementData::SetCounter(Achievement which, int n) {
    // Takes n as given, without a range check; a negative count would be refused at the next load.
    Instance().counters[which].SetValue(n);
    profile::Values().Save(kKeys[which].counter, n);
}

bool MyAchievementData::AddMyUsedSkinList(int id) {
    std::vector<int>& list = Instance().MyUsedSkinList;
    // A skin counts once: a repeated id returns false and saves nothing. The UsedSkin counter is
    // not touched here.
    if (std::find(list.begin(), list.end(), id) != list.end()) return false;
    list.push_back(id);
    profile::Values().Save(savekeys::kMyUsedSkinList, list);
    return true;
}

void MyAchievementData::SetMyLoginTime(save::DateTime time) {
    Instance().MyLoginTime.SetValue(time);
    profile::Values().Save(savekeys::kMyLoginTime, time);
}

void MyAchievementData::SetShareAward(bool getaward) {
    Instance().ShareAward.SetValue(getaward);
    profile::Values().Save(savekeys::kShareAward, getaward);
}

// ---- tiers ------------------------------------------------------------------------

void MyAchievementData::SetButtonStatus(Achievement which, int level, ReciveStatuType statu) {
    std::vector<ReciveStatuType>& list = Instance().buttonStatus[which];
    // The limit is the loaded list, which can be longer than the table. A bad tier is logged and
    // nothing is changed or saved.
    if (level < 0 || static_cast<size_t>(level) >= list.size()) {
        core::Logger::Error(core::Str(kKeys[which].buttonStatus, ": no tier ", level));
        return;
    }
    list[level] = statu;
    profile::Values().Save(kKeys[which].buttonStatus, list);
}

void MyAchievementData::SetTip(Achievement which, int level, bool tip) {
    std::vector<bool>& list = Instance().tips[which];
    if (level < 0 || static_cast<size_t>(level) >= list.size()) {
        core::Logger::Error(core::Str(kKeys[which].tip, ": no tier ", level));
        return;
    }
    list[level] = tip;
    profile::Values().Save(kKeys[which].tip, list);
}

int MyAchievementData::GetLevel(Achievement which) {
    const int counter = Instance().counters[which].Value();
    const std::vector<int> targets = Targets(which);
    // Finds the first target still above the counter. With targets 10, 50 and 100, a counter of 50
    // gives 2; at 100 or more the result is 3, one past the last tier. This relies on targets that
    // rise from row to row.
    for (size_t tier = 0; tier < targets.size(); ++tier)
        if (targets[tier] > counter) return static_cast<int>(tier);
    return static_cast<int>(targets.size());
}

// ---- sign-in ----------------------------------------------------------------------

void MyAchievementData::SetSignRecieveStatu(int day, ReciveStatuType statu) {
    // Days run from 0 to kSignDays - 1. Anything else is logged and leaves the calendar unchanged.
    if (day < 0 || day >= kSignDays) {
        core::Logger::Error("7天签完了还想怎样？？");
        return;
    }
    MyAchievementData& self = Instance();
    self.SignAwardList[day].recieveType = statu;
    profile::Values().Save(savekeys::kSignAwardList, self.SignAwardList);
}

void MyAchievementData::SetSignDateTime(int day, save::DateTime datetime) {
    if (day < 0 || day >= kSignDays) {
        core::Logger::Error("7天签完了还想怎样？？");
        return;
    }
    MyAchievementData& self = Instance();
    self.SignAwardList[day].datetime = datetime;
    profile::Values().Save(savekeys::kSignAwardList, self.SignAwardList);
}

ReciveStatuType MyAchievementData::GetSignRecieveStatu(int day) {
    if (day < 0 || day >= kSignDays) {
        core::Logger::Error("第八天？？不存在的");
        return ReciveStatuType::none;
    }
    return Instance().SignAwardList[day].recieveType;
}

SignAward MyAchievementData::GetSignAward(int day) {
    if (day < 0 || day >= kSignDays) {
        core::Logger::Error("???");
        return SignAward();
    }
    // Returns a copy, so changes to it reach neither the calendar nor the save.
    return Instance().SignAwardList[day];
}

// ---- login days -------------------------------------------------------------------

void MyAchievementData::CountLoginDay() {
    // Spans the counter, the login date and the share flag, which change together.
    save::Database::Batch together(profile::Values().Db());
    MyAchievementData& self = Instance();
    const save::DateTime today = profile::LocalToday();
    // Drops the time of day to compare whole days. A login saved at 23:50 yesterday is 1 day back;
    // without the floor, the ten minutes to midnight would be cut to 0.
    const auto lastDay = std::chrono::floor<std::chrono::days>(self.MyLoginTime.Value());
    const long long days = std::chrono::duration_cast<std::chrono::days>(today - lastDay).count();
    // Any later day renews the share award, even after a gap that breaks the run.
    if (days >= 1) SetShareAward(true);
    // Must come first: a fresh profile has today as its login date, so days is 0 and the branches
    // below would never count the first login.
    if (self.MyAccLoginDay().Value() == 0) {
        AddMyAccLoginDay(1);
        SetMyLoginTime(today);
    } else if (days == 1) {
        // The last counted login was yesterday, so the run goes on.
        AddMyAccLoginDay(1);
        SetMyLoginTime(today);
    } else if (days >= 2) {
        // A missed day restarts the run at 1, today being its first day. With days at 0, or
        // negative after the clock went back, no branch runs and count and date stay.
        SetMyAccLoginDay(1);
        SetMyLoginTime(today);
    }
}
