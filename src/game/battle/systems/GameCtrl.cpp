// The match runner.
#include "game/battle/systems/GameCtrl.h"

int GameCtrl::freeUp = 0;
