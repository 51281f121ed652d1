// Sprite generator: small vector descriptions to anti-aliased PNG icons.
//   tank_spritegen sprites.json OUT_DIR   writes OUT_DIR/<path>.png for every sprite
// Shapes, in pixels from the top-left: circle [cx, cy, r], ring [cx, cy, inner, outer],
// rect [x, y, w, h], polygon [[x, y], ...] (convex), star [cx, cy, outer, inner, points],
// line [x1, y1, x2, y2, width]; each with "color": "#RRGGBB[AA]".
#include <SDL.h>
#include <SDL_image.h>

#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <vector>

#include "Describe.h"

namespace {

using assetgen::Json;
using assetgen::Rgba;

// Shapes are drawn at four times the output size on both axes, then Downsample averages each 4 by
// 4 block into one pixel. A 64x64 sprite is therefore drawn at 256x256, and an edge pixel can take
// 17 levels of coverage.
constexpr int kSupersample = 4;
constexpr float kPi = 3.14159265f;

// Collects one shape's triangles and hands them to SDL in a single call. Indices refer to
// positions in verts, so the two lists must be cleared together, and a shape has to end in Flush
// before the next one starts.
struct Canvas {
    SDL_Renderer* renderer;
    float scale;
    std::vector<SDL_Vertex> verts;
    std::vector<int> indices;

    // Takes output pixels and applies the scale here, so shape code never deals with
    // supersampling. The returned index is valid only until the next Flush.
    int Vertex(float x, float y, Rgba c) {
        SDL_Vertex v;
        v.position = {x * scale, y * scale};
        v.color = {c.r, c.g, c.b, c.a};
        v.tex_coord = {0, 0};
        verts.push_back(v);
        return static_cast<int>(verts.size() - 1);
    }
    void Triangle(int a, int b, int c) { indices.insert(indices.end(), {a, b, c}); }
    void Flush() {
        if (!indices.empty())
            SDL_RenderGeometry(renderer, nullptr, verts.data(), static_cast<int>(verts.size()), indices.data(),
                               static_cast<int>(indices.size()));
        verts.clear();
        indices.clear();
    }
    // Every triangle shares the first point, which covers the outline correctly only when it is
    // convex. Four points give triangles 0,1,2 and 0,2,3; fewer than three points draw nothing.
    void Fan(const std::vector<SDL_FPoint>& pts, Rgba c) {
        if (pts.size() < 3) return;
        int first = Vertex(pts[0].x, pts[0].y, c);
        int prev = Vertex(pts[1].x, pts[1].y, c);
        for (size_t i = 2; i < pts.size(); ++i) {
            int cur = Vertex(pts[i].x, pts[i].y, c);
            Triangle(first, prev, cur);
            prev = cur;
        }
        Flush();
    }
};

// Insists on exactly n entries, so callers can index the result without further checks. Text that
// does not start with a number makes stof throw, which ends the run in main.
std::vector<float> Numbers(const Json& j, size_t n, const char* what) {
    if (!j.is_array() || j.size() != n)
        throw std::runtime_error(std::string(what) + ": expected " + std::to_string(n) + " numbers");
    std::vector<float> out;
    // Variants substitute texts; a text holding a number counts as the number.
    for (const auto& v : j) out.push_back(v.is_string() ? std::stof(v.get<std::string>()) : v.get<float>());
    return out;
}

// The first matching key in the chain decides the shape, so an object with both circle and rect
// draws only the circle. A missing colour means opaque white.
void DrawShape(Canvas& cv, const Json& shape) {
    Rgba c;
    if (!assetgen::ParseColor(shape.value("color", "#ffffff"), c))
        throw std::runtime_error("bad colour in " + shape.dump());
    if (shape.contains("circle")) {
        auto v = Numbers(shape["circle"], 3, "circle");
        std::vector<SDL_FPoint> pts;
        for (int i = 0; i < 64; ++i)
            pts.push_back({v[0] + v[2] * std::cos(2 * kPi * i / 64), v[1] + v[2] * std::sin(2 * kPi * i / 64)});
        cv.Fan(pts, c);
    } else if (shape.contains("ring")) {
        auto v = Numbers(shape["ring"], 4, "ring");
        for (int i = 0; i < 64; ++i) {
            // Each of the 64 segments is a separate quad between the inner and outer radius, split
            // into two triangles. A fan would fill the hole.
            float a0 = 2 * kPi * i / 64, a1 = 2 * kPi * (i + 1) / 64;
            int p0 = cv.Vertex(v[0] + v[2] * std::cos(a0), v[1] + v[2] * std::sin(a0), c);
            int p1 = cv.Vertex(v[0] + v[3] * std::cos(a0), v[1] + v[3] * std::sin(a0), c);
            int p2 = cv.Vertex(v[0] + v[3] * std::cos(a1), v[1] + v[3] * std::sin(a1), c);
            int p3 = cv.Vertex(v[0] + v[2] * std::cos(a1), v[1] + v[2] * std::sin(a1), c);
            cv.Triangle(p0, p1, p2);
            cv.Triangle(p0, p2, p3);
        }
        cv.Flush();
    } else if (shape.contains("rect")) {
        auto v = Numbers(shape["rect"], 4, "rect");
        cv.Fan({{v[0], v[1]}, {v[0] + v[2], v[1]}, {v[0] + v[2], v[1] + v[3]}, {v[0], v[1] + v[3]}}, c);
    } else if (shape.contains("polygon")) {
        std::vector<SDL_FPoint> pts;
        for (const auto& p : shape["polygon"]) {
            auto v = Numbers(p, 2, "polygon point");
            pts.push_back({v[0], v[1]});
        }
        cv.Fan(pts, c);
    } else if (shape.contains("star")) {
        auto v = Numbers(shape["star"], 5, "star");
        int n = static_cast<int>(v[4]);
        // A star is not convex, so its triangles start from the centre instead of a rim point as
        // in Fan.
        int centre = cv.Vertex(v[0], v[1], c);
        std::vector<int> rim;
        for (int i = 0; i < 2 * n; ++i) {
            // Starts at minus 90 degrees, which is straight up because y grows downwards. With 5
            // points there are 10 rim vertices 36 degrees apart, even ones at the outer radius and
            // odd ones at the inner.
            float a = -kPi / 2 + kPi * i / n;
            float r = i % 2 == 0 ? v[2] : v[3];
            rim.push_back(cv.Vertex(v[0] + r * std::cos(a), v[1] + r * std::sin(a), c));
        }
        // The modulo joins the last rim vertex back to the first, closing the outline.
        for (size_t i = 0; i < rim.size(); ++i) cv.Triangle(centre, rim[i], rim[(i + 1) % rim.size()]);
        cv.Flush();
    } else if (shape.contains("line")) {
        auto v = Numbers(shape["line"], 5, "line");
        float dx = v[2] - v[0], dy = v[3] - v[1], len = std::sqrt(dx * dx + dy * dy);
        // A line of zero length has no direction, and the next step would divide by zero.
        if (len <= 0) return;
        // The normal, scaled to half the width, pushes both ends out to each side. A line from 0,0
        // to 10,0 with width 4 gives the offset 0,2, so the rectangle spans y from -2 to 2.
        float nx = -dy / len * v[4] / 2, ny = dx / len * v[4] / 2;
        cv.Fan({{v[0] + nx, v[1] + ny}, {v[2] + nx, v[3] + ny}, {v[2] - nx, v[3] - ny}, {v[0] - nx, v[1] - ny}}, c);
    } else {
        throw std::runtime_error("unknown shape " + shape.dump());
    }
}

// Averages blocks of the supersampled image into the output (alpha-weighted colour).
SDL_Surface* Downsample(SDL_Surface* big, int w, int h) {
    SDL_Surface* out = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    const int k = kSupersample;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < k; ++sy)
                for (int sx = 0; sx < k; ++sx) {
                    // RGBA32 keeps the bytes in R, G, B, A order on any byte order. Rows are
                    // stepped by pitch because they may be padded.
                    const auto* p =
                        static_cast<const Uint8*>(big->pixels) + (y * k + sy) * big->pitch + (x * k + sx) * 4;
                    float pa = p[3] / 255.0f;
                    r += p[0] * pa;
                    g += p[1] * pa;
                    b += p[2] * pa;
                    a += pa;
                }
            auto* q = static_cast<Uint8*>(out->pixels) + y * out->pitch + x * 4;
            // Dividing by the summed alpha keeps transparent samples from darkening edges. With 8
            // of 16 samples opaque red, red is 2040 / 8 = 255 and alpha is 128; a plain average
            // would halve the red as well.
            q[0] = a > 0 ? static_cast<Uint8>(r / a + 0.5f) : 0;
            q[1] = a > 0 ? static_cast<Uint8>(g / a + 0.5f) : 0;
            q[2] = a > 0 ? static_cast<Uint8>(b / a + 0.5f) : 0;
            q[3] = static_cast<Uint8>(a / (k * k) * 255.0f + 0.5f);
        }
    return out;
}

// Returns false when the file cannot be written, but throws when the description is bad.
bool Generate(const Json& sprite, const std::string& outDir) {
    std::string path = sprite.at("path").get<std::string>();
    if (!assetgen::IsSafeOutputPath(path)) throw std::runtime_error("unsafe sprite path \"" + path + "\"");
    int w = 64, h = 64;
    if (sprite.contains("size")) {
        w = sprite["size"][0].get<int>();
        h = sprite["size"][1].get<int>();
    }
    // The upper limit also bounds memory: 2048x2048 is drawn at 8192x8192, which takes 256 MiB at
    // four bytes per pixel.
    if (w < 1 || h < 1 || w > 2048 || h > 2048) throw std::runtime_error(path + ": size out of range");
    SDL_Surface* big =
        SDL_CreateRGBSurfaceWithFormat(0, w * kSupersample, h * kSupersample, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(big);
    // Pixels no shape covers must stay at alpha 0, since Downsample turns coverage into output
    // alpha.
    SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
    SDL_RenderClear(r);
    // Geometry without a texture uses this mode, so a translucent shape mixes with those listed
    // before it.
    SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
    Canvas cv{r, static_cast<float>(kSupersample), {}, {}};
    for (const auto& shape : sprite.at("shapes")) DrawShape(cv, shape);
    // SDL may queue draw commands, so they must be carried out before Downsample reads the
    // surface's pixels.
    SDL_RenderPresent(r);
    SDL_Surface* out = Downsample(big, w, h);
    std::string file = outDir + "/" + path + ".png";
    bool ok = assetgen::MakeParentDirs(file) && IMG_SavePNG(out, file.c_str()) == 0;
    if (!ok) std::fprintf(stderr, "spritegen: cannot write %s\n", file.c_str());
    SDL_FreeSurface(out);
    // The renderer draws into big, so it goes first and the surface after it.
    SDL_DestroyRenderer(r);
    SDL_FreeSurface(big);
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: tank_spritegen sprites.json OUT_DIR\n");
        return 2;
    }
    Json doc;
    std::string error;
    if (!assetgen::ReadJsonFile(argv[1], doc, error)) {
        std::fprintf(stderr, "spritegen: %s\n", error.c_str());
        return 1;
    }
    int made = 0;
    try {
        for (const auto& entry : doc.at("sprites"))
            for (const auto& sprite : assetgen::ExpandVariants(entry)) {
                // The first failure ends the run with status 1; sprites already written stay on
                // disk.
                if (!Generate(sprite, argv[2])) return 1;
                ++made;
            }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "spritegen: %s: %s\n", argv[1], e.what());
        return 1;
    }
    std::printf("spritegen: %d sprites\n", made);
    return 0;
}
