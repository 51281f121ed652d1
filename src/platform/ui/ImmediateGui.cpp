/*
 * Draws buttons and text fields and works out their results in the same call, on the repaint
 * event; on other events a button returns false and a field hands its text back unchanged. The
 * pointer is flipped to a top-left origin for hit tests, and rectangles are flipped to a
 * bottom-left origin for drawing. The state kept between calls is the rectangle of the focused
 * field, so the caller stores the text and passes it in again each frame.
 */
#include "platform/ui/ImmediateGui.h"

#include <optional>

#include "platform/core/Utf8.h"
#include "platform/input/Input.h"
#include "platform/input/TextInput.h"
#include "platform/render/Camera.h"
#include "platform/render/DebugDraw.h"

namespace ui {

namespace {
// Fields have no id. Focus is matched by equality of all four floats, so a field that moves or
// resizes loses the keyboard, and two fields with one rectangle share it.
std::optional<GuiRect> g_keyboard;  // the field that has the keyboard

const core::Color kFace(0.82f, 0.82f, 0.82f, 0.9f);
const core::Color kFaceHot(0.95f, 0.95f, 0.95f, 0.95f);
const core::Color kField(0.12f, 0.12f, 0.12f, 0.9f);
const core::Color kEdge(0.3f, 0.3f, 0.3f, 1.0f);
const core::Color kFocusEdge(0.35f, 0.6f, 1.0f, 1.0f);

void Frame(GuiRect rect, core::Color edge, core::Color face) {
    render::ScreenRect r = Gui::ToScreen(rect);
    render::DebugDraw::Box(r, edge);
    // Inset by 2 on each side, hence 4 off each dimension, which leaves a 2-pixel rim in the edge
    // colour.
    render::DebugDraw::Box({r.x + 2, r.y + 2, r.width - 4, r.height - 4}, face);
}
}  // namespace

void Gui::PointerPosition(float& x, float& y) {
    core::Vector3 p = input::Input::mousePosition();
    x = p.x;
    y = static_cast<float>(render::Screen::height()) - p.y;
}

render::ScreenRect Gui::ToScreen(GuiRect rect) {
    // The flipped y is that of the bottom edge: on a screen 600 high, y 10 and height 30 give 600
    // - 10 - 30 = 560.
    return {rect.x, static_cast<float>(render::Screen::height()) - rect.y - rect.height, rect.width, rect.height};
}

bool Gui::HasKeyboard(GuiRect rect) {
    return g_keyboard && *g_keyboard == rect;
}

void Gui::ResetForTests() {
    g_keyboard.reset();
}

bool Gui::Button(const core::GuiEvent& event, GuiRect rect, std::string_view label) {
    if (event.type != core::GuiEventType::Repaint) return false;
    float px = 0, py = 0;
    PointerPosition(px, py);
    const bool over = rect.Contains(px, py);
    Frame(rect, kEdge, over && input::Input::GetMouseButton(0) ? kFaceHot : kFace);
    if (!label.empty()) {
        std::string text(label);
        // Centred: the label's width is known only once drawn, so a rough em estimate places it.
        const float estimate = static_cast<float>(core::utf8::Count(text)) * kFontSize * 0.55f;
        render::ScreenRect r = ToScreen(rect);
        render::DebugDraw::Label(r.x + (r.width - estimate) * 0.5f, r.y + r.height * 0.5f, std::move(text), kFontSize,
                                 core::Color(0.05f, 0.05f, 0.05f, 1));
    }
    return over && input::Input::GetMouseButtonUp(0);
}

std::string Gui::TextField(const core::GuiEvent& event, GuiRect rect, std::string text, std::size_t maxLength) {
    if (event.type != core::GuiEventType::Repaint) return text;
    float px = 0, py = 0;
    PointerPosition(px, py);
    // Handled before the focus test, so a field pressed now takes this frame's text. A field gives
    // up its own claim and no other's, so it does not matter whether the old or the new field is
    // called first.
    if (input::Input::GetMouseButtonDown(0)) {
        if (rect.Contains(px, py))
            g_keyboard = rect;
        else if (HasKeyboard(rect))
            g_keyboard.reset();
    }
    const bool focused = HasKeyboard(rect);
    if (focused) {
        for (char32_t cp : core::utf8::Decode(input::TextInput::frameText())) {
            if (cp < 0x20 || cp == 0x7F || cp == core::utf8::kReplacement) continue;
            // Tested before each append, so text passed in over the limit is not cut but cannot
            // grow.
            if (core::utf8::Count(text) >= maxLength) break;
            core::utf8::Append(text, cp);
        }
        if (input::Input::GetKeyDown(input::KeyCode::Backspace) && !text.empty()) core::utf8::PopBack(text);
    }
    Frame(rect, focused ? kFocusEdge : kEdge, kField);
    render::ScreenRect r = ToScreen(rect);
    if (!text.empty())
        render::DebugDraw::Label(r.x + 6, r.y + r.height - kFontSize, text, kFontSize, core::Color(1, 1, 1, 1));
    return text;
}

}  // namespace ui
