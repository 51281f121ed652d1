// Layout groups and fitters: sizes bottom-up, positions top-down.
#include "platform/ui/Layout.h"

#include <algorithm>
#include <cmath>

#include "platform/core/ScratchList.h"
#include "platform/ui/Graphic.h"

namespace ui {

// Appends in child order, which is the order the groups place them in. It does not clear the list
// first.
void LayoutGroup::LaidOutChildren(const RectTransform& self, std::vector<RectTransform*>& out) {
    for (core::Transform* c : self.children()) {
        auto* r = AsRect(c);
        if (!r || !r->gameObject()->activeSelf()) continue;
        if (auto* e = r->gameObject()->GetComponentOfKind<LayoutElement>(); e && e->enabled() && e->ignoreLayout)
            continue;
        out.push_back(r);
    }
}

void LayoutGroup::Place(const RectTransform& self, RectTransform& child, float x, float y, float w, float h) {
    (void)self;
    // With both anchors on the parent's top-left corner the size delta is the whole size, and the
    // anchored position is measured from that corner.
    child.SetAnchorMin({0, 1});
    child.SetAnchorMax({0, 1});
    child.SetSizeDelta({w, h});
    Vector2 p = child.pivot();
    // Anchored y points up and refers to the pivot, so the top-left corner is converted: a 100 by
    // 40 child at (10, 20) with pivot (0.5, 0.5) gets (10 + 50, -20 - 20) = (60, -40).
    child.SetAnchoredPosition({x + w * p.x, -y - h * (1 - p.y)});
}

namespace {
// Every pass lays every canvas out; these keep that from allocating.
core::ScratchList<RectTransform*> kidLists;
core::ScratchList<Vector2> sizeLists;

// Alignment fractions from a text anchor: 0 start, 0.5 middle, 1 end (x left to right, y top to bottom).
float AlignX(int anchor) {
    // The second modulo keeps a negative anchor in range: -1 becomes 2, so 1. Anchor 5, middle
    // right, gives 2 and so 1.
    return static_cast<float>(((anchor % 3) + 3) % 3) * 0.5f;
}
float AlignY(int anchor) {
    // The division is on integers before the cast, giving the row: anchor 5 gives 5 / 3 = 1, so
    // 0.5.
    return static_cast<float>(std::clamp(anchor, 0, 8) / 3) * 0.5f;
}
}  // namespace

// Adds the children up along the main axis and takes the largest across it. A controlled axis
// counts a child's preferred size, an uncontrolled one its current size. Three children 30 high in
// a column with spacing 10 and padding 5 above and below need 90 + 20 + 10 = 120.
Vector2 HorizontalOrVerticalLayoutGroup::PreferredSize(const RectTransform& self) const {
    // Leased, not shared: measuring a child below can enter another group's PreferredSize while
    // this list is still in use.
    core::ScratchList<RectTransform*>::Lease lease(kidLists);
    std::vector<RectTransform*>& kids = *lease;
    LaidOutChildren(self, kids);
    float main = 0, cross = 0;
    bool controlMain = vertical_ ? childControlHeight : childControlWidth;
    bool controlCross = vertical_ ? childControlWidth : childControlHeight;
    for (RectTransform* k : kids) {
        Vector2 pref = Layout::PreferredSize(*k), cur = k->size();
        Vector2 s;
        if (vertical_)
            s = {controlCross ? pref.x : cur.x, controlMain ? pref.y : cur.y};
        else
            s = {controlMain ? pref.x : cur.x, controlCross ? pref.y : cur.y};
        main += vertical_ ? s.y : s.x;
        cross = std::max(cross, vertical_ ? s.x : s.y);
    }
    // The size is unsigned, so subtracting 1 from an empty list would wrap to a huge number.
    if (kids.size() > 1) main += spacing * static_cast<float>(kids.size() - 1);
    if (vertical_)
        return {cross + static_cast<float>(padding.horizontal()), main + static_cast<float>(padding.vertical())};
    return {main + static_cast<float>(padding.horizontal()), cross + static_cast<float>(padding.vertical())};
}

void HorizontalOrVerticalLayoutGroup::SetLayout(RectTransform& self) {
    core::ScratchList<RectTransform*>::Lease lease(kidLists);
    std::vector<RectTransform*>& kids = *lease;
    LaidOutChildren(self, kids);
    // The steps below divide by the child count and subtract 1 from it, so an empty group must
    // leave here.
    if (kids.empty()) return;
    Vector2 inner =
        self.size() - Vector2(static_cast<float>(padding.horizontal()), static_cast<float>(padding.vertical()));
    float innerMain = vertical_ ? inner.y : inner.x, innerCross = vertical_ ? inner.x : inner.y;
    bool controlMain = vertical_ ? childControlHeight : childControlWidth;
    bool controlCross = vertical_ ? childControlWidth : childControlHeight;
    bool expandMain = vertical_ ? childForceExpandHeight : childForceExpandWidth;
    bool expandCross = vertical_ ? childForceExpandWidth : childForceExpandHeight;

    core::ScratchList<Vector2>::Lease sizeLease(sizeLists);
    std::vector<Vector2>& sizes = *sizeLease;  // x main, y cross
    float total = 0;
    for (RectTransform* k : kids) {
        Vector2 pref = (controlMain || controlCross) ? Layout::PreferredSize(*k) : k->size();
        Vector2 cur = k->size();
        float m = controlMain ? (vertical_ ? pref.y : pref.x) : (vertical_ ? cur.y : cur.x);
        // A controlled cross size fills the inner box when expanding, otherwise it is the
        // preferred size cut to the box. An uncontrolled child keeps its size, even beyond the
        // box.
        float c = controlCross ? (expandCross ? innerCross : std::min(innerCross, vertical_ ? pref.x : pref.y))
                               : (vertical_ ? cur.x : cur.y);
        sizes.push_back({m, c});
        total += m;
    }
    total += spacing * static_cast<float>(kids.size() - 1);
    // Negative when the children overflow. Nothing shrinks then: they start at the leading padding
    // and run past the far end.
    float extra = innerMain - total;
    float grow = 0;
    // Controlled children absorb the leftover themselves. With 300 inside, two children of 100 and
    // spacing 20, extra is 80, so each grows by 40 to 140 and nothing is left to align.
    if (extra > 0 && controlMain && expandMain) {
        grow = extra / static_cast<float>(kids.size());
        extra = 0;
    }
    // Leftover space moves the block by the alignment; a forced expansion without control spreads the cells.
    float cellGrow = (extra > 0 && !controlMain && expandMain) ? extra / static_cast<float>(kids.size()) : 0;
    float start = 0;
    // Reached with leftover space when neither the children nor their cells expand, so the block
    // moves as a whole.
    if (extra > 0 && cellGrow == 0) start = extra * (vertical_ ? AlignY(childAlignment) : AlignX(childAlignment));
    float pos = start;
    for (size_t i = 0; i < kids.size(); ++i) {
        float m = sizes[i].x + grow;
        float c = sizes[i].y;
        float cell = m + cellGrow;
        // Non-zero just for spread cells: the child keeps its size and is aligned in its wider
        // cell. A child of 100 in a cell of 140 moves by 20 when centred.
        float within = (cell - m) * (vertical_ ? AlignY(childAlignment) : AlignX(childAlignment));
        // Goes negative for a child larger than the box, so a centred one sticks out equally on
        // both sides.
        float crossOff = (innerCross - c) * (vertical_ ? AlignX(childAlignment) : AlignY(childAlignment));
        if (vertical_)
            Place(self, *kids[i], static_cast<float>(padding.left) + crossOff,
                  static_cast<float>(padding.top) + pos + within, c, m);
        else
            Place(self, *kids[i], static_cast<float>(padding.left) + pos + within,
                  static_cast<float>(padding.top) + crossOff, m, c);
        pos += cell + spacing;
    }
}

int GridLayoutGroup::Columns(const RectTransform& self, int count) const {
    int n = std::max(1, constraintCount);
    switch (static_cast<Constraint>(constraint)) {
        case Constraint::FixedColumnCount:
            return n;
        case Constraint::FixedRowCount:
            // Rounds up so that all children fit in the given rows: 7 children in 3 rows need (7 +
            // 2) / 3 = 3 columns.
            return std::max(1, (count + n - 1) / n);
        default: {
            float inner = self.size().x - static_cast<float>(padding.horizontal());
            // A row of n cells has n - 1 gaps, so one spacing is added to the width before
            // dividing: 320 inside with cells of 100 and spacing 10 gives 330 / 110 = 3. The 0.001
            // keeps a rounding error from losing a column that fits exactly.
            int fit = static_cast<int>(std::floor((inner + spacing.x + 0.001f) / (cellSize.x + spacing.x)));
            return std::max(1, fit);
        }
    }
}

Vector2 GridLayoutGroup::PreferredSize(const RectTransform& self) const {
    core::ScratchList<RectTransform*>::Lease lease(kidLists);
    std::vector<RectTransform*>& kids = *lease;
    LaidOutChildren(self, kids);
    int n = static_cast<int>(kids.size());
    // Columns beyond the child count add no width. An empty group counts one column and no rows,
    // so it prefers one cell's width and just its padding in height. In the flexible case the
    // result depends on the current width.
    int cols = std::min(std::max(1, n), Columns(self, n));
    int rows = n == 0 ? 0 : (n + cols - 1) / cols;
    float w = static_cast<float>(cols) * cellSize.x + static_cast<float>(std::max(0, cols - 1)) * spacing.x;
    float h = static_cast<float>(rows) * cellSize.y + static_cast<float>(std::max(0, rows - 1)) * spacing.y;
    return {w + static_cast<float>(padding.horizontal()), h + static_cast<float>(padding.vertical())};
}

void GridLayoutGroup::SetLayout(RectTransform& self) {
    core::ScratchList<RectTransform*>::Lease lease(kidLists);
    std::vector<RectTransform*>& kids = *lease;
    LaidOutChildren(self, kids);
    int n = static_cast<int>(kids.size());
    if (n == 0) return;
    int cols = Columns(self, n);
    // The block is as wide as the cells in use, so a single part-filled row is aligned by what it
    // holds. In a taller grid a short last row starts at the block's left edge.
    int usedCols = std::min(cols, n);
    int rows = (n + cols - 1) / cols;
    float blockW = static_cast<float>(usedCols) * cellSize.x + static_cast<float>(usedCols - 1) * spacing.x;
    float blockH = static_cast<float>(rows) * cellSize.y + static_cast<float>(rows - 1) * spacing.y;
    Vector2 inner =
        self.size() - Vector2(static_cast<float>(padding.horizontal()), static_cast<float>(padding.vertical()));
    // Clamped at zero, so a block larger than the box starts at the top-left padding whatever the
    // alignment.
    float ox = std::max(0.0f, inner.x - blockW) * AlignX(childAlignment);
    float oy = std::max(0.0f, inner.y - blockH) * AlignY(childAlignment);
    for (int i = 0; i < n; ++i) {
        int col = i % cols, row = i / cols;
        Place(self, *kids[i],
              static_cast<float>(padding.left) + ox + static_cast<float>(col) * (cellSize.x + spacing.x),
              static_cast<float>(padding.top) + oy + static_cast<float>(row) * (cellSize.y + spacing.y), cellSize.x,
              cellSize.y);
    }
}

void ContentSizeFitter::Fit(RectTransform& self) const {
    if (horizontalFit == 0 && verticalFit == 0) return;
    // Measured once for both axes, so the width set next does not change the height applied after
    // it. A negative preference leaves that axis alone.
    Vector2 pref = Layout::PreferredSize(self);
    if (horizontalFit != 0 && pref.x >= 0) self.SetSizeWithCurrentAnchors(true, pref.x);
    if (verticalFit != 0 && pref.y >= 0) self.SetSizeWithCurrentAnchors(false, pref.y);
}

namespace Layout {

// Starts from the current size and overrides it. An enabled group decides both axes and graphics
// are then not asked; otherwise the first enabled graphic does, with a negative value meaning no
// preference. A layout element has the last word on each axis: width hint 120 and no height hint
// over a text of 80 by 20 gives 120 by 20.
Vector2 PreferredSize(const RectTransform& rect) {
    Vector2 s = rect.size();
    core::GameObject* go = rect.gameObject();
    if (auto* g = go->GetComponentOfKind<LayoutGroup>(); g && g->enabled()) {
        s = g->PreferredSize(rect);
    } else {
        for (const auto& c : go->components())
            if (auto* gr = (c->kindBits() & Graphic::kKind) ? static_cast<Graphic*>(c.get()) : nullptr;
                gr && gr->enabled()) {
                Vector2 p = gr->PreferredSize();
                if (p.x >= 0) s.x = p.x;
                if (p.y >= 0) s.y = p.y;
                break;
            }
    }
    if (auto* e = go->GetComponentOfKind<LayoutElement>(); e && e->enabled()) {
        if (e->preferredWidth >= 0) s.x = e->preferredWidth;
        if (e->preferredHeight >= 0) s.y = e->preferredHeight;
    }
    return s;
}

namespace {
// Children come first because a group's preferred size is built from its children's sizes, which
// their own fitters may just have changed.
void FitUp(RectTransform& r) {
    for (core::Transform* c : r.children())
        if (auto* cr = AsRect(c); cr && cr->gameObject()->activeInHierarchy()) FitUp(*cr);
    if (auto* f = r.gameObject()->GetComponentOfKind<ContentSizeFitter>(); f && f->enabled()) f->Fit(r);
}
void PlaceDown(RectTransform& r) {
    r.Apply();
    // The group sizes its children before the walk enters them, so a nested group divides up the
    // size it was just given.
    if (auto* g = r.gameObject()->GetComponentOfKind<LayoutGroup>(); g && g->enabled()) g->SetLayout(r);
    for (core::Transform* c : r.children())
        if (auto* cr = AsRect(c); cr && cr->gameObject()->activeInHierarchy()) PlaceDown(*cr);
}
}  // namespace

// The walks test the children they enter but not the root, so it is tested here. Fitting must come
// first, as placing reads the fitted sizes.
void RebuildTree(RectTransform& root) {
    if (!root.gameObject()->activeInHierarchy()) return;
    FitUp(root);
    PlaceDown(root);
}

}  // namespace Layout

void LayoutRebuilder::ForceRebuildLayoutImmediate(RectTransform& rect) {
    Layout::RebuildTree(rect);
}

}  // namespace ui
