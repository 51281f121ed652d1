// Place 29: FireSystem, a tank's Fire flag from its paced fire signal and its magazine.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// For each changed fire input, the tank with its InputID: Fire is set while a shot is allowed
// and the magazine can fire, except while a charged shot is being charged (then Fire stays as
// it was); otherwise Fire is cleared.
class FireSystem : public ecs::ReactiveSystem<InputEntity> {
public:
    explicit FireSystem(Contexts& contexts);

protected:
    bool Filter(InputEntity* entity) override;
    void Execute(const std::vector<InputEntity*>& entities) override;

private:
    ecs::Group& tanks_;  ///< ID + Tank + TankCanFire
};
