// VibratorCtrl: one vibration of the phone, from an object of the current scene.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class VibratorCtrl : public core::Behaviour {
public:
    // Made on first use on a new object "Vibrator" at the origin; it goes with the scene.
    static VibratorCtrl& instance();
    void playVibrator();

private:
    static inline core::Ref<VibratorCtrl> instance_;
};
