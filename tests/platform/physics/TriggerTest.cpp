// Trigger enter, stay and exit across steps: ordering, moving volumes, disabling,
// deactivation and destruction, trigger against trigger, the layer matrix, pairs
// that never meet.
#include <gtest/gtest.h>

#include <stdexcept>

#include "PhysicsFixture.h"

namespace {

using namespace physics_test;
using core::Vector3;
using Log = std::vector<std::string>;

class TriggerTest : public PhysicsTest {};

TEST_F(TriggerTest, EnterStayExitAcrossStepsReachBothObjects) {
    // The bush covers x from -2 to 2. The tank starts at 9.5 to 10.5, well clear of it, so the
    // first step has nothing to report.
    auto* bush = Box("bush", {0, 0.5f, 0}, {4, 1, 4}, Scene, true);
    auto* tank = Box("tank", {10, 0.5f, 0}, {1, 1, 1}, Tank);
    Listen(bush);
    Listen(tank);
    Step();
    EXPECT_TRUE(log.empty());

    tank->transform()->SetPosition({1, 0.5f, 0});
    Step();
    EXPECT_EQ(log, (Log{"bush trigger-enter tank", "tank trigger-enter bush"}));
    log.clear();
    // Two steps give two full rounds of stays. The enter is not repeated while the pair keeps
    // overlapping.
    Step(2);
    EXPECT_EQ(log, (Log{"bush trigger-stay tank", "tank trigger-stay bush", "bush trigger-stay tank",
                        "tank trigger-stay bush"}));
    log.clear();
    tank->transform()->SetPosition({10, 0.5f, 0});
    Step();
    EXPECT_EQ(log, (Log{"bush trigger-exit tank", "tank trigger-exit bush"}));
    log.clear();
    // An exit is heard once; the step after it is silent because the pair is no longer remembered.
    Step();
    EXPECT_TRUE(log.empty());
}

TEST_F(TriggerTest, MovingTheVolumeCentreAwayGivesAnExit) {
    auto* trap = Box("trap", {0, 0, 0}, {2, 1, 2}, Scene, true);
    Box("tank", {0, 0.5f, 0}, {1, 1, 1}, Tank);
    Listen(trap);
    Step();
    EXPECT_EQ(log, (Log{"trap trigger-enter tank"}));
    log.clear();
    // The object stays where it is and only the collider's own centre moves, so the volume now
    // covers y from -10.5 to -9.5 while the tank stands at 0 to 1. The change has to be noticed
    // without any transform being set.
    trap->SetCenter({0, -10, 0});
    Step();
    EXPECT_EQ(log, (Log{"trap trigger-exit tank"}));
    log.clear();
    trap->SetCenter({0, 0, 0});
    Step();
    EXPECT_EQ(log, (Log{"trap trigger-enter tank"}));
}

TEST_F(TriggerTest, ColliderDisabledInItsOwnCallbackHearsNoMoreThatStep) {
    auto* pickup = Sphere("pickup", {0, 0.5f, 0}, 1, Prop, true);
    Box("tank1", {0.5f, 0.5f, 0}, {1, 1, 1}, Tank);
    Box("tank2", {-0.5f, 0.5f, 0}, {1, 1, 1}, Tank);
    Recorder* r = Listen(pickup);
    // Both tanks overlap the pickup in the same step, so a second enter is already due when the
    // first one disables the collider. That second event must be dropped, which leaves tank1 alone
    // in the log.
    r->onEvent = [pickup](const std::string&, physics::Collider&) { pickup->SetEnabled(false); };
    Step();
    EXPECT_EQ(log, (Log{"pickup trigger-enter tank1"}));
    log.clear();
    Step(2);
    EXPECT_TRUE(log.empty()) << "no exit for a disabled collider";
    // Disabling dropped the pairs without an exit, so enabling again reports both tanks as new
    // enters, not as stays. The handler is cleared first for the coming step, or it would disable
    // the pickup again after tank1.
    pickup->SetEnabled(true);
    r->onEvent = nullptr;
    Step();
    EXPECT_EQ(log, (Log{"pickup trigger-enter tank1", "pickup trigger-enter tank2"}));
}

TEST_F(TriggerTest, DeactivatedOrDestroyedPartnersLeaveWithoutExit) {
    auto* bush = Box("bush", {0, 0.5f, 0}, {4, 1, 4}, Scene, true);
    auto* tank = Box("tank", {0, 0.5f, 0}, {1, 1, 1}, Tank);
    auto* other = Box("other", {1, 0.5f, 0}, {1, 1, 1}, Tank);
    Listen(bush);
    Step();
    EXPECT_EQ(log, (Log{"bush trigger-enter tank", "bush trigger-enter other"}));
    log.clear();

    // Deactivating the object takes its collider out of the world. The bush hears no exit for it,
    // so code that relies on exits alone would keep counting this tank.
    tank->gameObject()->SetActive(false);
    Step();
    EXPECT_EQ(log, (Log{"bush trigger-stay other"}));
    log.clear();
    // The earlier pair was forgotten, so the return is an enter. It is logged ahead of the stay
    // because enters are delivered before stays within a step.
    tank->gameObject()->SetActive(true);
    Step();
    // Back in the world it joins anew, after the collider that stayed.
    EXPECT_EQ(log, (Log{"bush trigger-enter tank", "bush trigger-stay other"}));
    log.clear();

    core::Destroy(other->gameObject());
    Step();  // destroyed at the end of this frame; still there for its physics step
    // The order is now other, then tank, the reverse of the order they were created in, because
    // the tank rejoined behind the collider that stayed.
    EXPECT_EQ(log, (Log{"bush trigger-stay other", "bush trigger-stay tank"}));
    log.clear();
    Step();
    EXPECT_EQ(log, (Log{"bush trigger-stay tank"}));
}

// Colliders leave and join all match long (pooled views): one back in the world is still followed
// when it moves, and one joining in a left one's place is seen with its own size.
TEST_F(TriggerTest, CollidersJoiningAfterOthersLeftAreSeenAsTheyAreNow) {
    auto* bush = Box("bush", {0, 0.5f, 0}, {4, 1, 4}, Scene, true);
    auto* tank = Box("tank", {1, 0.5f, 0}, {1, 1, 1}, Tank);
    Listen(bush);
    // Disabled before the first step, the tank has never met the bush when it comes back. The
    // enter, and the exit after the move, show that it is tracked again after rejoining.
    tank->SetEnabled(false);
    Step(2);
    tank->SetEnabled(true);
    Step();
    EXPECT_EQ(log, (Log{"bush trigger-enter tank"}));
    log.clear();
    tank->transform()->SetPosition({10, 0.5f, 0});
    Step();
    EXPECT_EQ(log, (Log{"bush trigger-exit tank"}));
    log.clear();

    // The tank leaves for good here, and the two steps let its removal finish before another
    // collider joins.
    core::Destroy(tank->gameObject());
    Step(2);
    // Only its own length reaches the bush: x from 1.5 to 6.5 against the bush's 2.
    Box("long", {4, 0.5f, 0}, {5, 1, 1}, Tank);
    Step();
    EXPECT_EQ(log, (Log{"bush trigger-enter long"}));
}

TEST_F(TriggerTest, TriggerAgainstTriggerAsAMagnetGrows) {
    auto* magnet = Sphere("magnet", {0, 0.5f, 0}, 0, Prop, true);
    Sphere("orb", {3, 0.5f, 0}, 0.5f, Prop, true);
    Listen(magnet);
    Step();
    EXPECT_TRUE(log.empty()) << "a sphere of radius 0 touches nothing";
    // Radius 2 reaches x = 2, but the orb begins at 3 - 0.5 = 2.5. Radius 3 reaches past that, so
    // the enter comes only after the second growth.
    magnet->SetRadius(2);
    Step();
    EXPECT_TRUE(log.empty());
    magnet->SetRadius(3);
    Step();
    EXPECT_EQ(log, (Log{"magnet trigger-enter orb"}));
}

TEST_F(TriggerTest, StaysComeBeforeExitsWithinAStep) {
    // A tank in two overlapping bushes leaves the first: the second's stay is heard
    // before the first's exit, so whatever the exit resets holds for one step.
    auto* first = Box("first", {0, 0.5f, 0}, {4, 1, 4}, Scene, true);
    auto* second = Box("second", {3, 0.5f, 0}, {4, 1, 4}, Scene, true);
    auto* tank = Box("tank", {1.5f, 0.5f, 0}, {1, 1, 1}, Tank);
    Listen(first);
    Listen(second);
    Step();
    // The first step logs the enters, including the two bushes meeting each other. They are
    // dropped so that only the step with the move is compared.
    log.clear();
    // The tank now covers x from 3.5 to 4.5: outside the first bush, which ends at 2, and still
    // inside the second, which covers 1 to 5. The bushes overlap each other from 1 to 2, so they
    // go on reporting stays.
    tank->transform()->SetPosition({4, 0.5f, 0});
    Step();
    EXPECT_EQ(log, (Log{"first trigger-stay second", "second trigger-stay first", "second trigger-stay tank",
                        "first trigger-exit tank"}));
}

TEST_F(TriggerTest, LayerMatrixAndSolidPairsGiveNothing) {
    auto* bush = Box("bush", {0, 0.5f, 0}, {4, 1, 4}, Scene, true);
    Box("shell", {0, 0.5f, 0}, {0.2f, 0.2f, 0.2f}, Shell);
    auto* wall = Box("wall", {0.5f, 0.5f, 0}, {1, 1, 1}, Scene);
    Box("crate", {0.5f, 0.5f, 0.5f}, {1, 1, 1}, Scene);
    bush->gameObject()->AddComponent<physics::SphereCollider>();  // its own solid trunk, inside the volume
    Listen(bush);
    // Listening to the wall as well makes the silence between wall and crate visible: they
    // overlap, and an event between them would show up in this log.
    Listen(wall);
    world->collisionMatrix().SetIgnore(Scene, Shell, true);
    Step();
    // The shell's layer is kept apart from the bush; two solid boxes without a body report
    // nothing; an object's own trigger never meets its own collider.
    EXPECT_EQ(log, (Log{"bush trigger-enter wall", "wall trigger-enter bush", "bush trigger-enter crate"}));
    log.clear();
    // The shell has been inside the bush all along, yet it gets an enter and not a stay. An
    // ignored pair is not remembered as touching, so lifting the ignore makes it a new meeting.
    world->collisionMatrix().SetIgnore(Scene, Shell, false);
    Step();
    EXPECT_EQ(log, (Log{"bush trigger-enter shell", "bush trigger-stay wall", "wall trigger-stay bush",
                        "bush trigger-stay crate"}));
}

TEST_F(TriggerTest, AFaultStaysInItsCallback) {
    auto* bush = Box("bush", {0, 0.5f, 0}, {4, 1, 4}, Scene, true);
    auto* tank = Box("tank", {0, 0.5f, 0}, {1, 1, 1}, Tank);
    // The recorder logs the event before it runs this handler, so the bush's own line still
    // appears. The tank's line after it proves that the exception did not stop delivery to the
    // other object.
    Listen(bush)->onEvent = [](const std::string&, physics::Collider&) { throw std::runtime_error("boom"); };
    Listen(tank);
    Step();
    EXPECT_EQ(log, (Log{"bush trigger-enter tank", "tank trigger-enter bush"}));
    EXPECT_TRUE(ErrorContains("OnTriggerEnter")) << "the fault is reported";
}

TEST_F(TriggerTest, NoStepWhileGameTimeStandsStill) {
    Box("bush", {0, 0.5f, 0}, {4, 1, 4}, Scene, true);
    auto* tank = Box("tank", {0, 0.5f, 0}, {1, 1, 1}, Tank);
    Listen(tank);
    engine->SetTimeScale(0);
    // The two boxes overlap from the start, so a single physics step would log an enter. Three
    // frames at time scale 0 must therefore run none, and the enter comes once time moves again.
    Step(3);
    EXPECT_TRUE(log.empty());
    engine->SetTimeScale(1);
    Step();
    EXPECT_EQ(log, (Log{"tank trigger-enter bush"}));
}

TEST_F(TriggerTest, CollidersMadeBeforeTheWorldJoinIt) {
    world.reset();
    auto* bush = Box("bush", {0, 0.5f, 0}, {4, 1, 4}, Scene, true);
    Box("tank", {0, 0.5f, 0}, {1, 1, 1}, Tank);
    Listen(bush);
    // The colliders were made while no world existed. The count is checked before any step, so the
    // new world has to pick them up while it is being constructed.
    world = std::make_unique<physics::World>();
    EXPECT_EQ(world->colliderCount(), 2u);
    Step();
    EXPECT_EQ(log, (Log{"bush trigger-enter tank"}));
}

TEST_F(TriggerTest, TemplatesBuildColliders) {
    // The template names its components by string, so the physics types are registered before it
    // is parsed.
    physics::RegisterTypes();
    std::string error;
    auto asset = core::TemplateAsset::Parse("resources/Bush.json", R"({
      "name": "Bush", "layer": "Scene",
      "components": [{"type": "BoxCollider", "isTrigger": true, "size": [4, 1, 4], "center": [0, 0.5, 0]}],
      "children": [{"name": "Body", "layer": "Tank",
                    "components": [{"type": "CharacterController", "radius": 0.7, "height": 1.5, "center": [0, 0.75, 0]},
                                   {"type": "SphereCollider", "radius": 0.25}, {"type": "Rigidbody"}]}]
    })",
                                            error);
    ASSERT_TRUE(asset) << error;
    core::GameObject* go = core::Instantiate(*asset);
    auto* box = go->GetComponent<physics::BoxCollider>();
    ASSERT_TRUE(box);
    EXPECT_TRUE(box->isTrigger());
    ExpectNear(box->bounds().center, {0, 0.5f, 0}, 1e-5f);
    auto* cc = go->transform()->Find("Body")->gameObject()->GetComponent<physics::CharacterController>();
    ASSERT_TRUE(cc);
    EXPECT_FLOAT_EQ(cc->radius(), 0.7f);
    // Three colliders: the box on the root, and the character controller and sphere on the child.
    // The rigidbody is not counted.
    EXPECT_EQ(world->colliderCount(), 3u);
    // A value of the wrong type is refused at parse time, before anything is instantiated, and the
    // error names the field.
    auto bad = core::TemplateAsset::Parse("resources/Bad.json",
                                          R"({"components": [{"type": "SphereCollider", "radius": "big"}]})", error);
    EXPECT_FALSE(bad);
    EXPECT_NE(error.find("radius"), std::string::npos) << error;
}

}  // namespace

namespace {

using namespace physics_test;

class MatrixTest : public PhysicsTest {};

TEST_F(MatrixTest, ShippedLayerTableListsPairsThatNeverMeet) {
    assets.Write("layers.json", R"({"layers": ["Default"],
      "collisions": {"ignore": [["Tank", "Scene"], ["Tank", "Nope"], "Shell"]}})");
    // The layer table is read when a world is constructed, so the file is written first and the
    // fixture's world is then replaced.
    world.reset();
    world = std::make_unique<physics::World>();
    const physics::CollisionMatrix& m = world->collisionMatrix();
    EXPECT_FALSE(m.Collides(Tank, Scene));
    // The table lists the pair once, as Tank then Scene, and it holds in both directions.
    EXPECT_FALSE(m.Collides(Scene, Tank));
    EXPECT_TRUE(m.Collides(Tank, Tank));
    EXPECT_TRUE(m.Collides(Scene, Prop));
    // Each bad entry is reported and skipped on its own: "Nope" is not a known layer and "Shell"
    // is a bare string instead of a pair. The valid pair beside them still applies.
    EXPECT_TRUE(ErrorContains("unknown layer"));
    EXPECT_TRUE(ErrorContains("is not two layer names"));
    EXPECT_TRUE(physics::Physics::GetIgnoreLayerCollision(Tank, Scene));
}

TEST_F(MatrixTest, MalformedCollisionsKeepEveryLayerMeeting) {
    // Here "collisions" is an array, not an object with an "ignore" list. The whole value is
    // refused, so the Tank and Scene pair inside it has no effect.
    assets.Write("layers.json", R"({"layers": ["Default"], "collisions": [["Tank", "Scene"]]})");
    world.reset();
    world = std::make_unique<physics::World>();
    EXPECT_TRUE(world->collisionMatrix().Collides(Tank, Scene));
    EXPECT_TRUE(ErrorContains("\"collisions\" must be"));
}

}  // namespace
