// Place 99: TankPieceSystem, the drag behaviour on every placed tower's view.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

class TankPieceSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit TankPieceSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;
};
