// A multicast event: handlers run in subscription order from a snapshot, dispatch allocates nothing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

#include "platform/ecs/Error.h"

namespace ecs {

using HandlerId = std::uint64_t;  ///< 0 is never a valid id

template <typename... Args>
class Event {
public:
    using Handler = std::function<void(Args...)>;

    Event() = default;
    Event(const Event&) = delete;
    Event& operator=(const Event&) = delete;

    // A handler added while the event is being raised first runs on the next raise.
    HandlerId Subscribe(Handler handler) {
        const HandlerId id = ++lastId_;
        if (raising_ > 0) {
            pending_.push_back(Slot{id, true, std::move(handler)});
        } else {
            slots_.push_back(Slot{id, true, std::move(handler)});
        }
        return id;
    }

    // A handler removed during a raise is skipped for the rest of it.
    bool Unsubscribe(HandlerId id) {
        for (std::size_t i = 0; i < slots_.size(); ++i) {
            if (slots_[i].id == id && slots_[i].alive) {
                if (raising_ > 0) {
                    slots_[i].alive = false;
                    ++dead_;
                } else {
                    slots_.erase(slots_.begin() + static_cast<std::ptrdiff_t>(i));
                }
                return true;
            }
        }
        for (std::size_t i = 0; i < pending_.size(); ++i) {
            if (pending_[i].id == id) {
                pending_.erase(pending_.begin() + static_cast<std::ptrdiff_t>(i));
                return true;
            }
        }
        return false;
    }

    void Clear() {
        if (raising_ > 0) {
            for (Slot& slot : slots_) {
                if (slot.alive) {
                    slot.alive = false;
                    ++dead_;
                }
            }
        } else {
            slots_.clear();
            dead_ = 0;
        }
        pending_.clear();
    }

    [[nodiscard]] std::size_t Count() const { return slots_.size() - dead_ + pending_.size(); }
    [[nodiscard]] bool Empty() const { return Count() == 0; }

    // An exception in one handler is reported and ends that handler only.
    void Raise(Args... args) {
        const std::size_t n = slots_.size();
        if (n == 0) return;
        ++raising_;
        for (std::size_t i = 0; i < n; ++i) {
            // slots_ never grows or shrinks while raising_ > 0, so the slot stays put.
            Slot& slot = slots_[i];
            if (!slot.alive) continue;
            try {
                slot.handler(args...);
            } catch (const std::exception& error) {
                detail::ReportContained("an event handler", &error);
            } catch (...) {
                detail::ReportContained("an event handler", nullptr);
            }
        }
        if (--raising_ == 0 && (dead_ > 0 || !pending_.empty())) Settle();
    }

private:
    struct Slot {
        HandlerId id;
        bool alive;
        Handler handler;
    };

    void Settle() {
        if (dead_ > 0) {
            std::erase_if(slots_, [](const Slot& slot) { return !slot.alive; });
            dead_ = 0;
        }
        for (Slot& slot : pending_) slots_.push_back(std::move(slot));
        pending_.clear();
    }

    std::vector<Slot> slots_;
    std::vector<Slot> pending_;  ///< added during a raise
    std::size_t dead_ = 0;       ///< slots removed during a raise, erased when it ends
    int raising_ = 0;            ///< nesting depth of Raise
    HandlerId lastId_ = 0;
};

}  // namespace ecs
