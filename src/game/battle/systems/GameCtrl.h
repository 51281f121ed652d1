// The match runner. For now only its one-match bonus switch, which the
// replay offer sets before a match and the tank set-up spends.
#pragma once

#include "platform/core/Behaviour.h"

class GameCtrl : public core::Behaviour {
public:
    // The bonus the player's next tank starts with: 0 none, 1 health × 1.5,
    // 2 attack × 1.5. MyInfoData::addTankEntityBasicData reads it and puts it
    // back to 0 once a tank has taken it.
    static int freeUp;
};
