// The renderer's debug layer: lines in the world, and rectangles and labels on the
// screen, queued by code during a frame, drawn over everything in that frame's
// render phase and then forgotten.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Math.h"
#include "platform/render/DrawList.h"

namespace render {

class Camera;

class DebugDraw {
public:
    struct WorldLine {
        core::Vector3 from, to;
        core::Color color;
    };
    // Screen items are in logical pixels from the bottom-left.
    struct ScreenBox {
        ScreenRect rect;
        core::Color color;
    };
    struct ScreenLabel {
        float x = 0, y = 0;  ///< left end of the line, vertically centred
        std::string text;
        int fontSize = 18;
        core::Color color;
    };

    static void Line(core::Vector3 from, core::Vector3 to, core::Color color);
    static void Box(ScreenRect rect, core::Color color);
    static void Label(float x, float y, std::string text, int fontSize, core::Color color);

    [[nodiscard]] static const std::vector<WorldLine>& lines();
    [[nodiscard]] static const std::vector<ScreenBox>& boxes();
    [[nodiscard]] static const std::vector<ScreenLabel>& labels();

    // Adds this frame's items to `out`: lines through `camera` (none without one) on the
    // world overlay, boxes and labels on the screen layer, above the scene's own.
    static void Emit(DrawList& out, const Camera* camera);
    // Forgets the frame's items (the render phase does this once it has drawn).
    static void Clear();

    static constexpr float kLineWidth = 2.0f;  ///< pixels
    static constexpr int kOrder = 1 << 20;     ///< above every sorting order in use
};

}  // namespace render
