// Projection: world to screen and back, rays under the pointer.
#include <gtest/gtest.h>

#include "platform/render/Drawable.h"
#include "platform/render/RenderFixture.h"

namespace {

using core::Vector2;
using core::Vector3;
using render_test::RenderTest;

// One camera placement for both projection tests. `name` labels failures and also becomes the test
// suffix, so two poses must not end up with the same name once other characters are replaced by
// underscores.
struct Pose {
    const char* name;
    Vector3 position;
    Vector3 euler;
    float fov;
};

// A new pose has to keep the four targets of the round-trip test and the ground point (1.5, 0,
// 0.5) in front of the camera, or the assertions below stop its test.
const Pose kPoses[] = {
    {"rig start", {0, 90, -60}, {56, 0, 0}, 60},           {"rig over tank", {3, 15, -6}, {59, 0, 0}, 60},
    {"level-raised rig", {3, 22, -12}, {59, 0, 0}, 45},    {"yawed and rolled", {-4, 8, 2}, {40, 35, 5}, 70},
    {"looking straight down", {0, 20, 0}, {90, 0, 0}, 50},
};

class ProjectionTest : public RenderTest, public testing::WithParamInterface<Pose> {};

TEST_P(ProjectionTest, WorldToScreenToWorldComesBack) {
    const Pose& p = GetParam();
    render::Camera* cam = AddCamera(p.position, p.euler);
    cam->fieldOfView = p.fov;
    const Vector3 targets[] = {{0, 0, 0}, {2.5f, 0, 1}, {-3, 1.5f, 4}, {1, 0, -2}};
    for (Vector3 world : targets) {
        Vector3 screen = cam->WorldToScreenPoint(world);
        // x and y alone fix a ray, not a point: `screen.z` is the depth that lets
        // ScreenToWorldPoint pick one place along it. A target behind the camera would have no
        // usable depth, so the test stops here.
        ASSERT_GT(screen.z, 0) << p.name;
        Vector3 back = cam->ScreenToWorldPoint(screen);
        EXPECT_NEAR(back.x, world.x, 1e-3f) << p.name;
        EXPECT_NEAR(back.y, world.y, 1e-3f) << p.name;
        EXPECT_NEAR(back.z, world.z, 1e-3f) << p.name;
        Vector3 vp = cam->WorldToViewportPoint(world);
        // Viewport coordinates run from 0 to 1 across the screen, so 0.5 must match pixel 640 of
        // 1280. The tolerance is in pixels here, not world units, and hence wider.
        EXPECT_NEAR(vp.x * 1280.0f, screen.x, 1e-2f);
        EXPECT_NEAR(vp.y * 720.0f, screen.y, 1e-2f);
    }
}

TEST_P(ProjectionTest, RayUnderTheDrawnPointHitsThatGroundPoint) {
    const Pose& p = GetParam();
    render::Camera* cam = AddCamera(p.position, p.euler);
    cam->fieldOfView = p.fov;
    const Vector3 ground(1.5f, 0, 0.5f);
    auto* disc = Add<render::CircleRenderer>("disc", ground);
    disc->radius = 0.3f;
    disc->color = core::Color::Red();
    Paint();
    ASSERT_TRUE(disc->drawnLastFrame());
    // Where the disc's centre lands on screen is where a tap on it would be.
    Vector3 s = cam->WorldToScreenPoint(ground);
    Vector3 hit;
    // 1000 is how far the ray may travel. The same call with 0.5 at the end of the test must fail,
    // which shows that the limit is respected.
    ASSERT_TRUE(cam->ScreenPointToGround({s.x, s.y}, 0, 1000, hit)) << p.name;
    EXPECT_NEAR(hit.x, ground.x, 2e-3f) << p.name;
    EXPECT_NEAR(hit.z, ground.z, 2e-3f) << p.name;
    // A pose may put the point outside the picture, so the pixel is read just when it exists. The
    // upper bounds are strict because the cast truncates: 1279.9 still reads column 1279.
    if (s.x >= 0 && s.x < 1280 && s.y >= 0 && s.y < 720) {
        EXPECT_TRUE(
            render_test::Near(backend.PixelAt(static_cast<int>(s.x), static_cast<int>(s.y)), core::Color::Red()))
            << p.name;
    }
    // Too short a ray does not reach the ground.
    EXPECT_FALSE(cam->ScreenPointToGround({s.x, s.y}, 0, 0.5f, hit));
}

// gtest accepts letters, digits and underscores in a parameter name, so "level-raised rig" becomes
// "level_raised_rig". The cast to unsigned char matters because isalnum is undefined for negative
// values.
INSTANTIATE_TEST_SUITE_P(Poses, ProjectionTest, testing::ValuesIn(kPoses),
                         [](const testing::TestParamInfo<Pose>& info) {
                             std::string n = info.param.name;
                             for (char& c : n)
                                 if (!isalnum(static_cast<unsigned char>(c))) c = '_';
                             return n;
                         });

TEST_F(RenderTest, CameraIsFoundByTagAndEnabled) {
    EXPECT_EQ(render::Camera::main(), nullptr);
    render::Camera* cam = AddCamera();
    EXPECT_EQ(render::Camera::main(), cam);
    // The object keeps its tag here; disabling the component is enough for main() to pass it over.
    cam->SetEnabled(false);
    EXPECT_EQ(render::Camera::main(), nullptr);
}

TEST_F(RenderTest, FieldOfViewChangeScalesTheProjection) {
    render::Camera* cam = AddCamera({0, 10, 0}, {90, 0, 0});
    // Subtracting 640, half the width, leaves the offset from the screen centre. It has to be
    // taken before `fieldOfView` changes, since the next projection already uses the new value.
    float wide = cam->WorldToScreenPoint({2, 0, 0}).x - 640;
    cam->fieldOfView = 30;
    float narrow = cam->WorldToScreenPoint({2, 0, 0}).x - 640;
    // With 30 degrees of vertical view, a point 2 aside and 10 ahead lands 360 * 0.2 / tan(15°),
    // about 269 pixels, from the centre. The wider view must stay below about 179.
    EXPECT_GT(narrow, wide * 1.5f);
    // Positive x of the world is to the right of the screen looking down with yaw 0.
    EXPECT_GT(wide, 0);
}

TEST_F(RenderTest, PointBehindTheCameraIsNotDrawn) {
    AddCamera({0, 5, 0}, {0, 0, 0});  // looking along +z
    // Both circles lie on the camera's axis, so a bare division by depth would put both at the
    // screen centre. The sign of the depth is what separates them.
    auto* behind = Add<render::CircleRenderer>("behind", {0, 5, -10});
    auto* ahead = Add<render::CircleRenderer>("ahead", {0, 5, 10});
    Paint();
    EXPECT_FALSE(behind->drawnLastFrame());
    EXPECT_TRUE(ahead->drawnLastFrame());
}

TEST(PlaneTest, RayParallelOrAwayMisses) {
    render::Plane ground(Vector3::Up(), {0, 0, 0});
    float enter = 0;
    EXPECT_FALSE(ground.Raycast({{0, 1, 0}, {1, 0, 0}}, enter));
    // Extended backwards, this ray would meet the plane at distance -1, which must not count as a
    // hit.
    EXPECT_FALSE(ground.Raycast({{0, 1, 0}, {0, 1, 0}}, enter));
    EXPECT_TRUE(ground.Raycast({{0, 1, 0}, {0, -1, 0}}, enter));
    EXPECT_FLOAT_EQ(enter, 1.0f);
}

}  // namespace

namespace {

TEST_F(RenderTest, PhoneShapedScreenKeepsTheCentreAndTheRoundTrip) {
    render::Screen::SetSize(2340, 1080);
    render::Camera* cam = AddCamera({0, 15, -9}, {59, 0, 0});
    // A point straight ahead projects to the middle whatever the field of view, here 2340 / 2 =
    // 1170 and 1080 / 2 = 540.
    core::Vector3 ahead = cam->transform()->position() + cam->transform()->forward() * 10.0f;
    core::Vector3 s = cam->WorldToScreenPoint(ahead);
    EXPECT_NEAR(s.x, 1170, 1e-2f);
    EXPECT_NEAR(s.y, 540, 1e-2f);
    core::Vector3 side(6, 0, 0);
    core::Vector3 back = cam->ScreenToWorldPoint(cam->WorldToScreenPoint(side));
    EXPECT_NEAR(back.x, 6, 1e-3f);
    EXPECT_NEAR(back.z, 0, 1e-3f);
    // Wider screen, same vertical view: a point off to the side sits nearer the centre.
    float wide = cam->WorldToViewportPoint(side).x;
    // The width to height ratio falls from about 2.17 to 1.78. The camera must pick up the new
    // size on the next call, so `wide` has to be measured before this.
    render::Screen::SetSize(1280, 720);
    EXPECT_LT(wide, cam->WorldToViewportPoint(side).x);
}

// The main camera comes from an index of tagged objects: it must follow tag changes, destroys and
// creation order as a scan of every object would.
TEST_F(RenderTest, MainCameraFollowsRetagsDestroysAndCreationOrder) {
    render::Camera* first = AddCamera();
    render::Camera* second = AddCamera();
    EXPECT_EQ(render::Camera::main(), first);

    first->gameObject()->SetTag("Untagged");
    EXPECT_EQ(render::Camera::main(), second);
    // Tagged again later, it is still the older object, so it comes first.
    first->gameObject()->SetTag("MainCamera");
    EXPECT_EQ(render::Camera::main(), first);
    // The list is in creation order, not in the order the tags were set.
    EXPECT_EQ(core::GameObject::FindGameObjectsWithTag("MainCamera"),
              (std::vector<core::GameObject*>{first->gameObject(), second->gameObject()}));

    core::Destroy(first->gameObject());
    EXPECT_EQ(render::Camera::main(), second);  // at once, before the destroy is carried out
    Frames(1);
    EXPECT_EQ(render::Camera::main(), second);

    // The camera is added before the tag is set, so the index must cope with an object that is
    // tagged late.
    core::GameObject* later = core::GameObject::Create("Later");
    auto* third = later->AddComponent<render::Camera>();
    later->SetTag("MainCamera");
    // `second` is older and still tagged, but an inactive object is skipped and the younger camera
    // wins.
    second->gameObject()->SetActive(false);
    EXPECT_EQ(render::Camera::main(), third);
    core::Destroy(later);
    Frames(1);
    EXPECT_EQ(render::Camera::main(), nullptr);
    // The inactive `second` still carries the tag, so lookup by tag skips it too. Activating it
    // again brings it back without a new tag.
    EXPECT_EQ(core::GameObject::FindWithTag("MainCamera"), nullptr);
    second->gameObject()->SetActive(true);
    EXPECT_EQ(render::Camera::main(), second);
}

}  // namespace
