// Owners of subscriptions and timers.
#include "platform/rx/Owner.h"

#include <utility>

namespace rx {

Lifetime::Lifetime() : state_(std::make_shared<State>()) {}

void Lifetime::End() {
    if (state_->ended) return;
    state_->ended = true;
    // An action may bind something else to this lifetime; it then runs at once.
    auto actions = std::move(state_->onEnd);
    state_->onEnd.clear();
    for (auto& a : actions)
        if (a) a();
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

void Owner::OnEnd(std::function<void()> action) const {
    if (kind_ != Kind::Lifetime) return;
    auto s = lifetime_.lock();
    if (!s || s->ended) {
        if (action) action();
        return;
    }
    s->onEnd.push_back(std::move(action));
}

}  // namespace rx
