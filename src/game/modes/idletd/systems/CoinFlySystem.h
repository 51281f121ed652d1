// Places 115, 117 and 118: CreateCoinViewSystem, a dropped coin's view and its jump out of the
// body; CoinFlySystem, the flight of the wave's coins to the counter; CoinFlyUpdateSystem, the
// credit of a coin that has arrived.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

class CreateCoinViewSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    static constexpr float kJumpSeconds = 0.5f;

    explicit CreateCoinViewSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;
};

// The n coins of one run leave one after another, coin k after k x 0.8 / n seconds, and fly for
// 1 s; the waits belong to the coin views. A coin given a new target flies from where it is.
class CoinFlySystem : public ecs::ReactiveSystem<GameEntity> {
public:
    static constexpr float kStaggerSeconds = 0.8f;
    static constexpr float kFlightSeconds = 1.0f;

    explicit CoinFlySystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;
};

// Every pass: a flying coin whose view comes within squared distance 0.2 of its target is
// credited once (onFlyCoinArrive with its whole coins) and handed to the cleanup.
class CoinFlyUpdateSystem : public ecs::IExecuteSystem {
public:
    static constexpr float kArriveSqrDistance = 0.2f;

    explicit CoinFlyUpdateSystem(Contexts& contexts);
    void Execute() override;

private:
    ecs::Group& coins_;
};
