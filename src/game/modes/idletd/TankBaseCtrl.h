// TankBaseCtrl, the behaviour on the tank base's view: the id of that view.
#pragma once

#include "platform/core/Behaviour.h"

class TankBaseCtrl : public core::Behaviour {
public:
    int id = 0;  ///< the view object's instance id; nothing reads it
    void SetTankBaseId(int baseId) { id = baseId; }
};

void RegisterTankBaseCtrlType();
