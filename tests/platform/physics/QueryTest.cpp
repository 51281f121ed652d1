// Overlaps, ray and sphere casts: masks, triggers, starting inside, rotated shapes.
#include <gtest/gtest.h>

#include <string>

#include "PhysicsFixture.h"

namespace {

using namespace physics_test;
using core::Vector3;
using physics::QueryTriggerInteraction;

// Checks what overlaps, raycasts and sphere casts report, using small scenes whose distances can
// be worked out by hand. The first group shares four colliders built by the fixture, the sphere
// casts build their scenes in an empty world, and the edge cases give each target a spot of its
// own. Most queries run without a Step, because they must see the transforms, sizes and enabled
// states of that moment. The edge cases also run the same geometry through two paths, overlap
// against trigger and ray against thin sweep, and expect matching answers.
class QueryTest : public PhysicsTest {
protected:
    QueryTest() {
        tank = Box("tank", {0, 0.5f, 5}, {1, 1, 1}, Tank);
        // Spans x from -4 to 4 with its front face at z = 9.5, so it stands behind the other three
        // and catches a +Z ray that misses or skips them.
        wall = Box("wall", {0, 0.5f, 10}, {8, 1, 1}, Scene);
        pickup = Sphere("pickup", {2, 0.5f, 5}, 0.5f, Prop, true);
        hidden = Box("hidden", {-2, 0.5f, 5}, {1, 1, 1}, IgnoreRaycast);
    }
    physics::Collider *tank, *wall, *pickup, *hidden;
};

// Keeps the order of the list, so comparing the result also checks the order in which a query
// returns its colliders.
std::vector<std::string> Names(const std::vector<physics::Collider*>& list) {
    std::vector<std::string> out;
    for (auto* c : list) out.push_back(c->gameObject()->name());
    return out;
}

TEST_F(QueryTest, OverlapSphereByMaskAndTriggers) {
    struct Case {
        const char* what;
        physics::LayerMask mask;
        QueryTriggerInteraction triggers;
        std::vector<std::string> expected;
    };
    // The probe sits at the tank's centre with radius 2.5. The pickup's surface is 1.5 away and so
    // is the near face of the hidden box, while the wall's face is 4.5 away. Expected names follow
    // the order in which the fixture made the colliders.
    const Case cases[] = {
        {"all layers, global default reports triggers",
         physics::kAllLayers,
         QueryTriggerInteraction::UseGlobal,
         {"tank", "pickup", "hidden"}},
        {"all layers without triggers", physics::kAllLayers, QueryTriggerInteraction::Ignore, {"tank", "hidden"}},
        {"tank and prop",
         physics::MaskOf(Tank) | physics::MaskOf(Prop),
         QueryTriggerInteraction::Collide,
         {"tank", "pickup"}},
        {"prop without triggers", physics::MaskOf(Prop), QueryTriggerInteraction::Ignore, {}},
        {"scene only: the wall is out of reach", physics::MaskOf(Scene), QueryTriggerInteraction::UseGlobal, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Names(world->OverlapSphere({0, 0.5f, 5}, 2.5f, c.mask, c.triggers)), c.expected) << c.what;

    // Changes only what UseGlobal means. The call below passes neither mask nor trigger choice, so
    // it shows that the defaults follow this setting and still cover the IgnoreRaycast layer.
    world->SetQueriesHitTriggers(false);
    EXPECT_EQ(Names(world->OverlapSphere({0, 0.5f, 5}, 2.5f)), (std::vector<std::string>{"tank", "hidden"}));
}

TEST_F(QueryTest, OverlapSphereTouchesBoxEdgesExactly) {
    // The tank box spans x in [-0.5, 0.5]; a sphere at x = 1.4 of radius 0.95 reaches it, 0.85 does not.
    EXPECT_EQ(Names(world->OverlapSphere({1.4f, 0.5f, 5}, 0.95f, physics::MaskOf(Tank))),
              (std::vector<std::string>{"tank"}));
    // The probe's centre is level with the box in y and z, so the gap is 1.4 - 0.5 = 0.9 along x,
    // and 0.85 falls short of it.
    EXPECT_TRUE(world->OverlapSphere({1.4f, 0.5f, 5}, 0.85f, physics::MaskOf(Tank)).empty());
}

TEST_F(QueryTest, RaycastFirstHitByMask) {
    struct Case {
        const char* what;
        Vector3 origin;
        physics::LayerMask mask;
        QueryTriggerInteraction triggers;
        const char* expected;  ///< nullptr: no hit
        float distance;
    };
    // The rays run along +Z from z = 0. Targets centred at z = 5 with a half depth or radius of
    // 0.5 are met at 4.5, and the wall at 10 - 0.5 = 9.5.
    const Case cases[] = {
        {"tank in front of the wall",
         {0, 0.5f, 0},
         physics::kDefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal,
         "tank",
         4.5f},
        {"scene mask sees past the tank",
         {0, 0.5f, 0},
         physics::MaskOf(Scene),
         QueryTriggerInteraction::UseGlobal,
         "wall",
         9.5f},
        {"trigger pick-up in the way",
         {2, 0.5f, 0},
         physics::kAllLayers,
         QueryTriggerInteraction::UseGlobal,
         "pickup",
         4.5f},
        {"trigger pick-up ignored", {2, 0.5f, 0}, physics::kAllLayers, QueryTriggerInteraction::Ignore, "wall", 9.5f},
        {"ignore-raycast layer is not in the default mask",
         {-2, 0.5f, 0},
         physics::kDefaultRaycastLayers,
         QueryTriggerInteraction::UseGlobal,
         "wall",
         9.5f},
        {"all layers include it",
         {-2, 0.5f, 0},
         physics::kAllLayers,
         QueryTriggerInteraction::UseGlobal,
         "hidden",
         4.5f},
    };
    for (const Case& c : cases) {
        physics::RaycastHit hit;
        bool found = world->Raycast(c.origin, {0, 0, 1}, hit, 100, c.mask, c.triggers);
        if (!c.expected) {
            EXPECT_FALSE(found) << c.what;
            continue;
        }
        // Stops the test on a miss, because the lines below read the collider from the hit.
        ASSERT_TRUE(found) << c.what;
        EXPECT_EQ(hit.gameObject()->name(), c.expected) << c.what;
        EXPECT_NEAR(hit.distance, c.distance, 1e-3f) << c.what;
        ExpectNear(hit.point, c.origin + Vector3(0, 0, c.distance), 1e-3f);
        // Holds for the pickup ball too, since its ray runs through the centre and meets the
        // surface head on.
        ExpectNear(hit.normal, {0, 0, -1}, 1e-3f);
    }
}

TEST_F(QueryTest, RaycastShortOfTheTargetOrFromInsideFindsNothingThere) {
    physics::RaycastHit hit;
    // The tank's face is 4.5 away, so a reach of 4 ends half a unit before it.
    EXPECT_FALSE(world->Raycast({0, 0.5f, 0}, {0, 0, 1}, hit, 4.0f));
    // Starting inside the tank: the tank is passed through, the wall is the hit.
    ASSERT_TRUE(world->Raycast({0, 0.5f, 5}, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.gameObject()->name(), "wall");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-3f);
    // A zero direction casts nothing.
    EXPECT_FALSE(world->Raycast({0, 0.5f, 0}, {0, 0, 0}, hit, 100));
}

TEST_F(QueryTest, RaycastAllIsNearestFirst) {
    auto hits = world->RaycastAll({0, 0.5f, 0}, {0, 0, 1}, 100);
    // The pickup and the hidden box lie 2 units to either side of this ray, so only two colliders
    // are on it. The count is asserted before the elements are indexed.
    ASSERT_EQ(hits.size(), 2u);
    EXPECT_EQ(hits[0].gameObject()->name(), "tank");
    EXPECT_EQ(hits[1].gameObject()->name(), "wall");
}

TEST_F(QueryTest, QueriesSeeTransformsAtTheMomentOfTheCall) {
    // Puts the tank behind the wall. No Step follows, so the ray finds the wall first only if the
    // query picks up the new position itself.
    tank->transform()->SetPosition({0, 0.5f, 20});
    physics::RaycastHit hit;
    ASSERT_TRUE(world->Raycast({0, 0.5f, 0}, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.gameObject()->name(), "wall");
    // A parent moved carries its child's collider along.
    core::GameObject* parent = Object("parent", {0, 0, 0});
    tank->transform()->SetParent(parent->transform(), false);
    tank->transform()->SetLocalPosition({0, 0.5f, 2});
    // The tank ends up at (30, 0.5, 2) in the world with its front face at z = 1.5. At x = 30 the
    // ray is clear of the wall, which ends at x = 4.
    parent->transform()->SetPosition({30, 0, 0});
    ASSERT_TRUE(world->Raycast({30, 0.5f, 0}, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.gameObject()->name(), "tank");
    EXPECT_NEAR(hit.distance, 1.5f, 1e-3f);
    // A grown shape is seen at once too.
    static_cast<physics::BoxCollider*>(tank)->SetSize({1, 1, 3});
    // With a depth of 3 the front face moves to 2 - 1.5 = 0.5, still ahead of the ray's origin.
    ASSERT_TRUE(world->Raycast({30, 0.5f, 0}, {0, 0, 1}, hit, 100));
    EXPECT_NEAR(hit.distance, 0.5f, 1e-3f);
}

TEST_F(QueryTest, AQueryRereadsOnlyTheCollidersThatMoved) {
    for (int i = 0; i < 20; ++i) Box("crate" + std::to_string(i), {i * 3.0f, 0.5f, 40}, {1, 1, 1}, Scene);
    auto* hull = Box("hull", {0, 0.5f, 60}, {2, 1, 2}, Tank);
    auto* turret = Sphere("turret", {0, 0, 0}, 0.5f, Tank);
    turret->transform()->SetParent(hull->transform(), false);
    turret->transform()->SetLocalPosition({0, 1, 0});
    core::GameObject* marker = Object("marker", {0, 0, 0});
    // Crates stand 3 apart, so this small probe touches crate0 alone. The query also takes in all
    // the colliders just created, which is why the first count below can be zero.
    auto* crate = world->OverlapSphere({0, 0.5f, 40}, 0.1f).at(0);
    // Each query re-reads what changed since the one before.
    auto reread = [&] {
        // The answer is ignored; the call is made only to bring the world up to date, so that the
        // count belongs to this query.
        world->CheckSphere({0, 0.5f, 0}, 1);
        return world->lastSyncCount();
    };
    EXPECT_EQ(reread(), 0u) << "nothing moved";
    crate->transform()->SetPosition({0, 0.5f, 41});
    EXPECT_EQ(reread(), 1u) << "one crate moved";
    hull->transform()->SetPosition({1, 0.5f, 60});
    // One transform was set, but the count is of colliders, and the turret's world position
    // changes with its parent's.
    EXPECT_EQ(reread(), 2u) << "the hull moved with its turret";
    turret->transform()->SetLocalEulerAngles({0, 30, 0});
    // A turned child must not mark its parent. The turret counts even though turning a sphere
    // leaves its shape the same.
    EXPECT_EQ(reread(), 1u) << "the turret turned alone";
    static_cast<physics::BoxCollider*>(crate)->SetSize({2, 1, 1});
    EXPECT_EQ(reread(), 1u) << "a crate grew";
    marker->transform()->SetPosition({5, 0, 5});
    EXPECT_EQ(reread(), 0u) << "an object without a collider moved";
    marker->transform()->SetPosition({6, 0, 6});
    // The marker still has an unread move when it goes, so the next query must cope with a change
    // whose object no longer exists.
    core::DestroyImmediate(marker);
    EXPECT_EQ(reread(), 0u) << "a moved object destroyed before the query";
    crate->transform()->SetPosition({0, 0.5f, 42});
    crate->transform()->SetPosition({0, 0.5f, 43});
    EXPECT_EQ(reread(), 1u) << "the same crate moved twice";
    // And the query saw where things went.
    EXPECT_EQ(Names(world->OverlapSphere({0, 0.5f, 43}, 0.1f)), (std::vector<std::string>{"crate0"}));
    // The hull's top is at y = 1, and the turret, centred at y = 1.5 with radius 0.5, reaches down
    // to the same height, so a probe at y = 1 touches both.
    EXPECT_EQ(Names(world->OverlapSphere({1, 1, 60}, 0.1f)), (std::vector<std::string>{"hull", "turret"}));
}

TEST_F(QueryTest, DisabledAndInactiveCollidersLeaveQueries) {
    tank->SetEnabled(false);
    physics::RaycastHit hit;
    ASSERT_TRUE(world->Raycast({0, 0.5f, 0}, {0, 0, 1}, hit, 100));
    EXPECT_EQ(hit.gameObject()->name(), "wall");
    // Brings the tank back before the wall goes, which tests both ways of leaving a query: a
    // disabled collider and an inactive object.
    tank->SetEnabled(true);
    wall->gameObject()->SetActive(false);
    ASSERT_TRUE(world->Raycast({0, 0.5f, 0}, {0, 0, 1}, hit, 100, physics::MaskOf(Scene) | physics::MaskOf(Tank)));
    EXPECT_EQ(hit.gameObject()->name(), "tank");
    EXPECT_FALSE(world->Raycast({0, 0.5f, 0}, {0, 0, 1}, hit, 100, physics::MaskOf(Scene)));
}

TEST_F(QueryTest, RotatedBoxFollowsTheEngineRotation) {
    // A long thin box turned 90° about Y lies along X.
    auto* bar = Box("bar", {0, 0.5f, 30}, {0.2f, 1, 6}, Scene);
    bar->transform()->SetRotation(core::Quaternion::Euler(0, 90, 0));
    physics::RaycastHit hit;
    // The turned bar spans x from -3 to 3 and z from 29.9 to 30.1, so this ray meets it after 4.9.
    // Unturned, it would reach only 0.1 to each side and be missed. The ray starts at z = 25,
    // already past the fixture's wall.
    EXPECT_TRUE(world->Raycast({2.5f, 0.5f, 25}, {0, 0, 1}, hit, 100, physics::MaskOf(Scene)));
    EXPECT_NEAR(hit.distance, 4.9f, 1e-3f);
    EXPECT_FALSE(world->Raycast({3.5f, 0.5f, 25}, {0, 0, 1}, hit, 100, physics::MaskOf(Scene)));
    // Bounds follow the turn as well.
    ExpectNear(bar->bounds().extents, {3, 0.5f, 0.1f}, 1e-4f);
}

// Starts from an empty world, so the fixture colliders of QueryTest cannot get in the way of the
// casts.
class SphereCastTest : public PhysicsTest {};

TEST_F(SphereCastTest, DownwardCastReadsTheFirstContactHeight) {
    Box("ground", {0, -0.5f, 0}, {100, 1, 100}, Default);
    Box("crate", {10, 1, 10}, {2, 2, 2}, Scene);
    Box("ignored", {-10, 1, -10}, {2, 2, 2}, IgnoreRaycast);
    Sphere("orb", {20, 0.5f, 0}, 0.5f, Prop, true);
    // Every layer but one, the trigger orb's included, so the orb is left out only when the
    // trigger argument says so.
    const physics::LayerMask notIgnored = ~physics::MaskOf(IgnoreRaycast);
    struct Case {
        const char* what;
        float x, z, radius;
        float height;  ///< of the first contact
    };
    // Heights are those of the contact point, not of the sphere's centre: over open ground the
    // radius 2 sphere stops with its centre at y = 2 and touches at 0. The crate's side is at x =
    // 11, so a radius 1 sphere at x = 11.5 still catches its top at y = 2.
    const Case cases[] = {
        {"open ground", 0, 0, 2, 0},
        {"over the crate", 10, 10, 0.5f, 2},
        {"sphere wider than the crate's edge catches its top corner", 11.5f, 10, 1, 2},
        {"ignore-raycast crate is not seen", -10, -10, 1, 0},
        {"trigger orb is met by default", 20, 0, 0.5f, 1},
    };
    for (const Case& c : cases) {
        physics::RaycastHit hit;
        ASSERT_TRUE(world->SphereCast({c.x, 50, c.z}, c.radius, {0, -1, 0}, hit, 55, notIgnored)) << c.what;
        EXPECT_NEAR(hit.point.y, c.height, 1e-2f) << c.what;  // box edges are rounded by a few hundredths
    }
    physics::RaycastHit hit;
    ASSERT_TRUE(world->SphereCast({20, 50, 0}, 0.5f, {0, -1, 0}, hit, 55, notIgnored, QueryTriggerInteraction::Ignore));
    EXPECT_NEAR(hit.point.y, 0, 2e-3f);
    // Distance is the travel of the centre, from y = 50 down to 0.5 above the ground.
    EXPECT_NEAR(hit.distance, 49.5f, 2e-3f);
}

TEST_F(SphereCastTest, OpenSkyHasNoContactAndStartingInsideIsPassedThrough) {
    physics::RaycastHit hit;
    EXPECT_FALSE(world->SphereCast({0, 50, 0}, 2, {0, -1, 0}, hit, 55));
    Box("roof", {0, 50, 0}, {10, 1, 10}, Scene);
    Box("floor", {0, -0.5f, 0}, {10, 1, 10}, Scene);
    // The sphere starts inside the roof and must travel 48 before its lowest point meets the floor
    // at y = 0, so a reach of 55 is enough and the 40 used below is not.
    ASSERT_TRUE(world->SphereCast({0, 50, 0}, 2, {0, -1, 0}, hit, 55));
    EXPECT_EQ(hit.gameObject()->name(), "floor");
    // Too short to reach.
    EXPECT_FALSE(world->SphereCast({0, 50, 0}, 2, {0, -1, 0}, hit, 40));
}

TEST_F(SphereCastTest, NoWorldMeansNoHits) {
    // From here the static Physics calls have no world to ask. The fixture's destructor resets the
    // pointer again, which does nothing on an empty one.
    world.reset();
    physics::RaycastHit hit;
    EXPECT_FALSE(physics::Physics::Raycast({0, 0, 0}, {0, 0, 1}, hit));
    EXPECT_TRUE(physics::Physics::OverlapSphere({0, 0, 0}, 10).empty());
    // Starts with an entry in it, so a call that returned 0 without clearing the list would be
    // caught.
    std::vector<physics::Collider*> stale{nullptr};
    EXPECT_EQ(physics::Physics::OverlapSphereNonAlloc({0, 0, 0}, 10, stale), 0);
    EXPECT_TRUE(stale.empty());
}

}  // namespace

namespace {

using namespace physics_test;
using core::Vector3;

// Queries, triggers and sweeps share one model of the shapes: at the edges that
// matter (a hair in or out, grazing, starting inside, capsule ends, box corners
// rounded by the collision margin) they give the same answers.
class EdgeTest : public PhysicsTest {
protected:
    enum Target { Crate, Pill, Ball };
    // The target of a case, alone at its own spot: a 1 × 1 × 1 box standing on the
    // ground, an upright capsule of radius 0.5 from y = 0 to 2, or a ball of radius 0.5.
    physics::Collider* Place(Target target, Vector3 at, const std::string& name) {
        // Each shape is raised or offset so that its lowest point is at the spot's own height,
        // which lets the cases give positions relative to one origin.
        switch (target) {
            case Crate:
                return Box(name, at + Vector3(0, 0.5f, 0), {1, 1, 1}, Scene);
            case Pill: {
                auto* pill = Object(name, at, Scene)->AddComponent<physics::CapsuleCollider>();
                // Radius and height are left at the component's defaults, and the capsule cases
                // count on those being 0.5 and 2.
                pill->SetCenter({0, 1, 0});
                return pill;
            }
            case Ball:
                return Sphere(name, at + Vector3(0, 0.5f, 0), 0.5f, Scene);
        }
        return nullptr;
    }
    // How far a case sits to either side of an exact boundary. It is tiny beside the 0.5 half
    // sizes, so a small error in a shape flips the answer.
    static constexpr float kHair = 2e-3f;
};

TEST_F(EdgeTest, OverlapsAgreeWithTriggers) {
    const float r = 0.3f;
    // Unit length, so multiplying by a distance places the probe exactly that far from the corner.
    const Vector3 diagonal = Vector3(1, 1, 1).Normalized();
    const Vector3 down45 = Vector3(1, -1, 0).Normalized();
    struct Case {
        const char* what;
        Target target;
        Vector3 center;  ///< of the probe, from the target's spot
        bool overlaps;
    };
    // Face, cap and ball cases put the probe at the sum of the two radii or half sizes, give or
    // take a hair: 0.5 + 0.3 - 0.002 = 0.798 overlaps and 0.802 does not. Corners differ because
    // they are rounded: a centre 0.25 from the sharp corner still touches, while one at 0.29 does
    // not, although it is within the radius of 0.3.
    const Case cases[] = {
        {"box face, a hair inside", Crate, {0.5f + r - kHair, 0.5f, 0}, true},
        {"box face, a hair outside", Crate, {0.5f + r + kHair, 0.5f, 0}, false},
        {"inside the box", Crate, {0, 0.5f, 0}, true},
        {"box corner, well within reach", Crate, Vector3(0.5f, 1, 0.5f) + diagonal * (r - 0.05f), true},
        {"box corner, in reach of a sharp corner but not the rounded one", Crate,
         Vector3(0.5f, 1, 0.5f) + diagonal * (r - 0.01f), false},
        {"capsule top, a hair inside", Pill, {0, 2 + r - kHair, 0}, true},
        {"capsule top, a hair outside", Pill, {0, 2 + r + kHair, 0}, false},
        {"capsule side where the cap begins", Pill, {0.5f + r - kHair, 1.5f, 0}, true},
        {"under the bottom cap's shoulder, a hair inside", Pill, Vector3(0, 0.5f, 0) + down45 * (0.5f + r - kHair),
         true},
        {"under the bottom cap's shoulder, a hair outside", Pill, Vector3(0, 0.5f, 0) + down45 * (0.5f + r + kHair),
         false},
        {"ball, a hair inside", Ball, {0.5f + r - kHair, 0.5f, 0}, true},
        {"ball, a hair outside", Ball, {0.5f + r + kHair, 0.5f, 0}, false},
    };
    std::vector<std::string> expectedEnters;
    int i = 0;
    for (const Case& c : cases) {
        // Spots are 20 apart and no shape or probe reaches even 3 from its own, so cases cannot
        // touch each other and can share one world.
        Vector3 spot(20.0f * i, 0, 0);
        std::string n = std::to_string(i++);
        physics::Collider* target = Place(c.target, spot, "target" + n);
        // Runs before the probe collider exists, since that would overlap the query as well and
        // spoil the count.
        std::vector<physics::Collider*> found = world->OverlapSphere(spot + c.center, r);
        EXPECT_EQ(found.size(), c.overlaps ? 1u : 0u) << c.what;
        if (!found.empty()) EXPECT_EQ(found[0], target) << c.what;
        // Only the probe listens, so an overlapping pair writes one line rather than two.
        Listen(Sphere("probe" + n, spot + c.center, r, Prop, true));
        if (c.overlaps) expectedEnters.push_back("probe" + n + " trigger-enter target" + n);
    }
    // One step serves all the cases. Comparing the whole log then checks the order of the events
    // and that the probes just outside wrote nothing.
    Step();
    EXPECT_EQ(log, expectedEnters) << "the triggers' view of the same spots";
}

TEST_F(EdgeTest, RaysAgreeWithThinSweeps) {
    const float far = 5;
    struct Case {
        const char* what;
        Target target;
        Vector3 origin;  ///< from the target's spot
        Vector3 direction;
        float distance;  ///< < 0: no hit
        float tolerance;
    };
    // Expected distances come from the geometry. At x = 0.3 the capsule's upper cap, centred at y
    // = 1.5, has its surface at 1.5 + 0.4 = 1.9, so a ray from y = 7 travels 5.1. The ray a hair
    // below the ball's top passes 0.498 from its centre and enters about 0.045 before the middle,
    // after 4.955. A start on the box face counts as inside and finds nothing, while one 0.01 off
    // it hits.
    const Case cases[] = {
        {"straight at a box face", Crate, {-far, 0.5f, 0}, {1, 0, 0}, far - 0.5f, 2e-3f},
        {"grazing a hair above the box", Crate, {-far, 1 + kHair, 0}, {1, 0, 0}, -1, 0},
        {"grazing a hair below the box top meets its rounded edge",
         Crate,
         {-far, 1 - kHair, 0},
         {1, 0, 0},
         far - 0.5f,
         0.03f},
        {"starting inside the box", Crate, {0, 0.5f, 0}, {1, 0, 0}, -1, 0},
        {"starting on the box face, heading in", Crate, {-0.5f, 0.5f, 0}, {1, 0, 0}, -1, 0},
        {"starting a hair off the box face", Crate, {-0.5f - 0.01f, 0.5f, 0}, {1, 0, 0}, 0.01f, 2e-3f},
        {"down onto the capsule top", Pill, {0, far + 2, 0}, {0, -1, 0}, far, 2e-3f},
        {"up into the capsule bottom", Pill, {0, -far, 0}, {0, 1, 0}, far, 2e-3f},
        {"down past the capsule, a hair outside", Pill, {0.5f + kHair, far + 2, 0}, {0, -1, 0}, -1, 0},
        {"down onto the cap's shoulder", Pill, {0.3f, far + 2, 0}, {0, -1, 0}, far + 0.5f - 0.4f, 2e-3f},
        {"starting inside the capsule", Pill, {0, 1, 0}, {0, -1, 0}, -1, 0},
        {"grazing a ball a hair inside",
         Ball,
         {-far, 1 - kHair, 0},
         {1, 0, 0},
         far - std::sqrt(0.25f - (0.5f - kHair) * (0.5f - kHair)),
         2e-3f},
        {"grazing a ball a hair outside", Ball, {-far, 1 + kHair, 0}, {1, 0, 0}, -1, 0},
    };
    int i = 0;
    for (const Case& c : cases) {
        Vector3 spot(20.0f * i, 0, 0);
        physics::Collider* target = Place(c.target, spot, "target" + std::to_string(i++));
        physics::RaycastHit ray, sweep;
        // A reach of 10 covers the longest expected distance of about 5.1, yet ends well before
        // the next target, 20 away.
        bool rayHit = world->Raycast(spot + c.origin, c.direction, ray, 10);
        // The tiny radius makes the sweep nearly a ray, so both should agree to within the
        // tolerance used below.
        bool sweepHit = world->SphereCast(spot + c.origin, 1e-4f, c.direction, sweep, 10);
        ASSERT_EQ(rayHit, c.distance >= 0) << c.what;
        ASSERT_EQ(sweepHit, rayHit) << c.what << ": the sweep";
        // A miss leaves nothing to compare, so the zero tolerances in those cases are never used.
        if (!rayHit) continue;
        EXPECT_EQ(ray.collider, target) << c.what;
        EXPECT_NEAR(ray.distance, c.distance, c.tolerance) << c.what;
        EXPECT_NEAR(sweep.distance, ray.distance, 2e-3f) << c.what << ": the sweep";
        // Uses the measured distance rather than the expected one, so the point can be held to a
        // tight tolerance even where the distance itself is allowed 0.03.
        ExpectNear(ray.point, spot + c.origin + c.direction * ray.distance, 1e-4f);
    }
}

}  // namespace
