// The debug layer: a frame's lines and screen items are painted over the scene through the
// main camera, and gone in the next frame unless queued again.
#include <gtest/gtest.h>

#include "platform/render/DebugDraw.h"
#include "platform/render/Drawable.h"
#include "platform/render/RenderFixture.h"

namespace {

using core::Color;

// The queues are static and outlive a test. Clearing them before and after keeps items left by one
// test, such as the segment passed straight to Emit, out of the next one's picture.
class DebugDrawTest : public render_test::RenderTest {
protected:
    DebugDrawTest() { render::DebugDraw::Clear(); }
    ~DebugDrawTest() override { render::DebugDraw::Clear(); }
};

TEST_F(DebugDrawTest, LinesAreDrawnOverTheWorldWhereTheCameraSeesThem) {
    render::Camera* cam = AddCamera({0, 20, 0}, {90, 0, 0});
    auto* box = Add<render::BoxRenderer>("Floor");
    box->size = {40, 40};
    box->color = Color(0.2f, 0.2f, 0.2f, 1);
    box->sortingOrder = 1000;  // above anything a scene would give its floor
    const core::Vector3 from{-3, 0, 0}, to{3, 0, 0};
    render::DebugDraw::Line(from, to, Color(0, 1, 0, 1));
    Paint();
    const core::Vector3 mid = cam->WorldToScreenPoint({0, 0, 0});
    EXPECT_TRUE(
        render_test::Near(backend.PixelAt(static_cast<int>(mid.x), static_cast<int>(mid.y)), Color(0, 1, 0, 1)));
    // Two units off the line along z the floor's own colour must show, so the line is a thin
    // stroke and the green at its middle is not a fill.
    const core::Vector3 off = cam->WorldToScreenPoint({0, 0, 2});
    EXPECT_TRUE(render_test::Near(backend.PixelAt(static_cast<int>(off.x), static_cast<int>(off.y)), box->color));
}

TEST_F(DebugDrawTest, ItemsLastOneFrame) {
    AddCamera();
    render::DebugDraw::Line({0, 0, 0}, {1, 0, 0}, Color::White());
    render::DebugDraw::Box({10, 10, 50, 20}, Color::White());
    // One whole frame must empty both queues, although nothing is presented by hand here.
    Frames(1);
    EXPECT_TRUE(render::DebugDraw::lines().empty());
    EXPECT_TRUE(render::DebugDraw::boxes().empty());
}

TEST_F(DebugDrawTest, ScreenBoxesNeedNoCamera) {
    render::DebugDraw::Box({100, 100, 40, 40}, Color(1, 0, 0, 1));
    render::DebugDraw::Line({0, 0, 0}, {1, 0, 0}, Color::White());  // no camera: left out
    Paint();
    EXPECT_TRUE(render_test::Near(backend.PixelAt(120, 120), Color(1, 0, 0, 1)));
}

TEST_F(DebugDrawTest, SegmentsBehindTheCameraAreLeftOut) {
    AddCamera({0, 0, 0}, {0, 0, 0});
    // The segment runs from z = -5 to z = 5 with the camera at 0. One end behind is enough to drop
    // it whole: the half in front is not drawn either.
    render::DebugDraw::Line({0, 0, -5}, {0, 0, 5}, Color::White());
    // A list of its own keeps the triangle count to what the debug layer emits.
    render::DrawList out;
    render::DebugDraw::Emit(out, render::Camera::main());
    EXPECT_EQ(out.triangleCount(), 0u);
}

}  // namespace
