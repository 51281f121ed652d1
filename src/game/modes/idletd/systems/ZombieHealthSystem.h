// Places 106 and 107: ZombieUpdateHealthSystem, a zombie's queued health changes, and
// ZombieHealthSystem, its death: coins, the ring place, the sound, the Dead animation, the count.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// Adds each queued change in order, capped at Health, with no floor; then empties the queue.
class ZombieUpdateHealthSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit ZombieUpdateHealthSystem(Contexts& contexts);

    // The queue rule shared with the tank base.
    static void Apply(GameEntity& entity);
    [[nodiscard]] static bool HasQueued(const GameEntity& entity);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;
};

class ZombieHealthSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    static constexpr float coinNum = 15;  ///< the most one coin carries
    static constexpr int kCoinDrop = 1;   ///< the only drop kind that drops anything

    explicit ZombieHealthSystem(Contexts& contexts);

    // The coins a dead zombie drops by its drop pool row, at its view (or Position) + (0, 1, 0).
    void CreateDropEntity(GameEntity& zombie);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    GameContext& game_;
    ecs::Group& counters_;
    ecs::Group& rings_;
    ecs::EntityHandle<GameEntity> counter_;  ///< the last wave counter found
};
