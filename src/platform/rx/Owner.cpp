// Owners of subscriptions and timers.
#include "platform/rx/Owner.h"

#include <utility>

namespace rx {

// Ties subscriptions and timers to what they belong to, in two ways. A lifetime pushes: ending it
// disposes the handles bound to it, then runs its end actions. An object is polled: whoever holds
// the Owner asks Alive before using it. An Owner refers to a lifetime's state weakly, so it does
// not keep that state alive.
Lifetime::Lifetime() : state_(std::make_shared<State>()) {}

void Lifetime::End() {
    if (state_->ended) return;
    // Set before anything runs, so a nested End returns at once and late additions are not stored.
    state_->ended = true;
    // An action may bind something else to this lifetime; it then runs at once.
    auto actions = std::move(state_->onEnd);
    state_->onEnd.clear();
    auto bound = std::move(state_->bound);
    state_->bound.clear();
    for (auto& d : bound) d.Dispose();
    for (auto& a : actions)
        if (a) a();
}

void Lifetime::State::Bind(Disposable item) {
    if (ended) {
        item.Dispose();
        return;
    }
    // Subscriptions and timers come and go over a long life: sweep the finished ones.
    if (bound.size() >= 16 && bound.size() == bound.capacity())
        std::erase_if(bound, [](const Disposable& d) { return d.IsDisposed(); });
    bound.push_back(std::move(item));
}

void Lifetime::Add(Disposable item) {
    state_->Bind(std::move(item));
}

void Lifetime::OnEnd(std::function<void()> action) {
    if (state_->ended) {
        if (action) action();
        return;
    }
    state_->onEnd.push_back(std::move(action));
}

Owner::Owner(const core::Object* object) {
    kind_ = Kind::Object;
    if (!object || !object->Alive()) {
        // A null or dead object still makes a set owner that is never alive, unlike an unset
        // owner, which never dies.
        dead_ = true;
        return;
    }
    object_.Reset(const_cast<core::Object*>(object));
}

Owner::Owner(const Lifetime& lifetime) : kind_(Kind::Lifetime), lifetime_(lifetime.state_) {}

bool Owner::Alive() const {
    switch (kind_) {
        case Kind::None:
            return true;
        case Kind::Object:
            return !dead_ && object_.Get() != nullptr && object_->Alive();
        case Kind::Lifetime: {
            auto s = lifetime_.lock();
            return s && !s->ended;
        }
    }
    return false;
}

void Owner::Bind(const Disposable& item) const {
    if (kind_ != Kind::Lifetime) return;
    auto s = lifetime_.lock();
    if (!s) {
        // Copies share one state, so disposing this copy also cancels the caller's handle.
        Disposable(item).Dispose();
        return;
    }
    s->Bind(item);
}

}  // namespace rx
