// The event system: pointers from the input module hit-tested against the
// canvases, topmost first, and delivered as down, up, click, drag, enter and
// exit to the handlers on the element or its ancestors.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Event.h"

namespace ui {

struct PointerEventData {
    int pointerId = 0;  ///< 0 the mouse (touch 0), SDL fingers from 1
    Vector2 position;   ///< logical pixels, origin bottom-left
    Vector2 delta;      ///< since the last event of this pointer
    Vector2 pressPosition;
    core::GameObject* pointerEnter = nullptr;  ///< the graphic's object under the pointer
    core::GameObject* pointerPress = nullptr;  ///< what received the press
    core::GameObject* pointerDrag = nullptr;   ///< what receives the drag
    core::GameObject* pointerCurrentRaycast = nullptr;
    bool dragging = false;
    bool eligibleForClick = false;
};

// Handlers: components on an element (or an ancestor) implementing these receive the events.
struct IPointerDownHandler {
    virtual ~IPointerDownHandler() = default;
    virtual void OnPointerDown(PointerEventData& e) = 0;
};
struct IPointerUpHandler {
    virtual ~IPointerUpHandler() = default;
    virtual void OnPointerUp(PointerEventData& e) = 0;
};
struct IPointerClickHandler {
    virtual ~IPointerClickHandler() = default;
    virtual void OnPointerClick(PointerEventData& e) = 0;
};
struct IPointerEnterHandler {
    virtual ~IPointerEnterHandler() = default;
    virtual void OnPointerEnter(PointerEventData& e) = 0;
};
struct IPointerExitHandler {
    virtual ~IPointerExitHandler() = default;
    virtual void OnPointerExit(PointerEventData& e) = 0;
};
struct IBeginDragHandler {
    virtual ~IBeginDragHandler() = default;
    virtual void OnBeginDrag(PointerEventData& e) = 0;
};
struct IDragHandler {
    virtual ~IDragHandler() = default;
    virtual void OnDrag(PointerEventData& e) = 0;
};
struct IEndDragHandler {
    virtual ~IEndDragHandler() = default;
    virtual void OnEndDrag(PointerEventData& e) = 0;
};

// Pointer entries a game object can take without a handler class of its own.
class EventTrigger : public core::Behaviour,
                     public IPointerDownHandler,
                     public IPointerUpHandler,
                     public IPointerClickHandler,
                     public IPointerEnterHandler,
                     public IPointerExitHandler,
                     public IBeginDragHandler,
                     public IDragHandler,
                     public IEndDragHandler {
public:
    enum class Type { PointerEnter, PointerExit, PointerDown, PointerUp, PointerClick, BeginDrag, Drag, EndDrag };
    ListenerId Add(Type type, std::function<void(PointerEventData&)> callback);
    bool Remove(Type type, ListenerId id);

    void OnPointerDown(PointerEventData& e) override { Fire(Type::PointerDown, e); }
    void OnPointerUp(PointerEventData& e) override { Fire(Type::PointerUp, e); }
    void OnPointerClick(PointerEventData& e) override { Fire(Type::PointerClick, e); }
    void OnPointerEnter(PointerEventData& e) override { Fire(Type::PointerEnter, e); }
    void OnPointerExit(PointerEventData& e) override { Fire(Type::PointerExit, e); }
    void OnBeginDrag(PointerEventData& e) override { Fire(Type::BeginDrag, e); }
    void OnDrag(PointerEventData& e) override { Fire(Type::Drag, e); }
    void OnEndDrag(PointerEventData& e) override { Fire(Type::EndDrag, e); }

private:
    void Fire(Type type, PointerEventData& e);
    std::map<Type, Event<PointerEventData&>> entries_;
};

// A scene component; pages destroy and re-create it. The current one processes the
// pointers in the frame's user-interface phase, in unscaled time, so menus work while
// the game's time stands still.
class EventSystem : public core::Behaviour {
public:
    float dragThreshold = 10;  ///< logical pixels a press moves before it becomes a drag

    [[nodiscard]] static EventSystem* current();

    // The topmost graphic under a screen point that takes pointers; null over nothing.
    [[nodiscard]] core::GameObject* RaycastTop(Vector2 screen) const;
    // Every hit under a screen point, topmost first.
    void RaycastAll(Vector2 screen, std::vector<core::GameObject*>& out) const;
    // Whether the pointer is over a user-interface element now (-1: any pointer).
    [[nodiscard]] bool IsPointerOverGameObject(int pointerId = -1) const;
    // What a touch-up picked, for gestures that ignore taps on the interface.
    struct TouchUp {
        int pointerId = 0;
        Vector2 position;
        core::GameObject* picked = nullptr;  ///< the element under the pointer when it lifted, or null
    };
    Event<const TouchUp&> onTouchUp;

    // The user-interface phase's work; public for tests that step it directly.
    void Process();

    // Runs `handler`'s event on the first object from `start` upwards that has one; returns that object.
    template <typename H, typename F>
    static core::GameObject* ExecuteHierarchy(core::GameObject* start, F&& call);
    template <typename H>
    [[nodiscard]] static core::GameObject* GetEventHandler(core::GameObject* start);

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    struct PointerState {
        PointerEventData data;
        core::Ref<core::GameObject> press, drag, enter, current;
        std::vector<core::Ref<core::GameObject>> hovered;  ///< the hit and its ancestors
        bool over = false;
    };
    // False when a handler destroyed this event system (a page that builds its own).
    bool ProcessPointer(int id, int phase, Vector2 position, const core::Ref<EventSystem>& self);
    static void UpdateHover(PointerState& s, core::GameObject* hit);
    static void Sync(PointerState& s);
    std::map<int, PointerState> pointers_;
    mutable std::vector<CanvasItem> items_;
    mutable std::vector<const render::Camera*> cameras_;
    core::Engine::HandlerId handler_ = 0;
    core::Engine* engine_ = nullptr;
};

// Runs the event on the handlers of `go` itself.
template <typename H, typename F>
void ExecuteOn(core::GameObject* go, F&& call) {
    if (!go) return;
    // Handles first: a handler may destroy the object and the rest of its components.
    std::vector<core::Ref<core::Component>> targets;
    for (const auto& c : go->components())
        if (auto* b = dynamic_cast<core::Behaviour*>(c.get());
            b && b->isActiveAndEnabled() && dynamic_cast<H*>(c.get()))
            targets.emplace_back(c.get());
    for (const core::Ref<core::Component>& ref : targets) {
        core::Component* c = ref.Get();
        if (!c) continue;
        H* h = dynamic_cast<H*>(c);
        if (core::Engine::HasCurrent())
            core::Engine::Current().Guard(c, "a pointer event", [&] { call(*h); });
        else
            call(*h);
    }
}

template <typename H>
core::GameObject* EventSystem::GetEventHandler(core::GameObject* start) {
    for (core::Transform* t = start ? start->transform() : nullptr; t; t = t->parent()) {
        core::GameObject* go = t->gameObject();
        for (const auto& c : go->components()) {
            auto* b = dynamic_cast<core::Behaviour*>(c.get());
            if (b && b->isActiveAndEnabled() && dynamic_cast<H*>(c.get())) return go;
        }
    }
    return nullptr;
}

template <typename H, typename F>
core::GameObject* EventSystem::ExecuteHierarchy(core::GameObject* start, F&& call) {
    core::GameObject* go = GetEventHandler<H>(start);
    ExecuteOn<H>(go, std::forward<F>(call));
    return go;
}

}  // namespace ui
