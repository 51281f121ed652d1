/*
 * Answers look-ups in the game's configuration tables and turns table rows into the starting stats
 * of a tank. The tables load on first use through a replaceable reader and live in one shared
 * state, which also holds the load errors and the optional hooks for random numbers, the third
 * mode and living names. Most look-ups pass through Tables, which returns null and reports once
 * when nothing is loaded, then search by text key, by position or through a key found in another
 * row. Rows come back mostly as pointers into the loaded tables, so they last only as long as
 * those tables do. addTankEntityBasicData combines a level row, a skin row, upgrades and a
 * computer-tank profile, and checks every cell before it touches the entity.
 */
#include "game/data/MyInfoData.h"

#include <algorithm>
#include <optional>

#include "game/battle/systems/GameCtrl.h"
#include "game/data/ConfigParse.h"
#include "game/data/TankUpgradeManager.h"
#include "game/ecs/generated/GameEntity.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

using configparse::FormatInt;
using configparse::ParseInt;

// Compared with an entity's ID in addTankEntityBasicData to decide who gets the upgrade factors
// and the attack bonus.
int MyInfoData::ID = 1;
int MyInfoData::num = 0;
// Names already handed out by getNameConfigure. It grows by one with each drawn name, and when no
// free name remains it is replaced by the names of the living tanks.
std::vector<std::string> MyInfoData::nameList;

namespace {

// Everything the look-ups share, kept in one struct so that Reset can restore it all by a single
// assignment. For each of the two assets, an empty pointer with an empty error means that loading
// may still be tried, while a non-empty error blocks further attempts.
struct FacadeState {
    AssetTextReader reader = ReadGameAssetText;
    // Owns the rows that the look-ups point into. Replacing this pointer leaves earlier row
    // pointers dangling unless someone else still shares the old tables.
    std::shared_ptr<const TankGameData> gameData;
    std::shared_ptr<const GameData> gameDataSet;
    std::string gameDataError;
    std::string gameDataSetError;
    // Keeps Tables from repeating its report on every look-up while the tables are absent. A
    // successful load or a call to SetGameData arms it again.
    bool missingReported = false;
    MyInfoData::RandomSource random;
    std::function<bool()> thirdMode;
    std::function<std::vector<std::string>()> liveNames;
};

FacadeState& State() {
    // A function-local static is built on first use, so a look-up made during another unit's
    // static initialisation still finds a constructed state.
    static FacadeState state;
    return state;
}

// Picks feed the match (offers, names), so they draw from the simulation's
// seeded stream unless a source is set.
int DefaultRandom(int minInclusive, int maxExclusive) {
    return core::SimulationRandom().Range(minInclusive, maxExclusive);
}

// Returns the first row whose key column equals the value, or null. The column is passed as a
// pointer to member, which lets one search serve every row type. The comparison is on exact text,
// so "01" does not match "1".
template <class Row>
const Row* FirstMatch(const std::vector<Row>& table, std::string Row::*key, std::string_view value) {
    for (const Row& row : table) {
        if (row.*key == value) return &row;
    }
    return nullptr;
}

// Walks the whole table and lets later rows override earlier ones: with keys "1", "2", "1" a
// search for "1" gives the third row, where FirstMatch would give the first.
template <class Row>
const Row* LastMatch(const std::vector<Row>& table, std::string Row::*key, std::string_view value) {
    const Row* found = nullptr;
    for (const Row& row : table) {
        if (row.*key == value) found = &row;
    }
    return found;
}

// For tables used as a single record: the last row stands for the table, and an empty table gives
// null, since back() on an empty vector is undefined.
template <class Row>
const Row* LastRow(const std::vector<Row>& table) {
    return table.empty() ? nullptr : &table.back();
}

template <class Row>
const Row* AtPosition(const std::vector<Row>& table, int position) {
    // The sign is tested before the cast, because a negative position would turn into a huge
    // unsigned number.
    if (position < 0 || static_cast<std::size_t>(position) >= table.size()) return nullptr;
    return &table[static_cast<std::size_t>(position)];
}

// Reached through a key column of another row: an empty or absent key finds nothing.
template <class Row>
const Row* ThroughKey(const std::vector<Row>& table, std::string Row::*key, const std::string& value) {
    // Without the test for an empty value, an absent key would match a row whose own key cell is
    // empty.
    if (table.empty() || value.empty()) return nullptr;
    return FirstMatch(table, key, value);
}

// Gives accessors that return a reference something to refer to when no tables are loaded. The
// vector is static, one per row type, so the reference outlives the call.
template <class Row>
const std::vector<Row>& Empty() {
    static const std::vector<Row> empty;
    return empty;
}

// Takes a zero-based row index and reports it counted from one, so index 0 appears as row 1.
void ReportCell(std::string_view table, std::size_t row, std::string_view column, std::string_view text) {
    core::ErrorChannel::Report(core::Str("GameData: ", table, " row ", row + 1, " ", column, " \"", text,
                                         "\" is not a number; the lookup finds nothing"));
}

}  // namespace

// ---- assets -----------------------------------------------------------------

const TankGameData* MyInfoData::gameData() {
    FacadeState& s = State();
    // Loads at most once successfully. If the loader gives neither data nor an error, nothing is
    // recorded and the next call tries again; an error is recorded and stops further attempts
    // until SetAssetReader, SetGameData or Reset clears it.
    if (!s.gameData && s.gameDataError.empty()) {
        GameDataLoadResult result = LoadTankGameData(s.reader);
        if (result.data) {
            s.gameData = std::move(result.data);
            // Arms the report again, so tables that vanish after this load are announced anew.
            s.missingReported = false;
        } else if (!result.error.empty()) {
            // A damaged asset stays refused: the game does not start on it.
            s.gameDataError = result.error;
            core::ErrorChannel::Report(core::Str("GameData refused: ", result.error));
        }
    }
    return s.gameData.get();
}

const GameData* MyInfoData::gameDataSet() {
    FacadeState& s = State();
    // Follows the same load-once rule as gameData, but with its own error, so a refusal of one
    // asset does not block the other.
    if (!s.gameDataSet && s.gameDataSetError.empty()) {
        GameDataSetLoadResult result = LoadGameDataSet(s.reader);
        if (result.data) {
            s.gameDataSet = std::move(result.data);
        } else if (!result.error.empty()) {
            s.gameDataSetError = result.error;
            core::ErrorChannel::Report(core::Str("GameDataSet refused: ", result.error));
        }
    }
    return s.gameDataSet.get();
}

std::string MyInfoData::loadError() {
    const FacadeState& s = State();
    // Does not start a load; it tells what earlier attempts recorded. When both assets were
    // refused, the error of the main tables wins.
    if (!s.gameDataError.empty()) return s.gameDataError;
    return s.gameDataSetError;
}

bool MyInfoData::Init() {
    // Succeeds on the main tables alone. The second data set is not loaded here and waits for the
    // first call of gameDataSet.
    if (!gameData()) return false;
    core::Logger::Info("读取数据");
    return true;
}

void MyInfoData::SetAssetReader(AssetTextReader reader) {
    FacadeState& s = State();
    // A null reader brings back the default one. Clearing both errors lets a refused asset be
    // tried again, but data already loaded stays, so the new reader matters only for what is not
    // yet in memory.
    s.reader = reader ? std::move(reader) : AssetTextReader(ReadGameAssetText);
    s.gameDataError.clear();
    s.gameDataSetError.clear();
}

void MyInfoData::SetGameData(std::shared_ptr<const TankGameData> data) {
    // Passing null drops the current tables, and the next look-up loads them again through the
    // reader. Clearing the error is what permits that load.
    State().gameData = std::move(data);
    State().gameDataError.clear();
    State().missingReported = false;
}

void MyInfoData::SetGameDataSet(std::shared_ptr<const GameData> data) {
    State().gameDataSet = std::move(data);
    State().gameDataSetError.clear();
}

void MyInfoData::SetRandomSource(RandomSource source) {
    // An empty source returns the draws to DefaultRandom.
    State().random = std::move(source);
}
void MyInfoData::SetThirdModeQuery(std::function<bool()> query) {
    // An empty query counts as the third mode being off.
    State().thirdMode = std::move(query);
}
void MyInfoData::SetLiveNamesQuery(std::function<std::vector<std::string>()> query) {
    // With an empty query, getNameConfigure treats no name as held by a living tank when it starts
    // its list afresh.
    State().liveNames = std::move(query);
}

void MyInfoData::Reset() {
    // Also drops the loaded tables, any recorded errors and all hooks, and restores the default
    // reader. Row pointers obtained earlier must not be used afterwards.
    State() = FacadeState{};
    ID = 1;
    num = 0;
    nameList.clear();
}

// The gate in front of the table look-ups: it triggers the lazy load and gives null when there is
// nothing to search, which callers turn into null, zero or an empty result. The report names just
// the look-up that happened to come first.
const TankGameData* MyInfoData::Tables(std::string_view lookup) {
    const TankGameData* data = gameData();
    FacadeState& s = State();
    if (!data && !s.missingReported) {
        // Set before reporting, so a look-up made from within the report would not report again.
        s.missingReported = true;
        core::ErrorChannel::Report(core::Str("GameData: the configuration tables are not loaded; ", lookup,
                                             " and every other lookup find nothing"));
    }
    return data;
}

int MyInfoData::Random(int minInclusive, int maxExclusive) {
    const FacadeState& s = State();
    // The upper bound is exclusive: Random(0, 4) gives 0 to 3. The clamp below runs only for a
    // non-empty range, because std::clamp is undefined when its upper limit lies under its lower
    // one; for an empty range the drawn value is passed on unchanged.
    int value = s.random ? s.random(minInclusive, maxExclusive) : DefaultRandom(minInclusive, maxExclusive);
    // A source that strays outside the range must not index past a table.
    if (maxExclusive > minInclusive) value = std::clamp(value, minInclusive, maxExclusive - 1);
    return value;
}

std::string MyInfoData::GameModeName(int mode) {
    // These names are what getAIInitConfigure compares, so a change here changes which population
    // rows match. An unlisted number becomes its own text, so 7 gives "7".
    switch (mode) {
        case 0:
            return "Endless";
        case 1:
            return "HighLevel";
        case 2:
            return "MidLevel";
        case 3:
            return "TD";
        case 99:
            return "None";
        default:
            return FormatInt(mode);
    }
}

// ---- first match ----------------------------------------------------------------

#define TANK_FIRST_MATCH(Name, Row, table, key)                      \
    const Row* MyInfoData::Name(std::string_view value) {            \
        const TankGameData* d = Tables(#Name);                       \
        return d ? FirstMatch(d->table, &Row::key, value) : nullptr; \
    }
// Adds an overload that takes a number and searches for its decimal text. The temporary string
// lives until the full call has returned, so the view into it stays valid during the search.
#define TANK_INT_VARIANT(Name, Row)                      \
    const Row* MyInfoData::Name(int value) {             \
        return Name(std::string_view(FormatInt(value))); \
    }

// In these first-match look-ups the last macro argument names the key column, which is not the
// level everywhere: some tables go by ID, MapNum, SkillLevel or num. If a key occurs twice, the
// earlier row wins.
TANK_FIRST_MATCH(getShellConfigure, ShellConfigure, _ShellConfigure, level)
TANK_INT_VARIANT(getShellConfigure, ShellConfigure)
TANK_FIRST_MATCH(getMissileConfigure, MissileConfigure, _MissileConfigure, level)
TANK_INT_VARIANT(getMissileConfigure, MissileConfigure)
TANK_FIRST_MATCH(getShootGunConfigure, ShootGunConfigure, _ShootGunConfigure, level)
TANK_INT_VARIANT(getShootGunConfigure, ShootGunConfigure)
TANK_FIRST_MATCH(getSpeedUpConfigure, SpeedUpConfigure, _SpeedUpConfigure, level)
TANK_INT_VARIANT(getSpeedUpConfigure, SpeedUpConfigure)
TANK_FIRST_MATCH(getShieldConfigure, ShieldConfigure, _ShieldConfigure, level)
TANK_INT_VARIANT(getShieldConfigure, ShieldConfigure)
TANK_FIRST_MATCH(getXuliFireConfigure, XuliFireConfigure, _XuliFireConfigure, level)
TANK_INT_VARIANT(getXuliFireConfigure, XuliFireConfigure)
TANK_FIRST_MATCH(getChargeConfigure, ChargeConfigure, _ChargeConfigure, level)
TANK_INT_VARIANT(getChargeConfigure, ChargeConfigure)
TANK_FIRST_MATCH(getLockCDConfigure, LockCDConfigure, _LockCDConfigure, level)
TANK_INT_VARIANT(getLockCDConfigure, LockCDConfigure)
TANK_FIRST_MATCH(getReLoadConfigure, ReLoadConfigure, _ReLoadConfigure, level)
TANK_INT_VARIANT(getReLoadConfigure, ReLoadConfigure)
TANK_FIRST_MATCH(getDeathExpConfigure, DeathExpConfigure, _DeathExpConfigure, level)
TANK_INT_VARIANT(getDeathExpConfigure, DeathExpConfigure)
TANK_FIRST_MATCH(getTextConfigure, TextConfig, _TextConfig, ID)
TANK_INT_VARIANT(getTextConfigure, TextConfig)
TANK_FIRST_MATCH(getAIInfoConfigure, AIInfoConfigure, _AIInfoConfigure, level)
TANK_INT_VARIANT(getAIInfoConfigure, AIInfoConfigure)
TANK_FIRST_MATCH(getMapConfigure, MapConfigure, _MapConfigure, MapNum)
TANK_FIRST_MATCH(getSkillLevelUpCostConfig, SkillLevelUpCostConfig, _SkillLevelUpCostConfig, SkillLevel)
TANK_FIRST_MATCH(getRendererTimeConfigure, RendererTimeConfigure, _RendererTimeConfigure, num)
TANK_FIRST_MATCH(getReviveBuffConfigure, ReviveBuffConfigure, _ReviveBuffConfigure, num)
TANK_FIRST_MATCH(getPropsModleHealth, PropsModleHealth, _PropsModleHealth, num)
TANK_FIRST_MATCH(getPropsModleBrambles, PropsModleBrambles, _PropsModleBrambles, num)
TANK_FIRST_MATCH(getPropsModleMine, PropsModleMine, _PropsModleMine, num)
TANK_FIRST_MATCH(getPropsModleGrass, PropsModleGrass, _PropsModleGrass, num)
TANK_FIRST_MATCH(getPropsModleMoreAttack, PropsModleMoreAttack, _PropsModleMoreAttack, num)

const AIConfigure* MyInfoData::getAIConfigure(std::string_view value) {
    const TankGameData* d = Tables("getAIConfigure");
    // An empty value is refused here, whereas the first-match look-ups made by the macro would
    // search for a row with an empty key cell.
    if (!d || value.empty()) return nullptr;
    return FirstMatch(d->_AIConfigure, &AIConfigure::config, value);
}
TANK_INT_VARIANT(getAIConfigure, AIConfigure)

#define TANK_ID_MATCH(Name, Row, table, key)                                    \
    const Row* MyInfoData::Name(int value) {                                    \
        const TankGameData* d = Tables(#Name);                                  \
        return d ? FirstMatch(d->table, &Row::key, FormatInt(value)) : nullptr; \
    }

TANK_ID_MATCH(getSignAwardConfigure, SignAwardConfigure, _SignAwardConfigure, Day)
TANK_ID_MATCH(getTaskConfig, TaskConfig, _TaskConfigs, id)
TANK_ID_MATCH(getTotalTaskConfig, TotalTaskConfig, _TotalTaskConfigs, id)
TANK_ID_MATCH(GetBoxConfig, BoxConfig, _BoxConfigs, id)
TANK_ID_MATCH(GetZombieConfig, ZombieConfig, _zombieConfigs, id)
TANK_ID_MATCH(GetZombieDropConfig, ZombieDropPoolConfig, _zombieDropPoolConfigs, id)
TANK_ID_MATCH(GetTDTankConfig, TDTankConfig, _idleTDTankConfigs, id)
TANK_ID_MATCH(GetTankBaseConfig, TankBaseConfig, _tankBaseConfigs, id)

const TankGemPriceConfig* MyInfoData::GetTankGemPriceConfig(int tankId) {
    // The error is logged on each failed call, also when the tables themselves are absent, in
    // addition to the single report from Tables.
    const TankGameData* d = Tables("GetTankGemPriceConfig");
    const TankGemPriceConfig* row =
        d ? FirstMatch(d->_tankGemPriceConfigs, &TankGemPriceConfig::id, FormatInt(tankId)) : nullptr;
    if (!row) core::Logger::Error(core::Str("没有找到坦克钻石价格，tankId为：", tankId));
    return row;
}

// Packs level, wave and spawn point into one decimal key: level 3, wave 2, point 5 gives 3000 + 20
// + 5 = 3025. The key is unambiguous for points 0 to 9 and waves 0 to 99; beyond that digits carry
// over, so wave 1 with point 12 gives the same last part, 22, as wave 2 with point 2.
const ZombieSpawnConfig* MyInfoData::GetZombieSpawnConfig(int level, int wave, int spawnPointId) {
    const TankGameData* d = Tables("GetZombieSpawnConfig");
    if (!d) return nullptr;
    // Widened so a large level cannot overflow the key.
    const long long key = static_cast<long long>(level) * 1000 + static_cast<long long>(wave) * 10 + spawnPointId;
    return FirstMatch(d->_zombieSpawnConfigs, &ZombieSpawnConfig::id, FormatInt(key));
}

const LogicData* MyInfoData::getLevelData(int level) {
    const TankGameData* d = Tables("getLevelData");
    if (!d) return nullptr;
    // Compares numbers, not text, so each level cell is parsed on the way. Rows before an
    // unreadable cell can still be found.
    for (std::size_t i = 0; i < d->_LogicData.size(); ++i) {
        const LogicData& row = d->_LogicData[i];
        const std::optional<int> value = ParseInt(row.level);
        if (!value) {
            ReportCell("_LogicData", i, "level", row.level);
            // The search ends at the unreadable cell instead of skipping it, so a level in a later
            // row is not found either.
            return nullptr;
        }
        if (*value == level) return &row;
    }
    return nullptr;
}

// ---- last match -------------------------------------------------------------------

#define TANK_LAST_MATCH(Name, Row, table, key)                      \
    const Row* MyInfoData::Name(std::string_view value) {           \
        const TankGameData* d = Tables(#Name);                      \
        return d ? LastMatch(d->table, &Row::key, value) : nullptr; \
    }

// In these tables a later row with the same key overrides an earlier one, so row order matters
// when rows are added.
TANK_LAST_MATCH(getTipsByOrder, TipsByOrder, _TipsByOrder, num)
TANK_LAST_MATCH(getFreePlayConfigure, FreePlayConfigure, _FreePlayConfigure, tankID)
TANK_LAST_MATCH(getBattleConfigure, BattleConfigure, _BattleConfigure, index)
TANK_INT_VARIANT(getBattleConfigure, BattleConfigure)
TANK_LAST_MATCH(getBattleAirdropConfigure, BattleAirdropConfigure, _BattleAirdropConfigure, num)
TANK_INT_VARIANT(getBattleAirdropConfigure, BattleAirdropConfigure)

// ---- last row --------------------------------------------------------------------

#define TANK_LAST_ROW(Name, Row, table)         \
    const Row* MyInfoData::Name() {             \
        const TankGameData* d = Tables(#Name);  \
        return d ? LastRow(d->table) : nullptr; \
    }

TANK_LAST_ROW(getCameraConfigure, CameraConfigure, _CameraConfigure)
TANK_LAST_ROW(getAttackConfigure, AttackConfigure, _AttackConfigure)
TANK_LAST_ROW(getVolumeConfigure, VolumeConfigure, _VolumeConfigure)
TANK_LAST_ROW(getSpeedConfigure, SpeedConfigure, _SpeedConfigure)
TANK_LAST_ROW(getGameOverLevelBonusConfigure, GameOverLevelBonusConfigure, _GameOverLevelBonusConfigure)
TANK_LAST_ROW(getInvincibleConfigure, InvincibleConfigure, _InvincibleConfigure)
TANK_LAST_ROW(getSpikeConfigure, SpikeConfigure, _SpikeConfigure)
TANK_LAST_ROW(getBattleDistance, BattleDistance, _BattleDistance)
TANK_LAST_ROW(getBattleThrounghConfigure, BattleThrounghConfigure, _BattleThrounghConfigure)
TANK_LAST_ROW(getBattleReboundConfigure, BattleReboundConfigure, _BattleReboundConfigure)
TANK_LAST_ROW(getBattleViewConfigure, BattleViewConfigure, _BattleViewConfigure)
TANK_LAST_ROW(getBattleShootRangeConfigure, BattleShootRangeConfigure, _BattleShootRangeConfigure)
TANK_LAST_ROW(getBattleBulletSpeedConfigure, BattleBulletSpeedConfigure, _BattleBulletSpeedConfigure)
TANK_LAST_ROW(getBattleGrassConfigure, BattleGrassConfigure, _BattleGrassConfigure)
TANK_LAST_ROW(getBattleBloodConfigure, BattleBloodConfigure, _BattleBloodConfigure)
TANK_LAST_ROW(getBattleMoreAttackConfigure, BattleMoreAttackConfigure, _BattleMoreAttackConfigure)
TANK_LAST_ROW(getBattlePetrifactionConfigure, BattlePetrifactionConfigure, _BattlePetrifactionConfigure)
TANK_LAST_ROW(getAchievementNameConfigure, AchievementNameConfigure, _AchievementNameConfigure)

std::string MyInfoData::getTipsTime() {
    // Returns a copy of the text. An empty string can mean absent tables, an empty table or an
    // empty cell.
    const TankGameData* d = Tables("getTipsTime");
    const TipsTime* row = d ? LastRow(d->_TipsTime) : nullptr;
    return row ? row->time : std::string();
}

// ---- whole tables and counts ---------------------------------------------------------

#define TANK_WHOLE_TABLE(Name, Row, table)       \
    const std::vector<Row>& MyInfoData::Name() { \
        const TankGameData* d = Tables(#Name);   \
        return d ? d->table : Empty<Row>();      \
    }

// These return a reference to the loaded table, or to the shared empty vector when nothing is
// loaded, so callers can loop without a null check. The reference must not be kept beyond a change
// of tables.
TANK_WHOLE_TABLE(getLevelSkinConfigure, LevelSkinConfigure, _LevelSkinConfigure)
TANK_WHOLE_TABLE(getLevelRewardConfigure, LevelRewardConfig, _LevelRewardConfig)
TANK_WHOLE_TABLE(getLevelExpSkillConfig, LevelExpSkillConfig, _LevelExpSkillConfig)
TANK_WHOLE_TABLE(getLevelRankSkillConfig, LevelRankSkillConfig, _LevelRankSkillConfig)
TANK_WHOLE_TABLE(getLevelExpConfig, LevelExpConfig, _LevelExpConfig)
TANK_WHOLE_TABLE(getDoubleKillConfig, DoubleKillConfig, _DoubleKillConfig)
TANK_WHOLE_TABLE(getDemoGiftConfig, DemoGiftConfig, _DemoGiftConfig)
TANK_WHOLE_TABLE(getTaskConfig, TaskConfig, _TaskConfigs)

int MyInfoData::getTipsByOrderCount() {
    // Counts rows, not distinct keys, so it can exceed the number of tips that getTipsByOrder can
    // reach when a num is repeated.
    const TankGameData* d = Tables("getTipsByOrderCount");
    return d ? static_cast<int>(d->_TipsByOrder.size()) : 0;
}

int MyInfoData::getBattleLength() {
    // Counts rows and gives 0 without tables. getBattleConfigure searches by the index cell, so a
    // count of 5 does not by itself prove that the indexes run from 0 to 4.
    const TankGameData* d = Tables("getBattleLength");
    return d ? static_cast<int>(d->_BattleConfigure.size()) : 0;
}

// ---- by position ------------------------------------------------------------------------

#define TANK_AT_POSITION(Name, Row, table)                   \
    const Row* MyInfoData::Name(int position) {              \
        const TankGameData* d = Tables(#Name);               \
        return d ? AtPosition(d->table, position) : nullptr; \
    }

// Tier rows are fetched by zero-based position, whatever their cells hold, so reordering a table
// changes the tiers. A position below zero or past the end gives null, which lets a caller count
// up until the rows run out.
TANK_AT_POSITION(getAchievementKillCountConfigure, AchievementKillCountConfigure, _AchievementKillCountConfigure)
TANK_AT_POSITION(getAchievementGameCountConfigure, AchievementGameCountConfigure, _AchievementGameCountConfigure)
TANK_AT_POSITION(getAchievementKillBestCountConfigure, AchievementKillBestCountConfigure,
                 _AchievementKillBestCountConfigure)
TANK_AT_POSITION(getAchievementAccLoginDayConfigure, AchievementAccLoginDayConfigure, _AchievementAccLoginDayConfigure)
TANK_AT_POSITION(getAchievementUsedSkinCountConfigure, AchievementUsedSkinCountConfigure,
                 _AchievementUsedSkinCountConfigure)
TANK_AT_POSITION(getAchievementShootShellCountConfigure, AchievementShootShellCountConfigure,
                 _AchievementShootShellCountConfigure)
TANK_AT_POSITION(getAchievementReciveCoinCountConfigure, AchievementReciveCoinCountConfigure,
                 _AchievementReciveCoinCountConfigure)

// ---- through the map row and the profile row ---------------------------------------------

#define TANK_THROUGH_MAP(Name, Row, table, mapKey)                                            \
    const Row* MyInfoData::Name(std::string_view value) {                                     \
        const TankGameData* d = Tables(#Name);                                                \
        if (!d) return nullptr;                                                               \
        const MapConfigure* map = FirstMatch(d->_MapConfigure, &MapConfigure::MapNum, value); \
        return ThroughKey(d->table, &Row::Num, map ? map->mapKey : std::string());            \
    }

TANK_THROUGH_MAP(getBloodConfigure, BloodConfigure, _BloodConfigure, bloodNum)
TANK_THROUGH_MAP(getExpConfigure, ExpConfigure, _ExpConfigure, expNum)
TANK_THROUGH_MAP(getMExpConfigure, MExpConfigure, _MExpConfigure, mExpNum)
TANK_THROUGH_MAP(getMagnetConfigure, Magnet, _Magnet, magnetNum)

#define TANK_THROUGH_PROFILE(Name, Row, table, profileKey, rowKey)                                        \
    const Row* MyInfoData::Name(std::string_view value) {                                                 \
        const TankGameData* d = Tables(#Name);                                                            \
        if (!d) return nullptr;                                                                           \
        const AIInfoConfigure* profile = FirstMatch(d->_AIInfoConfigure, &AIInfoConfigure::level, value); \
        return ThroughKey(d->table, &Row::rowKey, profile ? profile->profileKey : std::string());         \
    }                                                                                                     \
    TANK_INT_VARIANT(Name, Row)

TANK_THROUGH_PROFILE(getAIAreaConfigure, AIAreaConfigure, _AIAreaConfigure, area, area)
TANK_THROUGH_PROFILE(getAIFollowAttackConfigure, AIFollowAttackConfigure, _AIFollowAttackConfigure, followAttack,
                     followAttack)
TANK_THROUGH_PROFILE(getAIEscapeConfigure, AIEscapeConfigure, _AIEscapeConfigure, escape, escape)
TANK_THROUGH_PROFILE(getAIFindBlood, AIFindBlood, _AIFindBlood, findBlood, findBlood)
TANK_THROUGH_PROFILE(getAIDelayedLockTimeConfigure, AIDelayedLockTimeConfigure, _AIDelayedLockTimeConfigure, timeNum,
                     timeNum)
TANK_THROUGH_PROFILE(getAIHurtConfigure, AIHurtConfigure, _AIHurtConfigure, hurtNum, hurt)

const AIBattleConfigure* MyInfoData::getAIBattleConfigure(std::string_view value) {
    // Goes in two steps: the value finds a profile by its level, and that profile's battle cell
    // finds the row returned.
    const TankGameData* d = Tables("getAIBattleConfigure");
    if (!d || d->_AIBattleConfigure.empty() || value.empty()) return nullptr;
    const AIInfoConfigure* profile = FirstMatch(d->_AIInfoConfigure, &AIInfoConfigure::level, value);
    // This search does not go through ThroughKey: without a profile, or with an empty battle cell
    // in it, it looks for a row whose own battle cell is empty.
    return FirstMatch(d->_AIBattleConfigure, &AIBattleConfigure::battle, profile ? profile->battle : std::string());
}
TANK_INT_VARIANT(getAIBattleConfigure, AIBattleConfigure)

// ---- the rest -------------------------------------------------------------------------------

const std::vector<TankUpgradeConfig>& MyInfoData::getTankUpgradeConfig(int tankId) {
    // Picks one of seven tables from the tank's type and returns it whole. The reference points
    // into the loaded tables, or to the shared empty vector without them.
    const TankGameData* d = Tables("getTankUpgradeConfig");
    if (!d) return Empty<TankUpgradeConfig>();
    // Accepts a plain type or a longer ID whose thousands carry the type: 3 stays 3, and 3002 /
    // 1000 gives 3. The value 1000 itself is not divided, so it falls to the default case.
    const int type = tankId <= 1000 ? tankId : tankId / 1000;
    switch (type) {
        case 2:
            return d->_Tank2UpgradeConfig;
        case 3:
            return d->_Tank3UpgradeConfig;
        case 4:
            return d->_Tank4UpgradeConfig;
        case 5:
            return d->_Tank5UpgradeConfig;
        case 6:
            return d->_Tank6UpgradeConfig;
        case 7:
            return d->_Tank7UpgradeConfig;
        // Type 1 and every number not listed above, zero and negatives included, share the first
        // table.
        default:
            return d->_Tank1UpgradeConfig;
    }
}

// Returns by value because the fallback row is built locally. A caller therefore gets a usable row
// even without tables and cannot tell from it that the skin was unknown.
TankSkinConfigure MyInfoData::getTankSkinConfigure(std::string_view tankSkin) {
    const TankGameData* d = Tables("getTankSkinConfigure");
    if (d) {
        if (const TankSkinConfigure* row =
                FirstMatch(d->_TankSkinConfigure, &TankSkinConfigure::tankSkinID, tankSkin)) {
            return *row;
        }
    }
    // The fallback leaves a level row's stats as they are: factors of "1" are multiplied and a
    // BagCount of "0" is added. The cells are text because addTankEntityBasicData parses them like
    // any table row. Its tankSkinID is "1", not the ID that was asked for.
    TankSkinConfigure neutral;
    neutral.tankSkinID = "1";
    neutral.Health = neutral.Attack = neutral.MoveSpeed = neutral.AttackSpeed = neutral.ShootRange = "1";
    neutral.ShellSpeed = neutral.Crit = neutral.AttenuationCoefficient = neutral.AttackRange = "1";
    neutral.BagCount = "0";
    return neutral;
}

// Finds the band that contains the kill count, and prefers a band with an upper limit over an
// open-ended one wherever they stand. With bands 0-4, 5-max and 5-9 in that order, 7 kills pass
// over the first, remember the second and return the third; 12 kills match no limited band and
// return 5-max.
const GameOverKillBonusConfigure* MyInfoData::getGameOverKillBonusConfigure(int kill) {
    const TankGameData* d = Tables("getGameOverKillBonusConfigure");
    if (!d) return nullptr;
    const GameOverKillBonusConfigure* openEnded = nullptr;
    const auto& table = d->_GameOverKillBonusConfigure;
    for (std::size_t i = 0; i < table.size(); ++i) {
        const GameOverKillBonusConfigure& row = table[i];
        const std::optional<int> low = ParseInt(row.minKill);
        if (!low) {
            ReportCell("_GameOverKillBonusConfigure", i, "minKill", row.minKill);
            return nullptr;
        }
        // Bands that start above the kill count are skipped before their maxKill is read, so a bad
        // cell there does not stop this search.
        if (*low > kill) continue;
        if (row.maxKill == "max" || row.maxKill.empty()) {
            // Remembered, not returned, since a later limited band may still fit. Among several
            // open-ended bands that fit, the last one wins.
            openEnded = &row;
            continue;
        }
        const std::optional<int> high = ParseInt(row.maxKill);
        if (!high) {
            ReportCell("_GameOverKillBonusConfigure", i, "maxKill", row.maxKill);
            return nullptr;
        }
        if (*high >= kill) return &row;
    }
    return openEnded;
}

// Picks the population row by mode name and player level, with the table's last row as the
// fallback. An empty mode name gives null even while the third mode is on, because that test comes
// first.
const AIInitConfigure* MyInfoData::getAIInitConfigure(std::string_view gameMode, int playerLevel) {
    const TankGameData* d = Tables("getAIInitConfigure");
    if (!d || d->_AIInitConfigure.empty() || gameMode.empty()) return nullptr;
    const auto& table = d->_AIInitConfigure;
    // The hook is optional, so it is tested before it is called. When it answers true, the mode
    // passed in is ignored.
    const bool thirdMode = State().thirdMode && State().thirdMode();
    // The seasonal third mode plays on the wilderness brawl's populations.
    const std::string mode = thirdMode ? GameModeName(2) : std::string(gameMode);
    for (std::size_t i = 0; i < table.size(); ++i) {
        const AIInitConfigure& row = table[i];
        // The level range is written as low-high: "1-10" has its dash at position 1 and splits
        // into 1 and 10. Without a dash there is no upper bound, so the row is reported and the
        // search ends.
        const std::size_t dash = row.playerLevel.find('-');
        const std::optional<int> low = ParseInt(std::string_view(row.playerLevel).substr(0, dash));
        const std::optional<int> high =
            dash == std::string::npos ? std::nullopt : ParseInt(std::string_view(row.playerLevel).substr(dash + 1));
        if (!low || !high) {
            ReportCell("_AIInitConfigure", i, "playerLevel", row.playerLevel);
            return nullptr;
        }
        // The last row is returned whatever its mode or level says, and its gameMode cell is not
        // read. Its playerLevel must still parse, because that check comes first, so a real range
        // added at the end of the table would become the new fallback.
        if (i + 1 == table.size()) return &row;  // the catch-all
        const std::optional<int> rowMode = ParseInt(row.gameMode);
        if (!rowMode) {
            ReportCell("_AIInitConfigure", i, "gameMode", row.gameMode);
            return nullptr;
        }
        // The row holds a mode number, so it is turned into a name before the comparison. Both
        // level bounds are inclusive: "1-10" accepts 1 and 10.
        if (GameModeName(*rowMode) == mode && *low <= playerLevel && playerLevel <= *high) return &row;
    }
    return nullptr;
}

// Copies the row's skills and removes random ones until at most four remain. An unknown level
// gives an empty list, and a row with four or fewer comes back whole without using a random
// number.
std::vector<std::string> MyInfoData::getRandomSkill(std::string_view level) {
    std::vector<std::string> skills;
    const TankGameData* d = Tables("getRandomSkill");
    if (!d || d->_UpSkill.empty()) return skills;
    if (const UpgradeSkillData* row = FirstMatch(d->_UpSkill, &UpgradeSkillData::level, level)) skills = row->skills;
    // Each pass removes one name and takes one draw. With six skills the first draw picks position
    // 0 to 4, the second, among five, picks 0 to 3.
    while (skills.size() > 4) {
        // Never the last position, so the row's last name stays on offer.
        const int position = Random(0, static_cast<int>(skills.size()) - 1);
        const std::string name = skills[static_cast<std::size_t>(position)];
        // Removes the first entry with that name, which for a repeated name may lie before the
        // drawn position. It cannot lie after it, so the last entry is kept in that case too.
        skills.erase(std::find(skills.begin(), skills.end(), name));
    }
    return skills;
}

std::vector<std::string> MyInfoData::getRandomSkill(int level) {
    return getRandomSkill(std::string_view(FormatInt(level)));
}

// Hands out a random name that is not in nameList and records it there. The free names are listed
// before drawing, so one draw is enough however many are taken. A table shorter than three rows
// returns its first row without recording it.
const NameConfigure* MyInfoData::getNameConfigure() {
    const TankGameData* d = Tables("getNameConfigure");
    if (!d || d->_NameConfigure.empty()) return nullptr;
    const auto& table = d->_NameConfigure;
    // The first and last rows are never handed out; a table too short to have
    // anything between them gives its first row rather than searching for ever.
    if (table.size() < 3) return &table.front();

    // Reads nameList anew on each call, which is why it can be run again after the list is reset
    // below. For a table of five rows it considers rows 1 to 3.
    auto freeRows = [&] {
        std::vector<std::size_t> rows;
        for (std::size_t i = 1; i + 1 < table.size(); ++i) {
            if (std::find(nameList.begin(), nameList.end(), table[i].RangeName) == nameList.end()) rows.push_back(i);
        }
        return rows;
    };
    std::vector<std::size_t> candidates = freeRows();
    if (candidates.empty()) {
        // Every name has been used this run: start afresh, keeping the names of
        // tanks still alive so two living tanks never share one.
        nameList = State().liveNames ? State().liveNames() : std::vector<std::string>{};
        // Must come after nameList has been replaced; otherwise the same names would be ruled out
        // again.
        candidates = freeRows();
    }
    if (candidates.empty()) {
        // More tanks alive than names: a repeat is the only answer left.
        for (std::size_t i = 1; i + 1 < table.size(); ++i) candidates.push_back(i);
    }
    const std::size_t row = candidates[static_cast<std::size_t>(Random(0, static_cast<int>(candidates.size())))];
    // A repeated name is recorded as well, so nameList can hold the same name twice; the search
    // above only asks whether a name is present.
    nameList.push_back(table[row].RangeName);
    return &table[row];
}

const TipsByRandom* MyInfoData::getTipsByRandom() {
    const TankGameData* d = Tables("getTipsByRandom");
    if (!d || d->_TipsByRandom.empty()) return nullptr;
    // Draws 0 to 999 and wraps it to the table's size: with three rows, 500 gives row 2. The draw
    // cannot be negative because Random clamps it, so the cast keeps its value.
    const int r = Random(0, 1000);
    return &d->_TipsByRandom[static_cast<std::size_t>(r) % d->_TipsByRandom.size()];
}

// ---- tank stats -----------------------------------------------------------------------

namespace {

// The cells of one build, parsed before anything is added; the first cell that
// does not parse is kept for the report.
class StatCells {
public:
    // Returns 0 for a bad cell so that reading can go on, which means that no value from this
    // reader may be used before failure() has been found empty.
    float Real(std::string_view where, std::string_view column, const std::string& text) {
        if (std::optional<float> v = configparse::ParseFloat(text)) return *v;
        Fail(where, column, text, "a number");
        return 0.0f;
    }
    int Whole(std::string_view where, std::string_view column, const std::string& text) {
        if (std::optional<int> v = ParseInt(text)) return *v;
        Fail(where, column, text, "a whole number");
        return 0;
    }
    bool Flag(std::string_view where, std::string_view column, const std::string& text) {
        if (std::optional<bool> v = configparse::ParseBool(text)) return *v;
        Fail(where, column, text, "true or false");
        return false;
    }
    void Fail(std::string_view where, std::string_view column, std::string_view text, std::string_view what) {
        // Later failures are dropped, so the order in which cells are read decides which one is
        // reported.
        if (failure_.empty()) failure_ = core::Str(where, " ", column, " \"", text, "\" is not ", what);
    }
    [[nodiscard]] const std::string& failure() const { return failure_; }

private:
    std::string failure_;
};

// The columns the level row and the skin row share.
struct StatFactors {
    float health, attack, moveSpeed, attackSpeed, shootRange, shellSpeed;
    // Unlike the other columns, which are multiplied between level and skin, the bag counts are
    // whole numbers and are added.
    int bagCount;
    float crit, attenuationCoefficient, attackRange;
};

// One template reads both LogicData and TankSkinConfigure, because they share these column names.
// A shared column added here must exist in both row types, and also needs a value in the neutral
// row of getTankSkinConfigure, or its empty cell would be parsed.
template <class Row>
StatFactors ReadFactors(StatCells& cells, std::string_view where, const Row& row) {
    StatFactors f{};
    f.health = cells.Real(where, "Health", row.Health);
    f.attack = cells.Real(where, "Attack", row.Attack);
    f.moveSpeed = cells.Real(where, "MoveSpeed", row.MoveSpeed);
    f.attackSpeed = cells.Real(where, "AttackSpeed", row.AttackSpeed);
    f.shootRange = cells.Real(where, "ShootRange", row.ShootRange);
    f.shellSpeed = cells.Real(where, "ShellSpeed", row.ShellSpeed);
    f.bagCount = cells.Whole(where, "BagCount", row.BagCount);
    f.crit = cells.Real(where, "Crit", row.Crit);
    f.attenuationCoefficient = cells.Real(where, "AttenuationCoefficient", row.AttenuationCoefficient);
    f.attackRange = cells.Real(where, "AttackRange", row.AttackRange);
    return f;
}

// The player's upgrade percentages as factors; all 1 without an upgrade level.
struct UpgradeFactors {
    // A factor of 1 leaves a product unchanged, so tanks without upgrades go through the same
    // formulas as upgraded ones.
    float health = 1.0f, attack = 1.0f, move = 1.0f, attackSpeed = 1.0f, range = 1.0f, crit = 1.0f;
};

UpgradeFactors ReadUpgrade(StatCells& cells, const TankUpgradeConfig& up) {
    // Turns a percentage into a factor: "25" gives 25 / 100 + 1 = 1.25, and "0" gives 1. A bad
    // cell would give 1 as well, but the failure is recorded and the build is refused.
    const auto factor = [&](std::string_view column, const std::string& text) {
        return cells.Real("upgrade row", column, text) / 100.0f + 1.0f;
    };
    UpgradeFactors u;
    u.health = factor("hp", up.hp);
    u.attack = factor("attack", up.attack);
    u.move = factor("moveSpeed", up.moveSpeed);
    u.attackSpeed = factor("attackSpeed", up.attackSpeed);
    u.range = factor("shootRange", up.shootRange);
    u.crit = factor("crit", up.crit);
    return u;
}

// Lists the components that addTankEntityBasicData sets with Add calls. Extra speed and attack
// speed are left out, as they are set with Replace, so an entity that already carries them is
// still accepted. A stat newly set with Add belongs in this list too.
bool HasAnyAddedStat(const GameEntity& e) {
    return e.hasLevel() || e.hasExp() || e.hasHealth() || e.hasAttack() || e.hasShootRange() || e.hasShellSpeed() ||
           e.hasBagCount() || e.hasCurrentBagCount() || e.hasCrit() || e.hasAttenuationCoefficient() ||
           e.hasAttackRange() || e.hasThrough() || e.hasElastic();
}

}  // namespace

// Works in two phases: it first finds and parses all it needs, refusing with a report on any
// problem, and then adds the stats. The entity must already have its ID and TankSkinID. An empty
// aiLevel means no computer-tank profile. Calling it twice for the same entity is refused, since
// the first call leaves stats behind.
void MyInfoData::addTankEntityBasicData(GameEntity* entity, int level, std::string_view aiLevel) {
    if (!entity || !entity->hasID() || !entity->hasTankSkinID()) {
        core::ErrorChannel::Report("tank stats: the entity needs its ID and TankSkinID first; no stats added");
        return;
    }
    const int id = entity->iD().ID;
    const std::string skinId = entity->tankSkinID().tankSkinID;
    const auto refuse = [&](std::string_view why) {
        core::ErrorChannel::Report(core::Str("tank stats of ", id, " (", skinId, "): ", why, "; no stats added"));
    };
    // Half a tank (and a spent bonus) is worse than none.
    if (HasAnyAddedStat(*entity)) {
        refuse("the entity already has stats");
        return;
    }

    // The row is looked up with the level as passed in, while the entity later stores one more:
    // level 0 reads row 0 and is stored as 1.
    const LogicData* levelRow = getLevelData(level);
    if (!levelRow) {
        refuse(core::Str("no level row ", level));
        return;
    }
    // An unknown skin is no reason to refuse: it comes back as the neutral row, and the tank gets
    // the plain level stats.
    const TankSkinConfigure skinRow = getTankSkinConfigure(skinId);

    StatCells cells;
    const std::string levelWhere = core::Str("level row ", level);
    const int exp = cells.Whole(levelWhere, "Exp", levelRow->Exp);
    const StatFactors L = ReadFactors(cells, levelWhere, *levelRow);
    const bool through = cells.Flag(levelWhere, "Through", levelRow->Through);
    const bool elastic = cells.Flag(levelWhere, "Elastic", levelRow->Elastic);
    const StatFactors S = ReadFactors(cells, core::Str("skin ", skinId), skinRow);

    // Upgrades count for the player's tank only.
    UpgradeFactors u;
    // The skin ID doubles as the tank ID for the upgrade look-up. If there is no upgrade row the
    // factors stay 1; if the text is no number the failure is recorded and the whole build is
    // refused below.
    if (id == MyInfoData::ID) {
        if (std::optional<int> tankId = ParseInt(skinId)) {
            if (const TankUpgradeConfig* up = TankUpgradeManager::Instance().GetTankUpgradeConfig(*tankId)) {
                u = ReadUpgrade(cells, *up);
            }
        } else {
            cells.Fail("TankSkinID", "", skinId, "a tank ID");
        }
    }

    const bool withProfile = !aiLevel.empty();
    float bloodPercent = 1.0f;
    if (withProfile) {
        // A named profile that does not exist refuses the build at once, so a bad cell recorded
        // earlier goes unreported in that case.
        const AIInfoConfigure* profile = getAIInfoConfigure(aiLevel);
        if (!profile) {
            refuse(core::Str("no computer-tank profile \"", aiLevel, "\""));
            return;
        }
        bloodPercent = cells.Real(core::Str("profile ", aiLevel), "bloodPercent", profile->bloodPercent);
    }
    // The last point at which the build can be refused. No stat has been added and no bonus spent
    // before it, so new parsing belongs above this line.
    if (!cells.failure().empty()) {
        refuse(cells.failure());
        return;
    }

    // Added, then replaced: observers of level changes hear of the first level too.
    entity->AddLevel(level + 1);
    entity->ReplaceLevel(level + 1);
    entity->AddExp(exp);

    // Each product in this bracketing, in single precision, so results match to the bit.
    float health;
    // A freeUp of 1 goes to a tank built without a profile, whatever its ID, and is then cleared
    // so that it counts once. With a level health of 100, a skin factor of 1 and a 20 percent
    // upgrade, 120 becomes 180.
    if (!withProfile) {
        const int bonus = GameCtrl::freeUp;
        health = u.health * (L.health * S.health);
        if (bonus == 1) {
            health = health * 1.5f;
            GameCtrl::freeUp = 0;
        }
    } else {
        // Despite its name, bloodPercent is used as a plain factor without dividing by 100: 0.5
        // halves the health.
        health = u.health * ((bloodPercent * L.health) * S.health);
    }
    entity->AddHealth(health);

    float attack = u.attack * (L.attack * S.attack);
    // A freeUp of 2 is tied to the player's ID, not to the absence of a profile, so for another
    // tank it stays unspent. Both bonuses cannot fall on one build, because freeUp holds a single
    // value and the health bonus resets it to 0.
    if (id == MyInfoData::ID && GameCtrl::freeUp == 2) {
        attack = attack * 1.5f;
        GameCtrl::freeUp = 0;
    }
    entity->AddAttack(attack);

    // Speed and attack speed are set with Replace and are not among the stats that refuse a build,
    // so values the entity already had are overwritten here.
    entity->ReplaceExtraSpeed(0.0f, u.move * (L.moveSpeed * S.moveSpeed), 1.0f);
    entity->ReplaceMoreAttackSpeed(u.attackSpeed * (L.attackSpeed * S.attackSpeed), 0.0f);
    entity->AddShootRange(u.range * (L.shootRange * S.shootRange));
    // Shell speed has no upgrade factor, nor do attenuation and attack range below; they depend on
    // level and skin alone.
    entity->AddShellSpeed(L.shellSpeed * S.shellSpeed);
    // A sum, not a product: a level count of 5 and a skin count of 1 give 6, and the neutral skin
    // adds 0.
    const int bagCount = L.bagCount + S.bagCount;
    entity->AddBagCount(bagCount);
    entity->AddCurrentBagCount(bagCount);  // a full magazine
    entity->AddCrit(u.crit * (L.crit * S.crit));
    entity->AddAttenuationCoefficient(L.attenuationCoefficient * S.attenuationCoefficient);
    entity->AddAttackRange(L.attackRange * S.attackRange);
    // Through and Elastic come from the level row alone; neither skin nor upgrades affect them.
    entity->AddThrough(through);
    entity->AddElastic(elastic);
}
