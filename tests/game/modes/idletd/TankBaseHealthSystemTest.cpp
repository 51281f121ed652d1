// The tank base under the real runner: its view with the gate, the fall at exactly 0 (not at
// 0.1), the zombies on its side walking in a second later, and the level one lower at wave 1
// four seconds after the fall.
#include <gtest/gtest.h>

#include "ZombieFixture.h"
#include "game/battle/systems/GameCtrl.h"
#include "game/ecs/PendingHealth.h"
#include "game/frame/GameEvent.h"
#include "game/modes/idletd/TankBaseCtrl.h"
#include "game/modes/idletd/systems/CreateTankBaseViewSystem.h"
#include "game/modes/idletd/systems/TankBaseHealthSystem.h"

namespace idletd_test {
namespace {

// The tests bring the base's health to 0 and follow what comes after it: a lost level is
// announced, a second later the zombies attacking the base walk in, and after four seconds a
// restart is announced with the saved level lowered. The fixture collects both events in vectors,
// so a test can check when they came and how often. Two tests start the real runner and let time
// pass; the others execute a single system from a list of their own, which keeps the rest of the
// game out of the result.
class TankBaseTest : public ZombieTest {
protected:
    TankBaseTest() {
        GameEvent::onLevelSuccess.AddListener(this, [this](bool won) { results.push_back(won); });
        GameEvent::evtGameOver.AddListener(this, [this](GameOverOperationType op) { operations.push_back(op); });
    }
    ~TankBaseTest() override {
        // The events outlive the test and the listeners capture this, so each one added must be
        // removed here.
        GameEvent::onLevelSuccess.RemoveListener(this);
        GameEvent::evtGameOver.RemoveListener(this);
    }
    // Gives the runner made by init, so that a test can read or clear its running flag.
    GameCtrl& Start() {
        GameCtrl::init();
        return *GameCtrl::instance.Get();
    }
    std::vector<bool> results;
    std::vector<GameOverOperationType> operations;
};

TEST_F(TankBaseTest, ABaseAtExactlyZeroFallsAndTheLevelRestartsOneLowerFourSecondsLater) {
    // Starting at level 5 and wave 3 makes both changes visible later: the level drops to 4 and
    // the wave goes back to 1.
    GlobalPersistanceData::SetIdleTDLevelAndWave(5, 3);
    GameCtrl& runner = Start();
    GameEntity* base = Base(100);
    base->AddViewAsset("TankBase");
    // The runner needs frames to turn the asset name into a view object; the gate is already
    // closing when it is first looked at.
    Frames(2);
    ASSERT_TRUE(base->hasViewObject());
    core::Transform* door01 = base->viewObject().viewObject.Get()->transform()->FindDeep("door01");
    ASSERT_NE(door01, nullptr);
    const float rest = 1.0f;                            // the template's closed place
    EXPECT_GT(door01->localPosition().x, rest + 1.0f);  // it starts open
    Seconds(1.6f);
    EXPECT_NEAR(door01->localPosition().x, rest, 1e-3f);  // and closes in 1.5 s

    // Two zombies in different states are set up: the one attacking the base must walk in, the one
    // still approaching the tank must keep its state.
    GameEntity* atBase = Zombie(101, 1, {21, 0, 0});
    atBase->ReplaceZombieState(ZombieState::AttackBase);
    atBase->isCanMove(false);  // stands still for this test
    GameEntity* onLane = Zombie(102, 1, {-5, 0, 0});
    onLane->ReplaceZombieState(ZombieState::CloseToTank);
    onLane->isCanMove(false);

    base->ReplaceCurrentHealth(0.1f);
    // Five seconds is longer than the whole four-second sequence, so a fall wrongly started at 0.1
    // would have shown by now.
    Seconds(5);
    EXPECT_TRUE(results.empty()) << "at 0.1 the base stands";
    EXPECT_TRUE(runner.running);

    // The last 0.1 goes through the damage queue, and 0.1f - 0.1f gives exactly 0, the value the
    // fall has to accept.
    QueueUpdateHealth(*base, -0.1f, UpdateHealthType::attackByOther);
    Frames(2);
    ASSERT_EQ(base->currentHealth().currentHealth, 0.0f);
    EXPECT_EQ(results, std::vector<bool>{false});
    // 0.8 s after the fall is still short of the one-second mark; the next 0.3 s passes it.
    Seconds(0.8f);
    EXPECT_EQ(atBase->zombieState().zombieState, ZombieState::AttackBase);
    Seconds(0.3f);
    EXPECT_EQ(atBase->zombieState().zombieState, ZombieState::IntoTankBase);
    EXPECT_TRUE(atBase->isArrive().isArrive);
    EXPECT_EQ(onLane->zombieState().zombieState, ZombieState::CloseToTank);
    EXPECT_GT(door01->localPosition().x, rest + 1.4f);  // open again
    EXPECT_TRUE(operations.empty());
    EXPECT_EQ(GlobalPersistanceData::idleTDLevel(), 5);
    // 1.1 s have gone by, so three more pass the four-second mark. Until then neither the restart
    // nor the saved level may change.
    Seconds(3.0f);
    EXPECT_EQ(operations, std::vector<GameOverOperationType>{GameOverOperationType::restartIdleTD});
    EXPECT_FALSE(runner.running);
    EXPECT_EQ(GlobalPersistanceData::idleTDLevel(), 4);
    EXPECT_EQ(GlobalPersistanceData::idleTDWave(), 1);
    EXPECT_EQ(results.size(), 1u);  // it fell once
}

TEST_F(TankBaseTest, AtLevelOneTheRestartStaysAtLevelOne) {
    GlobalPersistanceData::SetIdleTDLevelAndWave(1, 2);
    Start();
    GameEntity* base = Base(10);
    // The hit is larger than the health left, 30 against 10, and must bring the base down just as
    // an exact 0 does. Level 1 is the lowest, so the restart resets the wave alone.
    QueueUpdateHealth(*base, -30, UpdateHealthType::attackByOther);
    Seconds(4.2f);
    EXPECT_EQ(operations, std::vector<GameOverOperationType>{GameOverOperationType::restartIdleTD});
    EXPECT_EQ(GlobalPersistanceData::idleTDLevel(), 1);
    EXPECT_EQ(GlobalPersistanceData::idleTDWave(), 1);
}

TEST_F(TankBaseTest, ABaseFallingWhileTheRunnerIsStoppedChangesNothing) {
    GameCtrl& runner = Start();
    // The stopped runner is what has to hold the fall back: the base's health is 0 and the test
    // executes the health system by hand.
    runner.running = false;
    ecs::Feature list{"td"};
    list.Emplace<TankBaseHealthSystem>(Contexts::sharedInstance());
    GameEntity* base = Base(10);
    base->ReplaceCurrentHealth(0);
    list.Execute();
    // Long enough for the delayed restart to appear if one had been scheduled.
    Seconds(5);
    EXPECT_TRUE(results.empty());
    EXPECT_TRUE(operations.empty());
    // The base is not marked as dead either.
    EXPECT_FALSE(base->noHealth().noHealth);
}

}  // namespace
}  // namespace idletd_test

namespace idletd_test {
namespace {

TEST_F(TankBaseTest, TheGateStartsOpenAndClosesInOneAndAHalfSeconds) {
    ecs::Feature list{"td"};
    list.Emplace<CreateTankBaseViewSystem>(Contexts::sharedInstance());
    GameEntity* base = Base(100);
    base->AddViewAsset("TankBase");
    // Executing the list makes the view without a frame passing, so the open places can be
    // compared exactly.
    list.Execute();
    ASSERT_TRUE(base->hasViewObject());
    core::GameObject* view = base->viewObject().viewObject.Get();
    ASSERT_NE(view->GetComponent<TankBaseCtrl>(), nullptr);
    core::Transform* door01 = view->transform()->FindDeep("door01");
    core::Transform* door02 = view->transform()->FindDeep("door02");
    ASSERT_TRUE(door01 && door02);
    // The doors mirror each other: each travels 1.5 along x, from 2.5 to 1 and from -2.5 to -1.
    EXPECT_FLOAT_EQ(door01->localPosition().x, 2.5f);
    EXPECT_FLOAT_EQ(door02->localPosition().x, -2.5f);
    Seconds(0.5f);
    EXPECT_GT(door01->localPosition().x, 1.1f);
    // 1.6 s in all, just past the closing time of 1.5 s.
    Seconds(1.1f);
    EXPECT_NEAR(door01->localPosition().x, 1.0f, 1e-4f);
    EXPECT_NEAR(door02->localPosition().x, -1.0f, 1e-4f);
}

}  // namespace
}  // namespace idletd_test
