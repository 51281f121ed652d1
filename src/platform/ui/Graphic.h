// What a canvas draws: the graphic base, images with fill, a custom mesh, the
// rectangle mask, and the builder that turns their quads into draw commands.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/render/DrawList.h"
#include "platform/render/Image.h"
#include "platform/ui/RectTransform.h"

namespace render {
class Camera;
}

namespace ui {

using core::Color;
class Canvas;

// Collects one canvas's geometry: local points of a graphic go to screen pixels and
// are clipped to the current mask; consecutive quads of one image share a command.
class MeshBuilder {
public:
    MeshBuilder(render::DrawList& list, render::DrawLayer layer, int order, const render::Camera* camera)
        : list_(list), layer_(layer), order_(order), camera_(camera) {}
    ~MeshBuilder() { Flush(); }

    // For each graphic: its transform, the alpha of its groups, the clip rectangle in screen pixels.
    void Begin(const RectTransform& rect, float alpha, const Rect* clip, Color tint = Color::White());
    // A quad in the graphic's local space: corners bottom-left, top-left, top-right,
    // bottom-right; texture coordinates with v = 0 at the image's top row.
    void Quad(const std::shared_ptr<render::Image>& image, const Vector2 corners[4], const Vector2 uvs[4], Color color);
    void Quad(const std::shared_ptr<render::Image>& image, const Rect& local, Color color);
    // One textured triangle in local space (fills that are not rectangles). Masks drop it
    // only when it lies wholly outside.
    void Triangle(const std::shared_ptr<render::Image>& image, const Vector2 points[3], const Vector2 uvs[3],
                  Color color);
    // Triangles in local space, one colour per vertex.
    void Triangles(const std::vector<Vector2>& points, const std::vector<Color>& colors,
                   const std::vector<int>& indices);
    void Flush();

    [[nodiscard]] Vector2 ToScreen(Vector2 local) const;

private:
    void Use(const std::shared_ptr<render::Image>& image);
    render::DrawList& list_;
    render::DrawLayer layer_;
    int order_;
    const render::Camera* camera_;
    const RectTransform* rect_ = nullptr;
    float alpha_ = 1;
    Color tint_ = Color::White();
    bool clipped_ = false;
    Rect clip_;
    bool open_ = false;
    const render::Image* image_ = nullptr;
};

class Graphic : public core::Behaviour {
public:
    static constexpr std::uint32_t kKind = 1u << 0;  ///< the user interface's kinds: bits 0-6
    Graphic() { kindBits_ |= kKind; }

    Color color = Color::White();
    bool raycastTarget = true;
    Color stateTint = Color::White();  ///< set by a selectable: pressed or disabled tint

    [[nodiscard]] RectTransform* rectTransform() const;
    // The nearest canvas above (or on) this object.
    [[nodiscard]] Canvas* canvas() const;
    [[nodiscard]] float alpha() const { return color.a; }
    void SetAlpha(float a) { color.a = a; }

    // Adds this graphic's geometry in its local space (the builder applies the groups' alpha and the mask).
    virtual void Populate(MeshBuilder& mb) = 0;
    // The size this graphic would like (text, a sprite's pixels); -1 when it has no opinion.
    [[nodiscard]] virtual Vector2 PreferredSize() const { return {-1, -1}; }
    // Hit test in the graphic's local space; images with a transparent sprite still count.
    [[nodiscard]] virtual bool Raycast(Vector2 local) const;
};

class Image : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Tiled = 2, Filled = 3 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial90 = 2, Radial180 = 3, Radial360 = 4 };
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial: 0 bottom, 1 right, 2 top, 3 left.
    std::string sprite;  ///< resource path ("UI/coin"); empty draws a flat colour
    int type = static_cast<int>(Type::Simple);
    int fillMethod = static_cast<int>(FillMethod::Radial360);
    int fillOrigin = 0;
    float fillAmount = 1;
    bool fillClockwise = true;
    bool preserveAspect = false;

    [[nodiscard]] float GetFillAmount() const { return fillAmount; }
    void SetFillAmount(float f) { fillAmount = core::Mathf::Clamp01(f); }
    // Sizes the rectangle to the sprite's pixels.
    void SetNativeSize();
    // The loaded sprite's image; null when there is none (nothing is drawn then, as the game expects).
    [[nodiscard]] std::shared_ptr<render::Image> spriteImage() const;
    void SetSprite(std::string path);

    void Populate(MeshBuilder& mb) override;
    [[nodiscard]] Vector2 PreferredSize() const override;

private:
    void FillRadial(MeshBuilder& mb, const std::shared_ptr<render::Image>& img, const Rect& r, Color c) const;
    mutable std::string loadedPath_;
    mutable std::shared_ptr<render::Image> loaded_;
    mutable bool triedLoad_ = false;
};

// A mesh the game builds in code (the stats radar): points in the rectangle's local space.
class MeshGraphic : public Graphic {
public:
    void SetMesh(std::vector<Vector2> points, std::vector<Color> colors, std::vector<int> triangles);
    [[nodiscard]] const std::vector<Vector2>& points() const { return points_; }
    void Populate(MeshBuilder& mb) override;
    [[nodiscard]] bool Raycast(Vector2 local) const override;

private:
    std::vector<Vector2> points_;
    std::vector<Color> colors_;
    std::vector<int> triangles_;
};

// Clips what is drawn below it to its rectangle, and hides it from pointers outside.
class RectMask2D : public core::Behaviour {
public:
    static constexpr std::uint32_t kKind = 1u << 1;
    RectMask2D() { kindBits_ |= kKind; }
};

}  // namespace ui
