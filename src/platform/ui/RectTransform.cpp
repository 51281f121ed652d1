// Anchor arithmetic of rectangles and the conversions between screen and rectangle.
#include "platform/ui/RectTransform.h"

#include <algorithm>

#include "platform/render/Camera.h"

namespace ui {

namespace {
// While ApplyTree places the children of one rectangle, that rectangle's shape: placing moves
// children and changes no size, and without it every child's parent rectangle is worked out
// again from the root down.
const RectTransform* gPlacingUnder = nullptr;
// Goes with gPlacingUnder and has a meaning only while that is set, so ParentRect compares the
// pointer before it uses this value.
Rect gPlacingUnderRect;
}  // namespace

// Rectangles that do not meet give a zero size instead of a negative one: {0, 0, 10, 10} with {20,
// 0, 5, 5} has lx 20 and hx 10, and returns {20, 0, 0, 0}.
Rect Rect::Intersect(const Rect& o) const {
    float lx = std::max(x, o.x), ly = std::max(y, o.y);
    float hx = std::min(x + width, o.x + o.width), hy = std::min(y + height, o.y + o.height);
    if (hx < lx || hy < ly) return {lx, ly, 0, 0};
    return {lx, ly, hx - lx, hy - ly};
}

// applied_ is copied along with the anchored position because anchoredPosition() needs both to
// tell whether the local position was moved from outside.
RectTransform::RectTransform(const RectTransform& other)
    : core::Transform(other),
      applied_(other.applied_),
      anchorMin_(other.anchorMin_),
      anchorMax_(other.anchorMax_),
      pivot_(other.pivot_),
      anchoredPosition_(other.anchoredPosition_),
      sizeDelta_(other.sizeDelta_) {
    // AsRect casts on the strength of this flag, so both constructors set it.
    isRect_ = true;
}

// An unchanged value still calls Apply, since the parent's rectangle may have changed. Otherwise
// outside moves of this rectangle and its descendants are taken over first, while the old anchors
// still give them their meaning. The other shape setters keep the same order.
void RectTransform::SetAnchorMin(Vector2 v) {
    if (anchorMin_ == v) return Apply();
    Sync();
    SyncChildren();
    anchorMin_ = v;
    Apply();
}
void RectTransform::SetAnchorMax(Vector2 v) {
    if (anchorMax_ == v) return Apply();
    Sync();
    SyncChildren();
    anchorMax_ = v;
    Apply();
}
void RectTransform::SetPivot(Vector2 v) {
    if (pivot_ == v) return Apply();
    Sync();
    SyncChildren();
    pivot_ = v;
    Apply();
}
void RectTransform::SetAnchoredPosition(Vector2 v) {
    // Brings applied_ up to date before v is stored. Otherwise the Sync inside Apply could still
    // see an outside move and overwrite v with it. Children need no sync, because a new position
    // changes no size.
    Sync();
    anchoredPosition_ = v;
    Apply();
}
void RectTransform::SetSizeDelta(Vector2 v) {
    if (sizeDelta_ == v) return Apply();
    Sync();
    SyncChildren();
    sizeDelta_ = v;
    Apply();
}

void RectTransform::SetOffsetMin(Vector2 v) {
    Sync();
    SyncChildren();
    Vector2 max = offsetMax();
    // Keep the top-right edge where it is.
    Vector2 size = max - v;
    // With pivot 0.5, size delta 100 and anchored position 0, the far offset is 50. Setting v to
    // -30 gives size delta 80 and position -30 + 40 = 10, and the far offset is still 10 + 40 =
    // 50.
    sizeDelta_ = size;
    anchoredPosition_ = v + Vector2(size.x * pivot_.x, size.y * pivot_.y);
    Apply();
}

void RectTransform::SetOffsetMax(Vector2 v) {
    Sync();
    SyncChildren();
    Vector2 min = offsetMin();
    Vector2 size = v - min;
    sizeDelta_ = size;
    anchoredPosition_ = min + Vector2(size.x * pivot_.x, size.y * pivot_.y);
    Apply();
}

// Under a parent that is no rectangle all values are zero, so the anchors add nothing to size or
// position.
Rect RectTransform::ParentRect() const {
    const RectTransform* p = AsRect(parent());
    if (!p) return {};
    if (p == gPlacingUnder) return gPlacingUnderRect;
    return p->rect();
}

// The anchor span's share of the parent plus sizeDelta: anchors 0 to 1 in a parent 400 wide with a
// delta of -20 give 380. Outside ApplyTree the parent's rectangle is worked out recursively up the
// tree.
Vector2 RectTransform::size() const {
    Rect pr = ParentRect();
    return {(anchorMax_.x - anchorMin_.x) * pr.width + sizeDelta_.x,
            (anchorMax_.y - anchorMin_.y) * pr.height + sizeDelta_.y};
}

// Solves the formula of size() for sizeDelta on one axis: a size of 300 with anchors 0 to 1 in a
// parent of 400 stores -100.
void RectTransform::SetSizeWithCurrentAnchors(bool horizontal, float size) {
    Sync();
    SyncChildren();
    Rect pr = ParentRect();
    if (horizontal)
        sizeDelta_.x = size - (anchorMax_.x - anchorMin_.x) * pr.width;
    else
        sizeDelta_.y = size - (anchorMax_.y - anchorMin_.y) * pr.height;
    Apply();
}

void RectTransform::SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size) {
    Sync();
    SyncChildren();
    int axis = (edge == Edge::Top || edge == Edge::Bottom) ? 1 : 0;
    // y grows upward, so Top is a far edge like Right: its anchor is 1 and the inset counts
    // downward from it.
    bool far = edge == Edge::Top || edge == Edge::Right;
    float anchor = far ? 1.0f : 0.0f;
    float* mn = axis == 0 ? &anchorMin_.x : &anchorMin_.y;
    float* mx = axis == 0 ? &anchorMax_.x : &anchorMax_.y;
    *mn = *mx = anchor;
    (axis == 0 ? sizeDelta_.x : sizeDelta_.y) = size;
    // Right edge, inset 10, size 100, pivot 0.5: the position is -10 - 50 = -60, which puts the
    // rectangle's right side at -60 + 50 = -10 from the parent's edge.
    float p = axis == 0 ? pivot_.x : pivot_.y;
    (axis == 0 ? anchoredPosition_.x : anchoredPosition_.y) = far ? -inset - size * (1 - p) : inset + size * p;
    Apply();
}

Rect RectTransform::rect() const {
    Vector2 s = size();
    return {-pivot_.x * s.x, -pivot_.y * s.y, s.x, s.y};
}

// Goes through all levels of nested rectangles, because stretched children pass a change of size
// on to their own children. A child that is no rectangle ends the walk on its branch.
void RectTransform::SyncChildren() {
    for (core::Transform* c : children())
        if (auto* r = AsRect(c)) {
            r->Sync();
            r->SyncChildren();
        }
}

// The pivot picks a point within the anchor span: with parent x -200, width 400, anchors 0.25 to
// 0.75 and pivot 0, the reference is -200 + 400 * 0.25 = -100.
Vector2 RectTransform::AnchorReference() const {
    Rect pr = ParentRect();
    return {pr.x + pr.width * (anchorMin_.x + (anchorMax_.x - anchorMin_.x) * pivot_.x),
            pr.y + pr.height * (anchorMin_.y + (anchorMax_.y - anchorMin_.y) * pivot_.y)};
}

Vector2 RectTransform::anchoredPosition() const {
    Vector3 lp = localPosition();
    // The comparison is exact on purpose of applied_: any difference counts as an outside move,
    // and the answer is then derived from the current local position without being stored.
    if (lp.x != applied_.x || lp.y != applied_.y) return Vector2(lp.x, lp.y) - AnchorReference();
    return anchoredPosition_;
}

void RectTransform::Apply() {
    // Must come before the target is computed, or an outside move would be undone instead of
    // becoming the anchored position.
    Sync();
    Vector2 target = AnchorReference() + anchoredPosition_;
    Vector3 lp = localPosition();
    applied_ = target;
    if (lp.x != target.x || lp.y != target.y) SetLocalPosition({target.x, target.y, lp.z});
}

void RectTransform::ApplyTree() {
    Apply();
    if (children().empty()) return;
    const RectTransform* outer = gPlacingUnder;
    const Rect outerRect = gPlacingUnderRect;
    // Computed before gPlacingUnder changes, so that rect() can still take this rectangle's own
    // parent from the outer values. Those are put back after the loop for the siblings that
    // follow.
    gPlacingUnderRect = rect();
    gPlacingUnder = this;
    for (core::Transform* c : children())
        if (auto* r = AsRect(c)) r->ApplyTree();
    gPlacingUnder = outer;
    gPlacingUnderRect = outerRect;
}

void RectTransform::GetWorldCorners(Vector3 out[4]) const {
    Rect r = rect();
    out[0] = TransformPoint({r.x, r.y, 0});
    out[1] = TransformPoint({r.x, r.y + r.height, 0});
    out[2] = TransformPoint({r.x + r.width, r.y + r.height, 0});
    out[3] = TransformPoint({r.x + r.width, r.y, 0});
}

Rect RectTransform::WorldRect() const {
    Vector3 c[4];
    GetWorldCorners(c);
    // Starts from a corner instead of zero, so the world origin does not stretch the bounds.
    Vector2 lo{c[0].x, c[0].y}, hi = lo;
    for (auto& v : c) {
        lo = {std::min(lo.x, v.x), std::min(lo.y, v.y)};
        hi = {std::max(hi.x, v.x), std::max(hi.y, v.y)};
    }
    return Rect::MinMax(lo, hi);
}

bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, const render::Camera* camera,
                                        Vector2& local) {
    if (!camera) {
        // Without a camera, screen coordinates are used directly as world x and y, at the
        // rectangle's own depth.
        Vector3 l = rect.InverseTransformPoint({screen.x, screen.y, rect.position().z});
        local = {l.x, l.y};
        return true;
    }
    render::Ray ray = camera->ScreenPointToRay(screen);
    // The rectangle's plane passes through its pivot and turns with its rotation. If the ray
    // misses it, local is left unwritten.
    render::Plane plane(rect.rotation() * Vector3::Back(), rect.position());
    float enter = 0;
    if (!plane.Raycast(ray, enter)) return false;
    Vector3 l = rect.InverseTransformPoint(ray.GetPoint(enter));
    local = {l.x, l.y};
    return true;
}

bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen, const render::Camera* camera) {
    Vector2 local;
    // Testing in local space keeps the answer right for rotated and scaled rectangles. Points on
    // the border count as inside.
    return ScreenPointToLocalPointInRectangle(rect, screen, camera, local) && rect.rect().Contains(local);
}

bool WorldToCanvasPoint(const RectTransform& canvasRect, const render::Camera& camera, Vector3 world, Vector2& local) {
    Vector3 s = camera.WorldToScreenPoint(world);
    // A negative depth means the point is behind the camera, where its projection would not be a
    // place in view.
    if (s.z < 0) return false;
    // The point is already in screen coordinates, so the canvas is handled as an overlay, with a
    // null camera.
    return ScreenPointToLocalPointInRectangle(canvasRect, {s.x, s.y}, nullptr, local);
}

}  // namespace ui
