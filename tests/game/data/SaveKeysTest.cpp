// The catalogue against what the game really writes: a fresh install's
// start-up writes exactly the catalogue's first-start keys, and whatever the
// start-up, a focus loss and a quit write is catalogued.
#include <gtest/gtest.h>

#include <set>
#include <string>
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
    std::set<std::string> out;
    for (const std::string& key : a)
        if (!b.count(key)) out.insert(key);
    return out;
}

// Both ways, so a failure names the keys that differ.
void ExpectSameKeys(const std::set<std::string>& written, const std::set<std::string>& expected) {
    EXPECT_EQ(Minus(written, expected), std::set<std::string>{}) << "written but not expected";
    EXPECT_EQ(Minus(expected, written), std::set<std::string>{}) << "expected but not written";
}

class SaveKeysTest : public testing_support::EngineTest {
protected:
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
    void StartUp() {
        core::GameObject::Create("Init")->AddComponent<Init>();
        Frames(2);  // the first-frame hook records the first usage step
    }
};

TEST_F(SaveKeysTest, FreshInstallStartUpWritesExactlyTheFirstStartKeys) {
    StartUp();
    ExpectSameKeys(StoredKeys(Store::Values), Expected(Store::Values));
    ExpectSameKeys(StoredKeys(Store::Preferences), Expected(Store::Preferences));
}

TEST_F(SaveKeysTest, EverythingARunWritesIsCatalogued) {
    StartUp();
    engine->DeliverFocus(false);
    engine->DeliverFocus(true);
    engine->DeliverQuit();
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
    const std::set<std::string_view> savingOnLeave = {"PlayerBufferCtrl", "GameAnalysticCtrl", "OfflineRewardMgr",
                                                      "TankUpgradeManager", "TaskMgr"};
    StartUp();
    engine->DeliverFocus(false);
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
            EXPECT_NE(e.when, savekeys::kNever) << e.key;
        }
    }
    // The same name in the two stores is two keys.
    EXPECT_EQ(savekeys::Find(savekeys::kIsRate, Store::Values), nullptr);
    ASSERT_NE(savekeys::Find(savekeys::kIsRate, Store::Preferences), nullptr);
}

}  // namespace
