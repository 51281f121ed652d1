// The computer tanks' experience trickle.
#include "game/battle/systems/AutoAddAIExpSystem.h"

#include <climits>
#include <utility>

#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "platform/core/Engine.h"

namespace {

// Truncated toward zero; the level-30 trickle has no cap, so it stops at int's top, not past it.
int Truncate(float value) {
    if (!(value > static_cast<float>(INT_MIN))) return value < 0 ? INT_MIN : 0;
    if (value >= static_cast<float>(INT_MAX)) return INT_MAX;
    return static_cast<int>(value);
}

float EngineFrameSeconds() {
    return core::Engine::HasCurrent() ? core::Engine::Current().deltaTime() : 0.0f;
}

}  // namespace

AutoAddAIExpSystem::AutoAddAIExpSystem(Contexts& contexts) : AutoAddAIExpSystem(contexts, EngineFrameSeconds) {}

AutoAddAIExpSystem::AutoAddAIExpSystem(Contexts& contexts, FrameSeconds frameSeconds)
    : contexts_(contexts), frameSeconds_(std::move(frameSeconds)) {}

void AutoAddAIExpSystem::Initialize() {
    aiTanks_ = &contexts_.game().GetGroup(GameMatcher::AllOf({GameMatcher::AI(), GameMatcher::Tank()}));
    tanks_ = &contexts_.game().GetGroup(GameMatcher::Tank());
    timmer_ = 0.0f;
}

void AutoAddAIExpSystem::Execute() {
    if (!aiTanks_ || GlobalPersistanceData::isGuidance) return;
    timmer_ += frameSeconds_();
    if (!(timmer_ > addTTimer)) return;
    if (PlayerIsDead()) return;  // the second is kept for the first pass the player is back
    for (GameEntity* tank : aiTanks_->GetEntities<GameEntity>()) Gain(*tank);
    timmer_ = 0.0f;
}

bool AutoAddAIExpSystem::PlayerIsDead() const {
    for (GameEntity* tank : tanks_->GetEntities<GameEntity>()) {
        if (tank->hasID() && tank->iD().ID == MyInfoData::ID && tank->hasNoHealth() && tank->noHealth().noHealth)
            return true;
    }
    return false;
}

void AutoAddAIExpSystem::Gain(GameEntity& tank) {
    // A tank still being set up lacks part of its growth state; it joins once complete.
    if (!tank.hasCurrentExp() || !tank.hasAutoAddExp() || !tank.hasExp() || !tank.hasLevel()) return;
    const float x = static_cast<float>(tank.currentExp().value) + tank.autoAddExp().autoAddExp;
    const int threshold = tank.exp().Exp;
    const int level = tank.level().Level;
    if (x > static_cast<float>(threshold) && level < kMaxLevel) {
        tank.ReplaceLevel(level + 1);
        tank.ReplaceCurrentExp(Truncate(x - static_cast<float>(threshold)));
    } else {
        tank.ReplaceCurrentExp(Truncate(x));
    }
}
