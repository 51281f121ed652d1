// A spike trap of the map: its box trigger gives the tanks on raised spikes Spikeweed and plays
// the stab effect on them; the map's spike clock raises and lowers it.
#pragma once

#include <cstdint>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactListener.h"

class StabEffect;

class SpikeweedCtrl : public core::Behaviour, public physics::ContactListener {
public:
    static constexpr float kStabSeconds = 4.0f;    ///< a stab effect's longest life
    static constexpr float kSpikeDown = -1.6f;     ///< the spike model's local height when lowered
    static constexpr float kSpikeUp = -0.2f;       ///< and raised
    static constexpr float kColliderDrop = 10.0f;  ///< the collider's centre sinks this far while down

    // One stab effect this trap started: the copy and the spawn it was, so a copy the pool has
    // since taken back or handed out again is never touched.
    struct Stab {
        core::Ref<StabEffect> effect;
        uint64_t spawn = 0;
    };

    core::Ref<physics::BoxCollider> coll;      ///< the trap's own trigger
    core::Vector3 center;                      ///< the trigger's centre when the trap was made
    core::Ref<core::Transform> spikepartical;  ///< the trigger object's first child: the spike model
    float changeTime = 0.5f;                   ///< seconds of the spike model's move
    std::vector<Stab> spikeparticalTank;       ///< stab effects started here and not yet removed

    void OnCreate() override;
    void OnDestroy() override;
    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerStay(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;

    void OnSpikeStatus(bool up);
    // Destroys every stab effect of the list that is still the spawn it started, and empties it.
    void RemoveStabs();

private:
    void SpawnStab(core::Transform* tank);
};

void RegisterSpikeweedCtrlType();
