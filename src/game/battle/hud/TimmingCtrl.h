// The 3-2-1-GO countdown at the start of a match (the template "Timming" the runner makes).
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace ui {
class Text;
}

class TimmingCtrl : public core::Behaviour {
public:
    core::Ref<ui::Text> img;  ///< shows "3", "2", "1" and "GO" in turn

    void OnStart() override;
    // Holds the computer tanks, counts down one step a second, then lets them go and raises
    // GameEvent.eventTimming with End (and the tutorial's finish step in the tutorial).
    core::Routine Countdown();

    [[nodiscard]] const std::string& shown() const { return shown_; }

private:
    void Show(const char* step);
    std::string shown_;  ///< the step on display, empty when hidden
};

void RegisterTimmingTypes();
