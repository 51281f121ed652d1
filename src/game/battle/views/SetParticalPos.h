// Puts the start rotation of its object's particle system back to 0 when it first starts.
#pragma once

#include "platform/core/Behaviour.h"

class SetParticalPos : public core::Behaviour {
public:
    void OnStart() override;
};
