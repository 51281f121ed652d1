// The zone look drawn from the ground material's four circle properties.
#include "game/battle/views/SafeZoneRenderer.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include "platform/core/TypeRegistry.h"
#include "platform/render/DrawList.h"

using core::Vector2;

// Draws the zone from circle centres and radii held in the material properties: a danger band that
// fills the square arena outside the kill circle, a ring on that circle's edge, and a ring for the
// safe circle. Emit reads the properties and builds the band, using ToSquareEdge for its outer
// border, while Ring draws the circles. A radius of hiddenRange or more leaves its circle out, and
// a missing radius property counts as hidden too. World x and z travel as the x and y of a
// Vector2.
float SafeZoneRenderer::ToSquareEdge(Vector2 centre, Vector2 direction, float halfSize) {
    // Each axis the direction moves along gives a distance to the side ahead, and the nearest
    // wins. From (2, 0) with half size 10, direction (0.6, 0.8) gives 8 / 0.6 = 13.3 and 10 / 0.8
    // = 12.5, so 12.5. The direction must have length 1 for this to be a distance.
    float t = std::numeric_limits<float>::infinity();
    if (direction.x > 0) t = std::min(t, (halfSize - centre.x) / direction.x);
    if (direction.x < 0) t = std::min(t, (-halfSize - centre.x) / direction.x);
    if (direction.y > 0) t = std::min(t, (halfSize - centre.y) / direction.y);
    if (direction.y < 0) t = std::min(t, (-halfSize - centre.y) / direction.y);
    return std::max(0.0f, t);
}

void SafeZoneRenderer::Ring(render::DrawContext& ctx, Vector2 centre, float radius, float width, core::Color c) {
    const int n = std::clamp(segments, 16, 1024);
    // The width lies half on each side of the radius: radius 5 and width 1 run from 4.5 to 5.5. A
    // radius below half the width stops at the centre and gives a disc.
    const float in = std::max(0.0f, radius - width * 0.5f), out = radius + width * 0.5f;
    Vector2 a, b;
    uint32_t pi = 0, po = 0;
    // The loop includes n, so the last pair of points falls on the first and closes the ring: n +
    // 1 pairs make n quads.
    for (int i = 0; i <= n; ++i) {
        const float angle = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / static_cast<float>(n);
        const Vector2 d(std::sin(angle), std::cos(angle));
        if (!ctx.Local(centre + d * in, a) || !ctx.Local(centre + d * out, b)) return;
        const uint32_t ci = ctx.Vertex(a, c), co = ctx.Vertex(b, c);
        if (i > 0) ctx.list.AddQuad(pi, po, co, ci);
        pi = ci;
        po = co;
    }
}

void SafeZoneRenderer::Emit(render::DrawContext& ctx) {
    ctx.Start(*this);
    const core::Vector4 kill = properties.GetVector("_KillCenter");
    const float killRange = properties.GetFloat("_KillRange", hiddenRange);
    const core::Vector4 safe = properties.GetVector("_SafeCenter");
    const float safeRange = properties.GetFloat("_SafeRange", hiddenRange);
    const float alpha = properties.GetFloat("_Alpha", 1.0f);
    const auto faded = [alpha](core::Color c) { return core::Color(c.r, c.g, c.b, c.a * alpha); };

    if (killRange < hiddenRange) {
        // The square minus the circle, as a band between the circle and the square's edge seen
        // from the circle's centre (the centre always lies inside the arena).
        const Vector2 centre(kill.x, kill.z);
        // The list keeps its capacity between calls, so later frames need no new allocation for
        // the same number of angles.
        thread_local std::vector<float> angles;
        angles.clear();
        const int n = std::clamp(segments, 16, 1024);
        const float turn = 2.0f * std::numbers::pi_v<float>;
        for (int i = 0; i < n; ++i) angles.push_back(turn * static_cast<float>(i) / static_cast<float>(n));
        for (float sx : {-1.0f, 1.0f})
            for (float sz : {-1.0f, 1.0f}) {
                // The corner directions join the even steps so that no quad cuts across a corner
                // of the square. atan2 takes x first to match sin for x and cos for z below.
                float a = std::atan2(sx * halfSize - centre.x, sz * halfSize - centre.y);
                // Brought into the range 0 to one turn to sort among the others: minus a quarter
                // turn becomes three quarters.
                if (a < 0) a += turn;
                angles.push_back(a);
            }
        std::sort(angles.begin(), angles.end());
        // The first angle comes again one turn later, which closes the band.
        angles.push_back(angles.front() + turn);
        const core::Color c = faded(dangerColor);
        Vector2 in, out;
        uint32_t pi = 0, po = 0;
        bool ok = true;
        for (std::size_t i = 0; i < angles.size() && ok; ++i) {
            const Vector2 d(std::sin(angles[i]), std::cos(angles[i]));
            const float edge = ToSquareEdge(centre, d, halfSize);
            // Where the circle reaches past the square, the inner point stops at the edge and the
            // band has no width there, instead of folding outwards: range 12 with an edge at 10
            // gives 10.
            const float inner = std::min(std::max(killRange, 0.0f), edge);
            ok = ctx.Local(centre + d * inner, in) && ctx.Local(centre + d * edge, out);
            if (!ok) break;
            const uint32_t ci = ctx.Vertex(in, c), co = ctx.Vertex(out, c);
            if (i > 0) ctx.list.AddQuad(pi, po, co, ci);
            pi = ci;
            po = co;
        }
        Ring(ctx, centre, killRange, edgeWidth, faded(edgeColor));
    }
    if (safeRange < hiddenRange) Ring(ctx, Vector2(safe.x, safe.z), safeRange, nextWidth, faded(nextColor));
    ctx.Finish();
}

void RegisterSafeZoneRendererType() {
    core::RegisterType<SafeZoneRenderer>("SafeZoneRenderer")
        .Field("layer", static_cast<int SafeZoneRenderer::*>(&SafeZoneRenderer::layer))
        .Field("sortingOrder", static_cast<int SafeZoneRenderer::*>(&SafeZoneRenderer::sortingOrder))
        .Field("properties", static_cast<render::MaterialProperties SafeZoneRenderer::*>(&SafeZoneRenderer::properties))
        .Field("halfSize", &SafeZoneRenderer::halfSize)
        .Field("segments", &SafeZoneRenderer::segments)
        .Field("dangerColor", &SafeZoneRenderer::dangerColor)
        .Field("edgeColor", &SafeZoneRenderer::edgeColor)
        .Field("nextColor", &SafeZoneRenderer::nextColor)
        .Field("edgeWidth", &SafeZoneRenderer::edgeWidth)
        .Field("nextWidth", &SafeZoneRenderer::nextWidth)
        .Field("hiddenRange", &SafeZoneRenderer::hiddenRange);
}
