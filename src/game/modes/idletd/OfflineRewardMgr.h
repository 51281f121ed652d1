// Earnings while the app is away: after 900 s or more, any match is left for the
// menu and the offline-earnings page is asked for one second later.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/data/SaveKeys.h"
#include "game/frame/Singleton.h"
#include "platform/rx/Observable.h"
#include "platform/save/DateTime.h"

class OfflineRewardMgr : public Singleton<OfflineRewardMgr> {
    friend class Singleton<OfflineRewardMgr>;

public:
    int minOfflineTime = 900;  ///< seconds away from which earnings are offered
    std::string lastOffineTime_key = savekeys::kLastOffineTimeKey;
    save::DateTime lastOffineTime{};  ///< as last saved or loaded

    // A tank was obtained that the offline idle scene has not shown yet.
    static inline rx::ReactiveProperty<bool> isGetNewTank{true};

    // Loads the flag, then runs the absence check once.
    void Init();
    // The absence check; at start-up and on every focus gain.
    void RefleshOfflineTime();
    // On focus loss and quit: saves the flag and stamps now as the leave time.
    void OnCloseGame();
    void SetOfflineTime();

    // Whole seconds from the saved leave time to now; none when nothing usable is saved.
    [[nodiscard]] std::optional<std::int64_t> SecondsAway() const;

private:
    OfflineRewardMgr() = default;
};
