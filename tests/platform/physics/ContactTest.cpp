// Contacts of moving bodies: swept so fast ones do not pass through, with the first
// point and normal; stay and exit; the same scene twice gives the same story.
#include <gtest/gtest.h>

#include <cmath>

#include "PhysicsFixture.h"
#include "platform/core/AssetPaths.h"

namespace {

using namespace physics_test;
using core::Vector3;
using Log = std::vector<std::string>;

class ContactTest : public PhysicsTest {
protected:
    physics::SphereCollider* Shell(const std::string& name, Vector3 at, float radius = 0.25f) {
        auto* s = Sphere(name, at, radius, physics_test::Shell);
        s->gameObject()->AddComponent<physics::Rigidbody>();
        return s;
    }
};

TEST_F(ContactTest, FastShellMeetsAWallAt45DegreesWithPointAndNormal) {
    auto* wall = Box("wall", {0, 0.5f, 10}, {10, 2, 0.2f}, Scene);
    wall->transform()->SetRotation(core::Quaternion::Euler(0, 45, 0));
    auto* shell = Shell("shell", {0, 0.5f, 0});
    Recorder* shellSide = Listen(shell);
    Recorder* wallSide = Listen(wall);
    Step();
    EXPECT_TRUE(log.empty());

    // Twenty units in one step: far past the wall.
    shell->transform()->SetPosition({0, 0.5f, 20});
    Step();
    EXPECT_EQ(log, (Log{"wall contact-enter shell", "shell contact-enter wall"}));
    ASSERT_EQ(shellSide->collisions.size(), 1u);
    ASSERT_EQ(wallSide->collisions.size(), 1u);

    const float s = std::sqrt(0.5f);
    const Vector3 n{-s, 0, -s};  // the face the shell comes at
    const float r = 0.25f;
    // The shell's centre when it first touches: n·(c − wall centre) = half thickness + r.
    const float z = 10 - (0.1f + r) / s;
    const physics::ContactPoint& c = shellSide->collisions[0].GetContact(0);
    ExpectNear(c.normal, n, 2e-2f);
    ExpectNear(c.point, Vector3(0, 0.5f, z) - n * r, 3e-2f);
    EXPECT_EQ(c.otherCollider, wall);
    EXPECT_EQ(shellSide->collisions[0].gameObject(), wall->gameObject());
    // The wall sees the same point with the normal turned towards it.
    const physics::ContactPoint& w = wallSide->collisions[0].GetContact(0);
    ExpectNear(w.point, c.point, 1e-5f);
    ExpectNear(w.normal, -c.normal, 1e-5f);

    // A reflected heading flattened to the ground turns the shell along +X.
    Vector3 forward{0, 0, 1};
    Vector3 reflected = forward - c.normal * (2 * Vector3::Dot(forward, c.normal));
    ExpectNear(Vector3(reflected.x, 0, reflected.z).Normalized(), {-1, 0, 0}, 3e-2f);
}

TEST_F(ContactTest, EveryWallSweptThroughIsReportedInOrder) {
    Box("near", {0, 0.5f, 5}, {4, 2, 0.2f}, Scene);
    Box("far", {0, 0.5f, 8}, {4, 2, 0.2f}, Scene);
    auto* shell = Shell("shell", {0, 0.5f, 0});
    Listen(shell);
    Step();
    shell->transform()->SetPosition({0, 0.5f, 20});
    Step();
    EXPECT_EQ(log, (Log{"shell contact-enter near", "shell contact-enter far"}));
    log.clear();
    Step();
    EXPECT_EQ(log, (Log{"shell contact-exit near", "shell contact-exit far"}));
}

TEST_F(ContactTest, TouchingBodiesStayThenExit) {
    auto* tank = Box("tank", {0, 0.5f, 0}, {1, 1, 1}, Tank);
    auto* shell = Shell("shell", {0.6f, 0.5f, 0});
    Listen(tank);
    Step();
    EXPECT_EQ(log, (Log{"tank contact-enter shell"}));
    log.clear();
    Step();
    EXPECT_EQ(log, (Log{"tank contact-stay shell"}));
    log.clear();
    shell->transform()->SetPosition({5, 0.5f, 0});
    Step();
    EXPECT_EQ(log, (Log{"tank contact-exit shell"}));
}

TEST_F(ContactTest, TriggersAndIgnoredLayersNeverStopAShell) {
    Box("bush", {0, 0.5f, 5}, {4, 2, 1}, Scene, true);
    Box("friend", {0, 0.5f, 7}, {4, 2, 1}, Prop);
    Box("target", {0, 0.5f, 9}, {4, 2, 1}, Tank);
    world->collisionMatrix().SetIgnore(physics_test::Shell, Prop, true);
    auto* shell = Shell("shell", {0, 0.5f, 0});
    Listen(shell);
    Step();
    shell->transform()->SetPosition({0, 0.5f, 8.7f});
    Step();
    // Triggers are heard where a body is at the step, not along its sweep.
    EXPECT_EQ(log, (Log{"shell contact-enter target"}));
}

TEST_F(ContactTest, BodyPlacedAfterJoiningIsNotSweptFromWhereItJoined) {
    Box("wall", {0, 0.5f, 5}, {4, 2, 0.2f}, Scene);
    auto* shell = Shell("shell", {0, 0.5f, 0});
    Listen(shell);
    Step();
    // Back to the pool and out again elsewhere, placed after it was enabled.
    shell->gameObject()->SetActive(false);
    Step();
    shell->gameObject()->SetActive(true);
    shell->transform()->SetPosition({0, 0.5f, 20});
    Step();
    EXPECT_TRUE(log.empty());
    // From there on it is swept as it flies.
    shell->transform()->SetPosition({0, 0.5f, 0});
    Step();
    EXPECT_EQ(log, (Log{"shell contact-enter wall"}));
}

TEST_F(ContactTest, DisabledBodyIsNotSwept) {
    Box("wall", {0, 0.5f, 5}, {4, 2, 0.2f}, Scene);
    auto* shell = Shell("shell", {0, 0.5f, 0});
    Listen(shell);
    shell->GetComponent<physics::Rigidbody>()->SetEnabled(false);
    Step();
    shell->transform()->SetPosition({0, 0.5f, 20});
    Step();
    EXPECT_TRUE(log.empty());
}

// A small match of moving shells, walls and pick-ups, played twice.
Log PlayScene() {
    testing_support::TempDir assets;
    core::SetAssetRoots({assets.path()});
    core::Engine engine;
    physics::World world;
    Log log;
    std::vector<physics::Collider*> shells;
    for (int i = 0; i < 6; ++i) {
        auto* wall = core::GameObject::Create("wall" + std::to_string(i))->AddComponent<physics::BoxCollider>();
        wall->SetSize({3, 2, 0.5f});
        wall->transform()->SetPosition({float(i * 2 - 5), 0.5f, float(4 + (i % 3) * 3)});
        auto* orb = core::GameObject::Create("orb" + std::to_string(i))->AddComponent<physics::SphereCollider>();
        orb->SetIsTrigger(true);
        orb->transform()->SetPosition({float(i - 3), 0.5f, float(2 + i)});
    }
    for (int i = 0; i < 4; ++i) {
        auto* shell = core::GameObject::Create("shell" + std::to_string(i))->AddComponent<physics::SphereCollider>();
        shell->SetRadius(0.3f);
        shell->transform()->SetPosition({float(i * 2 - 3), 0.5f, 0});
        shell->gameObject()->AddComponent<physics::Rigidbody>();
        shell->gameObject()->AddComponent<Recorder>()->log = &log;
        shells.push_back(shell);
    }
    for (int frame = 0; frame < 20; ++frame) {
        for (size_t i = 0; i < shells.size(); ++i)
            shells[i]->transform()->Translate({0.1f * float(i), 0, 0.9f}, core::Space::World);
        engine.RunFrame(1.0f / 30);
        auto hits = world.OverlapSphere({0, 0.5f, 6}, 4);
        log.push_back("overlap " + std::to_string(hits.size()) + " first " +
                      (hits.empty() ? std::string("-") : hits[0]->gameObject()->name()));
    }
    return log;
}

TEST(ContactReplay, SameSceneTwiceGivesTheSameStoryInTheSameOrder) {
    Log first = PlayScene();
    Log second = PlayScene();
    EXPECT_EQ(first, second);
    EXPECT_GT(first.size(), 20u) << "the scene produced contacts and triggers";
    core::SetAssetRoots({TANK_ASSETS_DIR, TANK_GENERATED_DIR});
}

}  // namespace
