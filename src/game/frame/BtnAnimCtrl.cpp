/*
 * Tweens the button's scale up on press and back on release, the pointer events passing straight
 * to PointerDown and PointerUp. Both aim at multiples of the rest scale, so OnCreate must have
 * read it first; without a RectTransform nothing moves.
 */
#include "game/frame/BtnAnimCtrl.h"

#include "platform/tween/Tweens.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

void BtnAnimCtrl::OnCreate() {
    localScal = transform()->localScale();
    btn = GetComponent<ui::Button>();
    rect = dynamic_cast<ui::RectTransform*>(transform());
}

void BtnAnimCtrl::OnPointerDown(ui::PointerEventData&) {
    PointerDown();
}

void BtnAnimCtrl::OnPointerUp(ui::PointerEventData&) {
    PointerUp();
}

void BtnAnimCtrl::OnPointerClick(ui::PointerEventData&) {}

void BtnAnimCtrl::PointerDown() {
    ui::RectTransform* r = rect.Get();
    if (!r) return;
    // Ends a release tween still running, which would pull the scale the other way.
    tween::Kill(static_cast<core::Object*>(r));
    tween::Scale(r, localScal * kPressedFactor, kSeconds);
}

void BtnAnimCtrl::PointerUp() {
    ui::RectTransform* r = rect.Get();
    if (!r) return;
    tween::Scale(r, localScal, kSeconds);
}
