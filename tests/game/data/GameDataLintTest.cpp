/*
 * Runs GameDataLint over the shipped game tables and over damaged copies of them, and checks that
 * the report is empty for the first and names the fault for the others. The lint tests share one
 * loaded set of tables and copy it before they change a cell. The GameDataCheck tests work one
 * level higher: they run the whole check, partly through an asset reader that swaps the text of
 * one file, so that loading, linting, the printed report and the exit status are tested together.
 * Expected texts are matched as parts of the report, so rewording a lint message means changing
 * the cases here.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <nlohmann/json.hpp>
#include <sstream>

#include "game/data/GameDataCheck.h"
#include "game/data/GameDataLint.h"
#include "game/data/GameDataLoader.h"

namespace {

// Loads the tables on the first call and hands out the same object afterwards; the static pointer
// keeps it alive, so the reference stays valid while the tests run. A failed load is recorded as a
// failure of whichever test happens to call this first.
const TankGameData& Shipped() {
    static const std::shared_ptr<const TankGameData> data = [] {
        GameDataLoadResult result = LoadTankGameData();
        EXPECT_TRUE(result.data) << result.error;
        // The dereference below needs an object even after a failed load, so a set of empty tables
        // takes its place.
        return result.data ? result.data : std::make_shared<const TankGameData>();
    }();
    return *data;
}

// Ends each problem with a newline. The expected texts in this file hold no newline, so a match
// found in the joined text lies within a single reported line.
std::string Joined(const std::vector<std::string>& lines) {
    std::string all;
    for (const auto& line : lines) all += line + "\n";
    return all;
}

}  // namespace

// The seeded faults below build on this result: as long as the untouched tables give an empty
// report, a line found after a change must come from that change. If this test fails, fix it
// first, because a line already present here could satisfy one of those cases by accident.
TEST(GameDataLint, ShippedDataPasses) {
    const std::vector<std::string> problems = GameDataLint::Check(Shipped());
    EXPECT_TRUE(problems.empty()) << problems.size() << " problems:\n" << Joined(problems);
}

// Damages one fresh copy per case and looks for the matching line in the report. Other lines are
// allowed, since one change can break several rules at once. To cover a new lint rule, add a case
// with the smallest change that breaks it.
TEST(GameDataLint, CatchesSeededFaults) {
    struct Case {
        const char* name;
        // Changes the copy in place. Indexes count from 0 here while the reports count rows from
        // 1, so the change to _LogicData[3].Exp is looked for as "_LogicData row 4 Exp".
        std::function<void(TankGameData&)> damage;
        const char* expected;  // part of one reported line
    };
    // Some faults sit exactly on a limit: a speed-up time of "11" equals the cooldown 10 + 1, and
    // reaching that sum is already a problem. Others break a rule that spans rows: starting the
    // second _AIInitConfigure range at 5 leaves player level 4 without a row. Rows can also be
    // named by their key instead of their position, so erasing the map row at index 4 is reported
    // as map "6".
    const Case cases[] = {
        {"level row missing", [](TankGameData& d) { d._LogicData.pop_back(); }, "_LogicData: no row for level 30"},
        {"empty spawn magazine", [](TankGameData& d) { d._LogicData[0].BagCount = "0"; }, "spawn magazine"},
        {"fractional experience", [](TankGameData& d) { d._LogicData[3].Exp = "12.5"; }, "_LogicData row 4 Exp"},
        {"flag misspelt", [](TankGameData& d) { d._LogicData[2].Through = "yes"; }, "Through: \"yes\""},
        {"weak attenuation", [](TankGameData& d) { d._LogicData[0].AttenuationCoefficient = "0.9"; },
         "row 1 AttenuationCoefficient"},
        {"upgrade takes away", [](TankGameData& d) { d._LogicData[5].Attack = "-1"; }, "row 6 Attack: an upgrade"},
        {"slower firing upgrade", [](TankGameData& d) { d._LogicData[7].AttackSpeed = "0.02"; }, "must shorten"},
        {"interval below zero", [](TankGameData& d) { d._PropsModleMoreAttack[0].AttackSpeed = "0.6"; },
         "the firing interval can fall to"},
        {"dud pierce offer", [](TankGameData& d) { d._LogicData[14].Through = "false"; }, "offers Through"},
        {"map missing", [](TankGameData& d) { d._MapConfigure.erase(d._MapConfigure.begin() + 4); },
         "no row for map \"6\""},
        {"map key dangling", [](TankGameData& d) { d._MapConfigure[0].magnetNum = "zz"; }, "magnetNum: \"zz\""},
        {"no pick-ups at start", [](TankGameData& d) { d._BloodConfigure[0].bornCount = "0"; }, "bornCount"},
        {"skill name case", [](TankGameData& d) { d._UpSkill[4].skills.push_back("SpeedUp"); }, "\"SpeedUp\" is not"},
        {"level offer missing", [](TankGameData& d) { d._UpSkill.pop_back(); }, "no offer for level 30"},
        {"shell row 1", [](TankGameData& d) { d._ShellConfigure[0].level = "0"; }, "_ShellConfigure: no row \"1\""},
        {"prop num1", [](TankGameData& d) { d._PropsModleMine[0].num = "num0"; }, "_PropsModleMine: no row \"num1\""},
        {"skill level 10", [](TankGameData& d) { d._ChargeConfigure.pop_back(); },
         "_ChargeConfigure: no row for level \"10\""},
        {"endless speed-up", [](TankGameData& d) { d._SpeedUpConfigure[9].time = "11"; },
         "_SpeedUpConfigure row 10 time: \"11\" reaches the cooldown \"10\" + 1"},
        {"endless shield", [](TankGameData& d) { d._ShieldConfigure[0].time = "18.5"; }, "_ShieldConfigure row 1 time"},
        {"endless dash", [](TankGameData& d) { d._ChargeConfigure[2].time = "12"; }, "_ChargeConfigure row 3 time"},
        {"skill cost", [](TankGameData& d) { d._SkillLevelUpCostConfig[3].CoinCost = "cheap"; }, "CoinCost"},
        {"speed term", [](TankGameData& d) { d._SpeedConfigure.back().b = "0.3"; }, "a - 30 b"},
        {"last-row table empty", [](TankGameData& d) { d._BattleDistance.clear(); }, "_BattleDistance: needs"},
        {"profile missing", [](TankGameData& d) { d._AIInfoConfigure.pop_back(); }, "no profile \"AI_35\""},
        {"profile key", [](TankGameData& d) { d._AIInfoConfigure[0].hurtNum = "99"; }, "hurtNum: \"99\""},
        {"tank asset", [](TankGameData& d) { d._AIInfoConfigure[6].tankAsset = "1,2"; }, "tankAsset: \"1,2\""},
        {"population count", [](TankGameData& d) { d._AIConfigure[0].AI_3 = "120"; }, "outside 0..99"},
        {"population range", [](TankGameData& d) { d._AIInitConfigure[1].playerLevel = "4..8"; }, "\"4..8\""},
        {"level gap", [](TankGameData& d) { d._AIInitConfigure[1].playerLevel = "5-8"; },
         "mode 0 has no row for player level 4"},
        {"update profile", [](TankGameData& d) { d._AIInitConfigure[0].aiUpdateConfig += "|AI_36"; },
         "\"AI_36\" is no profile"},
        {"few names", [](TankGameData& d) { d._NameConfigure.resize(8); }, "distinct names"},
        {"kill gap", [](TankGameData& d) { d._GameOverKillBonusConfigure[2].minKill = "4"; }, "minKill: expected 3"},
        {"no open end", [](TankGameData& d) { d._GameOverKillBonusConfigure.back().maxKill = "40"; }, "open-ended"},
        {"rank rows", [](TankGameData& d) { d._LevelRankSkillConfig.resize(1); }, "at least two rows"},
        {"sign-in twice", [](TankGameData& d) { d._SignAwardConfigure[1].Day = "1"; }, "day 1 has 2 rows"},
        {"sign-in kind", [](TankGameData& d) { d._SignAwardConfigure[0].AwardType = "coin"; }, "AwardType: \"coin\""},
        {"tiers out of order", [](TankGameData& d) { d._AchievementGameCountConfigure[2].Target = "3"; },
         "Target: not ascending"},
        {"award unknown tank", [](TankGameData& d) { d._AchievementKillCountConfigure[0].Award_TankID = "8001"; },
         "tank 8001 has no _FreePlayConfigure row"},
        {"starting tank", [](TankGameData& d) { d._FreePlayConfigure.erase(d._FreePlayConfigure.begin() + 2); },
         "tank 1003"},
        {"trial of the starter", [](TankGameData& d) { d._DemoGiftConfig.push_back({"1003"}); },
         "starting tank cannot"},
        {"zone grows", [](TankGameData& d) { d._BattleConfigure[2].length = "210"; }, "length: must shrink"},
        {"late warning", [](TankGameData& d) { d._BattleConfigure[0].callTime = "90"; }, "callTime: the warning"},
        {"zone index gap", [](TankGameData& d) { d._BattleConfigure[1].index = "3"; }, "index: \"3\", expected 2"},
        {"air drop count", [](TankGameData& d) { d._BattleAirdropConfigure[0].refreshCount = "1"; }, "at least 2"},
        {"upgrade rows", [](TankGameData& d) { d._Tank4UpgradeConfig.pop_back(); }, "_Tank4UpgradeConfig: 29 rows"},
        {"upgrade time", [](TankGameData& d) { d._Tank2UpgradeConfig[3].consumeTime = "0"; },
         "consumeTime: must be above 0"},
        {"reduce percent", [](TankGameData& d) { d._Tank7UpgradeConfig[0].reducePercent = "25"; }, "reducePercent"},
        {"task id", [](TankGameData& d) { std::swap(d._TaskConfigs[0], d._TaskConfigs[1]); }, "_TaskConfigs row 1 id"},
        {"task currencies", [](TankGameData& d) { d._TaskConfigs[0].reward3 = "1|5"; }, "mix coins and gems"},
        {"chest form", [](TankGameData& d) { d._TotalTaskConfigs[2].reward5 = "1|40,2|4001"; }, "reward5"},
        {"box missing", [](TankGameData& d) { d._BoxConfigs.pop_back(); }, "no box \"3\""},
        {"first level exp", [](TankGameData& d) { d._LevelExpConfig[0].exp = "10"; }, "must be \"0\""},
        {"reachable end", [](TankGameData& d) { d._LevelExpConfig.back().exp = "500"; }, "out of reach"},
        {"head reward", [](TankGameData& d) { d._LevelRewardConfig[3].rewardValue = "10006"; }, "head 10003"},
        {"locked head", [](TankGameData& d) { d._LevelSkinConfigure[0].state = "1"; }, "only 10003, 10004 and 10005"},
        {"double kill", [](TankGameData& d) { d._DoubleKillConfig[1].skillValue = "2"; },
         "row 2 skillValue: 2 twice (first in row 1, which counts)"},
        {"streak count missing", [](TankGameData& d) { d._DoubleKillConfig.pop_back(); }, "no row for streak count 5"},
        {"streak window", [](TankGameData& d) { d._DoubleKillConfig[0].skillTime = "ten"; }, "skillTime: \"ten\""},
        {"spawn id", [](TankGameData& d) { d._zombieSpawnConfigs[0].id = "1012"; }, "id: expected 1011"},
        {"spawn lists", [](TankGameData& d) { d._zombieSpawnConfigs[0].counts += ",4"; }, "differ in length"},
        {"unknown zombie", [](TankGameData& d) { d._zombieSpawnConfigs[0].zombieIds = "77"; }, "zombie 77 has no row"},
        {"zombie id too big", [](TankGameData& d) { d._zombieConfigs[0].id = "30000"; }, "too large"},
        {"drop pool", [](TankGameData& d) { d._zombieConfigs[0].dropPoolId = "9"; }, "dropPoolId: \"9\""},
        {"tank base", [](TankGameData& d) { d._tankBaseConfigs[0].id = "2"; }, "_tankBaseConfigs: no row \"1\""},
        {"tower firing period a fraction", [](TankGameData& d) { d._idleTDTankConfigs[0].frequency = "1.12"; },
         "_idleTDTankConfigs row 1 frequency: \"1.12\" is not an integer"},
        {"tower shell kind", [](TankGameData& d) { d._idleTDTankConfigs[0].shellType = "5"; }, "no shell kind"},
        {"text missing",
         [](TankGameData& d) { std::erase_if(d._TextConfig, [](const TextConfig& t) { return t.ID == "197"; }); },
         "text \"197\" is not in _TextConfig"},
        {"placeholder lost",
         [](TankGameData& d) {
             // Looks the row up by ID, so the case does not depend on where the text stands in the
             // table. Only the German cell loses its "{0}"; the expected line therefore has to
             // name both the ID and the language.
             for (auto& t : d._TextConfig) {
                 if (t.ID == "175") t.German = "Stufe";
             }
         },
         "_TextConfig 175 German: lacks \"{0}\""},
        {"tip slots", [](TankGameData& d) { d._TipsByOrder[1].style = "3"; }, "has 3 parts for style 3"},
        {"duplicate text", [](TankGameData& d) { d._TextConfig.push_back(d._TextConfig.front()); }, "appears twice"},
        {"empty translation", [](TankGameData& d) { d._TextConfig[4].Korean.clear(); }, "Korean: empty"},
    };
    for (const Case& c : cases) {
        // A new copy for each case keeps the faults apart. Shipped() is shared with the other
        // tests, and damage left in it would show up in their reports.
        TankGameData copy = Shipped();
        c.damage(copy);
        const std::string report = Joined(GameDataLint::Check(copy));
        // Prints the case name and the whole report on failure, which shows whether the rule
        // stayed silent or just used other words.
        EXPECT_NE(report.find(c.expected), std::string::npos) << c.name << ":\n" << report;
    }
}

// The toast fills "{0}" by plain replacement, so any other brace would be shown as it stands.
TEST(GameDataLint, TextBracesArePlaceholdersOnly) {
    // Puts one text into a single French cell and states which brace, if any, has to be reported.
    struct Case {
        const char* cell;
        const char* expected;  // empty: no brace problem
    };
    // Digits between the braces make a placeholder, with more than one digit allowed, as in
    // "{12}". Positions are byte offsets from 0: in "Level {0" the brace follows five letters and
    // a space, so it is byte 6, while in "Level 0} {0}" the stray closing brace is byte 7. In
    // "{0}{{0}}" the first three bytes form a valid placeholder, so the report points at byte 3.
    const Case cases[] = {
        {"Level {0}", ""},
        {"{0}/{1} and {12}", ""},
        {"Level {0", "French: brace at byte 6"},
        {"Level { 0}", "French: brace at byte 6"},
        {"Level {}", "French: brace at byte 6"},
        {"Level {x}", "French: brace at byte 6"},
        {"Level 0} {0}", "French: brace at byte 7"},
        {"{0}{{0}}", "French: brace at byte 3"},
    };
    for (const Case& c : cases) {
        TankGameData copy = Shipped();
        for (auto& t : copy._TextConfig) {
            // Text 175 normally carries a "{0}", as the lost placeholder case above shows, so
            // other rules may also complain about some of these cells. The checks below therefore
            // look at the brace message alone.
            if (t.ID == "175") t.French = c.cell;
        }
        const std::string report = Joined(GameDataLint::Check(copy));
        if (*c.expected) {
            // Adds the table and the ID to the expected text, so that a brace reported for some
            // other row cannot satisfy the case.
            const std::string line = std::string("_TextConfig 175 ") + c.expected;
            EXPECT_NE(report.find(line), std::string::npos) << c.cell << ":\n" << report;
        } else {
            // Searches for the bare word instead of demanding an empty report, because a cell such
            // as "{0}/{1} and {12}" may differ from its other languages in its placeholders.
            EXPECT_EQ(report.find("brace"), std::string::npos) << c.cell << ":\n" << report;
        }
    }
}

// Covers the command in three steps: status 0 on the shipped data, status 1 on a damaged table,
// and the flag that asks for the check.
TEST(GameDataCheck, ReportsAndExitStatus) {
    std::ostringstream clean;
    EXPECT_EQ(RunGameDataCheck(clean), 0) << clean.str();
    EXPECT_NE(clean.str().find("94 tables"), std::string::npos);

    std::ostringstream damaged;
    // Replaces one table with a file that is well formed but has no rows. It gets through the
    // parser, so the failure has to come from the lint rules and not from the loader.
    const AssetTextReader reader = [](std::string_view path) -> std::optional<std::string> {
        if (path == "gamedata/62__BattleAirdropConfigure.json") {
            return std::string(R"({"fields": ["num", "refreshTime", "refreshCount", "maxCount"], "rows": []})");
        }
        // The other files still come from the shipped assets, which keeps the fault limited to
        // this table.
        return ReadGameAssetText(path);
    };
    EXPECT_EQ(RunGameDataCheck(damaged, reader), 1);
    EXPECT_NE(damaged.str().find("_BattleAirdropConfigure: no row \"1\""), std::string::npos) << damaged.str();

    core::FlagRegistry flags;
    bool requested = false;
    RegisterGameDataFlags(flags, &requested);
    // The first entry is the program name, as in main, so the count of 2 passed to Parse covers a
    // single real flag.
    const char* argv[] = {"tank-arena", "--check-data"};
    // Parsing the flag must not end the program by itself. It sets the bool whose address was
    // registered, and the caller acts on that.
    EXPECT_FALSE(flags.Parse(2, argv).ShouldExit());
    EXPECT_TRUE(requested);
}

// What an author sees when a translation was forgotten: the check fails and names the cell.
TEST(GameDataCheck, FailsOnACellLeftInEnglish) {
    const AssetTextReader reader = [](std::string_view path) -> std::optional<std::string> {
        std::optional<std::string> text = ReadGameAssetText(path);
        // Passes the other files through untouched, and a failed read as well, so that the parse
        // below has a text to work on.
        if (path != "gamedata/21__TextConfig.json" || !text) return text;
        nlohmann::json table = nlohmann::json::parse(*text);
        const auto& fields = table["fields"];
        // Finds a column's position by its name in the "fields" list, so the test keeps working
        // when language columns are moved. The ID is the exception: the loop below expects it in
        // the first column.
        const auto column = [&](const char* name) {
            return std::find(fields.begin(), fields.end(), name) - fields.begin();
        };
        for (auto& row : table["rows"]) {
            // Makes the Thai cell equal to the English one, which is how a forgotten translation
            // looks to the check. The cell is neither empty nor malformed, so those rules have
            // nothing to report.
            if (row[0] == "197") row[column("Thai")] = row[column("English")];
        }
        return table.dump();
    };
    std::ostringstream out;
    EXPECT_EQ(RunGameDataCheck(out, reader), 1);
    EXPECT_NE(out.str().find("_TextConfig 197 Thai: still the English text"), std::string::npos) << out.str();
    EXPECT_NE(out.str().find("1 problem(s)"), std::string::npos) << out.str();
}
