// What using a held prop does to a tank: one home for the player's button and the computer tanks.
#pragma once

#include "game/ecs/GameEcs.h"

class PropUse {
public:
    // One prop model's effect with fresh values of the player's model levels; a missing row
    // applies nothing. True when the slot is spent (a mine model: when it lays its last mine).
    static bool Model(GameEntity& tank, PropsModleType kind);
    // One air-drop prop's effect; a missing row applies nothing. A second petrification
    // restarts its time.
    static void BattleProp(GameEntity& tank, BattlePropType kind);
};
