// The game-over system at place 64: the place handed to the result screen in each mode and the
// coin reward from the kill and level tables.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/BattleFixture.h"
#include "game/battle/hud/ChartCtrl.h"
#include "game/battle/hud/GameOverUIController.h"
#include "game/battle/systems/GameOverSystem.h"
#include "game/menus/MainMenuUICtrl.h"

namespace {

using battle_test::BattleTest;
using Mode = GlobalPersistanceData::GameMode;

// In the cases below id 1 is the player's tank and ids from 100 up are computer tanks. The dead
// flag becomes NoHealth, so a wreck stays in the match as an entity.
struct TankSpec {
    int id;
    int score;
    bool dead;
};

// The chart place is set in every case but expected back only in FreeForAll, as 4. The others use
// 9, so a mode that wrongly read the chart would hand on 9 and fail.
struct PlaceCase {
    const char* name;
    Mode mode;
    bool thirdMode;
    std::vector<TankSpec> tanks;
    int chart;  ///< the kill chart's place of the player
    int place;
};

// The list holds only the system under test, so Execute runs no other step of the battle and what
// a test reads afterwards comes from this one.
class GameOverSystemTest : public BattleTest {
protected:
    GameOverSystemTest() { list.Emplace<GameOverSystem>(Contexts::sharedInstance()); }
    // Both values are statics that outlive the test, so they go back to false and 0 here; a
    // third-mode flag left set would reach the next test.
    ~GameOverSystemTest() override {
        MainMenuUICtrl::isThirdModle = false;
        ChartCtrl::MyRanking = 0;
    }
    void MakeTank(const TankSpec& spec) {
        GameEntity* tank = game().CreateEntity();
        tank->isTank(true);
        tank->AddID(spec.id);
        tank->AddScore(spec.score);
        tank->AddNoHealth(spec.dead);
    }
    // The kill count travels in the Score component, the same one that holds a tank's kills for
    // the ranking.
    GameEntity* GameOverEntity(int kills, int level, const std::string& name) {
        GameEntity* over = game().CreateEntity();
        over->isGameOver(true);
        over->AddScore(kills);
        over->AddLevel(level);
        over->AddName(name);
        return over;
    }
    ecs::Feature list{"system"};
};

class PlaceTest : public GameOverSystemTest, public ::testing::WithParamInterface<PlaceCase> {};

TEST_P(PlaceTest, ThePlaceFollowsTheMode) {
    const PlaceCase& c = GetParam();
    GlobalPersistanceData::CurrentGameMode = c.mode;
    MainMenuUICtrl::isThirdModle = c.thirdMode;
    ChartCtrl::MyRanking = c.chart;
    for (const TankSpec& tank : c.tanks) MakeTank(tank);
    // A handle instead of a bare pointer lets the test ask after the pass whether the entity still
    // exists before reading its destroy mark.
    ecs::EntityHandle<GameEntity> over(GameOverEntity(5, 3, "Bob"));
    list.Execute();
    ASSERT_TRUE(GameOverUIController::instance);
    EXPECT_EQ(GameOverUIController::instance->_rank, c.place);
    ASSERT_TRUE(over);
    EXPECT_TRUE(over.Get()->isDestroy());
}

// In TimedBattlefieldLeading the rival has 4 against the player's 5, so nobody is ahead and the
// place is 1. Seasonal expects 3 from three tanks of which one is dead, so wrecks count there,
// unlike in Wilderness. TowerDefence expects 0 although a tank exists.
INSTANTIATE_TEST_SUITE_P(
    Modes, PlaceTest,
    ::testing::Values(
        // Equal kills put the computer tank ahead: 7 and 5 rank before the player's 5.
        PlaceCase{"TimedBattlefield",
                  Mode::HighLevel,
                  false,
                  {{1, 5, false}, {100, 7, false}, {101, 5, false}, {102, 2, false}},
                  9,
                  3},
        PlaceCase{"TimedBattlefieldLeading", Mode::HighLevel, false, {{100, 4, false}, {1, 5, false}}, 9, 1},
        // The dead player and a dead computer tank do not count: four alive, place 5.
        PlaceCase{"Wilderness",
                  Mode::MidLevel,
                  false,
                  {{1, 2, true}, {100, 0, false}, {101, 1, false}, {102, 0, false}, {103, 3, false}, {104, 1, true}},
                  9,
                  5},
        PlaceCase{"FreeForAll", Mode::Endless, false, {{1, 5, true}, {100, 9, false}}, 4, 4},
        // The seasonal mode passes the tank count, whatever the chart says.
        PlaceCase{"Seasonal", Mode::Endless, true, {{1, 0, true}, {100, 9, false}, {101, 1, false}}, 9, 3},
        PlaceCase{"TowerDefence", Mode::TD, false, {{1, 0, true}}, 9, 0}),
    [](const auto& info) { return std::string(info.param.name); });

struct CoinCase {
    int kills;
    int level;
    int coins;
};

class CoinTest : public GameOverSystemTest, public ::testing::WithParamInterface<CoinCase> {};

// The bounds are text because the upper one may be the word max instead of a number. The empty
// braces leave columns not set here blank.
GameOverKillBonusConfigure Row(const char* low, const char* high, const char* coin) {
    GameOverKillBonusConfigure row{};
    row.minKill = low;
    row.maxKill = high;
    row.coin = coin;
    return row;
}

TEST_P(CoinTest, KillsTimesTheRowsCoinPlusLevelTimesA) {
    tables->_GameOverKillBonusConfigure = {Row("0", "9", "5"), Row("10", "20", "15"), Row("21", "max", "30")};
    GameOverLevelBonusConfigure level{};
    level.a = "20";
    tables->_GameOverLevelBonusConfigure = {level};
    UseTables();
    // For 12 kills the row 10 to 20 applies: 12 * 15 = 180, plus 9 * 20 = 180 for the level, gives
    // 360. With 0 kills only the level's 1 * 20 remains.
    EXPECT_EQ(GameOverSystem::getCoin(GetParam().kills, GetParam().level), GetParam().coins);
    // The message is built only on failure, so front() is not called on an empty list.
    EXPECT_TRUE(errors().empty()) << errors().front();
}

INSTANTIATE_TEST_SUITE_P(Rows, CoinTest,
                         ::testing::Values(CoinCase{12, 9, 12 * 15 + 9 * 20},  // 360
                                           CoinCase{0, 1, 20},
                                           // Past the last closed row the open-ended "max" row pays.
                                           CoinCase{25, 2, 25 * 30 + 2 * 20}, CoinCase{400, 30, 400 * 30 + 30 * 20}));

TEST_F(GameOverSystemTest, AMissingRowCostsOnlyItsOwnTermAndIsReported) {
    tables->_GameOverKillBonusConfigure = {Row("0", "9", "5")};
    tables->_GameOverLevelBonusConfigure.clear();
    UseTables();
    // 4 kills at 5 coins give 20, and the absent level row adds 0 instead of voiding the sum.
    EXPECT_EQ(GameOverSystem::getCoin(4, 9), 20);
    EXPECT_TRUE(ErrorContains("no level-bonus row"));
    EXPECT_EQ(GameOverSystem::getCoin(12, 9), 0);  // no row covers 12 kills either
    EXPECT_TRUE(ErrorContains("no kill-bonus row for 12 kills"));
}

}  // namespace
