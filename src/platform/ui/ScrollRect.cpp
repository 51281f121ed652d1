// Dragging and coasting scroll content, clamped to the viewport.
#include "platform/ui/ScrollRect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"

namespace ui {

RectTransform* ScrollRect::view() const {
    if (RectTransform* v = viewport.Get()) return v;
    return dynamic_cast<RectTransform*>(transform());
}

bool ScrollRect::Bounds(Rect& contentRect, Rect& viewRect) const {
    RectTransform* c = content.Get();
    RectTransform* v = view();
    if (!c || !v) return false;
    viewRect = v->rect();
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
    for (auto& w : corners) {
        Vector3 l = v->InverseTransformPoint(w);
        lo = {std::min(lo.x, l.x), std::min(lo.y, l.y)};
        hi = {std::max(hi.x, l.x), std::max(hi.y, l.y)};
    }
    contentRect = Rect::MinMax(lo, hi);
    return true;
}

namespace {
// How far content of `size` at `pos` may move along one axis to stay over the view.
float ClampAxis(float pos, float size, float viewPos, float viewSize, float delta) {
    float target = pos + delta;
    if (size <= viewSize) {
        // Content smaller than the view stays at the view's top or left edge.
        return 0;
    }
    float minPos = viewPos + viewSize - size;  // content's far edge at the view's far edge
    float maxPos = viewPos;
    target = std::clamp(target, minPos, maxPos);
    return target - pos;
}
}  // namespace

bool ScrollRect::MoveBy(Vector2 delta) {
    Rect cr, vr;
    RectTransform* c = content.Get();
    if (!c || !Bounds(cr, vr)) return false;
    Vector2 d{horizontal ? ClampAxis(cr.x, cr.width, vr.x, vr.width, delta.x) : 0,
              vertical ? ClampAxis(cr.y, cr.height, vr.y, vr.height, delta.y) : 0};
    if (d.x == 0 && d.y == 0) return false;
    // The content's parent is normally the view; carry the delta into its space.
    RectTransform* v = view();
    Vector3 w0 = v->TransformPoint({0, 0, 0}), w1 = v->TransformPoint({d.x, d.y, 0});
    core::Transform* parent = c->parent();
    Vector3 p0 = parent ? parent->InverseTransformPoint(w0) : w0, p1 = parent ? parent->InverseTransformPoint(w1) : w1;
    c->SetAnchoredPosition(c->anchoredPosition() + Vector2(p1.x - p0.x, p1.y - p0.y));
    onValueChanged.Invoke(normalizedPosition());
    return true;
}

Vector2 ScrollRect::normalizedPosition() const {
    Rect cr, vr;
    if (!Bounds(cr, vr)) return {};
    float x = cr.width > vr.width ? (vr.x - cr.x) / (cr.width - vr.width) : 0;
    float y = cr.height > vr.height ? (vr.y - cr.y) / (cr.height - vr.height) : 0;
    return {core::Mathf::Clamp01(x), core::Mathf::Clamp01(y)};
}

void ScrollRect::SetNormalizedPosition(Vector2 p) {
    Rect cr, vr;
    if (!Bounds(cr, vr)) return;
    p = {core::Mathf::Clamp01(p.x), core::Mathf::Clamp01(p.y)};
    float wantX = cr.width > vr.width ? vr.x - p.x * (cr.width - vr.width) : cr.x;
    float wantY = cr.height > vr.height ? vr.y - p.y * (cr.height - vr.height) : cr.y;
    bool h = horizontal, v = vertical;
    horizontal = vertical = true;
    MoveBy({wantX - cr.x, wantY - cr.y});
    horizontal = h;
    vertical = v;
}

void ScrollRect::OnBeginDrag(PointerEventData& e) {
    dragging_ = true;
    velocity_ = {};
    // From where the finger went down, so the content stays under it past the drag threshold.
    lastPointer_ = e.pressPosition;
}

void ScrollRect::OnDrag(PointerEventData& e) {
    RectTransform* v = view();
    if (!v) return;
    // Screen movement in the view's units.
    Vector3 a = v->InverseTransformPoint({lastPointer_.x, lastPointer_.y, v->position().z});
    Vector3 b = v->InverseTransformPoint({e.position.x, e.position.y, v->position().z});
    lastPointer_ = e.position;
    Vector2 d{(b.x - a.x) * scrollSensitivity, (b.y - a.y) * scrollSensitivity};
    if (!horizontal) d.x = 0;
    if (!vertical) d.y = 0;
    MoveBy(d);
    float dt = core::Engine::HasCurrent() ? core::Engine::Current().unscaledDeltaTime() : 0;
    if (dt > 0) velocity_ = velocity_ * 0.5f + (d / dt) * 0.5f;
}

void ScrollRect::OnEndDrag(PointerEventData&) {
    dragging_ = false;
    if (!inertia) velocity_ = {};
}

void ScrollRect::OnLateUpdate() {
    if (dragging_ || !inertia) return;
    if (velocity_.SqrMagnitude() < 1.0f) {
        velocity_ = {};
        return;
    }
    // Unscaled time: lists coast while the game is paused.
    float dt = core::Engine::Current().unscaledDeltaTime();
    if (dt <= 0) return;
    if (!MoveBy(velocity_ * dt)) {
        velocity_ = {};
        return;
    }
    velocity_ *= std::pow(decelerationRate, dt);
}

}  // namespace ui
