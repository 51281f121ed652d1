// The tank-upgrade red point. Only the flag lives here for now: unlocking a
// tank raises it, and the upgrade manager recomputes it when it starts.
#pragma once

#include "platform/rx/Observable.h"

class TankUpgradeManager {
public:
    // Set, never replaced: screens subscribe once and keep their subscription.
    static inline rx::ReactiveProperty<bool> isShowPoint{false};
};
