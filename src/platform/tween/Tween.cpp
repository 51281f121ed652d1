// Tween timelines, sequences and the tween engine module.
#include "platform/tween/Tween.h"

#include <algorithm>
#include <cmath>

#include "platform/core/BlockStore.h"
#include "platform/core/Log.h"

namespace tween {

namespace detail {

namespace {
constexpr double kEndless = 1e15;
constexpr int kMaxLoopSteps = 4096;  ///< loop wraps handled in one step; more means a near-zero duration
}  // namespace

void RunCallback(const std::function<void()>& fn, const char* what) noexcept {
    if (!fn) return;
    try {
        fn();
    } catch (const std::exception& e) {
        core::ErrorChannel::Report(core::Str("exception in a tween ", what, " callback: ", e.what()));
    } catch (...) {
        core::ErrorChannel::Report(core::Str("exception in a tween ", what, " callback: unknown exception"));
    }
}

double TweenCore::TotalDuration() const {
    if (Infinite()) return kEndless;
    return static_cast<double>(delay) + static_cast<double>(duration) * loops;
}

void TweenCore::Locate(double inner, int& loop, float& t) const {
    if (duration <= 0) {
        loop = Infinite() ? 0 : std::max(0, loops - 1);
        t = 1.0f;
        return;
    }
    const double d = duration;
    const double k = std::floor(inner / d);
    if (!Infinite() && k >= loops) {
        loop = loops - 1;
        t = 1.0f;
        return;
    }
    loop = static_cast<int>(std::min(k, 2.0e9));
    t = static_cast<float>((inner - k * d) / d);
}

void TweenCore::GotoPosition(double pos) {
    if (killed) return;
    if (pos < 0) pos = 0;
    if (!startupDone && pos >= delay) {
        startupDone = true;
        Startup();  // may settle the length (sequences)
        RunCallback(onStart, "start");
        if (killed) return;
    }
    const double total = TotalDuration();
    if (pos > total) pos = total;
    const double prev = position;
    position = pos;
    if (pos < delay) {
        // Moved back into the delay (a sequence rewinding): show the start again.
        if (startupDone && prev >= delay) {
            ShowStart();
            lastLoop_ = 0;
        }
        complete = false;
        return;
    }
    int loop = 0;
    float t = 0;
    Locate(pos - delay, loop, t);
    const int prevLoop = lastLoop_;
    if (loop != prevLoop) OnLoopChange(prevLoop, loop);
    lastLoop_ = loop;
    const bool backwards = loopType == LoopType::Yoyo && (loop % 2) == 1;
    Apply(loop, backwards ? 1.0f - t : t);
    RunCallback(onUpdate, "update");
    if (killed) return;
    for (int i = prevLoop; i < loop && i - prevLoop < kMaxLoopSteps; ++i) {
        RunCallback(onStepComplete, "step");
        if (killed) return;
    }
    const bool finished = !Infinite() && pos >= total;
    if (finished && !complete) {
        complete = true;
        RunCallback(onStepComplete, "step");
        if (killed) return;
        RunCallback(onComplete, "completion");
    } else if (!finished) {
        complete = false;
    }
}

void TweenCore::CompleteNow() {
    if (killed || complete) return;
    if (!TargetAlive()) {  // never touch a destroyed target
        killed = true;
        return;
    }
    if (!Infinite()) {
        GotoPosition(TotalDuration());
        return;
    }
    // Endless: the end of the loop it is in.
    GotoPosition(delay + (static_cast<double>(lastLoop_) + 1.0) * duration - 1e-9);
    if (killed) return;
    Apply(lastLoop_, (loopType == LoopType::Yoyo && lastLoop_ % 2 == 1) ? 0.0f : 1.0f);
    complete = true;
    RunCallback(onComplete, "completion");
}

void TweenCore::RestartNow(bool includeDelay) {
    if (killed) return;
    if (!TargetAlive()) {
        killed = true;
        return;
    }
    if (startupDone) ShowStart();
    lastLoop_ = 0;
    complete = false;
    paused = false;
    position = includeDelay ? 0.0 : static_cast<double>(delay);
}

// Runs `fn` when its delay is over.
class CallCore final : public TweenCore {
public:
    [[nodiscard]] bool TargetAlive() const override { return true; }
    [[nodiscard]] bool HasTarget(const void*) const override { return false; }

protected:
    void Apply(int, float) override {}
};

// Tweens and callbacks placed on one timeline.
class SequenceCore final : public TweenCore {
public:
    struct Item {
        double start = 0;
        std::shared_ptr<TweenCore> tween;  ///< null for a callback
        std::function<void()> callback;
    };
    std::vector<Item> items;  ///< by start time, then by insertion
    double lastStart = 0;     ///< where Join places the next tween
    double end = 0;           ///< the end so far: where Append places the next tween
    double cursor = -1;       ///< timeline position inside the current loop; -1 before anything

    void Place(Item item) {
        auto at = std::upper_bound(items.begin(), items.end(), item.start,
                                   [](double s, const Item& i) { return s < i.start; });
        double itemEnd = item.tween ? item.start + item.tween->TotalDuration() : item.start;
        items.insert(at, std::move(item));
        end = std::max(end, itemEnd);
        duration = static_cast<float>(end);
    }
    void Extend(double seconds) {
        end += seconds;
        duration = static_cast<float>(end);
    }

    [[nodiscard]] bool TargetAlive() const override {
        for (const auto& i : items)
            if (i.tween && !i.tween->TargetAlive()) return false;
        return true;
    }
    [[nodiscard]] bool HasTarget(const void* id) const override {
        for (const auto& i : items)
            if (i.tween && i.tween->HasTarget(id)) return true;
        return false;
    }

protected:
    void Startup() override {
        // Settle the length now: a tween's loops or delay may have changed after it was placed.
        for (const auto& i : items)
            if (i.tween) end = std::max(end, i.start + i.tween->TotalDuration());
        duration = static_cast<float>(end);
    }
    void Apply(int, float t) override { MoveTo(t >= 1.0f ? end : static_cast<double>(t) * end); }
    void ShowStart() override {
        MoveTo(0);
        Rewind();
    }

    void OnLoopChange(int from, int to) override {
        if (to < from) {  // a restart: back to the beginning
            MoveTo(0);
            Rewind();
            return;
        }
        for (int loop = from; loop < to && loop - from < kMaxLoopSteps; ++loop) {
            const bool backwards = loopType == LoopType::Yoyo && loop % 2 == 1;
            MoveTo(backwards ? 0.0 : end);
            if (loopType != LoopType::Yoyo) Rewind();
        }
    }

private:
    void Rewind() {
        for (auto it = items.rbegin(); it != items.rend(); ++it)
            if (it->tween && it->tween->startupDone) it->tween->GotoPosition(0);
        cursor = -1;
    }

    void MoveTo(double target) {
        if (target >= cursor) {
            for (auto& i : items) {
                if (i.start > target) break;
                if (i.tween) {
                    const double local = std::min(target - i.start, i.tween->TotalDuration());
                    if (local != i.tween->position) i.tween->GotoPosition(local);
                } else if (cursor < i.start) {
                    RunCallback(i.callback, "sequence");
                }
                if (killed) return;
            }
        } else {
            for (auto it = items.rbegin(); it != items.rend(); ++it) {
                if (!it->tween || !it->tween->startupDone) continue;
                const double local = std::clamp(target - it->start, 0.0, it->tween->TotalDuration());
                if (local != it->tween->position) it->tween->GotoPosition(local);
                if (killed) return;
            }
        }
        cursor = target;
    }
};

}  // namespace detail

// ---------------------------------------------------------------- handle

namespace {
std::shared_ptr<detail::TweenCore> Live(const std::weak_ptr<detail::TweenCore>& w) {
    auto c = w.lock();
    return c && !c->killed ? c : nullptr;
}
}  // namespace

Tween& Tween::SetEase(Ease ease) {
    if (auto c = Live(core_)) c->ease = ease;
    return *this;
}
Tween& Tween::SetDelay(float seconds) {
    if (auto c = Live(core_)) c->delay = std::max(0.0f, seconds);
    return *this;
}
Tween& Tween::SetLoops(int count, LoopType type) {
    if (auto c = Live(core_)) {
        if (c->nested && count < 0) {
            core::ErrorChannel::Report("tween: a tween inside a sequence cannot loop for ever; it plays once");
            count = 1;
        }
        c->loops = count < 0 ? -1 : std::max(1, count);
        c->loopType = type;
    }
    return *this;
}
Tween& Tween::SetIgnoreTimeScale(bool ignore) {
    if (auto c = Live(core_)) c->ignoreTimeScale = ignore;
    return *this;
}
Tween& Tween::SetAutoKill(bool autoKill) {
    if (auto c = Live(core_)) c->autoKill = autoKill;
    return *this;
}
Tween& Tween::SetRelative(bool relative) {
    if (auto c = Live(core_)) c->relative = relative;
    return *this;
}
Tween& Tween::OnStart(std::function<void()> fn) {
    if (auto c = Live(core_)) c->onStart = std::move(fn);
    return *this;
}
Tween& Tween::OnUpdate(std::function<void()> fn) {
    if (auto c = Live(core_)) c->onUpdate = std::move(fn);
    return *this;
}
Tween& Tween::OnStepComplete(std::function<void()> fn) {
    if (auto c = Live(core_)) c->onStepComplete = std::move(fn);
    return *this;
}
Tween& Tween::OnComplete(std::function<void()> fn) {
    if (auto c = Live(core_)) c->onComplete = std::move(fn);
    return *this;
}

void Tween::Kill(bool complete) {
    auto c = Live(core_);
    if (!c) return;
    if (c->nested) {
        core::ErrorChannel::Report("tween: a tween inside a sequence is killed with its sequence");
        return;
    }
    if (complete) c->CompleteNow();
    c->killed = true;
}

void Tween::Complete() {
    auto c = Live(core_);
    if (!c || c->nested) return;
    c->CompleteNow();
    if (c->complete && c->autoKill) c->killed = true;
}

void Tween::Pause() {
    if (auto c = Live(core_)) c->paused = true;
}
void Tween::Play() {
    if (auto c = Live(core_)) c->paused = false;
}
void Tween::Restart(bool includeDelay) {
    auto c = Live(core_);
    if (c && !c->nested) c->RestartNow(includeDelay);
}

bool Tween::IsActive() const {
    return Live(core_) != nullptr;
}
bool Tween::IsPlaying() const {
    auto c = Live(core_);
    return c && !c->paused && !c->complete;
}
bool Tween::IsComplete() const {
    auto c = Live(core_);
    return c && c->complete;
}
float Tween::Duration(bool includeLoops) const {
    auto c = Live(core_);
    if (!c) return 0;
    if (!includeLoops) return c->duration;
    return c->Infinite() ? INFINITY : c->duration * static_cast<float>(c->loops);
}
float Tween::Elapsed() const {
    auto c = Live(core_);
    if (!c) return 0;
    return static_cast<float>(std::max(0.0, c->position - c->delay));
}

// ---------------------------------------------------------------- sequence

namespace {
detail::SequenceCore* Building(const std::weak_ptr<detail::TweenCore>& w) {
    auto c = Live(w);
    if (!c) return nullptr;
    auto* s = static_cast<detail::SequenceCore*>(c.get());
    if (s->startupDone) {
        core::ErrorChannel::Report("tween: a sequence cannot change once it has started");
        return nullptr;
    }
    return s;
}

std::shared_ptr<detail::TweenCore> Adoptable(const Tween& t) {
    auto c = t.core();
    if (!c || c->killed) {
        core::ErrorChannel::Report("tween: a killed tween cannot join a sequence");
        return nullptr;
    }
    if (c->nested || c->startupDone) {
        core::ErrorChannel::Report("tween: only a new tween that is in no other sequence can join a sequence");
        return nullptr;
    }
    if (c->Infinite()) {
        core::ErrorChannel::Report("tween: a tween inside a sequence cannot loop for ever; it plays once");
        c->loops = 1;
    }
    c->nested = true;
    return c;
}
}  // namespace

Sequence& Sequence::Append(const Tween& t) {
    if (auto* s = Building(core_))
        if (auto c = Adoptable(t)) {
            s->lastStart = s->end;
            s->Place({s->end, std::move(c), {}});
        }
    return *this;
}

Sequence& Sequence::Join(const Tween& t) {
    if (auto* s = Building(core_))
        if (auto c = Adoptable(t)) s->Place({s->lastStart, std::move(c), {}});
    return *this;
}

Sequence& Sequence::Insert(float time, const Tween& t) {
    if (auto* s = Building(core_))
        if (auto c = Adoptable(t)) {
            s->lastStart = std::max(0.0f, time);
            s->Place({s->lastStart, std::move(c), {}});
        }
    return *this;
}

Sequence& Sequence::AppendInterval(float seconds) {
    if (auto* s = Building(core_)) s->Extend(std::max(0.0f, seconds));
    return *this;
}

Sequence& Sequence::AppendCallback(std::function<void()> fn) {
    if (auto* s = Building(core_)) s->Place({s->end, nullptr, std::move(fn)});
    return *this;
}

Sequence& Sequence::InsertCallback(float time, std::function<void()> fn) {
    if (auto* s = Building(core_)) s->Place({std::max(0.0f, time), nullptr, std::move(fn)});
    return *this;
}

// ---------------------------------------------------------------- engine

namespace {
TweenEngine* current = nullptr;
}

TweenEngine::TweenEngine(core::Engine& engine) : engine_(engine), previous_(current) {
    handler_ = engine_.AddPhaseHandler(core::Phase::Tweens, "tweens", [this] { Tick(); });
    current = this;
}

TweenEngine::~TweenEngine() {
    if (core::Engine::HasCurrent() && &core::Engine::Current() == &engine_) engine_.RemovePhaseHandler(handler_);
    if (current == this) current = previous_;
}

TweenEngine& TweenEngine::Current() {
    return *current;
}
bool TweenEngine::HasCurrent() {
    return current != nullptr;
}

Tween TweenEngine::Add(std::shared_ptr<detail::TweenCore> tween) {
    tween->createdFrame = engine_.frameCount();
    tweens_.push_back(tween);
    return Tween(tween);
}

int TweenEngine::Kill(const void* target, bool complete) {
    if (!target) return 0;
    int n = 0;
    // By index: a completion callback may start new tweens.
    for (size_t i = 0; i < tweens_.size(); ++i) {
        auto t = tweens_[i];
        if (t->killed || t->nested || !t->HasTarget(target)) continue;
        if (complete) t->CompleteNow();
        t->killed = true;
        ++n;
    }
    if (!ticking_) std::erase_if(tweens_, [](const auto& t) { return t->killed || t->nested; });
    return n;
}

int TweenEngine::KillAll(bool complete) {
    int n = 0;
    for (size_t i = 0; i < tweens_.size(); ++i) {
        auto t = tweens_[i];
        if (t->killed || t->nested) continue;
        if (complete) t->CompleteNow();
        t->killed = true;
        ++n;
    }
    if (!ticking_) std::erase_if(tweens_, [](const auto& t) { return t->killed || t->nested; });
    return n;
}

bool TweenEngine::IsTweening(const void* target) const {
    for (const auto& t : tweens_)
        if (!t->killed && !t->nested && !t->complete && !t->paused && t->TargetAlive() && t->HasTarget(target))
            return true;
    return false;
}

size_t TweenEngine::activeCount() const {
    size_t n = 0;
    for (const auto& t : tweens_) n += !t->killed && !t->nested;
    return n;
}

void TweenEngine::Tick() {
    if (ticking_) return;
    ticking_ = true;
    const double dt = engine_.deltaTime(), udt = engine_.unscaledDeltaTime();
    // Tweens made during this pass start in the next frame.
    const size_t n = tweens_.size();
    for (size_t i = 0; i < n; ++i) {
        std::shared_ptr<detail::TweenCore> t = tweens_[i];  // a copy: callbacks may grow the list
        if (t->killed || t->nested) continue;
        if (!t->TargetAlive()) {
            t->killed = true;
            continue;
        }
        if (t->paused || t->complete) continue;
        const double step = t->ignoreTimeScale ? udt : dt;
        try {
            t->GotoPosition(std::max(0.0, t->position) + step);
        } catch (const std::exception& e) {
            core::ErrorChannel::Report(core::Str("exception in a tween: ", e.what()));
            t->killed = true;
        } catch (...) {
            core::ErrorChannel::Report("exception in a tween: unknown exception");
            t->killed = true;
        }
        if (t->complete && t->autoKill) t->killed = true;
    }
    std::erase_if(tweens_, [](const auto& t) { return t->killed || t->nested; });
    ticking_ = false;
}

// ---------------------------------------------------------------- free functions

namespace {
TweenEngine* Engine(const char* what) {
    if (!TweenEngine::HasCurrent()) {
        core::ErrorChannel::Report(core::Str("tween: ", what, " with no tween engine running"));
        return nullptr;
    }
    return &TweenEngine::Current();
}
}  // namespace

Sequence NewSequence() {
    auto* e = Engine("a sequence was made");
    auto core = std::allocate_shared<detail::SequenceCore>(core::BlockAllocator<detail::SequenceCore>{});
    if (!e) return Sequence{};
    Tween t = e->Add(core);
    return Sequence(t.core());
}

Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale) {
    auto* e = Engine("a delayed call was made");
    if (!e) return {};
    auto core = std::allocate_shared<detail::CallCore>(core::BlockAllocator<detail::CallCore>{});
    core->delay = std::max(0.0f, delay);
    core->onComplete = std::move(fn);
    core->ignoreTimeScale = ignoreTimeScale;
    return e->Add(core);
}

int Kill(const void* target, bool complete) {
    return TweenEngine::HasCurrent() ? TweenEngine::Current().Kill(target, complete) : 0;
}
int KillAll(bool complete) {
    return TweenEngine::HasCurrent() ? TweenEngine::Current().KillAll(complete) : 0;
}
bool IsTweening(const void* target) {
    return TweenEngine::HasCurrent() && TweenEngine::Current().IsTweening(target);
}

}  // namespace tween
