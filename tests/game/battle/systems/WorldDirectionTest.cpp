// Screen directions on the ground through the main camera: straight down, tilted as in the arena
// scenes, tilted and turned; and the screen axes as ground axes when there is no camera.
#include <gtest/gtest.h>

#include <cmath>

#include "game/battle/systems/WorldDirection.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSystem.h"
#include "support/EngineFixture.h"

namespace {

using core::Vector2;
using core::Vector3;

class WorldDirectionTest : public testing_support::EngineTest {
protected:
    WorldDirectionTest() {
        render::RegisterTypes();
        render::Screen::SetSize(1280, 720);
    }
    void Camera(Vector3 position, Vector3 euler) {
        core::GameObject* go = core::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPositionAndRotation(position, core::Quaternion::Euler(euler));
        go->AddComponent<render::Camera>();
    }
};

struct Case {
    Vector2 screen;
    Vector3 ground;
};

void ExpectCases(std::initializer_list<Case> cases) {
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "screen " << c.screen.x << ", " << c.screen.y);
        const Vector3 d = WorldDirection::getWorldDirection(c.screen);
        EXPECT_NEAR(d.x, c.ground.x, 1e-4f);
        EXPECT_EQ(d.y, 0.0f);
        EXPECT_NEAR(d.z, c.ground.z, 1e-4f);
    }
}

const float kHalf = std::sqrt(0.5f);

TEST_F(WorldDirectionTest, StraightDownTheScreenAxesAreTheGroundAxes) {
    Camera({3, 20, -5}, {90, 0, 0});
    ExpectCases({
        {{0, 1}, {0, 0, 1}},
        {{0, -0.2f}, {0, 0, -1}},  // any length gives a unit vector
        {{1, 0}, {1, 0, 0}},
        {{-1, -1}, {-kHalf, 0, -kHalf}},
        {{0, 0}, {0, 0, 0}},
    });
}

// Tilted 55 degrees: up the screen is still straight ahead, but a screen diagonal leans toward
// the sides, since at the point under the camera the screen's up is foreshortened by sin 55.
TEST_F(WorldDirectionTest, TiltedTheScreensUpIsAheadAndDiagonalsLeanSideways) {
    Camera({0, 30, -22}, {55, 0, 0});
    const float s = std::sin(55.0f * 3.14159265f / 180.0f);
    const float len = std::sqrt(1 + s * s);
    ExpectCases({
        {{0, 1}, {0, 0, 1}},
        {{1, 0}, {1, 0, 0}},
        {{1, 1}, {1 / len, 0, s / len}},
    });
}

// Turned a quarter clockwise seen from above: the screen's up is world +x, its right world -z.
TEST_F(WorldDirectionTest, TheCamerasYawTurnsTheGroundDirections) {
    Camera({0, 30, 0}, {55, 90, 0});
    ExpectCases({
        {{0, 1}, {1, 0, 0}},
        {{1, 0}, {0, 0, -1}},
        {{-1, 0}, {0, 0, 1}},
    });
}

TEST_F(WorldDirectionTest, WithoutACameraTheScreenAxesAreTheGroundAxes) {
    ExpectCases({
        {{0, 2}, {0, 0, 1}},
        {{-3, 0}, {-1, 0, 0}},
    });
}

}  // namespace
