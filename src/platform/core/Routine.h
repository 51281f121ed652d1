// Routines: behaviour-owned coroutines that wait across frames.
//
//   core::Routine Blink(float period) {
//       core::WaitSeconds wait{period};     // a wait object can be kept and reused
//       for (;;) { Toggle(); co_await wait; }
//   }
//   StartRoutine(Blink(0.5f));
//
// A routine runs synchronously up to its first wait. Every wait lasts at least
// until the next frame's routine phase, except EndOfFrame, which resumes at the
// end of the current frame.
#pragma once

#include <coroutine>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <utility>

#include "platform/core/BlockStore.h"

namespace core {

class AsyncOperation;

enum class WaitKind : uint8_t {
    None,          ///< runnable now (only before the first resume)
    NextFrame,
    Frames,        ///< `count` frames
    EndOfFrame,
    GameSeconds,   ///< until game time reaches `due`
    RealSeconds,   ///< until real time reaches `due`
    Until,         ///< until `predicate` is true
    While,         ///< while `predicate` is true
    Operation,     ///< until `operation` is done
    Routine,       ///< until routine `routineId` has ended
};

// What a suspended routine waits for. Filled in by the awaitables.
struct WaitState {
    WaitKind kind = WaitKind::None;
    int64_t frame = 0;   ///< frame at which the wait began
    int64_t count = 0;   ///< frames to wait
    double due = 0;      ///< seconds (game or real)
    bool (*predicate)(void*) = nullptr;
    void* predicateContext = nullptr;
    std::shared_ptr<AsyncOperation> operation;
    uint64_t routineId = 0;
};

// The coroutine type a routine returns.
class Routine {
public:
    struct promise_type {
        WaitState wait;
        std::exception_ptr error;

        // Frames are reused blocks: a routine started every shot takes the frame of one that ended.
        static void* operator new(std::size_t size) { return AllocateBlock(size); }
        static void operator delete(void* frame, std::size_t size) noexcept { FreeBlock(frame, size); }

        Routine get_return_object() { return Routine{std::coroutine_handle<promise_type>::from_promise(*this)}; }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { error = std::current_exception(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept {
        if (this != &o) {
            if (handle_) handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine() {
        if (handle_) handle_.destroy();
    }

    [[nodiscard]] bool Valid() const { return static_cast<bool>(handle_); }
    // Hands the coroutine to the scheduler.
    Handle Release() { return std::exchange(handle_, {}); }

private:
    Handle handle_;
};

// A started routine. Empty when nothing was started.
class RoutineHandle {
public:
    RoutineHandle() = default;
    explicit RoutineHandle(uint64_t id) : id_(id) {}
    [[nodiscard]] uint64_t Id() const { return id_; }
    explicit operator bool() const { return id_ != 0; }
    bool operator==(const RoutineHandle&) const = default;
    // True while the routine has not ended.
    [[nodiscard]] bool Running() const;

private:
    uint64_t id_ = 0;
};

namespace detail {
inline WaitState MakeWait(WaitKind kind, int64_t frame) {
    WaitState w;
    w.kind = kind;
    w.frame = frame;
    return w;
}
int64_t CurrentFrame();
double CurrentGameTime();
double CurrentRealTime();
}  // namespace detail

struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = detail::MakeWait(WaitKind::NextFrame, detail::CurrentFrame());
    }
    void await_resume() const noexcept {}
};

struct WaitFrames {
    int frames = 1;
    bool await_ready() const noexcept { return frames <= 0; }
    void await_suspend(Routine::Handle h) const noexcept {
        WaitState w = detail::MakeWait(WaitKind::Frames, detail::CurrentFrame());
        w.count = frames;
        h.promise().wait = w;
    }
    void await_resume() const noexcept {}
};

struct EndOfFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        h.promise().wait = detail::MakeWait(WaitKind::EndOfFrame, detail::CurrentFrame());
    }
    void await_resume() const noexcept {}
};

// Game seconds: stands still while the time scale is 0.
struct WaitSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        WaitState w = detail::MakeWait(WaitKind::GameSeconds, detail::CurrentFrame());
        w.due = detail::CurrentGameTime() + seconds;
        h.promise().wait = w;
    }
    void await_resume() const noexcept {}
};

// Real seconds: runs on while the time scale is 0.
struct WaitRealSeconds {
    float seconds = 0;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept {
        WaitState w = detail::MakeWait(WaitKind::RealSeconds, detail::CurrentFrame());
        w.due = detail::CurrentRealTime() + seconds;
        h.promise().wait = w;
    }
    void await_resume() const noexcept {}
};

// Until the predicate holds, checked once per frame in the routine phase.
template <typename F>
struct WaitUntil {
    F predicate;
    explicit WaitUntil(F f) : predicate(std::move(f)) {}
    bool await_ready() { return predicate(); }
    void await_suspend(Routine::Handle h) noexcept {
        WaitState w = detail::MakeWait(WaitKind::Until, detail::CurrentFrame());
        w.predicate = [](void* p) { return static_cast<bool>((*static_cast<F*>(p))()); };
        w.predicateContext = &predicate;
        h.promise().wait = w;
    }
    void await_resume() const noexcept {}
};

template <typename F>
struct WaitWhile {
    F predicate;
    explicit WaitWhile(F f) : predicate(std::move(f)) {}
    bool await_ready() { return !predicate(); }
    void await_suspend(Routine::Handle h) noexcept {
        WaitState w = detail::MakeWait(WaitKind::While, detail::CurrentFrame());
        w.predicate = [](void* p) { return static_cast<bool>((*static_cast<F*>(p))()); };
        w.predicateContext = &predicate;
        h.promise().wait = w;
    }
    void await_resume() const noexcept {}
};

// Until an asynchronous operation (scene or resource load) is done.
// Awaiters that hold members with destructors need a constructor: GCC 12
// destroys a brace-initialised aggregate awaiter twice across a suspension.
struct WaitOperation {
    explicit WaitOperation(std::shared_ptr<AsyncOperation> op) : operation(std::move(op)) {}
    std::shared_ptr<AsyncOperation> operation;
    bool await_ready() const noexcept;
    void await_suspend(Routine::Handle h) const noexcept {
        WaitState w = detail::MakeWait(WaitKind::Operation, detail::CurrentFrame());
        w.operation = operation;
        h.promise().wait = w;
    }
    void await_resume() const noexcept {}
};

// Until another started routine has ended.
struct WaitRoutine {
    RoutineHandle routine;
    bool await_ready() const noexcept { return !routine.Running(); }
    void await_suspend(Routine::Handle h) const noexcept {
        WaitState w = detail::MakeWait(WaitKind::Routine, detail::CurrentFrame());
        w.routineId = routine.Id();
        h.promise().wait = w;
    }
    void await_resume() const noexcept {}
};

}  // namespace core
