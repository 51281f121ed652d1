// Placement of a scene object: ordered children, local and world position,
// rotation and scale.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Math.h"

namespace core {

enum class Space { World, Self };

class Transform : public Component {
public:
    Transform() = default;
    ~Transform() override;

    [[nodiscard]] Transform* parent() const { return parent_; }
    // keepWorld: the world placement stays and the local one is recomputed;
    // otherwise the local placement stays.
    void SetParent(Transform* parent, bool keepWorld = true);
    [[nodiscard]] Transform* root();
    [[nodiscard]] bool IsChildOf(const Transform* ancestor) const;

    [[nodiscard]] const std::vector<Transform*>& children() const { return children_; }
    [[nodiscard]] int childCount() const { return static_cast<int>(children_.size()); }
    [[nodiscard]] Transform* GetChild(int index) const;
    [[nodiscard]] int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling();

    // Child by name or by slash path ("a/b/c"), inactive children included.
    [[nodiscard]] Transform* Find(std::string_view path) const;
    // Depth-first search of the whole subtree by name (this object excluded).
    [[nodiscard]] Transform* FindDeep(std::string_view name) const;

    [[nodiscard]] Vector3 localPosition() const { return localPosition_; }
    void SetLocalPosition(Vector3 p) {
        localPosition_ = p;
        Changed();
    }
    [[nodiscard]] Quaternion localRotation() const { return localRotation_; }
    void SetLocalRotation(Quaternion q) {
        localRotation_ = q.Normalized();
        Changed();
    }
    [[nodiscard]] Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
    void SetLocalEulerAngles(Vector3 e) { SetLocalRotation(Quaternion::Euler(e)); }
    [[nodiscard]] Vector3 localScale() const { return localScale_; }
    void SetLocalScale(Vector3 s) {
        localScale_ = s;
        Changed();
    }

    [[nodiscard]] Vector3 position() const;
    void SetPosition(Vector3 world);
    [[nodiscard]] Quaternion rotation() const;
    void SetRotation(Quaternion world);
    [[nodiscard]] Vector3 eulerAngles() const { return rotation().EulerAngles(); }
    void SetEulerAngles(Vector3 e) { SetRotation(Quaternion::Euler(e)); }
    [[nodiscard]] Vector3 lossyScale() const;
    void SetPositionAndRotation(Vector3 p, Quaternion q) {
        SetPosition(p);
        SetRotation(q);
    }

    [[nodiscard]] Vector3 forward() const { return rotation() * Vector3::Forward(); }
    [[nodiscard]] Vector3 right() const { return rotation() * Vector3::Right(); }
    [[nodiscard]] Vector3 up() const { return rotation() * Vector3::Up(); }
    void SetForward(Vector3 f) { SetRotation(Quaternion::LookRotation(f)); }

    void LookAt(Vector3 worldTarget, Vector3 worldUp = Vector3::Up());
    void LookAt(const Transform& target, Vector3 worldUp = Vector3::Up()) { LookAt(target.position(), worldUp); }
    void Rotate(Vector3 eulerDeg, Space relativeTo = Space::Self);
    void Rotate(Vector3 axis, float angleDeg, Space relativeTo = Space::Self);
    void Translate(Vector3 delta, Space relativeTo = Space::Self);

    [[nodiscard]] Vector3 TransformPoint(Vector3 local) const;
    [[nodiscard]] Vector3 InverseTransformPoint(Vector3 world) const;
    [[nodiscard]] Vector3 TransformDirection(Vector3 local) const { return rotation() * local; }
    [[nodiscard]] Vector3 InverseTransformDirection(Vector3 world) const {
        return Quaternion::Inverse(rotation()) * world;
    }
    [[nodiscard]] Vector3 TransformVector(Vector3 local) const;

    // Bumped by every change of any transform's placement or parent, so caches of
    // world placements (the collision world) can tell that nothing moved.
    [[nodiscard]] static uint64_t ChangeCount() { return changeCount_; }
    // Fills `out` with the transforms whose own placement or parent changed since the
    // last take, each once (children that moved along are not listed). Returns the
    // change count at the previous take, so a taker can tell that someone else took
    // changes it never saw.
    static uint64_t TakeChanged(std::vector<Transform*>& out);

    // A rectangle of the user interface (set by that subclass), so its walks need no cast.
    [[nodiscard]] bool isRect() const { return isRect_; }

    // Copies the local placement only (for clones).
    Transform(const Transform& other)
        : Component(other),
          localPosition_(other.localPosition_),
          localRotation_(other.localRotation_),
          localScale_(other.localScale_) {}

protected:
    bool isRect_ = false;

private:
    friend class GameObject;
    friend class Engine;
    void DetachFromParent();
    void Changed() {
        ++changeCount_;
        if (changedSlot_ < 0) ListChanged();
    }
    void ListChanged();

    Transform* parent_ = nullptr;
    std::vector<Transform*> children_;
    Vector3 localPosition_;
    Quaternion localRotation_;
    Vector3 localScale_ = Vector3::One();
    int changedSlot_ = -1;  ///< place in the changed list, or -1
    static inline uint64_t changeCount_ = 0;
};

}  // namespace core

// Templates of GameObject and Component that need the full Transform.
namespace core {

template <typename TransformT>
GameObject* GameObject::CreateWith(std::string name, Transform* parent) {
    static_assert(std::is_base_of_v<Transform, TransformT>);
    return CreateWithTransform(std::move(name), std::make_unique<TransformT>(), parent);
}

template <typename T>
T* Component::GetComponent() const {
    return gameObject_ ? gameObject_->GetComponent<T>() : nullptr;
}

template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_->children())
        if (T* t = child->gameObject()->template GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
}

template <typename T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    GetComponents(out);
    for (Transform* child : transform_->children())
        child->gameObject()->template GetComponentsInChildren<T>(out, includeInactive);
}

template <typename T>
T* GameObject::GetComponentInParent() const {
    for (Transform* t = transform_; t; t = t->parent())
        if (T* c = t->gameObject()->template GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace core
