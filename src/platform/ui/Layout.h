// Automatic layout: horizontal, vertical and grid groups, per-element hints,
// the content-size fitter, and the rebuild the canvas runs before drawing.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/RectTransform.h"

namespace ui {

// Where content sits in its box, in reading order: upper left (0) to lower right (8).
enum class TextAnchor {
    UpperLeft = 0,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};

struct RectOffset {
    int left = 0, right = 0, top = 0, bottom = 0;
    [[nodiscard]] int horizontal() const { return left + right; }
    [[nodiscard]] int vertical() const { return top + bottom; }
};

// Size hints a layout group reads instead of the child's own.
class LayoutElement : public core::Behaviour {
public:
    static constexpr std::uint32_t kKind = 1u << 2;
    LayoutElement() { kindBits_ |= kKind; }

    bool ignoreLayout = false;
    float preferredWidth = -1;  ///< -1: no hint
    float preferredHeight = -1;
};

class LayoutGroup : public core::Behaviour {
public:
    static constexpr std::uint32_t kKind = 1u << 3;
    LayoutGroup() { kindBits_ |= kKind; }

    RectOffset padding;
    int childAlignment = static_cast<int>(TextAnchor::UpperLeft);

    // Places the children now.
    virtual void SetLayout(RectTransform& self) = 0;
    [[nodiscard]] virtual Vector2 PreferredSize(const RectTransform& self) const = 0;

protected:
    // The children that take part: active, not ignoring layout.
    static void LaidOutChildren(const RectTransform& self, std::vector<RectTransform*>& out);
    // Places a child with its top-left corner at (x, y) below the parent's top-left corner.
    static void Place(const RectTransform& self, RectTransform& child, float x, float y, float w, float h);
};

// Children in a row (horizontal) or a column (vertical).
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    float spacing = 0;
    bool childControlWidth = false;
    bool childControlHeight = false;
    bool childForceExpandWidth = true;
    bool childForceExpandHeight = true;

    void SetLayout(RectTransform& self) override;
    [[nodiscard]] Vector2 PreferredSize(const RectTransform& self) const override;

protected:
    explicit HorizontalOrVerticalLayoutGroup(bool vertical) : vertical_(vertical) {}
    HorizontalOrVerticalLayoutGroup(const HorizontalOrVerticalLayoutGroup&) = default;

private:
    bool vertical_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(false) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(true) {}
};

// Cells of one size, filled left to right, then top to bottom.
class GridLayoutGroup : public LayoutGroup {
public:
    enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };
    Vector2 cellSize{100, 100};
    Vector2 spacing;
    int constraint = static_cast<int>(Constraint::Flexible);
    int constraintCount = 2;

    void SetLayout(RectTransform& self) override;
    [[nodiscard]] Vector2 PreferredSize(const RectTransform& self) const override;

private:
    [[nodiscard]] int Columns(const RectTransform& self, int count) const;
};

// Sizes its own rectangle to what its content prefers.
class ContentSizeFitter : public core::Behaviour {
public:
    static constexpr std::uint32_t kKind = 1u << 4;
    ContentSizeFitter() { kindBits_ |= kKind; }

    enum class FitMode { Unconstrained = 0, MinSize = 1, PreferredSize = 2 };
    int horizontalFit = static_cast<int>(FitMode::Unconstrained);
    int verticalFit = static_cast<int>(FitMode::Unconstrained);

    void Fit(RectTransform& self) const;
};

namespace Layout {
// What a rectangle prefers: a layout element's hint, a group's content, a graphic's
// own size (text), else its current size.
[[nodiscard]] Vector2 PreferredSize(const RectTransform& rect);
// Fits sizes from the leaves up, then places children from the root down.
void RebuildTree(RectTransform& root);
}  // namespace Layout

namespace LayoutRebuilder {
// Lays out `rect`'s subtree at once, so positions read right after a change are final.
void ForceRebuildLayoutImmediate(RectTransform& rect);
}  // namespace LayoutRebuilder

}  // namespace ui
