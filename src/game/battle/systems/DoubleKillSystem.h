// Place 96: DoubleKillSystem, the player's kill streak.
#pragma once

#include <optional>
#include <vector>

#include "game/data/DoubleKillWindows.h"
#include "game/ecs/GameEcs.h"
#include "game/frame/GameEvent.h"
#include "platform/core/Clock.h"
#include "platform/ecs/Systems.h"

// When the player's Score changes (and is not 0), the streak in DoubleKill goes: 0 -> 1; 1 to 4
// -> one more when the kill came within the window of that next count (whole seconds, read
// from the streak table at every match start), else back to 1; 5 and more -> one more always.
// Any match-over operation sets it back to 0.
//
// The windows run in real time, so a pause does not stop them, but on a monotonic clock: a
// wall-clock change (a time-zone trip, a clock set back) can neither save nor break a streak.
// DoubleKill's dateTime still records the wall-clock time of the last kill that counted.
class DoubleKillSystem : public ecs::ReactiveSystem<GameEntity>, public ecs::IInitializeSystem {
public:
    // The engine's real time (the hosts feed it from a steady clock or the simulated clocks).
    explicit DoubleKillSystem(Contexts& contexts);
    // Reads `realtime` instead (tests); not owned, outlives the system.
    DoubleKillSystem(Contexts& contexts, const core::RealtimeClock& realtime);
    ~DoubleKillSystem() override;
    DoubleKillSystem(const DoubleKillSystem&) = delete;
    DoubleKillSystem& operator=(const DoubleKillSystem&) = delete;

    // Reads the windows (a bad table is reported, never fatal: a count without a window only
    // ends a streak) and, the first time, starts listening to the match-over event.
    void Initialize() override;
    void OnGameover(GameOverOperationType operation);

    [[nodiscard]] const DoubleKillWindows& killTimeDic() const { return windows_; }

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    [[nodiscard]] int NextCount(int count, double now) const;

    Contexts& contexts_;
    const core::RealtimeClock* realtime_;  ///< null: the engine's real time
    DoubleKillWindows windows_;
    std::optional<double> lastCounted_;  ///< monotonic seconds of the last kill that counted
    bool listening_ = false;
};
