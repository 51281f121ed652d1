// Counts a login day when the menu scene starts.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class LogicAccDayCtrl : public core::Behaviour {
public:
    static inline core::Ref<LogicAccDayCtrl> instance;

    void OnCreate() override;
    void OnStart() override;
};

// Lets scene files name the behaviour.
void RegisterLogicAccDayCtrlType();
