// Shell views: following their shell, the contact rules, a reused view's subscription and
// trail, and the explosion view that ends its linked entity after half a second.
#include <gtest/gtest.h>

#include <cmath>

#include "game/battle/BattleFixture.h"
#include "game/battle/views/ShellCtrl.h"
#include "game/battle/views/ShellExplosionCtrl.h"
#include "game/ecs/EntityLink.h"
#include "game/frame/LayerCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/pool/Pool.h"

namespace {

using battle_test::BattleTest;

// The tests share two pointers: MakeShell sets `view` and Other sets `collider`, and Touch reads
// both. A test therefore needs a view and an obstacle before it calls Touch, and each new call
// replaces the earlier pointer.
class ShellCtrlTest : public BattleTest {
protected:
    ShellCtrlTest() { LayerCtrl::init(); }

    // A shell of tank 1 at the origin heading +z, with its pooled view linked.
    GameEntity* MakeShell(bool elastic = false) {
        GameEntity* s = game().CreateEntity();
        s->AddPosition({0, 0, 0});
        s->AddRotation(core::Quaternion::Identity());
        s->AddID(1);
        s->AddElastic(elastic);
        s->isShell(true);
        // With two shells, `view` ends up at the second one, so a test that still needs the first
        // must save the pointer beforehand.
        view = pool::Pools("p").Spawn("PaoDanShell", {0, 0, 0}, core::Quaternion::Identity());
        EntityLinkExtension::LinkEntity(view->gameObject(), s);
        return s;
    }
    ShellCtrl& ctrl() { return *view->gameObject()->GetComponent<ShellCtrl>(); }
    // The other side of a contact: an object on that layer, linked to an entity with that ID.
    core::GameObject* Other(int layer, int id) {
        core::GameObject* go = core::GameObject::Create("other");
        go->SetLayer(layer);
        collider = go->AddComponent<physics::BoxCollider>();
        // An ID of 0 leaves the object without an entity, which is how the tests build a plain
        // wall.
        if (id != 0) {
            GameEntity* e = game().CreateEntity();
            e->AddID(id);
            EntityLinkExtension::LinkEntity(go, e);
        }
        return go;
    }
    // The normal points from the obstacle back towards the shell, so a shell heading +z meets a
    // flat front with {0, 0, -1}. The handler is called directly, so its effects can be checked
    // without running a frame.
    void Touch(core::Vector3 point, core::Vector3 normal) {
        physics::Collision c;
        c.collider = collider;
        c.contacts.push_back(physics::ContactPoint{point, normal, 0, nullptr, collider});
        ctrl().OnCollisionEnter(c);
    }
    const LayerCtrl& layers() { return *LayerCtrl::instance; }

    pool::PoolManager pools{*engine};
    core::Transform* view = nullptr;
    physics::Collider* collider = nullptr;
};

TEST_F(ShellCtrlTest, TheViewFollowsOnlyItsOwnShell) {
    GameEntity* mine = MakeShell();
    core::Transform* myView = view;
    GameEntity* other = MakeShell();
    mine->ReplacePosition({1, 0, 2});
    // A yaw of 90 degrees turns +z into +x, hence the expected forward x of 1.
    mine->ReplaceRotation(core::Quaternion::Euler(0, 90, 0));
    EXPECT_NEAR(myView->position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(myView->forward().x, 1.0f, 1e-4f);
    EXPECT_NEAR(view->position().x, 0.0f, 1e-5f);  // the other shell's view stays
    (void)other;
}

TEST_F(ShellCtrlTest, ItsOwnTankIsIgnored) {
    GameEntity* s = MakeShell();
    // The obstacle carries the shell's own ID, 1. The next test makes the same contact with ID 2,
    // so the ID alone decides between passing through and being stopped.
    Other(layers().TankLayer, 1);
    Touch({0, 0, 3}, {0, 0, -1});
    EXPECT_FALSE(s->hasCreatHit());
    EXPECT_NEAR(s->position().position.z, 0.0f, 1e-5f);
}

TEST_F(ShellCtrlTest, AnotherTankStopsItATenthShortAndIsReported) {
    GameEntity* s = MakeShell();
    core::GameObject* tank = Other(layers().TankLayer, 2);
    Touch({0, 0, 3}, {0, 0, -1});
    EXPECT_NEAR(s->position().position.z, 3.0f - ShellCtrl::kSetBack, 1e-5f);
    ASSERT_TRUE(s->hasCreatHit());
    EXPECT_EQ(s->creatHit().other.Get(), tank);
}

TEST_F(ShellCtrlTest, ARebounderMirrorsAtA45DegreeWallInThePlaneAndStillReports) {
    GameEntity* s = MakeShell(true);
    core::GameObject* wall = Other(layers().SceneLayer, 0);
    const float h = std::sqrt(0.5f);
    // Mirroring d = (0, 0, 1) at n = (-h, 0, -h) gives d·n = -h, and d - 2(d·n)n = (-2h², 0, 1 -
    // 2h²). With h² = 0.5 that is (-1, 0, 0).
    Touch({0, 0, 3}, {-h, 0, -h});
    const core::Vector3 f = s->rotation().rotation * core::Vector3::Forward();
    EXPECT_NEAR(f.x, -1.0f, 1e-4f);
    EXPECT_NEAR(f.y, 0.0f, 1e-5f);
    EXPECT_NEAR(view->forward().x, -1.0f, 1e-4f);  // the view turned at once
    EXPECT_EQ(s->creatHit().other.Get(), wall);
    // A second contact in the same step replaces the first.
    core::GameObject* tank = Other(layers().TankLayer, 2);
    Touch({0, 0, 3}, {0, 0, -1});
    EXPECT_EQ(s->creatHit().other.Get(), tank);
}

TEST_F(ShellCtrlTest, AContactOnAViewWithoutAShellIsIgnored) {
    // Spawned without LinkEntity, so the contact handler finds no shell entity and has to return
    // without logging an error.
    view = pool::Pools("p").Spawn("PaoDanShell", {0, 0, 0}, core::Quaternion::Identity());
    Other(layers().TankLayer, 2);
    Touch({0, 0, 3}, {0, 0, -1});
    EXPECT_TRUE(errors().empty());
}

TEST_F(ShellCtrlTest, TowerDefenceReportsNoContact) {
    // The mode is static state, set before the shell is made so that linking and contact both run
    // under it.
    GlobalPersistanceData::CurrentGameMode = GlobalPersistanceData::GameMode::TD;
    GameEntity* s = MakeShell();
    Other(layers().SceneLayer, 0);
    Touch({0, 0, 3}, {0, 0, -1});
    EXPECT_FALSE(s->hasCreatHit());
}

TEST_F(ShellCtrlTest, AReusedViewHasOneSubscriptionAndAnEmptyTrail) {
    ecs::Group& shells =
        game().GetGroup(GameMatcher::AllOf({GameMatcher::Shell(), GameMatcher::Position(), GameMatcher::Rotation()}));
    GameEntity* s = MakeShell();
    core::Transform* first = view;
    for (int i = 1; i <= 5; ++i) {
        s->ReplacePosition({0, 0, static_cast<float>(i)});
        Frames(1);
    }
    // Without points in the trail here, the empty check after reuse would prove nothing.
    ASSERT_GT(ctrl().trailRenderer.Get()->positionCount(), 0u);
    // The shell entity is still alive at this point, so the count of 0 shows that despawning alone
    // drops the view's handler.
    pool::Pools("p").Despawn(view);
    EXPECT_EQ(shells.OnEntityUpdated().Count(), 0u);
    s->Destroy();
    MakeShell();
    ASSERT_EQ(view, first);  // the pool handed the same view out again
    EXPECT_EQ(shells.OnEntityUpdated().Count(), 1u);
    EXPECT_EQ(ctrl().trailRenderer.Get()->positionCount(), 0u);
    EXPECT_TRUE(ctrl().trailRenderer.Get()->emitting);
}

TEST_F(ShellCtrlTest, AnExplosionViewEndsItsLinkedEntityHalfASecondLater) {
    core::GameObject* linked = core::GameObject::Create("boom");
    GameEntity* e = game().CreateEntity();
    EntityLinkExtension::LinkEntity(linked, e);
    linked->AddComponent<ShellExplosionCtrl>();
    // This one has no linked entity, and its half second must also run out without an error.
    core::GameObject* loose = core::GameObject::Create("loose");
    loose->AddComponent<ShellExplosionCtrl>();
    // At 30 frames a second this is 0.4 s, and the six frames below bring it to 0.6 s, so the two
    // checks bracket the half second.
    Frames(12);
    EXPECT_FALSE(e->isDestroy());
    Frames(6);
    EXPECT_TRUE(e->isDestroy());
    EXPECT_TRUE(errors().empty());
}

}  // namespace
