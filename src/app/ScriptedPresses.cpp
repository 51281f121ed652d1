/*
 * Turns key presses given on the command line into queued key events. The parser serves both the
 * flag's check and its apply, and the handler that Attach registers walks the stored presses in
 * each messages phase. A press is two events, down in its first frame and up in the frame after
 * its last, with nothing queued in between.
 */
#include "app/ScriptedPresses.h"

#include <charconv>

namespace app {

namespace {

std::optional<std::int64_t> Frame(std::string_view text) {
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size() || value < 1) return std::nullopt;
    return value;
}

}  // namespace

// With no dash, substr(0, npos) is the whole frame part and the second frame copies the first.
// "5:W" is therefore held for frame 5 and goes up in 6, while "5-8:W" goes up in 9. An unknown key
// name comes back as None and is refused.
std::optional<ScriptedPress> ParsePress(const std::string& text) {
    const std::size_t colon = text.find(':');
    if (colon == std::string::npos) return std::nullopt;
    const std::string_view frames(text.data(), colon);
    const std::size_t dash = frames.find('-');
    std::optional<std::int64_t> from = Frame(frames.substr(0, dash));
    std::optional<std::int64_t> to = dash == std::string_view::npos ? from : Frame(frames.substr(dash + 1));
    const input::KeyCode key = input::KeyFromName(std::string_view(text).substr(colon + 1));
    if (!from || !to || *to < *from || key == input::KeyCode::None) return std::nullopt;
    return ScriptedPress{*from, *to, key};
}

void RegisterPressFlag(core::FlagRegistry& registry, std::vector<ScriptedPress>* slot) {
    core::FlagSpec spec;
    spec.name = "--press";
    spec.kind = core::FlagKind::String;
    spec.valueName = "FRAME[-FRAME]:KEY";
    spec.help = "hold the key KEY (W, Space, ...) from frame FRAME to the second FRAME, or for one frame (repeatable)";
    spec.check = [](const core::FlagValue& v) -> std::optional<std::string> {
        const std::string& text = std::get<std::string>(v);
        if (ParsePress(text)) return std::nullopt;
        return "expected FRAME[-FRAME]:KEY with frames from 1 and a known key name, got \"" + text + "\"";
    };
    // Dereferences without a test, so the check must have passed this text first.
    spec.apply = [slot](const core::FlagValue& v) { slot->push_back(*ParsePress(std::get<std::string>(v))); };
    registry.Add(std::move(spec));
}

PressScript::~PressScript() {
    if (engine_ && core::Engine::HasCurrent() && &core::Engine::Current() == engine_)
        engine_->RemovePhaseHandler(handler_);
}

void PressScript::Attach(core::Engine& engine) {
    // Does nothing for an empty list or when already attached; engine_ stays null in the first
    // case, which the destructor reads as nothing to remove.
    if (presses_.empty() || engine_) return;
    engine_ = &engine;
    // The messages phase comes just before input, so the key changes in this frame.
    handler_ =
        engine.AddPhaseHandler(core::Phase::Messages, "scripted presses", [this] { Run(engine_->frameCount()); });
}

void PressScript::Run(std::int64_t frame) {
    for (const ScriptedPress& press : presses_) {
        // Since the last frame is not before the first, one press cannot go down and up in the
        // same frame.
        if (press.from == frame) input::Input::QueueKey(press.key, true);
        if (press.to + 1 == frame) input::Input::QueueKey(press.key, false);
    }
}

}  // namespace app
