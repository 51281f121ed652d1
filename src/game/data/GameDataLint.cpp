/*
 * Checks the configuration tables against the rules the game relies on and returns lines of text
 * that name the breaches. A Linter is built for one call, runs its checks in a fixed order and
 * collects the lines; a bad cell does not stop it, so one run shows an author many problems. Cells
 * are text, and small helpers parse them, report a failure and hand back an optional that later
 * rules test before comparing. Two results pass between checks: the largest AI population, which
 * sets how many names are needed, and the text IDs gathered from the tank rows.
 */
#include "game/data/GameDataLint.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <map>
#include <set>
#include <sstream>

#include "game/data/ConfigParse.h"
#include "game/data/DoubleKillWindows.h"
#include "game/data/TextTableLint.h"
#include "platform/core/Log.h"

using configparse::FormatInt;
using configparse::ParseBool;
using configparse::ParseFloat;
using configparse::ParseInt;

namespace {

// The 19 in-match upgrades, exactly as the level-up offers must name them.
const std::set<std::string> kSkillTypeNames = {"Health",      "Attack",     "MoveSpeed",
                                               "AttackSpeed", "ShootRange", "ShellSpeed",
                                               "BagCount",    "Crit",       "AttenuationCoefficient",
                                               "AttackRange", "Through",    "Elastic",
                                               "Missile",     "Shell",      "Shotgun",
                                               "speedUp",     "Shield",     "Charge",
                                               "xuliFire"};

// Zone() takes this as the length before stage one, so the first stage must be smaller than it,
// just as a later stage must be smaller than the one before.
constexpr double kStartRadius = 282.8;   // the radius of the circle a match starts with
// Compared with the spawn coefficient times the lowest skin factor: 1.5 x 0.8 = 1.2 passes, while
// 1.5 x 0.7 = 1.05 is reported.
constexpr float kMinAttenuation = 1.1f;  // hit damage keeps a margin at full range
constexpr float kMinInterval = 0.05f;    // seconds between shots, at the very fastest

// Where a brace stands outside a "{0}"-style placeholder (an opening brace, digits,
// a closing brace), or npos. The toast replaces "{0}" as plain text, so "{ 0}" or a
// lone brace would reach the player as it stands.
std::size_t StrayBrace(std::string_view text) {
    // "Hit {0}" and "{12}" pass. "{}" and "{0" return 0, the place of the opening brace, and "a}"
    // returns 1.
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '}') return i;
        if (text[i] != '{') continue;
        std::size_t end = i + 1;
        while (end < text.size() && text[end] >= '0' && text[end] <= '9') ++end;
        // The test for the end of the text comes before text[end] is read, so an unclosed "{0"
        // does not read past the last character.
        if (end == i + 1 || end == text.size() || text[end] != '}') return i;
        // Lands on the closing brace, and the loop's ++i steps past it; otherwise the test for '}'
        // above would report the end of a good placeholder.
        i = end;
    }
    return std::string_view::npos;
}

// Cuts at the separator and keeps empty parts: "a||b" at "|" gives "a", "" and "b". The result
// holds at least one part even for an empty text, which callers rely on when they take the first
// part without asking. The separator is matched as a whole, as a multi-byte mark such as "、"
// needs, and must not be empty, or start would never move on.
std::vector<std::string> Split(const std::string& text, const std::string& separator) {
    std::vector<std::string> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(separator, start);
        parts.push_back(text.substr(start, at == std::string::npos ? std::string::npos : at - start));
        if (at == std::string::npos) break;
        start = at + separator.size();
    }
    return parts;
}

// One pass over one set of tables. It keeps a reference to the data, so the tables must outlive
// it, and its check methods share the problem list and the two values gathered on the way.
class Linter {
public:
    explicit Linter(const TankGameData& data) : d_(data) {}

    // The order matters in two places: Profiles works out maxPopulation_ before Names sizes the
    // name pool by it, and Tanks fills contentTexts_ before Texts looks those IDs up. The other
    // way round, the later checks would work with 0 and with an empty set and miss problems.
    // problems_ is moved out at the end, so a Linter is good for one Run.
    std::vector<std::string> Run() {
        LogicTable();
        Maps();
        UpSkill();
        LevelTables();
        LastRowTables();
        Profiles();
        Names();
        Ranges();
        SignInAndAchievements();
        Tanks();
        Zone();
        Upgrades();
        TasksAndBoxes();
        PlayerLevels();
        TowerDefence();
        Texts();
        return std::move(problems_);
    }

private:
    template <class... Args>
    void Fail(const Args&... args) {
        problems_.push_back(core::Str(args...));
    }

    // Reports a cell that is not a whole number and passes the empty optional on. Callers test the
    // result before they apply a range rule, so an unreadable cell is not judged as out of range
    // as well. r counts from 0 and the message from 1: r = 4 reads "row 5".
    std::optional<int> Int(std::string_view table, std::size_t r, std::string_view column, const std::string& cell) {
        auto v = ParseInt(cell);
        if (!v) Fail(table, " row ", r + 1, " ", column, ": \"", cell, "\" is not an integer");
        return v;
    }
    std::optional<float> Real(std::string_view table, std::size_t r, std::string_view column, const std::string& cell) {
        auto v = ParseFloat(cell);
        if (!v) Fail(table, " row ", r + 1, " ", column, ": \"", cell, "\" is not a number");
        return v;
    }
    // Tests whether the cell could be read, not what it says, so a plain "false" is a good cell
    // here.
    void Flag(std::string_view table, std::size_t r, std::string_view column, const std::string& cell) {
        if (!ParseBool(cell)) Fail(table, " row ", r + 1, " ", column, ": \"", cell, "\" is not true or false");
    }
    void NonEmpty(std::string_view table, std::string_view what, std::size_t size) {
        if (size == 0) Fail(table, ": needs at least one row (", what, ")");
    }

    // Every column of every row parses as a real, except the named ones.
    template <class Row>
    void AllReal(std::string_view table, const std::vector<Row>& rows, std::set<std::string_view> skip) {
        // Goes by the schema, so a column added there is checked without a change here. get_if
        // yields null for a member that is not a plain string, and such a column is passed over. A
        // skipped name that matches no column has no effect, so a renamed column must be renamed
        // in the callers' skip lists too.
        for (std::size_t r = 0; r < rows.size(); ++r) {
            for (const auto& column : ConfigSchema<Row>::Columns()) {
                if (skip.count(column.name)) continue;
                if (auto text = std::get_if<std::string Row::*>(&column.member)) {
                    Real(table, r, column.name, rows[r].*(*text));
                }
            }
        }
    }

    template <class Row>
    const Row* Find(const std::vector<Row>& rows, std::string Row::*key, const std::string& value) {
        // Compares the exact text of the key, so "01" does not match "1". The first match wins
        // when a key is repeated. The pointer leads into the table itself and lives as long as the
        // table does; several callers use it just as a yes or no.
        for (const Row& row : rows) {
            if (row.*key == value) return &row;
        }
        return nullptr;
    }

    // Rows keyed by a level written as decimal text, for every level from..to.
    template <class Row>
    void LevelsPresent(std::string_view table, const std::vector<Row>& rows, std::string Row::*key, int from, int to) {
        // Both ends count, so 1 to 10 asks for ten keys. Rows beyond the range are not reported
        // here.
        for (int level = from; level <= to; ++level) {
            if (!Find(rows, key, FormatInt(level))) Fail(table, ": no row for level \"", level, "\"");
        }
    }

    // Works in three steps: the cells one by one, then the set of levels, then the two meanings of
    // the rows, spawn values in the first and upgrade steps in the rest. The skin factors gathered
    // on the way are handed to FiringInterval, which closes the check.
    void LogicTable() {
        const auto& rows = d_._LogicData;
        std::set<int> levels;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const LogicData& row = rows[r];
            if (auto level = Int("_LogicData", r, "level", row.level)) levels.insert(*level);
            auto exp = Int("_LogicData", r, "Exp", row.Exp);
            if (exp && *exp <= 0) Fail("_LogicData row ", r + 1, " Exp: must be above 0");
            auto bag = Int("_LogicData", r, "BagCount", row.BagCount);
            // Just the spawn row has to hold shots. In the later rows BagCount is an addition, so
            // 0 is fine there and a negative value is refused further down.
            if (r == 0 && bag && *bag <= 0) Fail("_LogicData row 1 BagCount: the spawn magazine must hold shots");
            Flag("_LogicData", r, "Through", row.Through);
            Flag("_LogicData", r, "Elastic", row.Elastic);
        }
        // The three skipped columns were parsed above as integers or flags. Exp and BagCount are
        // not skipped, so an unreadable cell in them gives two lines.
        AllReal("_LogicData", rows, {"level", "Through", "Elastic"});
        // Asks for 31 levels, 0 to 30, in whatever order the rows stand. The levels were gathered
        // as numbers, and an unreadable one was reported and not entered.
        for (int level = 0; level <= 30; ++level) {
            if (!levels.count(level)) Fail("_LogicData: no row for level ", level);
        }
        // Row 0 is what every tank spawns with: its coefficient times any skin
        // factor must stay above 1, since hit damage falls with the share of
        // range flown. Rows 1 to 30 are what an upgrade picked at that level adds.
        std::vector<float> skinAttenuation{1.0f}, skinInterval{1.0f};
        // The 1.0 already in both lists stands for a tank without a skin factor. It also keeps the
        // lists from being empty, which min_element and max_element need before their result may
        // be read.
        for (const auto& skin : d_._TankSkinConfigure) {
            if (auto f = ParseFloat(skin.AttenuationCoefficient)) skinAttenuation.push_back(*f);
            if (auto f = ParseFloat(skin.AttackSpeed)) skinInterval.push_back(*f);
        }
        const float lowestSkin = *std::min_element(skinAttenuation.begin(), skinAttenuation.end());
        if (!rows.empty()) {
            auto base = ParseFloat(rows[0].AttenuationCoefficient);
            if (base && *base * lowestSkin < kMinAttenuation) {
                Fail("_LogicData row 1 AttenuationCoefficient: ", *base, " times the lowest skin factor ", lowestSkin,
                     " is below ", kMinAttenuation);
            }
        }
        // Starts at the second row because the spawn row holds full values: its positive firing
        // interval would be refused as an upgrade.
        for (std::size_t r = 1; r < rows.size(); ++r) {
            const LogicData& row = rows[r];
            for (auto [column, cell] : {std::pair{"Health", &row.Health},
                                        {"Attack", &row.Attack},
                                        {"MoveSpeed", &row.MoveSpeed},
                                        {"ShootRange", &row.ShootRange},
                                        {"ShellSpeed", &row.ShellSpeed},
                                        {"Crit", &row.Crit},
                                        {"AttenuationCoefficient", &row.AttenuationCoefficient},
                                        {"AttackRange", &row.AttackRange},
                                        {"BagCount", &row.BagCount}}) {
                // Parses without reporting, since AllReal has already named an unreadable cell.
                // Zero passes, so an upgrade row may leave a value as it is.
                auto v = ParseFloat(*cell);
                if (v && *v < 0) Fail("_LogicData row ", r + 1, " ", column, ": an upgrade must not take away");
            }
            // AttackSpeed is the time between shots, so its sign runs the other way from the
            // columns above: -0.05 is a gain and 0.05 a loss.
            auto interval = ParseFloat(row.AttackSpeed);
            if (interval && *interval > 0) {
                Fail("_LogicData row ", r + 1, " AttackSpeed: the firing interval upgrade must shorten it (<= 0)");
            }
        }
        FiringInterval(skinInterval);
    }

    // The shortest interval a tank can reach: the spawn interval with the
    // fastest skin and full tank upgrades, every AttackSpeed upgrade on offer
    // taken, and the strongest rapid-fire reduction on top.
    void FiringInterval(const std::vector<float>& skinInterval) {
        // Works out a lower bound by taking the best case of each part on its own, even where no
        // single tank could combine them. Cells that cannot be read are passed over, and without a
        // spawn row or a readable spawn interval there is nothing to work out.
        const auto& rows = d_._LogicData;
        if (rows.empty()) return;
        auto base = ParseFloat(rows[0].AttackSpeed);
        if (!base) return;
        // The factor multiplies an interval, so the fastest skin is the smallest factor and the
        // slowest the largest. The 1.0 put in by LogicTable keeps the first at 1 or below and the
        // second at 1 or above.
        const float fastestSkin = *std::min_element(skinInterval.begin(), skinInterval.end());
        const float slowestSkin = *std::max_element(skinInterval.begin(), skinInterval.end());
        // attackSpeed is a percentage: -20 gives 1 + -20 / 100 = 0.8. The smallest result from the
        // seven tables counts, and a positive percentage changes nothing because the search starts
        // at 1.
        float upgrade = 1.0f;
        for (const auto* table :
             {&d_._Tank1UpgradeConfig, &d_._Tank2UpgradeConfig, &d_._Tank3UpgradeConfig, &d_._Tank4UpgradeConfig,
              &d_._Tank5UpgradeConfig, &d_._Tank6UpgradeConfig, &d_._Tank7UpgradeConfig}) {
            for (const auto& level : *table) {
                if (auto p = ParseFloat(level.attackSpeed)) upgrade = std::min(upgrade, 1.0f + *p / 100.0f);
            }
        }
        // Adds up the AttackSpeed steps of the levels whose offer names that upgrade, as if a
        // player took it each time. A step is negative, so the slowest skin, with the largest
        // factor, makes it cut the most: -0.05 x 1.2 = -0.06.
        float steps = 0.0f;
        for (const auto& offer : d_._UpSkill) {
            if (std::find(offer.skills.begin(), offer.skills.end(), "AttackSpeed") == offer.skills.end()) continue;
            auto level = ParseInt(offer.level);
            for (const auto& row : rows) {
                // The test on level is needed because two empty optionals compare equal: without
                // it an unreadable offer level would match a row whose own level is unreadable.
                if (level && ParseInt(row.level) == level) {
                    if (auto step = ParseFloat(row.AttackSpeed); step && *step < 0) steps += *step * slowestSkin;
                }
            }
        }
        // Kept as a positive number to be taken off. The stronger of the two sources counts, not
        // their sum.
        float buff = 0.0f;
        for (const auto& prop : d_._PropsModleMoreAttack) {
            if (auto b = ParseFloat(prop.AttackSpeed)) buff = std::max(buff, *b);
        }
        for (const auto& drop : d_._BattleMoreAttackConfigure) {
            if (auto b = ParseFloat(drop.AttackSpeed)) buff = std::max(buff, *b);
        }
        // Skin and upgrade scale the spawn interval, while level-ups and rapid fire come off in
        // seconds. Spawn 0.5, skin 0.9, upgrade 0.8, steps -0.1 and buff 0.1 give 0.36 - 0.1 - 0.1
        // = 0.16 s, which passes. With a spawn interval of 0.3 the same parts give 0.216 - 0.2 =
        // 0.016 s, which is reported.
        const float shortest = *base * fastestSkin * upgrade + steps - buff;
        if (shortest < kMinInterval) {
            Fail("_LogicData AttackSpeed: the firing interval can fall to ", shortest, " s (spawn ", *base, ", skin ",
                 fastestSkin, ", upgrades ", upgrade, ", level-ups ", steps, ", rapid fire ", buff,
                 "); keep it at least ", kMinInterval, " s");
        }
    }

    template <class Row>
    void PickupTable(std::string_view table, const std::vector<Row>& rows) {
        // Serves the pick-up tables, which share these four columns under the same names. maxCount
        // may equal bornCount, so 5 and 5 pass while 5 and 4 are reported. The closing AllReal is
        // there for the remaining columns.
        for (std::size_t r = 0; r < rows.size(); ++r) {
            auto born = Int(table, r, "bornCount", rows[r].bornCount);
            auto max = Int(table, r, "maxCount", rows[r].maxCount);
            auto count = Int(table, r, "refreshCount", rows[r].refreshCount);
            auto time = Real(table, r, "refreshTime", rows[r].refreshTime);
            if (born && *born < 1) Fail(table, " row ", r + 1, " bornCount: must be at least 1");
            if (count && *count < 1) Fail(table, " row ", r + 1, " refreshCount: must be at least 1");
            if (born && max && *max < *born) Fail(table, " row ", r + 1, " maxCount: below bornCount");
            if (time && *time <= 0) Fail(table, " row ", r + 1, " refreshTime: must be above 0");
        }
        AllReal(table, rows, {"Num"});
    }

    void Maps() {
        // Map "5" is not asked for. Further rows are allowed, and the loop below checks them like
        // the others.
        for (const char* map : {"1", "2", "3", "4", "6"}) {
            if (!Find(d_._MapConfigure, &MapConfigure::MapNum, map))
                Fail("_MapConfigure: no row for map \"", map, "\"");
        }
        for (std::size_t r = 0; r < d_._MapConfigure.size(); ++r) {
            const MapConfigure& map = d_._MapConfigure[r];
            // found takes the pointer from Find as a yes or no. The test for an empty key stands
            // apart because an empty key would otherwise match a pick-up row whose own key is
            // empty.
            auto check = [&](const char* column, const std::string& key, bool found) {
                if (key.empty() || !found) {
                    Fail("_MapConfigure row ", r + 1, " ", column, ": \"", key, "\" names no row of its pick-up table");
                }
            };
            check("bloodNum", map.bloodNum, Find(d_._BloodConfigure, &BloodConfigure::Num, map.bloodNum));
            check("expNum", map.expNum, Find(d_._ExpConfigure, &ExpConfigure::Num, map.expNum));
            check("mExpNum", map.mExpNum, Find(d_._MExpConfigure, &MExpConfigure::Num, map.mExpNum));
            check("magnetNum", map.magnetNum, Find(d_._Magnet, &Magnet::Num, map.magnetNum));
            if (map.AssetName.empty()) Fail("_MapConfigure row ", r + 1, " AssetName: empty");
        }
        PickupTable("_BloodConfigure", d_._BloodConfigure);
        PickupTable("_ExpConfigure", d_._ExpConfigure);
        PickupTable("_MExpConfigure", d_._MExpConfigure);
        PickupTable("_Magnet", d_._Magnet);
    }

    void UpSkill() {
        // Level 0 is the spawn row of _LogicData and needs no offer. A row with an empty list
        // counts as no offer, and the continue also keeps a null row from being read below.
        for (int level = 1; level <= 30; ++level) {
            const UpgradeSkillData* row = Find(d_._UpSkill, &UpgradeSkillData::level, FormatInt(level));
            if (!row || row->skills.empty()) {
                Fail("_UpSkill: no offer for level ", level);
                continue;
            }
            for (const std::string& name : row->skills) {
                // Names are compared letter by letter, so the small first letters of "speedUp" and
                // "xuliFire" matter.
                if (!kSkillTypeNames.count(name)) {
                    Fail("_UpSkill level ", level, ": \"", name, "\" is not an upgrade name");
                }
                // These two copy the level row's flag: offering a false one is a dud.
                if (name == "Through" || name == "Elastic") {
                    // The search runs to the end, so with a repeated level the last row decides.
                    // An unreadable level gives an empty optional, which never equals a number.
                    const LogicData* levelRow = nullptr;
                    for (const auto& l : d_._LogicData) {
                        if (ParseInt(l.level) == level) levelRow = &l;
                    }
                    const std::string flag =
                        levelRow ? (name == "Through" ? levelRow->Through : levelRow->Elastic) : "";
                    // ParseBool gives an optional, so the comparison with true catches an
                    // unreadable flag as well as a false one.
                    if (ParseBool(flag) != true) {
                        Fail("_UpSkill level ", level, ": offers ", name, " but _LogicData level ", level, " ", name,
                             " is not true");
                    }
                }
            }
        }
    }

    // A timed skill ends inside its cooldown at FPS x trunc(cd - time) passes left: from one second
    // past the cooldown on that is below 0, the count stops at 0 first, and a speed bonus or a
    // shield would never be taken back.
    template <class Row>
    void SkillEffectEnds(std::string_view table, const std::vector<Row>& rows) {
        // trunc cuts towards zero, which puts the limit one full second past the cooldown. With cd
        // 10, a time of 10.5 gives trunc(-0.5), which is not below 0 and passes; a time of 11
        // gives -1 and is reported.
        for (std::size_t r = 0; r < rows.size(); ++r) {
            const auto time = ParseFloat(rows[r].time);
            const auto cd = ParseFloat(rows[r].cd);
            if (!time || !cd) continue;  // reported as not a number
            if (std::trunc(*cd - *time) < 0)
                Fail(table, " row ", r + 1, " time: \"", rows[r].time, "\" reaches the cooldown \"", rows[r].cd,
                     "\" + 1, so the effect would never end");
        }
    }

    void LevelTables() {
        // The tables differ in row type, so the lambda takes the answer from Find and just words
        // the message.
        auto rowOne = [&](std::string_view table, bool present) {
            if (!present) Fail(table, ": no row \"1\"");
        };
        rowOne("_ShellConfigure", Find(d_._ShellConfigure, &ShellConfigure::level, "1"));
        rowOne("_MissileConfigure", Find(d_._MissileConfigure, &MissileConfigure::level, "1"));
        rowOne("_ShootGunConfigure", Find(d_._ShootGunConfigure, &ShootGunConfigure::level, "1"));
        rowOne("_LockCDConfigure", Find(d_._LockCDConfigure, &LockCDConfigure::level, "1"));
        rowOne("_ReLoadConfigure", Find(d_._ReLoadConfigure, &ReLoadConfigure::level, "1"));
        rowOne("_RendererTimeConfigure", Find(d_._RendererTimeConfigure, &RendererTimeConfigure::num, "1"));
        AllReal("_ShellConfigure", d_._ShellConfigure, {"level"});
        AllReal("_MissileConfigure", d_._MissileConfigure, {"level"});
        AllReal("_ShootGunConfigure", d_._ShootGunConfigure, {"level"});
        for (std::size_t r = 0; r < d_._ShootGunConfigure.size(); ++r) {
            // AllReal lets a count of 2.5 through, so the column is parsed again as an integer.
            // The main shell is part of the count, which is why 0 is refused.
            auto count = Int("_ShootGunConfigure", r, "count", d_._ShootGunConfigure[r].count);
            if (count && *count < 1) Fail("_ShootGunConfigure row ", r + 1, " count: at least the main shell");
        }
        for (const auto* table : {&d_._ShellConfigure}) {
            for (std::size_t r = 0; r < table->size(); ++r) {
                // Despite the column's name the value is a share, not a percentage: 0.5 passes, 50
                // is reported.
                auto p = ParseFloat((*table)[r].HurtPercent);
                if (p && (*p <= 0 || *p > 1))
                    Fail("_ShellConfigure row ", r + 1, " HurtPercent: an overlap share in (0, 1]");
            }
        }
        AllReal("_LockCDConfigure", d_._LockCDConfigure, {"level"});
        AllReal("_ReLoadConfigure", d_._ReLoadConfigure, {"level"});
        AllReal("_RendererTimeConfigure", d_._RendererTimeConfigure, {"num"});

        // These tables are looked up by the key "num1" where the ones above use "1"; the two
        // spellings do not stand in for each other.
        auto num1 = [&](std::string_view table, bool present) {
            if (!present) Fail(table, ": no row \"num1\"");
        };
        num1("_ReviveBuffConfigure", Find(d_._ReviveBuffConfigure, &ReviveBuffConfigure::num, "num1"));
        num1("_PropsModleHealth", Find(d_._PropsModleHealth, &PropsModleHealth::num, "num1"));
        num1("_PropsModleBrambles", Find(d_._PropsModleBrambles, &PropsModleBrambles::num, "num1"));
        num1("_PropsModleMine", Find(d_._PropsModleMine, &PropsModleMine::num, "num1"));
        num1("_PropsModleGrass", Find(d_._PropsModleGrass, &PropsModleGrass::num, "num1"));
        num1("_PropsModleMoreAttack", Find(d_._PropsModleMoreAttack, &PropsModleMoreAttack::num, "num1"));
        AllReal("_ReviveBuffConfigure", d_._ReviveBuffConfigure, {"num"});
        AllReal("_PropsModleHealth", d_._PropsModleHealth, {"num"});
        AllReal("_PropsModleBrambles", d_._PropsModleBrambles, {"num"});
        AllReal("_PropsModleMine", d_._PropsModleMine, {"num"});
        AllReal("_PropsModleGrass", d_._PropsModleGrass, {"num"});
        AllReal("_PropsModleMoreAttack", d_._PropsModleMoreAttack, {"num"});

        // Asks for the 30 level keys first; the loop after it parses Exp in further rows too.
        LevelsPresent("_DeathExpConfigure", d_._DeathExpConfigure, &DeathExpConfigure::level, 1, 30);
        for (std::size_t r = 0; r < d_._DeathExpConfigure.size(); ++r) {
            Int("_DeathExpConfigure", r, "Exp", d_._DeathExpConfigure[r].Exp);
        }
        LevelsPresent("_SpeedUpConfigure", d_._SpeedUpConfigure, &SpeedUpConfigure::level, 1, 10);
        LevelsPresent("_ShieldConfigure", d_._ShieldConfigure, &ShieldConfigure::level, 1, 10);
        LevelsPresent("_XuliFireConfigure", d_._XuliFireConfigure, &XuliFireConfigure::level, 1, 10);
        LevelsPresent("_ChargeConfigure", d_._ChargeConfigure, &ChargeConfigure::level, 1, 10);
        // With nothing skipped, the level column has to be a number as well, so a further row
        // keyed by a word is reported.
        AllReal("_SpeedUpConfigure", d_._SpeedUpConfigure, {});
        AllReal("_ShieldConfigure", d_._ShieldConfigure, {});
        AllReal("_XuliFireConfigure", d_._XuliFireConfigure, {});
        AllReal("_ChargeConfigure", d_._ChargeConfigure, {});
        SkillEffectEnds("_SpeedUpConfigure", d_._SpeedUpConfigure);
        SkillEffectEnds("_ShieldConfigure", d_._ShieldConfigure);
        SkillEffectEnds("_ChargeConfigure", d_._ChargeConfigure);

        for (const char* code : {"XvLi", "JiaSu", "HuDun", "ChongFeng"}) {
            // Level 1 needs no cost row. The keys run from "XvLi2" to "ChongFeng10": four codes
            // times nine levels make 36. A cost that is unreadable, zero or negative gets the same
            // message.
            for (int level = 2; level <= 10; ++level) {
                const std::string key = core::Str(code, level);
                const SkillLevelUpCostConfig* row =
                    Find(d_._SkillLevelUpCostConfig, &SkillLevelUpCostConfig::SkillLevel, key);
                if (!row) {
                    Fail("_SkillLevelUpCostConfig: no row \"", key, "\"");
                } else if (auto cost = ParseInt(row->CoinCost); !cost || *cost <= 0) {
                    Fail("_SkillLevelUpCostConfig row \"", key, "\" CoinCost: \"", row->CoinCost,
                         "\" is not a positive integer");
                }
            }
        }
    }

    void LastRowTables() {
        // The last row of these tables is the one in use, so one row is enough, more are allowed,
        // and an empty table would leave nothing to read.
        NonEmpty("_CameraConfigure", "last row used", d_._CameraConfigure.size());
        NonEmpty("_VolumeConfigure", "last row used", d_._VolumeConfigure.size());
        NonEmpty("_SpeedConfigure", "last row used", d_._SpeedConfigure.size());
        NonEmpty("_GameOverLevelBonusConfigure", "last row used", d_._GameOverLevelBonusConfigure.size());
        NonEmpty("_InvincibleConfigure", "last row used", d_._InvincibleConfigure.size());
        NonEmpty("_SpikeConfigure", "last row used", d_._SpikeConfigure.size());
        NonEmpty("_TipsTime", "last row used", d_._TipsTime.size());
        NonEmpty("_AchievementNameConfigure", "last row used", d_._AchievementNameConfigure.size());
        NonEmpty("_BattleDistance", "last row used", d_._BattleDistance.size());
        NonEmpty("_BattleThrounghConfigure", "last row used", d_._BattleThrounghConfigure.size());
        NonEmpty("_BattleReboundConfigure", "last row used", d_._BattleReboundConfigure.size());
        NonEmpty("_BattleViewConfigure", "last row used", d_._BattleViewConfigure.size());
        NonEmpty("_BattleShootRangeConfigure", "last row used", d_._BattleShootRangeConfigure.size());
        NonEmpty("_BattleBulletSpeedConfigure", "last row used", d_._BattleBulletSpeedConfigure.size());
        NonEmpty("_BattleGrassConfigure", "last row used", d_._BattleGrassConfigure.size());
        NonEmpty("_BattleBloodConfigure", "last row used", d_._BattleBloodConfigure.size());
        NonEmpty("_BattleMoreAttackConfigure", "last row used", d_._BattleMoreAttackConfigure.size());
        NonEmpty("_BattlePetrifactionConfigure", "last row used", d_._BattlePetrifactionConfigure.size());
        AllReal("_CameraConfigure", d_._CameraConfigure, {});
        AllReal("_VolumeConfigure", d_._VolumeConfigure, {});
        AllReal("_GameOverLevelBonusConfigure", d_._GameOverLevelBonusConfigure, {});
        AllReal("_InvincibleConfigure", d_._InvincibleConfigure, {});
        AllReal("_SpikeConfigure", d_._SpikeConfigure, {});
        AllReal("_TipsTime", d_._TipsTime, {});
        AllReal("_BattleDistance", d_._BattleDistance, {});
        if (!d_._SpeedConfigure.empty()) {
            // Just the last row is parsed, as it is the one in use. The test for an empty table
            // guards size() - 1, which is unsigned and would wrap round to a huge index.
            const std::size_t r = d_._SpeedConfigure.size() - 1;
            auto a = Real("_SpeedConfigure", r, "a", d_._SpeedConfigure[r].a);
            auto b = Real("_SpeedConfigure", r, "b", d_._SpeedConfigure[r].b);
            // With a = 5 and b = 0.1, level 30 is left with 5 - 3 = 2 and passes; with b = 0.2 it
            // comes to -1 and is reported.
            if (a && b && *a - 30 * *b <= 0)
                Fail("_SpeedConfigure: a - 30 b must stay above 0 so level 30 still moves");
        }
    }

    void Profiles() {
        // The keys "AI_1" to "AI_35" must be there. Further profiles are allowed and go through
        // the checks below.
        for (int k = 1; k <= 35; ++k) {
            if (!Find(d_._AIInfoConfigure, &AIInfoConfigure::level, core::Str("AI_", k))) {
                Fail("_AIInfoConfigure: no profile \"AI_", k, "\"");
            }
        }
        for (std::size_t r = 0; r < d_._AIInfoConfigure.size(); ++r) {
            const AIInfoConfigure& p = d_._AIInfoConfigure[r];
            // Refuses an empty key as well as one that matches nothing, since an empty key could
            // match a row whose own key is empty. The message names the profile by its key, not by
            // a row number.
            auto key = [&](const char* column, const std::string& value, bool found) {
                if (value.empty() || !found)
                    Fail("_AIInfoConfigure ", p.level, " ", column, ": \"", value, "\" names no row");
            };
            key("area", p.area, Find(d_._AIAreaConfigure, &AIAreaConfigure::area, p.area));
            key("followAttack", p.followAttack,
                Find(d_._AIFollowAttackConfigure, &AIFollowAttackConfigure::followAttack, p.followAttack));
            key("escape", p.escape, Find(d_._AIEscapeConfigure, &AIEscapeConfigure::escape, p.escape));
            key("findBlood", p.findBlood, Find(d_._AIFindBlood, &AIFindBlood::findBlood, p.findBlood));
            key("timeNum", p.timeNum,
                Find(d_._AIDelayedLockTimeConfigure, &AIDelayedLockTimeConfigure::timeNum, p.timeNum));
            // The key column on the other side is called hurt, not hurtNum, and the AllReal call
            // below skips it under that name.
            key("hurtNum", p.hurtNum, Find(d_._AIHurtConfigure, &AIHurtConfigure::hurt, p.hurtNum));
            key("battle", p.battle, Find(d_._AIBattleConfigure, &AIBattleConfigure::battle, p.battle));
            Flag("_AIInfoConfigure", r, "findExp", p.findExp);
            Flag("_AIInfoConfigure", r, "useSkill", p.useSkill);
            Real("_AIInfoConfigure", r, "bloodPercent", p.bloodPercent);
            Real("_AIInfoConfigure", r, "addExp", p.addExp);
            if (!TankAssetValid(p.tankAsset)) {
                Fail("_AIInfoConfigure ", p.level, " tankAsset: \"", p.tankAsset,
                     "\" is neither tank1..tank9 nor numbers 1..9 joined by \"、\"");
            }
        }
        AllReal("_AIAreaConfigure", d_._AIAreaConfigure, {"area"});
        AllReal("_AIFollowAttackConfigure", d_._AIFollowAttackConfigure, {"followAttack"});
        AllReal("_AIEscapeConfigure", d_._AIEscapeConfigure, {"escape"});
        AllReal("_AIFindBlood", d_._AIFindBlood, {"findBlood"});
        AllReal("_AIDelayedLockTimeConfigure", d_._AIDelayedLockTimeConfigure, {"timeNum"});
        AllReal("_AIHurtConfigure", d_._AIHurtConfigure, {"hurt"});
        AllReal("_AIBattleConfigure", d_._AIBattleConfigure, {"battle"});

        // Populations: counts 0..99 per profile.
        for (std::size_t r = 0; r < d_._AIConfigure.size(); ++r) {
            // total adds up the counts of one population over the columns other than its key:
            // cells of 5, 10 and 14 make 29. A count outside 0..99 is reported and still added,
            // and an unreadable one adds nothing. The largest total is kept for Names.
            const AIConfigure& row = d_._AIConfigure[r];
            int total = 0;
            for (const auto& column : ConfigSchema<AIConfigure>::Columns()) {
                if (column.name == "config") continue;
                // std::get throws if the member is not a plain string, so AIConfigure has to keep
                // its count columns as strings.
                const std::string& cell = row.*std::get<std::string AIConfigure::*>(column.member);
                auto n = Int("_AIConfigure", r, column.name, cell);
                if (n && (*n < 0 || *n > 99))
                    Fail("_AIConfigure row ", r + 1, " ", column.name, ": ", *n, " is outside 0..99");
                if (n) total += *n;
            }
            maxPopulation_ = std::max(maxPopulation_, total);
        }

        // Which population applies: every mode's rows cover all player levels.
        const auto& init = d_._AIInitConfigure;
        NonEmpty("_AIInitConfigure", "the last row is the catch-all", init.size());
        // The top level comes from the player level table, so adding levels there also asks for
        // wider ranges here.
        const int topLevel = TopPlayerLevel();
        // Game mode to the level ranges its rows cover. The last row is kept out because it is the
        // catch-all: counting it would hide a gap in the rows meant for a mode.
        std::map<int, std::vector<std::pair<int, int>>> coverage;
        for (std::size_t r = 0; r < init.size(); ++r) {
            const AIInitConfigure& row = init[r];
            auto mode = Int("_AIInitConfigure", r, "gameMode", row.gameMode);
            // The range must split into exactly two parts: "1-10" gives 1 and 10, while "-1-5"
            // gives three parts and is refused. Equal ends such as "7-7" are allowed.
            const auto bounds = Split(row.playerLevel, "-");
            std::optional<int> low, high;
            if (bounds.size() == 2) {
                low = ParseInt(bounds[0]);
                high = ParseInt(bounds[1]);
            }
            if (!low || !high || *low > *high) {
                Fail("_AIInitConfigure row ", r + 1, " playerLevel: \"", row.playerLevel, "\" is not a range \"a-b\"");
            } else if (mode && r + 1 < init.size()) {
                // Here low and high are known to be set and in order. A row whose mode could not
                // be read has been reported by Int and covers nothing.
                coverage[*mode].emplace_back(*low, *high);
            }
            if (!Find(d_._AIConfigure, &AIConfigure::config, row.aiConfig)) {
                Fail("_AIInitConfigure row ", r + 1, " aiConfig: \"", row.aiConfig, "\" names no population");
            }
            if (row.aiUpdateConfig.empty()) Fail("_AIInitConfigure row ", r + 1, " aiUpdateConfig: empty");
            // An empty cell still splits into one empty part, so the profile lookup runs for it as
            // well as the test above.
            for (const std::string& profile : Split(row.aiUpdateConfig, "|")) {
                if (!Find(d_._AIInfoConfigure, &AIInfoConfigure::level, profile)) {
                    Fail("_AIInitConfigure row ", r + 1, " aiUpdateConfig: \"", profile, "\" is no profile");
                }
            }
        }
        // Goes up through the levels and leaves a mode at its first gap, so a mode without rows
        // gives one line and not one per level. coverage[mode] creates an empty list for a mode
        // that no row names, which then fails at level 1. Ranges may overlap and stand in any
        // order: 8-20 and 1-10 together cover 1 to 20.
        for (int mode : {0, 1, 2}) {
            for (int level = 1; level <= topLevel; ++level) {
                const auto& ranges = coverage[mode];
                const bool covered = std::any_of(ranges.begin(), ranges.end(), [&](auto range) {
                    return range.first <= level && level <= range.second;
                });
                if (!covered) {
                    Fail("_AIInitConfigure: mode ", mode, " has no row for player level ", level);
                    break;
                }
            }
        }
    }

    // Two forms pass: "tank" with one digit from 1 to 9, or such digits joined by "、". So "tank3"
    // and "1、4、9" are good, while "tank10", "0" and "1、12" are not. An empty text splits into one
    // empty part, whose size is not 1, and is refused.
    static bool TankAssetValid(const std::string& asset) {
        // The size is tested first so that asset[4] is within the text; rfind at position 0 asks
        // whether the text starts with "tank".
        if (asset.size() == 5 && asset.rfind("tank", 0) == 0 && asset[4] >= '1' && asset[4] <= '9') return true;
        const auto parts = Split(asset, "、");
        for (const std::string& part : parts) {
            if (part.size() != 1 || part[0] < '1' || part[0] > '9') return false;
        }
        return !parts.empty();
    }

    // Starts from 1, so level 1 must be covered even when the level table is empty or unreadable.
    // The largest level counts, wherever its row stands.
    int TopPlayerLevel() const {
        int top = 1;
        for (const auto& row : d_._LevelExpConfig) {
            if (auto level = ParseInt(row.level)) top = std::max(top, *level);
        }
        return top;
    }

    void Names() {
        const auto& names = d_._NameConfigure;
        // The first and last rows do not count as names to hand out, so three rows are the fewest
        // that leave one. The return skips the cell checks below as well.
        if (names.size() < 3) {
            Fail("_NameConfigure: needs at least three rows");
            return;
        }
        // A set, so a name that appears twice counts once towards the number needed.
        std::set<std::string> handedOut;
        for (std::size_t r = 1; r + 1 < names.size(); ++r) handedOut.insert(names[r].RangeName);
        // "Clearly more": half as many again as the largest population.
        const std::size_t needed = static_cast<std::size_t>(maxPopulation_) * 3 / 2 + 1;
        // A largest population of 29 needs 29 x 3 / 2 = 43 in whole numbers, plus 1, so 44 names.
        // The figure comes from Profiles; before that has run it would be 0 and one name would do.
        if (handedOut.size() < needed) {
            Fail("_NameConfigure: ", handedOut.size(), " distinct names between the first and last rows, need ", needed,
                 " for a population of ", maxPopulation_);
        }
        for (std::size_t r = 0; r < names.size(); ++r) {
            const std::string& c = names[r].Country;
            // A country's name, the one its flag ships under (the label never builds a path from it).
            const bool name = !c.empty() && c.find_first_of("/\\.") == std::string::npos;
            if (!name) Fail("_NameConfigure row ", r + 1, " Country: \"", c, "\" is not a country name");
            if (names[r].RangeName.empty()) Fail("_NameConfigure row ", r + 1, " RangeName: empty");
        }
    }

    void Ranges() {
        const auto& bonus = d_._GameOverKillBonusConfigure;
        // The kill count the next row must start at, which rules out gaps and overlaps: for the
        // rows 0-2, 3-5 and 6-max it goes 0, 3, 6. An unreadable maxKill leaves it unchanged, so
        // the following row is then measured against the older value.
        int expected = 0;
        for (std::size_t r = 0; r < bonus.size(); ++r) {
            const auto& row = bonus[r];
            auto low = Int("_GameOverKillBonusConfigure", r, "minKill", row.minKill);
            Int("_GameOverKillBonusConfigure", r, "coin", row.coin);
            if (low && *low != expected)
                Fail("_GameOverKillBonusConfigure row ", r + 1, " minKill: expected ", expected);
            const bool last = r + 1 == bonus.size();
            // The open-ended row holds the word "max" and must not reach the integer parse below,
            // which would report it.
            if (row.maxKill == "max") {
                if (!last) Fail("_GameOverKillBonusConfigure row ", r + 1, ": only the last row may be open-ended");
                continue;
            }
            auto high = Int("_GameOverKillBonusConfigure", r, "maxKill", row.maxKill);
            if (low && high && *high < *low) Fail("_GameOverKillBonusConfigure row ", r + 1, ": maxKill below minKill");
            if (high) expected = *high + 1;
            // Open-ended rows have left the loop body by now, so a last row that gets here closes
            // the table with a limit.
            if (last) Fail("_GameOverKillBonusConfigure: the last row must be open-ended (\"max\")");
        }
        NonEmpty("_GameOverKillBonusConfigure", "kill ranges", bonus.size());

        const auto& kills = d_._LevelExpSkillConfig;
        if (kills.size() < 2) Fail("_LevelExpSkillConfig: needs thresholds and a catch-all last row");
        // The last threshold that could be read. The catch-all row is parsed but not compared, so
        // its count may be smaller than the one above it.
        std::optional<int> previous;
        for (std::size_t r = 0; r < kills.size(); ++r) {
            auto k = Int("_LevelExpSkillConfig", r, "killCount", kills[r].killCount);
            Int("_LevelExpSkillConfig", r, "expCount", kills[r].expCount);
            if (r + 1 < kills.size() && k) {
                if (previous && *k <= *previous) Fail("_LevelExpSkillConfig row ", r + 1, " killCount: not ascending");
                previous = k;
            }
        }
        const auto& ranks = d_._LevelRankSkillConfig;
        if (ranks.size() < 2) Fail("_LevelRankSkillConfig: needs at least two rows");
        // INT_MIN stands for no row yet, so a first rank of 1 passes. Unlike in the kill table
        // above, the last row is compared too.
        int previousRank = INT_MIN;
        for (std::size_t r = 0; r < ranks.size(); ++r) {
            auto k = Int("_LevelRankSkillConfig", r, "rank", ranks[r].rank);
            Int("_LevelRankSkillConfig", r, "expCount", ranks[r].expCount);
            if (!k) continue;
            if (*k <= previousRank) Fail("_LevelRankSkillConfig row ", r + 1, " rank: not ascending");
            // Taken over after a breach as well, so a row is measured against the readable one
            // just before it: 1, 5, 3, 4 gives one line, for the 3.
            previousRank = *k;
        }
    }

    // _FreePlayConfigure serves as the list of known tanks for references from other tables. IDs
    // are compared as numbers, and a tankID that cannot be read matches nothing.
    bool KnownTank(int id) const {
        return std::any_of(d_._FreePlayConfigure.begin(), d_._FreePlayConfigure.end(),
                           [&](const FreePlayConfigure& row) { return ParseInt(row.tankID) == id; });
    }
    // where opens the message, so it should name the table and row that hold the reference, not
    // the table searched.
    void TankMustExist(std::string_view where, int id) {
        if (!KnownTank(id)) Fail(where, ": tank ", id, " has no _FreePlayConfigure row");
    }

    // Fits row types that have Target and the three Award columns. Targets must rise strictly, so
    // 10, 50, 50 reports the third row. An Award_TankID of 0 means that the tier gives no tank;
    // another number must be a known one.
    template <class Row>
    void Tiers(std::string_view table, const std::vector<Row>& rows) {
        NonEmpty(table, "achievement tiers", rows.size());
        std::optional<int> previous;
        for (std::size_t r = 0; r < rows.size(); ++r) {
            auto target = Int(table, r, "Target", rows[r].Target);
            Int(table, r, "Award_Diamond", rows[r].Award_Diamond);
            Int(table, r, "Award_Coin", rows[r].Award_Coin);
            auto tank = Int(table, r, "Award_TankID", rows[r].Award_TankID);
            if (previous && target && *target <= *previous) Fail(table, " row ", r + 1, " Target: not ascending");
            // An unreadable Target leaves previous alone, so the next row is compared with the
            // last target that could be read.
            if (target) previous = target;
            if (tank && *tank != 0) TankMustExist(core::Str(table, " row ", r + 1), *tank);
        }
    }

    void SignInAndAchievements() {
        for (int day = 1; day <= 7; ++day) {
            // Counting the rows catches two problems at once: 0 means a missing day and 2 a
            // repeated one.
            const auto count = std::count_if(d_._SignAwardConfigure.begin(), d_._SignAwardConfigure.end(),
                                             [&](const SignAwardConfigure& row) { return row.Day == FormatInt(day); });
            if (count != 1) Fail("_SignAwardConfigure: day ", day, " has ", count, " rows, expected exactly one");
        }
        for (std::size_t r = 0; r < d_._SignAwardConfigure.size(); ++r) {
            const auto& row = d_._SignAwardConfigure[r];
            if (row.AwardType != "金币" && row.AwardType != "宝石" && row.AwardType != "皮肤") {
                Fail("_SignAwardConfigure row ", r + 1, " AwardType: \"", row.AwardType,
                     "\" is not 金币, 宝石 or 皮肤");
            }
            auto amount = Int("_SignAwardConfigure", r, "AwardNum", row.AwardNum);
            // With the award type 皮肤 the number is a tank ID and not an amount, so it has to be a
            // known tank.
            if (amount && row.AwardType == "皮肤") TankMustExist(core::Str("_SignAwardConfigure row ", r + 1), *amount);
        }
        Tiers("_AchievementKillCountConfigure", d_._AchievementKillCountConfigure);
        Tiers("_AchievementGameCountConfigure", d_._AchievementGameCountConfigure);
        Tiers("_AchievementKillBestCountConfigure", d_._AchievementKillBestCountConfigure);
        Tiers("_AchievementAccLoginDayConfigure", d_._AchievementAccLoginDayConfigure);
        Tiers("_AchievementUsedSkinCountConfigure", d_._AchievementUsedSkinCountConfigure);
        Tiers("_AchievementShootShellCountConfigure", d_._AchievementShootShellCountConfigure);
        Tiers("_AchievementReciveCoinCountConfigure", d_._AchievementReciveCoinCountConfigure);
    }

    void Tanks() {
        std::set<int> ids;
        for (std::size_t r = 0; r < d_._FreePlayConfigure.size(); ++r) {
            const auto& row = d_._FreePlayConfigure[r];
            auto id = Int("_FreePlayConfigure", r, "tankID", row.tankID);
            Int("_FreePlayConfigure", r, "freePlay", row.freePlay);
            // insert reports in second whether the ID was new, so the later of two equal rows is
            // the one named.
            if (id && !ids.insert(*id).second) Fail("_FreePlayConfigure row ", r + 1, ": tank ", *id, " listed twice");
            // Gathered for Texts, which looks the IDs up once it has indexed the text table. The
            // set drops repeats, so a missing text shared by several tanks is reported once.
            contentTexts_.insert(row.contentID);
        }
        // The starting tank, the tutorial tank, the results tip card's tank.
        for (int id : {1003, 1001, 5003, 2005}) TankMustExist("the game's code", id);
        for (std::size_t r = 0; r < d_._DemoGiftConfig.size(); ++r) {
            auto id = Int("_DemoGiftConfig", r, "tankID", d_._DemoGiftConfig[r].tankID);
            if (!id) continue;
            if (*id == 1003) Fail("_DemoGiftConfig row ", r + 1, ": the starting tank cannot be a trial");
            TankMustExist(core::Str("_DemoGiftConfig row ", r + 1), *id);
        }
        for (std::size_t r = 0; r < d_._tankGemPriceConfigs.size(); ++r) {
            auto id = Int("_tankGemPriceConfigs", r, "id", d_._tankGemPriceConfigs[r].id);
            auto price = Int("_tankGemPriceConfigs", r, "price", d_._tankGemPriceConfigs[r].price);
            if (id) TankMustExist(core::Str("_tankGemPriceConfigs row ", r + 1), *id);
            if (price && *price <= 0) Fail("_tankGemPriceConfigs row ", r + 1, " price: must be above 0");
        }
        for (std::size_t r = 0; r < d_._TankSkinConfigure.size(); ++r) {
            AllReal("_TankSkinConfigure", std::vector<TankSkinConfigure>{d_._TankSkinConfigure[r]},
                    {"tankSkinID", "BagCount"});
            Int("_TankSkinConfigure", r, "BagCount", d_._TankSkinConfigure[r].BagCount);
        }
    }

    void Zone() {
        const auto& stages = d_._BattleConfigure;
        NonEmpty("_BattleConfigure", "zone stages", stages.size());
        // Gives stage one something to shrink from. Lengths of 200, 150 and 100 pass, while 200
        // followed by 200 is reported, since an equal length does not shrink.
        double previous = kStartRadius;
        for (std::size_t r = 0; r < stages.size(); ++r) {
            // The index must be the row's place counted from 1 and is compared as text, so "01" in
            // the first row is reported.
            if (stages[r].index != FormatInt(static_cast<long long>(r) + 1)) {
                Fail("_BattleConfigure row ", r + 1, " index: \"", stages[r].index, "\", expected ", r + 1);
            }
            auto length = Real("_BattleConfigure", r, "length", stages[r].length);
            if (length && *length >= previous)
                Fail("_BattleConfigure row ", r + 1, " length: must shrink below ", previous);
            // An unreadable length is passed over, so the next stage is compared with the last one
            // that could be read.
            if (length) previous = *length;
        }
        AllReal("_BattleConfigure", stages, {"index"});
        // The warning and the choice of the next circle must come after 0 and no later than the
        // end of the hold: with holdOnTime 30, a callTime of 30 passes and 31 is reported. The
        // cells are parsed without a report because AllReal has just named the unreadable ones.
        for (std::size_t r = 0; r < stages.size(); ++r) {
            auto hold = ParseFloat(stages[r].holdOnTime);
            auto move = ParseFloat(stages[r].moveTime);
            auto call = ParseFloat(stages[r].callTime);
            auto build = ParseFloat(stages[r].buildSelfAreaTime);
            if (move && *move <= 0) Fail("_BattleConfigure row ", r + 1, " moveTime: must be above 0");
            if (hold && call && (*call <= 0 || *call > *hold)) {
                Fail("_BattleConfigure row ", r + 1, " callTime: the warning must fall inside the hold");
            }
            if (hold && build && (*build <= 0 || *build > *hold)) {
                Fail("_BattleConfigure row ", r + 1,
                     " buildSelfAreaTime: the next circle must be chosen during the hold");
            }
        }
        // Just the row "1" is looked at. Its cells are parsed with ParseInt directly, so an
        // unreadable number and one that is too small share a message.
        const BattleAirdropConfigure* drop = Find(d_._BattleAirdropConfigure, &BattleAirdropConfigure::num, "1");
        if (!drop) {
            Fail("_BattleAirdropConfigure: no row \"1\"");
        } else {
            auto time = ParseInt(drop->refreshTime);
            auto count = ParseInt(drop->refreshCount);
            if (!time || *time <= 0) Fail("_BattleAirdropConfigure row \"1\" refreshTime: a positive number of passes");
            if (!count || *count < 2) Fail("_BattleAirdropConfigure row \"1\" refreshCount: at least 2");
            if (!ParseInt(drop->maxCount)) Fail("_BattleAirdropConfigure row \"1\" maxCount: not an integer");
        }
    }

    void Upgrades() {
        const std::vector<TankUpgradeConfig>* tables[] = {
            &d_._Tank1UpgradeConfig, &d_._Tank2UpgradeConfig, &d_._Tank3UpgradeConfig, &d_._Tank4UpgradeConfig,
            &d_._Tank5UpgradeConfig, &d_._Tank6UpgradeConfig, &d_._Tank7UpgradeConfig};
        // The seven tables share one row type, so one loop over pointers serves them. t counts
        // from 0 and the table names from 1, hence t + 1.
        for (int t = 0; t < 7; ++t) {
            const auto& rows = *tables[t];
            const std::string name = core::Str("_Tank", t + 1, "UpgradeConfig");
            if (rows.size() != 30) Fail(name, ": ", rows.size(), " rows, expected 30 (levels 0 to 29)");
            for (std::size_t r = 0; r < rows.size(); ++r) {
                // The level is the row's index from 0, so the 30 rows run from "0" to "29"; the
                // zone stages, by contrast, count from 1.
                if (rows[r].level != FormatInt(static_cast<long long>(r)))
                    Fail(name, " row ", r + 1, " level: expected ", r);
                auto time = Real(name, r, "consumeTime", rows[r].consumeTime);
                auto reduce = Real(name, r, "reducePercent", rows[r].reducePercent);
                if (time && *time <= 0) Fail(name, " row ", r + 1, " consumeTime: must be above 0");
                // A share, not a percentage: 0.2 and 1 pass, 0 and 20 are reported.
                if (reduce && (*reduce <= 0 || *reduce > 1))
                    Fail(name, " row ", r + 1, " reducePercent: must be in (0, 1]");
                Int(name, r, "consumeCoin", rows[r].consumeCoin);
                Int(name, r, "consumeDiamond", rows[r].consumeDiamond);
            }
            AllReal(name, rows, {"level"});
        }
    }

    // "k|n": a reward kind and a count.
    bool RewardPair(const std::string& text, int* kind) {
        // "0|50" gives kind 0 and count 50. There must be exactly two parts, both whole numbers,
        // with a count above 0. *kind is written only on success, so a caller must look at the
        // return value before using it. What the kind may be is left to the caller.
        const auto parts = Split(text, "|");
        if (parts.size() != 2) return false;
        auto k = ParseInt(parts[0]);
        auto n = ParseInt(parts[1]);
        if (!k || !n || *n <= 0) return false;
        *kind = *k;
        return true;
    }

    void TasksAndBoxes() {
        const auto& tasks = d_._TaskConfigs;
        if (tasks.size() < 5) Fail("_TaskConfigs: ", tasks.size(), " rows, the day draws five");
        for (std::size_t r = 0; r < tasks.size(); ++r) {
            const TaskConfig& t = tasks[r];
            if (t.id != FormatInt(static_cast<long long>(r)))
                Fail("_TaskConfigs row ", r + 1, " id: expected \"", r, "\"");
            auto a = Int("_TaskConfigs", r, "level1", t.level1);
            auto b = Int("_TaskConfigs", r, "level2", t.level2);
            auto c = Int("_TaskConfigs", r, "level3", t.level3);
            // The order is judged just when the three stages could be read, and the first must be
            // above 0: 1, 5, 10 passes, while 0, 5, 10 and 5, 5, 10 are reported.
            if (a && b && c && !(0 < *a && *a < *b && *b < *c))
                Fail("_TaskConfigs row ", r + 1, ": stages not ascending");
            // Holds at most two marks, 0 for kind 0 and 1 for another kind. Both together mean a
            // mixed row.
            std::set<int> kinds;
            for (const std::string* reward : {&t.reward1, &t.reward2, &t.reward3}) {
                int kind = 0;
                if (!RewardPair(*reward, &kind)) {
                    Fail("_TaskConfigs row ", r + 1, ": reward \"", *reward, "\" is not \"kind|count\"");
                } else {
                    // "0|50", "0|80" and "0|100" leave the set at {0}; with "1|5" in place of one
                    // of them it becomes {0, 1} and the row is reported. A reward that could not
                    // be read does not enter the set.
                    kinds.insert(kind == 0 ? 0 : 1);
                }
            }
            if (kinds.size() > 1) Fail("_TaskConfigs row ", r + 1, ": rewards mix coins and gems");
        }
        for (int day = 1; day <= 7; ++day) {
            const TotalTaskConfig* row = Find(d_._TotalTaskConfigs, &TotalTaskConfig::id, FormatInt(day));
            if (!row) {
                Fail("_TotalTaskConfigs: no chest for weekday ", day);
                continue;
            }
            for (const std::string* reward : {&row->reward1, &row->reward2, &row->reward3, &row->reward4}) {
                int kind = 0;
                if (!RewardPair(*reward, &kind))
                    Fail("_TotalTaskConfigs day ", day, ": \"", *reward, "\" is not \"kind|count\"");
            }
            // The fifth reward may carry a second part with a list of tanks, which RewardPair
            // would refuse, so it has a check of its own.
            ChestReward(day, row->reward5);
        }
        for (const char* id : {"1", "2", "3"}) {
            const BoxConfig* box = Find(d_._BoxConfigs, &BoxConfig::id, id);
            if (!box) {
                Fail("_BoxConfigs: no box \"", id, "\"");
                continue;
            }
            for (const std::string* cell : {&box->coin, &box->gem, &box->exp}) {
                if (!ParseInt(*cell)) Fail("_BoxConfigs box ", id, ": \"", *cell, "\" is not an integer");
            }
        }
    }

    // "good|count", optionally followed by "、good|tankId|tankId...".
    void ChestReward(int day, const std::string& text) {
        // "0|100、2|1001|5003" splits into "0|100" and a list whose two tanks are looked up.
        // halves[0] is there even for an empty text because Split returns at least one part. A
        // malformed first part ends the check, as the lines further down use its two numbers
        // without testing them.
        const auto halves = Split(text, "、");
        const auto first = Split(halves[0], "|");
        if (halves.size() > 2 || first.size() != 2 || !ParseInt(first[0]) || !ParseInt(first[1])) {
            Fail("_TotalTaskConfigs day ", day, " reward5: \"", text, "\" is not \"good|count[、good|tank|...]\"");
            return;
        }
        auto good = ParseInt(first[0]);
        if (*good < 0 || *good > 10) Fail("_TotalTaskConfigs day ", day, " reward5: unknown good ", *good);
        // For good 2 the second number is a tank ID and for good 3 a head ID, not a count:
        // "2|1003" names tank 1003.
        if (*good == 2) TankMustExist(core::Str("_TotalTaskConfigs day ", day), *ParseInt(first[1]));
        if (*good == 3) HeadMustExist(core::Str("_TotalTaskConfigs day ", day), *ParseInt(first[1]));
        if (halves.size() == 2) {
            const auto second = Split(halves[1], "|");
            // The second part has to start with 2 and hold at least one ID. An unreadable kind
            // compares unequal to 2 and ends up here as well.
            if (second.size() < 2 || ParseInt(second[0]) != 2) {
                Fail("_TotalTaskConfigs day ", day, " reward5: the second part must be 2 and tank IDs");
                return;
            }
            // Starts at 1 to pass the leading kind. A bad ID does not end the loop, so the others
            // in the list are checked too.
            for (std::size_t i = 1; i < second.size(); ++i) {
                auto id = ParseInt(second[i]);
                if (!id) {
                    Fail("_TotalTaskConfigs day ", day, " reward5: \"", second[i], "\" is not a tank ID");
                } else {
                    TankMustExist(core::Str("_TotalTaskConfigs day ", day), *id);
                }
            }
        }
    }

    // Turns the number back into text and matches it exactly, unlike the tank lookup, which
    // compares numbers: a skinID with a leading zero would not be found.
    void HeadMustExist(std::string_view where, int id) {
        if (!Find(d_._LevelSkinConfigure, &LevelSkinConfigure::skinID, FormatInt(id))) {
            Fail(where, ": head ", id, " has no _LevelSkinConfigure row");
        }
    }

    void PlayerLevels() {
        const auto& levels = d_._LevelExpConfig;
        if (levels.size() < 2) Fail("_LevelExpConfig: needs a first row and at least one step");
        std::optional<int> previous;
        // Adds up the steps before the last one, the first row's included, as long long so that a
        // sum of int values cannot overflow on a table of sensible length.
        long long reachable = 0;
        for (std::size_t r = 0; r < levels.size(); ++r) {
            auto level = Int("_LevelExpConfig", r, "level", levels[r].level);
            auto exp = Int("_LevelExpConfig", r, "exp", levels[r].exp);
            // The text itself is compared, so another spelling of zero, such as "00", is reported
            // as well.
            if (r == 0 && levels[r].exp != "0")
                Fail("_LevelExpConfig row 1 exp: must be \"0\" (level 1 needs nothing)");
            if (r > 0 && exp && *exp <= 0) Fail("_LevelExpConfig row ", r + 1, " exp: must be above 0");
            if (previous && level && *level <= *previous) Fail("_LevelExpConfig row ", r + 1, " level: not ascending");
            if (level) previous = level;
            if (exp && r + 1 < levels.size()) reachable += *exp;
        }
        // The last step is the end of the road: more than all the others together.
        if (levels.size() >= 2) {
            // With exp values of 0, 100, 200 and 500 the steps before the last make 300, and 500
            // passes. A last row of 300 would be refused, as it must be above the sum and not
            // equal to it.
            auto last = ParseInt(levels.back().exp);
            if (last && *last <= reachable)
                Fail("_LevelExpConfig: the last row must be out of reach (above ", reachable, ")");
        }

        // Heads 10003 and 10004 unlock at levels 5 and 15 through level rewards,
        // 10005 by other means; no other head may start locked.
        const std::map<int, int> lockedHeads{{10003, 5}, {10004, 15}, {10005, -1}};
        for (std::size_t r = 0; r < d_._LevelSkinConfigure.size(); ++r) {
            const auto& head = d_._LevelSkinConfigure[r];
            auto id = Int("_LevelSkinConfigure", r, "skinID", head.skinID);
            if (!id) continue;
            // A state other than "0" counts as locked, whatever its text, so a mistyped state on
            // an open head is reported too.
            const bool locked = head.state != "0";
            if (locked && !lockedHeads.count(*id))
                Fail("_LevelSkinConfigure head ", *id, ": only 10003, 10004 and 10005 may start locked");
        }
        // A head with a level needs a reward row that matches on three columns: for 10003 these
        // are levelId "5", rewardType "3" and rewardValue "10003". The -1 of 10005 means that no
        // level grants it, so it just has to exist.
        for (const auto& [id, level] : lockedHeads) {
            HeadMustExist("the head screen", id);
            if (level < 0) continue;
            const bool rewarded =
                std::any_of(d_._LevelRewardConfig.begin(), d_._LevelRewardConfig.end(), [&](const auto& row) {
                    return row.levelId == FormatInt(level) && row.rewardType == "3" && row.rewardValue == FormatInt(id);
                });
            if (!rewarded)
                Fail("_LevelRewardConfig: head ", id, " is shown as unlocking at level ", level,
                     " but no reward grants it");
        }
        bool anyShown = false;
        for (std::size_t r = 0; r < d_._LevelRewardConfig.size(); ++r) {
            const auto& row = d_._LevelRewardConfig[r];
            Int("_LevelRewardConfig", r, "levelId", row.levelId);
            Int("_LevelRewardConfig", r, "rewardCoin", row.rewardCoin);
            Int("_LevelRewardConfig", r, "rewardGem", row.rewardGem);
            // "0" is the value that marks a row as shown. Other rows have their level, coin and
            // gem parsed and are then left, so their type and value may hold anything.
            if (row.isShow != "0") continue;
            anyShown = true;
            auto kind = Int("_LevelRewardConfig", r, "rewardType", row.rewardType);
            auto value = Int("_LevelRewardConfig", r, "rewardValue", row.rewardValue);
            if (kind && (*kind < 0 || *kind > 3)) Fail("_LevelRewardConfig row ", r + 1, " rewardType: must be 0 to 3");
            // The type decides what the value means: a tank ID for 2, a head ID for 3. For 0 and 1
            // it just has to be a whole number.
            if (kind && value && *kind == 2) TankMustExist(core::Str("_LevelRewardConfig row ", r + 1), *value);
            if (kind && value && *kind == 3) HeadMustExist(core::Str("_LevelRewardConfig row ", r + 1), *value);
        }
        if (!anyShown) Fail("_LevelRewardConfig: needs at least one row with isShow \"0\"");

        // Unreadable cells, repeated counts and missing counts: the streak system names the same.
        for (const std::string& problem : DoubleKillWindows::Read(d_._DoubleKillConfig).problems) Fail(problem);
        // DoubleKillWindows::Read stores a count outside its range without a problem line, so the
        // range rule is applied here. Unreadable counts are passed over, as Read has named them.
        for (std::size_t r = 0; r < d_._DoubleKillConfig.size(); ++r) {
            auto v = ParseInt(d_._DoubleKillConfig[r].skillValue);
            if (v && (*v < DoubleKillWindows::kFirstCount || *v > DoubleKillWindows::kLastCount))
                Fail("_DoubleKillConfig row ", r + 1, " skillValue: must be 2 to 5");
        }
    }

    void TowerDefence() {
        // Level to the waves seen in it. Both containers keep their keys sorted and free of
        // repeats, which the search for gaps below depends on; several spawn points of one wave
        // count as one wave.
        std::map<int, std::set<int>> wavesByLevel;
        for (std::size_t r = 0; r < d_._zombieSpawnConfigs.size(); ++r) {
            const auto& s = d_._zombieSpawnConfigs[r];
            auto id = Int("_zombieSpawnConfigs", r, "id", s.id);
            auto level = Int("_zombieSpawnConfigs", r, "level", s.level);
            auto wave = Int("_zombieSpawnConfigs", r, "wave", s.wave);
            auto point = Int("_zombieSpawnConfigs", r, "spawnPointId", s.spawnPointId);
            Real("_zombieSpawnConfigs", r, "standingTime", s.standingTime);
            Real("_zombieSpawnConfigs", r, "intervalTime", s.intervalTime);
            if (id && level && wave && point) {
                if (*wave < 1 || *wave > 9 || *point < 0 || *point > 9) {
                    Fail("_zombieSpawnConfigs row ", r + 1, ": wave and spawn point must be single digits");
                }
                // Level 2, wave 3 and spawn point 4 make 2000 + 30 + 4 = 2034. Single digits keep
                // the ID clear: wave 3 with point 10 would give 2040, the same as wave 4 with
                // point 0.
                if (*id != *level * 1000 + *wave * 10 + *point) {
                    Fail("_zombieSpawnConfigs row ", r + 1, " id: expected ", *level * 1000 + *wave * 10 + *point);
                }
                wavesByLevel[*level].insert(*wave);
            }
            const auto ids = Split(s.zombieIds, ",");
            const auto counts = Split(s.counts, ",");
            // The two lists belong together by position, so "1,2" needs two counts, such as "5,3".
            // Both lists are still checked entry by entry when their lengths differ.
            if (ids.size() != counts.size())
                Fail("_zombieSpawnConfigs row ", r + 1, ": zombieIds and counts differ in length");
            for (const std::string& z : ids) {
                auto zid = ParseInt(z);
                if (!zid) {
                    Fail("_zombieSpawnConfigs row ", r + 1, " zombieIds: \"", z, "\" is not an integer");
                } else if (!Find(d_._zombieConfigs, &ZombieConfig::id, FormatInt(*zid))) {
                    Fail("_zombieSpawnConfigs row ", r + 1, " zombieIds: zombie ", *zid, " has no row");
                }
            }
            for (const std::string& c : counts) {
                auto n = ParseInt(c);
                // A count of 0 passes. An empty cell splits into one empty part, which is parsed
                // here like another entry.
                if (!n || *n < 0) Fail("_zombieSpawnConfigs row ", r + 1, " counts: \"", c, "\" is not a count");
            }
        }
        // Compares the sorted levels, and the waves within each, with a running number that starts
        // at 1. For waves 1, 2, 4 the line names the jump to 4 and the count goes on from 5, so
        // one gap gives one line however many waves follow.
        int expectedLevel = 1;
        for (const auto& [level, waves] : wavesByLevel) {
            if (level != expectedLevel)
                Fail("_zombieSpawnConfigs: levels jump from ", expectedLevel - 1, " to ", level);
            expectedLevel = level + 1;
            int expectedWave = 1;
            for (int wave : waves) {
                if (wave != expectedWave) Fail("_zombieSpawnConfigs level ", level, ": waves jump to ", wave);
                expectedWave = wave + 1;
            }
        }
        if (wavesByLevel.empty()) Fail("_zombieSpawnConfigs: no tower-defence level");
        for (std::size_t r = 0; r < d_._zombieConfigs.size(); ++r) {
            const auto& z = d_._zombieConfigs[r];
            // INT_MAX / 100000 is 21474, so 21473 is the largest ID let through. With a five-digit
            // ending its entity IDs reach at most 2147399999, which is below INT_MAX, 2147483647.
            // With 21474 an ending of 99999 would make 2147499999 and overflow an int.
            auto id = Int("_zombieConfigs", r, "id", z.id);
            // A zombie's entity ID is its id x 100000 plus spawn point and number.
            if (id && (*id <= 0 || *id >= INT_MAX / 100000))
                Fail("_zombieConfigs row ", r + 1, " id: too large for entity IDs");
            AllReal("_zombieConfigs", std::vector<ZombieConfig>{z}, {"id", "modelName", "dropPoolId"});
            if (!Find(d_._zombieDropPoolConfigs, &ZombieDropPoolConfig::id, z.dropPoolId)) {
                Fail("_zombieConfigs row ", r + 1, " dropPoolId: \"", z.dropPoolId, "\" names no drop pool");
            }
        }
        for (std::size_t r = 0; r < d_._zombieDropPoolConfigs.size(); ++r) {
            Int("_zombieDropPoolConfigs", r, "dropId", d_._zombieDropPoolConfigs[r].dropId);
            Int("_zombieDropPoolConfigs", r, "dropCount", d_._zombieDropPoolConfigs[r].dropCount);
        }
        for (std::size_t r = 0; r < d_._idleTDTankConfigs.size(); ++r) {
            const TDTankConfig& t = d_._idleTDTankConfigs[r];
            AllReal("_idleTDTankConfigs", std::vector<TDTankConfig>{t}, {"id", "shellType", "frequency"});
            if (auto shell = Int("_idleTDTankConfigs", r, "shellType", t.shellType);
                shell && (*shell < 1 || *shell > 4))
                Fail("_idleTDTankConfigs row ", r + 1, " shellType: ", *shell, " is no shell kind (1 to 4)");
            // The firing period counts passes down one by one: a fraction would fire every other pass.
            if (auto passes = Int("_idleTDTankConfigs", r, "frequency", t.frequency); passes && *passes < 0)
                Fail("_idleTDTankConfigs row ", r + 1, " frequency: ", *passes, " passes is below 0");
        }
        const TankBaseConfig* base = Find(d_._tankBaseConfigs, &TankBaseConfig::id, "1");
        if (!base)
            Fail("_tankBaseConfigs: no row \"1\"");
        else if (!ParseFloat(base->hp))
            Fail("_tankBaseConfigs row \"1\" hp: not a number");
    }

    void Texts() {
        // Text ID to its row. The pointers lead into the tables, which outlive this map. emplace
        // keeps the first row of a repeated ID, so the lookups below judge that one.
        std::map<std::string, const TextConfig*> byId;
        for (std::size_t r = 0; r < d_._TextConfig.size(); ++r) {
            const TextConfig& t = d_._TextConfig[r];
            auto id = ParseInt(t.ID);
            // Lookups compare IDs as text, so an ID must be spelled just as FormatInt writes it:
            // "007" can never equal "7" and is reported.
            if (!id || *id < 0 || FormatInt(*id) != t.ID)
                Fail("_TextConfig row ", r + 1, " ID: \"", t.ID, "\" is not a plain decimal ID");
            if (!byId.emplace(t.ID, &t).second) Fail("_TextConfig row ", r + 1, " ID: \"", t.ID, "\" appears twice");
            for (const auto& column : ConfigSchema<TextConfig>::Columns()) {
                if (column.name == "ID") continue;
                const std::string& cell = t.*std::get<std::string TextConfig::*>(column.member);
                // Comes before the Permanecer exception, so that column may be empty but may not
                // hold a stray brace. The place is a byte offset, which differs from the character
                // count in texts with multi-byte letters.
                if (const std::size_t at = StrayBrace(cell); at != std::string::npos) {
                    Fail("_TextConfig ", t.ID, " ", column.name, ": brace at byte ", at,
                         " is not part of a \"{0}\"-style placeholder");
                }
                if (column.name == "Permanecer") continue;
                if (cell.empty()) Fail("_TextConfig ", t.ID, " ", column.name, ": empty");
            }
        }
        // Checks one reference to a text: the ID must be known, and the columns other than ID and
        // Permanecer must hold each of the marks. An empty list of marks asks just for the text to
        // exist, and where tells the author what refers to it.
        auto require = [&](std::string_view where, const std::string& id, const std::vector<std::string>& marks) {
            auto it = byId.find(id);
            if (it == byId.end()) {
                Fail(where, ": text \"", id, "\" is not in _TextConfig");
                return;
            }
            for (const auto& column : ConfigSchema<TextConfig>::Columns()) {
                if (column.name == "ID" || column.name == "Permanecer") continue;
                const std::string& text = it->second->*std::get<std::string TextConfig::*>(column.member);
                for (const std::string& mark : marks) {
                    if (text.find(mark) == std::string::npos)
                        Fail("_TextConfig ", id, " ", column.name, ": lacks \"", mark, "\"");
                }
            }
        };
        for (const auto& text : GameDataLint::RequiredTexts())
            require("the game's screens", FormatInt(text.id), text.placeholders);
        for (const auto& tip : d_._TipsByOrder) {
            require("_TipsByOrder", tip.content, {});
            TipSlots("_TipsByOrder", tip.num, tip.style, tip.content, byId);
        }
        for (const auto& tip : d_._TipsByRandom) require("_TipsByRandom", tip.content, {});
        for (const auto& id : contentTexts_) require("_FreePlayConfigure", id, {});
        for (const auto& row : d_._AchievementNameConfigure) require("_AchievementNameConfigure", row.contentID, {});
        // TextTableLint keeps further rules for the same table; its lines are moved to the end of
        // the list and so close the report.
        for (auto& line : TextTableLint::Check(d_._TextConfig)) problems_.push_back(std::move(line));
    }

    // Layout styles 2 to 7 split the text at "_" into a fixed number of slots;
    // style 1 shows it whole.
    void TipSlots(std::string_view table, const std::string& key, const std::string& style, const std::string& id,
                  const std::map<std::string, const TextConfig*>& byId) {
        static const std::map<std::string, std::size_t> kSlots{{"2", 3}, {"3", 4}, {"4", 2},
                                                               {"5", 1}, {"6", 1}, {"7", 4}};
        if (style == "1") return;
        const auto slots = kSlots.find(style);
        if (slots == kSlots.end()) {
            Fail(table, " \"", key, "\" style: \"", style, "\" is not a layout 1 to 7");
            return;
        }
        const auto text = byId.find(id);
        // An unknown text has been reported by the require call just before this one, so it is
        // passed over here without a second line.
        if (text == byId.end()) return;
        for (const auto& column : ConfigSchema<TextConfig>::Columns()) {
            if (column.name == "ID" || column.name == "Permanecer") continue;
            const std::string& cell = text->second->*std::get<std::string TextConfig::*>(column.member);
            // n underscores make n + 1 parts: "a_b_c" has three and fits style 2, while styles 5
            // and 6 take a text without an underscore. One at the very end adds an empty part,
            // which counts too.
            const std::size_t parts = Split(cell, "_").size();
            if (parts != slots->second) {
                Fail(table, " \"", key, "\": text ", id, " ", column.name, " has ", parts, " parts for style ", style,
                     ", which shows ", slots->second);
            }
        }
    }

    const TankGameData& d_;
    std::vector<std::string> problems_;
    // Largest number of tanks in one _AIConfigure row, set by Profiles and read by Names.
    int maxPopulation_ = 0;
    // The contentID values of the tank rows, filled by Tanks and read by Texts.
    std::set<std::string> contentTexts_;
};

}  // namespace

// The Linter lives for this one statement, so its reference to data is not kept after the call.
std::vector<std::string> GameDataLint::Check(const TankGameData& data) {
    return Linter(data).Run();
}

// Built by a lambda on the first call and returned by reference from then on, so callers share one
// list that stays valid until the program ends. An entry without placeholders asks just for the
// text to exist.
const std::vector<GameDataLint::RequiredText>& GameDataLint::RequiredTexts() {
    static const std::vector<RequiredText> texts = [] {
        std::vector<RequiredText> list;
        auto plain = [&](std::initializer_list<int> ids) {
            for (int id : ids) list.push_back({id, {}});
        };
        // Both ends are included: 91 to 97 adds seven IDs.
        auto range = [&](int from, int to) {
            for (int id = from; id <= to; ++id) list.push_back({id, {}});
        };
        plain({41,  42,  44,  51,  62,  65,  111, 112, 113, 114, 115, 116, 117, 118, 119, 120, 122,
               123, 124, 131, 148, 149, 151, 156, 166, 169, 174, 176, 177, 179, 191, 192, 197, 198,
               214, 243, 245, 249, 250, 251, 271, 297, 298, 300, 308, 309, 310, 311, 313, 314, 324,
               325, 326, 327, 328, 332, 333, 334, 335, 336, 337, 338, 343, 346, 809});
        range(66, 88);    // level-up card tips
        range(91, 97);    // achievement names
        range(138, 144);  // tutorial steps
        range(159, 165);  // kill streak
        range(215, 233);  // level-up card labels
        range(255, 268);  // daily task names
        range(299, 307);  // loading-screen tips (300 is the chest title)
        list.push_back({61, {"XXX"}});
        list.push_back({127, {"{0}"}});
        // 131 is left out of this run because it stands in the plain list above: it has to exist
        // but needs no "{0}".
        for (int id : {128, 129, 130, 132, 133, 134, 135, 136, 137}) list.push_back({id, {"{0}"}});
        list.push_back({150, {"X"}});
        for (int id : {170, 172, 175, 193, 194, 195, 241, 247, 315, 329, 330, 331, 342, 345})
            list.push_back({id, {"{0}"}});
        // The four marks are tested one by one, so a text that lacks two of them gives two lines
        // per column.
        list.push_back({244, {"{0}", "{1}", "{2}", "{3}"}});
        return list;
    }();
    return texts;
}
