// A live engine with its own save file, a pinned wall clock (UTC, so dates do
// not depend on the machine's zone), small configuration tables, and the
// profile classes forgotten before and after each test. Restart() forgets them
// while keeping the file, as a new run of the game would find it.
#pragma once

#include <algorithm>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyAchievementData.h"
#include "game/data/MyInfoData.h"
#include "game/data/PlayerInfoSystem.h"
#include "game/data/TankUpgradeManager.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/save/Storage.h"
#include "support/EngineFixture.h"

namespace profile_test {

// Rows of a table from their leading cells; the cells not given are empty.
template <class R>
std::vector<R> Rows(const std::vector<std::vector<std::string>>& rows) {
    std::vector<R> out;
    for (const auto& cells : rows) {
        R record{};
        std::size_t i = 0;
        // Cells are matched to columns by position in the schema's order, so {"2", "100"} fills
        // the first two columns and the rest keep their initial values.
        for (const auto& column : ConfigSchema<R>::Columns()) {
            if (i >= cells.size()) break;
            // A column whose member is not a string is left alone but still uses up its cell,
            // which keeps the later cells lined up with their columns.
            if (auto member = std::get_if<std::string R::*>(&column.member)) record.*(*member) = cells[i];
            ++i;
        }
        out.push_back(std::move(record));
    }
    return out;
}

// The tests' expected numbers are worked out from these rows, so changing a row here means going
// through the tests that use it. A test that needs other rows alters its own copy and passes it to
// UseTables.
inline TankGameData SmallTables() {
    TankGameData d;
    d._FreePlayConfigure = Rows<FreePlayConfigure>({{"1003", "0", "1"}, {"2001", "3", "2"}, {"3001", "1", "3"}});
    d._PropsModleHealth = Rows<PropsModleHealth>({{"num1"}, {"num2"}});
    d._PropsModleGrass = Rows<PropsModleGrass>({{"num1"}});
    d._PropsModleBrambles = Rows<PropsModleBrambles>({{"num1"}});
    d._PropsModleMine = Rows<PropsModleMine>({{"num1"}});
    d._PropsModleMoreAttack = Rows<PropsModleMoreAttack>({{"num1"}});
    d._AchievementKillCountConfigure = Rows<AchievementKillCountConfigure>({{"0"}, {"5"}, {"10"}});
    d._AchievementGameCountConfigure = Rows<AchievementGameCountConfigure>({{"1"}, {"10"}, {"100"}});
    d._AchievementKillBestCountConfigure = Rows<AchievementKillBestCountConfigure>({{"1"}, {"10"}});
    d._AchievementAccLoginDayConfigure = Rows<AchievementAccLoginDayConfigure>({{"1"}, {"3"}, {"7"}});
    d._AchievementUsedSkinCountConfigure = Rows<AchievementUsedSkinCountConfigure>({{"1"}, {"3"}});
    d._AchievementShootShellCountConfigure = Rows<AchievementShootShellCountConfigure>({{"10"}, {"100"}});
    d._AchievementReciveCoinCountConfigure = Rows<AchievementReciveCoinCountConfigure>({{"100"}, {"1000"}, {"10000"}});
    // Deliberately not in day order.
    d._SignAwardConfigure = Rows<SignAwardConfigure>({{"3", "宝石", "30"},
                                                      {"1", "金币", "50"},
                                                      {"2", "皮肤", "2001"},
                                                      {"4", "金币", "80"},
                                                      {"5", "金币", "90"},
                                                      {"6", "宝石", "60"},
                                                      {"7", "金币", "200"}});
    // Steps, not totals: level 2 begins at 100, and the last step would be complete at 100 + 150 =
    // 250.
    d._LevelExpConfig = Rows<LevelExpConfig>({{"1", "0"}, {"2", "100"}, {"3", "150"}});
    // "1" in the second cell marks a head that starts locked, so 10001 is the one available from
    // the beginning.
    d._LevelSkinConfigure = Rows<LevelSkinConfigure>({{"10001", "0"}, {"10002", "1"}, {"10003", "1"}});
    // A row with "0" in the second cell gets a reward state by default; level 3 with "1" does not.
    d._LevelRewardConfig = Rows<LevelRewardConfig>({{"2", "0"}, {"3", "1"}, {"5", "0"}});
    return d;
}

// Base for tests that need a working profile. Derived fixtures can rely on the folder, clock,
// tables and log capture being ready when their own constructors run.
class ProfileTest : public testing_support::EngineTest {
protected:
    ProfileTest() {
        // The folder is set before anything below can open the save, so that each test gets a file
        // of its own.
        save::SetDataFolder(dataDir.path());
        engine->SetWallClock(&clock);
        clock.SetUtcOffset(0);
        clock.Set(1'780'000'000.0);  // 2026-05-28 20:26:40
        UseTables(SmallTables());
        auto quality = std::make_shared<GameData>();
        quality->useTankMeshShadow = false;
        quality->vfxEnum = VFXEnum::medium;
        MyInfoData::SetGameDataSet(quality);
        // Static state survives from one test to the next in the same process, so it is cleared at
        // the start as well as at the end.
        ForgetAll();
        core::Logger::SetEnabled(true);
        // The sink refers to this object's lists, which is why the destructor takes it out. Each
        // line is copied into a string, since the view need not outlive the call. Errors land in
        // both lists.
        core::Logger::SetSink([this](core::LogLevel level, std::string_view line) {
            if (level == core::LogLevel::Error) logErrors.emplace_back(line);
            logLines.emplace_back(line);
        });
    }
    // The body runs while the members still exist, so the sink and the data folder setting are
    // given up before the lists and dataDir are destroyed.
    ~ProfileTest() override {
        ForgetAll();
        core::Logger::ResetSink();
        MyInfoData::Reset();
        save::ResetDataFolder();
    }

    // Takes a copy into a new shared object, so a test may pass a local table set and let it go.
    static void UseTables(const TankGameData& tables) {
        MyInfoData::SetGameData(std::make_shared<TankGameData>(tables));
    }
    static void ForgetAll() {
        GlobalPersistanceData::ResetForTests();
        MyAchievementData::ResetForTests();
        PlayerInfoSystem::ResetForTests();
        // Removes a source set by a test, whose callback may refer to locals of that test.
        PlayerInfoSystem::SetRandomSource(nullptr);
        TankUpgradeManager::isShowPoint.SetValue(false);
    }
    // A new run over the same file.
    static void Restart() {
        ForgetAll();
        // Closing drops the open save but leaves the file in place; the next call of Values opens
        // it again. A reference obtained before a restart must therefore not be used after it.
        save::CloseShared();
    }

    static save::SaveFile& Values() { return save::Shared().Values(); }
    // Returned as a set so that comparisons do not depend on the order in which the file lists its
    // keys.
    static std::set<std::string> Keys() {
        auto keys = Values().Keys();
        return {keys.begin(), keys.end()};
    }
    // Sets the wall clock to a UTC date-time.
    void At(int year, unsigned month, unsigned day, int hour = 0, int minute = 0, int second = 0) {
        // With the zone offset fixed at 0 in the constructor, the date given here is also the
        // local date the game sees.
        const auto when = save::MakeDateTime(year, month, day, hour, minute, second);
        const auto sinceEpoch = std::chrono::duration_cast<std::chrono::seconds>(when.time_since_epoch()).count();
        clock.Set(static_cast<double>(sinceEpoch));
    }
    // Looks for the fragment in lines of every level; logErrors is the list to use when only
    // errors count.
    [[nodiscard]] bool Logged(const std::string& fragment) const {
        return std::any_of(logLines.begin(), logLines.end(),
                           [&](const std::string& l) { return l.find(fragment) != std::string::npos; });
    }

    testing_support::TempDir dataDir;
    core::ManualWallClock clock;
    std::vector<std::string> logLines;
    std::vector<std::string> logErrors;
};

}  // namespace profile_test
