// The menu scene's entry: the main menu panel, the no-network notice when the
// network cannot be reached, and every canvas fitted to the screen.
#pragma once

#include "platform/core/Behaviour.h"

class OpenGame : public core::Behaviour {
public:
    void OnStart() override;
    // Fits every canvas scaler in the loaded scenes.
    void FitScreen();
};
