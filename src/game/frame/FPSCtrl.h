// The logic frame rate every battle timing rests on.
#pragma once

#include "platform/core/Behaviour.h"

class FPSCtrl : public core::Behaviour {
public:
    static inline int FPS = 30;

    // Views smooth by this per frame: 60 / FPS, worked out on first read.
    [[nodiscard]] static float lerpValue();

    void OnStart() override;

    // Tests start again from "never read".
    static void ResetForTests() { _lerpValue = -1.0f; }

private:
    static inline float _lerpValue = -1.0f;
};
