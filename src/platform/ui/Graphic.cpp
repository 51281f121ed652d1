// Geometry of images (simple and filled), custom meshes, and the mesh builder's clipping.
#include "platform/ui/Graphic.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Resources.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"

namespace ui {

// ---------------------------------------------------------------- builder

void MeshBuilder::Begin(const RectTransform& rect, float alpha, const Rect* clip, Color tint) {
    // The transform is kept by address, so it must outlive the drawing calls that follow, while
    // the clip rectangle is copied. Nothing is flushed here, so a command can run on from one
    // graphic into the next.
    rect_ = &rect;
    tint_ = tint;
    alpha_ = alpha;
    clipped_ = clip != nullptr;
    if (clip) clip_ = *clip;
}

// Needs an earlier Begin, since rect_ is null until then. Without a camera, world x and y are
// taken as screen pixels directly.
Vector2 MeshBuilder::ToScreen(Vector2 local) const {
    Vector3 w = rect_->TransformPoint({local.x, local.y, 0});
    if (!camera_) return {w.x, w.y};
    Vector3 s = camera_->WorldToScreenPoint(w);
    return {s.x, s.y};
}

// Continues the open command while the image stays the same, otherwise ends it and begins another.
// The open_ test matters because image_ is null both for untextured geometry and when nothing is
// open.
void MeshBuilder::Use(const std::shared_ptr<render::Image>& image) {
    if (open_ && image_ == image.get()) return;
    Flush();
    list_.Begin(layer_, order_, 0, image);
    image_ = image.get();
    open_ = true;
}

void MeshBuilder::Flush() {
    // Calling this with nothing open does no harm, which lets both Use and the destructor call it
    // unconditionally.
    if (!open_) return;
    list_.End();
    open_ = false;
    image_ = nullptr;
}

void MeshBuilder::Quad(const std::shared_ptr<render::Image>& image, const Rect& local, Color color) {
    Vector2 c[4] = {{local.x, local.y},
                    {local.x, local.y + local.height},
                    {local.x + local.width, local.y + local.height},
                    {local.x + local.width, local.y}};
    // Local y grows upwards but v grows downwards from the image's top row, so the bottom corners
    // take v = 1 and the top ones v = 0.
    Vector2 uv[4] = {{0, 1}, {0, 0}, {1, 0}, {1, 1}};
    Quad(image, c, uv, color);
}

void MeshBuilder::Quad(const std::shared_ptr<render::Image>& image, const Vector2 corners[4], const Vector2 uvs[4],
                       Color color) {
    Color c = color * tint_;
    c.a *= alpha_;
    // Leaving before Use means an invisible quad neither opens a command nor breaks the current
    // run of one image.
    if (c.a <= 0) return;
    Vector2 s[4];
    Vector2 uv[4];
    for (int i = 0; i < 4; ++i) {
        s[i] = ToScreen(corners[i]);
        uv[i] = uvs[i];
    }
    if (clipped_) {
        float lx = std::min({s[0].x, s[1].x, s[2].x, s[3].x}), hx = std::max({s[0].x, s[1].x, s[2].x, s[3].x});
        float ly = std::min({s[0].y, s[1].y, s[2].y, s[3].y}), hy = std::max({s[0].y, s[1].y, s[2].y, s[3].y});
        Rect bounds = Rect::MinMax({lx, ly}, {hx, hy});
        if (!bounds.Overlaps(clip_)) return;
        // The clip rectangle is in screen pixels, so the test is made on the transformed corners.
        // With the corner order bottom-left, top-left, top-right, bottom-right, upright sides
        // share x and level sides share y.
        bool axisAligned = s[0].x == s[1].x && s[2].x == s[3].x && s[1].y == s[2].y && s[0].y == s[3].y;
        if (axisAligned && bounds.width > 0 && bounds.height > 0) {
            // Cut the quad to the mask and carry the texture coordinates along.
            Rect cut = bounds.Intersect(clip_);
            for (int i = 0; i < 4; ++i) {
                Vector2 p{std::clamp(s[i].x, cut.x, cut.x + cut.width), std::clamp(s[i].y, cut.y, cut.y + cut.height)};
                float fx = (p.x - s[0].x) / (s[3].x - s[0].x);
                float fy = (p.y - s[0].y) / (s[1].y - s[0].y);
                Vector2 u0 = uvs[0] + (uvs[3] - uvs[0]) * fx;
                Vector2 u1 = uvs[1] + (uvs[2] - uvs[1]) * fx;
                uv[i] = u0 + (u1 - u0) * fy;
                s[i] = p;
            }
        }
    }
    Use(image);
    uint32_t idx[4];
    for (int i = 0; i < 4; ++i) idx[i] = list_.AddVertex(s[i].x, s[i].y, c, uv[i].x, uv[i].y);
    list_.AddQuad(idx[0], idx[1], idx[2], idx[3]);
}

void MeshBuilder::Triangle(const std::shared_ptr<render::Image>& image, const Vector2 points[3], const Vector2 uvs[3],
                           Color color) {
    Color c = color * tint_;
    c.a *= alpha_;
    if (c.a <= 0) return;
    Vector2 s[3];
    for (int i = 0; i < 3; ++i) s[i] = ToScreen(points[i]);
    // The triangle is only tested against the mask through its bounding box, never cut, so one
    // that straddles the edge keeps its full shape and its texture coordinates.
    if (clipped_) {
        Rect bounds = Rect::MinMax({std::min({s[0].x, s[1].x, s[2].x}), std::min({s[0].y, s[1].y, s[2].y})},
                                   {std::max({s[0].x, s[1].x, s[2].x}), std::max({s[0].y, s[1].y, s[2].y})});
        if (!bounds.Overlaps(clip_)) return;
    }
    Use(image);
    uint32_t idx[3];
    for (int i = 0; i < 3; ++i) idx[i] = list_.AddVertex(s[i].x, s[i].y, c, uvs[i].x, uvs[i].y);
    list_.AddTriangle(idx[0], idx[1], idx[2]);
}

void MeshBuilder::Triangles(const std::vector<Vector2>& points, const std::vector<Color>& colors,
                            const std::vector<int>& indices) {
    if (points.empty() || indices.size() < 3) return;
    // These triangles carry colour only. Asking for the null image ends a textured run, and later
    // untextured geometry can join this command.
    Use(nullptr);
    std::vector<uint32_t> ids(points.size());
    // Every point becomes one vertex, and ids maps its position in the input to its index in the
    // draw list, so triangles can share vertices. Points beyond the end of colors are white before
    // tinting.
    for (size_t i = 0; i < points.size(); ++i) {
        Vector2 s = ToScreen(points[i]);
        Color c = (i < colors.size() ? colors[i] : Color::White()) * tint_;
        c.a *= alpha_;
        ids[i] = list_.AddVertex(s.x, s.y, c);
    }
    // Leftover indices are ignored: seven of them give two triangles. An index outside the points
    // drops only its own triangle.
    for (size_t i = 0; i + 2 < indices.size(); i += 3) {
        int a = indices[i], b = indices[i + 1], d = indices[i + 2];
        int n = static_cast<int>(points.size());
        if (a < 0 || b < 0 || d < 0 || a >= n || b >= n || d >= n) continue;
        list_.AddTriangle(ids[a], ids[b], ids[d]);
    }
}

// ---------------------------------------------------------------- graphic

RectTransform* Graphic::rectTransform() const {
    return AsRect(transform());
}

Canvas* Graphic::canvas() const {
    return gameObject() ? gameObject()->GetComponentInParent<Canvas>() : nullptr;
}

bool Graphic::Raycast(Vector2 local) const {
    RectTransform* r = rectTransform();
    return r && r->rect().Contains(local);
}

// ---------------------------------------------------------------- image

void Image::SetSprite(std::string path) {
    // Only the path changes here. spriteImage compares it with loadedPath_ on its next call, so
    // assigning the public field directly works just as well.
    sprite = std::move(path);
}

std::shared_ptr<render::Image> Image::spriteImage() const {
    // An empty path leaves the cache alone, so clearing the sprite and then restoring the same
    // path reuses the earlier result without another load.
    if (sprite.empty()) return nullptr;
    if (loadedPath_ != sprite) {
        loadedPath_ = sprite;
        loaded_.reset();
        triedLoad_ = false;
    }
    // The flag is set before the attempt and survives a failure, so a missing sprite is not looked
    // up again on every draw. Only a different path clears it.
    if (!triedLoad_) {
        triedLoad_ = true;
        // A missing sprite is reported once by the loader and then draws nothing.
        if (auto s = core::Resources::Load<render::Sprite>(sprite)) loaded_ = s->image;
    }
    return loaded_;
}

Vector2 Image::PreferredSize() const {
    auto img = spriteImage();
    if (!img) return {-1, -1};
    return {static_cast<float>(img->width()), static_cast<float>(img->height())};
}

void Image::SetNativeSize() {
    RectTransform* r = rectTransform();
    auto img = spriteImage();
    if (!r || !img) return;
    r->SetSizeDelta({static_cast<float>(img->width()), static_cast<float>(img->height())});
    r->SetAnchorMax(r->anchorMin());
}

namespace {

// Where a ray from `c` at `deg` leaves the rectangle.
Vector2 RayToEdge(const Rect& r, Vector2 c, float deg) {
    float rad = deg * core::Mathf::Deg2Rad;
    float dx = std::cos(rad), dy = std::sin(rad);
    float t = 1e30f;
    // The small threshold skips sides the ray runs parallel to. The cosine of 90 degrees is not
    // exactly zero in floating point, and dividing by it would give a meaningless distance.
    if (dx > 1e-6f) t = std::min(t, (r.x + r.width - c.x) / dx);
    if (dx < -1e-6f) t = std::min(t, (r.x - c.x) / dx);
    if (dy > 1e-6f) t = std::min(t, (r.y + r.height - c.y) / dy);
    if (dy < -1e-6f) t = std::min(t, (r.y - c.y) / dy);
    if (t > 1e29f) t = 0;
    return {c.x + dx * t, c.y + dy * t};
}

// Maps a local point to texture coordinates, flipping y so that the top edge gives v = 0. A
// rectangle without width or height yields 0 on that axis instead of dividing by zero.
Vector2 UvOf(const Rect& r, Vector2 p) {
    return {r.width > 0 ? (p.x - r.x) / r.width : 0, r.height > 0 ? 1 - (p.y - r.y) / r.height : 0};
}

}  // namespace

void Image::FillRadial(MeshBuilder& mb, const std::shared_ptr<render::Image>& img, const Rect& r, Color c) const {
    auto method = static_cast<FillMethod>(fillMethod);
    // Wraps any integer into 0 to 3 so it can index the tables below: 5 becomes 1, and -1 becomes
    // 3 because C++ keeps the sign of the remainder.
    int origin = ((fillOrigin % 4) + 4) % 4;
    Vector2 center = r.center();
    float start = 0, sweep = 360;
    if (method == FillMethod::Radial360) {
        const float starts[4] = {-90, 0, 90, 180};  // bottom, right, top, left
        start = starts[origin];
        sweep = 360;
    } else if (method == FillMethod::Radial180) {
        // The fan pivots on the middle of a side: bottom, left, top, right. Origins 1 and 3 are
        // therefore swapped compared with the full-circle table above.
        const Vector2 centers[4] = {{r.x + r.width * 0.5f, r.y},
                                    {r.x, r.y + r.height * 0.5f},
                                    {r.x + r.width * 0.5f, r.y + r.height},
                                    {r.x + r.width, r.y + r.height * 0.5f}};
        const float starts[4] = {180, 90, 0, -90};
        center = centers[origin];
        start = starts[origin];
        sweep = 180;
    } else {
        // The fan pivots on a corner: bottom-left, top-left, top-right, bottom-right. Populate
        // handles the straight fills itself, so this branch takes Radial90 and any unknown method
        // number.
        const Vector2 centers[4] = {
            {r.x, r.y}, {r.x, r.y + r.height}, {r.x + r.width, r.y + r.height}, {r.x + r.width, r.y}};
        const float starts[4] = {90, 0, -90, 180};
        center = centers[origin];
        start = starts[origin];
        sweep = 90;
    }
    float amount = core::Mathf::Clamp01(fillAmount) * sweep;
    if (amount <= 0) return;
    // Clockwise runs towards smaller angles (Y up). The full wedge of a 360 fill starts at the origin either way.
    float from, to;
    if (fillClockwise) {
        from = start - amount;
        to = start;
    } else if (method == FillMethod::Radial360) {
        from = start;
        to = start + amount;
    } else {
        // A counter-clockwise half or quarter fill begins at the far end of its sweep. Radial90
        // from the bottom-left corner at half amount covers 0 to 45 degrees, whereas clockwise
        // covers 45 to 90.
        from = start - sweep;
        to = from + amount;
    }
    // Slices span at most 10 degrees: a full circle takes 36, and a 95 degree wedge takes 10 of
    // 9.5 degrees each.
    int steps = std::max(1, static_cast<int>(std::ceil((to - from) / 10.0f)));
    Vector2 cuv = UvOf(r, center);
    for (int i = 0; i < steps; ++i) {
        float a0 = from + (to - from) * static_cast<float>(i) / static_cast<float>(steps);
        // The end angle uses the same formula as the next slice's start, so neighbouring triangles
        // meet on an identical ray.
        float a1 = from + (to - from) * static_cast<float>(i + 1) / static_cast<float>(steps);
        Vector2 p0 = RayToEdge(r, center, a0), p1 = RayToEdge(r, center, a1);
        Vector2 points[3] = {center, p0, p1};
        Vector2 uv[3] = {cuv, UvOf(r, p0), UvOf(r, p1)};
        mb.Triangle(img, points, uv, c);
    }
}

void Image::Populate(MeshBuilder& mb) {
    RectTransform* rt = rectTransform();
    if (!rt) return;
    std::shared_ptr<render::Image> img = spriteImage();
    if (!sprite.empty() && !img) return;  // a missing sprite draws nothing
    Rect r = rt->rect();
    if (preserveAspect && img && img->height() > 0 && r.height > 0) {
        float aspect = static_cast<float>(img->width()) / static_cast<float>(img->height());
        // The rectangle shrinks on its longer axis and the pivot decides where the spare room
        // goes. A square sprite in 200 by 100 becomes 100 wide and, with a pivot of 0.5, moves
        // right by 50.
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * rt->pivot().x;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * rt->pivot().y;
            r.height = h;
        }
    }
    Color c = color;
    // Every type except Filled is drawn as one stretched quad, and the fill settings have no
    // effect on it.
    if (static_cast<Type>(type) != Type::Filled) {
        mb.Quad(img, r, c);
        return;
    }
    // Clamped again because the public field can be set without going through SetFillAmount.
    float f = core::Mathf::Clamp01(fillAmount);
    auto method = static_cast<FillMethod>(fillMethod);
    if (method == FillMethod::Horizontal || method == FillMethod::Vertical) {
        if (f <= 0) return;
        Rect part = r;
        // The texture range shrinks together with the quad, so the image is revealed rather than
        // squeezed. At 0.25 from the right, a 200 wide rectangle draws its last 50 with u from
        // 0.75 to 1; at 0.25 from the top, v runs from 0 to 0.25.
        float u0 = 0, u1 = 1, v0 = 0, v1 = 1;  // v measured from the image's top
        if (method == FillMethod::Horizontal) {
            part.width = r.width * f;
            if (fillOrigin == 1) {
                part.x = r.x + r.width - part.width;
                u0 = 1 - f;
            } else {
                u1 = f;
            }
        } else {
            part.height = r.height * f;
            if (fillOrigin == 1) {
                part.y = r.y + r.height - part.height;
                v1 = f;
            } else {
                v0 = 1 - f;
            }
        }
        Vector2 corners[4] = {{part.x, part.y},
                              {part.x, part.y + part.height},
                              {part.x + part.width, part.y + part.height},
                              {part.x + part.width, part.y}};
        Vector2 uv[4] = {{u0, v1}, {u0, v0}, {u1, v0}, {u1, v1}};
        mb.Quad(img, corners, uv, c);
        return;
    }
    FillRadial(mb, img, r, c);
}

// ---------------------------------------------------------------- custom mesh

void MeshGraphic::SetMesh(std::vector<Vector2> points, std::vector<Color> colors, std::vector<int> triangles) {
    // Nothing is checked here; Populate and Raycast cope with short colour lists and bad indices
    // when they use the mesh.
    points_ = std::move(points);
    colors_ = std::move(colors);
    triangles_ = std::move(triangles);
}

void MeshGraphic::Populate(MeshBuilder& mb) {
    std::vector<Color> tinted(points_.size());
    // The graphic's own colour is multiplied in here, because the builder adds only the tint and
    // alpha given to Begin.
    for (size_t i = 0; i < points_.size(); ++i) tinted[i] = (i < colors_.size() ? colors_[i] : Color::White()) * color;
    mb.Triangles(points_, tinted, triangles_);
}

// Hits the triangles themselves instead of the whole rectangle. For (0,0), (10,0), (0,10), the
// point (2,2) gives 20, 60, 20 and is inside, while (8,8) gives 80, -60, 80 and is outside.
bool MeshGraphic::Raycast(Vector2 local) const {
    auto cross = [](Vector2 a, Vector2 b, Vector2 p) { return (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x); };
    for (size_t i = 0; i + 2 < triangles_.size(); i += 3) {
        size_t n = points_.size();
        // A negative index turns into a huge unsigned value, so the single upper bound check below
        // rejects it too.
        size_t a = triangles_[i], b = triangles_[i + 1], c = triangles_[i + 2];
        if (a >= n || b >= n || c >= n) continue;
        float d1 = cross(points_[a], points_[b], local), d2 = cross(points_[b], points_[c], local),
              d3 = cross(points_[c], points_[a], local);
        // Only mixed signs mean outside, so either winding order works and a point exactly on an
        // edge counts as a hit.
        bool neg = d1 < 0 || d2 < 0 || d3<0, pos = d1> 0 || d2 > 0 || d3 > 0;
        if (!(neg && pos)) return true;
    }
    return false;
}

}  // namespace ui
