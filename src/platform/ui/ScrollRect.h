// The scroll view: content dragged inside a clipping viewport, horizontally or
// vertically, with inertia and a normalised position.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/Event.h"
#include "platform/ui/EventSystem.h"

namespace ui {

class ScrollRect : public core::Behaviour, public IBeginDragHandler, public IDragHandler, public IEndDragHandler {
public:
    core::Ref<RectTransform> content;
    core::Ref<RectTransform> viewport;  ///< this object's rectangle when empty
    bool horizontal = true;
    bool vertical = true;
    bool inertia = true;
    float decelerationRate = 0.135f;  ///< velocity kept after one second
    float scrollSensitivity = 1;

    Event<Vector2> onValueChanged;  ///< the normalised position

    // 0 to 1 along each axis: x 0 shows the left edge of the content, y 0 its bottom.
    [[nodiscard]] Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    [[nodiscard]] float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    [[nodiscard]] float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float x) { SetNormalizedPosition({x, normalizedPosition().y}); }
    void SetVerticalNormalizedPosition(float y) { SetNormalizedPosition({normalizedPosition().x, y}); }
    [[nodiscard]] Vector2 velocity() const { return velocity_; }
    void StopMovement() { velocity_ = {}; }

    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;

protected:
    void OnLateUpdate() override;

private:
    [[nodiscard]] RectTransform* view() const;
    // Content bounds and view bounds in the view's local space.
    bool Bounds(Rect& contentRect, Rect& viewRect) const;
    // Moves the content by `delta` (view units) within its limits; true when it moved.
    bool MoveBy(Vector2 delta);
    bool dragging_ = false;
    Vector2 velocity_;
    Vector2 lastPointer_;
};

}  // namespace ui
