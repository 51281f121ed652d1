// A zombie's way: departures by queue place, the lane target on its own side of the box, the
// ring of ten round a tower, arrival, and the turn to the base when its tower is gone.
#include <gtest/gtest.h>

#include "ZombieFixture.h"
#include "game/modes/idletd/ZombieCtrl.h"
#include "game/modes/idletd/systems/ZombieAnimatorSystem.h"
#include "game/modes/idletd/systems/ZombieMoveSystem.h"

namespace idletd_test {
namespace {

// Follows a zombie from its spawn point to the tower of its lane and on to the base. A test puts
// the zombie in a state and calls Pass; the systems then choose a target, compare the view's
// position with it and move the state on. The view has no agent, so tests move it by hand to make
// it arrive. Zombies of a lane share its ring, which hands out places round the tower, and a tower
// that is gone sends them to the base.
class ZombieMoveSystemTest : public ZombieTest {
protected:
    ZombieMoveSystemTest() {
        list.Emplace<ZombieMoveSystem>(Contexts::sharedInstance());
        list.Emplace<ZombieMoveUpdateSystem>(Contexts::sharedInstance());
        list.Emplace<ZombieAnimatorSystem>(Contexts::sharedInstance());
    }
    // One pass of the three systems, then a frame for timers.
    void Pass() {
        list.Execute();
        list.Cleanup();
        Frames(1);
    }
    ecs::Feature list{"td"};
};

TEST_F(ZombieMoveSystemTest, ZombiesLeaveTheirPointOneSecondApartAfterStandingTimePlusTwo) {
    SpawnPoint(1, 3);
    Box(1, {0, 0, 0});
    GameEntity* zombies[] = {Zombie(101, 1, {-20, 0, 0}, 0), Zombie(102, 1, {-20, 0, 1}, 1),
                             Zombie(103, 1, {-20, 0, 2}, 2)};
    // Run once only: the departures are timers, so from here frames alone bring them about.
    list.Execute();  // the pass that sees them standing sets their departure
    // A departure is standing time + 2 + queue place, here 3 + 2 + 0 = 5 s for the first zombie
    // and one second more for each place behind it.
    const float leaves[] = {5, 6, 7};
    float now = 0;
    for (int i = 0; i < 3; ++i) {
        // Steps to 0.1 s before the departure, counted from the last check. For the second zombie
        // that is 6 - 0.1 - 5.1 = 0.8 s.
        Seconds(leaves[i] - 0.1f - now);
        EXPECT_EQ(zombies[i]->zombieState().zombieState, ZombieState::None) << "queue place " << i;
        Seconds(0.2f);
        EXPECT_EQ(zombies[i]->zombieState().zombieState, ZombieState::CloseToTank) << "queue place " << i;
        now = leaves[i] + 0.1f;
    }
    // The departure changes the state alone. The animation follows in a pass of the list, and none
    // has run since.
    EXPECT_EQ(zombies[0]->zombieAnimState().animState, ZombieAnimState::Idle);
}

TEST_F(ZombieMoveSystemTest, ADepartureNeverComesForAZombieThatIsGone) {
    SpawnPoint(1, 0);
    GameEntity* zombie = Zombie(101, 1, {-20, 0, 0});
    list.Execute();
    // The handle notices when its entity is destroyed, even if the slot is used again, where a
    // plain pointer would then refer to the new zombie.
    const ecs::EntityHandle<GameEntity> handle(zombie);
    zombie->Destroy();                               // as the cleanup destroys it
    GameEntity* next = Zombie(102, 1, {-20, 0, 0});  // may take the freed slot
    // With a standing time of 0 the departure was due after 2 s. The new zombie has not been
    // through a pass, so only the old timer could have changed its state.
    Seconds(3);
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(next->zombieState().zombieState, ZombieState::None);
}

TEST_F(ZombieMoveSystemTest, TheLaneTargetStopsTwoUnitsShortOnTheZombiesOwnSide) {
    struct Case {
        const char* what;
        float x;        ///< the zombie's x; the box stands at x 4
        float targetX;  ///< where it walks
    };
    // The target x is the box's x plus 2 times the sign of zombie x minus box x: from -10 it is 4
    // - 2 = 2, from 12 it is 4 + 2 = 6.
    const Case cases[] = {
        {"coming from -x", -10, 2},
        {"coming from +x", 12, 6},
        {"standing at the box's x: the sign is 0", 4, 4},
    };
    SpawnPoint(1, 0);
    Box(1, {4, 0, 3});
    int id = 100;
    for (const Case& c : cases) {
        GameEntity* zombie = Zombie(++id, 1, {c.x, 0, 7});
        zombie->ReplaceZombieState(ZombieState::CloseToTank);
        Pass();
        ASSERT_TRUE(zombie->hasTargetPos()) << c.what;
        // Only x comes from the box. The zombie keeps its own z of 7 although the box stands at 3,
        // so it walks straight along its lane.
        EXPECT_EQ(zombie->targetPos().targetPos, Vector3(c.targetX, 0, 7)) << c.what;
        // At the box's x it is there at once and moves on to the tower.
        EXPECT_EQ(zombie->isArrive().isArrive, c.x == c.targetX) << c.what;
        EXPECT_EQ(zombie->zombieAnimState().animState, ZombieAnimState::Run) << c.what;
    }
}

TEST_F(ZombieMoveSystemTest, ALaneWithoutABoxSendsTheZombieToWhereItStands) {
    // No box is made for lane 5. The zombie gets its own position as target, so the state still
    // has a valid one to work with.
    SpawnPoint(5, 0);
    GameEntity* zombie = Zombie(101, 5, {-10, 0, 2});
    zombie->ReplaceZombieState(ZombieState::CloseToTank);
    Pass();
    ASSERT_TRUE(zombie->hasTargetPos());
    EXPECT_EQ(zombie->targetPos().targetPos, Vector3(-10, 0, 2));
}

TEST_F(ZombieMoveSystemTest, ArrivalWithinTheDistanceMovesTheStateOnAndFollowsTheView) {
    SpawnPoint(1, 0);
    Box(1, {0, 0, 0});
    GameEntity* zombie = Zombie(101, 1, {-10, 0, 0});
    zombie->ReplaceZombieState(ZombieState::CloseToTank);
    Pass();
    ASSERT_EQ(zombie->targetPos().targetPos, Vector3(-2, 0, 0));
    ViewOf(zombie)->SetPosition({-2.33f, 0, 0});  // squared distance 0.109: not yet
    Pass();
    EXPECT_EQ(zombie->zombieState().zombieState, ZombieState::CloseToTank);
    // The entity takes over the view's position in every pass, also while the zombie is still on
    // its way. Arrival is judged on the squared distance to the target.
    EXPECT_EQ(zombie->position().position, Vector3(-2.33f, 0, 0));
    ViewOf(zombie)->SetPosition({-2.3f, 0, 0});  // 0.09: there
    Pass();
    EXPECT_EQ(zombie->zombieState().zombieState, ZombieState::PouncOnTank);
    EXPECT_TRUE(zombie->isArrive().isArrive);
}

TEST_F(ZombieMoveSystemTest, TheRingHoldsTenAndTheEleventhWaits) {
    SpawnPoint(1, 0);
    Box(1, {0, 0, 0});
    Tower(3001, 1, {0, 0, 0});
    std::vector<GameEntity*> zombies;
    // Eleven zombies ask for a place in the same pass, one more than the ring has. The small step
    // in z keeps them from standing on one spot.
    for (int i = 0; i < 11; ++i) {
        GameEntity* z = Zombie(100 + i, 1, {-2, 0, 0.01f * i});
        z->ReplaceZombieState(ZombieState::PouncOnTank);
        zombies.push_back(z);
    }
    Pass();
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(zombies[i]->hasTargetPos()) << i;
        // The places lie on a circle of radius 1.5 round the tower. Getting one clears the arrival
        // flag, as the zombie has to walk there first.
        EXPECT_NEAR(Vector3::Distance(zombies[i]->targetPos().targetPos, {0, 0, 0}), 1.5f, 1e-4f) << i;
        EXPECT_FALSE(zombies[i]->isArrive().isArrive) << i;
    }
    EXPECT_EQ(RingOf(1).size(), 10u);
    // With the ring full the eleventh gets no target and keeps both its state and its arrival
    // flag, so it stays where it is and does not push into a taken place.
    EXPECT_FALSE(zombies[10]->hasTargetPos());
    EXPECT_TRUE(zombies[10]->isArrive().isArrive);
    EXPECT_EQ(zombies[10]->zombieState().zombieState, ZombieState::PouncOnTank);
}

TEST_F(ZombieMoveSystemTest, NoTowerOnTheBoxSendsTheZombieOnToTheBaseAndFreesItsPlace) {
    SpawnPoint(1, 0);
    Box(1, {0, 0, 0});
    Base();
    GameEntity* zombie = Zombie(101, 1, {-2, 0, 0});
    RingOf(1)[0] = 101;  // a place kept from a tower that is gone
    zombie->ReplaceZombieState(ZombieState::PouncOnTank);
    // The first pass finds no tower and changes the state; the target at the base is set in the
    // second. By then the old place must be free, or the ring would stay smaller for the next
    // tower.
    Pass();
    EXPECT_EQ(zombie->zombieState().zombieState, ZombieState::CloseToBase);
    Pass();
    ASSERT_TRUE(zombie->hasTargetPos());
    EXPECT_EQ(zombie->targetPos().targetPos, Vector3(3, 0, 0));
    EXPECT_TRUE(RingOf(1).empty());
}

TEST_F(ZombieMoveSystemTest, AtTheTowerItChoosesTheTowerAndAtTheBaseTheBase) {
    SpawnPoint(1, 0);
    Box(1, {0, 0, 0});
    GameEntity* tower = Tower(3001, 1, {0, 0, 0});
    GameEntity* base = Base();
    GameEntity* atTower = Zombie(101, 1, {-1.5f, 0, 0});
    atTower->ReplaceZombieState(ZombieState::AttackTank);
    GameEntity* atBase = Zombie(102, 1, {3, 0, 0});
    atBase->ReplaceZombieState(ZombieState::PouncOnBase);
    Pass();  // PouncOnBase becomes AttackBase at once
    // A second pass is needed for the zombie at the base: the first brings it to AttackBase, and
    // it takes the base as its target after that.
    Pass();
    ASSERT_TRUE(atTower->hasAttackTarget());
    EXPECT_EQ(atTower->attackTarget().targetEntity.Get(), tower);
    EXPECT_EQ(atBase->zombieState().zombieState, ZombieState::AttackBase);
    ASSERT_TRUE(atBase->hasAttackTarget());
    EXPECT_EQ(atBase->attackTarget().targetEntity.Get(), base);
    EXPECT_TRUE(atBase->attacking().isAttacking);
}

TEST_F(ZombieMoveSystemTest, AZombieWhoseTowerIsGoneTurnsToTheBaseAndHitsNothing) {
    struct Case {
        const char* what;
        void (*gone)(GameEntity& tower);
    };
    // Four ways for a tower to be gone. In the first three the entity still exists, so checking
    // that the handle is alive would not be enough.
    const Case cases[] = {
        {"destroyed", [](GameEntity& t) { t.isDestroy(true); }},
        {"replaced or taken off", [](GameEntity& t) { t.ReplaceNoHealth(true); }},
        {"moved to another box", [](GameEntity& t) { t.ReplaceSpawnBoxIdx(3); }},
        {"removed from the world", [](GameEntity& t) { t.Destroy(); }},
    };
    SpawnPoint(1, 0);
    Box(1, {0, 0, 0});
    Base();
    int id = 100;
    for (const Case& c : cases) {
        GameEntity* tower = Tower(3000 + id, 1, {0, 0, 0});
        // In the last case the tower is destroyed inside the loop. The handle then gives null and
        // the clean-up at the end skips it, where the plain pointer would be invalid.
        const ecs::EntityHandle<GameEntity> towerHandle(tower);
        GameEntity* zombie = Zombie(++id, 1, {-1.5f, 0, 0});
        zombie->ReplaceZombieState(ZombieState::AttackTank);
        Pass();
        ASSERT_TRUE(zombie->hasAttackTarget()) << c.what;
        c.gone(*tower);
        // The attack animation's next hit frame finds nothing to hit.
        const int before = game().GetGroup(GameMatcher::HitCollider()).Count();
        // Called before the next pass, while the zombie still has the tower as its attack target,
        // so the hit itself has to check that the tower is there.
        CtrlOf(zombie)->CreateDamagePackage();
        EXPECT_EQ(game().GetGroup(GameMatcher::HitCollider()).Count(), before) << c.what;
        Pass();
        // The following pass notices the loss: it drops the attack target and sends the zombie to
        // the base.
        EXPECT_EQ(zombie->zombieState().zombieState, ZombieState::CloseToBase) << c.what;
        EXPECT_FALSE(zombie->hasAttackTarget()) << c.what;
        EXPECT_TRUE(RingOf(1).empty()) << c.what;
        zombie->Destroy();
        if (GameEntity* t = towerHandle.Get()) t->Destroy();
    }
}

TEST_F(ZombieMoveSystemTest, AnAttackHitFrameMakesOneDamageEventWithTheSound) {
    SpawnPoint(1, 0);
    Box(1, {0, 0, 0});
    GameEntity* tower = Tower(3001, 1, {0, 0, 0});
    GameEntity* zombie = Zombie(101, 1, {-1.5f, 0, 0});
    zombie->ReplaceZombieState(ZombieState::AttackTank);
    Pass();
    // Stands for the hit frame of the attack animation. The damage is not applied here; the call
    // makes an event entity that names the attacker, the target and the zombie's hurt value of 5.
    CtrlOf(zombie)->CreateDamagePackage();
    auto events = game().GetGroup(GameMatcher::HitCollider()).GetEntities<GameEntity>();
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0]->hitCollider().myentity.Get(), zombie);
    EXPECT_EQ(events[0]->hitCollider().otherentity.Get(), tower);
    EXPECT_EQ(events[0]->hitCollider().hurtValue, 5);
    EXPECT_EQ(events[0]->damageType().damageType, DamageType::Directivity);
    EXPECT_TRUE(AudioController::Instance().AudioDictionary.contains("Zombieattack"));
}

TEST_F(ZombieMoveSystemTest, TheFallenBaseTakesInOnlyTheZombiesAlreadyOnItsSide) {
    // The walk-in target is a scene object found by this name. It lies at x 22, behind the base's
    // usual x of 20, and the zombie takes its position unchanged.
    core::GameObject* point = core::GameObject::Create("IntoTankBasePoint");
    point->transform()->SetPosition({22, 0, 0});
    SpawnPoint(1, 0);
    GameEntity* zombie = Zombie(101, 1, {3, 0, 0});
    zombie->ReplaceZombieState(ZombieState::IntoTankBase);
    Pass();
    ASSERT_TRUE(zombie->hasTargetPos());
    EXPECT_EQ(zombie->targetPos().targetPos, Vector3(22, 0, 0));
    EXPECT_EQ(zombie->zombieAnimState().animState, ZombieAnimState::Run);
}

}  // namespace
}  // namespace idletd_test
