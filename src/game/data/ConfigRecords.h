// Row records of the configuration tables. Every cell is kept as the text the
// table ships; readers parse a cell where they use it (see ConfigParse.h).
//
// Each record is declared once as a field list, which gives both the struct and
// the column names the loader and the lint match against the table files.
#pragma once

#include <string>
#include <string_view>
#include <variant>
#include <vector>

// A column of a record: its name and where the loader stores the cell.
template <class Record>
struct ConfigColumn {
    // The view does not own its text. The entries built in this header point at string literals,
    // which live as long as the program; a name taken from a temporary string would dangle.
    std::string_view name;
    // A pointer to member belongs to the type, not to one object, so a single column list serves
    // every row: code applies it to the record being filled, as in record.*pointer. The
    // alternative held tells whether the cell is one text or a list of texts, and code that visits
    // the variant has to handle both. The field's own type selects the alternative when the column
    // is built, so no separate kind flag has to be kept in step. A column given no member would
    // hold a null pointer of the first alternative.
    std::variant<std::string Record::*, std::vector<std::string> Record::*> member;
};

// The primary template is declared but has no body, so asking for the name or columns of a type
// without a specialisation stops the build instead of giving an empty schema at run time. A
// specialisation has to be visible before its first use, which is why each one stands right beside
// its struct.
template <class Record>
struct ConfigSchema;  // specialised for every record below

// Applied to one field of a list, this gives the struct member: F(Radius) becomes std::string
// Radius; with its semicolon. A cell that is not stored stays an empty string, and the number and
// bool parsers of configparse refuse that just as they refuse malformed text. An absent value
// therefore does not pass for a zero.
#define TANK_CONFIG_FIELD_DECL(field) std::string field;
// Applied to the same field, this gives the matching column: F(Radius) becomes
// ConfigColumn<Self>{"Radius", &Self::Radius}, with a comma after it. The comma left behind the
// last entry is legal in a braced list. Self has to be defined where this expands, because a field
// list passes on the field name alone and not the record it belongs to. The name is the exact
// spelling of the member, letter case included.
#define TANK_CONFIG_FIELD_ENTRY(field) ConfigColumn<Self>{#field, &Self::field},

// FIELDS is the name of a list macro, applied twice: once to declare members and once to build
// columns. With the list F(area) F(Radius), the struct gets two strings and Columns() gives "area"
// and "Radius" in that order, so a field added to the list appears in both. One list may serve
// several records, which stay distinct types; a change to that list alters them all. Use the macro
// at global scope, where ConfigSchema may be specialised. Columns() builds its vector on the first
// call, so it does not depend on the start-up order of other globals.
#define TANK_CONFIG_RECORD(Type, FIELDS)                                                           \
    struct Type {                                                                                  \
        FIELDS(TANK_CONFIG_FIELD_DECL)                                                             \
    };                                                                                             \
    template <>                                                                                    \
    struct ConfigSchema<Type> {                                                                    \
        using Self = Type;                                                                         \
        static constexpr std::string_view kName = #Type;                                           \
        static const std::vector<ConfigColumn<Type>>& Columns() {                                  \
            static const std::vector<ConfigColumn<Type>> columns{FIELDS(TANK_CONFIG_FIELD_ENTRY)}; \
            return columns;                                                                        \
        }                                                                                          \
    };

// ---- In-match levels, maps and pick-ups -----------------------------------
#define LOGIC_DATA_FIELDS(F)                                                                                        \
    F(level)                                                                                                        \
    F(Exp)                                                                                                          \
    F(Health)                                                                                                       \
    F(Attack) F(MoveSpeed) F(AttackSpeed) F(ShootRange) F(ShellSpeed) F(BagCount) F(Crit) F(AttenuationCoefficient) \
        F(AttackRange) F(Through) F(Elastic)
// The expansion gives a struct LogicData with fourteen strings, and a schema whose kName is
// "LogicData" and whose fourteen columns run from level to Elastic. The record only stores text: a
// Health cell of "1.5" stays those three characters until a reader parses it, so a bad number
// shows up at that reader and not here. The type name and the field names are also the texts in
// the schema, so renaming either in code changes what is matched against the tables. The line
// takes no semicolon, because the expansion ends with its own.
TANK_CONFIG_RECORD(LogicData, LOGIC_DATA_FIELDS)

#define MAP_CONFIGURE_FIELDS(F) F(MapNum) F(bloodNum) F(expNum) F(mExpNum) F(magnetNum) F(AssetName) F(config)
TANK_CONFIG_RECORD(MapConfigure, MAP_CONFIGURE_FIELDS)

#define BLOOD_CONFIGURE_FIELDS(F) F(Num) F(bornCount) F(maxCount) F(refreshTime) F(refreshCount) F(AddBlood)
TANK_CONFIG_RECORD(BloodConfigure, BLOOD_CONFIGURE_FIELDS)

#define EXP_CONFIGURE_FIELDS(F) F(Num) F(bornCount) F(maxCount) F(refreshTime) F(refreshCount) F(AddExp)
TANK_CONFIG_RECORD(ExpConfigure, EXP_CONFIGURE_FIELDS)
TANK_CONFIG_RECORD(MExpConfigure, EXP_CONFIGURE_FIELDS)

#define MAGNET_FIELDS(F) F(Num) F(bornCount) F(maxCount) F(refreshTime) F(refreshCount) F(range) F(time)
TANK_CONFIG_RECORD(Magnet, MAGNET_FIELDS)

// The one record with a list cell: the skill names offered at a level-up.
struct UpgradeSkillData {
    // Kept as text like the single cells of other records, so a reader that needs a number has to
    // parse it and handle failure.
    std::string level;
    // Each entry is one name, in the order in which it was stored. The vector starts empty and may
    // hold any number of entries, so check its size before indexing. Being a vector, this field
    // cannot go through TANK_CONFIG_RECORD, whose field macro declares plain strings only.
    std::vector<std::string> skills;
};
// Written by hand in the same shape as the macro's output, with kName and Columns(), so that code
// templated on the record type can treat this record like the others. Nothing ties it to the
// struct above: a field added there compiles without an entry here, but then has no column, and
// code that walks the columns will not see it.
template <>
struct ConfigSchema<UpgradeSkillData> {
    // The macro derives this text from the type name; here it is typed out, so a rename of the
    // struct has to be repeated in the literal by hand.
    static constexpr std::string_view kName = "UpgradeSkillData";
    // The vector is made on the first call and shared by later ones. C++ guards this first
    // construction, so two threads calling at once still get one complete list. It is const, so
    // callers can read it together without a lock.
    static const std::vector<ConfigColumn<UpgradeSkillData>>& Columns() {
        // The outer braces hold the list and each inner pair makes one column. The type of the
        // member pointer picks the variant's alternative: &UpgradeSkillData::level is a pointer to
        // a string and takes the first, while &UpgradeSkillData::skills is a pointer to a vector
        // and takes the second. This is the one schema here that uses the second, so code tried
        // only on the other records has not exercised its list branch.
        static const std::vector<ConfigColumn<UpgradeSkillData>> columns{{"level", &UpgradeSkillData::level},
                                                                         {"skills", &UpgradeSkillData::skills}};
        // Returned by reference to the static, so no copy is made and a caller may keep the
        // reference, or pointers to its elements, until static objects are destroyed at exit.
        return columns;
    }
};

// ---- Shells, skills and level terms ----------------------------------------
#define MISSILE_CONFIGURE_FIELDS(F) F(level) F(sR) F(lR) F(A) F(B) F(sHurtPercent) F(lHurtPrecent)
// Column names are the field names letter for letter, so sR and lR are separate columns, and both
// sHurtPercent and lHurtPrecent have to appear in the table exactly as spelled here. Changing a
// spelling means changing the list, the readers of the member and the table together. The short
// names A and B are members of this struct alone: the A of ShellConfigure or CameraConfigure is a
// different member of a different type, and a column of one record cannot be applied to another by
// mistake, because the pointer types do not match.
TANK_CONFIG_RECORD(MissileConfigure, MISSILE_CONFIGURE_FIELDS)
#define SHELL_CONFIGURE_FIELDS(F) F(level) F(R) F(A) F(HurtPercent)
TANK_CONFIG_RECORD(ShellConfigure, SHELL_CONFIGURE_FIELDS)
#define SHOOT_GUN_CONFIGURE_FIELDS(F) F(level) F(R) F(count) F(Radius) F(A) F(HurtPercent)
TANK_CONFIG_RECORD(ShootGunConfigure, SHOOT_GUN_CONFIGURE_FIELDS)
#define SPEED_UP_CONFIGURE_FIELDS(F) F(level) F(addSpeed) F(time) F(cd)
TANK_CONFIG_RECORD(SpeedUpConfigure, SPEED_UP_CONFIGURE_FIELDS)
#define SHIELD_CONFIGURE_FIELDS(F) F(level) F(value) F(time) F(cd)
TANK_CONFIG_RECORD(ShieldConfigure, SHIELD_CONFIGURE_FIELDS)
#define XULI_FIRE_CONFIGURE_FIELDS(F) F(level) F(time) F(cd) F(slowSpeed)
TANK_CONFIG_RECORD(XuliFireConfigure, XULI_FIRE_CONFIGURE_FIELDS)
#define CHARGE_CONFIGURE_FIELDS(F) F(level) F(time) F(distance) F(cd)
TANK_CONFIG_RECORD(ChargeConfigure, CHARGE_CONFIGURE_FIELDS)
#define ATTACK_CONFIGURE_FIELDS(F) F(A)
TANK_CONFIG_RECORD(AttackConfigure, ATTACK_CONFIGURE_FIELDS)
#define CAMERA_CONFIGURE_FIELDS(F) F(minValue) F(maxValue) F(A)
TANK_CONFIG_RECORD(CameraConfigure, CAMERA_CONFIGURE_FIELDS)
#define DEATH_EXP_CONFIGURE_FIELDS(F) F(level) F(Exp)
TANK_CONFIG_RECORD(DeathExpConfigure, DEATH_EXP_CONFIGURE_FIELDS)
#define VOLUME_CONFIGURE_FIELDS(F) F(a)
TANK_CONFIG_RECORD(VolumeConfigure, VOLUME_CONFIGURE_FIELDS)
#define SPEED_CONFIGURE_FIELDS(F) F(a) F(b)
TANK_CONFIG_RECORD(SpeedConfigure, SPEED_CONFIGURE_FIELDS)
#define LOCK_CD_CONFIGURE_FIELDS(F) F(level) F(lockCD)
TANK_CONFIG_RECORD(LockCDConfigure, LOCK_CD_CONFIGURE_FIELDS)

// ---- Texts -----------------------------------------------------------------
#define TEXT_CONFIG_FIELDS(F)                                                                                 \
    F(ID)                                                                                                     \
    F(CNSimple)                                                                                               \
    F(CNTrad)                                                                                                 \
    F(English) F(Japanese) F(German) F(Swedish) F(Korean) F(Danish) F(Thai) F(Arabic) F(Portuguese) F(French) \
        F(Russian) F(Vietnamese) F(Turkish) F(Permanecer)
TANK_CONFIG_RECORD(TextConfig, TEXT_CONFIG_FIELDS)

#define RELOAD_CONFIGURE_FIELDS(F) F(level) F(time)
TANK_CONFIG_RECORD(ReLoadConfigure, RELOAD_CONFIGURE_FIELDS)
#define GAME_OVER_KILL_BONUS_FIELDS(F) F(minKill) F(maxKill) F(coin)
TANK_CONFIG_RECORD(GameOverKillBonusConfigure, GAME_OVER_KILL_BONUS_FIELDS)
#define GAME_OVER_LEVEL_BONUS_FIELDS(F) F(a)
TANK_CONFIG_RECORD(GameOverLevelBonusConfigure, GAME_OVER_LEVEL_BONUS_FIELDS)

// ---- Computer tanks ---------------------------------------------------------
#define AI_INFO_CONFIGURE_FIELDS(F)                                                                            \
    F(level)                                                                                                   \
    F(area)                                                                                                    \
    F(followAttack)                                                                                            \
    F(escape) F(findBlood) F(findExp) F(useSkill) F(timeNum) F(hurtNum) F(tankAsset) F(battle) F(bloodPercent) \
        F(addExp)
TANK_CONFIG_RECORD(AIInfoConfigure, AI_INFO_CONFIGURE_FIELDS)
#define AI_AREA_CONFIGURE_FIELDS(F) F(area) F(Radius)
TANK_CONFIG_RECORD(AIAreaConfigure, AI_AREA_CONFIGURE_FIELDS)
#define AI_FOLLOW_ATTACK_CONFIGURE_FIELDS(F) F(followAttack) F(time)
TANK_CONFIG_RECORD(AIFollowAttackConfigure, AI_FOLLOW_ATTACK_CONFIGURE_FIELDS)
#define AI_ESCAPE_CONFIGURE_FIELDS(F) F(escape) F(distance)
TANK_CONFIG_RECORD(AIEscapeConfigure, AI_ESCAPE_CONFIGURE_FIELDS)
#define AI_FIND_BLOOD_FIELDS(F) F(findBlood) F(health)
TANK_CONFIG_RECORD(AIFindBlood, AI_FIND_BLOOD_FIELDS)
#define AI_CONFIGURE_FIELDS(F)                                                                                      \
    F(config)                                                                                                       \
    F(AI_1)                                                                                                         \
    F(AI_2)                                                                                                         \
    F(AI_3) F(AI_4) F(AI_5) F(AI_6) F(AI_7) F(AI_8) F(AI_9) F(AI_10) F(AI_11) F(AI_12) F(AI_13) F(AI_14) F(AI_15)   \
        F(AI_16) F(AI_17) F(AI_18) F(AI_19) F(AI_20) F(AI_21) F(AI_22) F(AI_23) F(AI_24) F(AI_25) F(AI_26) F(AI_27) \
            F(AI_28) F(AI_29) F(AI_30) F(AI_31) F(AI_32) F(AI_33) F(AI_34) F(AI_35)
TANK_CONFIG_RECORD(AIConfigure, AI_CONFIGURE_FIELDS)
#define AI_INIT_CONFIGURE_FIELDS(F) F(gameMode) F(playerLevel) F(aiConfig) F(aiUpdateConfig)
TANK_CONFIG_RECORD(AIInitConfigure, AI_INIT_CONFIGURE_FIELDS)
#define AI_DELAYED_LOCK_TIME_FIELDS(F) F(timeNum) F(dLockTime) F(dEscapeTime) F(dFollowTime)
TANK_CONFIG_RECORD(AIDelayedLockTimeConfigure, AI_DELAYED_LOCK_TIME_FIELDS)
#define AI_HURT_CONFIGURE_FIELDS(F) F(hurt) F(value)
TANK_CONFIG_RECORD(AIHurtConfigure, AI_HURT_CONFIGURE_FIELDS)
#define AI_BATTLE_CONFIGURE_FIELDS(F) F(battle) F(X) F(Y)
TANK_CONFIG_RECORD(AIBattleConfigure, AI_BATTLE_CONFIGURE_FIELDS)
#define NAME_CONFIGURE_FIELDS(F) F(RangeName) F(Country)
TANK_CONFIG_RECORD(NameConfigure, NAME_CONFIGURE_FIELDS)
#define SKILL_LEVEL_UP_COST_FIELDS(F) F(SkillLevel) F(CoinCost)
TANK_CONFIG_RECORD(SkillLevelUpCostConfig, SKILL_LEVEL_UP_COST_FIELDS)
#define INVINCIBLE_CONFIGURE_FIELDS(F) F(time)
TANK_CONFIG_RECORD(InvincibleConfigure, INVINCIBLE_CONFIGURE_FIELDS)
#define RENDERER_TIME_CONFIGURE_FIELDS(F) F(time) F(num)
TANK_CONFIG_RECORD(RendererTimeConfigure, RENDERER_TIME_CONFIGURE_FIELDS)

// ---- Achievements -----------------------------------------------------------
#define ACHIEVEMENT_TIER_FIELDS(F) F(Target) F(Award_Diamond) F(Award_Coin) F(Award_TankID)
TANK_CONFIG_RECORD(AchievementKillCountConfigure, ACHIEVEMENT_TIER_FIELDS)
TANK_CONFIG_RECORD(AchievementGameCountConfigure, ACHIEVEMENT_TIER_FIELDS)
TANK_CONFIG_RECORD(AchievementKillBestCountConfigure, ACHIEVEMENT_TIER_FIELDS)
TANK_CONFIG_RECORD(AchievementAccLoginDayConfigure, ACHIEVEMENT_TIER_FIELDS)
TANK_CONFIG_RECORD(AchievementUsedSkinCountConfigure, ACHIEVEMENT_TIER_FIELDS)
TANK_CONFIG_RECORD(AchievementShootShellCountConfigure, ACHIEVEMENT_TIER_FIELDS)
TANK_CONFIG_RECORD(AchievementReciveCoinCountConfigure, ACHIEVEMENT_TIER_FIELDS)

// ---- Skins, sign-in and props -------------------------------------------------
#define REVIVE_BUFF_CONFIGURE_FIELDS(F) F(num) F(holdOnTime) F(attackBuff) F(critBuff)
TANK_CONFIG_RECORD(ReviveBuffConfigure, REVIVE_BUFF_CONFIGURE_FIELDS)
#define TANK_SKIN_CONFIGURE_FIELDS(F)                                                                     \
    F(tankSkinID)                                                                                         \
    F(Health)                                                                                             \
    F(Attack)                                                                                             \
    F(MoveSpeed) F(AttackSpeed) F(ShootRange) F(ShellSpeed) F(BagCount) F(Crit) F(AttenuationCoefficient) \
        F(AttackRange)
TANK_CONFIG_RECORD(TankSkinConfigure, TANK_SKIN_CONFIGURE_FIELDS)
#define SIGN_AWARD_CONFIGURE_FIELDS(F) F(Day) F(AwardType) F(AwardNum)
TANK_CONFIG_RECORD(SignAwardConfigure, SIGN_AWARD_CONFIGURE_FIELDS)
#define PROPS_MODLE_HEALTH_FIELDS(F) F(num) F(AddHealth) F(MaxCount) F(refreshTime) F(refreshCount)
TANK_CONFIG_RECORD(PropsModleHealth, PROPS_MODLE_HEALTH_FIELDS)
#define PROPS_MODLE_BRAMBLES_FIELDS(F) F(num) F(HoldOnTime) F(X) F(Z) F(MaxCount) F(refreshTime) F(refreshCount)
TANK_CONFIG_RECORD(PropsModleBrambles, PROPS_MODLE_BRAMBLES_FIELDS)
#define PROPS_MODLE_MINE_FIELDS(F) F(num) F(HoldOnTime) F(Count) F(MaxCount) F(refreshTime) F(refreshCount) F(r) F(hurt)
TANK_CONFIG_RECORD(PropsModleMine, PROPS_MODLE_MINE_FIELDS)
#define PROPS_MODLE_GRASS_FIELDS(F) F(num) F(HoldOnTime) F(MaxCount) F(refreshTime) F(refreshCount)
TANK_CONFIG_RECORD(PropsModleGrass, PROPS_MODLE_GRASS_FIELDS)
#define PROPS_MODLE_MORE_ATTACK_FIELDS(F) F(num) F(HoldOnTime) F(AttackSpeed) F(MaxCount) F(refreshTime) F(refreshCount)
TANK_CONFIG_RECORD(PropsModleMoreAttack, PROPS_MODLE_MORE_ATTACK_FIELDS)
#define SPIKE_CONFIGURE_FIELDS(F) F(time) F(holdOnTime) F(hurt)
TANK_CONFIG_RECORD(SpikeConfigure, SPIKE_CONFIGURE_FIELDS)

// ---- Loading tips, trial tanks ------------------------------------------------
#define TIPS_BY_ORDER_FIELDS(F) F(num) F(sprite) F(content) F(style)
TANK_CONFIG_RECORD(TipsByOrder, TIPS_BY_ORDER_FIELDS)
#define TIPS_BY_RANDOM_FIELDS(F) F(sprite) F(content) F(style)
TANK_CONFIG_RECORD(TipsByRandom, TIPS_BY_RANDOM_FIELDS)
#define TIPS_TIME_FIELDS(F) F(time)
TANK_CONFIG_RECORD(TipsTime, TIPS_TIME_FIELDS)
#define FREE_PLAY_CONFIGURE_FIELDS(F) F(tankID) F(freePlay) F(contentID)
TANK_CONFIG_RECORD(FreePlayConfigure, FREE_PLAY_CONFIGURE_FIELDS)
#define ACHIEVEMENT_NAME_CONFIGURE_FIELDS(F) F(contentID)
TANK_CONFIG_RECORD(AchievementNameConfigure, ACHIEVEMENT_NAME_CONFIGURE_FIELDS)

// ---- Safe zone and air drops ----------------------------------------------------
#define BATTLE_CONFIGURE_FIELDS(F) F(index) F(length) F(moveTime) F(holdOnTime) F(hurt) F(callTime) F(buildSelfAreaTime)
TANK_CONFIG_RECORD(BattleConfigure, BATTLE_CONFIGURE_FIELDS)
#define BATTLE_DISTANCE_FIELDS(F) F(Distance)
TANK_CONFIG_RECORD(BattleDistance, BATTLE_DISTANCE_FIELDS)
#define BATTLE_AIRDROP_CONFIGURE_FIELDS(F) F(num) F(refreshTime) F(refreshCount) F(maxCount)
TANK_CONFIG_RECORD(BattleAirdropConfigure, BATTLE_AIRDROP_CONFIGURE_FIELDS)
#define BATTLE_SKILL_FIELDS(F) F(id) F(ActiveSkill)
TANK_CONFIG_RECORD(BattleThrounghConfigure, BATTLE_SKILL_FIELDS)
TANK_CONFIG_RECORD(BattleReboundConfigure, BATTLE_SKILL_FIELDS)
#define BATTLE_VIEW_CONFIGURE_FIELDS(F) F(id) F(ActiveSkill) F(view)
TANK_CONFIG_RECORD(BattleViewConfigure, BATTLE_VIEW_CONFIGURE_FIELDS)
#define BATTLE_SHOOT_RANGE_CONFIGURE_FIELDS(F) F(id) F(ActiveSkill) F(shootRange)
TANK_CONFIG_RECORD(BattleShootRangeConfigure, BATTLE_SHOOT_RANGE_CONFIGURE_FIELDS)
#define BATTLE_BULLET_SPEED_CONFIGURE_FIELDS(F) F(id) F(ActiveSkill) F(bulletSpeed)
TANK_CONFIG_RECORD(BattleBulletSpeedConfigure, BATTLE_BULLET_SPEED_CONFIGURE_FIELDS)
#define BATTLE_HOLD_ON_FIELDS(F) F(id) F(ActiveSkill) F(HoldOnTime)
TANK_CONFIG_RECORD(BattleGrassConfigure, BATTLE_HOLD_ON_FIELDS)
#define BATTLE_BLOOD_CONFIGURE_FIELDS(F) F(id) F(ActiveSkill) F(AddHealth)
TANK_CONFIG_RECORD(BattleBloodConfigure, BATTLE_BLOOD_CONFIGURE_FIELDS)
#define BATTLE_MORE_ATTACK_CONFIGURE_FIELDS(F) F(id) F(ActiveSkill) F(HoldOnTime) F(AttackSpeed)
TANK_CONFIG_RECORD(BattleMoreAttackConfigure, BATTLE_MORE_ATTACK_CONFIGURE_FIELDS)
TANK_CONFIG_RECORD(BattlePetrifactionConfigure, BATTLE_HOLD_ON_FIELDS)

// ---- Player level, rewards and multi-kills ---------------------------------------
#define LEVEL_SKIN_CONFIGURE_FIELDS(F) F(skinID) F(state)
TANK_CONFIG_RECORD(LevelSkinConfigure, LEVEL_SKIN_CONFIGURE_FIELDS)
#define LEVEL_REWARD_CONFIG_FIELDS(F) \
    F(levelId) F(isShow) F(isAuto) F(rewardType) F(rewardValue) F(rewardCoin) F(rewardGem)
TANK_CONFIG_RECORD(LevelRewardConfig, LEVEL_REWARD_CONFIG_FIELDS)
#define LEVEL_EXP_SKILL_CONFIG_FIELDS(F) F(killCount) F(expCount)
TANK_CONFIG_RECORD(LevelExpSkillConfig, LEVEL_EXP_SKILL_CONFIG_FIELDS)
#define LEVEL_RANK_SKILL_CONFIG_FIELDS(F) F(rank) F(expCount)
TANK_CONFIG_RECORD(LevelRankSkillConfig, LEVEL_RANK_SKILL_CONFIG_FIELDS)
#define LEVEL_EXP_CONFIG_FIELDS(F) F(level) F(exp)
TANK_CONFIG_RECORD(LevelExpConfig, LEVEL_EXP_CONFIG_FIELDS)
#define DOUBLE_KILL_CONFIG_FIELDS(F) F(skillValue) F(skillTime)
TANK_CONFIG_RECORD(DoubleKillConfig, DOUBLE_KILL_CONFIG_FIELDS)
#define DEMO_GIFT_CONFIG_FIELDS(F) F(tankID)
TANK_CONFIG_RECORD(DemoGiftConfig, DEMO_GIFT_CONFIG_FIELDS)

// ---- Tank upgrades, tasks, boxes ---------------------------------------------------
#define TANK_UPGRADE_CONFIG_FIELDS(F)                                                                                  \
    F(level)                                                                                                           \
    F(hp)                                                                                                              \
    F(attack)                                                                                                          \
    F(moveSpeed) F(attackSpeed) F(shootRange) F(crit) F(consumeTime) F(consumeCoin) F(consumeDiamond) F(reducePercent) \
        F(offLineReward)
TANK_CONFIG_RECORD(TankUpgradeConfig, TANK_UPGRADE_CONFIG_FIELDS)
#define TASK_CONFIG_FIELDS(F) F(id) F(level1) F(level2) F(level3) F(reward1) F(reward2) F(reward3)
TANK_CONFIG_RECORD(TaskConfig, TASK_CONFIG_FIELDS)
#define TOTAL_TASK_CONFIG_FIELDS(F) F(id) F(reward1) F(reward2) F(reward3) F(reward4) F(reward5)
TANK_CONFIG_RECORD(TotalTaskConfig, TOTAL_TASK_CONFIG_FIELDS)
#define BOX_CONFIG_FIELDS(F) F(id) F(coin) F(gem) F(exp)
TANK_CONFIG_RECORD(BoxConfig, BOX_CONFIG_FIELDS)

// ---- Tower defence --------------------------------------------------------------------
#define ZOMBIE_SPAWN_CONFIG_FIELDS(F) \
    F(id) F(level) F(wave) F(spawnPointId) F(zombieIds) F(counts) F(standingTime) F(intervalTime)
TANK_CONFIG_RECORD(ZombieSpawnConfig, ZOMBIE_SPAWN_CONFIG_FIELDS)
#define ZOMBIE_CONFIG_FIELDS(F) F(id) F(modelName) F(modelSize) F(hp) F(moveSpd) F(atk) F(fireRange) F(dropPoolId)
TANK_CONFIG_RECORD(ZombieConfig, ZOMBIE_CONFIG_FIELDS)
#define ZOMBIE_DROP_POOL_CONFIG_FIELDS(F) F(id) F(dropId) F(dropCount) F(modelName)
TANK_CONFIG_RECORD(ZombieDropPoolConfig, ZOMBIE_DROP_POOL_CONFIG_FIELDS)
#define TD_TANK_CONFIG_FIELDS(F) F(id) F(shellType) F(fireRange) F(frequency)
TANK_CONFIG_RECORD(TDTankConfig, TD_TANK_CONFIG_FIELDS)
#define TANK_BASE_CONFIG_FIELDS(F) F(id) F(modelName) F(hp)
TANK_CONFIG_RECORD(TankBaseConfig, TANK_BASE_CONFIG_FIELDS)
#define TANK_GEM_PRICE_CONFIG_FIELDS(F) F(id) F(price)
TANK_CONFIG_RECORD(TankGemPriceConfig, TANK_GEM_PRICE_CONFIG_FIELDS)
