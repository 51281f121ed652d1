/*
 * Adds a health change behind those still waiting in the receiver's list, then replaces the
 * component even when the list object is the same.
 */
#include "game/ecs/PendingHealth.h"

#include <memory>

void QueueUpdateHealth(GameEntity& receiver, float health, UpdateHealthType updateType, int attackID) {
    UpdateHealthList list;
    if (receiver.hasUpdateHealth()) list = receiver.updateHealth().updateHealthList;
    if (!list) list = std::make_shared<std::vector<UpdateHealthObject>>();
    list->push_back(UpdateHealthObject{health, updateType, attackID});
    receiver.ReplaceUpdateHealth(list);
}
