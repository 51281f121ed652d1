// Locking on real physics queries: the switch countdown in float32, the nearest seen enemy,
// hysteresis at shooting range + 1, hidden, petrified and walled-off enemies, a switch whose
// target vanished, the manual lock's upkeep, turrets, the ring and the crates.
#include <gtest/gtest.h>

#include "game/battle/systems/LockFixture.h"
#include "game/battle/systems/LockTargetSystem.h"
#include "game/battle/systems/TankLockCastSystem.h"
#include "platform/core/GameObject.h"

namespace {

using core::Vector3;

class LockPassTest : public battle_test::LockTest {
protected:
    LockPassTest() { Build(); }
    void Build() {
        list = std::make_unique<ecs::Feature>("lock");
        list->Emplace<LockTargetSystem>(Contexts::sharedInstance());
        cast = &list->Emplace<TankLockCastSystem>(Contexts::sharedInstance());
    }
    void Pass(int n = 1) {
        for (int i = 0; i < n; ++i) {
            list->Execute();
            list->Cleanup();
        }
    }
    std::unique_ptr<ecs::Feature> list;
    TankLockCastSystem* cast = nullptr;
};

// The countdown keeps whole passes in float seconds: 2.3 s × 30 rounds to 68.99998 in float32
// and so switches a pass early; 0.35 s truncates 10.5 to 10; 0.05 s switches at once.
TEST_F(LockPassTest, ASwitchWaitsTheCooldownCountedAsTheFloatTimerGives) {
    struct Case {
        const char* lockCD;
        int passes;  ///< countdown passes up to and including the switch
    };
    for (const Case& c : {Case{"0.5", 15}, Case{"2.3", 68}, Case{"0.35", 10}, Case{"0.05", 1}, Case{"0", 1}}) {
        tables->_LockCDConfigure[0].lockCD = c.lockCD;
        UseTables();
        Build();
        GameEntity* tank = game().CreateEntity();
        tank->isTank(true);
        GameEntity* a = game().CreateEntity();
        a->AddID(100);
        GameEntity* b = game().CreateEntity();
        b->AddID(200);
        tank->AddLockTarget(ecs::EntityHandle<GameEntity>(a), ecs::EntityHandle<GameEntity>(a));
        tank->AddTankLockTimer(99);
        list->Execute();  // nothing pending: the timer starts at the cooldown
        EXPECT_FLOAT_EQ(tank->tankLockTimer().timer, std::stof(c.lockCD)) << c.lockCD;
        tank->ReplaceLockTarget(ecs::EntityHandle<GameEntity>(a), ecs::EntityHandle<GameEntity>(b));
        int passes = 0;
        while (Now(tank) != b && passes < 200) {
            list->Execute();
            ++passes;
        }
        EXPECT_EQ(passes, c.passes) << c.lockCD;
        EXPECT_EQ(Later(tank), b);
        EXPECT_FLOAT_EQ(tank->tankLockTimer().timer, 0.0f);
        tank->Destroy();
        a->Destroy();
        b->Destroy();
    }
}

TEST_F(LockPassTest, ASwitchWhoseTargetVanishedIsNoSwitch) {
    GameEntity* tank = game().CreateEntity();
    tank->isTank(true);
    GameEntity* a = game().CreateEntity();
    a->AddID(100);
    GameEntity* b = game().CreateEntity();
    b->AddID(200);
    tank->AddLockTarget(ecs::EntityHandle<GameEntity>(a), ecs::EntityHandle<GameEntity>(b));
    tank->AddTankLockTimer(0.5f);
    list->Execute();
    EXPECT_FLOAT_EQ(tank->tankLockTimer().timer, 14.0f / 30.0f);
    b->Destroy();
    list->Execute();
    EXPECT_FLOAT_EQ(tank->tankLockTimer().timer, 0.5f);
    EXPECT_EQ(Now(tank), a);
}

TEST_F(LockPassTest, TheNearestSeenEnemyIsLockedAndTheTurretAndRingFollowIt) {
    GameEntity* me = MakeTank(kPlayer, {0, 0, 0});
    GameEntity* far = MakeTank(100, {0, 0, 15});
    GameEntity* near = MakeTank(101, {10, 0, 0});
    GameEntity* hidden = MakeTank(102, {3, 0, 3});
    hidden->ReplaceRender(false);
    GameEntity* dead = MakeTank(103, {-3, 0, 0});
    dead->ReplaceNoHealth(true);
    Pass();
    EXPECT_EQ(Now(me), near);
    EXPECT_EQ(Later(me), near);
    EXPECT_FALSE(me->isTankLock());  // the turret pass ran before the lock came
    Pass();
    EXPECT_TRUE(me->isTankLock());
    EXPECT_NEAR(TurretYaw(me), 90.0f, 0.01f);
    EXPECT_NEAR(me->tankLockDist().dist, 9.0f, 1e-4f);  // from the muzzle, 1 ahead along the turret
    EXPECT_TRUE(RingShown(near));
    EXPECT_EQ(cast->ringEntity(), near);
    // Every other tank's turret is served too: the enemy without a lock looks along its hull.
    EXPECT_NEAR(TurretYaw(far), 0.0f, 0.01f);

    // A nearer enemy waits out the cooldown (0.5 s: 15 passes), then the lock and the ring move.
    MoveTo(far, {0, 0, 5});
    Pass();
    EXPECT_EQ(Now(me), near);
    EXPECT_EQ(Later(me), far);
    Pass(14);
    EXPECT_EQ(Now(me), near);
    Pass();
    EXPECT_EQ(Now(me), far);
    Pass();
    EXPECT_FALSE(RingShown(near));
    EXPECT_TRUE(RingShown(far));
    EXPECT_NEAR(TurretYaw(me), 0.0f, 0.01f);
    EXPECT_NE(Now(me), hidden);
}

TEST_F(LockPassTest, ALockHoldsBelowShootRangePlusOneAndDropsThere) {
    GameEntity* me = MakeTank(kPlayer, {0, 0, 0});
    GameEntity* enemy = MakeTank(100, {10, 0, 0});
    Pass(2);
    ASSERT_EQ(Now(me), enemy);
    // Its collider still reaches into the query, so it stays the candidate out there.
    MoveTo(enemy, {kRange + 0.9f, 0, 0});
    Pass();
    EXPECT_EQ(Now(me), enemy);
    EXPECT_TRUE(me->isTankLock());
    MoveTo(enemy, {kRange + 1.0f, 0, 0});
    Pass();
    EXPECT_FALSE(me->hasLockTarget());
    EXPECT_FALSE(me->isTankLock());
    EXPECT_FALSE(me->hasTankLockDist());
    EXPECT_FALSE(RingShown(enemy));
}

TEST_F(LockPassTest, ADeadLockIsReplacedAtOnceAndNoCandidateDropsTheLock) {
    GameEntity* me = MakeTank(kPlayer, {0, 0, 0});
    GameEntity* a = MakeTank(100, {5, 0, 0});
    GameEntity* b = MakeTank(101, {8, 0, 0});
    Pass(2);
    ASSERT_EQ(Now(me), a);
    a->ReplaceNoHealth(true);
    Pass();
    EXPECT_EQ(Now(me), b);
    EXPECT_EQ(Later(me), b);
    b->ReplaceRender(false);  // hidden in a bush
    Pass();
    EXPECT_FALSE(me->hasLockTarget());
}

// The switch target may vanish before the countdown ends: the lock then keeps its range drop
// and its dead-target replacement.
TEST_F(LockPassTest, ALockWhoseSwitchTargetVanishedStillDropsAndReplaces) {
    struct Case {
        const char* name;
        bool kill;  ///< else move out of range
    };
    for (const Case& c : {Case{"out of range", false}, Case{"dead", true}}) {
        GameEntity* me = MakeTank(kPlayer, {0, 0, 0});
        GameEntity* locked = MakeTank(100, {8, 0, 0});
        GameEntity* spare = MakeTank(101, {-12, 0, 0});
        Pass(2);
        ASSERT_EQ(Now(me), locked) << c.name;
        GameEntity* gone = game().CreateEntity();
        gone->AddID(300);
        me->ReplaceLockTarget(ecs::EntityHandle<GameEntity>(locked), ecs::EntityHandle<GameEntity>(gone));
        gone->Destroy();
        if (c.kill) {
            locked->ReplaceNoHealth(true);
            Pass();
            EXPECT_EQ(Now(me), spare) << c.name;
        } else {
            MoveTo(locked, {kRange + 1.2f, 0, 0});
            Pass();
            // The spare, nearer now, was queued; then the range drop cleared the lock.
            EXPECT_FALSE(me->hasLockTarget()) << c.name;
        }
        for (GameEntity* e : game().GetGroup(GameMatcher::Tank()).GetEntities<GameEntity>()) {
            core::DestroyImmediate(e->viewObject().viewObject.Get());
            e->Destroy();
        }
        Frames(1);
    }
}

TEST_F(LockPassTest, WallsHideEnemiesUnlessShellsGoThrough) {
    GameEntity* me = MakeTank(kPlayer, {0, 0, 0});
    GameEntity* behind = MakeTank(100, {10, 0, 0});
    Wall({4, 0, -3}, {5, 0, 3});
    Pass();
    EXPECT_FALSE(me->hasLockTarget());
    me->AddThrough(true);
    Pass();
    EXPECT_EQ(Now(me), behind);
}

TEST_F(LockPassTest, APetrifiedNearestShutsOutTheFartherOnesAfterIt) {
    GameEntity* me = MakeTank(kPlayer, {0, 0, 0});
    GameEntity* stone = MakeTank(100, {4, 0, 0});
    stone->AddBattlePetrifaction(30);
    MakeTank(101, {9, 0, 0});
    Pass();
    EXPECT_FALSE(me->hasLockTarget());
}

TEST_F(LockPassTest, InABushOnlyTanksCountAndTheDeadToo) {
    GameEntity* me = MakeTank(kPlayer, {0, 0, 0});
    GameEntity* wreck = MakeTank(100, {4, 0, 0});
    wreck->ReplaceNoHealth(true);
    me->ReplaceInGrass(7);
    Pass();
    EXPECT_EQ(Now(me), wreck);
}

// A collider on the tank layer that stands for no tank (a body's character entity, an unlinked
// object) is no candidate.
TEST_F(LockPassTest, ATankLayerColliderWithoutATankIsIgnored) {
    GameEntity* me = MakeTank(kPlayer, {0, 0, 0});
    GameEntity* body = MakeTank(100, {4, 0, 0});
    body->isTank(false);
    body->isCharacter(true);
    core::GameObject* loose = core::GameObject::Create("loose");
    loose->SetLayer(layers().TankLayer);
    loose->transform()->SetPosition({3, 0, 0});
    loose->AddComponent<physics::SphereCollider>();
    Pass();
    EXPECT_FALSE(me->hasLockTarget());
    EXPECT_TRUE(errors().empty());
}

TEST_F(LockPassTest, AManualLockHoldsTheTappedTankWithinShootRangeWhileSeen) {
    GameEntity* me = MakeTank(kPlayer, {0, 0, 0});
    MakeTank(100, {3, 0, 0});
    GameEntity* tapped = MakeTank(101, {12, 0, 0});
    InputEntity* tap = input().CreateEntity();
    tap->isManualLock(true);
    tap->AddIsLock(ecs::EntityHandle<GameEntity>(tapped));
    // What a tap on it leaves on the player's tank; the aimed shot goes after one pass.
    auto tapOn = [&] {
        me->isTankManualLock(true);
        me->ReplaceLockFire(true, tapped->position().position);
        Pass();
        me->ReplaceLockFire(false, Vector3::Zero());
    };
    tapOn();
    Pass(20);  // no countdown and no switch to the nearer one
    EXPECT_EQ(Now(me), tapped);
    EXPECT_TRUE(me->isTankManualLock());
    EXPECT_TRUE(me->isTankLock());
    EXPECT_TRUE(RingShown(tapped));
    // Between shootRange and shootRange + 1 the manual lock is already gone.
    MoveTo(tapped, {kRange + 0.5f, 0, 0});
    Pass();
    EXPECT_FALSE(me->isTankManualLock());
    EXPECT_FALSE(me->hasLockTarget());
    EXPECT_FALSE(RingShown(tapped));

    MoveTo(tapped, {12, 0, 0});
    tapOn();
    EXPECT_EQ(Now(me), tapped);
    tapped->ReplaceRender(false);
    Pass();
    EXPECT_FALSE(me->isTankManualLock());
    EXPECT_FALSE(RingShown(tapped));
    Pass();  // the automatic lock is back
    ASSERT_NE(Now(me), nullptr);
    EXPECT_EQ(Now(me)->iD().ID, 100);
}

TEST_F(LockPassTest, AnAimedShotKeepsTheTurretAndADeadHolderLetsGo) {
    GameEntity* me = MakeTank(kPlayer, {0, 0, 0});
    GameEntity* enemy = MakeTank(100, {0, 0, -6});
    me->ReplaceLockFire(true, {5, 0, 0});
    Pass(3);
    EXPECT_EQ(Now(me), enemy);
    EXPECT_NEAR(TurretYaw(me), 0.0f, 0.01f);  // the view turns it for the aimed shot
    me->ReplaceLockFire(false, Vector3::Zero());
    Pass();
    EXPECT_NEAR(std::abs(TurretYaw(me)), 180.0f, 0.01f);
    ASSERT_TRUE(RingShown(enemy));

    me->ReplaceLockFire(true, {5, 0, 0});
    me->ReplaceNoHealth(true);
    Pass();
    EXPECT_FALSE(me->hasLockTarget());
    EXPECT_FALSE(me->lockFire().fire);
    EXPECT_FALSE(RingShown(enemy));
    EXPECT_EQ(cast->ringEntity(), nullptr);
}

TEST_F(LockPassTest, CratesNearThePlayerOpenAndTheOthersClose) {
    MakeTank(kPlayer, {0, 0, 0});
    auto crate = [&](Vector3 at, bool closed) {
        core::GameObject* go = core::GameObject::Create("crate");
        go->SetLayer(layers().AirDropLayer);
        go->transform()->SetPosition(at);
        go->AddComponent<physics::SphereCollider>();
        GameEntity* e = game().CreateEntity();
        e->isBattleAirdrop(true);
        e->AddBattleShowAirDrop(closed);
        EntityLinkExtension::LinkEntity(go, e);
        return e;
    };
    GameEntity* near = crate({6, 0, 0}, true);
    GameEntity* far = crate({30, 0, 0}, false);
    Pass();
    EXPECT_FALSE(near->battleShowAirDrop().value);
    EXPECT_TRUE(far->battleShowAirDrop().value);
}

}  // namespace
