// Canvases in the world: drawn where the camera sees them and hit through it.
#include <gtest/gtest.h>

#include "UiFixture.h"
#include "platform/ui/Widgets.h"

namespace {

using core::Color;
using core::Vector3;

// Extends the UI fixture with a tagged main camera, raised, tilted and clearing to black. One test
// paints a world-space canvas, then reads pixels and taps at points projected through that camera,
// so drawing and hit testing have to agree on the same projection. The other maps world points
// into the overlay canvas, including one that must be refused.
class WorldCanvasTest : public ui_test::UiTest {
protected:
    WorldCanvasTest() {
        core::GameObject* cam = core::GameObject::Create("Main Camera");
        cam->SetTag("MainCamera");
        cam->transform()->SetPosition({0, 6, -8});
        cam->transform()->SetEulerAngles({30, 0, 0});
        camera = cam->AddComponent<render::Camera>();
        camera->backgroundColor = Color::Black();
    }
    render::Camera* camera = nullptr;
};

TEST_F(WorldCanvasTest, AnOverheadBarSitsWhereTheCameraSeesItAndTakesTaps) {
    // A 2 x 0.5 world-unit bar above a tank at (1, 2, 3).
    auto* go = core::GameObject::CreateWith<ui::RectTransform>("Overhead");
    auto* rect = static_cast<ui::RectTransform*>(go->transform());
    auto* c = go->AddComponent<ui::Canvas>();
    c->renderMode = static_cast<int>(ui::RenderMode::WorldSpace);
    rect->SetSizeDelta({2, 0.5f});
    rect->SetAnchoredPosition({1, 2});
    // The anchored position carries only x and y; this call also supplies the depth of 3.
    rect->SetLocalPosition({1, 2, 3});
    auto* bar = core::GameObject::CreateWith<ui::RectTransform>("Bar", rect);
    auto* barRect = static_cast<ui::RectTransform*>(bar->transform());
    barRect->SetAnchorMin({0, 0});
    barRect->SetAnchorMax({1, 1});
    // Anchors at opposite corners with no size delta stretch the bar over its parent's full 2 x
    // 0.5.
    barRect->SetSizeDelta({0, 0});
    bar->AddComponent<ui::Image>()->color = Color::Red();
    int clicks = 0;
    bar->AddComponent<ui::Button>()->onClick.AddListener([&] { ++clicks; });

    Vector3 s = camera->WorldToScreenPoint({1, 2, 3});
    Paint();
    EXPECT_TRUE(ui_test::Near(backend.PixelAt(static_cast<int>(s.x), static_cast<int>(s.y)), Color::Red()))
        << backend.PixelAt(static_cast<int>(s.x), static_cast<int>(s.y));
    // The bar is 0.5 high, so a point one unit up misses it.
    Vector3 off = camera->WorldToScreenPoint({1, 3, 3});  // a unit above: off the bar
    EXPECT_TRUE(ui_test::Near(backend.PixelAt(static_cast<int>(off.x), static_cast<int>(off.y)), Color::Black()));

    Tap({s.x, s.y});
    EXPECT_EQ(clicks, 1);
    // The count must stay at 1: a tap outside the bar does not reach the button.
    Tap({off.x, off.y});
    EXPECT_EQ(clicks, 1);
}

TEST_F(WorldCanvasTest, WorldPointsMapToAnOverlayCanvasThroughTheCamera) {
    ui::Vector2 local;
    ASSERT_TRUE(ui::WorldToCanvasPoint(*canvasRect(), *camera, {0, 0, 0}, local));
    Vector3 s = camera->WorldToScreenPoint({0, 0, 0});
    // The overlay canvas's centre is the screen's centre.
    EXPECT_NEAR(local.x, s.x - 640, 1e-2f);
    // 640 and 360 are half the 1280 x 720 screen.
    EXPECT_NEAR(local.y, s.y - 360, 1e-2f);
    // Level with the camera but 12 units further back than its z of -8.
    EXPECT_FALSE(ui::WorldToCanvasPoint(*canvasRect(), *camera, {0, 6, -20}, local)) << "behind the camera";
}

}  // namespace
