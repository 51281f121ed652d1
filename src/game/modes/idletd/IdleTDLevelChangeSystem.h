// Place 100: IdleTDLevelChangeSystem, a changed level entity sets its wave up on the spawn points.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// Each spawn point with a row for (level, wave) gets that row as its SpawnConfig and may spawn
// (except on the first tower-defence play); the wave counter then holds the wave's total and
// the wave runs. The total counts only the zombies the spawn will make, so a wave always ends;
// a wave of none is cleared at once. A change while a wave runs is ignored.
class IdleTDLevelChangeSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit IdleTDLevelChangeSystem(Contexts& contexts);

    // The zombies a spawn point's part of a wave makes: the counts of the types that have a
    // zombie row. A type without one, or a count that is no whole number, adds none (reported).
    [[nodiscard]] static int CountSpawned(const std::vector<std::string>& zombieIds,
                                          const std::vector<std::string>& counts, int pointId);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    GameContext& game_;
    ecs::Group& counters_;
    ecs::Group& points_;
    ecs::EntityHandle<GameEntity> counter_;  ///< the last counter found; reads empty once it is gone
};
