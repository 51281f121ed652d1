// Places 34 and 35: ChargingSystem, the dash's movement, and ChargingDistSystem, its length.
#pragma once

#include <map>

#include "game/ecs/GameEcs.h"
#include "game/frame/GameEvent.h"
#include "platform/core/Object.h"
#include "platform/ecs/Systems.h"

namespace physics {
class CharacterController;
}

// Moves every dashing tank along its view's forward by speed / FPS a pass: an arena tank through
// its body's character controller (so walls stop it) and then takes the body's place; a tank
// without a body looks ahead with two rays (scene and tanks) and ends the dash on a hit.
//
// The controllers are kept by tank ID. IDs repeat from match to match, so the map is emptied at
// every end of a match but a revive, and an entry whose controller has gone is looked up again.
class ChargingSystem : public ecs::IInitializeSystem, public ecs::IExecuteSystem {
public:
    explicit ChargingSystem(Contexts& contexts);
    ~ChargingSystem() override;
    ChargingSystem(const ChargingSystem&) = delete;
    ChargingSystem& operator=(const ChargingSystem&) = delete;

    void Initialize() override;
    void Execute() override;
    void OnGameOver(GameOverOperationType operation);

    [[nodiscard]] std::size_t KnownControllers() const { return controllers_.size(); }

private:
    physics::CharacterController* Controller(GameEntity& tank);
    void Dash(GameEntity& tank);

    ecs::Group* tanks_;
    std::map<int, core::Ref<physics::CharacterController>> controllers_;
    bool listening_ = false;
};

// Shortens each dash by the step it made; at 0.1 or less left the dash is over.
class ChargingDistSystem : public ecs::IExecuteSystem {
public:
    explicit ChargingDistSystem(Contexts& contexts);

    void Execute() override;

    static constexpr float kDone = 0.1f;

private:
    ecs::Group* tanks_;
};
