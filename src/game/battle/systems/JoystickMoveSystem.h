// Place 28: JoystickMoveSystem, the joystick input entity to the player's tank and its body.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/core/Object.h"
#include "platform/ecs/Systems.h"

namespace physics {
class CharacterController;
}

// After every add or replace of the joystick's PutDownOn (or of the flag), for the live
// player's tank that may move: steering turns the tank (Rotation), sets its CurrentSpeed to
// MoveSpeed, copies the body's ground position into Position and then moves the body along
// the tank view's forward by one pass of speed; at rest the speed is 0 and Position is the
// view's. Position trails the body by one pass.
class JoystickMoveSystem : public ecs::ReactiveSystem<InputEntity> {
public:
    explicit JoystickMoveSystem(Contexts& contexts);

protected:
    bool Filter(InputEntity* entity) override;
    void Execute(const std::vector<InputEntity*>& entities) override;

private:
    void Steer(const InputEntity& joystick, GameEntity& tank);
    // The controller of `body`, from the cache or taken anew (the body then starts where
    // the tank is); null when the body has none.
    physics::CharacterController* Controller(GameEntity& tank, core::GameObject& body);

    ecs::Group* tanks_;
    core::Ref<physics::CharacterController> controller_;  ///< of the player's body
};
