// Generic drawables that templates attach to scene objects: shapes, sprites,
// text, trails, particles and a shadow stand-in, with named properties.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/render/DrawList.h"

namespace render {

using core::Vector4;

// Named values a view sets and reads ("_Color", "_Alpha", "_MainTex", "_Tile",
// "_LockOn", "_SafeCenter", ...). The generic drawables use "_Color" (a tint),
// "_Alpha" (times the alpha), "_MainTex" (a sprite path) and "_Tile" (x, y
// tiling, z, w offset of a sprite); a drawable may name other properties for
// these roles (see `mixColorProperty` and the sprite's property names); the
// rest are kept for the views to read.
class MaterialProperties {
public:
    void SetFloat(std::string_view name, float value);
    void SetColor(std::string_view name, Color value);
    void SetVector(std::string_view name, Vector4 value);
    void SetTexture(std::string_view name, std::string path);
    [[nodiscard]] bool Has(std::string_view name) const;
    // The value, or `fallback` when the property was never set.
    [[nodiscard]] float GetFloat(std::string_view name, float fallback = 0) const;
    [[nodiscard]] Color GetColor(std::string_view name, Color fallback = Color::White()) const;
    [[nodiscard]] Vector4 GetVector(std::string_view name, Vector4 fallback = {}) const;
    [[nodiscard]] std::string GetTexture(std::string_view name) const;

private:
    struct Value {
        Vector4 v;         ///< a float is x; a colour is r, g, b, a
        std::string text;  ///< textures
    };
    std::map<std::string, Value, std::less<>> values_;
};

struct DrawContext;

// Base of everything the renderer draws. World layers draw shapes given in
// the object's local ground plane (x, z) through the main camera; the screen
// layer reads the object's position as logical pixels and shapes in (x, y) pixels.
class Drawable : public core::Behaviour {
public:
    Drawable();
    Drawable(const Drawable& other);
    ~Drawable() override;

    int layer = static_cast<int>(DrawLayer::World);  ///< a DrawLayer
    int sortingOrder = 0;
    Color color = Color::White();
    MaterialProperties properties;
    // A colour property blended over the tinted colour by its own alpha (0 leaves the
    // colour as it is, 1 replaces it), e.g. a hurt flash; several names separated by commas
    // blend in that order; empty: none.
    std::string mixColorProperty;

    [[nodiscard]] DrawLayer drawLayer() const { return static_cast<DrawLayer>(layer); }
    // The base colour with the "_Color" tint, the mix colour and the "_Alpha" factor applied.
    [[nodiscard]] Color EffectiveColor() const;
    // Bounds of what was drawn in the last built draw list; empty when nothing was.
    [[nodiscard]] const ScreenRect& lastScreenRect() const { return lastRect_; }
    [[nodiscard]] bool drawnLastFrame() const { return drawn_; }

    virtual void Emit(DrawContext& ctx) = 0;

    // Every live drawable in creation order.
    [[nodiscard]] static const std::vector<Drawable*>& All();

private:
    friend struct DrawContext;
    friend class RenderSystem;
    ScreenRect lastRect_;
    bool drawn_ = false;
};

// A convex polygon (a fan from the first point).
class PolygonRenderer : public Drawable {
public:
    std::vector<core::Vector2> points;
    void Emit(DrawContext& ctx) override;
};

class BoxRenderer : public Drawable {
public:
    core::Vector2 size = {1, 1};
    core::Vector2 center;
    void Emit(DrawContext& ctx) override;
};

class CircleRenderer : public Drawable {
public:
    float radius = 0.5f;
    int segments = 32;
    void Emit(DrawContext& ctx) override;
};

// A band between two radii; `arc` degrees of it, clockwise from local +z (+y on screen).
class RingRenderer : public Drawable {
public:
    float innerRadius = 0.4f;
    float outerRadius = 0.5f;
    float arc = 360.0f;
    int segments = 48;
    void Emit(DrawContext& ctx) override;
};

class LineRenderer : public Drawable {
public:
    std::vector<core::Vector2> points;
    float width = 0.1f;
    bool loop = false;
    void Emit(DrawContext& ctx) override;
};

// A sprite resource ("UI/coin") stretched over `size`, centred; tinted by the colour.
// The image may be a strip of `columns` equal frames side by side; the frame shown is
// the float property `columnProperty` rounded, counted from the left and wrapping
// both ways (-1 is the last frame), frame 0 while the property is unset.
class SpriteRenderer : public Drawable {
public:
    std::string sprite;
    core::Vector2 size = {1, 1};  ///< world units, or pixels on the screen layer; {0,0} takes one frame's pixels
    std::string textureProperty = "_MainTex";  ///< a texture property that replaces `sprite`; empty: none
    std::string tilingProperty = "_Tile";      ///< a vector property: x, y tiling, z, w offset; empty: none
    int columns = 1;                           ///< frames side by side in the image
    std::string columnProperty;                ///< float property choosing the frame; empty: frame 0

    // The frame shown now, 0 to columns - 1.
    [[nodiscard]] int CurrentColumn() const;
    void Emit(DrawContext& ctx) override;
};

// A label at the object's projected position, at a fixed pixel size.
class TextRenderer : public Drawable {
public:
    enum Alignment { Left = 0, Center = 1, Right = 2 };
    std::string text;
    int fontSize = 24;  ///< logical pixels
    int alignment = Center;
    void Emit(DrawContext& ctx) override;
};

// A fading band behind a moving object, in game time.
class TrailRenderer : public Drawable {
public:
    float time = 0.5f;  ///< seconds a point lives
    float startWidth = 0.2f;
    float endWidth = 0.0f;
    float minVertexDistance = 0.05f;
    bool emitting = true;

    void Clear() { points_.clear(); }
    [[nodiscard]] size_t positionCount() const { return points_.size(); }

    void OnLateUpdate() override;
    void OnEnable() override;
    void Emit(DrawContext& ctx) override;

private:
    struct Point {
        core::Vector3 position;
        double time;
    };
    std::vector<Point> points_;  ///< oldest first; a vector keeps its room, where a deque's blocks come and go
};

// Bursts of small squares flying out on the ground plane, in game time.
class ParticleSystem : public Drawable {
public:
    int count = 20;         ///< particles per burst
    float duration = 1.0f;  ///< seconds between bursts when looping
    bool loop = false;
    bool playOnAwake = true;
    float startLifetime = 1.0f;  ///< seconds
    float startSpeed = 2.0f;     ///< world units per second
    float startSize = 0.2f;
    float startRotation = 0.0f;  ///< degrees
    Color startColor = Color::White();

    void Play(bool withChildren = true);
    void Stop(bool withChildren = true, bool clear = false);
    void Clear(bool withChildren = true);
    // Emitting, or particles still alive.
    [[nodiscard]] bool IsAlive(bool withChildren = true) const;
    [[nodiscard]] bool isPlaying() const { return playing_; }
    [[nodiscard]] size_t particleCount() const { return particles_.size(); }

    void OnEnable() override;
    void OnUpdate() override;
    void Emit(DrawContext& ctx) override;

private:
    struct Particle {
        core::Vector3 position;
        core::Vector3 velocity;
        float age = 0;
        float rotation = 0;
    };
    void Burst();
    template <typename F>
    void ForEach(bool withChildren, F&& f);
    std::vector<Particle> particles_;
    bool playing_ = false;
    bool autoPlayPending_ = false;
    float cycle_ = 0;
};

// A soft round shadow on the ground under the object, or nothing.
class ShadowProjector : public Drawable {
public:
    enum class Culling { Off, On };  ///< Off: no shadow anywhere
    float radius = 0.6f;
    float strength = 0.45f;  ///< alpha at the centre
    int resolutionStep = 3;  ///< rings of the soft edge, 1 to 8
    float groundY = 0.01f;

    static Culling cullingMode;
    ShadowProjector();
    void Emit(DrawContext& ctx) override;
};

// Projects and emits; handed to each drawable while the draw list is built.
struct DrawContext {
    explicit DrawContext(DrawList& target) : list(target) {}
    DrawList& list;
    const Camera* camera = nullptr;
    Camera::Pose pose;

    // World placement of the drawable, taken once.
    void Start(Drawable& d, std::shared_ptr<Image> image = nullptr);
    // Projects a point of the drawable's local plane; false when behind the camera.
    bool Local(core::Vector2 p, core::Vector2& screen);
    bool World(core::Vector3 p, core::Vector2& screen, float* depth = nullptr);
    uint32_t Vertex(core::Vector2 screen, Color c, float u = 0, float v = 0);
    void Finish();

    Drawable* current = nullptr;
    core::Vector3 origin;
    core::Quaternion rotation;
    core::Vector3 scale;
    bool screenSpace = false;
    float minX = 0, minY = 0, maxX = 0, maxY = 0;
    bool any = false;
};

void RegisterDrawableTypes();

}  // namespace render

namespace core {
// "properties": { "_LockOn": 1, "_HitColor": "#ff0000", "_Tile": [2, 2, 0, 0], "_MainTex": "UI/coin" }
template <>
struct FieldTraits<render::MaterialProperties> {
    static bool Parse(const Json& j, render::MaterialProperties& out, std::string& err);
};
}  // namespace core
