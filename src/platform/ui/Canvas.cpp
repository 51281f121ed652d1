// Canvas placement, the scaler's rule, and the shared paint-order walk.
#include "platform/ui/Canvas.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/ScratchList.h"
#include "platform/render/Camera.h"
#include "platform/ui/Layout.h"

namespace ui {

namespace {
// Constructors append and the destructor erases, so the list holds the live canvases in creation
// order, which SortedForPaint uses to settle ties. Being a function-local static, it exists as
// soon as the first canvas needs it.
std::vector<Canvas*>& Registry() {
    static std::vector<Canvas*> all;
    return all;
}

// The nearest canvas on or above `t`: every layout and paint walk asks this.
Canvas* CanvasAbove(const core::Transform* t) {
    // The search starts at `t` itself, so callers that want an enclosing canvas pass the parent.
    for (; t; t = t->parent())
        if (auto* c = t->gameObject()->GetComponentOfKind<Canvas>()) return c;
    return nullptr;
}

// The bit test stands in for a dynamic_cast. The static_cast holds only because a class that has a
// kKind sets that bit in its constructor, as Canvas and CanvasGroup do.
template <typename T>
T* OfKind(const std::unique_ptr<core::Component>& c) {
    return (c->kindBits() & T::kKind) ? static_cast<T*>(c.get()) : nullptr;
}
}  // namespace

Canvas::Canvas() {
    kindBits_ |= kKind;
    layer = static_cast<int>(render::DrawLayer::Screen);
    Registry().push_back(this);
}

// Members are copied by hand, so a new setting has to be added here too. The paint scratch starts
// empty, and the copy registers itself; otherwise it would never be laid out or painted.
Canvas::Canvas(const Canvas& other)
    : render::Drawable(other),
      renderMode(other.renderMode),
      overrideSorting(other.overrideSorting),
      planeDistance(other.planeDistance),
      worldCamera(other.worldCamera),
      scaleFactor(other.scaleFactor) {
    Registry().push_back(this);
}

Canvas::~Canvas() {
    auto& all = Registry();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

const std::vector<Canvas*>& Canvas::All() {
    return Registry();
}

// A canvas without a transform, or without a parent, counts as a root.
bool Canvas::isRootCanvas() const {
    core::Transform* p = transform() ? transform()->parent() : nullptr;
    return !p || !CanvasAbove(p);
}

// Climbs until it meets a root or a canvas that overrides sorting. With C inside B inside A, C
// gives A, but gives B once B overrides sorting.
Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (!c->isRootCanvas() && !c->overrideSorting) {
        Canvas* up = CanvasAbove(c->transform()->parent());
        if (!up) break;
        c = up;
    }
    return const_cast<Canvas*>(c);
}

RectTransform* Canvas::rectTransform() const {
    return AsRect(transform());
}

// Unlike rootCanvas(), this climbs past canvases that override sorting, because the outermost
// canvas's mode decides how screen points map. Emit still checks for null in world mode, for when
// there is no main camera.
const render::Camera* Canvas::eventCamera() const {
    const Canvas* root = this;
    while (!root->isRootCanvas()) {
        Canvas* up = CanvasAbove(root->transform()->parent());
        if (!up) break;
        root = up;
    }
    // Camera canvases draw as an overlay of the camera's view, so screen points map straight.
    if (root->mode() != RenderMode::WorldSpace) return nullptr;
    if (render::Camera* c = root->worldCamera.Get()) return c;
    return render::Camera::main();
}

float CanvasScaler::ComputeScale(float screenWidth, float screenHeight) const {
    // A zero or negative factor falls back to 1, because UpdateLayout divides the screen size by
    // the result.
    if (static_cast<ScaleMode>(uiScaleMode) == ScaleMode::ConstantPixelSize) return scaleFactor > 0 ? scaleFactor : 1;
    // Keeps the divisions and logarithms below on positive numbers.
    if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 || screenHeight <= 0) return 1;
    float m = core::Mathf::Clamp01(matchWidthOrHeight);
    // Blending logarithms makes doubling and halving weigh the same. A 2560x720 screen against
    // 1280x720 gives logW 1 and logH 0: match 0 yields 2, match 1 yields 1, and match 0.5 yields
    // about 1.41.
    float logW = std::log2(screenWidth / referenceResolution.x);
    float logH = std::log2(screenHeight / referenceResolution.y);
    return std::exp2(logW + (logH - logW) * m);
}

// Only a screen-space root is fitted to the screen. Nested and world canvases keep their own
// rectangle and just have their tree applied and rebuilt.
void Canvas::UpdateLayout() {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    if (isRootCanvas() && mode() != RenderMode::WorldSpace) {
        float w = static_cast<float>(render::Screen::width()), h = static_cast<float>(render::Screen::height());
        float s = 1;
        if (auto* scaler = GetComponent<CanvasScaler>(); scaler && scaler->enabled()) s = scaler->ComputeScale(w, h);
        // Overwritten on each pass, so a value set by hand on a screen root does not last.
        scaleFactor = s;
        // The root rectangle covers the screen: pixels are its world units.
        rt->SetPivot({0.5f, 0.5f});
        rt->SetAnchorMin({0.5f, 0.5f});
        rt->SetAnchorMax({0.5f, 0.5f});
        // The size is in canvas units and the scale below brings it back to pixels. A 1920x1080
        // screen at scale 1.5 gets a 1280x720 rectangle.
        rt->SetSizeDelta({w / s, h / s});
        rt->SetAnchoredPosition({w * 0.5f, h * 0.5f});
        // Only real changes: every transform write tells the collision world that something moved.
        core::Vector3 scale{s, s, s}, centre{w * 0.5f, h * 0.5f, 0};
        if (!(rt->localScale() == scale)) rt->SetLocalScale(scale);
        if (!(rt->localRotation() == core::Quaternion::Identity())) rt->SetLocalRotation(core::Quaternion::Identity());
        if (!(rt->localPosition() == centre)) rt->SetLocalPosition(centre);
    }
    rt->ApplyTree();
    Layout::RebuildTree(*rt);
}

void Canvas::UpdateAll() {
    // Every pass lays the canvases out: a reused list keeps that from allocating.
    static core::ScratchList<Canvas*> lists;
    core::ScratchList<Canvas*>::Lease sorted(lists);
    // Self-sorting nested canvases are in this list as well; the root test below leaves them to
    // the layout of the tree they sit in.
    SortedForPaint(*sorted);
    for (Canvas* c : *sorted)
        if (c->isRootCanvas()) c->UpdateLayout();
}

std::vector<Canvas*> Canvas::SortedForPaint() {
    std::vector<Canvas*> out;
    SortedForPaint(out);
    return out;
}

void Canvas::SortedForPaint(std::vector<Canvas*>& out) {
    // World canvases sit under the screen ones; within a kind, the sort order; then creation
    // order. A listed canvas draws in its own order, so its own mode is its rank.
    struct Keyed {
        int rank;
        int order;
        Canvas* canvas;
    };
    static std::vector<Keyed> keyed;  // no hook runs in here, so one list serves
    // Nested canvases that do not override sorting are left out below, since Walk reaches them
    // from the canvas above.
    keyed.clear();
    for (Canvas* c : Registry())
        if (c->gameObject() && c->isActiveAndEnabled() && (c->isRootCanvas() || c->overrideSorting))
            keyed.push_back({c->mode() == RenderMode::WorldSpace ? 0 : 1, c->sortingOrder, c});
    // Insertion sort: stable, in place, and quick on the few canvases, nearly in order, a scene has.
    for (size_t i = 1; i < keyed.size(); ++i) {
        Keyed k = keyed[i];
        size_t j = i;
        // Both comparisons are strict, so equal entries never pass each other. Screen canvas A at
        // order 0, world canvas B at order 5 and screen canvas C at order 0 come out as B, A, C.
        for (; j > 0 && (k.rank < keyed[j - 1].rank || (k.rank == keyed[j - 1].rank && k.order < keyed[j - 1].order));
             --j)
            keyed[j] = keyed[j - 1];
        keyed[j] = k;
    }
    out.clear();
    for (const Keyed& k : keyed) out.push_back(k.canvas);
}

// Looks upwards from the object itself. `interactable` is tested before `ignoreParentGroups`, so a
// group that ignores its parents can still refuse, while one that allows ends the search. With no
// groups at all the answer is yes.
bool GroupsAllowInteraction(const core::GameObject& go) {
    for (core::Transform* t = go.transform(); t; t = t->parent()) {
        for (const auto& c : t->gameObject()->components()) {
            auto* g = OfKind<CanvasGroup>(c);
            if (!g || !g->enabled()) continue;
            if (!g->interactable) return false;
            if (g->ignoreParentGroups) return true;
        }
    }
    return true;
}

// Alpha, clip and flags are passed by value, so what one object changes reaches its own subtree
// but not its siblings.
void Canvas::Walk(core::Transform* t, float alpha, const Rect* clip, bool blocks, bool interactable,
                  std::vector<CanvasItem>& out) const {
    core::GameObject* go = t->gameObject();
    if (!go->activeInHierarchy()) return;
    // The starting canvas is exempt: a self-sorting canvas would otherwise return at its own
    // `overrideSorting` test and collect nothing.
    if (t != transform()) {
        if (auto* nested = go->GetComponentOfKind<Canvas>()) {
            if (!nested->enabled()) return;       // a sub-canvas switched off
            if (nested->overrideSorting) return;  // drawn in its own order
        }
    }
    for (const auto& c : go->components()) {
        auto* g = OfKind<CanvasGroup>(c);
        if (!g || !g->enabled()) continue;
        // Replaces what was gathered so far, where an ordinary group narrows it. Under a parent at
        // 0.5, a group at 0.5 gives 0.25, but 0.5 if it ignores parents.
        if (g->ignoreParentGroups) {
            alpha = g->alpha;
            blocks = g->blocksRaycasts;
            interactable = g->interactable;
        } else {
            alpha *= g->alpha;
            blocks = blocks && g->blocksRaycasts;
            interactable = interactable && g->interactable;
        }
    }
    // Declared outside the mask block because `clip` may point to it until the recursion into the
    // children is done.
    Rect local;
    if (auto* mask = go->GetComponentOfKind<RectMask2D>(); mask && mask->enabled()) {
        if (auto* rt = AsRect(t)) {
            Rect r = rt->WorldRect();
            // With a camera the corners are projected and boxed, so a turned mask clips to its
            // upright bounding box in pixels. Without one, world units already are pixels.
            if (const render::Camera* cam = eventCamera()) {
                Vector3 c[4];
                rt->GetWorldCorners(c);
                Vector2 lo{1e30f, 1e30f}, hi{-1e30f, -1e30f};
                for (auto& w : c) {
                    Vector3 s = cam->WorldToScreenPoint(w);
                    lo = {std::min(lo.x, s.x), std::min(lo.y, s.y)};
                    hi = {std::max(hi.x, s.x), std::max(hi.y, s.y)};
                }
                r = Rect::MinMax(lo, hi);
            }
            // Nested masks can only narrow the clip.
            local = clip ? clip->Intersect(r) : r;
            clip = &local;
        }
    }
    // An object's graphics go in before its children's, so children paint on top. Its own mask
    // clips them too.
    for (const auto& c : go->components()) {
        auto* g = OfKind<Graphic>(c);
        if (!g || !g->enabled()) continue;
        CanvasItem item;
        item.graphic = g;
        item.alpha = alpha;
        item.hasClip = clip != nullptr;
        // Copied by value, since the rectangle behind the pointer goes away when the walk returns.
        if (clip) item.clip = *clip;
        item.blocksRaycasts = blocks;
        item.interactable = interactable;
        out.push_back(item);
    }
    for (core::Transform* child : t->children()) Walk(child, alpha, clip, blocks, interactable, out);
}

// Appends without clearing: RaycastAll gathers several canvases into one list, and Emit clears its
// list first.
void Canvas::Collect(std::vector<CanvasItem>& out) const {
    if (!transform()) return;
    float alpha = 1;
    bool blocks = true, interactable = true;
    // A self-sorting nested canvas still inherits the groups above it.
    for (core::Transform* t = transform()->parent(); t; t = t->parent())
        for (const auto& c : t->gameObject()->components())
            if (auto* g = OfKind<CanvasGroup>(c); g && g->enabled()) {
                alpha *= g->alpha;
                blocks = blocks && g->blocksRaycasts;
                interactable = interactable && g->interactable;
            }
    Walk(transform(), alpha, nullptr, blocks, interactable, out);
}

void Canvas::Emit(render::DrawContext& ctx) {
    if (!isRootCanvas() && !overrideSorting) return;  // drawn by the canvas above
    // For canvases that get past the check above, rootCanvas() stops at once, so this is the
    // canvas itself and its own mode picks the layer.
    Canvas* root = rootCanvas();
    if (root == this && isRootCanvas()) UpdateLayout();
    const render::Camera* cam = eventCamera();
    if (root->mode() == RenderMode::WorldSpace && !cam) return;
    render::DrawLayer drawLayer =
        root->mode() == RenderMode::WorldSpace ? render::DrawLayer::WorldOverlay : render::DrawLayer::Screen;
    paintItems_.clear();
    Collect(paintItems_);
    MeshBuilder mb(ctx.list, drawLayer, sortingOrder, cam);
    for (const CanvasItem& item : paintItems_) {
        RectTransform* rt = item.graphic->rectTransform();
        // Fully transparent graphics are skipped only for painting; they stay in the collected
        // list that hit-testing uses.
        if (!rt || item.alpha <= 0) continue;
        mb.Begin(*rt, item.alpha, item.hasClip ? &item.clip : nullptr, item.graphic->stateTint);
        // With an engine running, Guard keeps one throwing graphic from stopping the rest; without
        // one, the exception goes to the caller.
        Graphic* g = item.graphic;
        if (core::Engine::HasCurrent())
            core::Engine::Current().Guard(g, "drawing", [&] { g->Populate(mb); });
        else
            g->Populate(mb);
    }
    mb.Flush();
}

}  // namespace ui
