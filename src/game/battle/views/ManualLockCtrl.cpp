// The tap filter of the battlefield: touch-ups, the stick's drags and the manual-aim press.
#include "game/battle/views/ManualLockCtrl.h"

#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Joystick.h"

// Turns touch-ups outside the user interface into presses on the manual-lock entities. Attach runs
// at the start and again on every update, so a replaced event system or a late stick is picked up
// by the next update. The stick's drag start and drag end decide isShotOnMove, which OnClick
// checks before it passes a tap on.
void ManualLockCtrl::OnStart() {
    isShotOnMove = false;
    inputctx = &Contexts::sharedInstance().input();
    group = &inputctx->GetGroup(InputMatcher::AllOf({InputMatcher::ManualLock(), InputMatcher::PutDownOn()}));
    Attach();
}

void ManualLockCtrl::OnUpdate() {
    // Pages may build a new event system, and the stick may come after this behaviour.
    Attach();
}

void ManualLockCtrl::OnDestroy() {
    Detach();
}

void ManualLockCtrl::Attach() {
    ui::EventSystem* current = ui::EventSystem::current();
    // Comparing first makes the repeated calls harmless: the listener is moved only when the
    // system has changed, and it is never added twice to the same one.
    if (current != events_.Get()) {
        if (ui::EventSystem* old = events_.Get()) old->onTouchUp.RemoveListener(touchUp_);
        events_ = current;
        touchUp_ =
            current != nullptr
                ? current->onTouchUp.AddListener([this](const ui::EventSystem::TouchUp& gesture) { OnClick(gesture); })
                : 0;
    }
    // The search by name goes on until a stick is found; from then on the kept reference stops the
    // two listeners from being added again.
    if (joyStick.Get() == nullptr) {
        if (ui::Joystick* stick = ui::Joystick::Find("Move")) {
            joyStick = stick;
            moveStart_ = stick->onMoveStart.AddListener([this] { OnMoveStart(); });
            moveEnd_ = stick->onMoveEnd.AddListener([this](core::Vector2) { OnMoveEnd(); });
        }
    }
}

void ManualLockCtrl::Detach() {
    // The listeners capture this, so they have to be removed before the behaviour is gone, or a
    // later touch would call into a dead object.
    if (ui::EventSystem* old = events_.Get()) old->onTouchUp.RemoveListener(touchUp_);
    if (ui::Joystick* stick = joyStick.Get()) {
        stick->onMoveStart.RemoveListener(moveStart_);
        stick->onMoveEnd.RemoveListener(moveEnd_);
    }
    events_.Reset();
    joyStick.Reset();
}

void ManualLockCtrl::OnMoveStart() {
    if (ui::Joystick* stick = joyStick.Get()) lastJoysticPos = stick->transform()->position();
}

void ManualLockCtrl::OnMoveEnd() {
    // A drag that ends 0.005 from its start sets the flag and blocks taps; one that ends 0.5 away
    // clears it.
    if (ui::Joystick* stick = joyStick.Get())
        isShotOnMove = core::Vector3::Distance(lastJoysticPos, stick->transform()->position()) < kStill;
}

void ManualLockCtrl::OnClick(const ui::EventSystem::TouchUp& gesture) {
    if (isShotOnMove || gesture.picked != nullptr || group == nullptr) return;
    for (InputEntity* tap : group->GetEntities<InputEntity>()) tap->ReplacePutDownOn(true);
}

void RegisterManualLockCtrlType() {
    core::RegisterType<ManualLockCtrl>("ManualLockCtrl");
}
