// Fits canvas scalers to the screen's shape: screens taller than 16:9 match
// mostly by width, the rest by height.
#pragma once

#include "platform/core/Behaviour.h"

namespace ui {
class CanvasScaler;
}

// The match-width-or-height for a screen of this size (0.3 above 9/16, else 1).
[[nodiscard]] float CanvasMatchFor(int screenWidth, int screenHeight);
// Applies that to one scaler, for the current logical screen.
void FitCanvasScaler(ui::CanvasScaler& scaler);

class FitSCreen : public core::Behaviour {
public:
    void OnStart() override { Fit(); }
    // The scaler on this object only.
    void Fit();
};
