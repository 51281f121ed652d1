/*
 * Checks how the player's name, level, chosen head, head locks and level reward states are loaded,
 * changed and written back. A typical test puts values into the save file, runs Init through
 * Loaded, then compares both the values in memory and those in the file. Much of the state is
 * static, so it outlives a single load: Restart must come between two loads that stand for
 * separate runs. Tables and stored values have to be in place before Loaded, since that is when
 * they are merged.
 */
#include <gtest/gtest.h>

#include <deque>

#include "game/data/PlayerInfoSystem.h"
#include "game/data/ProfileFixture.h"

namespace {

using profile_test::ProfileTest;
using PIS = PlayerInfoSystem;

// Collects the level carried by each upgrade event, so tests can check the order of announcements
// as well as their number.
class PlayerInfoSystemTest : public ProfileTest {
protected:
    PlayerInfoSystemTest() {
        GameEvent::eventUpgrade.AddListener(this, [this](int level) { upgrades.push_back(level); });
    }
    ~PlayerInfoSystemTest() override { GameEvent::eventUpgrade.RemoveListener(this); }

    // Init runs again on every call, so calling this after Restart acts as the start of a new run.
    static PIS& Loaded() {
        PIS& p = PIS::Instance();
        p.Init();
        return p;
    }

    std::vector<int> upgrades;
};

TEST_F(PlayerInfoSystemTest, AFreshNameIsDrawnOnceAndKept) {
    std::deque<int> digits = {0, 8, 4};
    std::vector<std::pair<int, int>> asked;
    // Hands out the prepared digits one by one and notes the bounds of each request. The deque
    // holds exactly the three digits a name takes: 0, 8, 4 gives Vexor_084.
    PIS::SetRandomSource([&](int lo, int hi) {
        asked.emplace_back(lo, hi);
        const int d = digits.front();
        digits.pop_front();
        return d;
    });
    Loaded();
    EXPECT_EQ(PIS::MyName.Value(), "Vexor_084");
    EXPECT_EQ(Values().Load<std::string>("MyName", ""), "Vexor_084");
    EXPECT_EQ(asked, (std::vector<std::pair<int, int>>(3, {0, 9})));  // 9 is never drawn

    Restart();
    // Restart clears the random source, so it is set afterwards. A second draw would now give
    // Vexor_555, which makes a lost name easy to tell from a kept one.
    PIS::SetRandomSource([](int, int) { return 5; });
    Loaded();
    EXPECT_EQ(PIS::MyName.Value(), "Vexor_084");
}

TEST_F(PlayerInfoSystemTest, TheLevelWalksTheTable) {
    // Rows (1, 0), (2, 100), (3, 150).
    struct Case {
        int total, level, fill, start, inLevel;
    };
    // Each row holds the experience its step costs, not a running total. For 120, the step to
    // level 2 takes 100, leaving 20 of the 150 the next step needs. The cases run one after
    // another on the same loaded profile, so 0 after 250 also covers going down.
    const Case cases[] = {
        {99, 1, 100, 0, 99},     {100, 2, 150, 100, 0},   {120, 2, 150, 100, 20},
        {249, 2, 150, 100, 149}, {250, 2, 150, 100, 150},  // beyond the table: the level stays, the in-level experience
                                                           // grows
        {0, 1, 100, 0, 0},                                 // lowered again
        {50, 1, 100, 0, 50},
    };
    Loaded();
    for (const Case& c : cases) {
        PIS::SetplayerExp(c.total);
        EXPECT_EQ(PIS::playerLevel.Value(), c.level) << c.total;
        EXPECT_EQ(PIS::playerCurrentFillExp, c.fill) << c.total;
        EXPECT_EQ(PIS::lastLevelTotalExp, c.start) << c.total;
        EXPECT_EQ(PIS::playerCurrentLevelExp.Value(), c.inLevel) << c.total;
        EXPECT_EQ(Values().Load<int>("playerCurrentLevelExp", -1), c.inLevel) << c.total;
    }
    EXPECT_EQ(Values().Load<int>("playerLevel", -1), 1);
    EXPECT_EQ(Values().Load<int>("playerExp", -1), 50);
}

TEST_F(PlayerInfoSystemTest, TheExperienceToReachALevelWalksToThatLevel) {
    // Rows (1, 0), (2, 100), (3, 150): a profile given this experience loads at that level.
    const std::pair<int, int> cases[] = {{1, 0}, {2, 100}};
    for (const auto& [level, exp] : cases) {
        EXPECT_EQ(PIS::ExpToReach(level), exp) << level;
        // Only the experience is stored, so the level checked below has to be worked out from the
        // table during the load.
        Values().Save("playerExp", exp);
        Loaded();
        EXPECT_EQ(PIS::playerLevel.Value(), level);
        EXPECT_EQ(Values().Load<int>("playerLevel", 1), level);  // kept for the next start
        Restart();
    }
    // Completing the last step takes 100 + 150 = 250, yet the walk at 250 still reports level 2,
    // so no amount of experience leads to level 3.
    EXPECT_EQ(PIS::ExpToReach(3), std::nullopt);  // the walk never gets past the last row's step
    EXPECT_EQ(PIS::ExpToReach(4), std::nullopt);
}

TEST_F(PlayerInfoSystemTest, LevelChangesAreAnnounced) {
    Loaded();
    // Loading alone announces nothing for a new profile; the events start with the first change of
    // level.
    EXPECT_TRUE(upgrades.empty());
    PIS::AddplayerExp(100);
    EXPECT_EQ(upgrades, std::vector<int>{2});
    EXPECT_EQ(PIS::lastLevel, 1);
    PIS::AddplayerExp(30);
    EXPECT_EQ(upgrades, std::vector<int>{2});
    EXPECT_EQ(PIS::playerCurrentLevelExp.Value(), 30);
    // Dropping from 130 to 50 falls back to level 1. The event is raised for a lower level too,
    // and lastLevel holds the level just left, here 2.
    PIS::SetplayerExp(50);
    EXPECT_EQ(upgrades, (std::vector<int>{2, 1}));
    EXPECT_EQ(PIS::lastLevel, 2);
}

TEST_F(PlayerInfoSystemTest, AFirstStepAboveTheTotalStartsAtTheFirstRow) {
    auto tables = profile_test::SmallTables();
    tables._LevelExpConfig = profile_test::Rows<LevelExpConfig>({{"1", "50"}, {"2", "100"}});
    UseTables(tables);
    Values().Save("playerExp", 10);
    Loaded();
    EXPECT_EQ(PIS::playerLevel.Value(), 1);
    EXPECT_EQ(PIS::lastLevelTotalExp, 0);
    EXPECT_EQ(PIS::playerCurrentFillExp, 50);
    EXPECT_EQ(PIS::playerCurrentLevelExp.Value(), 10);
    // The first step takes 50 and leaves 10 of the next 100. Just one row is complete, so the
    // level remains 1 while the in-level experience starts again from 10.
    PIS::SetplayerExp(60);
    EXPECT_EQ(PIS::playerLevel.Value(), 1);  // the level of the row before the incomplete step
    EXPECT_EQ(PIS::playerCurrentLevelExp.Value(), 10);
}

TEST_F(PlayerInfoSystemTest, HeadLocksMergeWithTheTable) {
    Values().Save("headSkinState", std::map<int, bool>{{10002, false}, {99999, false}});
    PIS& p = Loaded();
    // A stored state wins for a head the table lists (10002), an id the table lacks is dropped
    // (99999), and a listed head with nothing stored takes the table's lock (10003). True means
    // locked.
    EXPECT_EQ(p.headSkinState, (std::map<int, bool>{{10001, false}, {10002, false}, {10003, true}}));
    // This id is not in the table either, yet unlocking it still writes an entry to the file.
    p.UnLockHeadSkin(20001);
    using HeadLocks = std::map<int, bool>;
    EXPECT_EQ(Values().Load<HeadLocks>("headSkinState", {}).count(20001), 1u);
}

TEST_F(PlayerInfoSystemTest, LevelRewardStatesFollowTheEvent) {
    // State 9 for level 5 is outside the known states and comes back as 2. Level 3 gets no entry
    // because its row is marked "1".
    Values().Save("itemStateDic", std::map<int, int>{{2, 0}, {40, 1}, {5, 9}});
    PIS& p = Loaded();
    // Stored states kept, a level the table dropped kept, a bad state reset.
    EXPECT_EQ(p.itemStateDic, (std::map<int, int>{{2, 0}, {5, 2}, {40, 1}}));
    // The state arrives by event, not by a direct call, so the profile must already be loaded. The
    // file is expected to hold it at once, as 1 for unGet.
    GameEvent::eventUpdateLevelRewardItemState.Raise(7, ItemState::unGet);
    using States = std::map<int, int>;
    EXPECT_EQ(Values().Load<States>("itemStateDic", {}).at(7), 1);

    Restart();
    Values().Delete("itemStateDic");
    EXPECT_EQ(Loaded().itemStateDic, (std::map<int, int>{{2, 2}, {5, 2}}));  // only rows shown
    // Filling in the default states does not write them; the key appears only after a change.
    EXPECT_FALSE(Values().Exists("itemStateDic"));
}

TEST_F(PlayerInfoSystemTest, NamesAreBoundedPlainText) {
    struct Case {
        std::string given, kept;
    };
    // The limit counts characters, not bytes: the long name has 19 characters and keeps 16, which
    // are 48 bytes in UTF-8. Control characters and bytes that cannot occur in UTF-8 are dropped,
    // and the text around them is joined.
    const Case cases[] = {
        {"Tanky", "Tanky"},
        {"坦克大战的王者之王者之王者之王者之王者", "坦克大战的王者之王者之王者之王者"},  // 16 characters
        {"line\nbreak\ttab", "linebreaktab"},
        {std::string("bad\xff\xfe") + "utf", "badutf"},
        {"<b>x</b>", "<b>x</b>"},  // shown with rich text off, not rewritten
    };
    Loaded();
    for (const Case& c : cases) {
        PIS::SetMyName(c.given);
        EXPECT_EQ(PIS::MyName.Value(), c.kept);
        EXPECT_EQ(Values().Load<std::string>("MyName", ""), c.kept);
    }
}

TEST_F(PlayerInfoSystemTest, DamagedValuesReadAsTheirDefaults) {
    struct Case {
        const char* key;
        const char* stored;
        std::function<bool()> check;
    };
    // The bad values are of two sorts: the wrong type, such as a number for a name, and the right
    // type outside its range, such as level 0 or a head path that leaves the heads folder.
    const Case cases[] = {
        {"MyHeadSp", R"("../../outside")", [] { return PIS::MyHeadSp.Value() == "UI/head/10001"; }},
        {"MyHeadSp", R"(12)", [] { return PIS::MyHeadSp.Value() == "UI/head/10001"; }},
        {"playerLevel", R"(0)", [] { return PIS::playerLevel.Value() == 1; }},
        {"playerExp", R"(-30)", [] { return PIS::playerExp.Value() == 0; }},
        {"MyName", R"(42)", [] { return PIS::MyName.Value().rfind("Vexor_", 0) == 0; }},
        {"headSkinState", R"("locked")", [] { return PIS::Instance().headSkinState.at(10002); }},
    };
    for (const Case& c : cases) {
        Restart();
        // Clearing the file first means each case loads with its one damaged key and defaults for
        // everything else.
        Values().DeleteAll();
        // Writes the raw JSON text straight into the table, going round the typed Save, so the
        // exact stored form is under the test's control.
        ASSERT_TRUE(save::Shared().Db().Put(save::Table::Values, c.key, c.stored));
        Loaded();
        EXPECT_TRUE(c.check()) << c.key << " " << c.stored;
        EXPECT_TRUE(ErrorContains(c.key)) << c.key;
    }
    // A chosen head under the heads folder is kept.
    Restart();
    // This path differs from the default head 10001, so a load that fell back to the default would
    // be noticed.
    Values().Save("MyHeadSp", "UI/head/10003");
    Loaded();
    EXPECT_EQ(PIS::MyHeadSp.Value(), "UI/head/10003");
}

}  // namespace
