// Places 103 and 114: CreateZombieViewSystem, a zombie's view from the pool "p" with its agent and
// animator, and ZombieViewScaleSystem, the view's scale.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// The view walks on the navigation mesh by its agent, at the zombie's MoveSpeed; the entity gets
// NavAgent and Animator (empty handles when the template has none) and the view's ZombieCtrl
// learns its id. A zombie that already shows a live view keeps it.
class CreateZombieViewSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit CreateZombieViewSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;
};

class ZombieViewScaleSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit ZombieViewScaleSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;
};
