// Behaviours: components with engine hooks, routines and delayed invocations.
#pragma once

#include <string>
#include <string_view>
#include <variant>

#include "platform/core/GameObject.h"
#include "platform/core/Routine.h"

namespace core {

// The one optional argument of a call by method name (send-message, routines
// started by name, animation events).
using Value = std::variant<std::monostate, bool, int, float, std::string>;

enum class GuiEventType { Layout, Repaint };
struct GuiEvent {
    GuiEventType type;
};

class Behaviour : public Component {
public:
    ~Behaviour() override;

    [[nodiscard]] bool enabled() const { return enabled_; }
    void SetEnabled(bool enabled);
    [[nodiscard]] bool isActiveAndEnabled() const;

    // Hooks, called by the engine. Defaults do nothing; the per-frame ones note that they
    // were reached, so the engine stops calling a behaviour that does not override them.
    virtual void OnCreate() {}                    ///< inside instantiate or add, when the object is active
    virtual void OnEnable() {}
    virtual void OnStart() {}                     ///< before the first per-frame hook, in the first-frame phase
    virtual void OnUpdate() { noUpdate_ = true; }
    virtual void OnLateUpdate() { noLateUpdate_ = true; }
    virtual void OnGui(const GuiEvent&) { noGui_ = true; }  ///< twice per frame: layout, then repaint
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnFocus(bool /*hasFocus*/) {}
    virtual void OnQuit() {}

    // Routines. None starts on an inactive object; all end with the object or
    // when it is deactivated.
    RoutineHandle StartRoutine(Routine routine);
    // By a name registered for this behaviour's type, with an optional argument.
    RoutineHandle StartRoutine(std::string_view name, const Value& arg = {});
    void StopRoutine(RoutineHandle handle);
    // Stops only the routines that were started by this name.
    void StopRoutine(std::string_view name);
    void StopAllRoutines();

    // Delayed invocations of registered methods, in game time.
    void Invoke(std::string_view method, float delay);
    void InvokeRepeating(std::string_view method, float delay, float rate);
    void CancelInvoke();
    void CancelInvoke(std::string_view method);
    [[nodiscard]] bool IsInvoking() const;
    [[nodiscard]] bool IsInvoking(std::string_view method) const;

    // Calls a registered method now; false when this type has none of that name.
    bool CallMethod(std::string_view method, const Value& arg = {});

protected:
    Behaviour() = default;
    Behaviour(const Behaviour& other) : Component(other), enabled_(other.enabled_) {}

private:
    friend class Engine;
    friend class GameObject;
    bool enabled_ = true;
    bool created_ = false;      ///< creation hook delivered
    bool started_ = false;      ///< first-frame hook delivered
    bool enableDelivered_ = false;
    bool startQueued_ = false;
    bool noUpdate_ = false;  ///< the default per-frame hooks were reached: nothing to call
    bool noLateUpdate_ = false;
    bool noGui_ = false;
    uint64_t serial_ = 0;       ///< creation order
};

}  // namespace core
