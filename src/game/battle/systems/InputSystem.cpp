// The fire pacing: trigger and cooldown to the per-tank "a shot is allowed now".
#include "game/battle/systems/InputSystem.h"

#include <climits>
#include <cmath>
#include <utility>

#include "game/data/MyInfoData.h"
#include "game/frame/FPSCtrl.h"
#include "platform/input/Input.h"

namespace {

InputSystem::SpaceKey ReadPlatformSpace() {
    return {input::Input::GetKeyDown(input::KeyCode::Space), input::Input::GetKeyUp(input::KeyCode::Space)};
}

}  // namespace

InputSystem::InputSystem(Contexts& contexts) : InputSystem(contexts, ReadPlatformSpace) {}

InputSystem::InputSystem(Contexts& contexts, SpaceKeyReader reader)
    : fireInputs_(
          &contexts.input().GetGroup(InputMatcher::AllOf({InputMatcher::InputFire(), InputMatcher::InputID()}))),
      tanks_(&contexts.game().GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::AttackSpeed()}))),
      readSpace_(std::move(reader)) {}

int InputSystem::CooldownPasses(float attackSpeed) {
    const float passes = attackSpeed * static_cast<float>(FPSCtrl::FPS);
    if (std::isnan(passes)) return 0;
    if (passes >= static_cast<float>(INT_MAX)) return INT_MAX;
    if (passes <= static_cast<float>(INT_MIN)) return INT_MIN;
    return static_cast<int>(passes);
}

void InputSystem::Execute() {
    for (InputEntity* fire : fireInputs_->GetEntities<InputEntity>()) {
        const int id = fire->inputID().id;
        for (GameEntity* tank : tanks_->GetEntities<GameEntity>()) {
            if (tank->hasID() && tank->iD().ID == id) Pace(fire, tank);
        }
    }
}

void InputSystem::Pace(InputEntity* fire, GameEntity* tank) {
    const int cooldown = CooldownPasses(tank->attackSpeed().attackSpeed);

    if (fire->inputID().id == MyInfoData::ID) {
        const SpaceKey space = readSpace_();
        if (space.down) tank->ReplaceFirePutDown(FirePutDownEnum::Down);
        if (space.up) tank->ReplaceFirePutDown(FirePutDownEnum::Up);  // last, when both came in one frame
    }

    // A tank that never touched its trigger has none; an input missing its pacing state starts
    // from the view's initial values (no cooldown, no shot allowed).
    const FirePutDownEnum trigger = tank->hasFirePutDown() ? tank->firePutDown().putdown : FirePutDownEnum::none;
    int tick = fire->hasCoolDown() ? fire->coolDown().tick : 0;

    if (trigger == FirePutDownEnum::Down && tick <= 0) {
        fire->ReplacePutDownOn(true);
        fire->ReplaceCoolDown(cooldown);
        tick = cooldown;
    }
    if (trigger == FirePutDownEnum::Up) fire->ReplacePutDownOn(false);
    if (tick > 0) {
        --tick;
        fire->ReplaceCoolDown(tick);
        if (tick <= 0) fire->ReplaceCoolDown(0);
    }
}
