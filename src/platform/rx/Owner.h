// Owners that bound subscriptions and timers: a scene object or component (by
// weak handle) or a lifetime token that anything else (an entity, a scene, a
// match) can hold and end.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Object.h"
#include "platform/rx/Disposable.h"

namespace rx {

// Ends when told to or when destroyed. Whoever owns an entity or a scene keeps
// one beside it and ends it with it; what was bound to it is disposed at once.
class Lifetime {
public:
    Lifetime();
    Lifetime(const Lifetime&) = delete;
    Lifetime& operator=(const Lifetime&) = delete;
    ~Lifetime() { End(); }

    void End();
    [[nodiscard]] bool Ended() const { return state_->ended; }

    // Runs `action` when the lifetime ends (at once when it has already ended).
    void OnEnd(std::function<void()> action);
    // Disposes `item` when the lifetime ends (at once when it has already ended).
    void Add(Disposable item);

private:
    friend class Owner;
    struct State {
        bool ended = false;
        std::vector<std::function<void()>> onEnd;
        std::vector<Disposable> bound;  ///< finished ones are dropped as the list grows

        void Bind(Disposable item);
    };
    std::shared_ptr<State> state_;
};

// What a subscription or a timer belongs to. An unset owner never dies.
class Owner {
public:
    Owner() = default;
    Owner(std::nullptr_t) {}
    Owner(const core::Object* object);
    template <typename T>
    Owner(const core::Ref<T>& ref) : Owner(static_cast<const core::Object*>(ref.Get())) {
        if (!ref) dead_ = true;
    }
    Owner(const Lifetime& lifetime);

    [[nodiscard]] bool IsSet() const { return kind_ != Kind::None; }
    // False once the object is destroyed or the lifetime has ended.
    [[nodiscard]] bool Alive() const;
    // Disposes `item` when a lifetime owner ends; objects are checked instead at each use.
    void Bind(const Disposable& item) const;

private:
    enum class Kind { None, Object, Lifetime };
    Kind kind_ = Kind::None;
    bool dead_ = false;
    core::Ref<core::Object> object_;
    std::weak_ptr<Lifetime::State> lifetime_;
};

}  // namespace rx
