// The generic drawables: how each turns into triangles of the draw list.
#include "platform/render/Drawable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>

#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/render/Text.h"

namespace render {

using core::Vector2;
using core::Vector3;

// ---------------------------------------------------------------- properties

void MaterialProperties::SetFloat(std::string_view name, float value) {
    SetVector(name, {value, 0, 0, 0});
}
void MaterialProperties::SetColor(std::string_view name, Color c) {
    SetVector(name, {c.r, c.g, c.b, c.a});
}
// The map compares with the transparent `std::less<>`, so the lookup takes the view as it is and a
// key string is built only on the first set. Only `v` is written: a text stored under the same
// name stays.
void MaterialProperties::SetVector(std::string_view name, Vector4 value) {
    auto it = values_.find(name);
    if (it == values_.end()) it = values_.emplace(std::string(name), Value{}).first;
    it->second.v = value;
}
// The reverse of `SetVector`: only the text changes, and the entry now counts as present for `Has`
// and for the numeric getters too.
void MaterialProperties::SetTexture(std::string_view name, std::string path) {
    auto it = values_.find(name);
    if (it == values_.end()) it = values_.emplace(std::string(name), Value{}).first;
    it->second.text = std::move(path);
}
bool MaterialProperties::Has(std::string_view name) const {
    return values_.find(name) != values_.end();
}
// The fallback covers a missing name only. A name that holds just a texture path answers with its
// vector's x.
float MaterialProperties::GetFloat(std::string_view name, float fallback) const {
    auto it = values_.find(name);
    return it == values_.end() ? fallback : it->second.v.x;
}
Color MaterialProperties::GetColor(std::string_view name, Color fallback) const {
    auto it = values_.find(name);
    if (it == values_.end()) return fallback;
    const Vector4& v = it->second.v;
    return {v.x, v.y, v.z, v.w};
}
Vector4 MaterialProperties::GetVector(std::string_view name, Vector4 fallback) const {
    auto it = values_.find(name);
    return it == values_.end() ? fallback : it->second.v;
}
std::string MaterialProperties::GetTexture(std::string_view name) const {
    auto it = values_.find(name);
    return it == values_.end() ? std::string() : it->second.text;
}

// ---------------------------------------------------------------- registry

namespace {
// A function-local static is built on first use, so a drawable constructed during static
// initialisation still finds the list ready. The pointers are not owned; constructors add them and
// the destructor takes them out.
std::vector<Drawable*>& Registry() {
    static std::vector<Drawable*> all;
    return all;
}
}  // namespace

Drawable::Drawable() {
    Registry().push_back(this);
}
// Fields are copied by hand, so a new field in `Drawable` must be added here or copies silently
// get its default. `drawn_` and `lastRect_` are left out on purpose of meaning: the copy has not
// been drawn yet. It also registers its own address.
Drawable::Drawable(const Drawable& other)
    : core::Behaviour(other),
      layer(other.layer),
      sortingOrder(other.sortingOrder),
      color(other.color),
      properties(other.properties),
      mixColorProperty(other.mixColorProperty) {
    Registry().push_back(this);
}
// `erase` shifts the later entries down, which keeps creation order. It needs the pointer to be
// found, so every constructor must register. Destroying a drawable while looping over `All()`
// invalidates that loop's iterators.
Drawable::~Drawable() {
    auto& all = Registry();
    all.erase(std::find(all.begin(), all.end(), this));
}
const std::vector<Drawable*>& Drawable::All() {
    return Registry();
}

Color Drawable::EffectiveColor() const {
    Color c = color;
    // The tint multiplies before any mixing, so a mix colour with alpha 1 replaces the tinted
    // result rather than being tinted itself.
    if (properties.Has("_Color")) c = c * properties.GetColor("_Color");
    // Several names, comma-separated, blend one after the other: the last lies on top.
    std::string_view names = mixColorProperty;
    // Each pass cuts one name off the front. When no comma is left, `substr(0, npos)` takes the
    // whole rest and the view becomes empty, which ends the loop. Empty names, as in "a,,b", are
    // skipped; spaces are not trimmed and count as part of a name.
    while (!names.empty()) {
        const size_t comma = names.find(',');
        const std::string_view name = names.substr(0, comma);
        names = comma == std::string_view::npos ? std::string_view{} : names.substr(comma + 1);
        if (name.empty() || !properties.Has(name)) continue;
        const Color m = properties.GetColor(name);
        const float k = core::Mathf::Clamp01(m.a);
        // A linear blend by the mix colour's own alpha: red 0.2 mixed with 1.0 at alpha 0.5 gives
        // 0.2 + 0.8 * 0.5 = 0.6. The alpha of `c` is kept, so a flash does not make a faded object
        // solid.
        c = {c.r + (m.r - c.r) * k, c.g + (m.g - c.g) * k, c.b + (m.b - c.b) * k, c.a};
    }
    // The `Has` test matters: `GetFloat` falls back to 0, which would make every drawable without
    // this property invisible.
    if (properties.Has("_Alpha")) c.a *= properties.GetFloat("_Alpha");
    return c;
}

// ---------------------------------------------------------------- context

void DrawContext::Start(Drawable& d, std::shared_ptr<Image> image) {
    // `Start` opens a command that `Finish` closes, so each `Emit` must reach `Finish` on every
    // path. The transform is read here once, and `Local` then works from these copies.
    current = &d;
    core::Transform* t = d.transform();
    origin = t->position();
    rotation = t->rotation();
    scale = t->lossyScale();
    screenSpace = d.drawLayer() == DrawLayer::Screen;
    any = false;
    float depth = 0;
    // The whole drawable sorts by one depth, that of its origin, however far its shape reaches. It
    // stays 0 on the screen layer and when there is no camera.
    if (!screenSpace && camera) {
        Vector3 v = camera->ProjectToViewport(pose, origin);
        depth = v.z;
    }
    list.Begin(d.drawLayer(), d.sortingOrder, depth, std::move(image));
}

bool DrawContext::World(Vector3 p, Vector2& screen, float* depth) {
    if (!camera) return false;
    Vector3 v = camera->ProjectToViewport(pose, p);
    // Perspective divides by depth, so a point at or behind the eye has no usable screen position.
    // An orthographic view has no such divide and skips the test. On false, `screen` and `depth`
    // are left untouched.
    if (!camera->orthographic && v.z < camera->nearClipPlane) return false;
    // Viewport coordinates are fractions of the screen: x = 0.5 on a 1280 pixel wide screen
    // becomes 640.
    screen = {v.x * static_cast<float>(Screen::width()), v.y * static_cast<float>(Screen::height())};
    if (depth) *depth = v.z;
    return true;
}

bool DrawContext::Local(Vector2 p, Vector2& screen) {
    if (screenSpace) {
        // On the screen layer the origin is already in pixels, so no camera is involved and this
        // branch cannot fail.
        Vector3 w = origin + rotation * Vector3(p.x * scale.x, p.y * scale.y, 0);
        screen = {w.x, w.y};
        return true;
    }
    // The local y runs along world z and takes `scale.z`. Unrotated, with scale (2, 1, 3), the
    // point (1, 2) lands at origin + (2, 0, 6).
    return World(origin + rotation * Vector3(p.x * scale.x, 0, p.y * scale.z), screen);
}

uint32_t DrawContext::Vertex(Vector2 s, Color c, float u, float v) {
    // The first vertex sets the bounds outright. Growing them from zero would stretch each
    // rectangle to the screen's bottom-left corner.
    if (!any) {
        minX = maxX = s.x;
        minY = maxY = s.y;
        any = true;
    } else {
        minX = std::min(minX, s.x);
        maxX = std::max(maxX, s.x);
        minY = std::min(minY, s.y);
        maxY = std::max(maxY, s.y);
    }
    return list.AddVertex(s.x, s.y, c, u, v);
}

void DrawContext::Finish() {
    list.End();
    // The bounds go back to the drawable even when no vertex was added, so one that has gone out
    // of view loses its old rectangle instead of still answering hit checks with it.
    if (current) {
        current->drawn_ = any;
        current->lastRect_ = any ? ScreenRect{minX, minY, maxX - minX, maxY - minY} : ScreenRect{};
    }
    current = nullptr;
}

namespace {

// The part of a convex outline of the local plane inside a perspective camera's view (with a
// margin round the screen), projected. A tilted camera close to the ground has large ground
// shapes (a map's floor, a wall) reaching behind it; those are cut, not dropped, and cut to the
// view's sides too, since points just in front of the camera project far off the screen.
// Camera-space coordinates are linear in world space, so the cuts are made there. False when
// nothing is left.
bool ClippedOutline(DrawContext& ctx, const Vector2* local, size_t count, std::vector<Vector2>& screen) {
    // The buffers keep their capacity from call to call, which saves an allocation per shape.
    // Their contents mean nothing once the function returns.
    thread_local std::vector<Vector3> in, out;
    const Camera& cam = *ctx.camera;
    const core::Quaternion toCamera = core::Quaternion::Inverse(ctx.pose.rotation);
    in.resize(count);
    for (size_t i = 0; i < count; ++i) {
        // The same placement as the world branch of `DrawContext::Local`. The two must stay in
        // step, or a shape would jump when it starts to be cut.
        const Vector3 w = ctx.origin + ctx.rotation * Vector3(local[i].x * ctx.scale.x, 0, local[i].y * ctx.scale.z);
        in[i] = toCamera * (w - ctx.pose.position);
    }
    // A hair in front of the near plane, so that projecting a cut point never fails on rounding.
    const float nearDepth = cam.nearClipPlane * 1.001f + 1e-5f;
    // The tangent of half the view angle is half the view's height at depth 1, and 1.25 adds the
    // margin. At 60 degrees that is 0.577 * 1.25 = 0.722, so at depth 10 points up to 7.22 above
    // or below the axis are kept.
    const float ky = std::tan(cam.fieldOfView * 0.5f * core::Mathf::Deg2Rad) * 1.25f;
    const float kx = ky * cam.aspect();
    // Signed distances inside each cut: near, right, left, top, bottom.
    const std::array<std::function<float(const Vector3&)>, 5> cuts = {
        [&](const Vector3& v) { return v.z - nearDepth; }, [&](const Vector3& v) { return kx * v.z - v.x; },
        [&](const Vector3& v) { return kx * v.z + v.x; }, [&](const Vector3& v) { return ky * v.z - v.y; },
        [&](const Vector3& v) { return ky * v.z + v.y; }};
    // Each pass cuts the outline left by the pass before it against one plane, walking the edges
    // in order. A convex outline stays convex and gains at most one corner per cut.
    for (const auto& inside : cuts) {
        out.clear();
        for (size_t i = 0; i < in.size(); ++i) {
            const Vector3 a = in[i];
            const Vector3 b = in[(i + 1) % in.size()];
            const float da = inside(a), db = inside(b);
            if (da >= 0) out.push_back(a);
            // An edge that crosses the plane adds its crossing point. With da = 3 and db = -1 the
            // factor is 3 / 4, three quarters of the way from a to b. The signs differ here, so
            // the divisor is never zero.
            if ((da >= 0) != (db >= 0)) out.push_back(a + (b - a) * (da / (da - db)));
        }
        std::swap(in, out);
        // Fewer than three corners enclose no area. Leaving here also keeps the modulo in the next
        // pass from dividing by zero.
        if (in.size() < 3) return false;
    }
    // Cutting changes the number of corners, so the caller must go by `screen.size()` and no
    // longer by `count`.
    screen.resize(in.size());
    for (size_t i = 0; i < in.size(); ++i) {
        const Vector3 w = ctx.pose.position + ctx.pose.rotation * in[i];
        if (!ctx.World(w, screen[i])) return false;
    }
    return true;
}

// A filled fan over projected points; a perspective view cuts away what lies behind it.
void Fan(DrawContext& ctx, const Vector2* local, size_t count, Color c) {
    if (count < 3) return;
    thread_local std::vector<Vector2> screen;
    screen.resize(count);
    bool whole = true;
    // Stops at the first point that fails, leaving `screen` partly filled; `ClippedOutline` then
    // rewrites it from the local points.
    for (size_t i = 0; i < count && whole; ++i) whole = ctx.Local(local[i], screen[i]);
    if (!whole) {
        if (ctx.screenSpace || !ctx.camera || ctx.camera->orthographic) return;
        if (!ClippedOutline(ctx, local, count, screen)) return;
    }
    // The triangles share the first vertex: four points give (0, 1, 2) and (0, 2, 3). This fills
    // correctly only when the outline is convex and its points go round in order.
    uint32_t first = ctx.Vertex(screen[0], c);
    uint32_t prev = ctx.Vertex(screen[1], c);
    for (size_t i = 2; i < screen.size(); ++i) {
        uint32_t cur = ctx.Vertex(screen[i], c);
        ctx.list.AddTriangle(first, prev, cur);
        prev = cur;
    }
}

// Points on a circle, clockwise from +y of the local plane.
Vector2 OnCircle(float radius, float degrees) {
    float a = degrees * core::Mathf::Deg2Rad;
    // Sine gives x and cosine gives y, the reverse of the usual order, so 0 degrees is (0, radius)
    // and 90 degrees is (radius, 0).
    return {radius * std::sin(a), radius * std::cos(a)};
}

}  // namespace

// ---------------------------------------------------------------- shapes

void PolygonRenderer::Emit(DrawContext& ctx) {
    // With fewer than three points `Fan` adds nothing, and `Finish` records the polygon as not
    // drawn.
    ctx.Start(*this);
    Fan(ctx, points.data(), points.size(), EffectiveColor());
    ctx.Finish();
}

void BoxRenderer::Emit(DrawContext& ctx) {
    ctx.Start(*this);
    Vector2 h = size * 0.5f;
    // The corners go round the box from the lower left. Listing them out of that order would make
    // the fan's two triangles overlap and leave a gap.
    const Vector2 corners[4] = {{center.x - h.x, center.y - h.y},
                                {center.x - h.x, center.y + h.y},
                                {center.x + h.x, center.y + h.y},
                                {center.x + h.x, center.y - h.y}};
    Fan(ctx, corners, 4, EffectiveColor());
    ctx.Finish();
}

void CircleRenderer::Emit(DrawContext& ctx) {
    ctx.Start(*this);
    // Three is the least that encloses an area, and the upper limit bounds the work for a mistaken
    // value. The field itself is not changed.
    int n = std::clamp(segments, 3, 256);
    Color c = EffectiveColor();
    Vector2 centre;
    thread_local std::vector<Vector2> rim;
    rim.resize(static_cast<size_t>(n));
    bool ok = ctx.Local({0, 0}, centre);
    for (int i = 0; i < n && ok; ++i) ok = ctx.Local(OnCircle(radius, 360.0f * i / n), rim[i]);
    if (!ok) {
        // Partly behind a perspective camera: the rim as a polygon, cut at the near plane.
        thread_local std::vector<Vector2> outline;
        outline.resize(static_cast<size_t>(n));
        // Starts again from local coordinates, because `rim` holds screen points and only those
        // before the failure. `Fan` needs the uncut outline to clip it.
        for (int i = 0; i < n; ++i) outline[static_cast<size_t>(i)] = OnCircle(radius, 360.0f * i / n);
        Fan(ctx, outline.data(), outline.size(), c);
    } else {
        uint32_t mid = ctx.Vertex(centre, c);
        uint32_t first = ctx.Vertex(rim[0], c), prev = first;
        for (int i = 1; i < n; ++i) {
            uint32_t cur = ctx.Vertex(rim[i], c);
            ctx.list.AddTriangle(mid, prev, cur);
            prev = cur;
        }
        // Closes the circle from the last rim point to the first. With n = 3 the wedges are (0,
        // 1), (1, 2) and (2, 0) round the centre.
        ctx.list.AddTriangle(mid, prev, first);
    }
    ctx.Finish();
}

void RingRenderer::Emit(DrawContext& ctx) {
    ctx.Start(*this);
    float sweep = std::clamp(arc, 0.0f, 360.0f);
    // Steps are shared out by angle, so a short arc is as smooth as a full ring: 48 segments over
    // 90 degrees give 12 steps, and over 10 degrees 1.33 rounds up to 2.
    int n = std::max(1, static_cast<int>(std::ceil(std::clamp(segments, 3, 256) * sweep / 360.0f)));
    Color c = EffectiveColor();
    if (sweep > 0) {
        thread_local std::vector<Vector2> in, out;
        // n steps need n + 1 points on each edge. A full ring repeats its start at 360 degrees, so
        // open and closed arcs use the same loop.
        in.resize(static_cast<size_t>(n) + 1);
        out.resize(static_cast<size_t>(n) + 1);
        bool ok = true;
        for (int i = 0; i <= n && ok; ++i) {
            float deg = sweep * i / n;
            ok = ctx.Local(OnCircle(innerRadius, deg), in[i]) && ctx.Local(OnCircle(outerRadius, deg), out[i]);
        }
        // The cut in `Fan` needs a convex outline, which a band is not, so a ring with a point
        // that fails to project is left out whole.
        if (ok) {
            uint32_t pi = ctx.Vertex(in[0], c), po = ctx.Vertex(out[0], c);
            for (int i = 1; i <= n; ++i) {
                uint32_t ci = ctx.Vertex(in[i], c), co = ctx.Vertex(out[i], c);
                ctx.list.AddQuad(pi, po, co, ci);
                pi = ci;
                po = co;
            }
        }
    }
    ctx.Finish();
}

void LineRenderer::Emit(DrawContext& ctx) {
    ctx.Start(*this);
    Color c = EffectiveColor();
    size_t n = points.size();
    // `n` is unsigned, so n - 1 on an empty list would wrap to a huge count. A closed line has one
    // segment more, from the last point back to the first.
    size_t segmentsToDraw = loop ? n : (n > 0 ? n - 1 : 0);
    float hw = width * 0.5f;
    for (size_t i = 0; i < segmentsToDraw && n >= 2; ++i) {
        Vector2 a = points[i], b = points[(i + 1) % n];
        Vector2 d = (b - a).Normalized();
        // The direction turned a quarter and scaled to half the width: direction (1, 0) with width
        // 0.1 gives (0, 0.05). It is a local offset, so the object's scale also scales the line's
        // width.
        Vector2 side(-d.y * hw, d.x * hw);
        Vector2 q[4];
        // A corner that cannot be projected drops this segment alone; the others are still drawn.
        if (!ctx.Local(a + side, q[0]) || !ctx.Local(b + side, q[1]) || !ctx.Local(b - side, q[2]) ||
            !ctx.Local(a - side, q[3]))
            continue;
        uint32_t v0 = ctx.Vertex(q[0], c), v1 = ctx.Vertex(q[1], c), v2 = ctx.Vertex(q[2], c), v3 = ctx.Vertex(q[3], c);
        ctx.list.AddQuad(v0, v1, v2, v3);
    }
    ctx.Finish();
}

int SpriteRenderer::CurrentColumn() const {
    const int n = std::max(1, columns);
    if (n == 1 || columnProperty.empty() || !properties.Has(columnProperty)) return 0;
    const float wanted = std::round(properties.GetFloat(columnProperty));
    if (!std::isfinite(wanted)) return 0;
    // The remainder is taken in floating point before the cast, so a large value cannot overflow
    // the int. With 4 columns, 5 gives 1, and -1 stays -1 and becomes 3 on the next line.
    const int column = static_cast<int>(std::fmod(wanted, static_cast<float>(n)));
    return column < 0 ? column + n : column;
}

void SpriteRenderer::Emit(DrawContext& ctx) {
    // Being set is enough to replace `sprite`: a property with an empty path hides the sprite
    // rather than falling back to it.
    const bool replaced = !textureProperty.empty() && properties.Has(textureProperty);
    std::string path = replaced ? properties.GetTexture(textureProperty) : sprite;
    std::shared_ptr<Sprite> s = path.empty() ? nullptr : core::Resources::Load<Sprite>(path);
    const int n = std::max(1, columns);
    Vector2 sz = size;
    if (s && s->image && sz.x == 0 && sz.y == 0)
        sz = {static_cast<float>(s->width()) / static_cast<float>(n), static_cast<float>(s->height())};
    if (!s || !s->image || sz.x == 0 || sz.y == 0) {
        // A missing sprite draws as nothing, as the game expects.
        ctx.Start(*this);
        // The empty pair is still needed, since `Finish` clears the bounds and the drawn flag from
        // the last time.
        ctx.Finish();
        return;
    }
    Vector4 tile = tilingProperty.empty() ? Vector4{1, 1, 0, 0} : properties.GetVector(tilingProperty, {1, 1, 0, 0});
    // A frame of the strip is its share of the width, and never reaches past it: a frame
    // edge computed a rounding step beyond 1 would ask the back end for a wrapping texture.
    const int column = CurrentColumn();
    // Column 1 of 4 covers 0.25 to 0.5 of the image's width.
    const float left = static_cast<float>(column) / static_cast<float>(n);
    const float right = column + 1 == n ? 1.0f : static_cast<float>(column + 1) / static_cast<float>(n);
    auto u = [&](float base) {
        const float x = base * tile.x + tile.z;
        // A single image may go past 1, which lets tiling repeat it. In a strip the result is held
        // inside the frame, as a repeat would show the neighbouring frames.
        return n == 1 ? x : std::clamp(left + x * (right - left), left, right);
    };
    ctx.Start(*this, s->image);
    Color c = EffectiveColor();
    Vector2 h = sz * 0.5f;
    // Texture rows run top to bottom; the local +y (or +z) edge is the image's top.
    Vector2 corner[4] = {{-h.x, -h.y}, {-h.x, h.y}, {h.x, h.y}, {h.x, -h.y}};
    float uv[4][2] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    Vector2 screen[4];
    bool ok = true;
    for (int i = 0; i < 4 && ok; ++i) ok = ctx.Local(corner[i], screen[i]);
    if (ok) {
        uint32_t v[4];
        for (int i = 0; i < 4; ++i) v[i] = ctx.Vertex(screen[i], c, u(uv[i][0]), uv[i][1] * tile.y + tile.w);
        ctx.list.AddQuad(v[0], v[1], v[2], v[3]);
    }
    ctx.Finish();
}

void TextRenderer::Emit(DrawContext& ctx) {
    // The image is made before `Start`, because the command takes its image when it begins.
    std::shared_ptr<Image> image = Fonts::Instance().Rasterize(text, fontSize);
    ctx.Start(*this, image);
    Vector2 anchor;
    // The comma expression sets the anchor and yields true. Only the origin is used, so the
    // object's rotation and scale do not affect the label.
    bool placed =
        image && (ctx.screenSpace ? (anchor = {ctx.origin.x, ctx.origin.y}, true) : ctx.World(ctx.origin, anchor));
    if (placed) {
        float w = static_cast<float>(image->width()), h = static_cast<float>(image->height());
        // For a label 100 pixels wide at x = 300, the left edge is 300 for `Left`, 200 for `Right`
        // and 250 for anything else.
        float left = alignment == Left ? anchor.x : alignment == Right ? anchor.x - w : anchor.x - w * 0.5f;
        float bottom = anchor.y - h * 0.5f;
        // Whole pixels keep glyphs sharp.
        left = std::round(left);
        bottom = std::round(bottom);
        Color c = EffectiveColor();
        uint32_t a = ctx.Vertex({left, bottom}, c, 0, 1);
        uint32_t b = ctx.Vertex({left, bottom + h}, c, 0, 0);
        uint32_t d = ctx.Vertex({left + w, bottom + h}, c, 1, 0);
        uint32_t e = ctx.Vertex({left + w, bottom}, c, 1, 1);
        ctx.list.AddQuad(a, b, d, e);
    }
    ctx.Finish();
}

// ---------------------------------------------------------------- trail

void TrailRenderer::OnEnable() {
    // Without this, a trail switched on again elsewhere would draw a band from its old place to
    // the new one.
    points_.clear();
}

void TrailRenderer::OnLateUpdate() {
    double now = core::Engine::Current().time();
    // Times never decrease along the list, so the first live point separates the expired ones from
    // the rest. This runs before the `emitting` test, so a stopped trail still fades away.
    auto live = std::find_if(points_.begin(), points_.end(), [&](const Point& q) { return now - q.time <= time; });
    points_.erase(points_.begin(), live);
    if (!emitting) return;
    Vector3 p = transform()->position();
    // An object that has hardly moved refreshes its last point instead of adding one. At rest the
    // older points expire while the newest stays, ready to continue the band.
    if (points_.empty() || Vector3::Distance(points_.back().position, p) >= minVertexDistance)
        points_.push_back({p, now});
    else
        points_.back().time = now;
}

void TrailRenderer::Emit(DrawContext& ctx) {
    ctx.Start(*this);
    if (points_.size() >= 2 && time > 0) {
        double now = core::Engine::Current().time();
        Color base = EffectiveColor();
        uint32_t prevL = 0, prevR = 0;
        bool havePrev = false;
        for (size_t i = 0; i < points_.size(); ++i) {
            const Vector3 p = points_[i].position;
            // Each point faces the next one, and the last takes the direction from its
            // predecessor, which exists because at least two points were required above.
            Vector3 dir = (i + 1 < points_.size() ? points_[i + 1].position - p : p - points_[i - 1].position);
            dir.y = 0;
            dir = dir.Normalized();
            float age = core::Mathf::Clamp01(static_cast<float>((now - points_[i].time) / time));
            float w = core::Mathf::LerpUnclamped(startWidth, endWidth, age) * 0.5f;
            // Perpendicular to the direction within the ground plane: heading (0, 0, 1) gives (w,
            // 0, 0).
            Vector3 side(dir.z * w, 0, -dir.x * w);
            Color c = base;
            c.a *= 1.0f - age;
            Vector2 l, r;
            // A point that cannot be projected breaks the band, and the next good point starts a
            // new piece instead of being joined across the gap.
            if (!ctx.World(p - side, l) || !ctx.World(p + side, r)) {
                havePrev = false;
                continue;
            }
            uint32_t vl = ctx.Vertex(l, c), vr = ctx.Vertex(r, c);
            if (havePrev) ctx.list.AddQuad(prevL, prevR, vr, vl);
            prevL = vl;
            prevR = vr;
            havePrev = true;
        }
    }
    ctx.Finish();
}

// ---------------------------------------------------------------- particles

template <typename F>
void ParticleSystem::ForEach(bool withChildren, F&& f) {
    if (!withChildren) {
        f(*this);
        return;
    }
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) f(*p);
}

// Deferred to the next update so fields set right after adding the component count.
void ParticleSystem::OnEnable() {
    autoPlayPending_ = playOnAwake;
}

void ParticleSystem::Play(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) {
        p.autoPlayPending_ = false;
        // A system already playing keeps its cycle and gets no second burst. To restart it, call
        // `Stop` first.
        if (p.playing_) return;
        p.playing_ = true;
        p.cycle_ = 0;
        p.Burst();
    });
}

void ParticleSystem::Stop(bool withChildren, bool clear) {
    ForEach(withChildren, [clear](ParticleSystem& p) {
        // Live particles stay unless `clear` is set: `OnUpdate` goes on moving and ageing them
        // after playing has ended.
        p.playing_ = false;
        p.autoPlayPending_ = false;
        if (clear) p.particles_.clear();
    });
}

void ParticleSystem::Clear(bool withChildren) {
    ForEach(withChildren, [](ParticleSystem& p) { p.particles_.clear(); });
}

bool ParticleSystem::IsAlive(bool withChildren) const {
    // A pending start counts as alive, so a system enabled but not yet updated is not mistaken for
    // a finished one.
    if (playing_ || autoPlayPending_ || !particles_.empty()) return true;
    if (!withChildren) return false;
    for (ParticleSystem* p : gameObject()->GetComponentsInChildren<ParticleSystem>(true))
        if (p != this && (p->playing_ || p->autoPlayPending_ || !p->particles_.empty())) return true;
    return false;
}

void ParticleSystem::Burst() {
    core::Random& rng = core::CosmeticRandom();
    // The position is read once, in world space, so particles do not follow the object after the
    // burst.
    Vector3 at = transform()->position();
    for (int i = 0; i < count; ++i) {
        Vector2 d = rng.InsideUnitCircle();
        Particle p;
        p.position = at;
        // The random vector is not normalised, so its length varies the speed as well as the
        // direction.
        p.velocity = Vector3(d.x, 0, d.y) * startSpeed;
        p.rotation = startRotation;
        particles_.push_back(p);
    }
}

void ParticleSystem::OnUpdate() {
    if (autoPlayPending_) {
        autoPlayPending_ = false;
        // Starts this system alone, as each child carries its own pending flag. Returning at once
        // leaves the new particles at age 0 for this update.
        Play(false);
        return;
    }
    float dt = core::Engine::Current().deltaTime();
    for (Particle& p : particles_) {
        p.age += dt;
        p.position += p.velocity * dt;
    }
    std::erase_if(particles_, [this](const Particle& p) { return p.age >= startLifetime; });
    if (!playing_) return;
    cycle_ += dt;
    if (cycle_ >= duration) {
        if (loop) {
            // Subtracting keeps the overshoot, so the rhythm does not drift: with duration 1, a
            // cycle of 1.02 carries on from 0.02. One update gives at most one burst, however long
            // it was.
            cycle_ -= duration;
            Burst();
        } else {
            playing_ = false;
        }
    }
}

void ParticleSystem::Emit(DrawContext& ctx) {
    ctx.Start(*this);
    Color base = EffectiveColor() * startColor;
    float h = startSize * 0.5f;
    for (const Particle& p : particles_) {
        // A lifetime of zero or less counts as fully spent, which avoids the division and makes
        // the particle transparent.
        float life = startLifetime > 0 ? p.age / startLifetime : 1.0f;
        Color c = base;
        c.a *= 1.0f - life;
        core::Quaternion spin = core::Quaternion::Euler(0, p.rotation, 0);
        Vector2 s[4];
        Vector3 corner[4] = {{-h, 0, -h}, {-h, 0, h}, {h, 0, h}, {h, 0, -h}};
        bool ok = true;
        for (int i = 0; i < 4 && ok; ++i) ok = ctx.World(p.position + spin * corner[i], s[i]);
        if (!ok) continue;
        uint32_t a = ctx.Vertex(s[0], c), b = ctx.Vertex(s[1], c), d = ctx.Vertex(s[2], c), e = ctx.Vertex(s[3], c);
        ctx.list.AddQuad(a, b, d, e);
    }
    ctx.Finish();
}

// ---------------------------------------------------------------- shadow

ShadowProjector::Culling ShadowProjector::cullingMode = ShadowProjector::Culling::On;

ShadowProjector::ShadowProjector() {
    // Replaces the base default so that shadows paint before the world layer. It runs before any
    // registered field is applied, so a `layer` set afterwards wins.
    layer = static_cast<int>(DrawLayer::Ground);
    color = Color::Black();
}

void ShadowProjector::Emit(DrawContext& ctx) {
    ctx.Start(*this);
    if (cullingMode == Culling::On && !ctx.screenSpace) {
        int rings = std::clamp(resolutionStep, 1, 8);
        Color base = EffectiveColor();
        // The disc lies at `groundY` whatever the object's height, so a jumping object leaves its
        // shadow on the ground.
        Vector3 centre(ctx.origin.x, groundY, ctx.origin.z);
        constexpr int kSegments = 24;
        // Concentric discs of falling alpha make the soft edge.
        for (int r = rings; r >= 1; --r) {
            // With radius 0.6 and three rings the discs measure 0.6, 0.4 and 0.2, largest first.
            // The centre lies under all three and the rim under one, each with alpha 0.45 / 3 =
            // 0.15.
            float rad = radius * static_cast<float>(r) / static_cast<float>(rings);
            Color c = base;
            c.a = strength / static_cast<float>(rings);
            Vector2 mid, rim[kSegments];
            bool ok = ctx.World(centre, mid);
            for (int i = 0; i < kSegments && ok; ++i) {
                Vector2 o = OnCircle(rad, 360.0f * i / kSegments);
                ok = ctx.World(centre + Vector3(o.x, 0, o.y), rim[i]);
            }
            if (!ok) break;
            uint32_t m = ctx.Vertex(mid, c);
            uint32_t first = ctx.Vertex(rim[0], c), prev = first;
            for (int i = 1; i < kSegments; ++i) {
                uint32_t cur = ctx.Vertex(rim[i], c);
                ctx.list.AddTriangle(m, prev, cur);
                prev = cur;
            }
            ctx.list.AddTriangle(m, prev, first);
        }
    }
    ctx.Finish();
}

// ---------------------------------------------------------------- registration

template <typename T>
static core::TypeBuilder<T> DrawableType(std::string name) {
    auto b = core::RegisterType<T>(std::move(name));
    // The address of an inherited member has the base class's type, `int Drawable::*`. The cast
    // turns it into a member of T, which a builder for T can take.
    b.Field("layer", static_cast<int T::*>(&T::layer))
        .Field("sortingOrder", static_cast<int T::*>(&T::sortingOrder))
        .Field("color", static_cast<Color T::*>(&T::color))
        .Field("properties", static_cast<MaterialProperties T::*>(&T::properties))
        .Field("mixColorProperty", static_cast<std::string T::*>(&T::mixColorProperty));
    return b;
}

// A drawable's field can be set by name only if it is listed here or among the shared fields
// above, so a new one needs its own line.
void RegisterDrawableTypes() {
    DrawableType<PolygonRenderer>("PolygonRenderer").Field("points", &PolygonRenderer::points);
    DrawableType<BoxRenderer>("BoxRenderer").Field("size", &BoxRenderer::size).Field("center", &BoxRenderer::center);
    DrawableType<CircleRenderer>("CircleRenderer")
        .Field("radius", &CircleRenderer::radius)
        .Field("segments", &CircleRenderer::segments);
    DrawableType<RingRenderer>("RingRenderer")
        .Field("innerRadius", &RingRenderer::innerRadius)
        .Field("outerRadius", &RingRenderer::outerRadius)
        .Field("arc", &RingRenderer::arc)
        .Field("segments", &RingRenderer::segments);
    DrawableType<LineRenderer>("LineRenderer")
        .Field("points", &LineRenderer::points)
        .Field("width", &LineRenderer::width)
        .Field("loop", &LineRenderer::loop);
    DrawableType<SpriteRenderer>("SpriteRenderer")
        .Field("sprite", &SpriteRenderer::sprite)
        .Field("size", &SpriteRenderer::size)
        .Field("textureProperty", &SpriteRenderer::textureProperty)
        .Field("tilingProperty", &SpriteRenderer::tilingProperty)
        .Field("columns", &SpriteRenderer::columns)
        .Field("columnProperty", &SpriteRenderer::columnProperty);
    DrawableType<TextRenderer>("TextRenderer")
        .Field("text", &TextRenderer::text)
        .Field("fontSize", &TextRenderer::fontSize)
        .Field("alignment", &TextRenderer::alignment);
    DrawableType<TrailRenderer>("TrailRenderer")
        .Field("time", &TrailRenderer::time)
        .Field("startWidth", &TrailRenderer::startWidth)
        .Field("endWidth", &TrailRenderer::endWidth)
        .Field("minVertexDistance", &TrailRenderer::minVertexDistance)
        .Field("emitting", &TrailRenderer::emitting);
    DrawableType<ParticleSystem>("ParticleSystem")
        .Field("count", &ParticleSystem::count)
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startRotation", &ParticleSystem::startRotation)
        .Field("startColor", &ParticleSystem::startColor);
    DrawableType<ShadowProjector>("ShadowProjector")
        .Field("radius", &ShadowProjector::radius)
        .Field("strength", &ShadowProjector::strength)
        .Field("resolutionStep", &ShadowProjector::resolutionStep)
        .Field("groundY", &ShadowProjector::groundY);
}

}  // namespace render

namespace core {

// Values are stored as they are read, so a failure leaves the earlier properties in `out`. The
// returns use the comma operator to set `err` and yield false.
bool FieldTraits<render::MaterialProperties>::Parse(const Json& j, render::MaterialProperties& out, std::string& err) {
    if (!j.is_object()) return err = "expected an object of named properties", false;
    for (const auto& [name, value] : j.items()) {
        if (value.is_number()) {
            out.SetFloat(name, value.get<float>());
        } else if (value.is_string() && !value.get<std::string>().empty() && value.get<std::string>()[0] == '#') {
            // A leading '#' settles that the string is a colour: a malformed one is an error and
            // is not tried as a texture path.
            Color c;
            if (!Color::ParseHtml(value.get<std::string>().c_str(), c))
                return err = "property \"" + name + "\": expected a colour \"#RRGGBB[AA]\"", false;
            out.SetColor(name, c);
        } else if (value.is_string()) {
            out.SetTexture(name, value.get<std::string>());
        } else if (value.is_array() && (value.size() == 3 || value.size() == 4)) {
            // Three numbers get a fourth of 1, so [1, 0, 0] read as a colour is opaque. With four,
            // the last is overwritten.
            float v[4] = {0, 0, 0, value.size() == 3 ? 1.0f : 0.0f};
            if (!ParseFloats(value, v, value.size(), err)) return err = "property \"" + name + "\": " + err, false;
            out.SetVector(name, {v[0], v[1], v[2], v[3]});
        } else {
            return err = "property \"" + name + "\": expected a number, a colour, a texture path or 3 or 4 numbers",
                   false;
        }
    }
    return true;
}

}  // namespace core
