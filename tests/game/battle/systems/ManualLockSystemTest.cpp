// Tap aim through places 40 to 45 in their order, with a real camera ray: the passes in which a
// tapped tank and a tapped ground point take effect, what a tap ignores, and the tap entity.
#include <gtest/gtest.h>

#include "game/battle/systems/LockFixture.h"
#include "game/battle/systems/LockTargetSystem.h"
#include "game/battle/systems/ManualLockSystem.h"
#include "game/battle/systems/TankLockCastSystem.h"
#include "platform/input/Input.h"

namespace {

using core::Vector3;

class ManualLockTest : public battle_test::LockTest {
protected:
    ManualLockTest() {
        Contexts& contexts = Contexts::sharedInstance();
        list.Emplace<LockTargetSystem>(contexts);      // 40
        list.Emplace<TankLockCastSystem>(contexts);    // 41
        list.Emplace<ManualLockCastSystem>(contexts);  // 42
        list.Emplace<ManualLockSystem>(contexts);      // 43
        list.Emplace<ManualLockInitSystem>(contexts);  // 44
        list.Emplace<ManualLockNullSystem>(contexts);  // 45
        list.Initialize();
        Ground();
        camera = Camera();
        me = MakeTank(kPlayer, {0, 0, 0});
    }
    ~ManualLockTest() override { input::Input::Reset(); }

    void Pass(int n = 1) {
        for (int i = 0; i < n; ++i) {
            list.Execute();
            list.Cleanup();
        }
    }
    // A tap on the screen over this world point, as the tap filter sends it.
    void Tap(Vector3 world) {
        const Vector3 screen = camera->WorldToScreenPoint(world);
        input::Input::QueueMouseMove({screen.x, screen.y});
        input::Input::BeginFrame();
        input().manualLockEntity()->ReplacePutDownOn(true);
    }
    [[nodiscard]] InputEntity* tap() { return input().manualLockEntity(); }

    ecs::Feature list{"aim"};
    render::Camera* camera = nullptr;
    GameEntity* me = nullptr;
};

TEST_F(ManualLockTest, TheTapEntityStartsUnpressedAndStaysOne) {
    ASSERT_NE(tap(), nullptr);
    EXPECT_FALSE(tap()->putDownOn().isTrue);
    tap()->ReplacePutDownOn(true);
    list.Initialize();  // a new match without leaving the scene
    EXPECT_FALSE(tap()->putDownOn().isTrue);
    EXPECT_EQ(input().GetGroup(InputMatcher::ManualLock()).Count(), 1);
}

// Pass P casts the ray, P + 1 marks the manual lock and the aimed shot, P + 2 takes the lock;
// a ground tap turns into the aimed shot in P already.
TEST_F(ManualLockTest, ATappedTankTakesEffectOverThreePassesAndTheGroundInOne) {
    GameEntity* near = MakeTank(100, {4, 0, 0});
    GameEntity* tapped = MakeTank(101, {0, 0, 12});
    Pass(2);
    ASSERT_EQ(Now(me), near);

    Tap(tapped->position().position);
    Pass();  // P
    ASSERT_TRUE(tap()->hasIsLock());
    EXPECT_EQ(tap()->isLock().entity.Get(), tapped);
    EXPECT_FALSE(me->isTankManualLock());
    EXPECT_FALSE(me->lockFire().fire);
    Pass();  // P + 1
    EXPECT_TRUE(me->isTankManualLock());
    EXPECT_FALSE(me->isTankLock());
    EXPECT_TRUE(me->lockFire().fire);
    EXPECT_EQ(me->lockFire().position, tapped->position().position);
    EXPECT_EQ(Now(me), near);
    Pass();  // P + 2
    EXPECT_EQ(Now(me), tapped);

    me->ReplaceLockFire(false, Vector3::Zero());  // the shot went
    Tap({-6, 0, -5});
    Pass();  // P
    EXPECT_TRUE(me->lockFire().fire);
    EXPECT_EQ(me->lockFire().position, (Vector3{-6, 0, -5}));
}

TEST_F(ManualLockTest, ASecondTapOnTheSameEnemyAsksForAnotherShot) {
    GameEntity* enemy = MakeTank(100, {6, 0, 6});
    Tap(enemy->position().position);
    Pass(2);
    ASSERT_TRUE(me->lockFire().fire);
    me->ReplaceLockFire(false, Vector3::Zero());
    Tap(enemy->position().position);
    Pass(2);
    EXPECT_TRUE(me->lockFire().fire);
    EXPECT_EQ(me->lockFire().position, enemy->position().position);
}

TEST_F(ManualLockTest, OwnHiddenAndUnlinkedTanksAreNoTarget) {
    GameEntity* hidden = MakeTank(100, {8, 0, 0});
    hidden->ReplaceRender(false);
    core::GameObject* loose = core::GameObject::Create("loose");
    loose->SetLayer(layers().TankLayer);
    loose->transform()->SetPosition({-8, 0, 0});
    loose->AddComponent<physics::SphereCollider>()->SetRadius(1.5f);
    for (Vector3 at : {me->position().position, hidden->position().position, Vector3{-8, 0, 0}}) {
        Tap(at);
        Pass(2);
        EXPECT_FALSE(tap()->hasIsLock()) << at.x;
        EXPECT_FALSE(tap()->hasIsLockNull()) << at.x;  // the tank's collider stopped the ray
        EXPECT_FALSE(me->isTankManualLock()) << at.x;
        EXPECT_FALSE(me->lockFire().fire) << at.x;
    }
    EXPECT_TRUE(errors().empty());
}

TEST_F(ManualLockTest, GroundTapsWaitForAPendingShotAreIgnoredWhenDeadAndLieAtHeightZero) {
    Wall({-10, 0, 9}, {10, 0, 11});  // its top is 3 high
    Tap({2, 3, 10});
    Pass();
    ASSERT_TRUE(tap()->hasIsLockNull());
    EXPECT_NEAR(tap()->isLockNull().targetPos.y, 3.0f, 0.05f);
    EXPECT_EQ(me->lockFire().position.y, 0.0f);
    EXPECT_NEAR(me->lockFire().position.z, 10.0f, 0.5f);

    Tap({-5, 0, -5});  // the shot is still pending
    Pass();
    EXPECT_NEAR(me->lockFire().position.z, 10.0f, 0.5f);

    me->ReplaceLockFire(false, Vector3::Zero());
    me->ReplaceNoHealth(true);
    Tap({-5, 0, -5});
    Pass();
    EXPECT_FALSE(me->lockFire().fire);
}

TEST_F(ManualLockTest, WithoutACameraNothingIsCast) {
    GameEntity* enemy = MakeTank(100, {6, 0, 6});
    Tap(enemy->position().position);
    camera->gameObject()->SetActive(false);
    Pass(2);
    EXPECT_FALSE(tap()->hasIsLock());
}

}  // namespace
