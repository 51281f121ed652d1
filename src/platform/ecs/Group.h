// Groups: the entities of a context that match a matcher, in insertion order, with change events.
#pragma once

#include <cstdint>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "platform/ecs/Entity.h"
#include "platform/ecs/Event.h"
#include "platform/ecs/Matcher.h"

namespace ecs {

class Context;

namespace detail {

// A set of entities that keeps insertion order with O(1) insert, erase and lookup: erased places
// become holes, squeezed out once they outnumber the members.
class OrderedEntitySet {
public:
    [[nodiscard]] bool Contains(const Entity* e) const {
        const auto slot = static_cast<std::size_t>(e->Slot());
        return slot < position_.size() && position_[slot] >= 0;
    }
    bool Insert(Entity* e) {
        const auto slot = static_cast<std::size_t>(e->Slot());
        if (slot >= position_.size()) Grow(slot);
        if (position_[slot] >= 0) return false;
        position_[slot] = static_cast<int32_t>(items_.size());
        items_.push_back(e);
        ++count_;
        return true;
    }
    bool Erase(Entity* e) {
        if (!Contains(e)) return false;
        const auto slot = static_cast<std::size_t>(e->Slot());
        items_[static_cast<std::size_t>(position_[slot])] = nullptr;
        position_[slot] = -1;
        if (--count_ == 0) {
            items_.clear();
            head_ = 0;
            return true;
        }
        while (items_.back() == nullptr) items_.pop_back();
        while (items_[head_] == nullptr) ++head_;
        // Holes before the head count too: members that come and go first in, first out (shells)
        // would otherwise push the list on for ever.
        const std::size_t holes = items_.size() - static_cast<std::size_t>(count_);
        if (holes > 16 && holes > static_cast<std::size_t>(count_)) Compact();
        return true;
    }
    [[nodiscard]] int Count() const { return count_; }
    void CopyTo(std::vector<Entity*>& out) const;
    [[nodiscard]] Entity* First() const { return count_ > 0 ? items_[head_] : nullptr; }

private:
    void Grow(std::size_t slot);
    void Compact();

    std::vector<Entity*> items_;     ///< members and holes (null), in insertion order
    std::vector<int32_t> position_;  ///< by entity slot: place in items_, -1 when absent
    std::size_t head_ = 0;           ///< items_ before it are all holes
    int count_ = 0;
};

}  // namespace detail

// A fixed list of entities taken at one moment: changes of the group after that do not touch it.
template <typename E = Entity>
class Snapshot {
public:
    class Iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = E*;
        using difference_type = std::ptrdiff_t;
        using pointer = E* const*;
        using reference = E*;
        Iterator() = default;
        explicit Iterator(Entity* const* at) : at_(at) {}
        E* operator*() const { return static_cast<E*>(*at_); }
        Iterator& operator++() {
            ++at_;
            return *this;
        }
        Iterator operator++(int) {
            Iterator old = *this;
            ++at_;
            return old;
        }
        bool operator==(const Iterator& other) const { return at_ == other.at_; }

    private:
        Entity* const* at_ = nullptr;
    };

    Snapshot() = default;
    explicit Snapshot(std::shared_ptr<const std::vector<Entity*>> list) : list_(std::move(list)) {}

    [[nodiscard]] Iterator begin() const { return Iterator(list_ ? list_->data() : nullptr); }
    [[nodiscard]] Iterator end() const { return Iterator(list_ ? list_->data() + list_->size() : nullptr); }
    [[nodiscard]] std::size_t size() const { return list_ ? list_->size() : 0; }
    [[nodiscard]] bool empty() const { return size() == 0; }
    [[nodiscard]] E* operator[](std::size_t i) const { return static_cast<E*>((*list_)[i]); }

private:
    std::shared_ptr<const std::vector<Entity*>> list_;
};

class Group {
public:
    using EntityEvent = Event<Group&, Entity*, int, IComponent*>;               ///< group, entity, index, component
    using UpdateEvent = Event<Group&, Entity*, int, IComponent*, IComponent*>;  ///< ..., previous, new

    Group(Context& context, Matcher matcher);
    Group(const Group&) = delete;
    Group& operator=(const Group&) = delete;

    [[nodiscard]] const Matcher& GetMatcher() const { return matcher_; }
    [[nodiscard]] Context& GetContext() const { return *context_; }
    [[nodiscard]] int Count() const { return members_.Count(); }
    [[nodiscard]] bool ContainsEntity(const Entity* entity) const { return members_.Contains(entity); }

    // The members in insertion order. Unchanged groups hand out the same list without copying;
    // a list nobody holds any more is refilled in place.
    template <typename E = Entity>
    [[nodiscard]] Snapshot<E> GetEntities() {
        return Snapshot<E>(Refresh());
    }
    // Null for no member, the member for one, an error for two or more.
    template <typename E = Entity>
    [[nodiscard]] E* GetSingleEntity() const {
        return static_cast<E*>(SingleEntity());
    }

    // Handlers run synchronously inside the change, in subscription order.
    EntityEvent& OnEntityAdded() { return added_; }
    EntityEvent& OnEntityRemoved() { return removed_; }
    UpdateEvent& OnEntityUpdated() { return updated_; }

    [[nodiscard]] std::string ToString() const { return "Group(" + matcher_.ToString() + ")"; }

private:
    friend class Context;
    enum class Change : uint8_t { None, Added, Removed };

    void HandleSilently(Entity* entity);
    Change Handle(Entity* entity) {
        if (matcher_.Matches(*entity)) {
            if (!members_.Insert(entity)) return Change::None;
            snapshotDirty_ = true;
            return Change::Added;
        }
        if (!members_.Erase(entity)) return Change::None;
        snapshotDirty_ = true;
        return Change::Removed;
    }
    void RaiseChange(Change change, Entity* entity, int index, IComponent* component) {
        if (change == Change::Added) {
            added_.Raise(*this, entity, index, component);
        } else if (change == Change::Removed) {
            removed_.Raise(*this, entity, index, component);
        }
    }
    void Update(Entity* entity, int index, IComponent* previous, IComponent* replacement);
    [[nodiscard]] Entity* SingleEntity() const;
    std::shared_ptr<const std::vector<Entity*>> Refresh();

    Context* context_;
    Matcher matcher_;
    detail::OrderedEntitySet members_;
    std::shared_ptr<std::vector<Entity*>> snapshot_;
    bool snapshotDirty_ = true;
    EntityEvent added_;
    EntityEvent removed_;
    UpdateEvent updated_;
};

}  // namespace ecs
