// Timer scheduling on the engine's routine phase.
#include "platform/rx/Timers.h"

#include <algorithm>

#include "platform/core/Log.h"

namespace rx {

namespace {
// Keeps timers in a list that Tick walks when the engine's routine phase calls the handler
// registered by the constructor. Add queues an entry and returns a handle that shares only a
// cancelled flag with it. Tick picks the entries that are due, runs them by due time and then
// erases the finished ones. The free functions forward to the current scheduler, and a new
// scheduler remembers the one it replaced.
TimerScheduler* current = nullptr;
}

TimerScheduler::TimerScheduler(core::Engine& engine) : engine_(engine), previous_(current) {
    // Registered late in the phase: routines and delayed invocations run first.
    handler_ = engine_.AddPhaseHandler(
        core::Phase::Routines, "rx timers", [this] { Tick(); }, 100);
    current = this;
}

TimerScheduler::~TimerScheduler() {
    // Compares addresses first, so nothing is called on an engine that is no longer the current
    // one.
    if (core::Engine::HasCurrent() && &core::Engine::Current() == &engine_) engine_.RemovePhaseHandler(handler_);
    if (current == this) current = previous_;
}

TimerScheduler& TimerScheduler::Current() {
    // Callers must check HasCurrent first: the pointer is null while no scheduler exists.
    return *current;
}
bool TimerScheduler::HasCurrent() {
    return current != nullptr;
}

double TimerScheduler::Now(TimeKind kind) const {
    return kind == TimeKind::Game ? engine_.time() : engine_.unscaledTime();
}

Disposable TimerScheduler::Add(double due, double period, std::function<void(int64_t)> fn, Owner owner, TimeKind kind) {
    if (owner.IsSet() && !owner.Alive()) return {};
    Entry e;
    e.id = nextId_++;
    e.due = due;
    e.period = period;
    e.kind = kind;
    e.startFrame = engine_.frameCount();
    e.owner = std::move(owner);
    e.fn = std::move(fn);
    e.cancelled = std::make_shared<bool>(false);
    std::weak_ptr<bool> flag = e.cancelled;
    Disposable handle([flag] {
        // Only marks the entry; Tick erases it later. The weak flag lets a handle outlive its
        // timer harmlessly.
        if (auto f = flag.lock()) *f = true;
    });
    e.owner.Bind(handle);
    entries_.push_back(std::move(e));
    return handle;
}

Disposable TimerScheduler::Timer(float seconds, std::function<void()> fn, Owner owner, TimeKind kind) {
    auto once = [f = std::move(fn)](int64_t) {
        if (f) f();
    };
    // The period of -1 marks a one-shot. A negative delay counts as 0, which still waits for a
    // later frame.
    return Add(Now(kind) + std::max(0.0f, seconds), -1, std::move(once), std::move(owner), kind);
}

Disposable TimerScheduler::Interval(float period, std::function<void(int64_t)> fn, Owner owner, TimeKind kind) {
    return Interval(period, period, std::move(fn), std::move(owner), kind);
}

Disposable TimerScheduler::Interval(float dueSeconds, float period, std::function<void(int64_t)> fn, Owner owner,
                                    TimeKind kind) {
    // Clamping the period keeps a negative one from being taken for a one-shot.
    return Add(Now(kind) + std::max(0.0f, dueSeconds), std::max(0.0f, period), std::move(fn), std::move(owner), kind);
}

size_t TimerScheduler::activeCount() const {
    size_t n = 0;
    for (const auto& e : entries_) n += !*e.cancelled && e.owner.Alive();
    return n;
}

void TimerScheduler::Tick() {
    // A callback that calls Tick gets nothing: a nested pass would overwrite due_ and erase
    // entries the outer loop still indexes.
    if (ticking_) return;
    ticking_ = true;
    const int64_t frame = engine_.frameCount();
    const double gameNow = engine_.time(), realNow = engine_.unscaledTime();

    // Timers started while these run wait for a later frame (they are appended past `n`).
    due_.clear();
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        const Entry& e = entries_[i];
        if (*e.cancelled || e.startFrame >= frame) continue;
        if (e.due <= (e.kind == TimeKind::Game ? gameNow : realNow)) due_.push_back(i);
    }
    // Earliest first; equal times in the order they were started (the index is that order).
    // A total order, so the unstable sort is deterministic and needs no buffer.
    std::sort(due_.begin(), due_.end(), [this](size_t a, size_t b) {
        return entries_[a].due != entries_[b].due ? entries_[a].due < entries_[b].due : a < b;
    });

    for (size_t k = 0; k < due_.size(); ++k) {
        const size_t i = due_[k];
        // A callback earlier in this pass may have cancelled this one.
        if (*entries_[i].cancelled) continue;
        if (!entries_[i].owner.Alive()) {
            *entries_[i].cancelled = true;
            continue;
        }
        const bool repeating = entries_[i].period >= 0;
        const int64_t count = entries_[i].count++;
        if (repeating) {
            // Counts from the old due time, not from now, so late frames cause no drift: due 1.0
            // with period 0.5, run at 1.2, is next due at 1.5. After a long frame ending at 2.6 it
            // runs once per frame, moving to 2.0, 2.5 and 3.0, until it has caught up. A period of
            // 0 leaves it due every frame.
            entries_[i].due += entries_[i].period;
        } else {
            *entries_[i].cancelled = true;  // spent before it runs, so it cannot fire twice
        }
        // Moved out for the call: the callback may start timers and grow the list.
        auto fn = std::move(entries_[i].fn);
        std::shared_ptr<bool> cancelled = entries_[i].cancelled;
        try {
            fn(count);
        } catch (const std::exception& ex) {
            core::ErrorChannel::Report(core::Str("exception in a timer callback: ", ex.what()));
        } catch (...) {
            core::ErrorChannel::Report("exception in a timer callback: unknown exception");
        }
        // Looked up by index again because the list may have been reallocated. An interval
        // cancelled by its own callback does not get its function back.
        if (repeating && !*cancelled) entries_[i].fn = std::move(fn);
    }
    // Erasing waits until here because due_ holds indices into the list.
    std::erase_if(entries_, [](const Entry& e) { return *e.cancelled || !e.owner.Alive(); });
    ticking_ = false;
}

Disposable Timer(float seconds, std::function<void()> fn, Owner owner, TimeKind kind) {
    if (!TimerScheduler::HasCurrent()) {
        core::ErrorChannel::Report("rx: a timer was started with no timer scheduler running");
        return {};
    }
    return TimerScheduler::Current().Timer(seconds, std::move(fn), std::move(owner), kind);
}

Disposable Interval(float period, std::function<void(int64_t)> fn, Owner owner, TimeKind kind) {
    if (!TimerScheduler::HasCurrent()) {
        core::ErrorChannel::Report("rx: an interval was started with no timer scheduler running");
        return {};
    }
    return TimerScheduler::Current().Interval(period, std::move(fn), std::move(owner), kind);
}

}  // namespace rx
