// Disposable handles: one-shot cancellation of a subscription or a timer, and
// the holders that dispose many at once.
#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace rx {

// A handle to something that can be stopped once. Copies share the same state;
// dropping a handle does not dispose it (a subscription nobody keeps stays live,
// as the game expects of its run-long subscriptions).
class Disposable {
public:
    Disposable() = default;
    explicit Disposable(std::function<void()> onDispose);

    // Runs the stop action the first time; later calls do nothing.
    void Dispose();
    // True once disposed; an empty handle counts as disposed.
    [[nodiscard]] bool IsDisposed() const;

    // Hands the handle to a holder that disposes it with everything else it holds.
    Disposable& AddTo(class CompositeDisposable& holder);

private:
    struct State {
        std::function<void()> onDispose;
        bool disposed = false;
    };
    std::shared_ptr<State> state_;
};

// Disposes everything it holds when disposed or destroyed; keep one as a member
// of a behaviour to end its subscriptions with it.
class CompositeDisposable {
public:
    CompositeDisposable() = default;
    CompositeDisposable(const CompositeDisposable&) = delete;
    CompositeDisposable& operator=(const CompositeDisposable&) = delete;
    ~CompositeDisposable() { Dispose(); }

    // Adding to a disposed holder disposes the item at once.
    void Add(Disposable item);
    // Disposes the held items now and keeps accepting new ones.
    void Clear();
    // Disposes the held items; from now on every added item is disposed at once.
    void Dispose();
    [[nodiscard]] bool IsDisposed() const { return disposed_; }
    [[nodiscard]] size_t size() const { return items_.size(); }

private:
    std::vector<Disposable> items_;
    bool disposed_ = false;
};

// Holds at most one item: setting a new one disposes the previous (a restartable
// timer, a toast's hide countdown).
class SerialDisposable {
public:
    SerialDisposable() = default;
    SerialDisposable(const SerialDisposable&) = delete;
    SerialDisposable& operator=(const SerialDisposable&) = delete;
    ~SerialDisposable() { Dispose(); }

    void Set(Disposable item);
    [[nodiscard]] const Disposable& Get() const { return current_; }
    void Dispose();
    [[nodiscard]] bool IsDisposed() const { return disposed_; }

private:
    Disposable current_;
    bool disposed_ = false;
};

}  // namespace rx
