// The tank body: keeps the movement body's controller size, path agent and collisions in step
// with its tank's components.
#pragma once

#include <memory>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ecs/Event.h"
#include "platform/ecs/GroupListeners.h"

namespace ecs {
class Group;
}
namespace nav {
class PathFollower;
}
namespace physics {
class CharacterController;
}
class GameEntity;

// Sits on the body made from "TankCharacter" for a tank's character entity. The body is what
// moves and collides: the joystick drives the player's through `characterCtrl`, the path agent a
// computer tank's. It writes no component; it only listens to its own tank (by `ID`).
class TankCharacterCtrl : public core::Behaviour {
public:
    // Within this horizontal distance of its target a tank that follows to attack holds still.
    static constexpr float kFollowAttackStop = 4.0f;

    TankCharacterCtrl() = default;
    // A copy starts unsubscribed and finds its own agent when it starts.
    TankCharacterCtrl(const TankCharacterCtrl& other)
        : Behaviour(other), ID(other.ID), radius(other.radius), characterCtrl(other.characterCtrl) {}

    int ID = 0;                                             ///< the tank's ID, written before the body starts
    float radius = 0.5f;                                    ///< the controller's radius at scale 1
    core::Ref<physics::CharacterController> characterCtrl;  ///< the body's own controller

    void OnStart() override;
    void OnDestroy() override;

    // Drops the path agent and its seeker on the player's body; keeps the agent on a computer tank's.
    void setAIInfo();

    // Handlers, each for the tank with this body's ID only.
    void setRadius(GameEntity* tank);
    void aiAction(GameEntity* tank);
    void tankAddCharge(GameEntity* tank);
    void tankRemoveCharge(GameEntity* tank);
    void setMoveSpeed(GameEntity* tank);
    void tankUpdateDontMove(GameEntity* tank);
    void TankNohealth_Update(GameEntity* tank);

    // The path agent of a computer tank's body; null on the player's.
    [[nodiscard]] nav::PathFollower* agent() const { return agent_.Get(); }
    // How many group handlers the body holds right now.
    [[nodiscard]] std::size_t subscriptionCount() const { return subscriptions_.size(); }

private:
    void Subscribe(ecs::Group& group, ecs::GroupListeners::On on, void (TankCharacterCtrl::*handler)(GameEntity*));
    [[nodiscard]] bool IsMine(const GameEntity* tank) const;
    // The agent's speed: 0 while the tank may not move, its top speed otherwise.
    void ApplySpeedRule(GameEntity* tank);

    core::Ref<nav::PathFollower> agent_;
    ecs::GroupListeners subscriptions_;
};

void RegisterTankCharacterCtrlType();
