// Base of everything the engine owns, and the weak handle that reads empty
// once its target is destroyed.
#pragma once

#include <cstdint>
#include <string>
#include <type_traits>

namespace core {

class Object;

namespace detail {
// Slot table behind weak handles: a slot's generation changes when its object
// is destroyed, so every handle to it reads empty from then on.
struct HandleSlot {
    uint32_t generation = 1;
    Object* object = nullptr;
};
uint32_t AcquireSlot(Object* object);
void ReleaseSlot(uint32_t slot);
[[nodiscard]] Object* SlotObject(uint32_t slot, uint32_t generation);
[[nodiscard]] uint32_t SlotGeneration(uint32_t slot);
}  // namespace detail

class Object {
public:
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;
    virtual ~Object();

    // Unique for the life of the process (slot and generation together).
    [[nodiscard]] uint64_t InstanceId() const { return (uint64_t(generation_) << 32) | slot_; }
    // False from the moment the object is actually destroyed (not when destroy is requested).
    [[nodiscard]] bool Alive() const { return !destroyed_; }

protected:
    Object();
    // Copies for cloning: a copy is a new object with its own slot.
    struct CloneTag {};
    Object(CloneTag);

private:
    template <typename T>
    friend class Ref;
    friend class Engine;
    friend class GameObject;
    void MarkDestroyed();

    uint32_t slot_;
    uint32_t generation_;
    bool destroyed_ = false;
};

// Weak handle to an engine object. Reads empty (nullptr) once the object is destroyed,
// never as whatever reuses its memory.
template <typename T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* object) { Reset(object); }
    template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) {
        Reset(other.Get());
    }

    void Reset(T* object = nullptr) {
        ptr_ = object;
        if (object) {
            const Object* base = object;
            slot_ = base->slot_;
            generation_ = base->generation_;
        } else {
            slot_ = 0;
            generation_ = 0;
        }
    }

    [[nodiscard]] T* Get() const {
        if (!ptr_) return nullptr;
        return detail::SlotGeneration(slot_) == generation_ ? ptr_ : nullptr;
    }
    T* operator->() const { return Get(); }
    T& operator*() const { return *Get(); }
    explicit operator bool() const { return Get() != nullptr; }
    bool operator==(const Ref& o) const { return Get() == o.Get(); }
    bool operator==(const T* o) const { return Get() == o; }

private:
    template <typename U>
    friend class Ref;
    T* ptr_ = nullptr;
    uint32_t slot_ = 0;
    uint32_t generation_ = 0;
};

}  // namespace core
