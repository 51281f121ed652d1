// Rectangles of the user interface: a transform placed by anchors, pivot,
// anchored position and size inside its parent's rectangle.
#pragma once

#include "platform/core/Math.h"
#include "platform/core/Transform.h"

namespace render {
class Camera;
}

namespace ui {

using core::Vector2;
using core::Vector3;

// An axis-aligned rectangle: x, y the bottom-left corner.
struct Rect {
    float x = 0, y = 0, width = 0, height = 0;

    [[nodiscard]] Vector2 min() const { return {x, y}; }
    [[nodiscard]] Vector2 max() const { return {x + width, y + height}; }
    [[nodiscard]] Vector2 size() const { return {width, height}; }
    [[nodiscard]] Vector2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
    [[nodiscard]] bool Contains(Vector2 p) const {
        return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
    }
    [[nodiscard]] bool Overlaps(const Rect& o) const {
        return o.x < x + width && o.x + o.width > x && o.y < y + height && o.y + o.height > y;
    }
    [[nodiscard]] Rect Intersect(const Rect& o) const;
    static Rect MinMax(Vector2 lo, Vector2 hi) { return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y}; }
    bool operator==(const Rect&) const = default;
};

class RectTransform : public core::Transform {
public:
    RectTransform() { isRect_ = true; }
    RectTransform(const RectTransform& other);

    // Fractions of the parent's rectangle: (0,0) its bottom-left, (1,1) its top-right.
    [[nodiscard]] Vector2 anchorMin() const { return anchorMin_; }
    [[nodiscard]] Vector2 anchorMax() const { return anchorMax_; }
    void SetAnchorMin(Vector2 v);
    void SetAnchorMax(Vector2 v);
    // Fraction of this rectangle that sits at the local origin (rotation and scale turn about it).
    [[nodiscard]] Vector2 pivot() const { return pivot_; }
    void SetPivot(Vector2 v);
    // The pivot's offset from the anchors' reference point, in the parent's units. Moving the
    // transform itself (a tween of the local position) moves the anchored position with it.
    [[nodiscard]] Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 v);
    // The size less the span between the anchors.
    [[nodiscard]] Vector2 sizeDelta() const { return sizeDelta_; }
    void SetSizeDelta(Vector2 v);
    // Edges as distances from the anchors: bottom-left and top-right corner offsets.
    [[nodiscard]] Vector2 offsetMin() const {
        return anchoredPosition() - Vector2(sizeDelta_.x * pivot_.x, sizeDelta_.y * pivot_.y);
    }
    [[nodiscard]] Vector2 offsetMax() const {
        return anchoredPosition() + Vector2(sizeDelta_.x * (1 - pivot_.x), sizeDelta_.y * (1 - pivot_.y));
    }
    void SetOffsetMin(Vector2 v);
    void SetOffsetMax(Vector2 v);

    enum class Edge { Left = 0, Right = 1, Top = 2, Bottom = 3 };
    // Pins one axis to a parent edge: anchors on that edge, `inset` from it, `size` across.
    void SetInsetAndSizeFromParentEdge(Edge edge, float inset, float size);

    // Width and height as laid out now.
    [[nodiscard]] Vector2 size() const;
    void SetSizeWithCurrentAnchors(bool horizontal, float size);
    // This rectangle in its own local space (the pivot at the origin).
    [[nodiscard]] Rect rect() const;
    // The four corners in world space: bottom-left, top-left, top-right, bottom-right.
    void GetWorldCorners(Vector3 out[4]) const;
    // The axis-aligned bounds of the world corners.
    [[nodiscard]] Rect WorldRect() const;

    // Re-derives the local position from the anchors and the parent's rectangle; the
    // canvas calls this down the tree each frame so parents that changed size carry their children.
    void Apply();
    void ApplyTree();

    // The parent's rectangle in the parent's local space; empty when the parent is no rectangle.
    [[nodiscard]] Rect ParentRect() const;

private:
    // Where the anchors put a zero anchored position, in the parent's space.
    [[nodiscard]] Vector2 AnchorReference() const;
    // Takes over a local position set from outside as the anchored position.
    void Sync() {
        anchoredPosition_ = anchoredPosition();
        applied_ = {localPosition().x, localPosition().y};
    }

    // Before this rectangle changes shape: children take over positions set from outside
    // while they still mean what their setter meant.
    void SyncChildren();

    Vector2 applied_;  ///< the local x, y this rectangle last set; anything else was set from outside
    Vector2 anchorMin_{0.5f, 0.5f};
    Vector2 anchorMax_{0.5f, 0.5f};
    Vector2 pivot_{0.5f, 0.5f};
    Vector2 anchoredPosition_;
    Vector2 sizeDelta_{100, 100};
};

// The rectangle a transform is, or null (a flag test: layout walks ask this of every child).
inline RectTransform* AsRect(core::Transform* t) {
    return t && t->isRect() ? static_cast<RectTransform*>(t) : nullptr;
}
inline const RectTransform* AsRect(const core::Transform* t) {
    return t && t->isRect() ? static_cast<const RectTransform*>(t) : nullptr;
}

// Screen point (logical pixels) to a point in `rect`'s local plane. `camera` null
// for overlay canvases. False when the point's ray misses the plane.
bool ScreenPointToLocalPointInRectangle(const RectTransform& rect, Vector2 screen, const render::Camera* camera,
                                        Vector2& local);
// True when the screen point lies inside the rectangle.
bool RectangleContainsScreenPoint(const RectTransform& rect, Vector2 screen, const render::Camera* camera = nullptr);
// A world point as seen through `camera` to a point in the local plane of the canvas rectangle.
bool WorldToCanvasPoint(const RectTransform& canvasRect, const render::Camera& camera, Vector3 world, Vector2& local);

}  // namespace ui
