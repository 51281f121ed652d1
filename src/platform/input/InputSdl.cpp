// SDL events to queued input: keys by SDL keycode, the mouse as touch 0, fingers from 1.
#include <SDL.h>

#include <map>

#include "platform/input/Input.h"

namespace input {

namespace {

// Translates SDL events into calls to the input queue, with mouse and finger positions both turned
// into pixels from the bottom-left corner. Keys and mouse buttons without a counterpart are
// dropped on the way. Fingers get small numbers from a map shared by all calls, where an entry
// lives from finger down to finger up.
KeyCode FromSdl(SDL_Keycode k) {
    // Letters, digits and function keys map by their distance from the first of the run: SDLK_c is
    // 2 after SDLK_a and gives KeyCode::C. Each run must stay unbroken and in order in KeyCode.
    if (k >= SDLK_a && k <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (k - SDLK_a));
    if (k >= SDLK_0 && k <= SDLK_9) return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (k - SDLK_0));
    if (k >= SDLK_F1 && k <= SDLK_F12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (k - SDLK_F1));
    switch (k) {
        case SDLK_SPACE:
            return KeyCode::Space;
        case SDLK_ESCAPE:
            return KeyCode::Escape;
        case SDLK_RETURN:
            return KeyCode::Return;
        case SDLK_KP_ENTER:
            return KeyCode::Return;
        case SDLK_BACKSPACE:
            return KeyCode::Backspace;
        case SDLK_TAB:
            return KeyCode::Tab;
        case SDLK_DELETE:
            return KeyCode::Delete;
        case SDLK_UP:
            return KeyCode::UpArrow;
        case SDLK_DOWN:
            return KeyCode::DownArrow;
        case SDLK_LEFT:
            return KeyCode::LeftArrow;
        case SDLK_RIGHT:
            return KeyCode::RightArrow;
        case SDLK_LSHIFT:
            return KeyCode::LeftShift;
        case SDLK_RSHIFT:
            return KeyCode::RightShift;
        case SDLK_LCTRL:
            return KeyCode::LeftControl;
        case SDLK_RCTRL:
            return KeyCode::RightControl;
        case SDLK_LALT:
            return KeyCode::LeftAlt;
        case SDLK_RALT:
            return KeyCode::RightAlt;
        default:
            return KeyCode::None;
    }
}

// SDL numbers the middle button before the right one, the game the other way round; -1 marks a
// button the game does not have.
int MouseButton(Uint8 b) {
    return b == SDL_BUTTON_LEFT ? 0 : b == SDL_BUTTON_RIGHT ? 1 : b == SDL_BUTTON_MIDDLE ? 2 : -1;
}

// SDL finger ids are arbitrary 64-bit values; the game sees small numbers from 1.
std::map<SDL_FingerID, int>& Fingers() {
    static std::map<SDL_FingerID, int> fingers;
    return fingers;
}

// Gives a new finger the lowest free number: with 1 and 2 down, lifting 1 lets the next finger be
// 1 again. Without create, an unknown finger gives -1.
int FingerNumber(SDL_FingerID id, bool create) {
    auto& f = Fingers();
    if (auto it = f.find(id); it != f.end()) return it->second;
    if (!create) return -1;
    int n = 1;
    for (bool taken = true; taken; ++n) {
        taken = false;
        for (const auto& [k, v] : f)
            if (v == n) taken = true;
        // Leaves before the loop's increment, so n is still the free number.
        if (!taken) break;
    }
    f[id] = n;
    return n;
}

}  // namespace

void Input::QueueSdlEvent(const SDL_Event& e, int w, int h) {
    // SDL counts y downwards: at a height of 600, y 100 becomes 500.
    auto mouseAt = [h](int x, int y) { return core::Vector2(static_cast<float>(x), static_cast<float>(h - y)); };
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            if (e.key.repeat) return;  // held keys stay held; repeats add nothing
            QueueKey(FromSdl(e.key.keysym.sym), e.type == SDL_KEYDOWN);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (e.button.which == SDL_TOUCH_MOUSEID) return;  // fingers arrive as fingers
            int b = MouseButton(e.button.button);
            if (b >= 0) QueueMouseButton(b, e.type == SDL_MOUSEBUTTONDOWN, mouseAt(e.button.x, e.button.y));
            break;
        }
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return;
            QueueMouseMove(mouseAt(e.motion.x, e.motion.y));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the screen: (0.25, 0.25) on 800 by 600 becomes
            // (200, 450).
            core::Vector2 pos(e.tfinger.x * static_cast<float>(w), (1.0f - e.tfinger.y) * static_cast<float>(h));
            // Only a finger down may create a number, so a motion or lift of an unknown finger is
            // ignored.
            int n = FingerNumber(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (n < 0) return;
            TouchPhase phase = e.type == SDL_FINGERDOWN ? TouchPhase::Began
                               : e.type == SDL_FINGERUP ? TouchPhase::Ended
                                                        : TouchPhase::Moved;
            QueueTouch(n, phase, pos);
            // The number is freed when the end is queued, not when it is applied. A new finger may
            // take it before the next frame; MustDefer then holds its begin back until the ended
            // touch is gone.
            if (e.type == SDL_FINGERUP) Fingers().erase(e.tfinger.fingerId);
            break;
        }
        default:
            break;
    }
}

}  // namespace input
