// The component interface, component type descriptions and the per-index component pools.
#pragma once

#include <cassert>
#include <memory>
#include <string>
#include <typeindex>
#include <typeinfo>
#include <vector>

namespace ecs {

class ComponentPool;

// Every component class derives from this. A component made by a pool goes back to that pool when
// an entity lets it go; one made elsewhere (a flag's shared instance) is never pooled or freed by
// the framework.
class IComponent {
public:
    IComponent() = default;
    IComponent(const IComponent&) : pool_(nullptr) {}
    IComponent& operator=(const IComponent&) { return *this; }
    virtual ~IComponent() = default;

    [[nodiscard]] bool IsPooled() const { return pool_ != nullptr; }

private:
    friend class ComponentPool;
    ComponentPool* pool_ = nullptr;  ///< the pool that made it, null for shared instances
};

// The class of one component kind: its type and how to make a fresh object of it.
struct ComponentType {
    std::type_index type = std::type_index(typeid(void));
    IComponent* (*create)() = nullptr;

    template <typename T>
    static ComponentType Of() {
        static_assert(std::is_base_of_v<IComponent, T>, "components derive from ecs::IComponent");
        return ComponentType{std::type_index(typeid(T)), []() -> IComponent* { return new T(); }};
    }
};

// Reuses component objects of one index. Owns every object it made, attached or free.
class ComponentPool {
public:
    ComponentPool() = default;
    explicit ComponentPool(ComponentType type) : type_(type) {}
    ComponentPool(const ComponentPool&) = delete;
    ComponentPool& operator=(const ComponentPool&) = delete;
    // Objects point back at their pool, so a pool never moves.
    ComponentPool(ComponentPool&&) = delete;
    ComponentPool& operator=(ComponentPool&&) = delete;

    // A free object of the pool, or a new T. Its fields keep their last use: the caller sets all.
    template <typename T>
    T* Take() {
        assert(type_.create == nullptr || type_.type == std::type_index(typeid(T)));
        if (!free_.empty()) {
            IComponent* c = free_.back();
            free_.pop_back();
            assert(dynamic_cast<T*>(c) != nullptr);
            return static_cast<T*>(c);
        }
        T* made = new T();
        Adopt(made);
        return made;
    }

    // A free object, or one made by the registered type; null when the index has no type.
    IComponent* Take() {
        if (!free_.empty()) {
            IComponent* c = free_.back();
            free_.pop_back();
            return c;
        }
        if (type_.create == nullptr) return nullptr;
        IComponent* made = type_.create();
        Adopt(made);
        return made;
    }

    // Gives an object back. Only objects of this pool belong here.
    void Push(IComponent* component) {
        assert(component->pool_ == this);
        free_.push_back(component);
    }

    [[nodiscard]] int FreeCount() const { return static_cast<int>(free_.size()); }
    [[nodiscard]] int MadeCount() const { return static_cast<int>(owned_.size()); }
    [[nodiscard]] const ComponentType& Type() const { return type_; }

    // Returns a pooled component to the pool it came from; shared instances are left alone.
    static void GiveBack(IComponent* component) {
        if (component != nullptr && component->pool_ != nullptr) component->pool_->Push(component);
    }

private:
    void Adopt(IComponent* made) {
        made->pool_ = this;
        owned_.emplace_back(made);
        // Room for every object made, so giving one back never grows the free list.
        if (free_.capacity() < owned_.capacity()) free_.reserve(owned_.capacity());
    }

    ComponentType type_;
    std::vector<std::unique_ptr<IComponent>> owned_;
    std::vector<IComponent*> free_;
};

}  // namespace ecs
