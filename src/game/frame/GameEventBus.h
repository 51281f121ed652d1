// The game's multicast event: an ordered list of (owner, operation) listeners.
#pragma once

#include <array>
#include <concepts>
#include <cstddef>
#include <cstring>
#include <exception>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "platform/core/Log.h"
#include "platform/core/Object.h"

// Listeners run in the order they were added; adding the same (owner, operation)
// twice makes it run twice, and one removal takes out one entry.
//
// A listener whose owner is an engine object (a behaviour, a scene object) is
// skipped once that object is destroyed, and dropped from the list then.
// Owners that are not engine objects (plain managers, systems) are always called.
//
// Changes during a raise: the raise works on the list as it was when it began.
// A listener added during a raise first runs at the next raise; a listener
// removed during a raise is not called if the raise has not reached it yet.
// Raises may nest (a listener may raise the same event again).
//
// An exception thrown by a listener is reported and ends that listener only.
//
// The default constructor is constexpr so that static event fields are
// constant-initialised: they exist before any other static code runs.
template <typename... Args>
class GameEventBus {
public:
    using Handler = std::function<void(Args...)>;

    constexpr GameEventBus() = default;
    GameEventBus(const GameEventBus&) = delete;
    GameEventBus& operator=(const GameEventBus&) = delete;

    // An operation of an object: `evt.AddListener(this, &TankUICtrl::OnTiming)`.
    template <typename C, typename M>
    requires std::is_member_function_pointer_v<M>
    void AddListener(C* owner, M method) {
        Handler call = [owner, method](Args... args) { (owner->*method)(std::forward<Args>(args)...); };
        Append(static_cast<const void*>(owner), OwnerRef(owner), Key::Of(method), std::move(call));
    }
    template <typename C, typename M>
    requires std::is_member_function_pointer_v<M>
    void RemoveListener(C* owner, M method) { Remove(static_cast<const void*>(owner), Key::Of(method)); }

    // A free function or a static method.
    void AddListener(void (*function)(Args...)) { Append(nullptr, {}, Key::Of(function), Handler(function)); }
    void RemoveListener(void (*function)(Args...)) { Remove(nullptr, Key::Of(function)); }

    // A callable bound to an owner; removing by owner takes out one such entry.
    // When the owner is an engine object it is tracked like an operation's owner.
    template <typename C, typename F>
    requires(!std::is_member_function_pointer_v<std::decay_t<F>> &&
             std::invocable<F&, Args...>) void AddListener(C* owner, F&& callable) {
        Append(static_cast<const void*>(owner), OwnerRef(owner), Key{}, Handler(std::forward<F>(callable)));
    }
    template <typename C>
    void RemoveListener(C* owner) {
        Remove(static_cast<const void*>(owner), Key{});
    }

    void Raise(Args... args) {
        const size_t count = entries_.size();
        ++raising_;
        for (size_t i = 0; i < count; ++i) {
            Entry& entry = *entries_[i];
            if (entry.removed) continue;
            if (entry.tracked && !entry.ownerRef.Get()) {
                entry.removed = true;  // owner destroyed: skipped now and dropped afterwards
                dirty_ = true;
                continue;
            }
            try {
                entry.call(args...);
            } catch (const std::exception& e) {
                core::ErrorChannel::Report(core::Str("exception in an event listener: ", e.what()));
            } catch (...) {
                core::ErrorChannel::Report("unknown exception in an event listener");
            }
        }
        if (--raising_ == 0 && dirty_) Compact();
    }

    // Listeners listed now, destroyed owners not yet dropped included.
    [[nodiscard]] size_t ListenerCount() const {
        size_t n = 0;
        for (const auto& e : entries_) n += e->removed ? 0 : 1;
        return n;
    }
    void RemoveAllListeners() {
        for (auto& e : entries_) e->removed = true;
        dirty_ = true;
        if (raising_ == 0) Compact();
    }

private:
    // Identity of an operation: its pointer's bytes and its type.
    struct Key {
        std::array<unsigned char, 16> bytes{};
        const std::type_info* type = nullptr;

        template <typename P>
        static Key Of(P pointer) {
            static_assert(sizeof(P) <= sizeof(bytes), "operation pointer too large");
            Key key;
            std::memcpy(key.bytes.data(), &pointer, sizeof(P));
            key.type = &typeid(P);
            return key;
        }
        bool operator==(const Key& o) const {
            if (bytes != o.bytes) return false;
            if (type == o.type) return true;
            return type && o.type && *type == *o.type;
        }
    };
    struct Entry {
        const void* owner = nullptr;
        core::Ref<core::Object> ownerRef;
        bool tracked = false;
        Key key;
        Handler call;
        bool removed = false;
    };

    template <typename C>
    static core::Ref<core::Object> OwnerRef(C* owner) {
        if constexpr (std::is_base_of_v<core::Object, C>) {
            return core::Ref<core::Object>(static_cast<core::Object*>(owner));
        } else {
            return {};
        }
    }

    void Append(const void* owner, core::Ref<core::Object> ref, Key key, Handler call) {
        auto entry = std::make_unique<Entry>();
        entry->owner = owner;
        entry->tracked = static_cast<bool>(ref);
        entry->ownerRef = ref;
        entry->key = key;
        entry->call = std::move(call);
        entries_.push_back(std::move(entry));
    }

    void Remove(const void* owner, const Key& key) {
        for (size_t i = 0; i < entries_.size(); ++i) {
            Entry& e = *entries_[i];
            if (e.removed || e.owner != owner || !(e.key == key)) continue;
            // A destroyed owner's entry is not the listener of whatever now sits at its address.
            if (e.tracked && !e.ownerRef.Get()) continue;
            if (raising_ > 0) {
                e.removed = true;
                dirty_ = true;
            } else {
                entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(i));
            }
            return;
        }
    }

    void Compact() {
        std::erase_if(entries_, [](const std::unique_ptr<Entry>& e) { return e->removed; });
        dirty_ = false;
    }

    // Entries live behind pointers so that one being called stays put when a
    // listener adds another.
    std::vector<std::unique_ptr<Entry>> entries_;
    int raising_ = 0;
    bool dirty_ = false;
};
