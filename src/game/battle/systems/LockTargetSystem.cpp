// The lock switch countdown.
#include "game/battle/systems/LockTargetSystem.h"

#include <optional>

#include "game/data/ConfigParse.h"
#include "game/data/MyInfoData.h"
#include "game/frame/FPSCtrl.h"
#include "platform/core/Log.h"

namespace {

// A missing row and an unreadable number both end as 0, so the battle still starts. With a
// cooldown of 0, CountDown finds the timer spent on the first pending pass and the switch is
// immediate.
float ReadLockCD() {
    const LockCDConfigure* row = MyInfoData::getLockCDConfigure(1);
    if (row == nullptr) {
        core::ErrorChannel::Report("LockTargetSystem: no lock cooldown row \"1\"; switches wait 0 s");
        return 0.0f;
    }
    const std::optional<float> value = configparse::ParseFloat(row->lockCD);
    if (!value) {
        core::ErrorChannel::Report(
            core::Str("LockTargetSystem: the lock cooldown \"", row->lockCD, "\" is not a number; switches wait 0 s"));
        return 0.0f;
    }
    return *value;
}

}  // namespace

LockTargetSystem::LockTargetSystem(Contexts& contexts)
    : tanks_(&contexts.game().GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::LockTarget()}))),
      lockCD_(ReadLockCD()) {}

// Works in whole passes: at 60 FPS a timer of 0.25 s is 15 passes, which become 14, and 14/60 s is
// returned. The cast drops any fraction, so a timer worth 1.5 passes already runs out.
float LockTargetSystem::CountDown(float timer, bool& switchNow) {
    const float fps = static_cast<float>(FPSCtrl::FPS);
    // Whole passes left, worked out in float as the timer is kept.
    int frames = static_cast<int>(timer * fps) - 1;
    switchNow = frames <= 0;
    if (switchNow) frames = 0;
    return static_cast<float>(frames) / fps;
}

void LockTargetSystem::Execute() {
    for (GameEntity* tank : tanks_->GetEntities<GameEntity>()) {
        const LockTargetComponent& lock = tank->lockTarget();
        const GameEntity* now = lock.now.Get();
        const GameEntity* later = lock.later.Get();
        const bool pending =
            now != nullptr && later != nullptr && now->hasID() && later->hasID() && now->iD().ID != later->iD().ID;
        if (!pending) {
            tank->ReplaceTankLockTimer(lockCD_);
            continue;
        }
        bool switchNow = false;
        // A tank without a timer counts as 0 and switches at once.
        const float left = CountDown(tank->hasTankLockTimer() ? tank->tankLockTimer().timer : 0.0f, switchNow);
        if (switchNow) {
            // The handle is copied first because `lock` refers to the component being replaced.
            // With now and later equal, the next pass restarts the timer.
            const ecs::EntityHandle<GameEntity> next = lock.later;
            tank->ReplaceLockTarget(next, next);
        }
        tank->ReplaceTankLockTimer(left);
    }
}
