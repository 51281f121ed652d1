/*
 * Reuses the held component while its reference resolves and otherwise makes a new one;
 * playVibrator then goes straight to the current device.
 */
#include "game/services/VibratorCtrl.h"

#include "platform/core/Device.h"
#include "platform/core/GameObject.h"

VibratorCtrl& VibratorCtrl::instance() {
    if (VibratorCtrl* held = instance_.Get()) return *held;
    core::GameObject* go = core::GameObject::Create("Vibrator");
    go->transform()->SetPosition(core::Vector3{0, 0, 0});
    VibratorCtrl* made = go->AddComponent<VibratorCtrl>();
    instance_ = made;
    return *made;
}

void VibratorCtrl::playVibrator() {
    core::CurrentDevice().Vibrate();
}
