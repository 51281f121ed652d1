// CoinCtrl, the behaviour on a dropped coin's view; its fields are kept for the look and unused.
#pragma once

#include "platform/core/Behaviour.h"

class CoinCtrl : public core::Behaviour {
public:
    float rotateSpeed = 0;
    bool isRotate = false;
};

void RegisterCoinCtrlType();
