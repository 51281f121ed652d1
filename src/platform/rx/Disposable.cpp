// Disposable handles and holders.
#include "platform/rx/Disposable.h"

#include <utility>

namespace rx {

Disposable::Disposable(std::function<void()> onDispose) : state_(std::make_shared<State>()) {
    state_->onDispose = std::move(onDispose);
}

void Disposable::Dispose() {
    if (!state_ || state_->disposed) return;
    state_->disposed = true;
    // Moved out first: the action may drop the last other copy of this state.
    auto action = std::move(state_->onDispose);
    state_->onDispose = nullptr;
    if (action) action();
}

bool Disposable::IsDisposed() const {
    return !state_ || state_->disposed;
}

Disposable& Disposable::AddTo(CompositeDisposable& holder) {
    holder.Add(*this);
    return *this;
}

void CompositeDisposable::Add(Disposable item) {
    if (disposed_) {
        item.Dispose();
        return;
    }
    // Drop handles that are already finished so a long-lived holder stays small.
    if (items_.size() >= 16 && items_.size() == items_.capacity()) {
        std::erase_if(items_, [](const Disposable& d) { return d.IsDisposed(); });
    }
    items_.push_back(std::move(item));
}

void CompositeDisposable::Clear() {
    // Disposing may add to this holder (a handler that subscribes again): take the list first.
    std::vector<Disposable> items;
    items.swap(items_);
    for (auto& d : items) d.Dispose();
}

void CompositeDisposable::Dispose() {
    disposed_ = true;
    Clear();
}

void SerialDisposable::Set(Disposable item) {
    if (disposed_) {
        item.Dispose();
        return;
    }
    Disposable old = std::exchange(current_, std::move(item));
    old.Dispose();
}

void SerialDisposable::Dispose() {
    disposed_ = true;
    Disposable old = std::exchange(current_, Disposable{});
    old.Dispose();
}

}  // namespace rx
