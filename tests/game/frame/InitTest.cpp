// Start-up runs once per process in its order; focus loss and quit save in
// their two orders, as the save file saw the writes; time stops and restarts
// with focus; a long absence asks for the offline earnings.
#include <gtest/gtest.h>
#include <sqlite3.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/Host.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/PlayerInfoSystem.h"
#include "game/data/SaveKeys.h"
#include "game/data/TankUpgradeManager.h"
#include "game/frame/GameEvent.h"
#include "game/frame/GameFrameTypes.h"
#include "game/frame/Init.h"
#include "game/frame/StartupReset.h"
#include "game/frame/TTUIPage.h"
#include "game/modes/idletd/OfflineRewardMgr.h"
#include "game/modes/idletd/OfflineRewardPage.h"
#include "game/services/AdMgr.h"
#include "game/services/FirebaseLogEvent.h"
#include "game/services/FlowAnalytics.h"
#include "game/services/GameAnalysticCtrl.h"
#include "game/services/InterChangeToVedio.h"
#include "game/services/PlatformFactory.h"
#include "game/services/StoreKitMgr.h"
#include "game/services/TenJinsdk.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/save/Storage.h"
#include "support/EngineFixture.h"

namespace {

// The save file's own record of what is written to it, in order: triggers on
// its table of values log every key put there, whichever connection writes.
class WriteLog {
public:
    explicit WriteLog(const std::filesystem::path& file) {
        EXPECT_EQ(sqlite3_open(file.c_str(), &db_), SQLITE_OK) << file;
        Exec(
            "CREATE TABLE IF NOT EXISTS test_write_log (n INTEGER PRIMARY KEY AUTOINCREMENT, key TEXT);"
            "CREATE TRIGGER IF NOT EXISTS test_log_insert AFTER INSERT ON save_values"
            " BEGIN INSERT INTO test_write_log (key) VALUES (new.key); END;"
            "CREATE TRIGGER IF NOT EXISTS test_log_update AFTER UPDATE ON save_values"
            " BEGIN INSERT INTO test_write_log (key) VALUES (new.key); END;");
    }
    ~WriteLog() { sqlite3_close(db_); }
    WriteLog(const WriteLog&) = delete;
    WriteLog& operator=(const WriteLog&) = delete;

    void Clear() { Exec("DELETE FROM test_write_log"); }

    // The owners of the written keys, as the key catalogue names them, one entry
    // per run of writes by the same owner.
    [[nodiscard]] std::vector<std::string> Owners() {
        std::vector<std::string> owners;
        sqlite3_stmt* stmt = nullptr;
        EXPECT_EQ(sqlite3_prepare_v2(db_, "SELECT key FROM test_write_log ORDER BY n", -1, &stmt, nullptr), SQLITE_OK);
        while (sqlite3_step(stmt) == SQLITE_ROW) {
            const std::string key = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            const savekeys::Entry* entry = savekeys::Find(key);
            const std::string owner = entry ? std::string(entry->owner) : "uncatalogued " + key;
            if (owners.empty() || owners.back() != owner) owners.push_back(owner);
        }
        sqlite3_finalize(stmt);
        return owners;
    }

private:
    void Exec(const char* sql) {
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql, nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
    }

    sqlite3* db_ = nullptr;
};

class InitTest : public testing_support::EngineTest {
protected:
    InitTest() {
        RegisterGameFrameTypes();
        save::SetDataFolder(assets.path() / "data");
        engine->CreateScene("menu", 0);
        Init::ResetForTests();
        Init::SetStepObserver([this](std::string_view step) { steps.emplace_back(step); });
        PlatformFactory::SetInstance(std::make_unique<EditorPlatform>());
    }
    ~InitTest() override {
        Init::SetStepObserver({});
        startup_test::ResetStartup();
    }
    static Init* MakeInit() { return core::GameObject::Create("Init")->AddComponent<Init>(); }

    std::vector<std::string> steps;
};

// Every manager of the start-up, in its order.
const std::vector<std::string> kStartup = {"PlatformFactory",  "MyInfoData",         "GameAnalysticCtrl",
                                           "PlayerInfoSystem", "PlayerBufferCtrl",   "UITweenTool",
                                           "StoreKitMgr",      "InterChangeToVedio", "RewardManager",
                                           "TankFreeManager",  "TankUpgradeManager", "OfflineRewardMgr",
                                           "TaskMgr",          "MuteSwitchDetector", "UserAttribute",
                                           "TenJinsdk",        "FirebaseLogEvent",   "AdMgr",
                                           "FlowAnalytics"};
// Focus loss saves the upgrades after the offline stamp, quit before it.
const std::vector<std::string> kFocusLossSaves = {"PlayerBufferCtrl", "InterChangeToVedio", "GameAnalysticCtrl",
                                                  "OfflineRewardMgr", "TankUpgradeManager", "TaskMgr"};
const std::vector<std::string> kQuitSaves = {"PlayerBufferCtrl",   "InterChangeToVedio", "GameAnalysticCtrl",
                                             "TankUpgradeManager", "OfflineRewardMgr",   "TaskMgr"};

TEST_F(InitTest, StartupRunsInOrderOnceEvenWithTwoInitsInOneFrame) {
    MakeInit();
    MakeInit();
    EXPECT_EQ(steps, kStartup);
    EXPECT_FALSE(core::Logger::Enabled());
    steps.clear();
    Frames(1);
    // The usage step "a" still comes, once.
    EXPECT_EQ(steps, (std::vector<std::string>{"FlowAnalytics"}));
    EXPECT_TRUE(Init::isInit);
    EXPECT_NE(core::GameObject::Find("UserAttribute"), nullptr);
    // The services made for the run, one each, kept across loads.
    ASSERT_EQ(core::FindObjectsOfType<AdMgr>().size(), 1u);
    ASSERT_EQ(core::FindObjectsOfType<FlowAnalytics>().size(), 1u);
    EXPECT_EQ(AdMgr::Instance->gameObject()->scene(), engine->persistentScene());
    EXPECT_EQ(FlowAnalytics::Instance->gameObject()->scene(), engine->persistentScene());
}

// What the start-up steps leave behind, in the order they left it: the objects
// kept for the run and, on a fresh install, the first writes by owner.
TEST_F(InitTest, StartupLeavesItsObjectsAndFirstWritesInOrder) {
    WriteLog log(save::Shared().Db().File());
    MakeInit();
    std::vector<std::string> kept;
    for (core::GameObject* go : engine->persistentScene()->GetRootGameObjects()) kept.emplace_back(go->name());
    // The profile's host object comes with the first manager that reads the profile.
    EXPECT_EQ(kept, (std::vector<std::string>{"UITweenTool", "StoreKitMgr", "RewardManager", "GlobalPersistanceData",
                                              "MuteSwitchDetector", "UserAttribute", "tenjinSDk", "FirebaseLogEvent",
                                              "AdMgr", "FlowAnalytics"}));
    EXPECT_EQ(log.Owners(), (std::vector<std::string>{"PlayerInfoSystem", "GlobalPersistanceData"}));
}

TEST_F(InitTest, ALaterSceneInitRunsNothingButStillSaves) {
    MakeInit();
    Frames(1);
    steps.clear();
    MakeInit();
    Frames(1);
    EXPECT_TRUE(steps.empty());
    WriteLog log(save::Shared().Db().File());
    engine->DeliverFocus(false);
    // Both objects save.
    std::vector<std::string> twice = kFocusLossSaves;
    twice.insert(twice.end(), kFocusLossSaves.begin(), kFocusLossSaves.end());
    EXPECT_EQ(log.Owners(), twice);
}

TEST_F(InitTest, FocusLossSavesInItsOrderAndStopsTime) {
    MakeInit();
    Frames(1);
    WriteLog log(save::Shared().Db().File());
    engine->DeliverFocus(false);
    EXPECT_EQ(engine->timeScale(), 0.0f);
    EXPECT_EQ(log.Owners(), kFocusLossSaves);
    log.Clear();
    engine->DeliverFocus(true);
    EXPECT_EQ(engine->timeScale(), 1.0f);
    EXPECT_TRUE(log.Owners().empty());
}

TEST_F(InitTest, QuitSavesInItsOrderWithoutTouchingTime) {
    MakeInit();
    Frames(1);
    WriteLog log(save::Shared().Db().File());
    engine->SetTimeScale(0.5f);
    engine->DeliverQuit();
    EXPECT_EQ(engine->timeScale(), 0.5f);
    EXPECT_EQ(log.Owners(), kQuitSaves);
}

// A headless run whose window has no focus for a while: the real focus hooks
// stamp the leave time and, back in front, check the absence. The offline page
// is asked for through MonoCtl a second later.
TEST_F(InitTest, BackInFrontAfterAnAbsenceOfAtLeast900SecondsAsksForTheOfflinePage) {
    struct Case {
        int awaySeconds;
        bool asked;
    };
    for (const Case c : {Case{899, false}, Case{901, true}}) {
        SCOPED_TRACE(c.awaySeconds);
        startup_test::ResetStartup();
        save::SetDataFolder(assets.path() / ("away" + std::to_string(c.awaySeconds)));
        PlatformFactory::SetInstance(std::make_unique<EditorPlatform>());
        int gameOvers = 0;
        GameEvent::evtGameOver.AddListener(this, [&gameOvers](GameOverOperationType op) {
            if (op == GameOverOperationType::gotoMainUI) ++gameOvers;
        });
        MakeInit();
        app::SimulatedClocks clocks;
        clocks.Install(*engine);
        app::HostOptions options;
        const std::int64_t from = 30, to = from + std::int64_t{c.awaySeconds} * app::kFramesPerSecond;
        options.unfocused = {{from, to}};
        options.ticks = to + 2 * app::kFramesPerSecond;  // the page is asked for 1 s after focus returns
        TTUIPage::ResetForTests();
        app::RunHeadless(*engine, options, &clocks);
        GameEvent::evtGameOver.RemoveListener(this);
        engine->SetWallClock(nullptr);  // the clocks go with this round
        engine->SetRealClock({});

        // Shown or not (this test has no canvas), an asked page is in the page table.
        EXPECT_EQ(TTUIPage::GetPage<OfflineRewardPage>() != nullptr, c.asked);
        TTUIPage::ResetForTests();
        EXPECT_EQ(gameOvers, c.asked ? 1 : 0);
        engine->DestroyAllObjects();
    }
}

// The attribution object and the analytics bridge are made only when none is
// there: a scene that carries them keeps its own, and a later start adds none.
TEST_F(InitTest, TheAttributionAndBridgeObjectsAreMadeOnlyWhenAbsent) {
    core::GameObject::Create("placed")->AddComponent<TenJinsdk>();
    MakeInit();
    EXPECT_EQ(core::FindObjectsOfType<TenJinsdk>().size(), 1u);
    EXPECT_EQ(core::GameObject::Find("tenjinSDk"), nullptr);
    ASSERT_EQ(core::FindObjectsOfType<FirebaseLogEvent>().size(), 1u);
    EXPECT_EQ(FirebaseLogEvent::Instance().gameObject()->scene(), engine->persistentScene());
    Frames(1);
    MakeInit();
    EXPECT_EQ(core::FindObjectsOfType<FirebaseLogEvent>().size(), 1u);
}

// The rating manager reads its saved comment flag at start-up: a comment given
// starts no timer.
TEST_F(InitTest, StartupReadsTheRatingManagersCommentFlag) {
    save::Shared().Values().Save(savekeys::kHasShowComment, true);
    MakeInit();
    EXPECT_TRUE(StoreKitMgr::Instance().hasShowComment);
    EXPECT_FALSE(StoreKitMgr::Instance().isTiming);
}

// The day's video counters come back at start-up and go out first among the
// saves after the boost cards.
TEST_F(InitTest, StartupLoadsTheDaysVideoCountersAndLeavingSavesThem) {
    save::SaveFile& values = save::Shared().Values();
    values.Save(savekeys::kLastPlayTime, save::FromCalendar(core::Time::Now()).value());
    values.Save(savekeys::kTodayWatchVedio, 4);
    MakeInit();
    EXPECT_EQ(InterChangeToVedio::Instace().todayWatchVedio, 4);
    Frames(1);
    InterChangeToVedio::Instace().AddWatchedVideo();
    engine->DeliverFocus(false);
    EXPECT_EQ(values.Load<int>(savekeys::kTodayWatchVedio, 0), 5);
}

TEST_F(InitTest, PauseOtherMusicIsScheduledAfterStartup) {
    Init* init = MakeInit();
    EXPECT_TRUE(init->IsInvoking("PauseOtherMusic"));
    Frames(50);
    EXPECT_FALSE(init->IsInvoking("PauseOtherMusic"));
}

}  // namespace
