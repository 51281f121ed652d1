// Canvases: where a tree of rectangles is drawn (screen overlay, a camera's
// plane, the world), the scaler that sizes it to the screen, canvas groups,
// and the walk that gives drawing and hit-testing one order.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/render/Drawable.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace render {
class Camera;
}

namespace ui {

enum class RenderMode { ScreenSpaceOverlay = 0, ScreenSpaceCamera = 1, WorldSpace = 2 };

// One graphic as the walk met it, in paint order.
struct CanvasItem {
    Graphic* graphic = nullptr;
    float alpha = 1;  ///< product of the canvas groups above
    bool hasClip = false;
    Rect clip;  ///< screen pixels, from the masks above
    bool blocksRaycasts = true;
    bool interactable = true;
};

// A canvas draws its subtree through the renderer: overlay and camera canvases on
// the screen layer by sort order, world canvases over the world through the main camera.
// A nested canvas draws in its parent's order unless it overrides the sorting; a
// nested canvas switched off hides its subtree.
class Canvas : public render::Drawable {
public:
    static constexpr std::uint32_t kKind = 1u << 5;
    Canvas();
    Canvas(const Canvas& other);
    ~Canvas() override;

    int renderMode = static_cast<int>(RenderMode::ScreenSpaceOverlay);
    bool overrideSorting = false;           ///< nested canvases: sort by their own order
    float planeDistance = 100;              ///< camera canvases: distance from the camera (kept; drawn like an overlay)
    core::Ref<render::Camera> worldCamera;  ///< camera canvases and world canvases; the main camera when empty
    float scaleFactor = 1;                  ///< set by a scaler, else 1

    [[nodiscard]] RenderMode mode() const { return static_cast<RenderMode>(renderMode); }
    [[nodiscard]] bool isRootCanvas() const;
    // The canvas whose order this one draws in.
    [[nodiscard]] Canvas* rootCanvas() const;
    [[nodiscard]] RectTransform* rectTransform() const;
    // Null for overlay canvases: screen points map straight to canvas space.
    [[nodiscard]] const render::Camera* eventCamera() const;

    // Sizes and places the root rectangle to the screen, then lays out the tree.
    void UpdateLayout();
    // The graphics below, in paint order (what is drawn last is on top).
    void Collect(std::vector<CanvasItem>& out) const;

    void Emit(render::DrawContext& ctx) override;

    // Live canvases in creation order.
    [[nodiscard]] static const std::vector<Canvas*>& All();
    // Every root or self-sorting canvas, bottom first as they are painted.
    [[nodiscard]] static std::vector<Canvas*> SortedForPaint();
    static void SortedForPaint(std::vector<Canvas*>& out);
    // Lays out every active canvas (the event system does this before hit-testing).
    static void UpdateAll();

private:
    void Walk(core::Transform* t, float alpha, const Rect* clip, bool blocks, bool interactable,
              std::vector<CanvasItem>& out) const;

    std::vector<CanvasItem> paintItems_;  ///< Emit's scratch, kept so steady frames do not allocate
};

// Reference resolution and the match rule: at match 0 the canvas scales with the
// screen's width, at 1 with its height, between them geometrically.
class CanvasScaler : public core::Behaviour {
public:
    enum class ScaleMode { ConstantPixelSize = 0, ScaleWithScreenSize = 1 };
    int uiScaleMode = static_cast<int>(ScaleMode::ConstantPixelSize);
    float scaleFactor = 1;  ///< constant pixel size
    core::Vector2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0;

    [[nodiscard]] float ComputeScale(float screenWidth, float screenHeight) const;
};

// Alpha multiplies down the tree; interactable and blocks-raycasts combine with
// the groups above unless this group ignores them.
class CanvasGroup : public core::Behaviour {
public:
    static constexpr std::uint32_t kKind = 1u << 6;
    CanvasGroup() { kindBits_ |= kKind; }

    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    [[nodiscard]] float GetAlpha() const { return alpha; }
    void SetAlpha(float a) { alpha = core::Mathf::Clamp01(a); }
    // Shown whole (seen, pressable, catching pointers) or hidden whole.
    void SetShown(bool on) {
        SetAlpha(on ? 1.0f : 0.0f);
        interactable = on;
        blocksRaycasts = on;
    }
};

// The same for a group that may be missing.
inline void SetShown(CanvasGroup* group, bool on) {
    if (group) group->SetShown(on);
}

// Whether pointers may press the object: every enabled group above it allows interaction.
[[nodiscard]] bool GroupsAllowInteraction(const core::GameObject& go);

}  // namespace ui
