// The arena's match set-up; for now the count of the coming match's computer tanks.
#pragma once

#include "platform/core/Behaviour.h"

class TankInitCtrl : public core::Behaviour {
public:
    // Computer tanks of a match in the current mode at the player's level: the sum of
    // the slot counts AI_1..AI_35 of the AI row that the mode's AI-initialisation row
    // names. -1, with an error line, when either row is missing or a count is not a
    // whole number of at least 0: callers must not start a match on it.
    [[nodiscard]] static int GetTankNum();
};
