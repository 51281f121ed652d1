// A steady spin of an effect object about its own up axis.
#pragma once

#include "platform/core/Behaviour.h"

class RotateGame : public core::Behaviour {
public:
    float speed = 100.0f;  ///< degrees per second

    void OnUpdate() override;
};
