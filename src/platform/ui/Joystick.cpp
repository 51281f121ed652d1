// Touch steering for the virtual joystick.
#include "platform/ui/Joystick.h"

#include <algorithm>

#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

namespace ui {

namespace {
// Raw pointers, added in OnEnable and erased in OnDisable. Find walks them in the order of
// enabling, so of two joysticks with one name the one enabled first wins.
std::vector<Joystick*>& Live() {
    static std::vector<Joystick*> all;
    return all;
}
}  // namespace

// Copies the settings alone. Listeners, finger, engine and handler id keep their defaults, so a
// copy starts at rest and cannot remove the original's phase handler.
Joystick::Joystick(const Joystick& other)
    : core::Behaviour(other), radius(other.radius), area_(other.area_), areaSet_(other.areaSet_) {}

void Joystick::SetTouchArea(const Rect& screenArea) {
    area_ = screenArea;
    areaSet_ = true;
}

void Joystick::SetTouchAreaHalf(bool rightHalf) {
    float w = static_cast<float>(render::Screen::width()), h = static_cast<float>(render::Screen::height());
    SetTouchArea({rightHalf ? w * 0.5f : 0, 0, w * 0.5f, h});
}

Joystick* Joystick::Find(std::string_view name) {
    for (Joystick* j : Live())
        if (j->gameObject() && j->name() == name && j->isActiveAndEnabled()) return j;
    return nullptr;
}

void Joystick::OnEnable() {
    Live().push_back(this);
    if (auto* r = dynamic_cast<RectTransform*>(transform())) restPosition_ = r->anchoredPosition();
    engine_ = &core::Engine::Current();
    // The handler captures a Ref, not `this`, and checks it on each call, so it does nothing once
    // the joystick is gone.
    core::Ref<Joystick> self(this);
    // After the event system, so a press it gave to a widget is known.
    handler_ = engine_->AddPhaseHandler(
        core::Phase::UiEvents, "joystick",
        [self] {
            if (Joystick* j = self.Get()) j->Process();
        },
        10);
}

void Joystick::OnDisable() {
    auto& all = Live();
    all.erase(std::remove(all.begin(), all.end(), this), all.end());
    // The handler id means something just to the engine that issued it, so removal is skipped when
    // that engine is gone or another has become current.
    if (engine_ && core::Engine::HasCurrent() && &core::Engine::Current() == engine_)
        engine_->RemovePhaseHandler(handler_);
    engine_ = nullptr;
    // Disabling in mid-steer still raises move-end, to pair with move-start. No current touch is
    // read here, so the start position stands in.
    if (fingerId_ >= 0) End(touchStart_);
}

// The finger and direction are cleared before the event, so listeners already see the joystick as
// not moving. The knob is moved after it, which is why the Ref must be checked in between.
void Joystick::End(Vector2 position) {
    fingerId_ = -1;
    direction_ = {};
    core::Ref<Joystick> self(this);
    onMoveEnd.Invoke(position);
    if (!self) return;  // a listener destroyed the joystick
    if (auto* r = dynamic_cast<RectTransform*>(transform())) r->SetAnchoredPosition(restPosition_);
}

void Joystick::Process() {
    // Listeners may destroy the joystick; nothing of it is touched after that.
    core::Ref<Joystick> self(this);
    auto* rect = dynamic_cast<RectTransform*>(transform());
    float scale = 1;
    if (Canvas* c = gameObject()->GetComponentInParent<Canvas>()) scale = c->rootCanvas()->scaleFactor;
    // The offset is divided by the scale below, so zero or less falls back to 1.
    if (scale <= 0) scale = 1;
    for (const input::Touch& t : input::Input::touches()) {
        if (fingerId_ < 0) {
            if (t.phase != input::TouchPhase::Began) continue;
            Rect area = areaSet_ ? area_
                                 : Rect{0, 0, static_cast<float>(render::Screen::width()),
                                        static_cast<float>(render::Screen::height())};
            if (!area.Contains(t.position)) continue;
            // A press that a widget outside the joystick took is not a steer.
            if (EventSystem* es = EventSystem::current()) {
                core::GameObject* hit = es->RaycastTop(t.position);
                if (hit && !hit->transform()->IsChildOf(transform())) continue;
            }
            fingerId_ = t.fingerId;
            touchStart_ = t.position;
            // Taken again at each touch, since the object may have been moved after OnEnable; the
            // knob returns here.
            if (rect) restPosition_ = rect->anchoredPosition();
            onMoveStart.Invoke();
            if (!self) return;
            // The touch that takes the joystick raises no move yet; steering is read from its
            // later phases.
            continue;
        }
        if (t.fingerId != fingerId_) continue;
        if (t.phase == input::TouchPhase::Ended || t.phase == input::TouchPhase::Canceled) {
            End(t.position);
            return;
        }
        Vector2 offset = (t.position - touchStart_) / scale;
        float len = offset.Magnitude();
        // Pixels become canvas units, then the length is cut to the radius. With radius 80 and
        // scale 2, a drag of 80 pixels is 40 units and direction length 0.5; a drag of 200 is 100
        // units, cut to 80, length 1.
        if (len > radius && len > 0) offset = offset * (radius / len);
        direction_ = radius > 0 ? offset / radius : Vector2{};
        if (rect) rect->SetAnchoredPosition(restPosition_ + offset);
        if (direction_.SqrMagnitude() > 0) onMove.Invoke(direction_);
        if (!self) return;
    }
    // The finger vanished without an end (focus loss): end once where it started.
    if (fingerId_ >= 0) {
        // Without this check a lost finger would keep fingerId_ set, and no new touch could take
        // the joystick.
        bool listed = false;
        for (const input::Touch& t : input::Input::touches()) listed = listed || t.fingerId == fingerId_;
        if (!listed) End(touchStart_);
    }
}

}  // namespace ui
