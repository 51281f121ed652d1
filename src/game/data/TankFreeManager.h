// Free trial tanks: a timed trial of an unowned tank from the trial table, and
// the fall-back to the player's own tank once the trial time is over.
#pragma once

#include <optional>
#include <vector>

#include "game/frame/GameEvent.h"
#include "game/frame/Singleton.h"

// A trial runs in real time (the wall clock) from its start and never ends in
// the middle of a match: the end-of-match screen asks IsFreePlayFinish, and the
// next restart after the trial time selects initTankId again. Nothing is saved;
// every run starts without a trial.
class TankFreeManager : public Singleton<TankFreeManager> {
    friend class Singleton<TankFreeManager>;

public:
    // Reads the trial tanks from the trial table and listens to match ends.
    void Init();
    // Called right before a screen makes `tankId` the current tank for a match.
    void UpdateCurrentDemoTankInfo(int tankId);
    // A trial runs and more than freeTime seconds have passed since its start.
    [[nodiscard]] bool IsFreePlayFinish() const;
    [[nodiscard]] bool isFreeTank(int tankId) const;
    // Listener of GameEvent::evtGameOver.
    void OnGameOver(GameOverOperationType operate);

    // Unix seconds (UTC) of the last trial's start, also stamped when an unowned
    // tank is selected; none before the first in this run. UTC, so a change of
    // the clock to or from summer time does not stretch a trial.
    std::optional<double> startFreeTime;
    int freeTime = 120;               ///< trial length in seconds
    int initTankId = 1003;            ///< the tank to fall back to; the reward pop-up sets it to a tank it grants
    bool isFreePlay = false;          ///< a trial is running; the end-of-match screen clears it
    int demoTankId = 0;               ///< the tank of the current or last trial
    std::vector<int> demoTankIdList;  ///< the trial tank IDs, in table order

    ~TankFreeManager();

private:
    TankFreeManager() = default;

    // Whole seconds since startFreeTime (truncated); none without a start.
    [[nodiscard]] std::optional<long long> SecondsSinceStart() const;

    bool listening_ = false;
};
