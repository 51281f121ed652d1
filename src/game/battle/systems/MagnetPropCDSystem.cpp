// The active magnets' timer.
#include "game/battle/systems/MagnetPropCDSystem.h"

// Counts in passes, not seconds: a HoldOnTime of 3 goes to 2, then 1, and the third pass reaches 0
// and flags the magnet Destroy.
MagnetPropCDSystem::MagnetPropCDSystem(Contexts& contexts) : game_(contexts.game()) {}

void MagnetPropCDSystem::Initialize() {
    magnets_ = &game_.GetGroup(GameMatcher::AllOf({GameMatcher::MagnetGo(), GameMatcher::HoldOnTime()}));
}

void MagnetPropCDSystem::Execute() {
    // Takes the group here if a pass comes before Initialize.
    if (!magnets_) Initialize();
    for (GameEntity* magnet : magnets_->GetEntities<GameEntity>()) {
        float& left = magnet->mutableHoldOnTime().value;
        left -= 1.0f;
        if (left <= 0.0f) magnet->isDestroy(true);
    }
}
