/*
 * Checks which row each MyInfoData lookup returns for duplicate, missing, empty or unparsable
 * keys, and how random picks, bot names and the loading of the tables behave. A test usually fills
 * the fixture's data, hands a copy to MyInfoData through Use() and calls the static getters, so
 * later edits need another Use(). Random draws are scripted and messages collected, which makes
 * the results exact. The last tests install an asset reader instead and let the tables load on
 * demand. As MyInfoData is static, it is reset around each test.
 */
#include <gtest/gtest.h>

#include <deque>
#include <set>

#include "game/data/MyInfoData.h"
#include "platform/core/Log.h"

namespace {

// Draws scripted values; records each range it was asked for.
struct ScriptedRandom {
    std::deque<int> values;
    // Lets a test check the bounds of a draw as well as its result. The upper bound is exclusive:
    // a range of 0 to 5 stands for positions 0 to 4.
    std::vector<std::pair<int, int>> asked;
    // The returned function refers to this object, so the object has to live as long as lookups
    // may draw from it.
    MyInfoData::RandomSource Source() {
        return [this](int lo, int hi) {
            asked.emplace_back(lo, hi);
            // Once the script has run out, the lower bound is returned, so a test need only script
            // the draws that matter to it.
            if (values.empty()) return lo;
            const int v = values.front();
            values.pop_front();
            return v;
        };
    }
};

class MyInfoDataTest : public ::testing::Test {
protected:
    void SetUp() override {
        MyInfoData::Reset();
        core::ErrorChannel::SetSink([this](std::string_view text) { errors.emplace_back(text); });
        core::Logger::SetSink([this](core::LogLevel, std::string_view text) { logs.emplace_back(text); });
    }
    void TearDown() override {
        // Both sinks hold this and have to be removed before the two vectors they write to are
        // destroyed.
        core::ErrorChannel::ResetSink();
        core::Logger::ResetSink();
        MyInfoData::Reset();
    }
    // MyInfoData gets its own copy; changing data afterwards has no effect on lookups until this
    // is called again.
    void Use(const TankGameData& data) { MyInfoData::SetGameData(std::make_shared<TankGameData>(data)); }

    TankGameData data;
    std::vector<std::string> errors;
    std::vector<std::string> logs;
};

}  // namespace

TEST_F(MyInfoDataTest, FirstMatchAndLastMatchWithDuplicateKeys) {
    // The rows repeat key 1 with a different value each time, so the value returned tells which of
    // them was chosen. The shell table answers with its first match, the other four with their
    // last.
    data._ShellConfigure = {{"1", "1.0", "1", "0.2"}, {"1", "9.0", "1", "0.2"}, {"2", "2.0", "1", "0.2"}};
    data._BattleConfigure = {{"1", "200", "", "", "", "", ""}, {"1", "150", "", "", "", "", ""}};
    data._FreePlayConfigure = {{"1003", "0", "513"}, {"2001", "3", "521"}, {"1003", "5", "599"}};
    data._TipsByOrder = {{"1", "a", "360", "1"}, {"1", "b", "361", "2"}};
    data._BattleAirdropConfigure = {{"1", "900", "2", "3"}, {"1", "1800", "3", "4"}};
    Use(data);

    struct Case {
        const char* name;
        std::string got;
        const char* expected;
    };
    // Turns a missing row into the text "<null>", so that found and missing rows can share one
    // table of cases. It runs while the table is being built, before the loop starts.
    auto cell = [](const auto* row, auto member) { return row ? row->*member : std::string("<null>"); };
    const Case cases[] = {
        {"first match, text key", cell(MyInfoData::getShellConfigure("1"), &ShellConfigure::R), "1.0"},
        {"first match, int key", cell(MyInfoData::getShellConfigure(1), &ShellConfigure::R), "1.0"},
        {"first match, other key", cell(MyInfoData::getShellConfigure(2), &ShellConfigure::R), "2.0"},
        {"first match, missing", cell(MyInfoData::getShellConfigure(3), &ShellConfigure::R), "<null>"},
        {"keys are exact text", cell(MyInfoData::getShellConfigure("01"), &ShellConfigure::R), "<null>"},
        {"last match, text", cell(MyInfoData::getBattleConfigure("1"), &BattleConfigure::length), "150"},
        {"last match, int", cell(MyInfoData::getBattleConfigure(1), &BattleConfigure::length), "150"},
        {"last free-play row counts", cell(MyInfoData::getFreePlayConfigure("1003"), &FreePlayConfigure::freePlay),
         "5"},
        {"last tip by order", cell(MyInfoData::getTipsByOrder("1"), &TipsByOrder::sprite), "b"},
        {"last air drop row", cell(MyInfoData::getBattleAirdropConfigure(1), &BattleAirdropConfigure::refreshTime),
         "1800"},
        {"last match, missing", cell(MyInfoData::getBattleConfigure(7), &BattleConfigure::length), "<null>"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.got, c.expected) << c.name;
    // Rows are the table's own objects.
    EXPECT_EQ(MyInfoData::getShellConfigure(1), &MyInfoData::gameData()->_ShellConfigure[0]);
    // Lengths count rows, not distinct keys: both rows here have key 1.
    EXPECT_EQ(MyInfoData::getBattleLength(), 2);
    EXPECT_EQ(MyInfoData::getTipsByOrderCount(), 2);
}

TEST_F(MyInfoDataTest, KillBonusRanges) {
    // Both ends of a range belong to it: 2 kills still give A and 3 already give B. A count below
    // every minimum, such as -1, finds nothing.
    const std::vector<GameOverKillBonusConfigure> withMax = {{"0", "2", "A"}, {"3", "5", "B"}, {"6", "max", "C"}};
    const std::vector<GameOverKillBonusConfigure> withoutMax = {{"0", "2", "A"}, {"3", "5", "B"}};
    const std::vector<GameOverKillBonusConfigure> emptyMeansOpen = {{"0", "", "E"}, {"0", "4", "A"}};
    // A closed range that fits is returned at once, while an open one is just remembered and
    // replaced by a later fit. For 0 kills X is remembered, Y starts too late and Z wins; for 5
    // kills X gives way to Y and Z does not fit.
    const std::vector<GameOverKillBonusConfigure> laterOpenWins = {
        {"0", "max", "X"}, {"1", "max", "Y"}, {"0", "0", "Z"}};
    struct Case {
        const std::vector<GameOverKillBonusConfigure>* table;
        int kill;
        const char* expected;
    };
    const Case cases[] = {
        {&withMax, 0, "A"},
        {&withMax, 2, "A"},
        {&withMax, 3, "B"},
        {&withMax, 5, "B"},
        {&withMax, 6, "C"},
        {&withMax, 100, "C"},
        {&withMax, -1, "<null>"},
        {&withoutMax, 4, "B"},
        {&withoutMax, 6, "<null>"},
        {&emptyMeansOpen, 3, "A"},  // a closed range that holds the kill is returned at
                                    // once
        {&emptyMeansOpen, 9, "E"},
        {&laterOpenWins, 0, "Z"},
        {&laterOpenWins, 5, "Y"},
    };
    for (const Case& c : cases) {
        data._GameOverKillBonusConfigure = *c.table;
        Use(data);
        const auto* row = MyInfoData::getGameOverKillBonusConfigure(c.kill);
        EXPECT_EQ(row ? row->coin : "<null>", c.expected) << "kill " << c.kill;
    }
    data._GameOverKillBonusConfigure = {{"x", "2", "A"}};
    Use(data);
    // A minimum that is no number ends the lookup without a row, and the error names the column
    // and its text.
    EXPECT_EQ(MyInfoData::getGameOverKillBonusConfigure(1), nullptr);
    ASSERT_FALSE(errors.empty());
    EXPECT_NE(errors.back().find("minKill \"x\""), std::string::npos) << errors.back();
}

TEST_F(MyInfoDataTest, PopulationRow) {
    // The first column is the mode as a number: 0 serves Endless, 1 HighLevel and 2 MidLevel. The
    // second is a level range with both ends included.
    data._AIInitConfigure = {
        {"0", "1-5", "endless-low", "AI_1"}, {"0", "6-10", "endless-high", "AI_2"}, {"2", "1-10", "brawl", "AI_3"},
        {"1", "1-10", "timed", "AI_4"},      {"0", "1-999", "catch-all", "AI_5"},
    };
    Use(data);
    bool thirdMode = false;
    // The query reads the flag by reference, so each case can switch it without installing a new
    // query.
    MyInfoData::SetThirdModeQuery([&] { return thirdMode; });
    struct Case {
        const char* mode;
        int level;
        bool third;
        const char* expected;
    };
    // Levels 5 and 6 sit on either side of a range border. TD has no row of its own and level 50
    // lies beyond the brawl's 1-10, so both fall back to the 1-999 row, whatever its mode column
    // says. An empty mode name finds nothing, not even that row.
    const Case cases[] = {
        {"Endless", 1, false, "endless-low"},
        {"Endless", 5, false, "endless-low"},
        {"Endless", 6, false, "endless-high"},
        {"HighLevel", 3, false, "timed"},
        {"MidLevel", 10, false, "brawl"},
        {"Endless", 11, false, "catch-all"},  // outside every range
        {"TD", 1, false, "catch-all"},
        {"Endless", 3, true, "brawl"},  // third mode plays the brawl's
        {"HighLevel", 3, true, "brawl"},
        {"Endless", 50, true, "catch-all"},
        {"", 3, false, "<null>"},
    };
    for (const Case& c : cases) {
        thirdMode = c.third;
        const auto* row = MyInfoData::getAIInitConfigure(c.mode, c.level);
        EXPECT_EQ(row ? row->aiConfig : "<null>", c.expected) << c.mode << " " << c.level << " third " << c.third;
    }
    // A mode number without a name compares as its own digits.
    EXPECT_EQ(MyInfoData::GameModeName(7), "7");
    data._AIInitConfigure = {{"7", "1-10", "seven", ""}, {"0", "1-999", "catch-all", ""}};
    Use(data);
    thirdMode = false;
    EXPECT_EQ(MyInfoData::getAIInitConfigure("7", 2)->aiConfig, "seven");
    // An unparsable range fails the lookup with a clear line.
    data._AIInitConfigure = {{"0", "1to5", "bad", ""}, {"0", "1-999", "catch-all", ""}};
    Use(data);
    // The good row behind the bad one does not rescue the lookup: it stops at the range it cannot
    // split.
    EXPECT_EQ(MyInfoData::getAIInitConfigure("Endless", 2), nullptr);
    EXPECT_NE(errors.back().find("playerLevel \"1to5\""), std::string::npos);
}

TEST_F(MyInfoDataTest, UpgradeTableByTankId) {
    for (int t = 1; t <= 7; ++t) {
        // Pointers, so that the marker row lands in the fixture's own tables; each table gets a
        // row named after its type.
        std::vector<TankUpgradeConfig>* tables[] = {
            &data._Tank1UpgradeConfig, &data._Tank2UpgradeConfig, &data._Tank3UpgradeConfig, &data._Tank4UpgradeConfig,
            &data._Tank5UpgradeConfig, &data._Tank6UpgradeConfig, &data._Tank7UpgradeConfig};
        TankUpgradeConfig row;
        row.level = "type" + std::to_string(t);
        tables[t - 1]->push_back(row);
    }
    Use(data);
    // An id in the thousands gives its type by whole division: 5003 / 1000 = 5 and 7999 / 1000 =
    // 7. The small ids 3 and 7 are taken as types directly. Ids that lead to no type from 1 to 7,
    // such as 0, -5, 999 and 8001, use the first table.
    const std::pair<int, const char*> cases[] = {
        {1003, "type1"}, {2001, "type2"}, {7001, "type7"}, {7999, "type7"}, {8001, "type1"},
        {9005, "type1"}, {1000, "type1"}, {1001, "type1"}, {3, "type3"},    {7, "type7"},
        {0, "type1"},    {-5, "type1"},   {999, "type1"},  {5003, "type5"},
    };
    for (const auto& [tankId, expected] : cases) {
        EXPECT_EQ(MyInfoData::getTankUpgradeConfig(tankId).front().level, expected) << tankId;
    }
}

TEST_F(MyInfoDataTest, SkinRowOrAFreshNeutralRow) {
    data._TankSkinConfigure = {{"2001", "0.9", "0.95", "1.15", "0.95", "0.95", "1.05", "0", "1.1", "1", "0.9"}};
    Use(data);
    EXPECT_EQ(MyInfoData::getTankSkinConfigure("2001").Health, "0.9");
    TankSkinConfigure first = MyInfoData::getTankSkinConfigure("8003");
    EXPECT_EQ(first.tankSkinID, "1");
    for (const std::string* factor :
         {&first.Health, &first.Attack, &first.MoveSpeed, &first.AttackSpeed, &first.ShootRange, &first.ShellSpeed,
          &first.Crit, &first.AttenuationCoefficient, &first.AttackRange}) {
        EXPECT_EQ(*factor, "1");
    }
    // The neutral magazine value is 0 where the factors are 1, because it is added to the level's
    // count and not multiplied.
    EXPECT_EQ(first.BagCount, "0");
    first.Health = "5";
    EXPECT_EQ(MyInfoData::getTankSkinConfigure("8003").Health, "1");  // a fresh row each time
}

TEST_F(MyInfoDataTest, NamesSkipFirstAndLastRowWithoutRepeats) {
    data._NameConfigure = {{"First", "US"}, {"A", "DE"}, {"B", "FR"}, {"C", "JP"}, {"Last", "US"}};
    Use(data);
    ScriptedRandom random;
    // The draw is a position among the names still free. Of A, B and C position 2 gives C; of A
    // and B position 0 gives A; then B alone is left.
    random.values = {2, 0, 0};  // always the last free one, then the first free ones
    MyInfoData::SetRandomSource(random.Source());
    std::set<std::string> names;
    for (int i = 0; i < 3; ++i) {
        const NameConfigure* row = MyInfoData::getNameConfigure();
        ASSERT_NE(row, nullptr);
        EXPECT_NE(row->RangeName, "First");
        EXPECT_NE(row->RangeName, "Last");
        names.insert(row->RangeName);
    }
    EXPECT_EQ(names, (std::set<std::string>{"A", "B", "C"}));
    // The list keeps the order in which the names were given out, which also proves the three
    // draws above.
    EXPECT_EQ(MyInfoData::nameList, (std::vector<std::string>{"C", "A", "B"}));

    // Every name used: the list starts afresh but keeps the living tanks' names.
    MyInfoData::SetLiveNamesQuery([] { return std::vector<std::string>{"A", "C"}; });
    // With all three names used, the list is refilled with the living A and C. That leaves B,
    // which the exhausted script picks with position 0, and it is appended to the list.
    const NameConfigure* next = MyInfoData::getNameConfigure();
    ASSERT_NE(next, nullptr);
    EXPECT_EQ(next->RangeName, "B");
    EXPECT_EQ(MyInfoData::nameList, (std::vector<std::string>{"A", "C", "B"}));

    // More tanks alive than names: a repeat rather than a hang.
    MyInfoData::SetLiveNamesQuery([] { return std::vector<std::string>{"A", "B", "C"}; });
    EXPECT_NE(MyInfoData::getNameConfigure(), nullptr);

    // Fewer than three rows: nothing lies between first and last; never loops.
    data._NameConfigure = {{"Only", "US"}, {"Two", "US"}};
    Use(data);
    // With two rows there is no name between first and last, so the first row is returned; an
    // empty table, below, gives null.
    EXPECT_EQ(MyInfoData::getNameConfigure()->RangeName, "Only");
    data._NameConfigure.clear();
    Use(data);
    EXPECT_EQ(MyInfoData::getNameConfigure(), nullptr);
}

TEST_F(MyInfoDataTest, RandomSkillOffers) {
    // The rows hold three, six and five names. Longer rows are cut down to four by removing drawn
    // names, so these take no draw, two draws and one draw.
    data._UpSkill = {{"1", {"Health", "Attack", "Crit"}},
                     {"2", {"Health", "Attack", "MoveSpeed", "Crit", "Missile", "speedUp"}},
                     {"3", {"Shield", "Health", "Attack", "MoveSpeed", "Shield"}}};
    Use(data);
    ScriptedRandom random;
    MyInfoData::SetRandomSource(random.Source());
    // Three names are already few enough: they come back in table order and the random source is
    // not asked.
    EXPECT_EQ(MyInfoData::getRandomSkill(1), (std::vector<std::string>{"Health", "Attack", "Crit"}));
    EXPECT_TRUE(random.asked.empty());
    EXPECT_TRUE(MyInfoData::getRandomSkill(9).empty());

    // Position 0 removes Health, leaving Attack, MoveSpeed, Crit, Missile and speedUp; position 3
    // of these is Missile. Four names remain, in their old order.
    random.values = {0, 3};
    EXPECT_EQ(MyInfoData::getRandomSkill("2"), (std::vector<std::string>{"Attack", "MoveSpeed", "Crit", "speedUp"}));
    // Positions 0 .. count - 2: the last name is never drawn.
    EXPECT_EQ(random.asked, (std::vector<std::pair<int, int>>{{0, 5}, {0, 4}}));

    // The name at the drawn position goes, by its first occurrence.
    random.values = {0};
    // Shield stands in this row twice. Drawing position 0 removes the first one and leaves the
    // last in place, so a duplicate name can still be offered.
    EXPECT_EQ(MyInfoData::getRandomSkill(3), (std::vector<std::string>{"Health", "Attack", "MoveSpeed", "Shield"}));

    data._UpSkill.clear();
    Use(data);
    EXPECT_TRUE(MyInfoData::getRandomSkill(1).empty());
}

TEST_F(MyInfoDataTest, IndirectRows) {
    // These lookups take two steps: the map row supplies a key, and that key finds the row in the
    // other table. Map 1 leads through b1 to the blood row, while map 2 has one empty key and one
    // that matches nothing.
    data._MapConfigure = {{"1", "b1", "e1", "m1", "g1", "Map_1", ""}, {"2", "", "nope", "m1", "g1", "Map_2", ""}};
    data._BloodConfigure = {{"b1", "6", "12", "8", "2", "40"}};
    data._ExpConfigure = {{"e1", "60", "120", "3", "10", "2"}};
    data._MExpConfigure = {{"m1", "8", "16", "10", "2", "10"}};
    data._Magnet = {{"g1", "2", "4", "20", "1", "12", "8"}};
    // The profile works like the map row: each cell names a row in one of the AI tables below. Its
    // battle cell is left empty on purpose for the checks at the end.
    data._AIInfoConfigure = {{"AI_1", "a1", "f1", "x1", "h1", "true", "false", "t1", "u1", "tank1", "", "1", "1"}};
    data._AIAreaConfigure = {{"a1", "20"}};
    data._AIFollowAttackConfigure = {{"f1", "3"}};
    data._AIEscapeConfigure = {{"x1", "12"}};
    data._AIFindBlood = {{"h1", "30"}};
    data._AIDelayedLockTimeConfigure = {{"t1", "1", "1", "1"}};
    data._AIHurtConfigure = {{"u1", "0.5"}};
    // No profile refers to b9. The second row, with an empty battle name, is the one the battle
    // lookups can reach.
    data._AIBattleConfigure = {{"b9", "300", "5"}, {"", "999", "1"}};
    Use(data);

    EXPECT_EQ(MyInfoData::getBloodConfigure("1")->AddBlood, "40");
    EXPECT_EQ(MyInfoData::getExpConfigure("1")->AddExp, "2");
    EXPECT_EQ(MyInfoData::getMExpConfigure("1")->AddExp, "10");
    EXPECT_EQ(MyInfoData::getMagnetConfigure("1")->range, "12");
    EXPECT_EQ(MyInfoData::getBloodConfigure("2"), nullptr);  // empty key column
    EXPECT_EQ(MyInfoData::getExpConfigure("2"), nullptr);    // key names no row
    EXPECT_EQ(MyInfoData::getBloodConfigure("5"), nullptr);  // no map row

    EXPECT_EQ(MyInfoData::getAIAreaConfigure("AI_1")->Radius, "20");
    EXPECT_EQ(MyInfoData::getAIFollowAttackConfigure("AI_1")->time, "3");
    EXPECT_EQ(MyInfoData::getAIEscapeConfigure("AI_1")->distance, "12");
    EXPECT_EQ(MyInfoData::getAIFindBlood("AI_1")->health, "30");
    EXPECT_EQ(MyInfoData::getAIDelayedLockTimeConfigure("AI_1")->dLockTime, "1");
    EXPECT_EQ(MyInfoData::getAIHurtConfigure("AI_1")->value, "0.5");  // hurtNum matched against hurt
    EXPECT_EQ(MyInfoData::getAIAreaConfigure("AI_9"), nullptr);
    EXPECT_EQ(MyInfoData::getAIAreaConfigure(1), nullptr);  // looks up "1", not "AI_1"

    // The battle lookup tests the argument, not the key: a missing profile and a
    // profile with an empty battle cell both find the row whose battle is empty.
    EXPECT_EQ(MyInfoData::getAIBattleConfigure("AI_9")->X, "999");
    EXPECT_EQ(MyInfoData::getAIBattleConfigure("AI_1")->X, "999");
    // An empty argument is refused up front, although a row with an empty battle name exists.
    EXPECT_EQ(MyInfoData::getAIBattleConfigure(""), nullptr);
    data._AIBattleConfigure = {{"b9", "300", "5"}};
    Use(data);
    // With that row gone the empty key matches nothing, so the missing profile now gives null.
    EXPECT_EQ(MyInfoData::getAIBattleConfigure("AI_9"), nullptr);
}

TEST_F(MyInfoDataTest, PositionsLastRowsAndIds) {
    data._AchievementKillCountConfigure = {{"10", "5", "200", "0"}, {"50", "10", "500", "3002"}};
    // The camera lookup takes no key and returns the last row, so 40 is expected and not 30. The
    // tip time works the same way.
    data._CameraConfigure = {{"20", "30", "0.5"}, {"22", "40", "0.6"}};
    data._zombieSpawnConfigs = {{"4021", "4", "2", "1", "1,2", "5,3", "3", "1"}};
    data._TipsByRandom = {{"s0", "370", "1"}, {"s1", "371", "1"}, {"s2", "372", "1"}};
    data._TipsTime = {{"2"}, {"3"}};
    for (const char* level : {"0", "1", "2"}) {
        LogicData row;
        row.level = level;
        data._LogicData.push_back(row);
    }
    // One row has an empty config on purpose: it would be found for an empty key if the lookup did
    // not refuse such keys.
    for (auto [config, first] : {std::pair{"", "1"}, std::pair{"7", "2"}}) {
        AIConfigure row;
        row.config = config;
        row.AI_1 = first;
        data._AIConfigure.push_back(row);
    }
    Use(data);

    EXPECT_EQ(MyInfoData::getAchievementKillCountConfigure(0)->Target, "10");
    EXPECT_EQ(MyInfoData::getAchievementKillCountConfigure(1)->Target, "50");
    // Achievement rows are found by position, counted from 0. Two rows make 0 and 1 valid, and the
    // nearest positions outside, -1 and 2, give null.
    EXPECT_EQ(MyInfoData::getAchievementKillCountConfigure(-1), nullptr);
    EXPECT_EQ(MyInfoData::getAchievementKillCountConfigure(2), nullptr);
    EXPECT_EQ(MyInfoData::getCameraConfigure()->maxValue, "40");
    EXPECT_EQ(MyInfoData::getSpikeConfigure(), nullptr);
    EXPECT_EQ(MyInfoData::getTipsTime(), "3");
    // The three numbers are matched together against the second to fourth column; a difference in
    // the last one alone is enough to find nothing.
    EXPECT_EQ(MyInfoData::GetZombieSpawnConfig(4, 2, 1)->zombieIds, "1,2");
    EXPECT_EQ(MyInfoData::GetZombieSpawnConfig(4, 2, 2), nullptr);
    EXPECT_EQ(MyInfoData::getLevelData(2), &MyInfoData::gameData()->_LogicData[2]);
    EXPECT_EQ(MyInfoData::getLevelData(3), nullptr);
    EXPECT_EQ(MyInfoData::getAIConfigure(""), nullptr);  // an empty key never matches
    EXPECT_EQ(MyInfoData::getAIConfigure(7)->AI_1, "2");

    ScriptedRandom random;
    random.values = {998};
    MyInfoData::SetRandomSource(random.Source());
    EXPECT_EQ(MyInfoData::getTipsByRandom()->sprite, "s2");  // 998 mod 3
    // The draw covers a fixed range and is then reduced by the number of rows, so the range asked
    // for does not depend on the table's length.
    EXPECT_EQ(random.asked, (std::vector<std::pair<int, int>>{{0, 1000}}));

    EXPECT_EQ(MyInfoData::GetTankGemPriceConfig(1003), nullptr);
    ASSERT_FALSE(logs.empty());
    // A missing price gives null and also leaves a log line with the tank id.
    EXPECT_EQ(logs.back(), "没有找到坦克钻石价格，tankId为：1003");
}

TEST_F(MyInfoDataTest, WithoutTablesEveryLookupFindsNothingAndOneErrorIsReported) {
    // This reader finds no file at all, so each getter has to cope without tables: pointers come
    // back null, lists and texts empty, counts 0.
    MyInfoData::SetAssetReader([](std::string_view) { return std::nullopt; });
    EXPECT_EQ(MyInfoData::gameData(), nullptr);
    EXPECT_EQ(MyInfoData::getShellConfigure(1), nullptr);
    EXPECT_EQ(MyInfoData::getLevelData(0), nullptr);
    EXPECT_EQ(MyInfoData::getCameraConfigure(), nullptr);
    EXPECT_TRUE(MyInfoData::getLevelExpConfig().empty());
    EXPECT_TRUE(MyInfoData::getTankUpgradeConfig(1003).empty());
    EXPECT_TRUE(MyInfoData::getRandomSkill(1).empty());
    EXPECT_EQ(MyInfoData::getNameConfigure(), nullptr);
    // Even without tables the skin lookup returns its neutral row, so callers always have factors
    // to work with.
    EXPECT_EQ(MyInfoData::getTankSkinConfigure("1003").tankSkinID, "1");
    EXPECT_EQ(MyInfoData::getBattleLength(), 0);
    EXPECT_EQ(MyInfoData::getTipsTime(), "");
    EXPECT_FALSE(MyInfoData::Init());
    // Each lookup above finds the tables missing, yet the error is reported once and not once per
    // call.
    EXPECT_EQ(errors.size(), 1u);
    // A missing asset leaves the load error empty; the text is filled for an asset that is there
    // but damaged.
    EXPECT_EQ(MyInfoData::loadError(), "");
}

TEST_F(MyInfoDataTest, TablesLoadLazilyAndAreRetriedWhileMissing) {
    bool present = false;
    // The flag is captured by reference, so the files can appear between two calls without a new
    // reader.
    MyInfoData::SetAssetReader([&](std::string_view path) -> std::optional<std::string> {
        if (!present) return std::nullopt;
        return ReadGameAssetText(path);
    });
    EXPECT_EQ(MyInfoData::gameData(), nullptr);
    EXPECT_EQ(MyInfoData::gameDataSet(), nullptr);
    present = true;
    // The failed attempt above must not be remembered: as soon as the files can be read, Init()
    // loads them.
    ASSERT_TRUE(MyInfoData::Init());
    EXPECT_EQ(logs.back(), "读取数据");
    ASSERT_NE(MyInfoData::gameDataSet(), nullptr);
    EXPECT_EQ(MyInfoData::gameDataSet()->vfxEnum, VFXEnum::high);
    EXPECT_NE(MyInfoData::getLevelData(0), nullptr);
    EXPECT_EQ(MyInfoData::ID, 1);
    EXPECT_EQ(MyInfoData::num, 0);
}

TEST_F(MyInfoDataTest, ADamagedAssetIsRefusedWithItsMessage) {
    // One file is replaced by a table whose field list lacks R, and the others are read as usual,
    // so the refusal can be traced to this file.
    MyInfoData::SetAssetReader([](std::string_view path) -> std::optional<std::string> {
        if (path == "gamedata/09__ShellConfigure.json") return std::string(R"({"fields": ["level"], "rows": []})");
        return ReadGameAssetText(path);
    });
    EXPECT_EQ(MyInfoData::gameData(), nullptr);
    // One damaged table refuses the whole set, and the message names both the file and the missing
    // field.
    EXPECT_NE(MyInfoData::loadError().find("09__ShellConfigure.json: missing field \"R\""), std::string::npos)
        << MyInfoData::loadError();
    EXPECT_FALSE(MyInfoData::Init());
}
