// The revive bonus: applied once, counted down, taken back.
#include "game/battle/systems/ReviveSystem.h"

// Two systems work on the same Revive component: one adds its amounts to attack and crit when a
// tank is handed to it, the other lowers cdTick once per Execute and subtracts the stored amounts
// at the end. The component is itself the record of what was given, so an amount that found no
// Attack or Crit to go to is zeroed there.
ReviveSystem::ReviveSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::Revive()})) {}

bool ReviveSystem::Filter(GameEntity* entity) {
    return entity->hasRevive();
}

void ReviveSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* tank : entities) {
        ReviveComponent& bonus = tank->mutableRevive();
        if (bonus.cdTick <= 0) {
            // The component stays for now; the countdown takes a cdTick of 0 to -1, subtracts
            // these zeros and removes it.
            bonus.attackBuff = 0.0f;
            bonus.critBuff = 0.0f;
            continue;
        }
        // What is not applied is not taken back either.
        if (tank->hasAttack()) {
            tank->mutableAttack().attack += bonus.attackBuff;
        } else {
            bonus.attackBuff = 0.0f;
        }
        if (tank->hasCrit()) {
            tank->mutableCrit().crit += bonus.critBuff;
        } else {
            bonus.critBuff = 0.0f;
        }
    }
}

ReviveCoolDownSystem::ReviveCoolDownSystem(Contexts& contexts) : game_(contexts.game()) {}

void ReviveCoolDownSystem::Initialize() {
    revived_ = &game_.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::Revive()}));
}

void ReviveCoolDownSystem::Execute() {
    if (revived_ == nullptr) Initialize();
    // A copy: removing the bonus takes the tank out of the group.
    for (GameEntity* tank : revived_->GetEntities<GameEntity>()) {
        ReviveComponent& bonus = tank->mutableRevive();
        --bonus.cdTick;
        // A bonus with cdTick 3 survives the counts to 2 and 1 and ends on the third, at 0.
        if (bonus.cdTick > 0) continue;
        if (tank->hasAttack()) tank->mutableAttack().attack -= bonus.attackBuff;
        if (tank->hasCrit()) tank->mutableCrit().crit -= bonus.critBuff;
        tank->RemoveRevive();
    }
}
