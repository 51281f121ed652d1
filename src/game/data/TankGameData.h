// The configuration container: the 94 read-only tables of the asset "GameData",
// in their fixed order. Nothing writes a table after loading.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "game/data/ConfigRecords.h"

// Every table once: position, field name, record type. The order is the order
// of the manifest and of the numbered files in gamedata/.
#define TANK_GAME_DATA_TABLES(T)                                                     \
    T(1, _LogicData, LogicData)                                                      \
    T(2, _MapConfigure, MapConfigure)                                                \
    T(3, _BloodConfigure, BloodConfigure)                                            \
    T(4, _ExpConfigure, ExpConfigure)                                                \
    T(5, _MExpConfigure, MExpConfigure)                                              \
    T(6, _Magnet, Magnet)                                                            \
    T(7, _UpSkill, UpgradeSkillData)                                                 \
    T(8, _MissileConfigure, MissileConfigure)                                        \
    T(9, _ShellConfigure, ShellConfigure)                                            \
    T(10, _ShootGunConfigure, ShootGunConfigure)                                     \
    T(11, _SpeedUpConfigure, SpeedUpConfigure)                                       \
    T(12, _ShieldConfigure, ShieldConfigure)                                         \
    T(13, _XuliFireConfigure, XuliFireConfigure)                                     \
    T(14, _ChargeConfigure, ChargeConfigure)                                         \
    T(15, _AttackConfigure, AttackConfigure)                                         \
    T(16, _CameraConfigure, CameraConfigure)                                         \
    T(17, _DeathExpConfigure, DeathExpConfigure)                                     \
    T(18, _VolumeConfigure, VolumeConfigure)                                         \
    T(19, _SpeedConfigure, SpeedConfigure)                                           \
    T(20, _LockCDConfigure, LockCDConfigure)                                         \
    T(21, _TextConfig, TextConfig)                                                   \
    T(22, _ReLoadConfigure, ReLoadConfigure)                                         \
    T(23, _GameOverKillBonusConfigure, GameOverKillBonusConfigure)                   \
    T(24, _GameOverLevelBonusConfigure, GameOverLevelBonusConfigure)                 \
    T(25, _AIInfoConfigure, AIInfoConfigure)                                         \
    T(26, _AIAreaConfigure, AIAreaConfigure)                                         \
    T(27, _AIFollowAttackConfigure, AIFollowAttackConfigure)                         \
    T(28, _AIEscapeConfigure, AIEscapeConfigure)                                     \
    T(29, _AIFindBlood, AIFindBlood)                                                 \
    T(30, _AIConfigure, AIConfigure)                                                 \
    T(31, _AIInitConfigure, AIInitConfigure)                                         \
    T(32, _AIDelayedLockTimeConfigure, AIDelayedLockTimeConfigure)                   \
    T(33, _AIHurtConfigure, AIHurtConfigure)                                         \
    T(34, _AIBattleConfigure, AIBattleConfigure)                                     \
    T(35, _NameConfigure, NameConfigure)                                             \
    T(36, _SkillLevelUpCostConfig, SkillLevelUpCostConfig)                           \
    T(37, _InvincibleConfigure, InvincibleConfigure)                                 \
    T(38, _RendererTimeConfigure, RendererTimeConfigure)                             \
    T(39, _AchievementKillCountConfigure, AchievementKillCountConfigure)             \
    T(40, _AchievementGameCountConfigure, AchievementGameCountConfigure)             \
    T(41, _AchievementKillBestCountConfigure, AchievementKillBestCountConfigure)     \
    T(42, _AchievementAccLoginDayConfigure, AchievementAccLoginDayConfigure)         \
    T(43, _AchievementUsedSkinCountConfigure, AchievementUsedSkinCountConfigure)     \
    T(44, _AchievementShootShellCountConfigure, AchievementShootShellCountConfigure) \
    T(45, _AchievementReciveCoinCountConfigure, AchievementReciveCoinCountConfigure) \
    T(46, _ReviveBuffConfigure, ReviveBuffConfigure)                                 \
    T(47, _TankSkinConfigure, TankSkinConfigure)                                     \
    T(48, _SignAwardConfigure, SignAwardConfigure)                                   \
    T(49, _PropsModleHealth, PropsModleHealth)                                       \
    T(50, _PropsModleBrambles, PropsModleBrambles)                                   \
    T(51, _PropsModleMine, PropsModleMine)                                           \
    T(52, _PropsModleGrass, PropsModleGrass)                                         \
    T(53, _PropsModleMoreAttack, PropsModleMoreAttack)                               \
    T(54, _SpikeConfigure, SpikeConfigure)                                           \
    T(55, _TipsByOrder, TipsByOrder)                                                 \
    T(56, _TipsByRandom, TipsByRandom)                                               \
    T(57, _TipsTime, TipsTime)                                                       \
    T(58, _FreePlayConfigure, FreePlayConfigure)                                     \
    T(59, _AchievementNameConfigure, AchievementNameConfigure)                       \
    T(60, _BattleConfigure, BattleConfigure)                                         \
    T(61, _BattleDistance, BattleDistance)                                           \
    T(62, _BattleAirdropConfigure, BattleAirdropConfigure)                           \
    T(63, _BattleThrounghConfigure, BattleThrounghConfigure)                         \
    T(64, _BattleReboundConfigure, BattleReboundConfigure)                           \
    T(65, _BattleViewConfigure, BattleViewConfigure)                                 \
    T(66, _BattleShootRangeConfigure, BattleShootRangeConfigure)                     \
    T(67, _BattleBulletSpeedConfigure, BattleBulletSpeedConfigure)                   \
    T(68, _BattleGrassConfigure, BattleGrassConfigure)                               \
    T(69, _BattleBloodConfigure, BattleBloodConfigure)                               \
    T(70, _BattleMoreAttackConfigure, BattleMoreAttackConfigure)                     \
    T(71, _BattlePetrifactionConfigure, BattlePetrifactionConfigure)                 \
    T(72, _LevelSkinConfigure, LevelSkinConfigure)                                   \
    T(73, _LevelRewardConfig, LevelRewardConfig)                                     \
    T(74, _LevelExpSkillConfig, LevelExpSkillConfig)                                 \
    T(75, _LevelRankSkillConfig, LevelRankSkillConfig)                               \
    T(76, _LevelExpConfig, LevelExpConfig)                                           \
    T(77, _DoubleKillConfig, DoubleKillConfig)                                       \
    T(78, _DemoGiftConfig, DemoGiftConfig)                                           \
    T(79, _Tank1UpgradeConfig, TankUpgradeConfig)                                    \
    T(80, _Tank2UpgradeConfig, TankUpgradeConfig)                                    \
    T(81, _Tank3UpgradeConfig, TankUpgradeConfig)                                    \
    T(82, _Tank4UpgradeConfig, TankUpgradeConfig)                                    \
    T(83, _Tank5UpgradeConfig, TankUpgradeConfig)                                    \
    T(84, _Tank6UpgradeConfig, TankUpgradeConfig)                                    \
    T(85, _Tank7UpgradeConfig, TankUpgradeConfig)                                    \
    T(86, _TaskConfigs, TaskConfig)                                                  \
    T(87, _TotalTaskConfigs, TotalTaskConfig)                                        \
    T(88, _BoxConfigs, BoxConfig)                                                    \
    T(89, _zombieSpawnConfigs, ZombieSpawnConfig)                                    \
    T(90, _zombieConfigs, ZombieConfig)                                              \
    T(91, _zombieDropPoolConfigs, ZombieDropPoolConfig)                              \
    T(92, _idleTDTankConfigs, TDTankConfig)                                          \
    T(93, _tankBaseConfigs, TankBaseConfig)                                          \
    T(94, _tankGemPriceConfigs, TankGemPriceConfig)

// Holds one public vector per row of TANK_GAME_DATA_TABLES. The list is expanded three times in
// this class: once to declare the members and once in each ForEachTable. A row added to the list
// therefore gets its member and its visits together, and cannot be declared but left out of the
// walk. kTableCount is a separate literal that the list does not update, so it has to be changed
// along with the rows.
class TankGameData {
public:
// Turns one row into a member declaration. T(7, _UpSkill, UpgradeSkillData) becomes
// std::vector<UpgradeSkillData> _UpSkill; which shows that the field name and the record type may
// differ. The position is not used here. Several rows may share a record type, as rows 79 to 85 do
// with TankUpgradeConfig, and each still gets its own vector; field names, however, must be unique
// or the class does not compile.
#define TANK_GAME_DATA_DECLARE(index, field, Type) std::vector<Type> field;
    // There is no semicolon after the list because each expanded row brings its own. The members
    // are laid out and constructed in list order, each as an empty vector. The helper macro is
    // undefined right afterwards so that it does not reach the files that include this header,
    // while TANK_GAME_DATA_TABLES itself stays available to them.
    TANK_GAME_DATA_TABLES(TANK_GAME_DATA_DECLARE)
#undef TANK_GAME_DATA_DECLARE

    static constexpr std::size_t kTableCount = 94;

    // Calls fn(position, fieldName, table) for every table in order; the table
    // is a std::vector of the table's record type.
    template <class Fn>
    void ForEachTable(Fn&& fn) {
// The # operator turns the field name into a string literal, so the name passed to fn always
// matches the member and the view stays valid for the whole run of the program. The braces around
// the position accept it as a constant that fits std::size_t. The table is passed as a modifiable
// lvalue, so a visitor taking it by reference can fill it in place, whereas one taking it by value
// would change only a copy.
#define TANK_GAME_DATA_VISIT(index, field, Type) fn(std::size_t{index}, std::string_view{#field}, field);
        // Expands to 94 separate calls rather than a loop, because every table may have a
        // different type. fn must therefore accept each of those vector types, for example as a
        // generic lambda. The first call is fn(1, "_LogicData", _LogicData) and the last has
        // position 94, so positions count from 1 and need 1 subtracted to index an array. Results
        // of fn are ignored, so a visitor cannot stop the walk by returning a value. The same fn
        // object is called throughout and may gather state between calls.
        TANK_GAME_DATA_TABLES(TANK_GAME_DATA_VISIT)
#undef TANK_GAME_DATA_VISIT
    }
    // Chosen when the container is const. Inside a const member function the fields are const as
    // well, so fn receives const vectors, and a visitor that tries to change a table fails to
    // compile. A visitor taking the table as const auto& works with both overloads.
    template <class Fn>
    void ForEachTable(Fn&& fn) const {
// The text is the same as in the overload above, but it has to be defined again because that one
// undefines the macro after use. Keep the two definitions alike, so that a visitor gets the same
// three arguments whether or not the container is const.
#define TANK_GAME_DATA_VISIT(index, field, Type) fn(std::size_t{index}, std::string_view{#field}, field);
        // Visits the tables with the same positions and names as the modifiable walk, since both
        // expand the same list. Results gathered by position in one walk can therefore be matched
        // with the other: position 79 is _Tank1UpgradeConfig in both. Empty tables are visited
        // too, so fn has to cope with a vector that has no rows.
        TANK_GAME_DATA_TABLES(TANK_GAME_DATA_VISIT)
#undef TANK_GAME_DATA_VISIT
    }
};
