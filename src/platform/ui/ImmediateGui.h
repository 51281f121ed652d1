// The immediate-mode GUI: buttons and text fields placed by rectangles from an
// `OnGui` hook each frame, drawn on the renderer's debug layer. Rectangles count
// logical pixels from the top-left corner of the screen, y downwards.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/render/DrawList.h"

namespace ui {

struct GuiRect {
    float x = 0, y = 0, width = 0, height = 0;
    [[nodiscard]] bool Contains(float px, float py) const {
        return px >= x && px <= x + width && py >= y && py <= y + height;
    }
    bool operator==(const GuiRect&) const = default;
};

class Gui {
public:
    // Draws on the repaint event; true on that event when the pointer went up over the button this frame.
    static bool Button(const core::GuiEvent& event, GuiRect rect, std::string_view label);
    // One line of text: a press on the field takes the keyboard, a press elsewhere lets it go; while it
    // has it, typed text goes in (control characters and bytes that are not UTF-8 dropped, at most
    // `maxLength` characters) and Backspace takes the last character out. Returns the edited text.
    static std::string TextField(const core::GuiEvent& event, GuiRect rect, std::string text,
                                 std::size_t maxLength = 64);

    // The pointer in GUI coordinates.
    static void PointerPosition(float& x, float& y);
    // A GUI rectangle in the renderer's screen rectangle (bottom-left origin).
    [[nodiscard]] static render::ScreenRect ToScreen(GuiRect rect);
    [[nodiscard]] static bool HasKeyboard(GuiRect rect);
    static void ResetForTests();

    static constexpr int kFontSize = 18;
};

}  // namespace ui
