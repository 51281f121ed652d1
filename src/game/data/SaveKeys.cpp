// The catalogue of saved keys: type, default, owner and occasion of every key.
#include "game/data/SaveKeys.h"

namespace savekeys {

namespace {

// Shorthand for the store column, private to this source file through the unnamed namespace. The
// rows marked with it range from plain numbers to maps, lists, records and date-times. The store
// is half of a row's identity, since Find compares it together with the key. A row entered under
// the wrong store is therefore missed by a caller who asks for the right one, and FirstStartKeys
// lists its key in the wrong set if the row carries the first-start flag.
constexpr Store V = Store::Values;
// The rows marked with this hold an int, a float or text and nothing richer, so other types are
// encoded. kIsRate is a flag kept as int 1 or 0, kLastShowRateTime is a long kept as text, and the
// install time is whole Unix seconds kept as text. Give a new preference row its encoded form in
// the type column, as these do, because that column tells a reader how the value has to be parsed.
constexpr Store P = Store::Preferences;
// The when column is a set of flags joined with |, and this names the pair used by the profile
// rows that are written both at a change and at a load. Test for one occasion with & and not with
// ==: kTaskDrawTaskMgr has kFocusAndQuit | kAtChange, so comparing it with kAtChange alone would
// miss that it is also saved at a change. The | works in int and the result is stored back in
// eight bits, so a flag above 255 would be lost here.
constexpr std::uint8_t kChangeAndLoad = kAtChange | kAtLoad;

// key, store, type, default, owner, when, first start, note
const std::vector<Entry> kCatalogue = {
    // ---- player profile; a load rewrites the keys of its setters
    {kMyCoin, V, "int", "0", "GlobalPersistanceData", kAtChange, false, "AddCoin, CostCoin"},
    {kMyGem, V, "int", "0", "GlobalPersistanceData", kAtChange, false, "AddGem, CostGem"},
    {kAllTanks, V, "map int → bool", "every free-play tank, only 1003 owned", "GlobalPersistanceData", kAtChange, false,
     "whole map, by UnlockTank"},
    {kAllTankFree, V, "map int → int", "the free-play table", "GlobalPersistanceData", kNever, false, ""},
    {kSelectedTank, V, "int", "1003", "GlobalPersistanceData", kAtChange, false, "SetMyCurrentTankID"},
    {kCharge, V, "int", "1", "GlobalPersistanceData", kAtChange, false, "SkillData.UpGradeLevel"},
    {kShield, V, "int", "1", "GlobalPersistanceData", kAtChange, false, "SkillData.UpGradeLevel"},
    {kSpeedUp, V, "int", "1", "GlobalPersistanceData", kAtChange, false, "SkillData.UpGradeLevel"},
    {kXuliFire, V, "int", "1", "GlobalPersistanceData", kAtChange, false, "SkillData.UpGradeLevel"},
    {kReviveVideo, V, "enum ReviveType", "normal", "GlobalPersistanceData", kChangeAndLoad, true, ""},
    {kGameCount, V, "int", "0", "GlobalPersistanceData", kChangeAndLoad, true,
     "loading tips shown so far; the analytics games-played count has its own key"},
    {kVideoCoinTime, V, "text holding a number", "0", "GlobalPersistanceData", kChangeAndLoad, true,
     "Unix seconds of the last free-coin video"},
    {kVideoGemTime, V, "text holding a number", "0", "GlobalPersistanceData", kChangeAndLoad, true, ""},
    {kHealthPropsModle, V, "text", "num1", "GlobalPersistanceData", kChangeAndLoad, true, ""},
    {kGrassPropsModle, V, "text", "num1", "GlobalPersistanceData", kChangeAndLoad, true, ""},
    {kBramblesPropsModle, V, "text", "num1", "GlobalPersistanceData", kChangeAndLoad, true, ""},
    {kMinePropsModle, V, "text", "num1", "GlobalPersistanceData", kChangeAndLoad, true, ""},
    {kMoreAttackPropsModle, V, "text", "num1", "GlobalPersistanceData", kChangeAndLoad, true, ""},
    {kMidModleUnLock, V, "bool", "false", "GlobalPersistanceData", kChangeAndLoad, true, ""},
    {kHightModleUnLock, V, "bool", "true (written at every load)", "GlobalPersistanceData", kChangeAndLoad, true,
     "also by the menu's mode buttons; nothing reads it"},
    {kSFXVolume, V, "float", "1", "GlobalPersistanceData", kChangeAndLoad, true, ""},
    {kUseLeftHanded, V, "bool", "false", "GlobalPersistanceData", kChangeAndLoad, true, ""},
    {kJoinHomeScreentime, V, "int, marker", "absent", "GlobalPersistanceData", kOnce, true,
     "1 at the first load: the first arrival at the main menu"},
    {kTankMeshShow, V, "enum TankMeshShadowEnum", "from the quality defaults asset", "GlobalPersistanceData",
     kChangeAndLoad, true, ""},
    {kVFXType, V, "enum VFXEnum", "from the quality defaults asset", "GlobalPersistanceData", kChangeAndLoad, true, ""},
    {kLanguage, V, "enum Language", "derived from the system language", "GlobalPersistanceData", kAtChange, false,
     "SetCurrentLanguage; read at the first read of the language"},
    {kIdleTDLevel, V, "int", "1", "GlobalPersistanceData", kAtChange, false, ""},
    {kIdleTDWave, V, "int", "1", "GlobalPersistanceData", kAtChange, false, ""},
    {kIsFirstPlayIdleTD, V, "bool", "true", "GlobalPersistanceData", kAtChange, false, "read at every use"},
    {kIsFristUpgradeInIdleTD, V, "bool", "true", "GlobalPersistanceData", kAtChange, false, "read at every use"},
    {kIdleTDTankTryPlayRemainTime, V, "map int → long", "empty", "GlobalPersistanceData", kAtChange, false,
     "tower-defence trial starts, local ticks"},
    {kDoubleDamageSkillStartTime, V, "long (date-time ticks)", "smallest long", "GlobalPersistanceData", kAtChange,
     false, "first video of a boost"},
    {kDoubleCoinSkillStartTime, V, "long (date-time ticks)", "smallest long", "GlobalPersistanceData", kAtChange, false,
     "first video of a boost"},
    {kWatchDoubleDamageSkillCount, V, "int", "0", "GlobalPersistanceData", kAtChange, false,
     "every boost video; boost end"},
    {kWatchDoubleCoinSkillCount, V, "int", "0", "GlobalPersistanceData", kAtChange, false,
     "every boost video; boost end"},
    {kTotalWatchedAdTimes, V, "int", "0", "GlobalPersistanceData", kAtChange, false,
     "after each completed rewarded video and each closed interstitial"},

    // ---- achievements and sign-in; lists built from the tables are saved at once
    {kMyKillCount, V, "int", "0", "MyAchievementData", kAtChange, false, ""},
    {kMyGameCount, V, "int", "0", "MyAchievementData", kAtChange, false, ""},
    {kMyKillBestValue, V, "int", "0", "MyAchievementData", kAtChange, false, ""},
    {kMyAccLoginDay, V, "int", "0", "MyAchievementData", kAtChange, false, ""},
    {kMyUseSkinCount, V, "int", "0", "MyAchievementData", kAtChange, false, ""},
    {kMyShootShellCount, V, "int", "0", "MyAchievementData", kAtChange, false, ""},
    {kMyReciveCoinCount, V, "int", "0", "MyAchievementData", kAtChange, false, ""},
    {kMyUsedSkinList, V, "list of int", "empty", "MyAchievementData", kAtChange, false, ""},
    {kMyLoginTime, V, "date-time", "today's date at load", "MyAchievementData", kAtChange, false,
     "written by the login-day rule"},
    {kMyKillCountButtonStatus, V, "list of enum ReciveStatuType", "built from the tier table", "MyAchievementData",
     kAtChange, false, "a built list is saved at the owner's first load"},
    {kMyGameCountButtonStatus, V, "list of enum ReciveStatuType", "built from the tier table", "MyAchievementData",
     kAtChange, false, "a built list is saved at the owner's first load"},
    {kMyKillBestCountButtonStatus, V, "list of enum ReciveStatuType", "built from the tier table", "MyAchievementData",
     kAtChange, false, "a built list is saved at the owner's first load"},
    {kMyAccLoginDayButtonStatus, V, "list of enum ReciveStatuType", "built from the tier table", "MyAchievementData",
     kAtChange, false, "a built list is saved at the owner's first load"},
    {kMyUsedSkinCountButtonStatus, V, "list of enum ReciveStatuType", "built from the tier table", "MyAchievementData",
     kAtChange, false, "a built list is saved at the owner's first load"},
    {kMyShootShellCountButtonStatus, V, "list of enum ReciveStatuType", "built from the tier table",
     "MyAchievementData", kAtChange, false, "a built list is saved at the owner's first load"},
    {kMyRecieveCoinCountButtonStatus, V, "list of enum ReciveStatuType", "built from the tier table",
     "MyAchievementData", kAtChange, false, "a built list is saved at the owner's first load"},
    {kMyKillCountTip, V, "list of bool", "built from the tier table", "MyAchievementData", kAtChange, false,
     "a built list is saved at the owner's first load"},
    {kMyGameCountTip, V, "list of bool", "built from the tier table", "MyAchievementData", kAtChange, false,
     "a built list is saved at the owner's first load"},
    {kMyKillBestCountTip, V, "list of bool", "built from the tier table", "MyAchievementData", kAtChange, false,
     "a built list is saved at the owner's first load"},
    {kMyAccLoginDayTip, V, "list of bool", "built from the tier table", "MyAchievementData", kAtChange, false,
     "a built list is saved at the owner's first load"},
    {kMyUsedSkinCountTip, V, "list of bool", "built from the tier table", "MyAchievementData", kAtChange, false,
     "a built list is saved at the owner's first load"},
    {kMyShootShellTip, V, "list of bool", "built from the tier table", "MyAchievementData", kAtChange, false,
     "a built list is saved at the owner's first load"},
    {kMyRecieveCoinCountTip, V, "list of bool", "built from the tier table", "MyAchievementData", kAtChange, false,
     "a built list is saved at the owner's first load"},
    {kSignAwardList, V, "list of SignAward records", "seven entries built from the sign-in table", "MyAchievementData",
     kAtChange, false, "a built list is saved at the owner's first load"},
    {kShareAward, V, "bool", "true", "MyAchievementData", kAtChange, false,
     "written true at each new login day; nothing reads it back"},

    // ---- player information
    {kMyName, V, "text", "\"Vexor_\" and three digits 0 to 8", "PlayerInfoSystem", kAtChange, true,
     "a drawn name is saved at once"},
    {kMyHeadSp, V, "text", "UI/head/10001", "PlayerInfoSystem", kAtChange, false, ""},
    {kPlayerLevel, V, "int", "1", "PlayerInfoSystem", kAtChange, false, ""},
    {kPlayerExp, V, "int", "0", "PlayerInfoSystem", kAtChange, false, ""},
    {kPlayerCurrentLevelExp, V, "int", "0", "PlayerInfoSystem", kAtChange, false, ""},
    {kHeadSkinState, V, "map int → bool (true = locked)", "from the head-skin table", "PlayerInfoSystem", kAtChange,
     false, ""},
    {kItemStateDic, V, "map int → int (ItemState)", "from the level-reward table", "PlayerInfoSystem", kAtChange, false,
     "not saved until the first change"},

    // ---- daily tasks; everything saved on focus loss and quit
    {kTaskInfoKey, V, "array of TaskConfig records", "five task rows drawn at random", "TaskMgr", kFocusAndQuit, false,
     "drawn anew on a new day"},
    {kTaskStateTaskMgr, V, "map int → int", "empty", "TaskMgr", kFocusAndQuit, false,
     "task → stage reached 1 to 3; emptied on a new day"},
    {kTaskIdTaskMgr, V, "list of int", "empty", "TaskMgr", kFocusAndQuit, false, "today's task rows"},
    {kUnGetStateLisTaskMgr, V, "list of int", "empty", "TaskMgr", kFocusAndQuit, false, "tasks with unclaimed stages"},
    {kKillNumTaskMgr, V, "int", "0", "TaskMgr", kFocusAndQuit, false, "0 on a new day"},
    {kKillTragetTankNumTaskMgr, V, "int", "0", "TaskMgr", kFocusAndQuit, false, "0 on a new day"},
    {kPlayTimesTaskMgr, V, "int", "0", "TaskMgr", kFocusAndQuit, false, "0 on a new day"},
    {kUpgradeTimesTaskMgr, V, "int", "0", "TaskMgr", kFocusAndQuit, false, "0 on a new day"},
    {kAttackTimesTaskMgr, V, "int", "0", "TaskMgr", kFocusAndQuit, false, "0 on a new day"},
    {kWatchadTimesTaskMgr, V, "int", "0", "TaskMgr", kFocusAndQuit, false, "0 on a new day"},
    {kDemoPlayTimesTaskMgr, V, "int", "0", "TaskMgr", kFocusAndQuit, false, "0 on a new day"},
    {kGameLevelTaskMgr, V, "int", "1", "TaskMgr", kFocusAndQuit, false,
     "highest in-match level of the day; 0 on a new day"},
    {kTankModleTaskMgr, V, "text", "empty text", "TaskMgr", kFocusAndQuit, false,
     "\"tank\" and a digit 1 to 6, drawn on a new day"},
    {kTaskDrawTaskMgr, V, "text", "empty text", "TaskMgr", kFocusAndQuit | kAtChange, false,
     "names the current draw; also written with every daily-task claim"},
    {kGetRewardStateTaskPanelDraw, V, "text", "empty text", "TaskPanel", kAtChange, false,
     "the task draw the claim record belongs to"},

    // ---- tank upgrades
    {kTankUpgradeManager_dicTankLevel, V, "map int → int", "{1 → 0}", "TankUpgradeManager", kFocusAndQuit | kAtChange,
     false, "tank type → upgrade level index 0 to 29"},
    {kTankUpgradeManager_dicTankUpgradeInfo, V, "map int → date-time", "empty", "TankUpgradeManager",
     kFocusAndQuit | kAtChange, false, "tank type → local start of its running upgrade"},
    {kTankUpgradeManager_tankUpgradeAniLis, V, "list of int", "empty", "TankUpgradeManager", kFocusAndQuit | kAtChange,
     false, "tank types whose level-up animation is pending"},

    // ---- buffer cards
    {kExpBuffer, V, "map int → int", "empty", "PlayerBufferCtrl", kFocusAndQuit, false, "factor 2 or 5 → uses left"},
    {kCoinBuffer, V, "map int → int", "empty", "PlayerBufferCtrl", kFocusAndQuit, false, "factor 2 or 5 → uses left"},
    {kGemBufferKey, V, "map int → int", "empty", "PlayerBufferCtrl", kFocusAndQuit, false, "factor 2 or 5 → uses left"},

    // ---- menus, screens and markers
    {kIsGuidance, V, "bool, marker", "absent", "TankInitCtrl", kOnce, false,
     "true when the tutorial match ends; MainMenuUICtrl reads its presence"},
    {kIsHaveShowLockAni, V, "bool", "false", "MainMenuUICtrl", kOnce, false,
     "true after the mode-unlock animation has played"},
    {kJoinendlesstime, V, "int, marker", "absent", "MainMenuUICtrl", kOnce, false,
     "1 at the first press of any mode button"},
    {kMainGemLastWatchTime_Key, V, "date-time", "absent", "MainMenuUICtrl", kAtChange, false,
     "after each watched free-gem video"},
    {kLastWatchTime_TankUpgradePageDate, V, "date-time", "absent", "TankUpgradePage", kAtChange, false,
     "one cooldown shared with SkillUpgradeUICtrl"},
    {kLastWatchTime_TokenNotEnoghUICtrl, V, "date-time", "absent", "TokenNotEnoghUICtrl", kAtChange, false,
     "60 s cooldown"},
    {kGetRewardStateTaskPanel, V, "map text → int", "every task row index from \"-1\" upward → 0", "TaskPanel",
     kAtChange, false, "stages claimed per task; \"-1\" the milestones paid, 5 with the chest"},
    {kIsFirstGameOverGameOverUIController, V, "bool", "true", "GameOverUIController", kOnDestroy, false, ""},
    {kIsFirstDiedNewuserKey, V, "bool, marker", "absent", "IAP_Ad", kOnce, false,
     "true at the installation's first match end (the end-of-match screen calls IAP_Ad::OnMatchEnd)"},
    {kIsShowSigned, V, "bool", "absent", "SignAwardCtrl", kAtChange, false, "nothing reads it back"},

    // ---- offline earnings
    {kIsGetNewTank, V, "bool", "true", "OfflineRewardMgr", kFocusAndQuit, false, "new-tank marker"},
    {kLastOffineTimeKey, V, "date-time", "absent", "OfflineRewardMgr", kFocusAndQuit, false, "the time of leaving"},

    // ---- analytics and advert pacing
    {kLastPlayTime, V, "date-time", "absent (new day)", "GameAnalysticCtrl", kFocusAndQuit, false,
     "the day test at start; also read by InterChangeToVedio"},
    {kTodayGameCount, V, "int", "0", "GameAnalysticCtrl", kFocusAndQuit, false, "per-day counter"},
    {kTodayOpenGame, V, "int", "0", "GameAnalysticCtrl", kFocusAndQuit, false, "per-day counter"},
    {kRewardAd, V, "int", "0", "GameAnalysticCtrl", kFocusAndQuit, false, "per-day counter"},
    {kReviveRewardAd, V, "int", "0", "GameAnalysticCtrl", kFocusAndQuit, false, "per-day counter"},
    {kGiftRewardAd, V, "int", "0", "GameAnalysticCtrl", kFocusAndQuit, false, "per-day counter"},
    {kSettleRewardAd, V, "int", "0", "GameAnalysticCtrl", kFocusAndQuit, false, "per-day counter"},
    {kDemoRewardAd, V, "int", "0", "GameAnalysticCtrl", kFocusAndQuit, false, "per-day counter"},
    {kGemRewardAd, V, "int", "0", "GameAnalysticCtrl", kFocusAndQuit, false, "per-day counter"},
    {kInterad, V, "int", "0", "GameAnalysticCtrl", kFocusAndQuit, false, "per-day counter"},
    {kReviveInterad, V, "int", "0", "GameAnalysticCtrl", kFocusAndQuit, false, "per-day counter"},
    {kDeathInterad, V, "int", "0", "GameAnalysticCtrl", kFocusAndQuit, false, "per-day counter"},
    {kTimeInterad, V, "int", "0", "GameAnalysticCtrl", kFocusAndQuit, false, "per-day counter"},
    {kAnalyticsGameCount, V, "int", "0", "GameAnalysticCtrl", kFocusAndQuit, false,
     "games played; kept apart from the profile's \"gameCount\""},
    {kIsFirstOpenGame, V, "bool, marker", "absent", "GameAnalysticCtrl", kOnce, false,
     "false at the first app open, which the main menu reports"},
    {kIsFirstEnterGame, V, "bool, marker", "absent", "GameAnalysticCtrl", kOnce, false, "false at the first match"},
    {kGA_NewUser, V, "text \"true\", marker", "absent", "GameAnalysticCtrl", kOnce, false,
     "one-shot analytics step done"},
    {kGA_EnterGameMode, V, "text \"true\", marker", "absent", "GameAnalysticCtrl", kOnce, false,
     "one-shot analytics step done"},
    {kTodayWatchVedio, V, "int", "0", "InterChangeToVedio", kFocusAndQuit, false,
     "reset when \"lastPlayTime\" is not today"},
    {kTodayChangeTimes, V, "int", "0", "InterChangeToVedio", kFocusAndQuit, false,
     "reset when \"lastPlayTime\" is not today"},
    {kLastPlayVedioTime, V, "date-time", "2016-08-08 on a new day", "InterChangeToVedio", kFocusAndQuit, false,
     "time of the last rewarded video"},
    {kHasShowComment, V, "bool", "false", "StoreKitMgr", kAtChange, false,
     "true when the store page is opened from the rating prompt"},
    {kLastPlayTimeStoreKit, V, "date-time", "the current time", "StoreKitMgr", kOnDestroy | kOnce, false,
     "first play time for the rating prompt"},

    // ---- player preferences
    {kIsRate, P, "int 1 or 0", "absent = false", "GlobalPersistanceData", kAtChange, false,
     "the player rated the game"},
    {kLastShowRateTime, P, "text of a long", "absent = 0", "GlobalPersistanceData", kAtChange, false,
     "time of the last rating prompt"},
    {kMusicVolume, P, "float", "1", "QAudioSingleton", kAtChange, false, "nothing initialises that singleton"},
    {kEffectVolume, P, "float", "1", "QAudioSingleton", kAtChange, false, "nothing initialises that singleton"},
    {kJx_firstOpenGame, P, "text, whole Unix seconds", "absent", "GameCtrl", kOnce, false,
     "first match time; AdMgr reads it"},
    {kJx_InstallTime, P, "text, whole Unix seconds", "absent", "AdMgr", kOnce, true,
     "install time, written at the first launch"},
    {kJx_Current_Awake, P, "int", "1", "AdMgr", kAtLoad | kAtChange, true,
     "1 at each launch, 0 after the launch's first rewarded-video load"},
    {kJx_CountryCode, P, "text", "absent", "AdMgr", kAtChange, false,
     "country from the advertising configuration; UserAttribute reads it"},
    {kJxAnalyticsID, P, "text", "absent", "UserAttribute", kOnce, true,
     "analytics device id; written empty at start-up while none is known"},
    {kHaoPing, P, "text \"0\", marker", "absent", "AdMgr", kOnce, false, "the rating link was opened"},
    {kChannel, P, "text", "absent", "TenJinsdk", kAtChange, false,
     "install channel from the attribution callback; UserAttribute reads it"},
    {kFlowlaunchTimes, P, "int", "0", "FlowAnalytics", kAtChange, true,
     "launches since \"launchTimesDay\"; counted at the first usage step of a launch"},
    {kLaunchTimesDay, P, "text, Unix seconds of a local midnight", "absent", "FlowAnalytics", kAtChange, true,
     "restarts the launch count when more than 86400 s old"},
    {kLoginDayTime, P, "text, Unix seconds of a local midnight", "absent", "FlowAnalytics", kOnce, false,
     "first day, written at the first usage-step post (the first focus loss)"},
    {kStepLogUserId, P, "text of a 9-digit number", "absent", "FlowAnalytics", kOnce, false,
     "device id of the usage-step posts, written at the first post"},
};

}  // namespace

// Gives read access to the whole table, for walking it rather than looking up one key. The
// functions here load nothing, save nothing and apply no default. The default column is text for a
// reader and mixes literal values such as "0" with descriptions such as "from the quality defaults
// asset", so it can't be parsed blindly. A marker counts by being present: kIsFirstOpenGame is
// absent until the first app open and then holds false, so a test of its value can't tell the two
// apart if absent reads as false.
const std::vector<Entry>& Catalogue() {
    // Returns a reference to the one table, so no rows are copied and a reference to a row stays
    // good for as long as the table exists. Take the result by const reference, because plain auto
    // would copy the whole table. The table is a namespace-scope vector filled while the program's
    // statics are initialised, and the order between source files is not fixed, so the first use
    // belongs after main has started and not in another file's static initialiser. The same holds
    // for Find and FirstStartKeys.
    return kCatalogue;
}

// Looks a key up by its exact text, case included, within one store. Both parts are needed because
// the same text could stand for different values in the two stores. The result points into the
// table and is not a copy: the caller must not delete it, can't change the row through it, and has
// to test it for null before use. It tells what is recorded about the key, not whether the
// player's save holds a value for it.
const Entry* Find(std::string_view key, Store store) {
    // Walks the rows in table order and stops at the first match, so if a key were entered twice
    // for one store the later row would never be returned. Find(kIsRate, Store::Preferences)
    // passes over the value rows, which fail on the store, and returns the first preference row,
    // whose default reads "absent = false". The loop variable has to stay a reference: with a
    // copy, &e would point at a local that is gone once the function returns. The cost grows with
    // the table, so keep the pointer rather than repeating a lookup.
    for (const Entry& e : kCatalogue)
        if (e.key == key && e.store == store) return &e;
    // Reached when no row has both the key and the store, which covers a misspelt key as well as
    // one listed only under the other store. Nothing is logged or thrown, so the caller decides
    // what an unlisted key means. A key built at run time gets this answer too unless its full
    // text is in the table, since there is no matching by prefix or pattern.
    return nullptr;
}

// Collects the keys of one store whose row carries the first-start flag. The flag is a literal in
// each row and can't be worked out from the when column: kJx_InstallTime and kHaoPing are both
// kOnce, yet only the first has it. Nor does it follow from the note, since the lists saved at
// their owner's first load carry false. Check the flag separately when a row's occasion changes.
// The two stores need two calls, as a view in the result doesn't say which store it came from.
std::vector<std::string_view> FirstStartKeys(Store store) {
    // Each call builds a new list that the caller owns and may sort or cut without touching the
    // table. It stays empty when no row qualifies, which is a valid result. The elements are views
    // that borrow the key text and own none of it, so code that needs to alter the text or keep it
    // independently has to copy it into a std::string.
    std::vector<std::string_view> keys;
    // Both tests must hold, and keys come out in table order. Store::Preferences gives five:
    // kJx_InstallTime, kJx_Current_Awake, kJxAnalyticsID, kFlowlaunchTimes and kLaunchTimesDay.
    // Store::Values gives seventeen: the sixteen profile keys from kReviveVideo to kVFXType, then
    // kMyName. A new row with the flag set changes these results at once, so a caller comparing
    // against a fixed list or count has to change with it. Duplicates are not filtered, so a key
    // entered twice with the flag would appear twice.
    for (const Entry& e : kCatalogue)
        if (e.store == store && e.firstStart) keys.push_back(e.key);
    // The vector is handed over without copying its elements, and the views stay usable after the
    // return because their text comes from the table's rows and not from a local of this function.
    return keys;
}

}  // namespace savekeys
