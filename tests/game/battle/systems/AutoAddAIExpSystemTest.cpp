// The computer tanks' experience trickle: once a second, strictly past the threshold, up to
// level 30, nothing in the tutorial and nothing while the player's tank is dead.
#include <gtest/gtest.h>

#include "game/battle/systems/AutoAddAIExpSystem.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"

namespace {

// Runs the trickle system alone in a list, with a hand-set frame time in place of a real clock.
// The constructor adds the system, makes the player's tank and initializes the list; each test
// then adds computer tanks and calls Passes, which sets the frame time and executes the list.
// Experience and level are read back from the tanks, the running clock from the system itself.
class AutoAddAIExpSystemTest : public ::testing::Test {
protected:
    AutoAddAIExpSystemTest() {
        // The lambda reads frame at each call, so a new value set by Passes reaches the system
        // already built.
        trickle = &list.Emplace<AutoAddAIExpSystem>(contexts, [this] { return frame; });
        player = MakeTank(MyInfoData::ID, false);
        list.Initialize();
    }
    // isGuidance is static and outlives the fixture; left true, it would stop the gains in later
    // tests.
    ~AutoAddAIExpSystemTest() override { GlobalPersistanceData::isGuidance = false; }

    GameEntity* MakeTank(int id, bool ai, int level = 1, int exp = 100, int current = 0, float add = 3.0f) {
        GameEntity* tank = contexts.game().CreateEntity();
        tank->isTank(true);
        tank->isAI(ai);
        tank->AddID(id);
        tank->AddNoHealth(false);
        tank->AddLevel(level);
        tank->AddExp(exp);
        tank->AddCurrentExp(current);
        tank->AddAutoAddExp(add);
        return tank;
    }
    // Passes of `seconds` each.
    void Passes(int n, float seconds = 0.4f) {
        frame = seconds;
        for (int i = 0; i < n; ++i) list.Execute();
    }

    // Declared before list, so it is built before the system that receives it and destroyed after
    // it.
    Contexts contexts;
    ecs::Feature list{"list"};
    AutoAddAIExpSystem* trickle = nullptr;
    GameEntity* player = nullptr;
    float frame = 0.0f;
};

// exp is the threshold for the next level, current the experience held before the gain of add.
struct GainCase {
    const char* what;
    int level, exp, current;
    float add;
    int levelAfter, currentAfter;
};

TEST_F(AutoAddAIExpSystemTest, AGainLevelsUpOnlyStrictlyPastTheThresholdAndNotBeyond30) {
    const GainCase cases[] = {
        {"one below, passing", 4, 100, 99, 2.0f, 5, 1},
        {"one below, reaching exactly", 4, 100, 99, 1.0f, 4, 100},
        {"far below", 4, 100, 10, 2.7f, 4, 12},  // truncated toward zero
        {"already past, big gain", 7, 50, 49, 60.0f, 8, 59},
        {"level 29 passing", 29, 100, 99, 5.0f, 30, 4},
        {"level 30 keeps gaining", 30, 100, 99, 5.0f, 30, 104},
    };
    for (const GainCase& c : cases) {
        GameEntity* tank = MakeTank(100, true, c.level, c.exp, c.current, c.add);
        Passes(3);  // 1.2 s: one gain
        EXPECT_EQ(tank->level().Level, c.levelAfter) << c.what;
        EXPECT_EQ(tank->currentExp().value, c.currentAfter) << c.what;
        tank->Destroy();
    }
    EXPECT_EQ(player->currentExp().value, 0);  // the player's tank has no trickle
}

TEST_F(AutoAddAIExpSystemTest, TheGainComesOnlyOnceMoreThanASecondHasPassed) {
    GameEntity* tank = MakeTank(100, true);
    Passes(2, 0.5f);  // exactly 1 s: not past it
    EXPECT_EQ(tank->currentExp().value, 0);
    Passes(1, 0.5f);
    EXPECT_EQ(tank->currentExp().value, 3);
    EXPECT_FLOAT_EQ(trickle->timmer(), 0.0f);
    // The gain set the clock to 0, dropping the extra 0.5 s. Had that been carried over, these two
    // passes would reach 1.5 s and gain again.
    Passes(2, 0.5f);
    EXPECT_EQ(tank->currentExp().value, 3);
}

TEST_F(AutoAddAIExpSystemTest, NothingWhileThePlayerIsDeadThenOneGain) {
    GameEntity* tank = MakeTank(100, true);
    GameEntity* dead = MakeTank(101, true);
    dead->ReplaceNoHealth(true);
    player->ReplaceNoHealth(true);
    Passes(20);  // 8 s
    EXPECT_EQ(tank->currentExp().value, 0);
    player->ReplaceNoHealth(false);
    // One 0.4 s pass is too short by itself; the gain shows that time kept counting while the
    // player was dead.
    Passes(1);
    EXPECT_EQ(tank->currentExp().value, 3);  // one gain, not eight
    EXPECT_EQ(dead->currentExp().value, 3);  // dead computer tanks gain too
    Passes(1);
    EXPECT_EQ(tank->currentExp().value, 3);
}

TEST_F(AutoAddAIExpSystemTest, TheTutorialNeitherGainsNorCountsTime) {
    GameEntity* tank = MakeTank(100, true);
    GlobalPersistanceData::isGuidance = true;
    Passes(10);
    EXPECT_EQ(tank->currentExp().value, 0);
    EXPECT_FLOAT_EQ(trickle->timmer(), 0.0f);
}

TEST_F(AutoAddAIExpSystemTest, AMatchStartSetsTheClockBack) {
    // 0.8 s brings no gain, so only Initialize can have put the clock back to 0.
    Passes(2);
    list.Initialize();
    EXPECT_FLOAT_EQ(trickle->timmer(), 0.0f);
}

}  // namespace
