// Place 108: ZombieAnimatorSystem, a zombie's animation booleans and variant, its attack target,
// and NoHealth at its death.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

class ZombieAnimatorSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit ZombieAnimatorSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    ecs::Group& towers_;
    ecs::Group& bases_;
};
