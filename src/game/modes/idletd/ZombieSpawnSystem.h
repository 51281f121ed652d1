// Place 101: ZombieSpawnSystem, every zombie of a spawn point's part of the wave made at once.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

struct ZombieConfig;

// For each type of the point's SpawnConfig, in order, its count of zombies: ID = type x 100000 +
// point x 1000 + j (j from 0 per type), queue places running on across the types. A type
// without a zombie row makes none and takes no queue place.
class ZombieSpawnSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    static constexpr float kSpotRadius = 0.08f;  ///< the clearance asked of a spawn spot

    explicit ZombieSpawnSystem(Contexts& contexts);

    [[nodiscard]] static int ZombieID(int type, int point, int j) { return type * 100000 + point * 1000 + j; }

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    void CreateZombie(const ZombieConfig& row, int type, const GameEntity& point, int j, int queue);
    GameContext& game_;
};
