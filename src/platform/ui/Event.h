// Listener lists of the widgets (click, value changed, move): add, remove, remove
// all, and an invoke that reaches every listener present when it began.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "platform/core/Engine.h"

namespace ui {

using ListenerId = uint64_t;

template <typename... Args>
class Event {
public:
    using Callback = std::function<void(Args...)>;

    ListenerId AddListener(Callback callback) {
        auto entry = std::make_shared<Entry>();
        entry->id = ++nextId_;
        entry->callback = std::move(callback);
        entries_.push_back(std::move(entry));
        return nextId_;
    }
    // False when no listener has that id (already removed).
    bool RemoveListener(ListenerId id) {
        for (auto it = entries_.begin(); it != entries_.end(); ++it)
            if ((*it)->id == id) {
                entries_.erase(it);
                return true;
            }
        return false;
    }
    void RemoveAllListeners() { entries_.clear(); }
    [[nodiscard]] size_t listenerCount() const { return entries_.size(); }

    // Listeners added during the call wait for the next one; listeners removed during
    // it still hear this one. A listener that throws is reported and the rest still run.
    void Invoke(Args... args) const {
        if (entries_.empty()) return;
        std::vector<std::shared_ptr<Entry>> snapshot = entries_;
        for (const auto& e : snapshot) {
            if (core::Engine::HasCurrent())
                core::Engine::Current().Guard(nullptr, "a user-interface listener", [&] { e->callback(args...); });
            else
                e->callback(args...);
        }
    }

private:
    struct Entry {
        ListenerId id = 0;
        Callback callback;
    };
    std::vector<std::shared_ptr<Entry>> entries_;
    ListenerId nextId_ = 0;
};

}  // namespace ui
