// Place 111: CreatFireEffectSystem, the views of the tower-defence muzzle effects.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// Spawns the ViewAsset template from the pool "p" at the entity's Position and Rotation, links
// the two, and after 2 seconds (a timer bound to the view) flags the entity Pooled and
// Destroy, so cleanup hands the view back to the pool.
class CreatFireEffectSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    static constexpr float kLifeSeconds = 2.0f;

    explicit CreatFireEffectSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;
};
