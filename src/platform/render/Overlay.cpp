// Overlay rectangles, labels and the advert stand-in's panel.
#include "platform/render/Overlay.h"

#include <cmath>
#include <string>

#include "platform/render/Camera.h"
#include "platform/render/Text.h"

namespace render {

// Appends screen-layer quads to a draw list: plain rectangles, text labels, and an advert panel
// composed of both. Every rectangle or label is its own Begin and End pair, and the panel passes
// rising order numbers, from 0 for the dimming to 3 for the close mark.
void AddRect(DrawList& list, const ScreenRect& r, core::Color c, int order) {
    list.Begin(DrawLayer::Screen, order);
    uint32_t a = list.AddVertex(r.x, r.y, c), b = list.AddVertex(r.x, r.y + r.height, c),
             d = list.AddVertex(r.x + r.width, r.y + r.height, c), e = list.AddVertex(r.x + r.width, r.y, c);
    list.AddQuad(a, b, d, e);
    list.End();
}

ScreenRect AddLabel(DrawList& list, std::string_view text, int pixelSize, core::Vector2 centre, core::Color c,
                    int order) {
    auto image = Fonts::Instance().Rasterize(text, pixelSize);
    if (!image) return {};
    float w = static_cast<float>(image->width()), h = static_cast<float>(image->height());
    // The corner is rounded to whole pixels: centre 100 with width 25 gives 87.5, so the label
    // starts at 88.
    ScreenRect r{std::round(centre.x - w * 0.5f), std::round(centre.y - h * 0.5f), w, h};
    list.Begin(DrawLayer::Screen, order, 0, image);
    // The v coordinate runs against y: 1 at r.y and 0 at r.y + h.
    uint32_t a = list.AddVertex(r.x, r.y, c, 0, 1), b = list.AddVertex(r.x, r.y + h, c, 0, 0),
             d = list.AddVertex(r.x + w, r.y + h, c, 1, 0), e = list.AddVertex(r.x + w, r.y, c, 1, 1);
    list.AddQuad(a, b, d, e);
    list.End();
    return r;
}

AdvertOverlayLayout DrawAdvertOverlay(DrawList& list, std::string_view title, float secondsLeft) {
    const float W = static_cast<float>(Screen::width()), H = static_cast<float>(Screen::height());
    AdvertOverlayLayout out;
    AddRect(list, {0, 0, W, H}, core::Color(0, 0, 0, 0.6f), 0);
    out.panel = {W * 0.2f, H * 0.2f, W * 0.6f, H * 0.6f};
    AddRect(list, out.panel, core::Color(0.12f, 0.13f, 0.16f, 0.95f), 1);
    // At a height of 1080, u is 1.5 and the title is 60 pixels high.
    const float u = H / 720.0f;  // text grows with the logical screen
    core::Vector2 centre(out.panel.x + out.panel.width * 0.5f, out.panel.y + out.panel.height * 0.5f);
    out.title = AddLabel(list, title, static_cast<int>(40 * u), {centre.x, out.panel.y + out.panel.height - 60 * u},
                         core::Color::White(), 2);
    // 2.1 seconds shows 3, and 0 shows only once the time is up; fmax holds negative times at 0.
    int whole = static_cast<int>(std::ceil(std::fmax(secondsLeft, 0.0f)));
    out.countdown =
        AddLabel(list, std::to_string(whole), static_cast<int>(96 * u), centre, core::Color(1, 0.85f, 0.3f), 2);
    // A square of 48 units, inset 16 (64 - 48) from two panel edges.
    ScreenRect button{out.panel.x + out.panel.width - 64 * u, out.panel.y + out.panel.height - 64 * u, 48 * u, 48 * u};
    AddRect(list, button, core::Color(0.35f, 0.36f, 0.4f), 2);
    out.close = button;
    AddLabel(list, "\xC3\x97", static_cast<int>(36 * u),
             {button.x + button.width * 0.5f, button.y + button.height * 0.5f}, core::Color::White(), 3);
    return out;
}

}  // namespace render
