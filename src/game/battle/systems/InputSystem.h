// Place 25: InputSystem, the fire pacing of every tank and the space key of the player's tank.
#pragma once

#include <functional>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// Each pass, for every fire input and the tank with its ID: the trigger (FirePutDown) held Down
// with the cooldown run out allows one shot (PutDownOn true, CoolDown = AttackSpeed x FPS
// passes); Up takes the allowance back; the cooldown counts down one a pass.
class InputSystem : public ecs::IExecuteSystem {
public:
    // What the space key did this frame; both may be true at once.
    struct SpaceKey {
        bool down = false;
        bool up = false;
    };
    using SpaceKeyReader = std::function<SpaceKey()>;

    // Reads the space key from platform input.
    explicit InputSystem(Contexts& contexts);
    // Reads it from `reader` (tests).
    InputSystem(Contexts& contexts, SpaceKeyReader reader);

    void Execute() override;

    // A shot interval in seconds as passes, truncated toward zero; a value beyond int's range
    // saturates and a NaN counts as 0.
    [[nodiscard]] static int CooldownPasses(float attackSpeed);

private:
    void Pace(InputEntity* input, GameEntity* tank);

    ecs::Group* fireInputs_;
    ecs::Group* tanks_;
    SpaceKeyReader readSpace_;
};
