// FPXCtrl: a one-call trigger of the top-rank overlay for a scene's control or animation.
#pragma once

#include "platform/core/Behaviour.h"

class FPXCtrl : public core::Behaviour {
public:
    void init();
};

void RegisterFPXCtrlType();
