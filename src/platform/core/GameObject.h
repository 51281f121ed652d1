// Scene objects and the components attached to them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace core {

class GameObject;
class Transform;
class Scene;
class Engine;
struct ComponentTypeInfo;

// Anything attached to a scene object. Its lifetime is its object's.
class Component : public Object {
public:
    [[nodiscard]] GameObject* gameObject() const { return gameObject_; }
    [[nodiscard]] Transform* transform() const;
    [[nodiscard]] const std::string& name() const;

    template <typename T>
    T* GetComponent() const;

    // The registered type name, or the C++ type name when unregistered.
    [[nodiscard]] std::string TypeName() const;
    // Set by a destroy call, before the destroy is carried out; finders skip such components.
    [[nodiscard]] bool DestroyRequested() const { return destroyRequested_; }
    // Bits a family of components sets in its constructor (T::kKind), so walks that run
    // every frame find them by a bit test instead of a cast.
    [[nodiscard]] std::uint32_t kindBits() const { return kindBits_; }

protected:
    Component() = default;
    // A clone starts detached; identity is never copied, the kind is.
    Component(const Component& other) : Object(CloneTag{}), kindBits_(other.kindBits_) {}

    std::uint32_t kindBits_ = 0;

private:
    friend class GameObject;
    friend class Engine;
    GameObject* gameObject_ = nullptr;
    bool destroyRequested_ = false;
};

class GameObject final : public Object {
public:
    ~GameObject() override;

    // A new object in the active scene, with a plain transform (or a subclass such
    // as a layout rect), optionally under a parent.
    static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
    template <typename TransformT>
    static GameObject* CreateWith(std::string name, Transform* parent = nullptr);

    // First active object with this name in the loaded scenes; "a/b" finds child b of a root a.
    [[nodiscard]] static GameObject* Find(std::string_view nameOrPath);
    [[nodiscard]] static GameObject* FindWithTag(std::string_view tag);
    [[nodiscard]] static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);

    [[nodiscard]] const std::string& name() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    [[nodiscard]] const std::string& tag() const { return tag_; }
    void SetTag(std::string tag);
    [[nodiscard]] bool CompareTag(std::string_view tag) const { return tag_ == tag; }
    [[nodiscard]] int layer() const { return layer_; }
    void SetLayer(int layer) { layer_ = layer; }

    [[nodiscard]] bool activeSelf() const { return activeSelf_; }
    [[nodiscard]] bool activeInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    [[nodiscard]] Transform* transform() const { return transform_; }
    [[nodiscard]] Scene* scene() const { return scene_; }
    [[nodiscard]] bool DestroyRequested() const { return destroyRequested_; }

    // Adds a component; its creation and enable hooks run inside this call when the
    // object is active.
    template <typename T, typename... Args>
    T* AddComponent(Args&&... args) {
        auto owned = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = owned.get();
        Attach(std::move(owned));
        return raw;
    }
    Component* AddComponent(std::unique_ptr<Component> component) { return Attach(std::move(component)); }

    template <typename T>
    [[nodiscard]] T* GetComponent() const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) return t;
        return nullptr;
    }
    // The same for a family that marks itself with T::kKind, without a cast.
    template <typename T>
    [[nodiscard]] T* GetComponentOfKind() const {
        for (const auto& c : components_)
            if ((c->kindBits_ & T::kKind) && !c->destroyRequested_) return static_cast<T*>(c.get());
        return nullptr;
    }
    template <typename T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->destroyRequested_) out.push_back(t);
    }
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        GetComponents(out);
        return out;
    }
    // Depth-first from this object; inactive objects only when asked.
    template <typename T>
    [[nodiscard]] T* GetComponentInChildren(bool includeInactive = false) const;
    template <typename T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <typename T>
    [[nodiscard]] std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out;
        GetComponentsInChildren(out, includeInactive);
        return out;
    }
    template <typename T>
    [[nodiscard]] T* GetComponentInParent() const;

    [[nodiscard]] const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

    // Turns the object's transform into another kind (a layout rect) in place: placement,
    // parent, sibling order and children stay; handles to the old transform read empty.
    template <typename TransformT>
    TransformT* ReplaceTransform() {
        return static_cast<TransformT*>(ReplaceTransformWith(std::make_unique<TransformT>()));
    }
    Transform* ReplaceTransformWith(std::unique_ptr<Transform> replacement);

    // Ordered by when they were created; used for deterministic iteration.
    [[nodiscard]] uint64_t CreationSerial() const { return creationSerial_; }

private:
    friend class Engine;
    friend class Transform;
    friend class Component;
    friend class Scene;
    GameObject(std::string name, std::unique_ptr<Transform> transform);
    static GameObject* CreateWithTransform(std::string name, std::unique_ptr<Transform> t, Transform* parent);
    Component* Attach(std::unique_ptr<Component> component);
    void RefreshActiveInHierarchy(bool parentActive);
    // Includes components whose removal is pending.
    template <typename T>
    void GetComponentsUnchecked(std::vector<T*>& out) const {
        for (const auto& c : components_)
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }

    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool destroyRequested_ = false;
    bool buildingSuspended_ = false;  ///< hooks wait until a template has been built whole
    Scene* scene_ = nullptr;
    Transform* transform_ = nullptr;
    uint64_t creationSerial_ = 0;
    Engine* engine_ = nullptr;  ///< the owner, which indexes the object by tag
    std::vector<std::unique_ptr<Component>> components_;
};

// Destroys at the end of the frame (deferred), after `delay` seconds of game time when given.
void Destroy(Object* object, float delay = 0.0f);
// Destroys now: hooks run inside this call. Never on an object whose hook is running.
void DestroyImmediate(Object* object);
// Moves the object's root to the scene that survives scene loads.
void DontDestroyOnLoad(GameObject* object);

}  // namespace core

#include "platform/core/Transform.h"
