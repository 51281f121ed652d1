// Headless host: no video, simulated time, scripted focus.
#include <chrono>
#include <thread>

#include "app/Host.h"
#include "platform/core/Clock.h"
#include "platform/core/Device.h"
#include "platform/core/Log.h"

namespace app {

// Takes one comma-separated part at a time, and one bad part fails the whole text. "30-60,90-120"
// gives {30, 60} and {90, 120}; an empty text or a trailing comma leaves an empty part, which has
// no dash and is refused.
std::optional<std::vector<std::pair<std::int64_t, std::int64_t>>> ParseSpans(const std::string& text) {
    std::vector<std::pair<std::int64_t, std::int64_t>> spans;
    size_t start = 0;
    while (start <= text.size()) {
        size_t comma = text.find(',', start);
        if (comma == std::string::npos) comma = text.size();
        std::string part = text.substr(start, comma - start);
        size_t dash = part.find('-');
        if (dash == std::string::npos || dash == 0 || dash + 1 >= part.size()) return std::nullopt;
        try {
            size_t used = 0;
            std::int64_t from = std::stoll(part.substr(0, dash), &used);
            // stoll stops at the first character it cannot use, so "3x-9" would read as 3;
            // comparing the number of characters used catches that.
            if (used != dash) return std::nullopt;
            std::string tail = part.substr(dash + 1);
            std::int64_t to = std::stoll(tail, &used);
            if (used != tail.size() || from < 0 || to <= from) return std::nullopt;
            spans.emplace_back(from, to);
        } catch (const std::exception&) {
            return std::nullopt;
        }
        start = comma + 1;
    }
    return spans;
}

SimulatedClocks::SimulatedClocks() : real(0.0, kFramesPerSecond), wall(core::SystemWallClock().UnixTime(), kFramesPerSecond) {}

void SimulatedClocks::Install(core::Engine& engine) {
    // The engine is left with this object's address, so the clocks must stay where they are for as
    // long as the engine reads time.
    engine.SetRealClock([this] { return real.Now(); });
    engine.SetWallClock(&wall);
}

void SimulatedClocks::Tick() {
    real.AdvanceFrames(1);
    wall.AdvanceFrames(1);
}

bool StartGame(core::Engine& engine, const HostOptions& options) {
    if (!engine.LoadScene(0)) return false;
    if (options.scene && *options.scene != 0) {
        // Start-up runs in scene 0 first, as it does when a player opens the game.
        engine.RunFrame(1.0f / kFramesPerSecond);
        if (options.beforeScene) options.beforeScene(*options.scene);
        return engine.LoadScene(*options.scene);
    }
    return true;
}

namespace {
bool InSpan(const std::vector<std::pair<std::int64_t, std::int64_t>>& spans, std::int64_t tick) {
    for (const auto& [from, to] : spans)
        if (tick >= from && tick < to) return true;
    return false;
}
}  // namespace

RunSummary RunHeadless(core::Engine& engine, const HostOptions& options, SimulatedClocks* clocks) {
    RunSummary summary;
    const auto wallStart = std::chrono::steady_clock::now();
    const float dt = 1.0f / kFramesPerSecond;
    const auto tickLength = std::chrono::duration<double>(1.0 / kFramesPerSecond);
    bool focused = engine.hasFocus();
    const std::int64_t frames0 = engine.frameCount();
    const std::int64_t limit = options.ticks.value_or(900);
    auto next = std::chrono::steady_clock::now();
    for (std::int64_t tick = 0; tick < limit; ++tick) {
        bool wantFocus = !InSpan(options.unfocused, tick);
        // Focus is delivered only when it changes: a span of 30-60 sends one loss at tick 30 and
        // one return at tick 60.
        if (wantFocus != focused) {
            focused = wantFocus;
            engine.DeliverFocus(focused);
        }
        // Comes before the frame, so the frame sees the new time, and outside the checks below, so
        // time also passes on held ticks.
        if (clocks) clocks->Tick();
        // Asked before focus is looked at, so the gate gets its dt on unfocused ticks too.
        bool released = !options.advertGate || options.advertGate(dt);
        if (focused && released) engine.RunFrame(dt);
        ++summary.ticks;
        if (core::CurrentDevice().QuitRequested()) break;
        if (options.realtime) {
            // Adding to the planned time, not to the present, keeps one slow frame from delaying
            // all the later ones.
            next += std::chrono::duration_cast<std::chrono::steady_clock::duration>(tickLength);
            std::this_thread::sleep_until(next);
        }
    }
    // A span may reach past the last tick; focus is given back first so that the quit does not
    // reach an unfocused engine.
    if (!focused) engine.DeliverFocus(true);
    engine.DeliverQuit();
    summary.gameFrames = engine.frameCount() - frames0;
    summary.gameSeconds = engine.time();
    summary.wallSeconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - wallStart).count();
    return summary;
}

}  // namespace app
