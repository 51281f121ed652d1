/*
 * Replays drags given on the command line as queued mouse events. The flag's check and apply both
 * go through the same parser, so a drag that reaches the list has a valid frame range and two
 * points. Attach then hooks a handler into the engine, which compares the engine's frame count
 * with each stored drag and queues a press, a move or a release. A drag from frame 10 to 14
 * presses in 10, moves in 11 to 14 and releases in 15.
 */
#include "app/ScriptedDrags.h"

#include <charconv>
#include <string_view>

#include "platform/input/Input.h"

namespace app {

namespace {

// The whole text must be one number from 1 up. The end check turns away "12x", where parsing stops
// early; empty text and a value too big for 64 bits come back as errors.
std::optional<std::int64_t> Frame(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
    return value;
}

std::optional<float> Number(std::string_view text) {
    float value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (text.empty() || error != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<core::Vector2> Point(std::string_view text) {
    const std::size_t comma = text.find(',');
    if (comma == std::string_view::npos) return std::nullopt;
    const std::optional<float> x = Number(text.substr(0, comma));
    const std::optional<float> y = Number(text.substr(comma + 1));
    if (!x || !y) return std::nullopt;
    return core::Vector2{*x, *y};
}

}  // namespace

std::optional<ScriptedDrag> ParseDrag(const std::string& text) {
    const std::string_view all(text);
    const std::size_t first = all.find(':');
    // Without a first colon, npos is passed on as it is; searching from npos + 1 would wrap round
    // to 0.
    const std::size_t second = first == std::string_view::npos ? first : all.find(':', first + 1);
    if (second == std::string_view::npos) return std::nullopt;
    const std::string_view frames = all.substr(0, first);
    const std::size_t dash = frames.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const std::optional<std::int64_t> from = Frame(frames.substr(0, dash));
    const std::optional<std::int64_t> to = Frame(frames.substr(dash + 1));
    const std::optional<core::Vector2> start = Point(all.substr(first + 1, second - first - 1));
    const std::optional<core::Vector2> end = Point(all.substr(second + 1));
    // TO must be strictly after FROM, which also keeps the division in DragPointAt away from zero.
    if (!from || !to || *to <= *from || !start || !end) return std::nullopt;
    return ScriptedDrag{*from, *to, *start, *end};
}

// Frames outside the range are clamped to the nearer end, so the last move lands exactly on the
// end point without rounding. From x 0 to 100 over frames 10 to 14, frame 11 gives t = 0.25 and x
// = 25.
core::Vector2 DragPointAt(const ScriptedDrag& drag, std::int64_t frame) {
    if (frame <= drag.from) return drag.start;
    if (frame >= drag.to) return drag.end;
    const float t = static_cast<float>(frame - drag.from) / static_cast<float>(drag.to - drag.from);
    return drag.start + (drag.end - drag.start) * t;
}

void RegisterDragFlag(core::FlagRegistry& registry, std::vector<ScriptedDrag>* slot) {
    core::FlagSpec spec;
    spec.name = "--drag";
    spec.kind = core::FlagKind::String;
    spec.valueName = "FROM-TO:X1,Y1:X2,Y2";
    spec.help =
        "press the mouse at X1,Y1 in frame FROM, move it held in a straight line to X2,Y2 by frame TO and let go in "
        "the next (logical pixels, origin bottom-left; repeatable)";
    spec.check = [](const core::FlagValue& v) -> std::optional<std::string> {
        const std::string& text = std::get<std::string>(v);
        if (ParseDrag(text)) return std::nullopt;
        return "expected FROM-TO:X1,Y1:X2,Y2 with frames from 1, FROM before TO, got \"" + text + "\"";
    };
    // The result is dereferenced untested, so this relies on the check above having accepted the
    // same text.
    spec.apply = [slot](const core::FlagValue& v) { slot->push_back(*ParseDrag(std::get<std::string>(v))); };
    registry.Add(std::move(spec));
}

DragScript::~DragScript() {
    // Only the address is compared before the engine is used, so an engine that is no longer
    // current is left untouched.
    if (engine_ && core::Engine::HasCurrent() && &core::Engine::Current() == engine_)
        engine_->RemovePhaseHandler(handler_);
}

void DragScript::Attach(core::Engine& engine) {
    // An empty list or a second call registers nothing, so there is at most one handler to remove.
    if (drags_.empty() || engine_) return;
    engine_ = &engine;
    // The messages phase comes just before input, so each step lands in its own frame.
    handler_ = engine.AddPhaseHandler(core::Phase::Messages, "scripted drags", [this] { Run(engine_->frameCount()); });
}

void DragScript::Run(std::int64_t frame) {
    for (const ScriptedDrag& drag : drags_) {
        if (frame == drag.from) {
            input::Input::QueueMouseButton(0, true, drag.start);
        } else if (frame > drag.from && frame <= drag.to) {
            input::Input::QueueMouseMove(DragPointAt(drag, frame));
        } else if (frame == drag.to + 1) {
            input::Input::QueueMouseButton(0, false, drag.end);
        }
    }
}

}  // namespace app
