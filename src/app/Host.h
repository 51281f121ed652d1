// The two hosts that drive the engine's fixed 30 Hz frame: a window and a headless run.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/Clock.h"
#include "platform/core/Engine.h"

namespace app {

inline constexpr int kFramesPerSecond = 30;

struct HostOptions {
    bool realtime = false;                 ///< headless: pace frames in real time
    std::optional<std::int64_t> ticks;     ///< host ticks to run; unlimited when unset (window)
    std::optional<int> scene;              ///< loaded after start-up, which always runs scene 0
    // Runs just before that scene loads: the game sets up what the menu would have (the mode).
    std::function<void(int scene)> beforeScene;
    // Headless: host ticks [from, to) during which the window "has no focus".
    std::vector<std::pair<std::int64_t, std::int64_t>> unfocused;
    int screenWidth = 1280, screenHeight = 720;
    // Asked once per host tick with the tick's real length: false while an advert
    // holds the game (no game frame then). Unset: never held.
    std::function<bool(float)> advertGate;
};

struct RunSummary {
    std::int64_t ticks = 0;        ///< host ticks, paused ones included
    std::int64_t gameFrames = 0;   ///< frames the engine ran
    double gameSeconds = 0;        ///< game time reached (scaled)
    double wallSeconds = 0;        ///< real time the run took
};

// Headless time: real and wall clocks that advance 1/30 s per host tick, so a
// run is repeatable. The wall clock starts at the machine's time.
struct SimulatedClocks {
    SimulatedClocks();
    void Install(core::Engine& engine);
    void Tick();

    core::ManualRealtimeClock real;
    core::ManualWallClock wall;
};

// Parses "FROM-TO[,FROM-TO...]"; nullopt on anything malformed.
[[nodiscard]] std::optional<std::vector<std::pair<std::int64_t, std::int64_t>>> ParseSpans(const std::string& text);

// Scene 0 (start-up), then the requested scene after the first frame. False when
// either scene cannot be built (the reason is already on the error channel): a
// start that fails is a failed run, not an empty world.
[[nodiscard]] bool StartGame(core::Engine& engine, const HostOptions& options);

// Frames as fast as possible (or in real time), with scripted focus changes.
// Simulated real and wall time advance 1/30 s per tick, focused or not.
RunSummary RunHeadless(core::Engine& engine, const HostOptions& options, SimulatedClocks* clocks);

// An SDL window showing the logical screen scaled to fit. Returns the exit status.
int RunWindow(core::Engine& engine, const HostOptions& options, RunSummary& summary);

}  // namespace app
