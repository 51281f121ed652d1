// Place 112: IdleTDTankHpSystem, every health change of a tower kept in its tank's health record,
// so a tower taken off and placed again within a wave comes back with the health it had.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

class IdleTDTankHpSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit IdleTDTankHpSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    GameContext& game_;
    ecs::Group& records_;
};
