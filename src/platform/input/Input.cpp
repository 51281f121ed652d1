// Frame states from queued events.
#include "platform/input/Input.h"

#include <algorithm>
#include <array>
#include <string>

namespace input {

namespace {

// Turns events queued by the host into key, button and touch state that holds for one frame. The
// queue methods only append; BeginFrame clears last frame's edges, drops ended touches, applies
// the waiting events in order and works out touch movement. An event that would reverse an edge
// already set this frame is held back with all that follow it, so readers get to see both edges.
// Queueing, stepping and reading share the single State behind S().
constexpr int kKeys = static_cast<int>(KeyCode::Count);
constexpr int kButtons = 3;

enum class EventKind { Key, Button, Move, Touch };

// One shape for all event kinds. Key and button codes are range-checked before queueing, so
// MustDefer and Apply index the arrays without a check.
struct Event {
    EventKind kind;
    int code;  ///< key, button or finger
    bool down = false;
    TouchPhase phase = TouchPhase::Began;
    core::Vector2 position;
};

struct State {
    // held lasts from frame to frame; downNow and upNow are edges, true only in the frame of the
    // change.
    std::array<bool, kKeys> held{}, downNow{}, upNow{};
    std::array<bool, kButtons> buttonHeld{}, buttonDown{}, buttonUp{};
    core::Vector2 mouse;
    std::vector<Touch> touches;
    std::vector<core::Vector2> lastPositions;  ///< parallel to touches: position at the end of last frame
    std::vector<Event> queue;
    // Events held back by the last BeginFrame; they run before anything in queue.
    std::vector<Event> deferred;
};

State& S() {
    static State state;
    return state;
}

// The pointer goes into the touches vector, so adding or erasing a touch makes it invalid.
Touch* FindTouch(int id) {
    for (Touch& t : S().touches)
        if (t.fingerId == id) return &t;
    return nullptr;
}

void TouchEvent(int id, TouchPhase phase, core::Vector2 pos) {
    State& s = S();
    Touch* t = FindTouch(id);
    if (phase == TouchPhase::Began) {
        if (t) return;  // a second begin of a live touch changes nothing
        s.touches.push_back({id, pos, {}, TouchPhase::Began});
        // Pushed together with the touch, because both vectors are read with the same index.
        s.lastPositions.push_back(pos);
        return;
    }
    // A move or end for a finger with no live touch is dropped.
    if (!t) return;
    t->position = pos;
    if (phase == TouchPhase::Ended || phase == TouchPhase::Canceled)
        t->phase = phase;
    else if (t->phase != TouchPhase::Began)
        t->phase = TouchPhase::Moved;
}

// True when this event must wait for the next frame: its key or pointer already
// changed direction this frame.
bool MustDefer(const Event& e) {
    State& s = S();
    switch (e.kind) {
        case EventKind::Key:
            // A press waits if the key went up this frame, a release if it went down. Down, up,
            // down queued together therefore take three frames: down, then up, then down.
            return e.down ? s.upNow[e.code] : s.downNow[e.code];
        case EventKind::Button:
            return e.down ? s.buttonUp[e.code] : s.buttonDown[e.code];
        case EventKind::Touch: {
            Touch* t = FindTouch(e.code);
            if (e.phase == TouchPhase::Began) return t != nullptr;  // ended this frame, begins again next
            // Holding back the end lets readers see the touch as Began for one frame.
            return t && t->phase == TouchPhase::Began &&
                   (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled);
        }
        case EventKind::Move:
            // A move never starts the waiting, but it still waits behind an earlier event that
            // does.
            return false;
    }
    return false;
}

void Apply(const Event& e) {
    State& s = S();
    switch (e.kind) {
        case EventKind::Key:
            // The edge is set only when the held state changes, so a second down of a held key
            // gives no new press.
            if (e.down && !s.held[e.code]) s.downNow[e.code] = true;
            if (!e.down && s.held[e.code]) s.upNow[e.code] = true;
            s.held[e.code] = e.down;
            break;
        case EventKind::Button:
            // A button event carries its own position, so the mouse is right even when no move
            // came before it.
            s.mouse = e.position;
            if (e.down && !s.buttonHeld[e.code]) s.buttonDown[e.code] = true;
            if (!e.down && s.buttonHeld[e.code]) s.buttonUp[e.code] = true;
            s.buttonHeld[e.code] = e.down;
            // The left button is touch 0.
            if (e.code == 0) TouchEvent(0, e.down ? TouchPhase::Began : TouchPhase::Ended, e.position);
            break;
        case EventKind::Move:
            s.mouse = e.position;
            // Moving the mouse with the left button up changes only the mouse position and makes
            // no touch.
            if (s.buttonHeld[0]) TouchEvent(0, TouchPhase::Moved, e.position);
            break;
        case EventKind::Touch:
            TouchEvent(e.code, e.phase, e.position);
            break;
    }
}

bool ValidKey(KeyCode k) {
    return k != KeyCode::None && static_cast<int>(k) > 0 && static_cast<int>(k) < kKeys;
}

}  // namespace

KeyCode KeyFromName(std::string_view name) {
    // The position in this table is the KeyCode value, so the names must keep the enum's order;
    // the assertion below checks only their number.
    static const char* const kNames[] = {"None",       "A",           "B",
                                         "C",          "D",           "E",
                                         "F",          "G",           "H",
                                         "I",          "J",           "K",
                                         "L",          "M",           "N",
                                         "O",          "P",           "Q",
                                         "R",          "S",           "T",
                                         "U",          "V",           "W",
                                         "X",          "Y",           "Z",
                                         "Alpha0",     "Alpha1",      "Alpha2",
                                         "Alpha3",     "Alpha4",      "Alpha5",
                                         "Alpha6",     "Alpha7",      "Alpha8",
                                         "Alpha9",     "Space",       "Escape",
                                         "Return",     "Backspace",   "Tab",
                                         "Delete",     "UpArrow",     "DownArrow",
                                         "LeftArrow",  "RightArrow",  "LeftShift",
                                         "RightShift", "LeftControl", "RightControl",
                                         "LeftAlt",    "RightAlt",    "F1",
                                         "F2",         "F3",          "F4",
                                         "F5",         "F6",          "F7",
                                         "F8",         "F9",          "F10",
                                         "F11",        "F12"};
    static_assert(std::size(kNames) == kKeys);
    // Starts after "None", which ends in the same result as an unknown name. The comparison is
    // case-sensitive.
    for (int i = 1; i < kKeys; ++i)
        if (name == kNames[i]) return static_cast<KeyCode>(i);
    return KeyCode::None;
}

bool Input::GetKey(KeyCode key) {
    return ValidKey(key) && S().held[static_cast<int>(key)];
}
bool Input::GetKeyDown(KeyCode key) {
    return ValidKey(key) && S().downNow[static_cast<int>(key)];
}
bool Input::GetKeyUp(KeyCode key) {
    return ValidKey(key) && S().upNow[static_cast<int>(key)];
}
// Mouse buttons count as keys here and in anyKeyDown; finger touches do not.
bool Input::anyKey() {
    const State& s = S();
    return std::any_of(s.held.begin(), s.held.end(), [](bool b) { return b; }) ||
           std::any_of(s.buttonHeld.begin(), s.buttonHeld.end(), [](bool b) { return b; });
}
bool Input::anyKeyDown() {
    const State& s = S();
    return std::any_of(s.downNow.begin(), s.downNow.end(), [](bool b) { return b; }) ||
           std::any_of(s.buttonDown.begin(), s.buttonDown.end(), [](bool b) { return b; });
}

bool Input::GetMouseButton(int b) {
    return b >= 0 && b < kButtons && S().buttonHeld[b];
}
bool Input::GetMouseButtonDown(int b) {
    return b >= 0 && b < kButtons && S().buttonDown[b];
}
bool Input::GetMouseButtonUp(int b) {
    return b >= 0 && b < kButtons && S().buttonUp[b];
}
core::Vector3 Input::mousePosition() {
    return core::Vector3(S().mouse.x, S().mouse.y, 0);
}

int Input::touchCount() {
    return static_cast<int>(S().touches.size());
}
// An index out of range gives a default Touch, which looks like finger 0 in Began; compare with
// touchCount to tell them apart.
Touch Input::GetTouch(int index) {
    const auto& t = S().touches;
    return index >= 0 && index < static_cast<int>(t.size()) ? t[index] : Touch{};
}
// Refers to the live list, which the next BeginFrame or Reset changes.
const std::vector<Touch>& Input::touches() {
    return S().touches;
}

// Nothing is visible to readers until BeginFrame applies the event. KeyCode::None is dropped here,
// so unmapped keys can be passed in.
void Input::QueueKey(KeyCode key, bool down) {
    if (ValidKey(key)) S().queue.push_back({EventKind::Key, static_cast<int>(key), down, TouchPhase::Began, {}});
}
void Input::QueueMouseButton(int button, bool down, core::Vector2 position) {
    if (button >= 0 && button < kButtons)
        S().queue.push_back({EventKind::Button, button, down, TouchPhase::Began, position});
}
void Input::QueueMouseMove(core::Vector2 position) {
    S().queue.push_back({EventKind::Move, 0, false, TouchPhase::Moved, position});
}
void Input::QueueTouch(int fingerId, TouchPhase phase, core::Vector2 position) {
    S().queue.push_back({EventKind::Touch, fingerId, false, phase, position});
}

void Input::BeginFrame() {
    State& s = S();
    // The edges must be cleared before any event is applied: MustDefer reads them, and old ones
    // would hold events back again.
    s.downNow.fill(false);
    s.upNow.fill(false);
    s.buttonDown.fill(false);
    s.buttonUp.fill(false);
    // Touches that ended last frame are gone; the rest start the frame still.
    for (size_t i = 0; i < s.touches.size();) {
        Touch& t = s.touches[i];
        if (t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled) {
            // Erasing moves the next touch into slot i, so the loop goes on without advancing.
            s.touches.erase(s.touches.begin() + static_cast<long>(i));
            s.lastPositions.erase(s.lastPositions.begin() + static_cast<long>(i));
            continue;
        }
        t.phase = TouchPhase::Stationary;
        // The base for this frame's delta: from (10, 10), moves to (14, 10) and then (20, 10) give
        // one delta of (10, 0).
        s.lastPositions[i] = t.position;
        ++i;
    }
    std::vector<Event> events;
    // The swap empties deferred before the loop below starts to refill it, and puts the older
    // events ahead of the new ones.
    events.swap(s.deferred);
    events.insert(events.end(), s.queue.begin(), s.queue.end());
    s.queue.clear();
    bool deferring = false;
    for (const Event& e : events) {
        // Once one event waits, all later ones wait too, so order is kept.
        if (deferring || MustDefer(e)) {
            deferring = true;
            s.deferred.push_back(e);
            continue;
        }
        Apply(e);
    }
    for (size_t i = 0; i < s.touches.size(); ++i) {
        Touch& t = s.touches[i];
        // Movement in the frame a touch begins is never reported as a delta: begun at (5, 5) and
        // moved to (8, 5), it has position (8, 5), which is also the base for the next frame.
        t.deltaPosition = t.phase == TouchPhase::Began ? core::Vector2() : t.position - s.lastPositions[i];
        // Moves that end where the frame started count as standing still.
        if (t.phase == TouchPhase::Moved && t.deltaPosition.SqrMagnitude() == 0) t.phase = TouchPhase::Stationary;
    }
}

core::Engine::HandlerId Input::Attach(core::Engine& engine) {
    return engine.AddPhaseHandler(core::Phase::Input, "input", [] { BeginFrame(); });
}

// Edges, touches and deferred events go too. A key that was held reads as up without an up edge,
// and its later release gives none either.
void Input::Reset() {
    S() = State{};
}

}  // namespace input
