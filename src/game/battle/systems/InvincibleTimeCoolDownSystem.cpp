// The invincibility countdown of spawned and revived tanks.
#include "game/battle/systems/InvincibleTimeCoolDownSystem.h"

// Counts down each tank's invincibility, one step per Execute, and drops the flag at the end. The
// group is fetched by Initialize, or by Execute if that comes first.
InvincibleTimeCoolDownSystem::InvincibleTimeCoolDownSystem(Contexts& contexts) : game_(contexts.game()) {}

void InvincibleTimeCoolDownSystem::Initialize() {
    tanks_ = &game_.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::InvincibleTime()}));
}

void InvincibleTimeCoolDownSystem::Execute() {
    if (!tanks_) Initialize();
    for (GameEntity* tank : tanks_->GetEntities<GameEntity>()) {
        const float tick = tank->invincibleTime().tick;
        // From 11 the tick becomes 10; the next pass ends the protection.
        if (tick > kEnd) {
            tank->ReplaceInvincibleTime(tick - 1);
        } else {
            tank->isInvincible(false);
            tank->ReplaceInvincibleTime(0);
        }
    }
}
