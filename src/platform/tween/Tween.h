// Tweens and sequences: the timeline (delay, loops, easing), callbacks, kill,
// and the engine module that advances them once per frame in the tween phase.
//
//   tween::TweenEngine tweens;   // once, beside the engine
//   tween::Scale(panel, 1.2f, 0.2f).SetEase(tween::Ease::OutBack).OnComplete([] { ... });
//   tween::Sequence s = tween::NewSequence();
//   s.Append(tween::Scale(panel, 1.2f, 0.25f)).Append(tween::Scale(panel, 0.0f, 0.25f)).AppendCallback(done);
//
// A tween starts in the first tween phase that begins after it was made, so
// options set right after creation apply from the start. Start values are read
// when the tween starts playing (after its delay; inside a sequence, when the
// sequence reaches it). A tween whose target object is destroyed is killed
// silently; its callbacks never run.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/Object.h"
#include "platform/tween/Ease.h"

namespace tween {

enum class LoopType {
    Restart,      ///< every loop starts over from the start value
    Yoyo,         ///< odd loops play backwards
    Incremental,  ///< every loop continues from where the last ended (value tweens; sequences restart)
};

// What a tween animates: an identity for kill-by-target, and optionally the
// engine object whose destruction kills the tween.
struct Target {
    const void* id = nullptr;
    core::Ref<core::Object> object;
    bool hasObject = false;

    Target() = default;
    static Target Of(core::Object* o) {
        Target t;
        t.id = o;
        t.object.Reset(o);
        t.hasObject = o != nullptr;
        return t;
    }
    static Target Id(const void* id) {
        Target t;
        t.id = id;
        return t;
    }
    [[nodiscard]] bool Alive() const { return !hasObject || object.Get() != nullptr; }
};

class TweenEngine;
class Sequence;

namespace detail {

// The shared timeline of value tweens, sequences and delayed calls.
class TweenCore {
public:
    virtual ~TweenCore() = default;

    // ---- options ----
    float duration = 0;  ///< seconds per loop
    float delay = 0;
    int loops = 1;  ///< -1: for ever
    LoopType loopType = LoopType::Restart;
    Ease ease = kDefaultEase;
    bool ignoreTimeScale = false;
    bool autoKill = true;
    bool relative = false;
    std::function<void()> onStart, onUpdate, onStepComplete, onComplete;

    // ---- state ----
    bool killed = false;
    bool paused = false;
    bool nested = false;  ///< owned by a sequence, advanced by it
    bool complete = false;
    bool startupDone = false;
    double position = -1;  ///< seconds since start, delay included; -1 before the first step
    int64_t createdFrame = 0;

    [[nodiscard]] bool Infinite() const { return loops < 0; }
    // Delay and every loop; a large number for endless tweens.
    [[nodiscard]] double TotalDuration() const;

    // Moves the timeline to `pos` (delay included), applying values and running callbacks.
    void GotoPosition(double pos);
    // Jumps to the end and runs the completion callback (endless tweens: the end of this loop).
    void CompleteNow();
    // Back to the start values, playing again.
    void RestartNow(bool includeDelay);

    [[nodiscard]] virtual bool TargetAlive() const = 0;
    [[nodiscard]] virtual bool HasTarget(const void* id) const = 0;

protected:
    // Reads start values; called once, when the tween first starts playing.
    virtual void Startup() {}
    // Sets the values for linear progress `t` (0..1) within loop `loop`.
    virtual void Apply(int loop, float t) = 0;
    // Shows the start values again (a restart, or a rewind into the delay).
    virtual void ShowStart() { Apply(0, 0.0f); }
    // Called when the loop index moves from `from` to `to`; sequences rewind their children here.
    virtual void OnLoopChange(int /*from*/, int /*to*/) {}
    friend class tween::TweenEngine;
    friend class tween::Sequence;

private:
    void Locate(double inner, int& loop, float& t) const;
    int lastLoop_ = 0;
};

void RunCallback(const std::function<void()>& fn, const char* what) noexcept;

}  // namespace detail

// A handle to a tween. Copies refer to the same tween; a handle to a killed
// tween is inert (every call does nothing, queries answer as for a dead tween).
class Tween {
public:
    Tween() = default;
    explicit Tween(std::shared_ptr<detail::TweenCore> core) : core_(core) {}

    Tween& SetEase(Ease ease);
    Tween& SetDelay(float seconds);
    // `count` loops (1 plays once; -1 for ever).
    Tween& SetLoops(int count, LoopType type = LoopType::Restart);
    // Unscaled time: plays on while the time scale is 0.
    Tween& SetIgnoreTimeScale(bool ignore = true);
    // false keeps the tween after it completes, so that it can be restarted.
    Tween& SetAutoKill(bool autoKill);
    // The end value is an offset from the start value.
    Tween& SetRelative(bool relative = true);

    Tween& OnStart(std::function<void()> fn);
    Tween& OnUpdate(std::function<void()> fn);
    Tween& OnStepComplete(std::function<void()> fn);
    Tween& OnComplete(std::function<void()> fn);

    // Stops the tween for good; with `complete`, first jumps to the end and runs its completion callback.
    void Kill(bool complete = false);
    // Jumps to the end and completes (kept afterwards only when auto-kill is off).
    void Complete();
    void Pause();
    void Play();
    // From the start values again (the start values read at the first start are kept).
    void Restart(bool includeDelay = true);

    [[nodiscard]] bool IsActive() const;   ///< not killed
    [[nodiscard]] bool IsPlaying() const;  ///< active, not paused and not complete
    [[nodiscard]] bool IsComplete() const;
    [[nodiscard]] float Duration(bool includeLoops = true) const;
    // Seconds played, delay excluded.
    [[nodiscard]] float Elapsed() const;
    explicit operator bool() const { return IsActive(); }

    [[nodiscard]] std::shared_ptr<detail::TweenCore> core() const { return core_.lock(); }

protected:
    std::weak_ptr<detail::TweenCore> core_;
};

// A tween made of tweens and callbacks placed on one timeline. Build it in the
// frame it was made; it plays from the next tween phase.
class Sequence : public Tween {
public:
    Sequence() = default;
    explicit Sequence(std::shared_ptr<detail::TweenCore> core) : Tween(std::move(core)) {}

    // After everything so far.
    Sequence& Append(const Tween& t);
    // At the same start time as the last appended or inserted tween.
    Sequence& Join(const Tween& t);
    // At `time` seconds from the sequence's start.
    Sequence& Insert(float time, const Tween& t);
    Sequence& AppendInterval(float seconds);
    Sequence& AppendCallback(std::function<void()> fn);
    Sequence& InsertCallback(float time, std::function<void()> fn);
};

// The engine module: owns the running tweens and advances them in the tween phase.
class TweenEngine {
public:
    explicit TweenEngine(core::Engine& engine = core::Engine::Current());
    ~TweenEngine();
    TweenEngine(const TweenEngine&) = delete;
    TweenEngine& operator=(const TweenEngine&) = delete;

    [[nodiscard]] static TweenEngine& Current();
    [[nodiscard]] static bool HasCurrent();

    Tween Add(std::shared_ptr<detail::TweenCore> tween);

    // Kills every tween animating `target` (sequences holding one included); returns how many.
    int Kill(const void* target, bool complete = false);
    int KillAll(bool complete = false);
    [[nodiscard]] bool IsTweening(const void* target) const;
    [[nodiscard]] size_t activeCount() const;

    // Advances every tween by the frame's time; the engine calls it once per frame.
    void Tick();

private:
    core::Engine& engine_;
    core::Engine::HandlerId handler_ = 0;
    std::vector<std::shared_ptr<detail::TweenCore>> tweens_;
    bool ticking_ = false;
    TweenEngine* previous_ = nullptr;
};

// ---- free functions over the current engine ----
[[nodiscard]] Sequence NewSequence();
// Runs `fn` after `delay` seconds (a tween of its own, killable like any other).
Tween DelayedCall(float delay, std::function<void()> fn, bool ignoreTimeScale = false);
int Kill(const void* target, bool complete = false);
int KillAll(bool complete = false);
[[nodiscard]] bool IsTweening(const void* target);

}  // namespace tween
