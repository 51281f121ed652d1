// Loads a debug scene by the name a test scene's button passes.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"

class LoadExamples : public core::Behaviour {
public:
    void LoadExample(std::string level);
};
