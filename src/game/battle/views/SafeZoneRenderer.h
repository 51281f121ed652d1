// The wilderness ground's zone look: the danger area outside the current circle and the next circle.
#pragma once

#include "platform/core/Math.h"
#include "platform/render/Drawable.h"

// Reads its own properties as the ground material's: "_KillCenter"/"_KillRange" the current
// circle, "_SafeCenter"/"_SafeRange" the next one. Paints the part of a square of `halfSize`
// round its object that lies outside the current circle, the current circle's edge, and the
// next circle as a thin ring. A range of `hiddenRange` or more draws nothing of that circle.
class SafeZoneRenderer : public render::Drawable {
public:
    float halfSize = 300.0f;  ///< half the side of the painted square, world units
    int segments = 256;
    core::Color dangerColor = core::Color(0.78f, 0.12f, 0.16f, 0.38f);
    core::Color edgeColor = core::Color(1.0f, 0.25f, 0.2f, 0.9f);
    core::Color nextColor = core::Color(1.0f, 1.0f, 1.0f, 0.85f);
    float edgeWidth = 1.2f;
    float nextWidth = 0.8f;
    float hiddenRange = 600.0f;

    void Emit(render::DrawContext& ctx) override;

    // How far from `centre` a ray in `direction` (unit, ground plane) leaves the square.
    [[nodiscard]] static float ToSquareEdge(core::Vector2 centre, core::Vector2 direction, float halfSize);

private:
    void Ring(render::DrawContext& ctx, core::Vector2 centre, float radius, float width, core::Color c);
};

void RegisterSafeZoneRendererType();
