// Typed text (SDL text-input events) for input fields: queued between frames,
// handed out once in the frame that follows.
#pragma once

#include <string>
#include <string_view>

union SDL_Event;

namespace input {

class TextInput {
public:
    // Between frames: UTF-8 typed by the user (the host forwards SDL_TEXTINPUT here).
    static void Queue(std::string_view utf8);
    // Takes an SDL_TEXTINPUT event; false for any other event.
    static bool QueueSdlEvent(const SDL_Event& event);
    // Moves what was queued into this frame's text; call once per frame (the input phase).
    static void BeginFrame();
    // What was typed before this frame.
    [[nodiscard]] static const std::string& frameText();
    // Asks the window for text input (an on-screen keyboard where there is one) or stops it.
    static void SetActive(bool active);
    [[nodiscard]] static bool active();
    static void Reset();
};

}  // namespace input
