// Place 5: AddSpeedSystem, a tank's top speed from its speed terms.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// MoveSpeed = (extraSpeed + levelSpeed) * percent after every add or replace of ExtraSpeed. Bonus
// writers add and later take off the same amount, so the speed follows them without a memory.
class AddSpeedSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit AddSpeedSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;
};
