// What a debug scene without a match needs around its harness: the player's tank as the
// tables make it (linked to a view of the scene and driven round a circle), computer
// tanks standing at given places, and a hit on an entity by ID.
#pragma once

#include <vector>

#include "game/ecs/generated/GameEntity.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

class DevtoolStage : public core::Behaviour {
public:
    bool playerTank = false;
    core::Ref<core::GameObject> tankView;  ///< linked to the player's tank and moved with it
    float driveRadius = 0;                 ///< 0: the tank stands at the stage's position
    float driveSpeed = 0.5f;               ///< radians per second round the circle
    std::vector<core::Vector3> others;     ///< computer tanks, IDs 101, 102, ...
    int hitId = 1000;
    float hitDamage = 100;

    void OnCreate() override;
    void OnUpdate() override;
    // Takes `hitDamage` off the current health of the entity with ID `hitId`.
    void Hit();

    [[nodiscard]] GameEntity* player() const { return player_.Get(); }
    // A tank of `id` with the stats the tables give a level-1 tank.
    static GameEntity* MakeTank(int id, core::Vector3 at);

private:
    ecs::EntityHandle<GameEntity> player_;
    float angle_ = 0;
};
