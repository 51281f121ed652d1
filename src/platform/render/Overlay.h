// Drawing straight into a draw list in logical screen pixels: rectangles and
// labels for overlays the host puts over the game (the advert stand-in's).
#pragma once

#include <string_view>

#include "platform/core/Math.h"
#include "platform/render/DrawList.h"

namespace render {

void AddRect(DrawList& list, const ScreenRect& rect, core::Color color, int order = 0);
// A label centred on `centre`; returns where its pixels went (empty when nothing drew).
ScreenRect AddLabel(DrawList& list, std::string_view text, int pixelSize, core::Vector2 centre, core::Color color,
                    int order = 0);

// What the advert overlay put where, for hit checks and tests.
struct AdvertOverlayLayout {
    ScreenRect panel, title, countdown, close;
};
// Dims the last game frame and shows a panel with the title, the whole seconds
// left (rounded up) and a close mark, sized to the logical screen.
AdvertOverlayLayout DrawAdvertOverlay(DrawList& list, std::string_view title, float secondsLeft);

}  // namespace render
