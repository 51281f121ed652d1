// The buttons of a debug scene: one immediate-mode button per bound method of a harness.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"

class DevtoolMenu : public core::Behaviour {
public:
    std::string target;  ///< the object whose behaviours the buttons call
    // "method" or "method:text" (a text argument); a routine of that name is started instead.
    std::vector<std::string> methods;

    void OnGui(const core::GuiEvent& event) override;
    // Calls entry `index` of `methods`; false when nothing on the target answers to it.
    bool Call(std::size_t index);

    static constexpr float kLeft = 10, kTop = 10, kWidth = 220, kHeight = 40, kGap = 8;
};
