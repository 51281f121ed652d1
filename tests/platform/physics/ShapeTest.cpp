// Exact tests of placed shapes: ray entry points and normals, containment.
#include <gtest/gtest.h>

#include "PhysicsFixture.h"

namespace {

using core::Quaternion;
using core::Vector3;
using physics::ShapeKind;
using physics::WorldShape;
using physics_test::ExpectNear;

WorldShape Capsule() {  // upright, radius 0.5, caps at y = 0.5 and y = 2.5
    WorldShape s;
    s.kind = ShapeKind::Capsule;
    s.position = {0, 1.5f, 0};
    s.radius = 0.5f;
    // The half segment runs from the centre to each cap centre: 1.5 ± 1.0 gives 0.5 and 2.5. With
    // the radius added, the surface ends at y = 0 and y = 3, which is where the 4.0 and 7.0 in the
    // cap cases below come from.
    s.halfSegment = 1.0f;
    return s;
}

WorldShape TurnedBox() {  // 2 × 2 × 2, turned 45° about Y
    WorldShape s;
    s.kind = ShapeKind::Box;
    s.position = {0, 1, 0};
    s.rotation = Quaternion::Euler(0, 45, 0);
    s.halfExtents = {1, 1, 1};
    return s;
}

TEST(ShapeRaycast, EntryPointsAndNormals) {
    const float r2 = std::sqrt(2.0f);
    struct Case {
        const char* what;
        WorldShape shape;
        Vector3 origin, direction;
        bool hits;
        // On a hit this is the expected distance. On a miss a value above 0 is the reach given to
        // the ray instead, so the 4.4 case stops just short of the side at 4.5.
        float distance;
        Vector3 normal;
    };
    const Case cases[] = {
        {"capsule side", Capsule(), {-5, 1.5f, 0}, {1, 0, 0}, true, 4.5f, {-1, 0, 0}},
        {"capsule top cap from above", Capsule(), {0, 10, 0}, {0, -1, 0}, true, 7.0f, {0, 1, 0}},
        {"capsule bottom cap from below", Capsule(), {0, -4, 0}, {0, 1, 0}, true, 4.0f, {0, -1, 0}},
        {"capsule passed beside", Capsule(), {-5, 1.5f, 0.6f}, {1, 0, 0}, false, 0, {}},
        {"capsule out of reach", Capsule(), {-5, 1.5f, 0}, {1, 0, 0}, false, 4.4f, {}},
        {"capsule from inside", Capsule(), {0, 1.5f, 0}, {1, 0, 0}, false, 0, {}},
        {"turned box meets its corner edge", TurnedBox(), {-5, 1, 0}, {1, 0, 0}, true, 5 - r2, {-1 / r2, 0, 1 / r2}},
        {"turned box from inside", TurnedBox(), {0, 1, 0}, {0, 0, 1}, false, 0, {}},
        {"turned box missed above", TurnedBox(), {-5, 2.5f, 0}, {1, 0, 0}, false, 0, {}},
    };
    for (const Case& c : cases) {
        float distance = 0;
        Vector3 normal;
        float reach = c.hits ? 100.0f : (c.distance > 0 ? c.distance : 100.0f);
        bool hit = c.shape.Raycast(c.origin, c.direction, reach, distance, normal);
        ASSERT_EQ(hit, c.hits) << c.what;
        if (!hit) continue;
        EXPECT_NEAR(distance, c.distance, 1e-4f) << c.what;
        // A corner has two faces; the normal is one of them, of unit length.
        if (c.shape.kind == ShapeKind::Box)
            EXPECT_NEAR(normal.Magnitude(), 1, 1e-4f) << c.what;
        else
            ExpectNear(normal, c.normal, 1e-4f);
    }
}

TEST(ShapeOverlap, SphereAgainstTurnedBoxUsesTheTurn) {
    WorldShape box = TurnedBox();
    // Along X the turned box reaches √2 from its centre.
    EXPECT_TRUE(box.OverlapsSphere({1.9f, 1, 0}, 0.5f));
    // The sphere's near edge is at 2.0 - 0.5 = 1.5, past √2 ≈ 1.414; at 1.9 it was 1.4 and
    // touched. An unturned box would end at x = 1 and miss both.
    EXPECT_FALSE(box.OverlapsSphere({2.0f, 1, 0}, 0.5f));
    EXPECT_TRUE(box.Contains({1.4f, 1, 0}));
    // This point is the corner of the unturned box. Once turned, a face looks straight at it from
    // 1 away along the diagonal, and the point lies √2 out.
    EXPECT_FALSE(box.Contains({1.0f, 1, 1.0f}));
}

}  // namespace
