// Character moves: sweeping, sliding, flags, starting inside, enabled, the matrix.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace {

using namespace physics_test;
using core::Vector3;
using physics::CollisionFlags;

class CharacterTest : public PhysicsTest {
protected:
    physics::CharacterController* Character(const std::string& name, Vector3 at, int layer = Tank) {
        auto* cc = Object(name, at, layer)->AddComponent<physics::CharacterController>();
        cc->SetRadius(0.5f);
        cc->SetHeight(2);
        cc->SetCenter({0, 1, 0});
        return cc;
    }
};

TEST_F(CharacterTest, MovesFreelyOverGroundItRestsOn) {
    Box("ground", {0, -0.5f, 0}, {100, 1, 100}, Default);
    auto* cc = Character("body", {0, 0, 0});
    EXPECT_EQ(cc->Move({3, 0, 4}), CollisionFlags::None);
    ExpectNear(cc->transform()->position(), {3, 0, 4}, 1e-4f);
    // Pressing down onto the ground stops at it and says so.
    cc->transform()->SetPosition({3, 1, 4});
    EXPECT_EQ(cc->Move({0, -3, 0}), CollisionFlags::Below);
    EXPECT_TRUE(cc->isGrounded());
    EXPECT_NEAR(cc->transform()->position().y, 0, 1e-2f);
}

TEST_F(CharacterTest, SlidesAlongAWall) {
    Box("wall", {0, 1, 2.5f}, {20, 2, 1}, Scene);  // face at z = 2
    auto* cc = Character("body", {0, 0, 0});
    CollisionFlags flags = cc->Move({2, 0, 4});
    EXPECT_EQ(flags, CollisionFlags::Sides);
    Vector3 p = cc->transform()->position();
    EXPECT_NEAR(p.z, 1.5f, 1e-2f) << "stops with its radius against the wall";
    EXPECT_NEAR(p.x, 2.0f, 2e-2f) << "keeps the motion along the wall";
    EXPECT_NEAR(p.y, 0, 1e-4f);
    // Straight into it again: no progress, still touching sideways.
    EXPECT_EQ(cc->Move({0, 0, 1}), CollisionFlags::Sides);
    EXPECT_NEAR(cc->transform()->position().z, 1.5f, 1e-2f);
    // Moving along or away from it is free.
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(cc->Move({0, 0, -1}), CollisionFlags::None);
    EXPECT_NEAR(cc->transform()->position().z, 0.5f, 1e-2f);
}

TEST_F(CharacterTest, OverlappingControllersPassThroughEachOther) {
    // A body and its view carry controllers at the same spot.
    auto* body = Character("body", {0, 0, 0});
    Character("view", {0, 0, 0});
    auto* other = Character("other", {0.4f, 0, 0});
    EXPECT_EQ(body->Move({-2, 0, 0}), CollisionFlags::None);
    EXPECT_EQ(other->Move({2, 0, 0}), CollisionFlags::None);
    ExpectNear(body->transform()->position(), {-2, 0, 0}, 1e-4f);
    ExpectNear(other->transform()->position(), {2.4f, 0, 0}, 1e-4f);
    // Apart, controllers block each other.
    auto* a = Character("a", {10, 0, 0});
    Character("b", {12, 0, 0});
    EXPECT_EQ(a->Move({3, 0, 0}), CollisionFlags::Sides);
    EXPECT_NEAR(a->transform()->position().x, 11, 1e-2f);
}

TEST_F(CharacterTest, TriggersDisabledAndKeptApartLayersNeverBlock) {
    Box("bush", {0, 1, 3}, {4, 2, 1}, Scene, true);
    auto* fence = Box("fence", {0, 1, 6}, {4, 2, 1}, Prop);
    auto* gate = Box("gate", {0, 1, 9}, {4, 2, 1}, Scene);
    world->collisionMatrix().SetIgnore(Tank, Prop, true);
    gate->SetEnabled(false);
    auto* cc = Character("body", {0, 0, 0});
    Listen(fence);
    EXPECT_EQ(cc->Move({0, 0, 12}), CollisionFlags::None);
    EXPECT_NEAR(cc->transform()->position().z, 12, 1e-4f);
    // The controller takes part in triggers like any collider.
    cc->transform()->SetPosition({0, 0, 3});
    Listen(cc);
    Step();
    EXPECT_EQ(log, (std::vector<std::string>{"body trigger-enter bush"}));
}

TEST_F(CharacterTest, DisabledControllerNeitherMovesNorIsSeen) {
    auto* cc = Character("body", {0, 0, 0});
    cc->SetEnabled(false);
    EXPECT_EQ(cc->Move({1, 0, 0}), CollisionFlags::None);
    ExpectNear(cc->transform()->position(), {0, 0, 0}, 0);
    physics::RaycastHit hit;
    EXPECT_FALSE(world->Raycast({-5, 1, 0}, {1, 0, 0}, hit, 10));
    EXPECT_TRUE(world->OverlapSphere({0, 1, 0}, 1).empty());
    cc->SetEnabled(true);
    ASSERT_TRUE(world->Raycast({-5, 1, 0}, {1, 0, 0}, hit, 10));
    EXPECT_NEAR(hit.distance, 4.5f, 5e-3f);
}

TEST_F(CharacterTest, CapsuleStaysUprightAndScalesWithTheObject) {
    auto* cc = Character("body", {0, 0, 0});
    cc->transform()->SetRotation(core::Quaternion::Euler(0, 0, 90));
    cc->transform()->SetLocalScale({2, 1, 1});
    physics::Bounds b = cc->bounds();
    ExpectNear(b.extents, {1, 1, 1}, 1e-4f);  // radius 0.5 × 2, height 2 still upright
    // The centre offset is carried by the object's rotation.
    ExpectNear(b.center, {-1, 0, 0}, 1e-4f);
}

TEST_F(CharacterTest, VelocityIsTheLastMovePerSecondOfGameTime) {
    auto* cc = Character("body", {0, 0, 0});
    Step();  // a frame of 1/30 s sets the game's delta
    cc->Move({0.1f, 0, 0});
    ExpectNear(cc->velocity(), {3, 0, 0}, 1e-3f);
}

}  // namespace
