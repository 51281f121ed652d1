// Timed tank upgrades: the upgrade level of each tank type, the running timers,
// the level-up animations waiting for the upgrade page, and the red point.
#pragma once

#include <map>
#include <vector>

#include "game/data/ConfigRecords.h"
#include "game/frame/GameEvent.h"
#include "game/frame/Singleton.h"
#include "platform/rx/Disposable.h"
#include "platform/rx/Observable.h"
#include "platform/save/DateTime.h"

// A tank type is a tank ID divided by 1000 (1 to 7). Levels are indices 0 to 29
// into the type's upgrade table; the level shown to the player is index + 1.
//
// The collections live in memory; they reach the save file on focus loss and
// quit, and also whenever an upgrade finishes, so a level the player paid for is
// never lost to a crash. The upgrade page, the offline-earnings code and the
// tank-piece panel read and write them directly, and call Save after a change.
class TankUpgradeManager : public Singleton<TankUpgradeManager> {
    friend class Singleton<TankUpgradeManager>;

public:
    static constexpr int kMaxLevelIndex = 29;  ///< 30 rows per upgrade table

    // Loads the collections, listens to upgrade events and to the coin count. A saved
    // level outside 0 to 29 is reported and clamped; the other types keep theirs.
    void Init();
    // Saves the three collections.
    void OnCloseGame() const;
    // The same save, in one batch (joins a caller's batch, such as the coins paid).
    void Save() const;

    // The displayed level of a type (index + 1), 1 when the type has no entry.
    // The argument is the key as it stands: a full tank ID gives 1.
    [[nodiscard]] int GetTankLevel(int seleteTankId) const;
    // The current upgrade row of a tank ID (1001 and above) or a type; null when
    // the type has no level or its table has no row at that level.
    [[nodiscard]] const TankUpgradeConfig* GetTankUpgradeConfig(int tankId) const;

    // Raises the upgrade event for every running timer: UpgradeSuccess once its
    // time has passed, Upgrading otherwise. Then recomputes the red point.
    void RefleshTankUpgrade();
    void SetIsShowPoint();
    // Some owned tank below its last level, with no upgrade running, can pay its next level.
    [[nodiscard]] bool CanAffordAnUpgrade(int coins) const;
    // Listener of the upgrade event: UpgradeSuccess removes the type's timer,
    // queues its animation and raises its level by one, and saves.
    void UpgradeEvent(int tankId, TankUpgradeState state);
    void IsMoneyEnough() {}

    std::map<int, int> dicTankLevel;  ///< type → level index; saved under "TankUpgradeManager_dicTankLevel"
    std::map<int, save::DateTime> dicTankUpgradeInfo;  ///< type → local start of its running upgrade
    std::vector<int> tankUpgradeAniLis;                ///< types whose level-up the page has not shown yet

    // Set, never replaced: screens subscribe once and keep their subscription.
    // Unlocking a tank raises it; Init and SetIsShowPoint recompute it.
    static inline rx::ReactiveProperty<bool> isShowPoint{false};

    // Tests: forget the instance and its listeners.
    static void ResetForTests();

    ~TankUpgradeManager();

private:
    TankUpgradeManager() = default;

    rx::Disposable coinWatch_;
    bool listening_ = false;
};
