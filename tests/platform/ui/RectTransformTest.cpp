// Anchors, pivots and offsets; the scaler's match rule.
#include <gtest/gtest.h>

#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "support/EngineFixture.h"

namespace {

using core::Vector2;
using ui::RectTransform;

// Builds small trees of rectangles without a canvas, so sizes are plain world units with no scaler
// in between.
class RectTest : public testing_support::EngineTest {
protected:
    // A root has no parent to stretch against, so its size delta is its size. With its pivot at
    // the centre and at the origin, 400 x 200 reaches from (-200, -100) to (200, 100), which the
    // expected numbers below build on.
    RectTransform* Root(Vector2 size) {
        auto* go = core::GameObject::CreateWith<RectTransform>("root");
        // The cast is sound because CreateWith builds the object with a RectTransform as its
        // transform.
        auto* r = static_cast<RectTransform*>(go->transform());
        r->SetSizeDelta(size);
        return r;
    }
    RectTransform* Child(RectTransform* parent) {
        auto* go = core::GameObject::CreateWith<RectTransform>("child", parent);
        return static_cast<RectTransform*>(go->transform());
    }
};

// One placement: the five values that define a rectangle and where it should end up. The name is
// printed when a check fails.
struct AnchorCase {
    const char* name;
    Vector2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    ui::Rect expectedInParent;  ///< bottom-left corner and size, in the parent's space (origin at its bottom-left)
};

// Parent is 400 x 200 with its pivot at the centre.
const AnchorCase kAnchorCases[] = {
    {"centred, centre pivot", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {100, 50}, {150, 75, 100, 50}},
    {"bottom-right corner, pivot there", {1, 0}, {1, 0}, {1, 0}, {-10, 20}, {100, 50}, {290, 20, 100, 50}},
    {"top-left, pivot top-left", {0, 1}, {0, 1}, {0, 1}, {5, -5}, {100, 50}, {5, 145, 100, 50}},
    {"stretched full, inset by size", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {-20, -10}, {10, 5, 380, 190}},
    {"stretched across the top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 40}, {0, 160, 400, 40}},
    {"left half, pivot left", {0, 0}, {0.5f, 1}, {0, 0.5f}, {10, 0}, {0, 0}, {10, 0, 200, 200}},
};

class AnchorTest : public RectTest, public testing::WithParamInterface<AnchorCase> {};

TEST_P(AnchorTest, PlacesTheRectangleInsideItsParent) {
    const AnchorCase& c = GetParam();
    RectTransform* parent = Root({400, 200});
    RectTransform* r = Child(parent);
    r->SetAnchorMin(c.anchorMin);
    r->SetAnchorMax(c.anchorMax);
    r->SetPivot(c.pivot);
    // The size delta is added to the span between the anchors. Stretched over 400 with -20 it
    // gives 380; between anchors 0 and 0.5 with 0 it gives 200; with both anchors on one point it
    // is the size itself.
    r->SetSizeDelta(c.sizeDelta);
    // The position is where the pivot sits relative to the anchor. In the bottom-right case the
    // anchor is (400, 0), so (-10, 20) puts the pivot at (390, 20), and a width of 100 to its left
    // starts at 290.
    r->SetAnchoredPosition(c.anchoredPosition);
    ui::Rect w = r->WorldRect();
    // The parent's bottom-left corner sits at (-200, -100) of world space.
    EXPECT_NEAR(w.x + 200, c.expectedInParent.x, 1e-3f) << c.name;
    EXPECT_NEAR(w.y + 100, c.expectedInParent.y, 1e-3f) << c.name;
    EXPECT_NEAR(w.width, c.expectedInParent.width, 1e-3f) << c.name;
    EXPECT_NEAR(w.height, c.expectedInParent.height, 1e-3f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, AnchorTest, testing::ValuesIn(kAnchorCases));

TEST_F(RectTest, ChildrenFollowAParentThatChangedSizeOnceTheTreeIsApplied) {
    RectTransform* parent = Root({400, 200});
    RectTransform* r = Child(parent);
    r->SetAnchorMin({1, 1});
    r->SetAnchorMax({1, 1});
    r->SetPivot({1, 1});
    r->SetSizeDelta({10, 10});
    r->SetAnchoredPosition({0, 0});
    parent->SetSizeDelta({600, 200});
    // Resizing the parent is followed by an explicit pass down the tree. The child is pinned to
    // the top-right corner, so its right edge goes from 200 to 300 as the parent grows to 600.
    parent->ApplyTree();
    EXPECT_NEAR(r->WorldRect().max().x, 300, 1e-3f);
}

TEST_F(RectTest, OffsetsMoveOneEdgeAndKeepTheOther) {
    RectTransform* parent = Root({400, 200});
    RectTransform* r = Child(parent);
    r->SetAnchorMin({0, 0});
    r->SetAnchorMax({1, 1});
    // Moves the left and bottom edges: -200 + 10 = -190 and -100 + 20 = -80.
    r->SetOffsetMin({10, 20});
    // Moves the right and top edges to 200 - 30 = 170 and 100 - 40 = 60. Size and position both
    // change to do so, yet the two edges set before must stay.
    r->SetOffsetMax({-30, -40});
    ui::Rect w = r->WorldRect();
    EXPECT_NEAR(w.x, -190, 1e-3f);
    EXPECT_NEAR(w.y, -80, 1e-3f);
    EXPECT_NEAR(w.x + w.width, 170, 1e-3f);
    EXPECT_NEAR(w.y + w.height, 60, 1e-3f);
}

TEST_F(RectTest, ScreenPointToLocalPointUndoesScaleAndRotation) {
    RectTransform* parent = Root({400, 200});
    parent->SetLocalPosition({640, 360, 0});
    parent->SetLocalScale({2, 2, 2});
    parent->SetLocalEulerAngles({0, 0, 90});
    Vector2 local;
    // No camera is passed, so the screen point is used as a world point. The result is read only
    // after the call reports success.
    ASSERT_TRUE(ui::ScreenPointToLocalPointInRectangle(*parent, {640, 380}, nullptr, local));
    // 20 pixels up on screen is 10 units along the rectangle's x after a quarter turn at scale 2.
    EXPECT_NEAR(local.x, 10, 1e-3f);
    EXPECT_NEAR(local.y, 0, 1e-3f);
}

struct ScaleCase {
    const char* name;
    // The match runs from 0, where the width alone decides, to 1, where the height alone does.
    float width, height, match, expected;
};

// Reference 1280 x 720.
const ScaleCase kScaleCases[] = {
    {"16:9 any match", 1920, 1080, 0.5f, 1.5f},
    {"4:3 by width", 1024, 768, 0, 0.8f},
    {"4:3 by height", 1024, 768, 1, 768.0f / 720.0f},
    {"4:3 half way", 1024, 768, 0.5f, 0.92376f},  // sqrt(0.8 * 1.0667)
    {"2:1 by width", 2340, 1170, 0, 2340.0f / 1280.0f},
    {"2:1 by height", 2340, 1170, 1, 1170.0f / 720.0f},
    {"2:1 half way", 1440, 720, 0.5f, 1.06066f},  // sqrt(1.125 * 1)
};

class ScalerTest : public testing::TestWithParam<ScaleCase> {};

// The two ratios are blended as powers and not averaged. For 1024 x 768 they are 0.8 and 1.0667;
// half way gives the root of their product, 0.92376, while a plain average of 0.93333 would miss
// the tolerance.
TEST_P(ScalerTest, MatchesWidthOrHeightGeometrically) {
    const ScaleCase& c = GetParam();
    ui::CanvasScaler s;
    s.uiScaleMode = static_cast<int>(ui::CanvasScaler::ScaleMode::ScaleWithScreenSize);
    s.referenceResolution = {1280, 720};
    s.matchWidthOrHeight = c.match;
    EXPECT_NEAR(s.ComputeScale(c.width, c.height), c.expected, 1e-4f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, ScalerTest, testing::ValuesIn(kScaleCases));

}  // namespace

namespace {

TEST_F(RectTest, MovingTheTransformMovesTheAnchoredPositionAndSurvivesRelayout) {
    RectTransform* parent = Root({400, 200});
    RectTransform* r = Child(parent);
    r->SetAnchorMin({1, 1});
    r->SetAnchorMax({1, 1});
    r->SetAnchoredPosition({-50, -20});
    // A tween of the local position, as pop-ups slide in.
    core::Vector3 lp = r->localPosition();
    // The anchor is the parent's top-right corner, 200 right of its centre, so the local x starts
    // at 150. Moving it to 50 must be written back as an anchored x of 50 - 200 = -150; otherwise
    // the next layout would undo the move.
    r->SetLocalPosition({lp.x - 100, lp.y, lp.z});
    EXPECT_NEAR(r->anchoredPosition().x, -150, 1e-3f);
    parent->SetSizeDelta({600, 200});
    parent->ApplyTree();
    // The new anchored position stays and follows the parent's grown right edge.
    EXPECT_NEAR(r->anchoredPosition().x, -150, 1e-3f);
    EXPECT_NEAR(r->localPosition().x, 300 - 150, 1e-3f);
    // With no offset the pivot lies on the anchor, which is now 300 from the parent's centre.
    r->SetAnchoredPosition({0, 0});
    EXPECT_NEAR(r->localPosition().x, 300, 1e-3f);
}

}  // namespace

namespace {

class CanvasLayoutTest : public testing_support::EngineTest {};

TEST_F(CanvasLayoutTest, AStillInterfaceLeavesTheTransformsUntouched) {
    render::Screen::SetSize(1280, 720);
    auto* go = core::GameObject::CreateWith<RectTransform>("Canvas");
    auto* canvas = go->AddComponent<ui::Canvas>();
    auto* child = core::GameObject::CreateWith<RectTransform>("Panel", go->transform());
    // With the lower anchor moved to the corner, the panel's size depends on the canvas, so the
    // layout has something to work out.
    static_cast<RectTransform*>(child->transform())->SetAnchorMin({0, 0});
    canvas->UpdateLayout();
    // The count is taken after the first pass, which may still move things. From here both ways of
    // running the layout must write nothing, even values equal to the old ones, if that would
    // raise the count.
    uint64_t before = core::Transform::ChangeCount();
    canvas->UpdateLayout();
    ui::Canvas::UpdateAll();
    EXPECT_EQ(core::Transform::ChangeCount(), before) << "the collision world would think something moved";
}

}  // namespace

namespace {

// The inset is measured inward from the named edge, and the size replaces the width or the height
// along that axis. The other axis keeps its place and size.
struct EdgeCase {
    const char* name;
    RectTransform::Edge edge;
    float inset, size;
    ui::Rect expectedInParent;
};

// Parent 400 x 200; the child starts 100 x 50 in the middle.
const EdgeCase kEdgeCases[] = {
    {"left", RectTransform::Edge::Left, 10, 80, {10, 75, 80, 50}},
    {"right", RectTransform::Edge::Right, 10, 80, {310, 75, 80, 50}},
    {"top", RectTransform::Edge::Top, 5, 30, {150, 165, 100, 30}},
    {"bottom", RectTransform::Edge::Bottom, 5, 30, {150, 5, 100, 30}},
};

class EdgeTest : public RectTest, public testing::WithParamInterface<EdgeCase> {};

TEST_P(EdgeTest, PinsOneAxisToTheEdge) {
    const EdgeCase& c = GetParam();
    RectTransform* parent = Root({400, 200});
    RectTransform* r = Child(parent);
    r->SetSizeDelta({100, 50});
    r->SetPivot({0.3f, 0.7f});          // the pivot must not move the result
    // With this pivot the centre of a 100 x 50 rectangle is reached at (0.3 - 0.5) * 100 = -20 and
    // (0.7 - 0.5) * 50 = 10.
    r->SetAnchoredPosition({-20, 10});  // centred again with that pivot
    // For the right edge the rectangle starts at 400 - 10 - 80 = 310, and for the top at 200 - 5 -
    // 30 = 165, whatever the pivot is.
    r->SetInsetAndSizeFromParentEdge(c.edge, c.inset, c.size);
    ui::Rect w = r->WorldRect();
    EXPECT_NEAR(w.x + 200, c.expectedInParent.x, 1e-3f) << c.name;
    EXPECT_NEAR(w.y + 100, c.expectedInParent.y, 1e-3f) << c.name;
    EXPECT_NEAR(w.width, c.expectedInParent.width, 1e-3f) << c.name;
    EXPECT_NEAR(w.height, c.expectedInParent.height, 1e-3f) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, EdgeTest, testing::ValuesIn(kEdgeCases));

}  // namespace
