// Makes an effect object follow a moving target and returns it to the pool "p" once the
// target is gone.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/pool/Pool.h"

class UpdateParticalPosition : public core::Behaviour, public pool::IPoolable {
public:
    static constexpr float kCopySeconds = 0.02f;  ///< the position is copied when this much time has passed

    // Makes `child` follow `_traget` (adds the behaviour when `child` has none). Call it after
    // the spawn: a follower belongs to the spawn it was set for.
    static void SetParent(core::GameObject* child, core::Transform* _traget);

    core::Ref<core::Transform> traget;  ///< the object to follow; empty once it is destroyed
    float timmer = 0;                   ///< seconds since the last position copy

    void OnStart() override;
    void OnUpdate() override;
    // A new spawn starts without the old target. A follower that SetParent added sleeps until
    // SetParent is called for this spawn; one from the template follows or retires as before.
    void OnSpawned(pool::Pool& pool) override;

private:
    bool addedAtRunTime_ = false;  ///< added by SetParent, not part of the template
};
