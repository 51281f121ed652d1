// The one facade through which screens, managers and battle systems read the
// configuration tables. Each lookup scans its table from the first row; they
// differ in which row they pick (first match, last match, last row, position,
// indirect key, range, random pick) and in what "nothing" looks like.
//
// Rows are handed out as pointers into the loaded tables: read them, never
// change them. When the tables are not loaded every lookup returns nothing (a
// null row, an empty table or list) and one line goes to the error channel.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/GameData.h"
#include "game/data/GameDataLoader.h"
#include "game/data/TankGameData.h"

class GameEntity;

class MyInfoData {
public:
    // Uniform integer in [minInclusive, maxExclusive).
    using RandomSource = std::function<int(int minInclusive, int maxExclusive)>;

    // ---- match-wide statics
    static int ID;                             // entity ID of the player's tank
    static int num;                            // current map number, key of the pick-up lookups
    static std::vector<std::string> nameList;  // names handed out by getNameConfigure this run

    // ---- assets (loaded on first use; a missing asset is tried again next time)
    [[nodiscard]] static const TankGameData* gameData();
    [[nodiscard]] static const GameData* gameDataSet();
    // Why "GameData" or "GameDataSet" was refused (empty when fine or merely
    // missing). Start-up refuses to run with this message.
    [[nodiscard]] static std::string loadError();
    // Touches gameData; logs "读取数据" when the tables are there.
    static bool Init();

    // ---- wiring (start-up, the match runner, tests)
    static void SetAssetReader(AssetTextReader reader);  // default: ReadGameAssetText
    static void SetGameData(std::shared_ptr<const TankGameData> data);
    static void SetGameDataSet(std::shared_ptr<const GameData> data);
    static void SetRandomSource(RandomSource source);            // default: core::SimulationRandom()
    static void SetThirdModeQuery(std::function<bool()> query);  // the seasonal third mode is on
    // Names of the computer tanks alive in the current match; kept when the
    // used-name list starts afresh.
    static void SetLiveNamesQuery(std::function<std::vector<std::string>()> query);
    static void Reset();  // back to the state at program start

    // ---- first match on a text key (int variants write the number in decimal)
    static const ShellConfigure* getShellConfigure(std::string_view level);
    static const ShellConfigure* getShellConfigure(int level);
    static const MissileConfigure* getMissileConfigure(std::string_view level);
    static const MissileConfigure* getMissileConfigure(int level);
    static const ShootGunConfigure* getShootGunConfigure(std::string_view level);
    static const ShootGunConfigure* getShootGunConfigure(int level);
    static const SpeedUpConfigure* getSpeedUpConfigure(std::string_view level);
    static const SpeedUpConfigure* getSpeedUpConfigure(int level);
    static const ShieldConfigure* getShieldConfigure(std::string_view level);
    static const ShieldConfigure* getShieldConfigure(int level);
    static const XuliFireConfigure* getXuliFireConfigure(std::string_view level);
    static const XuliFireConfigure* getXuliFireConfigure(int level);
    static const ChargeConfigure* getChargeConfigure(std::string_view level);
    static const ChargeConfigure* getChargeConfigure(int level);
    static const LockCDConfigure* getLockCDConfigure(std::string_view level);
    static const LockCDConfigure* getLockCDConfigure(int level);
    static const ReLoadConfigure* getReLoadConfigure(std::string_view level);
    static const ReLoadConfigure* getReLoadConfigure(int level);
    static const DeathExpConfigure* getDeathExpConfigure(std::string_view level);
    static const DeathExpConfigure* getDeathExpConfigure(int level);
    static const TextConfig* getTextConfigure(std::string_view id);
    static const TextConfig* getTextConfigure(int id);
    static const AIInfoConfigure* getAIInfoConfigure(std::string_view num);
    static const AIInfoConfigure* getAIInfoConfigure(int num);
    static const MapConfigure* getMapConfigure(std::string_view num);
    static const AIConfigure* getAIConfigure(std::string_view num);
    static const AIConfigure* getAIConfigure(int num);
    static const SkillLevelUpCostConfig* getSkillLevelUpCostConfig(std::string_view name);
    static const RendererTimeConfigure* getRendererTimeConfigure(std::string_view num);
    static const ReviveBuffConfigure* getReviveBuffConfigure(std::string_view num);
    static const PropsModleHealth* getPropsModleHealth(std::string_view num);
    static const PropsModleBrambles* getPropsModleBrambles(std::string_view num);
    static const PropsModleMine* getPropsModleMine(std::string_view num);
    static const PropsModleGrass* getPropsModleGrass(std::string_view num);
    static const PropsModleMoreAttack* getPropsModleMoreAttack(std::string_view num);

    // ---- first match on an integer key written as decimal text
    static const SignAwardConfigure* getSignAwardConfigure(int day);
    static const TaskConfig* getTaskConfig(int taskId);
    static const TotalTaskConfig* getTotalTaskConfig(int day);
    static const BoxConfig* GetBoxConfig(int boxId);
    static const ZombieConfig* GetZombieConfig(int zombieId);
    static const ZombieDropPoolConfig* GetZombieDropConfig(int dropId);
    static const TDTankConfig* GetTDTankConfig(int modelId);
    static const TankBaseConfig* GetTankBaseConfig(int tankBaseId);
    static const TankGemPriceConfig* GetTankGemPriceConfig(int tankId);  // logs when missing
    static const ZombieSpawnConfig* GetZombieSpawnConfig(int level, int wave, int spawnPointId);

    // First row whose level, parsed as an integer, equals the argument.
    static const LogicData* getLevelData(int level);

    // ---- last match
    static const TipsByOrder* getTipsByOrder(std::string_view num);
    static const FreePlayConfigure* getFreePlayConfigure(std::string_view tankID);
    static const BattleConfigure* getBattleConfigure(std::string_view index);
    static const BattleConfigure* getBattleConfigure(int index);
    static const BattleAirdropConfigure* getBattleAirdropConfigure(std::string_view num);
    static const BattleAirdropConfigure* getBattleAirdropConfigure(int num);

    // ---- last row
    static const CameraConfigure* getCameraConfigure();
    static const AttackConfigure* getAttackConfigure();
    static const VolumeConfigure* getVolumeConfigure();
    static const SpeedConfigure* getSpeedConfigure();
    static const GameOverLevelBonusConfigure* getGameOverLevelBonusConfigure();
    static const InvincibleConfigure* getInvincibleConfigure();
    static const SpikeConfigure* getSpikeConfigure();
    static const BattleDistance* getBattleDistance();
    static const BattleThrounghConfigure* getBattleThrounghConfigure();
    static const BattleReboundConfigure* getBattleReboundConfigure();
    static const BattleViewConfigure* getBattleViewConfigure();
    static const BattleShootRangeConfigure* getBattleShootRangeConfigure();
    static const BattleBulletSpeedConfigure* getBattleBulletSpeedConfigure();
    static const BattleGrassConfigure* getBattleGrassConfigure();
    static const BattleBloodConfigure* getBattleBloodConfigure();
    static const BattleMoreAttackConfigure* getBattleMoreAttackConfigure();
    static const BattlePetrifactionConfigure* getBattlePetrifactionConfigure();
    static const AchievementNameConfigure* getAchievementNameConfigure();
    static std::string getTipsTime();  // the last row's time; empty without rows

    // ---- whole tables (empty when not loaded)
    static const std::vector<LevelSkinConfigure>& getLevelSkinConfigure();
    static const std::vector<LevelRewardConfig>& getLevelRewardConfigure();
    static const std::vector<LevelExpSkillConfig>& getLevelExpSkillConfig();
    static const std::vector<LevelRankSkillConfig>& getLevelRankSkillConfig();
    static const std::vector<LevelExpConfig>& getLevelExpConfig();
    static const std::vector<DoubleKillConfig>& getDoubleKillConfig();
    static const std::vector<DemoGiftConfig>& getDemoGiftConfig();
    static const std::vector<TaskConfig>& getTaskConfig();

    // ---- row counts
    static int getTipsByOrderCount();
    static int getBattleLength();

    // ---- by 0-based position
    static const AchievementKillCountConfigure* getAchievementKillCountConfigure(int level);
    static const AchievementGameCountConfigure* getAchievementGameCountConfigure(int level);
    static const AchievementKillBestCountConfigure* getAchievementKillBestCountConfigure(int level);
    static const AchievementAccLoginDayConfigure* getAchievementAccLoginDayConfigure(int level);
    static const AchievementUsedSkinCountConfigure* getAchievementUsedSkinCountConfigure(int level);
    static const AchievementShootShellCountConfigure* getAchievementShootShellCountConfigure(int level);
    static const AchievementReciveCoinCountConfigure* getAchievementReciveCoinCountConfigure(int level);

    // ---- through the map row (num is a map number)
    static const BloodConfigure* getBloodConfigure(std::string_view num);
    static const ExpConfigure* getExpConfigure(std::string_view num);
    static const MExpConfigure* getMExpConfigure(std::string_view num);
    static const Magnet* getMagnetConfigure(std::string_view num);

    // ---- through the profile row (num is a profile such as "AI_1")
    static const AIAreaConfigure* getAIAreaConfigure(std::string_view num);
    static const AIAreaConfigure* getAIAreaConfigure(int num);
    static const AIFollowAttackConfigure* getAIFollowAttackConfigure(std::string_view num);
    static const AIFollowAttackConfigure* getAIFollowAttackConfigure(int num);
    static const AIEscapeConfigure* getAIEscapeConfigure(std::string_view num);
    static const AIEscapeConfigure* getAIEscapeConfigure(int num);
    static const AIFindBlood* getAIFindBlood(std::string_view num);
    static const AIFindBlood* getAIFindBlood(int num);
    static const AIDelayedLockTimeConfigure* getAIDelayedLockTimeConfigure(std::string_view num);
    static const AIDelayedLockTimeConfigure* getAIDelayedLockTimeConfigure(int num);
    static const AIHurtConfigure* getAIHurtConfigure(std::string_view num);
    static const AIHurtConfigure* getAIHurtConfigure(int num);
    // Tests the argument (not the looked-up key) for emptiness: a missing
    // profile row matches a row whose battle cell is empty.
    static const AIBattleConfigure* getAIBattleConfigure(std::string_view num);
    static const AIBattleConfigure* getAIBattleConfigure(int num);

    // ---- the rest
    // Type = tankId up to 1000, else tankId / 1000; types 2 to 7 have their
    // own table, every other type uses type 1's.
    static const std::vector<TankUpgradeConfig>& getTankUpgradeConfig(int tankId);
    // The skin's row, or a fresh neutral row (factors "1", BagCount "0").
    static TankSkinConfigure getTankSkinConfigure(std::string_view tankSkin);
    // The kill range holding kill; else the last open-ended row; else null.
    static const GameOverKillBonusConfigure* getGameOverKillBonusConfigure(int kill);
    // gameMode is a GameMode name ("Endless", "HighLevel", "MidLevel", "TD").
    static const AIInitConfigure* getAIInitConfigure(std::string_view gameMode, int playerLevel);
    static std::vector<std::string> getRandomSkill(std::string_view level);  // at most 4 names
    static std::vector<std::string> getRandomSkill(int level);
    static const NameConfigure* getNameConfigure();
    static const TipsByRandom* getTipsByRandom();

    // ---- tank stats
    // Gives a tank entity that has its ID and TankSkinID (and no stats yet) its
    // stat components from level row `level`, its skin row, its upgrade level
    // (the player's tank only) and, for a computer tank, the profile `aiLevel`
    // (empty for a tank without one). Spends GameCtrl::freeUp when the bonus
    // fits this tank. Without a level row, with a profile that has no row or a
    // cell that does not parse, nothing is added, the bonus stays and one line
    // goes to the error channel.
    static void addTankEntityBasicData(GameEntity* entity, int level, std::string_view aiLevel = {});

    // Name of a GameMode number; a number without a name gives its digits.
    static std::string GameModeName(int mode);

private:
    static const TankGameData* Tables(std::string_view lookup);
    static int Random(int minInclusive, int maxExclusive);
};
