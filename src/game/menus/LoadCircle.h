// A spinning loading circle.
#pragma once

#include "platform/core/Behaviour.h"

class LoadCircle : public core::Behaviour {
public:
    float speed = 100;  ///< degrees per second

protected:
    void OnUpdate() override;
};
