// The stab effect a spike trap plays on a tank: it ends a set time after the spawn that started it
// (the effect follower keeps it on the tank).
#pragma once

#include <cstdint>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/pool/Pool.h"

// On the root of the template "Prefab/P_tank_stabbed_loop", which is spawned from the pool "p".
// Its end belongs to one spawn: the pool taking the copy back or handing it out again forgets it, and `spawn()` changes, so whoever keeps a copy can tell it is no longer theirs.
class StabEffect : public core::Behaviour, public pool::IPoolable {
public:
    // Destroys the copy `seconds` of game time from now unless it is taken back first.
    void EndAfter(float seconds);
    // Destroys the copy now, once; false when that was already asked.
    bool End();

    // Counts spawns and despawns of this copy.
    [[nodiscard]] uint64_t spawn() const { return spawn_; }

    void OnSpawned(pool::Pool& pool) override;
    void OnDespawned(pool::Pool& pool) override;
    void OnLateUpdate() override;

private:
    void Forget();

    double endsAt_ = -1.0;  ///< game time of the end; below 0 for none
    uint64_t spawn_ = 0;
};

void RegisterStabEffectType();
