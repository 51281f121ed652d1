// Scene objects, components and behaviours.
#include "platform/core/GameObject.h"

#include <utility>

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"

namespace core {

// gameObject_ stays null until the GameObject constructor or Attach sets it, so a detached
// component answers null here and an empty name below.
Transform* Component::transform() const { return gameObject_ ? gameObject_->transform() : nullptr; }

const std::string& Component::name() const {
    // The function returns a reference, so the empty fallback has to outlive the call; a local or
    // temporary string would dangle.
    static const std::string none;
    return gameObject_ ? gameObject_->name() : none;
}

std::string Component::TypeName() const {
    // Falls back to the typeid name for unregistered types. Its spelling depends on the compiler,
    // so don't store it or compare against it.
    if (const ComponentTypeInfo* info = TypeRegistry::Of(*this)) return info->name;
    return typeid(*this).name();
}

// `transform` must not be null. It goes straight into components_ as the first entry because
// Attach refuses transforms, and the raw pointer is taken before the move empties the unique_ptr.
GameObject::GameObject(std::string name, std::unique_ptr<Transform> transform) : name_(std::move(name)) {
    transform_ = transform.get();
    transform->gameObject_ = this;
    components_.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

GameObject* GameObject::Create(std::string name, Transform* parent) {
    return CreateWithTransform(std::move(name), std::make_unique<Transform>(), parent);
}

GameObject* GameObject::CreateWithTransform(std::string name, std::unique_ptr<Transform> t, Transform* parent) {
    return Engine::Current().NewObject(std::move(name), std::move(t), parent);
}

// A name without a slash goes to the engine's name lookup. Anything else is matched against root
// objects, loaded scenes first and the persistent scene last, so a loaded object wins over a
// persistent one with the same path.
GameObject* GameObject::Find(std::string_view nameOrPath) {
    Engine& e = Engine::Current();
    size_t slash = nameOrPath.find('/');
    if (slash == std::string_view::npos) return e.FindActiveByName(nameOrPath);
    // "root/child/...": a root object of that name, then the path below it.
    bool fromRoot = slash == 0;
    // A leading slash is only stripped: "/Canvas/Panel/Ok" and "Canvas/Panel/Ok" both give
    // rootName "Canvas" and below "Panel/Ok". "/Canvas" leaves below empty, which means the root
    // itself.
    std::string_view rest = fromRoot ? nameOrPath.substr(1) : nameOrPath;
    slash = rest.find('/');
    std::string_view rootName = rest.substr(0, slash);
    std::string_view below = slash == std::string_view::npos ? std::string_view{} : rest.substr(slash + 1);
    for (Scene* scene : e.loadedScenes()) {
        for (GameObject* root : e.FindObjectsOfTypeRoots(scene)) {
            // Roots may share a name, so an inactive or non-matching one doesn't end the search;
            // the next root of that name is tried.
            if (root->name() != rootName) continue;
            if (below.empty()) {
                if (root->activeInHierarchy()) return root;
                continue;
            }
            Transform* t = root->transform()->Find(below);
            if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
        }
    }
    for (GameObject* root : e.FindObjectsOfTypeRoots(e.persistentScene())) {
        if (root->name() != rootName) continue;
        Transform* t = below.empty() ? root->transform() : root->transform()->Find(below);
        if (t && t->gameObject()->activeInHierarchy()) return t->gameObject();
    }
    return nullptr;
}

// Builds the full list just to take its front; Engine::FindFirstByTag avoids that allocation.
GameObject* GameObject::FindWithTag(std::string_view tag) {
    auto all = Engine::Current().FindByTag(tag);
    return all.empty() ? nullptr : all.front();
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
    return Engine::Current().FindByTag(tag);
}

void GameObject::SetTag(std::string tag) {
    if (tag == tag_) return;
    // tag_ must hold the new tag before Retag runs, since the engine reads it from the object and
    // gets only the old one as an argument.
    std::string old = std::exchange(tag_, std::move(tag));
    if (engine_) engine_->Retag(*this, old);
}

void GameObject::SetActive(bool active) { Engine::Current().SetObjectActive(*this, active); }

// Takes ownership even when it refuses: a rejected component is freed on return, so callers must
// go on with the returned pointer and check it for null.
Component* GameObject::Attach(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    if (!Alive()) {
        ErrorChannel::Report(Str("cannot add a component to destroyed object \"", name_, "\""));
        return nullptr;
    }
    // The cast also catches classes derived from Transform. The constructor has already installed
    // the object's one transform.
    if (dynamic_cast<Transform*>(component.get())) {
        ErrorChannel::Report(Str("\"", name_, "\" already has a transform"));
        return nullptr;
    }
    Component* raw = component.get();
    raw->gameObject_ = this;
    components_.push_back(std::move(component));
    // Comes last, so that the engine sees a component that knows its object and is already in
    // components_.
    Engine::Current().OnAttached(*raw);
    return raw;
}

void Destroy(Object* object, float delay) {
    // With no live engine the request is silently dropped, so late calls during shutdown do
    // nothing.
    if (object && Engine::HasCurrent()) Engine::Current().RequestDestroy(object, delay);
}

void DestroyImmediate(Object* object) {
    if (object && Engine::HasCurrent()) Engine::Current().DestroyNow(object);
}

void DontDestroyOnLoad(GameObject* object) {
    if (object && object->Alive()) Engine::Current().MarkPersistent(*object);
}

// ---------------------------------------------------------------- behaviours

Behaviour::~Behaviour() = default;

// The behaviour's own flag isn't enough: with enabled_ true under an inactive parent, this is
// still false.
bool Behaviour::isActiveAndEnabled() const {
    return enabled_ && Alive() && gameObject() && gameObject()->activeInHierarchy();
}

void Behaviour::SetEnabled(bool enabled) {
    // Without an object only the flag is stored; once attached, the change must go through the
    // engine.
    if (!gameObject()) {
        enabled_ = enabled;
        return;
    }
    Engine::Current().SetBehaviourEnabled(*this, enabled);
}

// Passes an empty name; the overload below records the name that StopRoutine(name) later passes to
// the engine.
RoutineHandle Behaviour::StartRoutine(Routine routine) { return Engine::Current().StartRoutine(*this, std::move(routine), {}); }

// Both refusals are reported and return an empty handle, which StopRoutine ignores.
RoutineHandle Behaviour::StartRoutine(std::string_view name, const Value& arg) {
    const ComponentTypeInfo* info = TypeRegistry::Of(*this);
    const auto* fn = info ? info->FindRoutine(name) : nullptr;
    if (!fn) {
        ErrorChannel::Report(Str("routine \"", name, "\" is not registered for ", TypeName()));
        return {};
    }
    if (!gameObject() || !gameObject()->activeInHierarchy()) {
        ErrorChannel::Report(Str("routine \"", name, "\" could not start: \"", this->name(), "\" is inactive"));
        return {};
    }
    Routine r;
    Engine& e = Engine::Current();
    // Guard logs and swallows an exception thrown while the routine is being created; r then stays
    // default-constructed.
    e.Guard(this, "routine start", [&] { r = (*fn)(*this, arg); });
    return e.StartRoutine(*this, std::move(r), std::string(name));
}

void Behaviour::StopRoutine(RoutineHandle handle) {
    if (handle) Engine::Current().StopRoutine(handle.Id());
}
void Behaviour::StopRoutine(std::string_view name) { Engine::Current().StopRoutines(*this, name); }
void Behaviour::StopAllRoutines() { Engine::Current().StopAllRoutines(*this); }

void Behaviour::Invoke(std::string_view method, float delay) {
    // A rate of 0 marks a single call; only rates above 0 repeat.
    Engine::Current().AddInvoke(*this, std::string(method), delay, 0.0f);
}

void Behaviour::InvokeRepeating(std::string_view method, float delay, float rate) {
    // Rate 0 would otherwise be stored as a one-shot invocation.
    if (rate <= 0.0f) {
        ErrorChannel::Report(Str("InvokeRepeating \"", method, "\": the rate must be above 0"));
        return;
    }
    Engine::Current().AddInvoke(*this, std::string(method), delay, rate);
}

// An empty method name stands for all of this behaviour's invocations, so the overload below drops
// empty names rather than cancel everything. IsInvoking follows the same convention.
void Behaviour::CancelInvoke() { Engine::Current().CancelInvokes(*this, {}); }
void Behaviour::CancelInvoke(std::string_view method) {
    if (!method.empty()) Engine::Current().CancelInvokes(*this, method);
}
bool Behaviour::IsInvoking() const { return Engine::Current().HasInvoke(*this, {}); }
bool Behaviour::IsInvoking(std::string_view method) const {
    return !method.empty() && Engine::Current().HasInvoke(*this, method);
}

// The result tells whether the method is registered, not whether it succeeded: one that throws is
// logged by Guard and still yields true.
bool Behaviour::CallMethod(std::string_view method, const Value& arg) {
    const ComponentTypeInfo* info = TypeRegistry::Of(*this);
    const auto* fn = info ? info->FindMethod(method) : nullptr;
    if (!fn) return false;
    Engine::Current().Guard(this, method, [&] { (*fn)(*this, arg); });
    return true;
}

}  // namespace core
