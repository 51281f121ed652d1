// Keys, mouse buttons and touches as the game reads them each frame. The host
// queues events between frames; the input phase turns them into this frame's state.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Math.h"

union SDL_Event;

namespace input {

enum class KeyCode {
    None = 0,
    A,
    B,
    C,
    D,
    E,
    F,
    G,
    H,
    I,
    J,
    K,
    L,
    M,
    N,
    O,
    P,
    Q,
    R,
    S,
    T,
    U,
    V,
    W,
    X,
    Y,
    Z,
    Alpha0,
    Alpha1,
    Alpha2,
    Alpha3,
    Alpha4,
    Alpha5,
    Alpha6,
    Alpha7,
    Alpha8,
    Alpha9,
    Space,
    Escape,
    Return,
    Backspace,
    Tab,
    Delete,
    UpArrow,
    DownArrow,
    LeftArrow,
    RightArrow,
    LeftShift,
    RightShift,
    LeftControl,
    RightControl,
    LeftAlt,
    RightAlt,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
    Count
};

// "W", "Space", "Escape", "UpArrow", "Alpha1"; None when unknown.
[[nodiscard]] KeyCode KeyFromName(std::string_view name);

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;             ///< 0 is the mouse; SDL fingers from 1
    core::Vector2 position;       ///< logical pixels, origin bottom-left
    core::Vector2 deltaPosition;  ///< since the last frame
    TouchPhase phase = TouchPhase::Began;
};

class Input {
public:
    // ---- reading, during and after the input phase ----
    [[nodiscard]] static bool GetKey(KeyCode key);      ///< held
    [[nodiscard]] static bool GetKeyDown(KeyCode key);  ///< went down this frame
    [[nodiscard]] static bool GetKeyUp(KeyCode key);    ///< went up this frame
    [[nodiscard]] static bool anyKey();
    [[nodiscard]] static bool anyKeyDown();

    // Button 0 is the left button (also touch 0), 1 the right, 2 the middle.
    [[nodiscard]] static bool GetMouseButton(int button);
    [[nodiscard]] static bool GetMouseButtonDown(int button);
    [[nodiscard]] static bool GetMouseButtonUp(int button);
    [[nodiscard]] static core::Vector3 mousePosition();

    // Active touches this frame, the mouse's left button as touch 0; ended ones are
    // listed in the frame they end.
    [[nodiscard]] static int touchCount();
    [[nodiscard]] static Touch GetTouch(int index);
    [[nodiscard]] static const std::vector<Touch>& touches();

    // ---- feeding, between frames ----
    static void QueueKey(KeyCode key, bool down);
    static void QueueMouseButton(int button, bool down, core::Vector2 position);
    static void QueueMouseMove(core::Vector2 position);
    static void QueueTouch(int fingerId, TouchPhase phase, core::Vector2 position);
    // SDL events from the window; positions already in the renderer's logical pixels
    // (Y down) for the mouse and 0..1 for fingers. `screenHeight`, `screenWidth`: the logical screen.
    static void QueueSdlEvent(const SDL_Event& event, int screenWidth, int screenHeight);

    // The input phase: applies queued events. A press and release of the same key
    // or pointer between two frames shows as down this frame and up the next.
    static void BeginFrame();
    // Adds BeginFrame to the engine's input phase.
    static core::Engine::HandlerId Attach(core::Engine& engine);
    // Forgets every state and queued event (tests, focus loss).
    static void Reset();
};

}  // namespace input
