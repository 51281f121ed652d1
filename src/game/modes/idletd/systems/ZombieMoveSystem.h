// Places 104 and 105: ZombieMoveSystem, what a zombie does next in each state, and
// ZombieMoveUpdateSystem, its arrival at the end of a walk.
#pragma once

#include <map>
#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ecs/Systems.h"

// Lane k joins zombie spawn point k, spawn box k and the ring of places round the tower on box k.
// The systems choose destinations and read arrival; the view's agent does the walking.
class ZombieMoveSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    static constexpr float kQueueIntervalTime = 1.0f;  ///< seconds between departures from one point
    static constexpr float kLaneStop = 2.0f;           ///< a zombie stops this far before its box
    static constexpr float kPastBox = 3.0f;            ///< and waits for the base this far past it
    static constexpr float kRingRadius = 1.5f;
    static constexpr int kRingPlaces = 10;

    explicit ZombieMoveSystem(Contexts& contexts);

    // The living tower standing on box `box`: alive, not dead, not flagged for destruction;
    // null when there is none.
    [[nodiscard]] static GameEntity* LivingTower(ecs::Group& towers, int box);
    // The ring record of lane `lane`, or null.
    [[nodiscard]] static GameEntity* Ring(ecs::Group& rings, int lane);
    // Frees every place the zombie holds in its lane's ring.
    static void LeaveRing(ecs::Group& rings, const GameEntity& zombie);
    // The view's position when it has one, else the entity's Position.
    [[nodiscard]] static core::Vector3 WhereIs(const GameEntity& zombie);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    void Act(GameEntity& zombie);
    void WalkTo(GameEntity& zombie, core::Vector3 from, core::Vector3 to);
    [[nodiscard]] core::GameObject* IntoTankBasePoint();

    ecs::Group& towers_;
    ecs::Group& spawnPoints_;
    ecs::Group& boxes_;
    ecs::Group& rings_;
    ecs::Group& bases_;
    std::map<int, GameEntity*> towerOnBox_;  ///< rebuilt every run
    std::map<int, float> standingTime_;      ///< lane → its spawn point's standing time
    std::map<int, core::Vector3> boxAt_;     ///< box number → its position
    core::Ref<core::GameObject> intoTankBasePoint_;
};

// Every pass: a walking zombie's Position follows its view; within squared distance 0.1 of its
// goal it arrives and moves on a state. A zombie at a tower whose tower is gone (dead, replaced,
// taken off or moved to another box) turns to the base instead of hitting nothing, or a wreck.
class ZombieMoveUpdateSystem : public ecs::IExecuteSystem {
public:
    static constexpr float kArriveSqrDistance = 0.1f;

    explicit ZombieMoveUpdateSystem(Contexts& contexts);
    void Execute() override;

private:
    [[nodiscard]] bool StillHasTower(const GameEntity& zombie) const;

    ecs::Group& zombies_;
    ecs::Group& towers_;
    ecs::Group& rings_;
    std::vector<GameEntity*> scratch_;
};
