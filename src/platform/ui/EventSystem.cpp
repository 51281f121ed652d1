// Pointer processing: hit-testing in paint order, press, click, drag and hover.
#include "platform/ui/EventSystem.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/input/TextInput.h"

namespace ui {

namespace {
// Works as a stack: the system enabled last is the current one, and when it is disabled the one
// before it takes over again.
std::vector<EventSystem*>& Enabled() {
    static std::vector<EventSystem*> systems;
    return systems;
}
}  // namespace

// ---------------------------------------------------------------- trigger

ListenerId EventTrigger::Add(Type type, std::function<void(PointerEventData&)> callback) {
    // The first listener of a type creates its entry. Remove and Fire use find, so they never add
    // empty ones.
    return entries_[type].AddListener(std::move(callback));
}

// Ids are counted separately per type, so an id only means something together with the type it was
// added under.
bool EventTrigger::Remove(Type type, ListenerId id) {
    auto it = entries_.find(type);
    return it != entries_.end() && it->second.RemoveListener(id);
}

// Listeners share the one event object, so a change made by one is seen by the next.
void EventTrigger::Fire(Type type, PointerEventData& e) {
    auto it = entries_.find(type);
    if (it != entries_.end()) it->second.Invoke(e);
}

// ---------------------------------------------------------------- system

EventSystem* EventSystem::current() {
    auto& all = Enabled();
    return all.empty() ? nullptr : all.back();
}

// Each enabled system registers a handler, and the handler itself checks whether its system is
// current. It holds a Ref, so a run after the system is destroyed finds null.
void EventSystem::OnEnable() {
    Enabled().push_back(this);
    engine_ = &core::Engine::Current();
    core::Ref<EventSystem> self(this);
    handler_ = engine_->AddPhaseHandler(core::Phase::UiEvents, "ui events", [self] {
        // Only the current system reads the pointers, so two systems never double a click.
        if (EventSystem* s = self.Get(); s && s == current()) s->Process();
    });
}

void EventSystem::OnDisable() {
    auto& all = Enabled();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    // The stored engine may have been replaced or be gone, so its address is compared with the
    // current engine before it is used.
    if (engine_ && core::Engine::HasCurrent() && &core::Engine::Current() == engine_)
        engine_->RemovePhaseHandler(handler_);
    engine_ = nullptr;
    handler_ = 0;
    // Open presses and drags are dropped here without up, end-drag or exit calls.
    pointers_.clear();
}

// Canvases are collected bottom first and the list is read backwards, so hits are appended topmost
// first. `out` is not cleared.
void EventSystem::RaycastAll(Vector2 screen, std::vector<core::GameObject*>& out) const {
    items_.clear();
    cameras_.clear();
    for (Canvas* c : Canvas::SortedForPaint()) {
        size_t before = items_.size();
        c->Collect(items_);
        // Keeps `cameras_` the same length as `items_`, so each graphic is tested with the camera
        // of the canvas it came from.
        cameras_.resize(items_.size(), nullptr);
        const render::Camera* cam = c->eventCamera();
        for (size_t i = before; i < items_.size(); ++i) cameras_[i] = cam;
    }
    // The decrement sits in the test, so the unsigned index stops at zero without wrapping: three
    // items are visited as 2, 1, 0.
    for (size_t i = items_.size(); i-- > 0;) {
        const CanvasItem& item = items_[i];
        Graphic* g = item.graphic;
        // Neither `interactable` nor alpha is tested, so a disabled or invisible graphic can still
        // catch the pointer and cover what lies below.
        if (!g->raycastTarget || !item.blocksRaycasts) continue;
        if (item.hasClip && !item.clip.Contains(screen)) continue;
        RectTransform* rt = g->rectTransform();
        if (!rt) continue;
        Vector2 local;
        if (!ScreenPointToLocalPointInRectangle(*rt, screen, cameras_[i], local)) continue;
        if (g->Raycast(local)) out.push_back(g->gameObject());
    }
}

core::GameObject* EventSystem::RaycastTop(Vector2 screen) const {
    std::vector<core::GameObject*> hits;
    RaycastAll(screen, hits);
    return hits.empty() ? nullptr : hits.front();
}

// A negative id asks about any pointer. The answer comes from the state last stored, so a released
// pointer no longer counts.
bool EventSystem::IsPointerOverGameObject(int pointerId) const {
    for (const auto& [id, s] : pointers_)
        if ((pointerId < 0 || id == pointerId) && s.over) return true;
    return false;
}

// Refreshes the event data from the Refs, so that handlers get null for an object destroyed since
// the last call. Run it before calling handlers whenever a Ref may have changed.
void EventSystem::Sync(PointerState& s) {
    s.data.pointerPress = s.press.Get();
    s.data.pointerDrag = s.drag.Get();
    s.data.pointerEnter = s.enter.Get();
    s.data.pointerCurrentRaycast = s.current.Get();
}

// Compares the old and new chains of ancestors, so shared ancestors hear nothing. Moving from
// A/B/C to A/D exits C, then B, and enters D. A null hit exits everything.
void EventSystem::UpdateHover(PointerState& s, core::GameObject* hit) {
    std::vector<core::Ref<core::GameObject>> chain;
    for (core::Transform* t = hit ? hit->transform() : nullptr; t; t = t->parent()) chain.emplace_back(t->gameObject());
    auto contains = [](const std::vector<core::Ref<core::GameObject>>& v, core::GameObject* go) {
        for (const auto& r : v)
            if (r.Get() == go) return true;
        return false;
    };
    // The new state is stored before any handler runs, so the old chain has to be kept aside for
    // the comparison.
    std::vector<core::Ref<core::GameObject>> old = s.hovered;
    s.hovered = chain;
    s.enter = hit;
    Sync(s);
    for (const auto& r : old)
        if (core::GameObject* go = r.Get(); go && !contains(chain, go))
            ExecuteOn<IPointerExitHandler>(go, [&](IPointerExitHandler& h) { h.OnPointerExit(s.data); });
    // Enter from the outermost new ancestor inwards.
    for (size_t i = chain.size(); i-- > 0;)
        if (core::GameObject* go = chain[i].Get(); go && !contains(old, go))
            ExecuteOn<IPointerEnterHandler>(go, [&](IPointerEnterHandler& h) { h.OnPointerEnter(s.data); });
}

// Returns false once a handler has destroyed this system. The caller must then return without
// touching a member, which is why `self` is tested after handlers run.
bool EventSystem::ProcessPointer(int id, int phase, Vector2 position, const core::Ref<EventSystem>& self) {
    auto ph = static_cast<input::TouchPhase>(phase);
    // An id not seen before counts as a new press, whatever phase it arrives in.
    bool began = ph == input::TouchPhase::Began || !pointers_.count(id);
    // Worked on a copy: a handler may destroy this system, and with it the table of pointers.
    PointerState s = began ? PointerState{} : pointers_[id];
    core::GameObject* hit = RaycastTop(position);
    // Read before any handler runs, while the system surely exists.
    const float threshold = dragThreshold;
    s.current = hit;
    s.over = hit != nullptr;
    if (began) {
        s.data.pointerId = id;
        s.data.position = position;
        s.data.pressPosition = position;
        UpdateHover(s, hit);
        Sync(s);
        core::GameObject* press =
            ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(s.data); });
        if (!self) return false;
        // When nothing takes the pointer-down, the nearest click handler becomes the pressed
        // object, so elements that only handle clicks still work.
        if (!press) press = GetEventHandler<IPointerClickHandler>(hit);
        s.press = press;
        s.drag = GetEventHandler<IDragHandler>(hit);
        s.data.eligibleForClick = true;
        Sync(s);
    }
    // A pointer first seen in a later phase runs both blocks: one that first shows up as Ended
    // gets down, up and possibly a click in a single call.
    if (!began || ph != input::TouchPhase::Began) {
        s.data.delta = position - s.data.position;
        s.data.position = position;
        // Hover follows pointer movement only; an element that slides under a resting pointer gets
        // no enter call.
        if (!(s.data.delta == Vector2::Zero())) UpdateHover(s, hit);
        if (!self) return false;
        Sync(s);

        if (core::GameObject* drag = s.drag.Get()) {
            // Measured from the press position, not from the last one, so slow movement adds up.
            // With a threshold of 10, an offset of (6, 8) has length 10 and starts the drag.
            if (!s.data.dragging && (position - s.data.pressPosition).Magnitude() >= threshold) {
                s.data.dragging = true;
                ExecuteOn<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(s.data); });
                // A drag that another element takes ends the press: no click follows.
                if (core::GameObject* press = s.press.Get(); press && press != s.drag.Get()) {
                    ExecuteOn<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(s.data); });
                    s.press = nullptr;
                }
                // Applies even when the pressed and dragged object are the same, so letting go
                // after a drag is not a click.
                s.data.eligibleForClick = false;
                Sync(s);
            }
            // Also runs in the step that began the drag. The target is fetched again because the
            // begin handler may have destroyed it.
            if (s.data.dragging && !(s.data.delta == Vector2::Zero()))
                if (core::GameObject* d = s.drag.Get())
                    ExecuteOn<IDragHandler>(d, [&](IDragHandler& h) { h.OnDrag(s.data); });
            if (!self) return false;
        }

        if (ph == input::TouchPhase::Ended || ph == input::TouchPhase::Canceled) {
            Sync(s);
            if (core::GameObject* press = s.press.Get()) {
                ExecuteOn<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(s.data); });
                // A click needs the release to be over the same handler that was pressed. Sliding
                // off a button before release gives it an up but no click, and so does a cancelled
                // touch.
                core::GameObject* clickTarget = GetEventHandler<IPointerClickHandler>(s.current.Get());
                if (ph == input::TouchPhase::Ended && s.data.eligibleForClick && clickTarget &&
                    s.press.Get() == clickTarget)
                    ExecuteOn<IPointerClickHandler>(clickTarget,
                                                    [&](IPointerClickHandler& h) { h.OnPointerClick(s.data); });
            }
            if (s.data.dragging)
                if (core::GameObject* d = s.drag.Get())
                    ExecuteOn<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(s.data); });
            UpdateHover(s, nullptr);
            if (!self) return false;
            // Removed before the listeners run, so they no longer find this pointer in the table.
            pointers_.erase(id);
            onTouchUp.Invoke(TouchUp{id, position, s.current.Get()});
            return static_cast<bool>(self);
        }
    }
    // The working copy is stored only after the handlers, so a query made inside one still sees
    // the pointer's state from the previous call.
    pointers_[id] = s;
    return true;
}

void EventSystem::Process() {
    core::Ref<EventSystem> self(this);
    input::TextInput::BeginFrame();
    // Layout comes before the touches so that hit-testing uses this frame's rectangles.
    Canvas::UpdateAll();
    // Copy: handlers may change the scene while the touches are walked.
    std::vector<input::Touch> touches = input::Input::touches();
    for (const input::Touch& t : touches)
        if (!ProcessPointer(t.fingerId, static_cast<int>(t.phase), t.position, self)) return;
    // Pointers the input module no longer lists (focus loss, reset) end without a click.
    std::vector<int> gone;
    // Ids are gathered first because the loop below erases entries and runs handlers, either of
    // which could upset this iteration.
    for (const auto& [id, state] : pointers_)
        if (std::none_of(touches.begin(), touches.end(), [id = id](const input::Touch& t) { return t.fingerId == id; }))
            gone.push_back(id);
    for (int id : gone) {
        // Copied out and erased before the handlers, so nothing in the table is needed after one
        // of them destroys the system.
        PointerState s = pointers_[id];
        pointers_.erase(id);
        Sync(s);
        if (core::GameObject* press = s.press.Get())
            ExecuteOn<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(s.data); });
        if (s.data.dragging)
            if (core::GameObject* d = s.drag.Get())
                ExecuteOn<IEndDragHandler>(d, [&](IEndDragHandler& h) { h.OnEndDrag(s.data); });
        if (!self) return;
    }
}

}  // namespace ui
