// One-shot timers and intervals in game time (or unscaled time on request),
// bound to owners. They fire in the routine phase of the frame, after the
// routines and delayed invocations.
//
//   rx::TimerScheduler timers;   // once, beside the engine
//   hideTimer_.Set(rx::Timer(2.0f, [this] { Hide(); }, this));
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/Owner.h"

namespace rx {

enum class TimeKind {
    Game,      ///< scaled: stands still while the time scale is 0
    Unscaled,  ///< runs on whatever the time scale
};

class TimerScheduler {
public:
    // Registers with `engine`'s routine phase; the newest scheduler is the current one.
    explicit TimerScheduler(core::Engine& engine = core::Engine::Current());
    ~TimerScheduler();
    TimerScheduler(const TimerScheduler&) = delete;
    TimerScheduler& operator=(const TimerScheduler&) = delete;

    [[nodiscard]] static TimerScheduler& Current();
    [[nodiscard]] static bool HasCurrent();

    // Runs `fn` once, `seconds` from now; never in the frame it was started.
    Disposable Timer(float seconds, std::function<void()> fn, Owner owner = {}, TimeKind kind = TimeKind::Game);
    // Runs `fn(n)` (n = 0, 1, ...) every `period` seconds, the first time one
    // period from now; at most once per frame. A period of 0 means every frame.
    Disposable Interval(float period, std::function<void(int64_t)> fn, Owner owner = {},
                        TimeKind kind = TimeKind::Game);
    // As Interval, with the first run `dueSeconds` from now.
    Disposable Interval(float dueSeconds, float period, std::function<void(int64_t)> fn, Owner owner = {},
                        TimeKind kind = TimeKind::Game);

    // Timers neither fired for good nor disposed.
    [[nodiscard]] size_t activeCount() const;

    // Fires what is due; the engine calls it once per frame.
    void Tick();

private:
    struct Entry {
        uint64_t id = 0;
        double due = 0;
        double period = -1;  ///< < 0: one-shot
        TimeKind kind = TimeKind::Game;
        int64_t startFrame = 0;
        int64_t count = 0;
        Owner owner;
        std::function<void(int64_t)> fn;
        std::shared_ptr<bool> cancelled;
    };

    Disposable Add(double due, double period, std::function<void(int64_t)> fn, Owner owner, TimeKind kind);
    [[nodiscard]] double Now(TimeKind kind) const;

    core::Engine& engine_;
    core::Engine::HandlerId handler_ = 0;
    std::vector<Entry> entries_;
    std::vector<size_t> due_;  ///< scratch: the indices due this frame
    uint64_t nextId_ = 1;
    bool ticking_ = false;
    TimerScheduler* previous_ = nullptr;
};

// The current scheduler's timers; an error line and an empty handle without one.
Disposable Timer(float seconds, std::function<void()> fn, Owner owner = {}, TimeKind kind = TimeKind::Game);
Disposable Interval(float period, std::function<void(int64_t)> fn, Owner owner = {}, TimeKind kind = TimeKind::Game);

}  // namespace rx
