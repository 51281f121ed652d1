/*
 * Holds the player's lasting progress and settings while the game runs and writes changes to the
 * save, mostly through profile::Values(), with the rating state in PlayerPrefs. Instance() creates
 * the object on first use and runs Init, which loads the stored values and falls back to defaults
 * for unusable ones. Typical setters change memory, save under the value's key, then raise an
 * event if there is one. Language, trial starts and video boosts are statics read on first
 * request, with a flag or a reserved value marking them as not read yet.
 */
#include "game/data/GlobalPersistanceData.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "game/data/ConfigParse.h"
#include "game/data/MyAchievementData.h"
#include "game/data/MyInfoData.h"
#include "game/data/ProfileStore.h"
#include "game/data/SaveKeys.h"
#include "game/data/TankUpgradeManager.h"
#include "game/modes/idletd/OfflineRewardMgr.h"
#include "game/services/FlowAnalytics.h"
#include "platform/core/GameObject.h"
#include "platform/save/Storage.h"

namespace {

constexpr const char* kCoinTipName = "积累金币";

// Both ends count as inside. A saved enum is just a number, so it is checked before use as a named
// value.
template <typename E>
bool InEnumRange(E value, int first, int last) {
    const int v = static_cast<int>(value);
    return v >= first && v <= last;
}

// The text form of a whole-seconds time: digits only when it is whole.
std::string NumberText(double value) {
    // Under 1e15 a double holds whole numbers exactly and the cast cannot overflow. Without this
    // branch to_chars would pick the shorter form, turning 1700000000 into "1.7e+09".
    if (std::isfinite(value) && value == std::floor(value) && std::fabs(value) < 1e15)
        return configparse::FormatInt(static_cast<long long>(value));
    char buffer[32];
    // 32 bytes are enough for the shortest form of a double. A non-finite value comes out as "inf"
    // or "nan", which ParseNumberText refuses.
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return ec == std::errc() ? std::string(buffer, end) : std::string("0");
}

// The whole text must be one finite number: "12s", " 12" and "inf" all give nothing. from_chars
// ignores the locale, so the decimal sign is a point on every device.
std::optional<double> ParseNumberText(std::string_view text) {
    double value = 0.0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

// Adds in 64 bits, where two ints cannot overflow, then clamps: 2147483647 + 5 stays 2147483647
// instead of overflowing.
int SaturatingAdd(int a, int b) {
    long long sum = static_cast<long long>(a) + b;
    if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(sum);
}

save::PlayerPrefs& Prefs() {
    return save::Shared().Prefs();
}

}  // namespace

// Chinese without a stated script counts as simplified. Languages with no case become English, so
// the result is never Language::none, which CurrentLanguage uses for "not decided".
Language LanguageFromSystem(core::SystemLanguage system) {
    using S = core::SystemLanguage;
    switch (system) {
        case S::Arabic:
            return Language::Arabic;
        case S::Chinese:
        case S::ChineseSimplified:
            return Language::CNSimple;
        case S::ChineseTraditional:
            return Language::CNTrad;
        case S::Danish:
            return Language::Danish;
        case S::French:
            return Language::French;
        case S::German:
            return Language::German;
        case S::Japanese:
            return Language::Japanese;
        case S::Korean:
            return Language::Korean;
        case S::Portuguese:
            return Language::Portuguese;
        case S::Russian:
            return Language::Russian;
        case S::Swedish:
            return Language::Swedish;
        case S::Thai:
            return Language::Thai;
        default:
            return Language::English;
    }
}

// ---- skill data -----------------------------------------------------------

GlobalPersistanceData::SkillData::SkillData(std::string name, SkillTypeEnum type)
    : SkillName(std::move(name)), SkillType(type) {
    // The skill's name is also its save key. It is read from SkillName because the parameter has
    // been moved from by now. A stored level outside the range, such as 0, gives way to 1.
    SkillLevel.SetValue(
        profile::LoadOr<int>(SkillName, 1, [](const int& level) { return level >= 1 && level <= kMaxSkillLevel; }));
}

// Raises the level by one and saves it; at the cap both stay as they are. Nothing is spent here
// and no result is returned, so paying and checking the cap are up to the caller.
void GlobalPersistanceData::SkillData::UpGradeLevel() {
    if (SkillLevel.Value() >= kMaxSkillLevel) {
        core::Logger::Error("技能不可以超过10级");
        return;
    }
    SkillLevel.SetValue(SkillLevel.Value() + 1);
    profile::Values().Save(SkillName, SkillLevel.Value());
}

// ---- the instance -----------------------------------------------------------

GlobalPersistanceData& GlobalPersistanceData::Instance() {
    if (GlobalPersistanceData* held = instance_.Get()) return *held;
    core::GameObject* go = core::GameObject::Create("GlobalPersistanceData");
    GlobalPersistanceData* made = go->AddComponent<GlobalPersistanceData>();
    instance_ = made;  // before the load: every use inside it reaches this object
    // Keeps the object through scene changes, so the load is not repeated with each scene.
    core::DontDestroyOnLoad(go);
    made->Init();
    return *made;
}

// Asks without creating; calling Instance() for this would build the object and run the whole
// load.
bool GlobalPersistanceData::Exists() {
    return instance_.Get() != nullptr;
}

// Destroys the object, then resets the statics, which would otherwise outlive it into the next
// test. Language none, tryPlayLoaded_ false, count -1 and start 0 make the next read go to the
// save again. The save itself is not cleared here.
void GlobalPersistanceData::ResetForTests() {
    if (GlobalPersistanceData* held = instance_.Get()) core::DestroyImmediate(held->gameObject());
    instance_ = nullptr;
    MyCurrentTankID.SetValue(kStartTankId);
    CurrentGameMode = GameMode::Endless;
    isGuidance = false;
    currentMapIndex = 0;
    mapResQueest.reset();
    xlength = ylength = 80.0f;
    criticalCoef = 1.0f;
    idleTDDropCoinCoef = 1;
    currentLanguage_ = Language::none;
    idleTDLevel_ = idleTDWave_ = 1;
    tryPlayLoaded_ = false;
    tryPlayStarts_.clear();
    DamageBoost().count = CoinBoost().count = -1;
    DamageBoost().start = CoinBoost().start = 0;
    showAchievementTip = nullptr;
}

// Several steps go through the setters, which save and raise events during the load, so an
// unusable stored value is also replaced in the save. Values set directly, such as the balances
// and the selected tank, leave the save as it was.
void GlobalPersistanceData::Init() {
    // 1. Skills, each under its own name.
    const std::pair<const char*, SkillTypeEnum> skills[] = {{savekeys::kCharge, SkillTypeEnum::Charge},
                                                            {savekeys::kShield, SkillTypeEnum::Shield},
                                                            {savekeys::kSpeedUp, SkillTypeEnum::SpeedUp},
                                                            {savekeys::kXuliFire, SkillTypeEnum::xuliFire}};
    for (const auto& [name, type] : skills) SkillDataDict[type] = std::make_unique<SkillData>(name, type);

    // 2. Balances (not saved here). A negative balance cannot be spent from.
    const auto notNegative = [](const int& v) { return v >= 0; };
    MyGem.SetValue(profile::LoadOr<int>(savekeys::kMyGem, 0, notNegative));
    MyCoin.SetValue(profile::LoadOr<int>(savekeys::kMyCoin, 0, notNegative));

    // 3-5. Tanks and the selected one.
    LoadTanks();

    // 6. An advert interrupted by leaving the game counts as not completed.
    const ReviveType storedRevive = profile::LoadOr<ReviveType>(
        savekeys::kReviveVideo, ReviveType::normal, [](const ReviveType& v) { return InEnumRange(v, 0, 6); });
    // Both calls save and raise, so listeners hear the stored state and then clickNotDone. The
    // save ends on clickNotDone, and later starts repeat this until something sets normal again.
    reviveVideo(storedRevive);
    if (storedRevive != ReviveType::normal) reviveVideo(ReviveType::clickNotDone);

    // 7.
    gameCount(profile::LoadOr<int>(savekeys::kGameCount, 0, notNegative));

    // 8. Times are kept as text; text that is not a number reads as 0.
    const auto timeText = [](const char* key) {
        std::string text = profile::LoadOr<std::string>(key, "0");
        std::optional<double> value = ParseNumberText(text);
        // The setter that takes this result writes "0" over the bad text, so the next start reads
        // a valid number.
        if (!value) profile::ReportUnusable(key, "is not a number");
        return value.value_or(0.0);
    };
    videoGemTime(timeText(savekeys::kVideoGemTime));
    videoCoinTime(timeText(savekeys::kVideoCoinTime));

    // 9. Prop levels: a key the prop tables do not list would find no row.
    for (int i = 0; i < 5; ++i) SetPropModle(i, CheckedPropModle(kPropModleKeys[i], i));

    // 10.
    MidModleUnLock(profile::LoadOr<bool>(savekeys::kMidModleUnLock, false));
    // Not read from the save: each load sets it to true, whatever was stored.
    HightModleUnLock(true);

    // 11.
    SFXVolume(profile::LoadOr<float>(savekeys::kSFXVolume, 1.0f,
                                     [](const float& v) { return std::isfinite(v) && v >= 0.0f && v <= 1.0f; }));
    UseLeftHanded(profile::LoadOr<bool>(savekeys::kUseLeftHanded, false));

    // 12. Marks the first arrival at the main menu.
    if (!profile::Values().Exists(savekeys::kJoinHomeScreentime))
        profile::Values().Save(savekeys::kJoinHomeScreentime, 1);

    // 13-14. Quality from the shipped defaults unless the player chose.
    const GameData* defaults = MyInfoData::gameDataSet();
    // Without shipped defaults both settings start at high. The mesh default is either high or
    // low, while a stored choice may be any value from 0 to 2.
    const TankMeshShadowEnum meshDefault =
        !defaults || defaults->useTankMeshShadow ? TankMeshShadowEnum::high : TankMeshShadowEnum::low;
    const VFXEnum vfxDefault = defaults ? defaults->vfxEnum : VFXEnum::high;
    // The setter saves what it is given, so the default of the first start becomes the stored
    // choice, and later changes to the shipped defaults no longer reach this player.
    setTankMeshShow(profile::LoadOr<TankMeshShadowEnum>(
        savekeys::kTankMeshShow, meshDefault, [](const TankMeshShadowEnum& v) { return InEnumRange(v, 0, 2); }));
    setVFXType(profile::LoadOr<VFXEnum>(savekeys::kVFXType, vfxDefault,
                                        [](const VFXEnum& v) { return InEnumRange(v, 0, 3); }));

    // 15. Tower-defence progress, straight into the statics.
    const auto positive = [](const int& v) { return v >= 1; };
    // Assigned to the fields, not through the setters, so loading writes nothing back. A stored 0
    // or less becomes 1.
    idleTDLevel_ = profile::LoadOr<int>(savekeys::kIdleTDLevel, 1, positive);
    idleTDWave_ = profile::LoadOr<int>(savekeys::kIdleTDWave, 1, positive);
}

// Fills allTanksFree first because AllTanks is completed from it, then picks the selected tank,
// which has to be in AllTanks. Nothing is saved here; tanks added from the table reach the save
// with the next UnlockTank.
void GlobalPersistanceData::LoadTanks() {
    // The free-play table lists every tank of the game.
    allTanksFree.clear();
    using Pairs = std::vector<std::pair<int, int>>;
    // Saved counts go in first and win, since the table pass below skips ids already held. A
    // repeated id keeps its first count.
    for (const auto& [id, count] : profile::LoadOr<Pairs>(savekeys::kAllTankFree, {}))
        if (!allTanksFree.Contains(id)) allTanksFree.Add(std::make_unique<TankFree>(id, count));
    if (const TankGameData* tables = MyInfoData::gameData()) {
        for (const FreePlayConfigure& row : tables->_FreePlayConfigure) {
            std::optional<int> id = configparse::ParseInt(row.tankID);
            if (!id) {
                core::ErrorChannel::Report(core::Str("free-play row with tank id \"", row.tankID, "\" skipped"));
                continue;
            }
            // An unreadable count becomes 0 free plays, whereas an unreadable id drops the row, as
            // there is nothing to file it under.
            if (!allTanksFree.Contains(*id))
                allTanksFree.Add(std::make_unique<TankFree>(*id, configparse::ParseInt(row.freePlay).value_or(0)));
        }
    }

    // Saved ownership wins; tanks the table gained since are added unowned;
    // owned tanks the table dropped stay.
    AllTanks.clear();
    using Owned = std::vector<std::pair<int, bool>>;
    std::optional<Owned> stored;
    // An absent key and an unreadable list both leave stored empty and so share the fresh-start
    // branch below.
    if (profile::Values().Exists(savekeys::kAllTanks)) stored = profile::Values().TryLoad<Owned>(savekeys::kAllTanks);
    if (stored) {
        for (const auto& [id, owned] : *stored) {
            // If an id is repeated in the saved list, the last entry decides: (5, false) then (5,
            // true) ends as owned.
            if (TankCommodity* known = AllTanks.Find(id)) {
                known->Owned.SetValue(owned);
            } else {
                AllTanks.Add(std::make_unique<TankCommodity>(id, owned));
            }
        }
        for (const auto& [id, unused] : allTanksFree)
            if (!AllTanks.Contains(id)) AllTanks.Add(std::make_unique<TankCommodity>(id, false));
    } else {  // absent, or unreadable (reported by the save file)
        // AllTanks is empty at this point and ids in allTanksFree are unique, so no Contains check
        // is needed. The starting tank alone begins as owned.
        for (const auto& [id, unused] : allTanksFree)
            AllTanks.Add(std::make_unique<TankCommodity>(id, id == kStartTankId));
    }
    // The starting tank is always there to be selected.
    if (!AllTanks.Contains(kStartTankId)) AllTanks.Add(std::make_unique<TankCommodity>(kStartTankId, true));

    int selected = kStartTankId;
    if (profile::Values().Exists(savekeys::kSelectedTank)) {
        const int stored = profile::LoadOr<int>(savekeys::kSelectedTank, kStartTankId);
        // Tests that the tank is known, not that it is owned.
        if (AllTanks.Contains(stored)) {
            selected = stored;
        } else {
            profile::ReportUnusable(savekeys::kSelectedTank, "names no known tank");
        }
    }
    // A fallback to the starting tank is not saved, so the stored id remains until
    // SetMyCurrentTankID writes a new one.
    MyCurrentTankID.SetValue(selected);
}

std::string GlobalPersistanceData::CheckedPropModle(std::string_view key, int index) const {
    std::string value = profile::LoadOr<std::string>(key, "num1");
    // "num1" is the fallback itself and needs no lookup. Without tables there is nothing to check
    // against, so the stored key passes as it is.
    if (value == "num1" || !MyInfoData::gameData()) return value;
    bool known = false;
    // The index picks the table. Indexes 0 to 4 must mean the same prop here, in kPropModleKeys
    // and in SetPropModle; the default case is index 4.
    switch (index) {
        case 0:
            known = MyInfoData::getPropsModleHealth(value) != nullptr;
            break;
        case 1:
            known = MyInfoData::getPropsModleGrass(value) != nullptr;
            break;
        case 2:
            known = MyInfoData::getPropsModleBrambles(value) != nullptr;
            break;
        case 3:
            known = MyInfoData::getPropsModleMine(value) != nullptr;
            break;
        default:
            known = MyInfoData::getPropsModleMoreAttack(value) != nullptr;
            break;
    }
    if (known) return value;
    // Init hands the returned value to SetPropModle, which saves it, so the unknown key is
    // overwritten.
    profile::ReportUnusable(key, "names no prop row");
    return "num1";
}

// ---- settings -----------------------------------------------------------------

void GlobalPersistanceData::reviveVideo(ReviveType value) {
    // Memory first, then the save, then the event: a listener that reads the value back during
    // Raise gets the new one. The other setters with events keep this order.
    reviveVideo_ = value;
    profile::Values().Save(savekeys::kReviveVideo, value);
    reviveVideoEvt.Raise(value);
}

void GlobalPersistanceData::gameCount(int value) {
    gameCount_ = value;
    profile::Values().Save(savekeys::kGameCount, value);
    gameCountEvt.Raise(value);
}

// The time is held as text and parsed on each read, with 0 for text that is not a number.
double GlobalPersistanceData::videoCoinTime() const {
    return ParseNumberText(videoCoinTime_).value_or(0.0);
}

void GlobalPersistanceData::videoCoinTime(double unixSeconds) {
    videoCoinTime_ = NumberText(unixSeconds);
    profile::Values().Save(savekeys::kVideoCoinTime, videoCoinTime_);
    // Listeners receive the text that was saved, not the number.
    videoCoinTimeEvt.Raise(videoCoinTime_);
}

double GlobalPersistanceData::videoGemTime() const {
    return ParseNumberText(videoGemTime_).value_or(0.0);
}

void GlobalPersistanceData::videoGemTime(double unixSeconds) {
    videoGemTime_ = NumberText(unixSeconds);
    profile::Values().Save(savekeys::kVideoGemTime, videoGemTime_);
    videoGemTimeEvt.Raise(videoGemTime_);
}

void GlobalPersistanceData::SetPropModle(int index, const std::string& value) {
    // The index is used directly on two arrays, so it has to be 0 to 4. The value is not looked up
    // in the prop tables here; that happens at load, in CheckedPropModle.
    propModles_[index] = value;
    profile::Values().Save(kPropModleKeys[index], value);
    switch (index) {
        case 0:
            healthPropsModleEvent.Raise(value);
            break;
        case 1:
            grassPropsModleEvent.Raise(value);
            break;
        case 2:
            bramblesPropsModleEvent.Raise(value);
            break;
        case 3:
            minePropsModleEvent.Raise(value);
            break;
        default:
            moreAttackPropsModleEvent.Raise(value);
            break;
    }
}

// This and the four setters below stand for indexes 0 to 4; SetPropModle does the saving and
// raises the matching event.
void GlobalPersistanceData::healthPropsModle(const std::string& value) {
    SetPropModle(0, value);
}
void GlobalPersistanceData::grassPropsModle(const std::string& value) {
    SetPropModle(1, value);
}
void GlobalPersistanceData::bramblesPropsModle(const std::string& value) {
    SetPropModle(2, value);
}
void GlobalPersistanceData::minePropsModle(const std::string& value) {
    SetPropModle(3, value);
}
void GlobalPersistanceData::MoreAttackPropsModle(const std::string& value) {
    SetPropModle(4, value);
}

void GlobalPersistanceData::MidModleUnLock(bool value) {
    midModleUnLock_ = value;
    profile::Values().Save(savekeys::kMidModleUnLock, value);
    MidModleUnLockEvent.Raise(value);
}

void GlobalPersistanceData::HightModleUnLock(bool value) {
    hightModleUnLock_ = value;
    profile::Values().Save(savekeys::kHightModleUnLock, value);
    HightModleUnLockEvent.Raise(value);
}

void GlobalPersistanceData::SFXVolume(float value) {
    // The caller should pass 0 to 1. The range is tested at load, so 1.5 would be taken now and
    // replaced by 1 at the next start.
    sfxVolume_ = value;
    profile::Values().Save(savekeys::kSFXVolume, value);
    SFXVolumeEvent.Raise(value);
}

void GlobalPersistanceData::UseLeftHanded(bool value) {
    // Raises no event, so code that depends on this setting has to read it again.
    useLeftHanded_ = value;
    profile::Values().Save(savekeys::kUseLeftHanded, value);
}

void GlobalPersistanceData::setTankMeshShow(TankMeshShadowEnum type) {
    TankMeshShow.SetValue(type);
    profile::Values().Save(savekeys::kTankMeshShow, type);
}

void GlobalPersistanceData::setVFXType(VFXEnum type) {
    VFXType.SetValue(type);
    profile::Values().Save(savekeys::kVFXType, type);
}

// ---- currency -------------------------------------------------------------------

void GlobalPersistanceData::AddCoin(int addCount) {
    GlobalPersistanceData& self = Instance();
    self.MyCoin.SetValue(SaturatingAdd(self.MyCoin.Value(), addCount));
    profile::Values().Save(savekeys::kMyCoin, self.MyCoin.Value());
    // The achievement gets the amount as passed, even if the balance was clamped: 10 coins on top
    // of 2147483640 raise the balance by 7 but count as 10.
    MyAchievementData::AddMyReciveCoinCount(addCount);
    // The hook may be unset, and coins are then added without a tip.
    if (showAchievementTip) showAchievementTip(kCoinTipName);
}

// Clamps like AddCoin, but gems feed no achievement and show no tip.
void GlobalPersistanceData::AddGem(int addCount) {
    GlobalPersistanceData& self = Instance();
    self.MyGem.SetValue(SaturatingAdd(self.MyGem.Value(), addCount));
    profile::Values().Save(savekeys::kMyGem, self.MyGem.Value());
}

// Tests and spends in one call; on false the balance and the save are untouched. A cost equal to
// the balance is allowed, so 100 from 100 leaves 0. CostCount has to be zero or more, since a
// negative one would add to the balance.
bool GlobalPersistanceData::CostCoin(int CostCount) {
    GlobalPersistanceData& self = Instance();
    if (self.MyCoin.Value() < CostCount) return false;
    self.MyCoin.SetValue(self.MyCoin.Value() - CostCount);
    profile::Values().Save(savekeys::kMyCoin, self.MyCoin.Value());
    return true;
}

// Follows the rules of CostCoin for gems; the caller must test the result before handing anything
// over.
bool GlobalPersistanceData::CostGem(int CostCount) {
    GlobalPersistanceData& self = Instance();
    if (self.MyGem.Value() < CostCount) return false;
    self.MyGem.SetValue(self.MyGem.Value() - CostCount);
    profile::Values().Save(savekeys::kMyGem, self.MyGem.Value());
    return true;
}

// Tests without spending. CostCoin makes the same test itself, so a purchase need not call this
// first.
bool GlobalPersistanceData::CheckCoinIsEnough(int costCount) {
    return Instance().MyCoin.Value() >= costCount;
}
int GlobalPersistanceData::GetCoinCount() {
    return Instance().MyCoin.Value();
}
int GlobalPersistanceData::GetGemCount() {
    return Instance().MyGem.Value();
}

// ---- tanks ------------------------------------------------------------------------

GlobalPersistanceData::TankCommodity& GlobalPersistanceData::GetTankCommodity(int id) {
    GlobalPersistanceData& self = Instance();
    // An unknown id gets an unowned entry, so there is always something to return. A lookup can
    // therefore grow AllTanks, after which SetMyCurrentTankID accepts that id too.
    if (TankCommodity* found = self.AllTanks.Find(id)) return *found;
    return self.AllTanks.Add(std::make_unique<TankCommodity>(id, false));  // memory only until the next unlock
}

void GlobalPersistanceData::UnlockTank(int id) {
    GlobalPersistanceData& self = Instance();
    // Unlocking a tank that is already owned changes nothing in the list, but still saves it and
    // sets both flags below.
    if (TankCommodity* found = self.AllTanks.Find(id)) {
        found->Owned.SetValue(true);
    } else {
        self.AllTanks.Add(std::make_unique<TankCommodity>(id, true));
    }
    // The whole list is saved as the (id, owned) pairs LoadTanks reads. Entries GetTankCommodity
    // added in memory are written along with it, as unowned.
    std::vector<std::pair<int, bool>> owned;
    owned.reserve(self.AllTanks.size());
    for (const auto& [tankId, tank] : self.AllTanks) owned.emplace_back(tankId, tank->Owned.Value());
    profile::Values().Save(savekeys::kAllTanks, owned);
    OfflineRewardMgr::isGetNewTank.SetValue(true);  // the offline scene shows it next time
    TankUpgradeManager::isShowPoint.SetValue(true);
}

void GlobalPersistanceData::SetMyCurrentTankID(int id) {
    // An unknown id is ignored without notice, and the selection and the save stay as they were.
    // Ownership is not tested here, so that is up to the caller.
    if (!Instance().AllTanks.Contains(id)) return;
    MyCurrentTankID.SetValue(id);
    profile::Values().Save(savekeys::kSelectedTank, id);
}

GlobalPersistanceData::TankFree& GlobalPersistanceData::getTankFree(int id) {
    GlobalPersistanceData& self = Instance();
    if (TankFree* found = self.allTanksFree.Find(id)) return *found;
    // An id found neither in the save nor in the table gets one free play, held in memory.
    return self.allTanksFree.Add(std::make_unique<TankFree>(id, 1));
}

void GlobalPersistanceData::setTankFree(int /*id*/, int /*value*/) {
    // Free counts keep the values of the load for the whole run.
}

int GlobalPersistanceData::GetSkillLevel(SkillTypeEnum skilltype) {
    GlobalPersistanceData& self = Instance();
    auto found = self.SkillDataDict.find(skilltype);
    // A type with no entry reads as level 1, the same level a skill starts with.
    return found == self.SkillDataDict.end() ? 1 : found->second->SkillLevel.Value();
}

// ---- language ---------------------------------------------------------------------

Language GlobalPersistanceData::CurrentLanguage() {
    // Asks memory first, then the save, then the device. The device's language is not saved here,
    // so a later run asks the device again until SetCurrentLanguage has stored a choice.
    if (currentLanguage_ != Language::none) return currentLanguage_;
    const Language stored = profile::LoadOr<Language>(savekeys::kLanguage, Language::none,
                                                      [](const Language& v) { return InEnumRange(v, 0, 14); });
    currentLanguage_ = stored != Language::none ? stored : LanguageFromSystem(core::CurrentDevice().Language());
    return currentLanguage_;
}

void GlobalPersistanceData::SetCurrentLanguage(Language lang) {
    if (FlowAnalytics* flow = FlowAnalytics::Instance.Get()) flow->GA_EVENT_GAME_FLOW("y");
    currentLanguage_ = lang;
    // Passing none makes CurrentLanguage decide afresh, and a stored language comes before the
    // device's: with French saved, none gives French. The decided language, not the argument, is
    // saved and sent to listeners.
    const Language decided = CurrentLanguage();
    profile::Values().Save(savekeys::kLanguage, decided);
    CurrentLanguageChangeEvent.Raise(decided);
}

// ---- tower defence --------------------------------------------------------------------

void GlobalPersistanceData::idleTDLevel(int value) {
    // Levels and waves count from 1; a smaller value would be saved but read back as 1 at the next
    // load.
    idleTDLevel_ = value;
    profile::Values().Save(savekeys::kIdleTDLevel, value);
}

void GlobalPersistanceData::idleTDWave(int value) {
    idleTDWave_ = value;
    profile::Values().Save(savekeys::kIdleTDWave, value);
}

void GlobalPersistanceData::SetIdleTDLevelAndWave(int level, int wave) {
    idleTDLevel(level);
    idleTDWave(wave);
}

bool GlobalPersistanceData::isFristPlayIdleTD() {
    // Read from the save on each call, with no copy in memory. An absent key means true, so a new
    // player counts as a first-timer until false is stored.
    return profile::LoadOr<bool>(savekeys::kIsFirstPlayIdleTD, true);
}
void GlobalPersistanceData::isFristPlayIdleTD(bool value) {
    profile::Values().Save(savekeys::kIsFirstPlayIdleTD, value);
}
bool GlobalPersistanceData::isFristUpgradeInIdleTD() {
    return profile::LoadOr<bool>(savekeys::kIsFristUpgradeInIdleTD, true);
}
void GlobalPersistanceData::isFristUpgradeInIdleTD(bool value) {
    profile::Values().Save(savekeys::kIsFristUpgradeInIdleTD, value);
}

std::map<int, std::int64_t>& GlobalPersistanceData::idleTDTankTryPlayRemainTimeDic() {
    // A separate flag is needed because an empty map is a valid stored state. The map is returned
    // by reference, and whoever changes it must also save it, as the two methods below do.
    if (!tryPlayLoaded_) {
        tryPlayStarts_ = profile::LoadOr<std::map<int, std::int64_t>>(savekeys::kIdleTDTankTryPlayRemainTime, {});
        tryPlayLoaded_ = true;
    }
    return tryPlayStarts_;
}

void GlobalPersistanceData::SetIdleTDTankTryPlayRemainTime(int tankId) {
    auto& starts = idleTDTankTryPlayRemainTimeDic();
    // The map holds the start of the trial in ticks, not the time left. Calling this again for the
    // same tank restarts its trial.
    starts[tankId] = profile::NowTicks();
    profile::Values().Save(savekeys::kIdleTDTankTryPlayRemainTime, starts);
}

void GlobalPersistanceData::RemoveTryPlayRemainTime(int tankId) {
    auto& starts = idleTDTankTryPlayRemainTimeDic();
    // Erasing a tank with no entry does nothing, and the map is saved either way.
    starts.erase(tankId);
    profile::Values().Save(savekeys::kIdleTDTankTryPlayRemainTime, starts);
}

// One Boost lives for the whole process and is returned by reference, so changes stay. It differs
// from CoinBoost in its save keys, which lets the Boost methods below serve both.
GlobalPersistanceData::Boost& GlobalPersistanceData::DamageBoost() {
    static Boost boost{savekeys::kWatchDoubleDamageSkillCount, savekeys::kDoubleDamageSkillStartTime};
    return boost;
}

GlobalPersistanceData::Boost& GlobalPersistanceData::CoinBoost() {
    static Boost boost{savekeys::kWatchDoubleCoinSkillCount, savekeys::kDoubleCoinSkillStartTime};
    return boost;
}

int GlobalPersistanceData::BoostCount(Boost& boost) {
    // -1 means not read yet. A loaded count is 0 or more, so the save is read once.
    if (boost.count == -1) boost.count = profile::LoadOr<int>(boost.countKey, 0, [](const int& v) { return v >= 0; });
    return boost.count;
}

std::int64_t GlobalPersistanceData::BoostStart(Boost& boost) {
    // 0 means not read yet. With no saved start this becomes kNoBoostStart, which GetUseTime
    // answers with 0.
    if (boost.start == 0) boost.start = profile::LoadOr<std::int64_t>(boost.startKey, kNoBoostStart);
    return boost.start;
}

void GlobalPersistanceData::BoostVideo(Boost& boost) {
    // Keeps the count from before this video. Going from 0 to 1 starts the clock; going from 1 to
    // 2 leaves the start alone, so time runs from the first video of the boost.
    const int count = BoostCount(boost);
    boost.count = SaturatingAdd(count, 1);
    profile::Values().Save(boost.countKey, boost.count);
    if (count == 0) {  // the first video of a new boost
        boost.start = profile::NowTicks();
        profile::Values().Save(boost.startKey, boost.start);
    }
}

void GlobalPersistanceData::BoostOff(Boost& boost) {
    // The start time stays behind until the next first video replaces it, so whether a boost is on
    // must be judged by the count.
    boost.count = 0;
    profile::Values().Save(boost.countKey, 0);
}

int GlobalPersistanceData::watchDoubleDamageSkillCount() {
    return BoostCount(DamageBoost());
}
int GlobalPersistanceData::watchDoubleCoinSkillCount() {
    return BoostCount(CoinBoost());
}
std::int64_t GlobalPersistanceData::doubleDamageSkillStartTime() {
    return BoostStart(DamageBoost());
}
std::int64_t GlobalPersistanceData::doubleCoinSkillStartTime() {
    return BoostStart(CoinBoost());
}
// Counts one watched video, and sets the start time just for the first video of a boost.
void GlobalPersistanceData::SetDoubleDamageSkillStartTime() {
    BoostVideo(DamageBoost());
}
void GlobalPersistanceData::SetDoubleCoinSkillStartTime() {
    BoostVideo(CoinBoost());
}
void GlobalPersistanceData::OnDoubleDamageSkillOff() {
    BoostOff(DamageBoost());
}
void GlobalPersistanceData::OnDoubleCoinSkillOff() {
    BoostOff(CoinBoost());
}
int GlobalPersistanceData::GetDoubleDamageUseTime() {
    return GetUseTime(doubleDamageSkillStartTime());
}
int GlobalPersistanceData::GetDoubleCoinUseTime() {
    return GetUseTime(doubleCoinSkillStartTime());
}

int GlobalPersistanceData::GetUseTime(std::int64_t startTimeTicks) {
    // Without a start there is no span to measure, and subtracting the marker value would give a
    // meaningless one.
    if (startTimeTicks == kNoBoostStart) return 0;
    const std::int64_t now = profile::NowTicks();
    // Both are local-clock ticks of years 1..9999, so the difference fits.
    const std::int64_t seconds = (now - startTimeTicks) / 10'000'000;
    if (seconds > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    // If the clock was set back after the start the result is negative, so the lower end is
    // clamped as well and callers must expect values below 0.
    if (seconds < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(seconds);
}

// ---- adverts and rating ---------------------------------------------------------------

int GlobalPersistanceData::totalWatchedAdTimes() {
    // Not kept in memory: counting one more advert takes this read and then the setter.
    return profile::LoadOr<int>(savekeys::kTotalWatchedAdTimes, 0, [](const int& v) { return v >= 0; });
}
void GlobalPersistanceData::totalWatchedAdTimes(int value) {
    profile::Values().Save(savekeys::kTotalWatchedAdTimes, value);
}

bool GlobalPersistanceData::IsRate() {
    // Kept in PlayerPrefs, not with the profile values. A missing key, or a number other than 1,
    // counts as not rated.
    return Prefs().HasKey(savekeys::kIsRate) && Prefs().GetInt(savekeys::kIsRate) == 1;
}

void GlobalPersistanceData::IsRate(bool value) {
    Prefs().SetInt(savekeys::kIsRate, value ? 1 : 0);
    Prefs().Save();
}

std::int64_t GlobalPersistanceData::LastShowRateTime() {
    if (!Prefs().HasKey(savekeys::kLastShowRateTime)) return 0;
    const std::string text = Prefs().GetString(savekeys::kLastShowRateTime);
    std::int64_t value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be a number that fits 64 bits. Otherwise the result is 0, the same as
    // when no time was stored.
    return ec == std::errc() && end == text.data() + text.size() ? value : 0;
}

void GlobalPersistanceData::LastShowRateTime(std::int64_t value) {
    // Written as decimal text, the form the getter parses back in full 64 bits.
    Prefs().SetString(savekeys::kLastShowRateTime, std::to_string(value));
    Prefs().Save();
}
