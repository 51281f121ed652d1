// Place 110: ZombieCountSystem, the end of a wave: coins, the level success, healing, next wave.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"
#include "platform/rx/Disposable.h"

// A cleared wave (the counter at 0 with CanSpawn on): the coins fly 1.5 s later, a level won is
// announced at once when it was the level's last wave and a next level exists, and after the
// wave's interval the towers are healed and the next wave or level follows. Once the tank base
// has fallen the cycle stops: a wave cleared during the fall wins nothing and saves nothing.
class ZombieCountSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    static constexpr float kFlyCoinDelay = 1.5f;

    explicit ZombieCountSystem(Contexts& contexts);

    // The interval of the first spawn point that carries a SpawnConfig; 0 when none does.
    [[nodiscard]] float IntervalTime();
    // Every tower back to full health; kept tower health records of dead towers send their
    // cards back, and every record is refilled.
    void HealTowers();

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    GameContext& game_;
    ecs::Group& points_;
    ecs::Group& towers_;
    ecs::Group& keptHealth_;
};
