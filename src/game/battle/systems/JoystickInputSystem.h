// The joystick input system of the match; for now only its match-wide stop switch.
#pragma once

class JoystickInputSystem {
public:
    // While set, joystick moves are ignored, the prop-model pacers rest, spike weeds
    // ignore tanks and the timed battlefield's clock stands; the quit dialog holds it.
    static inline bool noMove = false;
};
