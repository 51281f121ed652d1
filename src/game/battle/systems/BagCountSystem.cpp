// The magazine of the tanks: emptying and reloading.
#include "game/battle/systems/BagCountSystem.h"

#include "game/data/ConfigParse.h"
#include "game/data/MyInfoData.h"
#include "game/frame/FPSCtrl.h"
#include "platform/core/Log.h"

BagCountSystem::BagCountSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::CurrentBagCount()})) {}

bool BagCountSystem::Filter(GameEntity* entity) {
    // The count is checked again here because the reaction was queued earlier: by now the
    // component may be gone or refilled, and either drops the tank from this pass.
    return entity->hasCurrentBagCount() && entity->currentBagCount().value <= 0;
}

void BagCountSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* tank : entities) {
        tank->mutableCurrentBagCount().value = 0;
        if (tank->hasTankCanFire()) tank->mutableTankCanFire().canFire = false;
    }
}

BagCountUpdateSystem::BagCountUpdateSystem(Contexts& contexts)
    : tanks_(contexts.game().GetGroup(
          GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::CurrentBagCount(), GameMatcher::TankCanFire()}))) {
    const ReLoadConfigure* row = MyInfoData::getReLoadConfigure(1);
    const std::optional<float> seconds = row ? configparse::ParseFloat(row->time) : std::nullopt;
    if (seconds) {
        // A time of 0 makes a later reload end on the first pass that counts it down, since one
        // step from 0 is already below 0.
        reloadSeconds_ = *seconds;
    } else {
        core::ErrorChannel::Report("BagCountUpdateSystem: no readable reload row \"1\"; reloads restart at 0 s");
    }
}

void BagCountUpdateSystem::Execute() {
    const float fps = static_cast<float>(FPSCtrl::FPS);
    for (GameEntity* tank : tanks_.GetEntities<GameEntity>()) {
        // Only an empty tank that is barred from firing counts down. One without BagCountCD is
        // passed over and never refilled here.
        if (tank->tankCanFire().canFire || tank->currentBagCount().value > 0 || !tank->hasBagCountCD()) continue;
        // Takes one pass off a time held in seconds: at 30 FPS, 1.0 becomes 29/30, so a reload of
        // one second lasts about 30 passes.
        tank->ReplaceBagCountCD((tank->bagCountCD().cd * fps - 1) / fps);
        if (tank->bagCountCD().cd > 0) continue;
        tank->ReplaceCurrentBagCount(tank->hasBagCount() ? tank->bagCount().bagCount : 0);
        tank->mutableTankCanFire().canFire = true;
        tank->ReplaceBagCountCD(reloadSeconds_);
    }
}
