// The queue of pending health changes: producers append, the health systems apply and clear.
#pragma once

#include "game/ecs/ComponentTypes.h"
#include "game/ecs/generated/GameEntity.h"

// Queues one change on the receiver: appends to the receiver's own list (a new one the first
// time) and replaces UpdateHealth with that same list, so the health systems see the change.
// The list object stays with the receiver for its whole life.
void QueueUpdateHealth(GameEntity& receiver, float health, UpdateHealthType updateType, int attackID = 0);
