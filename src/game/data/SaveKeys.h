// Every key the game keeps in the save file and in the player preferences:
// the names as constants, and a catalogue giving each its type, default, owner
// and when it is written.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

namespace savekeys {

// The two stores: the save file's values and the engine's player preferences.
enum class Store { Values, Preferences };

// When the owner writes a key; a key may be written on several occasions.
enum When : std::uint8_t {
    kNever = 0,              ///< loaded only
    kAtChange = 1 << 0,      ///< inside the operation that changes the value
    kAtLoad = 1 << 1,        ///< every time the owner loads (rewritten through its setter)
    kFocusAndQuit = 1 << 2,  ///< on focus loss and on quit
    kOnDestroy = 1 << 3,     ///< when the owning screen object goes away
    kOnce = 1 << 4,          ///< a marker written the first time only
};

struct Entry {
    std::string_view key;
    Store store;
    std::string_view type;          ///< stored form, e.g. "map int → bool"
    std::string_view defaultValue;  ///< what the owner uses while the key is missing
    std::string_view owner;         ///< the class that writes it (readers in the note)
    std::uint8_t when;              ///< When bits
    // Written by the start-up sequence of a fresh install (Init's creation and
    // first-frame hooks), before any focus change or quit.
    bool firstStart;
    std::string_view note;
};

// Every key of both stores, grouped by owner.
[[nodiscard]] const std::vector<Entry>& Catalogue();
// The entry of a key in a store, or null.
[[nodiscard]] const Entry* Find(std::string_view key, Store store = Store::Values);
// The keys a fresh install's start-up writes to a store.
[[nodiscard]] std::vector<std::string_view> FirstStartKeys(Store store);

// ---- player profile (GlobalPersistanceData)
inline constexpr char kMyCoin[] = "MyCoin";
inline constexpr char kMyGem[] = "MyGem";
inline constexpr char kAllTanks[] = "AllTanks";
inline constexpr char kAllTankFree[] = "allTankFree";
inline constexpr char kSelectedTank[] = "SelectedTank";
inline constexpr char kCharge[] = "Charge";
inline constexpr char kShield[] = "Shield";
inline constexpr char kSpeedUp[] = "SpeedUp";
inline constexpr char kXuliFire[] = "xuliFire";
inline constexpr char kReviveVideo[] = "reviveVideo";
inline constexpr char kGameCount[] = "gameCount";
inline constexpr char kVideoCoinTime[] = "VideoCoinTime";
inline constexpr char kVideoGemTime[] = "VideoGemTime";
inline constexpr char kHealthPropsModle[] = "healthPropsModle";
inline constexpr char kGrassPropsModle[] = "grassPropsModle";
inline constexpr char kBramblesPropsModle[] = "bramblesPropsModle";
inline constexpr char kMinePropsModle[] = "minePropsModle";
inline constexpr char kMoreAttackPropsModle[] = "MoreAttackPropsModle";
inline constexpr char kMidModleUnLock[] = "MidModleUnLock";
inline constexpr char kHightModleUnLock[] = "HightModleUnLock";
inline constexpr char kSFXVolume[] = "SFXVolume";
inline constexpr char kUseLeftHanded[] = "UseLeftHanded";
inline constexpr char kJoinHomeScreentime[] = "JoinHomeScreentime";
inline constexpr char kTankMeshShow[] = "TankMeshShow";
inline constexpr char kVFXType[] = "VFXType";
inline constexpr char kLanguage[] = "Language";
inline constexpr char kIdleTDLevel[] = "idleTDLevel";
inline constexpr char kIdleTDWave[] = "idleTDWave";
inline constexpr char kIsFirstPlayIdleTD[] = "IsFirstPlayIdleTD";
inline constexpr char kIsFristUpgradeInIdleTD[] = "IsFristUpgradeInIdleTD";
inline constexpr char kIdleTDTankTryPlayRemainTime[] = "idleTDTankTryPlayRemainTime";
inline constexpr char kDoubleDamageSkillStartTime[] = "doubleDamageSkillStartTime";
inline constexpr char kDoubleCoinSkillStartTime[] = "doubleCoinSkillStartTime";
inline constexpr char kWatchDoubleDamageSkillCount[] = "watchDoubleDamageSkillCount";
inline constexpr char kWatchDoubleCoinSkillCount[] = "watchDoubleCoinSkillCount";
inline constexpr char kTotalWatchedAdTimes[] = "TotalWatchedAdTimes";

// ---- achievements and sign-in (MyAchievementData)
inline constexpr char kMyKillCount[] = "MyKillCount";
inline constexpr char kMyGameCount[] = "MyGameCount";
inline constexpr char kMyKillBestValue[] = "MyKillBestValue";
inline constexpr char kMyAccLoginDay[] = "MyAccLoginDay";
inline constexpr char kMyUseSkinCount[] = "MyUseSkinCount";
inline constexpr char kMyShootShellCount[] = "MyShootShellCount";
inline constexpr char kMyReciveCoinCount[] = "MyReciveCoinCount";
inline constexpr char kMyUsedSkinList[] = "MyUsedSkinList";
inline constexpr char kMyLoginTime[] = "MyLoginTime";
inline constexpr char kMyKillCountButtonStatus[] = "MyKillCountButtonStatus";
inline constexpr char kMyGameCountButtonStatus[] = "MyGameCountButtonStatus";
inline constexpr char kMyKillBestCountButtonStatus[] = "MyKillBestCountButtonStatus";
inline constexpr char kMyAccLoginDayButtonStatus[] = "MyAccLoginDayButtonStatus";
inline constexpr char kMyUsedSkinCountButtonStatus[] = "MyUsedSkinCountButtonStatus";
inline constexpr char kMyShootShellCountButtonStatus[] = "MyShootShellCountButtonStatus";
inline constexpr char kMyRecieveCoinCountButtonStatus[] = "MyRecieveCoinCountButtonStatus";
inline constexpr char kMyKillCountTip[] = "MyKillCountTip";
inline constexpr char kMyGameCountTip[] = "MyGameCountTip";
inline constexpr char kMyKillBestCountTip[] = "MyKillBestCountTip";
inline constexpr char kMyAccLoginDayTip[] = "MyAccLoginDayTip";
inline constexpr char kMyUsedSkinCountTip[] = "MyUsedSkinCountTip";
inline constexpr char kMyShootShellTip[] = "MyShootShellTip";
inline constexpr char kMyRecieveCoinCountTip[] = "MyRecieveCoinCountTip";
inline constexpr char kSignAwardList[] = "SignAwardList";
inline constexpr char kShareAward[] = "ShareAward";

// ---- player information (PlayerInfoSystem)
inline constexpr char kMyName[] = "MyName";
inline constexpr char kMyHeadSp[] = "MyHeadSp";
inline constexpr char kPlayerLevel[] = "playerLevel";
inline constexpr char kPlayerExp[] = "playerExp";
inline constexpr char kPlayerCurrentLevelExp[] = "playerCurrentLevelExp";
inline constexpr char kHeadSkinState[] = "headSkinState";
inline constexpr char kItemStateDic[] = "itemStateDic";

// ---- daily tasks (TaskMgr)
inline constexpr char kTaskInfoKey[] = "taskInfoKey";
inline constexpr char kTaskStateTaskMgr[] = "taskStateTaskMgr";
inline constexpr char kTaskIdTaskMgr[] = "taskIdTaskMgr";
inline constexpr char kUnGetStateLisTaskMgr[] = "unGetStateLisTaskMgr";
inline constexpr char kKillNumTaskMgr[] = "killNumTaskMgr";
inline constexpr char kKillTragetTankNumTaskMgr[] = "killTragetTankNumTaskMgr";
inline constexpr char kPlayTimesTaskMgr[] = "playTimesTaskMgr";
inline constexpr char kUpgradeTimesTaskMgr[] = "upgradeTimesTaskMgr";
inline constexpr char kAttackTimesTaskMgr[] = "attackTimesTaskMgr";
inline constexpr char kWatchadTimesTaskMgr[] = "watchadTimesTaskMgr";
inline constexpr char kDemoPlayTimesTaskMgr[] = "demoPlayTimesTaskMgr";
inline constexpr char kGameLevelTaskMgr[] = "gameLevelTaskMgr";
inline constexpr char kTankModleTaskMgr[] = "tankModleTaskMgr";
inline constexpr char kTaskDrawTaskMgr[] = "taskDrawTaskMgr";
inline constexpr char kGetRewardStateTaskPanelDraw[] = "getRewardStateTaskPanelDraw";

// ---- tank upgrades (TankUpgradeManager)
inline constexpr char kTankUpgradeManager_dicTankLevel[] = "TankUpgradeManager_dicTankLevel";
inline constexpr char kTankUpgradeManager_dicTankUpgradeInfo[] = "TankUpgradeManager_dicTankUpgradeInfo";
inline constexpr char kTankUpgradeManager_tankUpgradeAniLis[] = "TankUpgradeManager_tankUpgradeAniLis";

// ---- buffer cards (PlayerBufferCtrl)
inline constexpr char kExpBuffer[] = "expBuffer";
inline constexpr char kCoinBuffer[] = "coinBuffer";
inline constexpr char kGemBufferKey[] = "gemBufferKey";

// ---- menus, screens and their markers
inline constexpr char kIsGuidance[] = "isGuidance";
inline constexpr char kIsHaveShowLockAni[] = "isHaveShowLockAni";
inline constexpr char kJoinendlesstime[] = "Joinendlesstime";
inline constexpr char kMainGemLastWatchTime_Key[] = "mainGemLastWatchTime_Key";
inline constexpr char kLastWatchTime_TankUpgradePageDate[] = "lastWatchTime_TankUpgradePageDate";
inline constexpr char kLastWatchTime_TokenNotEnoghUICtrl[] = "lastWatchTime_TokenNotEnoghUICtrl";
inline constexpr char kGetRewardStateTaskPanel[] = "getRewardStateTaskPanel";
inline constexpr char kIsFirstGameOverGameOverUIController[] = "isFirstGameOverGameOverUIController";
inline constexpr char kIsFirstDiedNewuserKey[] = "IsFirstDiedNewuserKey";
inline constexpr char kIsShowSigned[] = "isShowSigned";

// ---- offline earnings (OfflineRewardMgr)
inline constexpr char kIsGetNewTank[] = "isGetNewTank";
inline constexpr char kLastOffineTimeKey[] = "lastOffineTimeKey";

// ---- analytics, advert pacing and rating (GameAnalysticCtrl, InterChangeToVedio, StoreKitMgr)
inline constexpr char kLastPlayTime[] = "lastPlayTime";
inline constexpr char kTodayGameCount[] = "todayGameCount";
inline constexpr char kTodayOpenGame[] = "todayOpenGame";
inline constexpr char kRewardAd[] = "rewardAd";
inline constexpr char kReviveRewardAd[] = "reviveRewardAd";
inline constexpr char kGiftRewardAd[] = "giftRewardAd";
inline constexpr char kSettleRewardAd[] = "settleRewardAd";
inline constexpr char kDemoRewardAd[] = "demoRewardAd";
inline constexpr char kGemRewardAd[] = "gemRewardAd";
inline constexpr char kInterad[] = "interad";
inline constexpr char kReviveInterad[] = "reviveInterad";
inline constexpr char kDeathInterad[] = "deathInterad";
inline constexpr char kTimeInterad[] = "timeInterad";
inline constexpr char kAnalyticsGameCount[] = "analyticsGameCount";
inline constexpr char kIsFirstOpenGame[] = "isFirstOpenGame";
inline constexpr char kIsFirstEnterGame[] = "isFirstEnterGame";
inline constexpr char kGA_NewUser[] = "GA_NewUser";
inline constexpr char kGA_EnterGameMode[] = "GA_EnterGameMode";
inline constexpr char kTodayWatchVedio[] = "todayWatchVedio";
inline constexpr char kTodayChangeTimes[] = "todayChangeTimes";
inline constexpr char kLastPlayVedioTime[] = "lastPlayVedioTime";
inline constexpr char kHasShowComment[] = "hasShowComment";
inline constexpr char kLastPlayTimeStoreKit[] = "lastPlayTimeStoreKit";

// ---- player preferences
inline constexpr char kIsRate[] = "IsRate";
inline constexpr char kLastShowRateTime[] = "LastShowRateTime";
inline constexpr char kMusicVolume[] = "musicVolume";
inline constexpr char kEffectVolume[] = "effectVolume";
inline constexpr char kJx_firstOpenGame[] = "Jx_firstOpenGame";
inline constexpr char kJx_InstallTime[] = "Jx_InstallTime";
inline constexpr char kJx_Current_Awake[] = "Jx_Current_Awake";
inline constexpr char kJx_CountryCode[] = "Jx_CountryCode";
inline constexpr char kJxAnalyticsID[] = "JxAnalyticsID";
inline constexpr char kHaoPing[] = "HaoPing";
inline constexpr char kChannel[] = "Channel";
inline constexpr char kFlowlaunchTimes[] = "flowlaunchTimes";
inline constexpr char kLaunchTimesDay[] = "launchTimesDay";
inline constexpr char kLoginDayTime[] = "LoginDayTime";
inline constexpr char kStepLogUserId[] = "StepLogUserId";

}  // namespace savekeys
