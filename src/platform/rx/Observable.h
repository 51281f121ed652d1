// Observable values and event subjects: subscribers run synchronously, in the
// order they subscribed, on the thread that changes the value.
//
//   rx::ReactiveProperty<int> coins{0};
//   coins.Subscribe(this, [this](int c) { label->SetText(...); });   // runs now, then on changes
//   coins.SetValue(5);                                                // notifies
//   coins.SetValue(5);                                                // same value: nothing
//
// A value type with equality notifies only when the new value differs. A
// container (map, vector, ...) notifies on every assignment, and a change made
// in place through Mutable() never notifies: the game announces those itself.
#pragma once

#include <concepts>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/rx/Disposable.h"
#include "platform/rx/Owner.h"

namespace rx {

namespace detail {

void ReportObserverFault(const char* message) noexcept;

// The subscribers of one observable. Safe against subscribing, disposing and
// publishing from inside a handler.
template <typename T>
class ObserverList {
public:
    using Handler = std::function<void(const T&)>;

    ObserverList() : core_(std::make_shared<Core>()) {}
    ObserverList(const ObserverList&) = delete;
    ObserverList& operator=(const ObserverList&) = delete;

    // Adds a subscriber; `id` receives its number for DeliverTo.
    Disposable Add(Owner owner, Handler fn, uint64_t& id) {
        Core& c = *core_;
        id = c.nextId++;
        if (c.depth == 0) std::erase_if(c.entries, [](const Entry& e) { return !e.fn || !e.owner.Alive(); });
        c.entries.push_back(Entry{id, std::move(owner), std::make_shared<const Handler>(std::move(fn))});
        std::weak_ptr<Core> weak = core_;
        uint64_t removeId = id;
        Disposable handle([weak, removeId] {
            if (auto c = weak.lock()) c->Remove(removeId);
        });
        // A lifetime owner disposes its subscriptions when it ends.
        c.entries.back().owner.Bind(handle);
        return handle;
    }

    // Calls every live subscriber with `value`, in subscription order. Stops early
    // when `superseded` says a newer publication has already reached everyone.
    template <typename Superseded>
    void Publish(const T& value, Superseded&& superseded) {
        Core& c = *core_;
        ++c.depth;
        const size_t n = c.entries.size();  // who subscribes meanwhile already got the value
        for (size_t i = 0; i < n; ++i) {
            if (!Run(c, i, value)) continue;
            if (superseded()) break;
        }
        if (--c.depth == 0) c.Settle();
    }

    // Calls one subscriber with `value`.
    void DeliverTo(uint64_t id, const T& value) {
        Core& c = *core_;
        ++c.depth;
        for (size_t i = 0; i < c.entries.size(); ++i)
            if (c.entries[i].id == id) {
                Run(c, i, value);
                break;
            }
        if (--c.depth == 0) c.Settle();
    }

    [[nodiscard]] size_t Count() const {
        size_t n = 0;
        for (auto& e : core_->entries) n += e.fn && e.owner.Alive();
        return n;
    }

private:
    struct Entry {
        uint64_t id;
        Owner owner;
        std::shared_ptr<const Handler> fn;  ///< empty once disposed
    };
    struct Core {
        std::vector<Entry> entries;
        uint64_t nextId = 1;
        int depth = 0;  ///< publications in progress; entries are only erased at 0
        bool dirty = false;

        void Remove(uint64_t id) {
            for (auto& e : entries)
                if (e.id == id) {
                    e.fn.reset();  // a running handler holds its own reference
                    dirty = true;
                    break;
                }
            if (depth == 0) Settle();
        }
        void Settle() {
            if (!dirty) return;
            std::erase_if(entries, [](const Entry& e) { return !e.fn; });
            dirty = false;
        }
    };

    // Runs entry i; false when it was skipped. The entry is re-read by index
    // because a handler may subscribe and so grow the list.
    static bool Run(Core& c, size_t i, const T& value) {
        if (!c.entries[i].fn) return false;
        if (!c.entries[i].owner.Alive()) {
            c.entries[i].fn.reset();
            c.dirty = true;
            return false;
        }
        std::shared_ptr<const Handler> fn = c.entries[i].fn;
        try {
            (*fn)(value);
        } catch (const std::exception& ex) {
            ReportObserverFault(ex.what());
        } catch (...) {
            ReportObserverFault("unknown exception");
        }
        return true;
    }

    std::shared_ptr<Core> core_;
};

template <typename T>
concept Container = requires(const T& t) {
    typename T::value_type;
    t.begin();
    t.end();
}
&&!std::is_same_v<T, std::string>;

}  // namespace detail

// True when assigning the same value again should stay silent.
template <typename T>
inline constexpr bool kNotifiesOnlyOnChange = std::equality_comparable<T> && !detail::Container<T>;

// An event stream without a current value.
template <typename T>
class Subject {
public:
    Subject() = default;
    Subject(const Subject&) = delete;
    Subject& operator=(const Subject&) = delete;

    Disposable Subscribe(std::function<void(const T&)> fn) { return Subscribe(Owner{}, std::move(fn)); }
    Disposable Subscribe(const Owner& owner, std::function<void(const T&)> fn) {
        if (owner.IsSet() && !owner.Alive()) return {};
        uint64_t id = 0;
        return observers_.Add(owner, std::move(fn), id);
    }
    void OnNext(const T& value) {
        observers_.Publish(value, [] { return false; });
    }
    [[nodiscard]] size_t SubscriberCount() const { return observers_.Count(); }

private:
    detail::ObserverList<T> observers_;
};

// A value that reports its current value to each new subscriber and every
// later change to all of them.
template <typename T>
class ReactiveProperty {
public:
    ReactiveProperty() : value_() {}
    explicit ReactiveProperty(T initial) : value_(std::move(initial)) {}
    ReactiveProperty(const ReactiveProperty&) = delete;
    ReactiveProperty& operator=(const ReactiveProperty&) = delete;

    [[nodiscard]] const T& Value() const { return value_; }
    operator const T&() const { return value_; }

    // Notifies when the value differs (containers: always).
    void SetValue(T value) {
        if constexpr (kNotifiesOnlyOnChange<T>) {
            if (value_ == value) return;
        }
        value_ = std::move(value);
        Publish();
    }
    // Notifies whether or not the value changed.
    void SetValueAndForceNotify(T value) {
        value_ = std::move(value);
        Publish();
    }
    // For changes in place: nobody is told.
    [[nodiscard]] T& Mutable() { return value_; }

    // `fn` runs at once with the current value, then with every change.
    Disposable Subscribe(std::function<void(const T&)> fn) { return Subscribe(Owner{}, std::move(fn)); }
    // As above, and never after `owner` is destroyed or has ended.
    Disposable Subscribe(const Owner& owner, std::function<void(const T&)> fn) {
        if (owner.IsSet() && !owner.Alive()) return {};
        uint64_t id = 0;
        Disposable handle = observers_.Add(owner, std::move(fn), id);
        observers_.DeliverTo(id, value_);
        return handle;
    }

    [[nodiscard]] size_t SubscriberCount() const { return observers_.Count(); }

private:
    void Publish() {
        uint64_t version = ++version_;
        observers_.Publish(value_, [this, version] { return version_ != version; });
    }

    T value_;
    uint64_t version_ = 0;
    detail::ObserverList<T> observers_;
};

}  // namespace rx
