/*
 * Publishes itself through instance on creation, then has MyAchievementData count the login day
 * when it starts.
 */
#include "game/data/LogicAccDayCtrl.h"

#include "game/data/MyAchievementData.h"
#include "platform/core/TypeRegistry.h"

void LogicAccDayCtrl::OnCreate() {
    instance = this;
}

void LogicAccDayCtrl::OnStart() {
    MyAchievementData::CountLoginDay();
}

void RegisterLogicAccDayCtrlType() {
    core::RegisterType<LogicAccDayCtrl>("LogicAccDayCtrl");
}
