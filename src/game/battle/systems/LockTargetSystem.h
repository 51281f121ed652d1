// Place 40: LockTargetSystem, the countdown of a pending switch from one lock target to the next.
#pragma once

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// Every pass, for every tank with a LockTarget: while a switch is pending (now and later are
// two different IDs) the timer loses one pass, counted as whole passes of the float seconds,
// and once it reaches 1 or less later becomes now; otherwise the timer starts again at the
// level-1 lock cooldown. A later that has vanished counts as no pending switch.
class LockTargetSystem : public ecs::IExecuteSystem {
public:
    explicit LockTargetSystem(Contexts& contexts);

    void Execute() override;

    // The timer after one pass of a pending switch, in seconds; `switchNow` says whether it ran out.
    [[nodiscard]] static float CountDown(float timer, bool& switchNow);

private:
    ecs::Group* tanks_;  ///< Tank + LockTarget
    float lockCD_ = 0;   ///< seconds, from the level-1 row when the system is built
};
