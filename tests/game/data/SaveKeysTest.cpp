// The key names as they must stay, and the catalogue against what the game
// really writes: a fresh install's start-up writes exactly the catalogue's
// first-start keys, and whatever the start-up, a focus loss and a quit write is
// catalogued.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/data/PlayerInfoSystem.h"
#include "game/data/SaveKeys.h"
#include "game/data/TankUpgradeManager.h"
#include "game/frame/GameFrameTypes.h"
#include "game/frame/Init.h"
#include "game/frame/StartupReset.h"
#include "game/modes/idletd/OfflineRewardMgr.h"
#include "game/services/GameAnalysticCtrl.h"
#include "game/services/PlatformFactory.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Log.h"
#include "platform/save/Storage.h"
#include "support/EngineFixture.h"

namespace {

using savekeys::Store;

// Values and preferences live in the same storage but are read differently: the first through
// Values(), the second through a SaveFile opened on the Preferences table of the same database.
// Both lists go into a set, so the order of writing plays no part and the result can be compared
// with the catalogue's.
std::set<std::string> StoredKeys(Store store) {
    save::Storage& storage = save::Shared();
    std::vector<std::string> keys = store == Store::Values
                                        ? storage.Values().Keys()
                                        : save::SaveFile(storage.Db(), save::Table::Preferences).Keys();
    return {keys.begin(), keys.end()};
}

std::set<std::string> Expected(Store store) {
    std::set<std::string> keys;
    for (std::string_view key : savekeys::FirstStartKeys(store)) keys.emplace(key);
    return keys;
}

// The keys of `a` that `b` lacks.
std::set<std::string> Minus(const std::set<std::string>& a, const std::set<std::string>& b) {
    // Plain set difference. With a = {x, y} and b = {y, z} it gives {x}, and swapping the
    // arguments gives {z}, so one call alone would miss half of a mismatch.
    std::set<std::string> out;
    for (const std::string& key : a)
        if (!b.count(key)) out.insert(key);
    return out;
}

// Both ways, so a failure names the keys that differ.
void ExpectSameKeys(const std::set<std::string>& written, const std::set<std::string>& expected) {
    // Each difference is compared with an empty set instead of testing written == expected,
    // because a failed comparison prints the set and so lists just the keys at fault. Both checks
    // are EXPECTs, so missing and surplus keys are reported in one run.
    EXPECT_EQ(Minus(written, expected), std::set<std::string>{}) << "written but not expected";
    EXPECT_EQ(Minus(expected, written), std::set<std::string>{}) << "expected but not written";
}

// Every key's name as the save file and the preferences hold it, written out
// here rather than taken from the constants, so that a renamed constant or a
// key lost from the catalogue fails.
struct KeyName {
    // The names test compares this with the literal in name by text, not by address, since one
    // side is a string_view. The store belongs to the row's identity as much as the name does: a
    // key found in the wrong store fails.
    std::string_view constant;
    const char* name;
    Store store;
};

constexpr Store V = Store::Values;
constexpr Store P = Store::Preferences;

// A stored value is found again by its exact name, so a changed spelling here and in the constant
// would leave existing saves unread; names such as healthPropsModle stay as they are. A key added
// to the catalogue needs a row here with the right store, or the names test lists it as an extra.
// The order of the rows has no effect, since the test gathers them into a set.
const KeyName kKeyNames[] = {
    // player profile
    {savekeys::kMyCoin, "MyCoin", V},
    {savekeys::kMyGem, "MyGem", V},
    {savekeys::kAllTanks, "AllTanks", V},
    {savekeys::kAllTankFree, "allTankFree", V},
    {savekeys::kSelectedTank, "SelectedTank", V},
    {savekeys::kCharge, "Charge", V},
    {savekeys::kShield, "Shield", V},
    {savekeys::kSpeedUp, "SpeedUp", V},
    {savekeys::kXuliFire, "xuliFire", V},
    {savekeys::kReviveVideo, "reviveVideo", V},
    {savekeys::kGameCount, "gameCount", V},
    {savekeys::kVideoCoinTime, "VideoCoinTime", V},
    {savekeys::kVideoGemTime, "VideoGemTime", V},
    {savekeys::kHealthPropsModle, "healthPropsModle", V},
    {savekeys::kGrassPropsModle, "grassPropsModle", V},
    {savekeys::kBramblesPropsModle, "bramblesPropsModle", V},
    {savekeys::kMinePropsModle, "minePropsModle", V},
    {savekeys::kMoreAttackPropsModle, "MoreAttackPropsModle", V},
    {savekeys::kMidModleUnLock, "MidModleUnLock", V},
    {savekeys::kHightModleUnLock, "HightModleUnLock", V},
    {savekeys::kSFXVolume, "SFXVolume", V},
    {savekeys::kUseLeftHanded, "UseLeftHanded", V},
    {savekeys::kJoinHomeScreentime, "JoinHomeScreentime", V},
    {savekeys::kTankMeshShow, "TankMeshShow", V},
    {savekeys::kVFXType, "VFXType", V},
    {savekeys::kLanguage, "Language", V},
    {savekeys::kIdleTDLevel, "idleTDLevel", V},
    {savekeys::kIdleTDWave, "idleTDWave", V},
    {savekeys::kIsFirstPlayIdleTD, "IsFirstPlayIdleTD", V},
    {savekeys::kIsFristUpgradeInIdleTD, "IsFristUpgradeInIdleTD", V},
    {savekeys::kIdleTDTankTryPlayRemainTime, "idleTDTankTryPlayRemainTime", V},
    {savekeys::kDoubleDamageSkillStartTime, "doubleDamageSkillStartTime", V},
    {savekeys::kDoubleCoinSkillStartTime, "doubleCoinSkillStartTime", V},
    {savekeys::kWatchDoubleDamageSkillCount, "watchDoubleDamageSkillCount", V},
    {savekeys::kWatchDoubleCoinSkillCount, "watchDoubleCoinSkillCount", V},
    {savekeys::kTotalWatchedAdTimes, "TotalWatchedAdTimes", V},
    // achievements and sign-in
    {savekeys::kMyKillCount, "MyKillCount", V},
    {savekeys::kMyGameCount, "MyGameCount", V},
    {savekeys::kMyKillBestValue, "MyKillBestValue", V},
    {savekeys::kMyAccLoginDay, "MyAccLoginDay", V},
    {savekeys::kMyUseSkinCount, "MyUseSkinCount", V},
    {savekeys::kMyShootShellCount, "MyShootShellCount", V},
    {savekeys::kMyReciveCoinCount, "MyReciveCoinCount", V},
    {savekeys::kMyUsedSkinList, "MyUsedSkinList", V},
    {savekeys::kMyLoginTime, "MyLoginTime", V},
    {savekeys::kMyKillCountButtonStatus, "MyKillCountButtonStatus", V},
    {savekeys::kMyGameCountButtonStatus, "MyGameCountButtonStatus", V},
    {savekeys::kMyKillBestCountButtonStatus, "MyKillBestCountButtonStatus", V},
    {savekeys::kMyAccLoginDayButtonStatus, "MyAccLoginDayButtonStatus", V},
    {savekeys::kMyUsedSkinCountButtonStatus, "MyUsedSkinCountButtonStatus", V},
    {savekeys::kMyShootShellCountButtonStatus, "MyShootShellCountButtonStatus", V},
    {savekeys::kMyRecieveCoinCountButtonStatus, "MyRecieveCoinCountButtonStatus", V},
    {savekeys::kMyKillCountTip, "MyKillCountTip", V},
    {savekeys::kMyGameCountTip, "MyGameCountTip", V},
    {savekeys::kMyKillBestCountTip, "MyKillBestCountTip", V},
    {savekeys::kMyAccLoginDayTip, "MyAccLoginDayTip", V},
    {savekeys::kMyUsedSkinCountTip, "MyUsedSkinCountTip", V},
    {savekeys::kMyShootShellTip, "MyShootShellTip", V},
    {savekeys::kMyRecieveCoinCountTip, "MyRecieveCoinCountTip", V},
    {savekeys::kSignAwardList, "SignAwardList", V},
    {savekeys::kShareAward, "ShareAward", V},
    // player information
    {savekeys::kMyName, "MyName", V},
    {savekeys::kMyHeadSp, "MyHeadSp", V},
    {savekeys::kPlayerLevel, "playerLevel", V},
    {savekeys::kPlayerExp, "playerExp", V},
    {savekeys::kPlayerCurrentLevelExp, "playerCurrentLevelExp", V},
    {savekeys::kHeadSkinState, "headSkinState", V},
    {savekeys::kItemStateDic, "itemStateDic", V},
    // progression managers
    {savekeys::kTaskInfoKey, "taskInfoKey", V},
    {savekeys::kTaskStateTaskMgr, "taskStateTaskMgr", V},
    {savekeys::kTaskIdTaskMgr, "taskIdTaskMgr", V},
    {savekeys::kUnGetStateLisTaskMgr, "unGetStateLisTaskMgr", V},
    {savekeys::kKillNumTaskMgr, "killNumTaskMgr", V},
    {savekeys::kKillTragetTankNumTaskMgr, "killTragetTankNumTaskMgr", V},
    {savekeys::kPlayTimesTaskMgr, "playTimesTaskMgr", V},
    {savekeys::kUpgradeTimesTaskMgr, "upgradeTimesTaskMgr", V},
    {savekeys::kAttackTimesTaskMgr, "attackTimesTaskMgr", V},
    {savekeys::kWatchadTimesTaskMgr, "watchadTimesTaskMgr", V},
    {savekeys::kDemoPlayTimesTaskMgr, "demoPlayTimesTaskMgr", V},
    {savekeys::kGameLevelTaskMgr, "gameLevelTaskMgr", V},
    {savekeys::kTankModleTaskMgr, "tankModleTaskMgr", V},
    {savekeys::kTaskDrawTaskMgr, "taskDrawTaskMgr", V},
    {savekeys::kGetRewardStateTaskPanelDraw, "getRewardStateTaskPanelDraw", V},
    {savekeys::kTankUpgradeManager_dicTankLevel, "TankUpgradeManager_dicTankLevel", V},
    {savekeys::kTankUpgradeManager_dicTankUpgradeInfo, "TankUpgradeManager_dicTankUpgradeInfo", V},
    {savekeys::kTankUpgradeManager_tankUpgradeAniLis, "TankUpgradeManager_tankUpgradeAniLis", V},
    {savekeys::kExpBuffer, "expBuffer", V},
    {savekeys::kCoinBuffer, "coinBuffer", V},
    {savekeys::kGemBufferKey, "gemBufferKey", V},
    // other subsystems
    {savekeys::kIsGuidance, "isGuidance", V},
    {savekeys::kIsHaveShowLockAni, "isHaveShowLockAni", V},
    {savekeys::kJoinendlesstime, "Joinendlesstime", V},
    {savekeys::kMainGemLastWatchTime_Key, "mainGemLastWatchTime_Key", V},
    {savekeys::kLastWatchTime_TankUpgradePageDate, "lastWatchTime_TankUpgradePageDate", V},
    {savekeys::kLastWatchTime_TokenNotEnoghUICtrl, "lastWatchTime_TokenNotEnoghUICtrl", V},
    {savekeys::kGetRewardStateTaskPanel, "getRewardStateTaskPanel", V},
    {savekeys::kIsFirstGameOverGameOverUIController, "isFirstGameOverGameOverUIController", V},
    {savekeys::kIsFirstDiedNewuserKey, "IsFirstDiedNewuserKey", V},
    {savekeys::kIsGetNewTank, "isGetNewTank", V},
    {savekeys::kLastOffineTimeKey, "lastOffineTimeKey", V},
    {savekeys::kLastPlayTime, "lastPlayTime", V},
    {savekeys::kTodayGameCount, "todayGameCount", V},
    {savekeys::kTodayOpenGame, "todayOpenGame", V},
    {savekeys::kRewardAd, "rewardAd", V},
    {savekeys::kReviveRewardAd, "reviveRewardAd", V},
    {savekeys::kGiftRewardAd, "giftRewardAd", V},
    {savekeys::kSettleRewardAd, "settleRewardAd", V},
    {savekeys::kDemoRewardAd, "demoRewardAd", V},
    {savekeys::kGemRewardAd, "gemRewardAd", V},
    {savekeys::kInterad, "interad", V},
    {savekeys::kReviveInterad, "reviveInterad", V},
    {savekeys::kDeathInterad, "deathInterad", V},
    {savekeys::kTimeInterad, "timeInterad", V},
    {savekeys::kIsFirstOpenGame, "isFirstOpenGame", V},
    {savekeys::kIsFirstEnterGame, "isFirstEnterGame", V},
    {savekeys::kGA_NewUser, "GA_NewUser", V},
    {savekeys::kGA_EnterGameMode, "GA_EnterGameMode", V},
    {savekeys::kTodayWatchVedio, "todayWatchVedio", V},
    {savekeys::kTodayChangeTimes, "todayChangeTimes", V},
    {savekeys::kLastPlayVedioTime, "lastPlayVedioTime", V},
    {savekeys::kIsShowSigned, "isShowSigned", V},
    {savekeys::kHasShowComment, "hasShowComment", V},
    {savekeys::kLastPlayTimeStoreKit, "lastPlayTimeStoreKit", V},
    // player preferences
    {savekeys::kIsRate, "IsRate", P},
    {savekeys::kLastShowRateTime, "LastShowRateTime", P},
    {savekeys::kMusicVolume, "musicVolume", P},
    {savekeys::kEffectVolume, "effectVolume", P},
    {savekeys::kJx_firstOpenGame, "Jx_firstOpenGame", P},
    {savekeys::kJx_InstallTime, "Jx_InstallTime", P},
    {savekeys::kJx_Current_Awake, "Jx_Current_Awake", P},
    {savekeys::kJx_CountryCode, "Jx_CountryCode", P},
    {savekeys::kJxAnalyticsID, "JxAnalyticsID", P},
    {savekeys::kHaoPing, "HaoPing", P},
    {savekeys::kChannel, "Channel", P},
    {savekeys::kFlowlaunchTimes, "flowlaunchTimes", P},
    {savekeys::kLaunchTimesDay, "launchTimesDay", P},
    {savekeys::kLoginDayTime, "LoginDayTime", P},
    {savekeys::kStepLogUserId, "StepLogUserId", P},
};

// Works in two directions. The first loop goes from the table to the catalogue: the constant has
// the expected text, the key is found in the store named by the row, and no row occurs twice. The
// second goes from the catalogue to the table and collects entries that have no row.
TEST(SaveKeyNamesTest, EveryKeyKeepsItsNameAndTheCatalogueHoldsExactlyThem) {
    std::set<std::pair<std::string, Store>> named;
    for (const KeyName& k : kKeyNames) {
        EXPECT_EQ(k.constant, k.name);
        EXPECT_NE(savekeys::Find(k.name, k.store), nullptr) << k.name << " is not catalogued";
        EXPECT_TRUE(named.emplace(k.name, k.store).second) << k.name;
    }
    // The analytics games-played count has a key of its own so that it cannot
    // overwrite the profile's "gameCount".
    std::set<std::pair<std::string, Store>> extra;
    // Comparing the leftovers with a set of exactly one pair fails both when an unlisted key is
    // added to the catalogue and when analyticsGameCount is taken out of it or moved to the
    // preferences.
    for (const savekeys::Entry& e : savekeys::Catalogue())
        if (!named.count({std::string(e.key), e.store})) extra.emplace(e.key, e.store);
    EXPECT_EQ(extra, (std::set<std::pair<std::string, Store>>{{"analyticsGameCount", V}}));
}

class SaveKeysTest : public testing_support::EngineTest {
protected:
    // The steps give a start with nothing remembered. Profile data is reset and the data folder is
    // pointed at an empty place before Init exists, so the start-up finds no earlier save. Init's
    // own state is cleared because several tests start it in one process, and EditorPlatform is
    // put in as the platform. The scene is created here because StartUp adds an object to it.
    SaveKeysTest() {
        RegisterGameFrameTypes();
        core::SetAssetRoots({TANK_ASSETS_DIR, TANK_GENERATED_DIR});  // the shipped tables
        MyInfoData::Reset();
        save::SetDataFolder(assets.path() / "data");  // empty: a fresh install
        engine->CreateScene("start", 0);
        Init::ResetForTests();
        PlatformFactory::SetInstance(std::make_unique<EditorPlatform>());
    }
    ~SaveKeysTest() override {
        startup_test::ResetStartup();
        MyInfoData::Reset();
    }
    // The constructor only prepares the ground; the start-up itself runs through the Init
    // component and the frames after it. A test calls this before it looks at the stored keys.
    void StartUp() {
        core::GameObject::Create("Init")->AddComponent<Init>();
        Frames(2);  // the first-frame hook records the first usage step
    }
};

TEST_F(SaveKeysTest, FreshInstallStartUpWritesExactlyTheFirstStartKeys) {
    // An exact match in both stores: a new key written at start-up needs the first-start mark in
    // the catalogue, and a marked key that is no longer written fails as well. No focus or quit
    // event is sent, so keys written on leaving stay out.
    StartUp();
    ExpectSameKeys(StoredKeys(Store::Values), Expected(Store::Values));
    ExpectSameKeys(StoredKeys(Store::Preferences), Expected(Store::Preferences));
}

TEST_F(SaveKeysTest, EverythingARunWritesIsCatalogued) {
    StartUp();
    engine->DeliverFocus(false);
    engine->DeliverFocus(true);
    engine->DeliverQuit();
    // This check goes one way: each stored key must be catalogued, but catalogued keys may be
    // absent, since a short run does not have to write them all. An empty store would pass it too,
    // which is why a few keys saved on leaving are looked for afterwards.
    for (Store store : {Store::Values, Store::Preferences})
        for (const std::string& key : StoredKeys(store))
            EXPECT_NE(savekeys::Find(key, store), nullptr)
                << "\"" << key << "\" (" << (store == Store::Values ? "save file" : "preferences") << ")";
    // The collections saved on leaving are there.
    for (const char* key : {savekeys::kTankUpgradeManager_dicTankLevel, savekeys::kLastPlayTime,
                            savekeys::kLastOffineTimeKey, savekeys::kIsGetNewTank})
        EXPECT_TRUE(StoredKeys(Store::Values).count(key)) << key;
}

// The managers the start-up makes save on focus loss and quit; each writes
// every key the catalogue gives it for leaving, and nothing more appears.
TEST_F(SaveKeysTest, FocusLossAddsExactlyTheLeavingKeysOfTheStartedManagers) {
    // The names must match the owner column of the catalogue letter for letter; a misspelt one
    // would match no entry, and its keys would turn up as written but not expected. Leaving keys
    // of other owners are kept out of the expected set. A manager that the start-up begins to
    // create, and that saves on focus loss, has to be added here.
    const std::set<std::string_view> savingOnLeave = {"PlayerBufferCtrl", "InterChangeToVedio", "GameAnalysticCtrl",
                                                      "OfflineRewardMgr", "TankUpgradeManager", "TaskMgr"};
    StartUp();
    engine->DeliverFocus(false);
    // The expected set is built from two parts: the keys of the first start, which are still
    // stored, and the leaving keys of the managers above. A key in both parts is no trouble,
    // because a set keeps it once. The when field is tested with a bitwise and, so a nonzero
    // overlap with kFocusAndQuit is enough.
    std::set<std::string> expected = Expected(Store::Values);
    for (const savekeys::Entry& e : savekeys::Catalogue())
        if (e.store == Store::Values && (e.when & savekeys::kFocusAndQuit) && savingOnLeave.count(e.owner))
            expected.emplace(e.key);
    ExpectSameKeys(StoredKeys(Store::Values), expected);
}

TEST_F(SaveKeysTest, EachKeyIsCataloguedOnceWithItsOwner) {
    std::set<std::pair<std::string_view, Store>> seen;
    for (const savekeys::Entry& e : savekeys::Catalogue()) {
        EXPECT_TRUE(seen.emplace(e.key, e.store).second) << "\"" << e.key << "\" twice";
        EXPECT_FALSE(e.owner.empty()) << e.key;
        EXPECT_FALSE(e.type.empty()) << e.key;
        EXPECT_FALSE(e.defaultValue.empty()) << e.key;
        // A key the start-up writes is one its owner writes at all.
        if (e.firstStart) {
            // firstStart and when are separate fields and could contradict each other: an entry
            // marked as written on first start while when says kNever is caught here.
            EXPECT_NE(e.when, savekeys::kNever) << e.key;
        }
    }
    // The same name in the two stores is two keys.
    EXPECT_EQ(savekeys::Find(savekeys::kIsRate, Store::Values), nullptr);
    // kIsRate is listed under the preferences, so a search in the values must come back null and
    // one in the preferences must not. This shows that Find looks at the store and not just at the
    // name.
    ASSERT_NE(savekeys::Find(savekeys::kIsRate, Store::Preferences), nullptr);
}

}  // namespace
