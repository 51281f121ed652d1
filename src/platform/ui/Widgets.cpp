// Selectable tinting, button clicks, toggles and their groups, slider values.
#include "platform/ui/Widgets.h"

#include <algorithm>
#include <cmath>

#include "platform/ui/Canvas.h"

namespace ui {

// ---------------------------------------------------------------- selectable

Selectable::Selectable(const Selectable& other)
    : core::Behaviour(other),
      interactable(other.interactable),
      targetGraphic(other.targetGraphic),
      normalColor(other.normalColor),
      pressedColor(other.pressedColor),
      disabledColor(other.disabledColor) {}

// Needs the control's own flag, an owning object and the consent of the canvas groups.
bool Selectable::IsInteractable() const {
    return interactable && gameObject() && GroupsAllowInteraction(*gameObject());
}

Graphic* Selectable::tintTarget() const {
    if (Graphic* g = targetGraphic.Get()) return g;
    return GetComponent<Graphic>();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (IsInteractable()) pressed_ = true;
}

// Clears the flag without checking IsInteractable, so a control disabled while held does not stay
// pressed.
void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
}

// Works the tint out afresh each time, so a direct write to `interactable` or a change in a group
// shows without any notification. Disabled wins over pressed, and pressed over normal.
void Selectable::OnLateUpdate() {
    // The tint sits beside the graphic's colour, so the game's own colour changes survive it.
    if (Graphic* g = tintTarget())
        g->stateTint = !IsInteractable() ? disabledColor : pressed_ ? pressedColor : normalColor;
}

// ---------------------------------------------------------------- button

void Button::OnPointerClick(PointerEventData&) {
    Press();
}

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

// ---------------------------------------------------------------- toggle group

void ToggleGroup::RegisterToggle(Toggle* t) {
    for (const auto& r : toggles_)
        if (r.Get() == t) return;
    toggles_.emplace_back(t);
}

// Also drops references whose toggle no longer exists.
void ToggleGroup::UnregisterToggle(Toggle* t) {
    toggles_.erase(std::remove_if(toggles_.begin(), toggles_.end(),
                                  [t](const core::Ref<Toggle>& r) { return !r || r.Get() == t; }),
                   toggles_.end());
}

void ToggleGroup::NotifyToggleOn(Toggle* t, bool notify) {
    // Works on a copy because Set may call listeners, and these may enable, disable or regroup
    // toggles and so change `toggles_` during the loop.
    std::vector<core::Ref<Toggle>> copy = toggles_;
    for (const auto& r : copy)
        if (Toggle* other = r.Get(); other && other != t && other->isOn()) other->Set(false, notify);
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const core::Ref<Toggle>& r) { return r && r->isOn(); });
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (const auto& r : toggles_)
        if (r && r->isOn()) out.push_back(r.Get());
    return out;
}

void ToggleGroup::SetAllTogglesOff(bool notify) {
    bool old = allowSwitchOff;
    // With switching off forbidden, the last toggle on would refuse to go off, so the rule is
    // lifted for the loop and then restored.
    allowSwitchOff = true;
    std::vector<core::Ref<Toggle>> copy = toggles_;
    for (const auto& r : copy)
        if (Toggle* t = r.Get()) t->Set(false, notify);
    allowSwitchOff = old;
}

// When the group may not be empty and nothing is on, turns on the first active toggle in
// registration order, with notification.
void ToggleGroup::EnsureValidState() {
    if (allowSwitchOff || AnyTogglesOn()) return;
    for (const auto& r : toggles_)
        if (Toggle* t = r.Get(); t && t->isActiveAndEnabled()) {
            t->Set(true, true);
            return;
        }
}

// ---------------------------------------------------------------- toggle

Toggle::Toggle(const Toggle& other)
    : Selectable(other), graphic(other.graphic), isOnField(other.isOn_), groupField(other.group_), isOn_(other.isOn_) {}

Toggle::~Toggle() {
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
}

void Toggle::OnCreate() {
    isOn_ = isOnField;
    // A group given through SetGroup before creation takes precedence over the field. A copied
    // toggle starts with only the field set, and joins its group from here.
    if (!group_ && groupField) group_ = groupField;
    ShowGraphic();
}

void Toggle::OnEnable() {
    if (ToggleGroup* g = group_.Get()) {
        g->RegisterToggle(this);
        // Two toggles that start on in one group: the later keeps its value, quietly.
        if (isOn_) g->NotifyToggleOn(this, false);
    }
}

// Leaves `group_` set, so OnEnable can register the toggle again.
void Toggle::OnDisable() {
    if (ToggleGroup* g = group_.Get()) g->UnregisterToggle(this);
}

void Toggle::SetGroup(ToggleGroup* g) {
    if (ToggleGroup* old = group_.Get()) old->UnregisterToggle(this);
    group_ = g;
    // Both are written so that SetGroup(nullptr) before creation holds; otherwise OnCreate would
    // bring the old group back from the field.
    groupField = g;
    if (g && isActiveAndEnabled()) {
        g->RegisterToggle(this);
        if (isOn_) g->NotifyToggleOn(this, true);
    }
}

// A refused or unchanged value returns early, with no event and no change to the graphic.
void Toggle::Set(bool on, bool notify) {
    if (isOn_ == on) return;
    ToggleGroup* g = group_.Get();
    // The last toggle on in a group that may not be empty stays on.
    if (!on && g && !g->allowSwitchOff && isActiveAndEnabled()) {
        bool anotherOn = false;
        for (Toggle* t : g->ActiveToggles())
            if (t != this) anotherOn = true;
        if (!anotherOn) return;
    }
    // The new state must be stored before the group is told. When B goes on while A is on, A's own
    // Set(false) looks for another active toggle and finds B, so A may go off. A's event therefore
    // comes before B's.
    isOn_ = on;
    ShowGraphic();
    if (on && g) g->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Invoke(on);
}

void Toggle::ShowGraphic() {
    if (Graphic* g = graphic.Get()) g->color.a = isOn_ ? 1.0f : 0.0f;
}

void Toggle::OnPointerClick(PointerEventData&) {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!isOn_);
}

// ---------------------------------------------------------------- slider

Slider::Slider(const Slider& other)
    : Selectable(other),
      minValue(other.minValue),
      maxValue(other.maxValue),
      wholeNumbers(other.wholeNumbers),
      direction(other.direction),
      fillRect(other.fillRect),
      handleRect(other.handleRect),
      valueField(other.value_),
      value_(other.value_) {}

void Slider::OnCreate() {
    // Puts the initial value through the limits without raising an event.
    Set(valueField, false);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0;
    return core::Mathf::InverseLerp(minValue, maxValue, value_);
}

void Slider::Set(float v, bool notify) {
    // Sorted because std::clamp requires its lower bound not to exceed the upper, while minValue
    // may be the larger.
    float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    float nv = std::clamp(v, lo, hi);
    if (wholeNumbers) nv = std::round(nv);
    // Runs even when the value stays the same, since the limits may have changed: a value of 5
    // moves from 0.5 to 0.25 when the range grows from 0..10 to 0..20.
    UpdateVisuals();
    if (nv == value_) return;
    value_ = nv;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

// Positions the parts through their anchors, which are fractions of the parent, and leaves the
// other axis as it was. At 0.25 the fill spans 0 to 0.25 and the handle sits at 0.25; reversed,
// the fill spans 0.75 to 1 and the handle sits at 0.75.
void Slider::UpdateVisuals() {
    float n = normalizedValue();
    auto dir = static_cast<Direction>(direction);
    bool vertical = dir == Direction::BottomToTop || dir == Direction::TopToBottom;
    bool reversed = dir == Direction::RightToLeft || dir == Direction::TopToBottom;
    int axis = vertical ? 1 : 0;
    if (RectTransform* f = fillRect.Get()) {
        Vector2 mn = f->anchorMin(), mx = f->anchorMax();
        if (axis == 0) {
            mn.x = reversed ? 1 - n : 0;
            mx.x = reversed ? 1 : n;
        } else {
            mn.y = reversed ? 1 - n : 0;
            mx.y = reversed ? 1 : n;
        }
        f->SetAnchorMin(mn);
        f->SetAnchorMax(mx);
    }
    if (RectTransform* h = handleRect.Get()) {
        float at = reversed ? 1 - n : n;
        Vector2 mn = h->anchorMin(), mx = h->anchorMax();
        if (axis == 0)
            mn.x = mx.x = at;
        else
            mn.y = mx.y = at;
        h->SetAnchorMin(mn);
        h->SetAnchorMax(mx);
    }
}

void Slider::OnLateUpdate() {
    Selectable::OnLateUpdate();
    // The limits and the direction are plain fields that can change without a call to Set, so the
    // parts are placed again here.
    UpdateVisuals();
}

void Slider::FromPointer(const PointerEventData& e) {
    // The track is the fill's parent when there is one, else the slider itself.
    RectTransform* track = nullptr;
    if (RectTransform* f = fillRect.Get()) track = dynamic_cast<RectTransform*>(f->parent());
    if (!track) track = dynamic_cast<RectTransform*>(transform());
    if (!track) return;
    Canvas* c = gameObject()->GetComponentInParent<Canvas>();
    Vector2 local;
    // A pointer that cannot be mapped onto the track leaves the value as it is.
    if (!ScreenPointToLocalPointInRectangle(*track, e.position, c ? c->eventCamera() : nullptr, local)) return;
    Rect r = track->rect();
    auto dir = static_cast<Direction>(direction);
    bool vertical = dir == Direction::BottomToTop || dir == Direction::TopToBottom;
    bool reversed = dir == Direction::RightToLeft || dir == Direction::TopToBottom;
    // Measured from the rectangle's own edge, which need not be 0: with x -100 and width 200, a
    // pointer at -50 gives 0.25, or 0.75 when reversed. A track with no extent gives 0 here
    // instead of dividing by zero.
    float n =
        vertical ? (r.height > 0 ? (local.y - r.y) / r.height : 0) : (r.width > 0 ? (local.x - r.x) / r.width : 0);
    n = core::Mathf::Clamp01(n);
    if (reversed) n = 1 - n;
    SetNormalizedValue(n);
}

// The value jumps to the pressed point at once, before any drag.
void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) FromPointer(e);
}

void Slider::OnPointerUp(PointerEventData& e) {
    Selectable::OnPointerUp(e);
    // Raised whether or not the slider is interactable.
    onPointerUp.Invoke();
}

// Nothing to prepare: OnDrag works from the pointer's absolute position, not from a distance since
// the start.
void Slider::OnBeginDrag(PointerEventData&) {}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) FromPointer(e);
}

}  // namespace ui
