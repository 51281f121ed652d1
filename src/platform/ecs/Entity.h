// Entities: components at fixed indices, per-entity change events and owner reference counting.
// The components themselves are stored per kind by the context, so what an entity costs does not
// grow with the number of kinds its context knows.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "platform/ecs/Component.h"
#include "platform/ecs/Event.h"

namespace ecs {

class Context;

namespace detail {
// One component kind's objects by entity slot: null (or past the end) where an entity has none.
// A column only grows, so a reused slot finds its place already there.
using ComponentColumn = std::vector<IComponent*>;
}  // namespace detail

// An entity of one context. Entities are made and reused by their context and never freed while
// it lives, so a plain pointer handed to a handler or system stays valid for that call; keep an
// EntityHandle for anything longer.
class Entity {
public:
    using ComponentEvent = Event<Entity*, int, IComponent*>;              ///< entity, index, component
    using ReplacedEvent = Event<Entity*, int, IComponent*, IComponent*>;  ///< entity, index, previous, new

    Entity() = default;
    Entity(const Entity&) = delete;
    Entity& operator=(const Entity&) = delete;
    virtual ~Entity();

    // Unique within the context for its whole life; never given twice.
    [[nodiscard]] int CreationIndex() const { return creationIndex_; }
    // The entity's slot in its context; a reused entity keeps it.
    [[nodiscard]] int Slot() const { return slot_; }
    [[nodiscard]] bool IsEnabled() const { return enabled_; }
    [[nodiscard]] Context& GetContext() const { return *context_; }
    [[nodiscard]] int TotalComponents() const { return total_; }

    // Adding a present component, or any change of a destroyed entity, is an error; a pooled
    // component handed to a failing call goes back to its pool.
    void AddComponent(int index, IComponent* component);
    void RemoveComponent(int index);
    // Adds when absent; always notifies, also when the value is equal. Null removes.
    void ReplaceComponent(int index, IComponent* component);
    // Flags are the presence of one shared instance: setting the current state does nothing.
    void SetFlag(int index, IComponent* sharedInstance, bool value);

    // An error when absent.
    [[nodiscard]] IComponent* GetComponent(int index) const {
        IComponent* component = HasIndex(index) ? At(index) : nullptr;
        if (component == nullptr) FailAbsent(index);
        return component;
    }
    template <typename T>
    [[nodiscard]] const T& Get(int index) const {
        return *static_cast<const T*>(GetComponent(index));
    }
    // An in-place write that notifies nobody.
    template <typename T>
    [[nodiscard]] T& GetMutable(int index) {
        return *static_cast<T*>(GetComponent(index));
    }

    [[nodiscard]] bool HasComponent(int index) const { return HasIndex(index) && At(index) != nullptr; }
    [[nodiscard]] bool HasComponents(std::span<const int> indices) const;
    [[nodiscard]] bool HasAnyComponent(std::span<const int> indices) const;
    [[nodiscard]] int ComponentCount() const { return static_cast<int>(present_.size()); }
    [[nodiscard]] std::vector<int> GetComponentIndices() const;

    // A component object for index, from that index's pool (a new T when the pool is empty).
    template <typename T>
    [[nodiscard]] T* CreateComponent(int index) {
        return PoolFor(index).template Take<T>();
    }
    // The same through the class registered for index; an error when the context registered none.
    [[nodiscard]] IComponent* CreateComponent(int index);
    [[nodiscard]] ComponentPool& GetComponentPool(int index) { return PoolFor(index); }

    // Ends the entity: it leaves the context, is disabled, loses its components in ascending
    // index (each raising its removal) and is released by the context.
    void Destroy();

    // Owners (context, collectors, systems) keep a destroyed entity from reuse.
    void Retain(const void* owner);
    // Retains unless the owner already does; true when it retained now.
    bool TryRetain(const void* owner) {
        if (IsRetainedBy(owner)) return false;
        owners_.push_back(owner);
        return true;
    }
    void Release(const void* owner);
    [[nodiscard]] int RetainCount() const { return static_cast<int>(owners_.size()); }
    [[nodiscard]] bool IsRetainedBy(const void* owner) const {
        for (const void* o : owners_) {
            if (o == owner) return true;
        }
        return false;
    }

    // The entity's own change events, raised after the groups have been updated. Cleared when the
    // entity is destroyed.
    ComponentEvent& OnComponentAdded() { return Events().added; }
    ComponentEvent& OnComponentRemoved() { return Events().removed; }
    ReplacedEvent& OnComponentReplaced() { return Events().replaced; }

    // "Entity_7(Position, Tank)".
    [[nodiscard]] std::string ToString() const;
    [[nodiscard]] std::string ComponentName(int index) const;

private:
    friend class Context;

    struct OwnEvents {
        ComponentEvent added;
        ComponentEvent removed;
        ReplacedEvent replaced;
    };

    void Setup(Context* context, int slot, int total, std::unique_ptr<ComponentPool>* pools,
               detail::ComponentColumn* columns);
    void Reactivate(int creationIndex);
    void RemoveAllComponentsOnDestroy();
    void Detach(int index, IComponent* previous);
    void Attach(int index, IComponent* component);
    [[nodiscard]] bool HasIndex(int index) const { return index >= 0 && index < total_; }
    // The component of a valid index, or null.
    [[nodiscard]] IComponent* At(int index) const {
        const detail::ComponentColumn& column = columns_[index];
        const auto slot = static_cast<std::size_t>(slot_);
        return slot < column.size() ? column[slot] : nullptr;
    }
    void Store(int index, IComponent* component);
    void CheckIndex(int index, IComponent* handedIn, const char* action) const {
        if (index < 0 || index >= total_) [[unlikely]]
            FailIndex(index, handedIn, action);
    }
    void CheckEnabled(int index, IComponent* handedIn, const char* action) const {
        if (!enabled_) [[unlikely]]
            FailDestroyed(index, handedIn, action);
    }
    [[noreturn]] void FailIndex(int index, IComponent* handedIn, const char* action) const;
    [[noreturn]] void FailDestroyed(int index, IComponent* handedIn, const char* action) const;
    [[noreturn]] void FailAbsent(int index) const;
    ComponentPool& PoolFor(int index) {
        CheckIndex(index, nullptr, "pool");
        return *pools_[index];
    }
    OwnEvents& Events();

    Context* context_ = nullptr;
    std::unique_ptr<ComponentPool>* pools_ = nullptr;  ///< the context's pools, one per index
    detail::ComponentColumn* columns_ = nullptr;       ///< the context's columns, one per index
    std::vector<int> present_;                         ///< indices held, descending (destroy pops the lowest)
    int total_ = 0;
    int slot_ = -1;
    int creationIndex_ = -1;
    bool enabled_ = false;
    std::vector<const void*> owners_;    ///< in retain order; kept small, so a scan beats a set
    std::unique_ptr<OwnEvents> events_;  ///< made on first subscription
};

// An (entity, creation index) reference: reads as empty once the entity is destroyed or reused.
// It never retains.
template <typename E = Entity>
class EntityHandle {
public:
    EntityHandle() = default;
    EntityHandle(E* entity)  // NOLINT: implicit, so accessors can take entities directly
        : entity_(entity), creationIndex_(entity != nullptr ? entity->CreationIndex() : -1) {}

    [[nodiscard]] E* Get() const {
        return entity_ != nullptr && entity_->IsEnabled() && entity_->CreationIndex() == creationIndex_ ? entity_
                                                                                                        : nullptr;
    }
    explicit operator bool() const { return Get() != nullptr; }
    [[nodiscard]] int CreationIndex() const { return creationIndex_; }
    void Reset() { *this = EntityHandle(); }

    friend bool operator==(const EntityHandle& a, const EntityHandle& b) {
        return a.entity_ == b.entity_ && a.creationIndex_ == b.creationIndex_;
    }

private:
    E* entity_ = nullptr;
    int creationIndex_ = -1;
};

}  // namespace ecs
