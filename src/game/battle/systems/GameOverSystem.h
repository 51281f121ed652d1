// Place 64: GameOverSystem, a game-over entity turned into the result screen.
#pragma once

#include <utility>
#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// For each game-over entity: hides the HUD, works out the player's place by mode and the coins
// (kills x the kill row's coin + level x the level row's a), opens the result screen and flags
// the entity Destroy (gone at places 93 and 94 of the same pass).
class GameOverSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit GameOverSystem(Contexts& contexts);

    // Surviving tanks: those whose NoHealth is false.
    [[nodiscard]] int getMyIndex();
    // The timed battlefield's place: kills, a computer tank ahead of the player on equal kills.
    [[nodiscard]] int getMyRank();
    // The place passed on in the current mode.
    [[nodiscard]] int Place();
    // The coin reward; a missing or unreadable row counts 0 for its term, with an error line.
    [[nodiscard]] static int getCoin(int kills, int level);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    ecs::Group* tanks;
    std::vector<std::pair<int, float>> rankDic;  ///< tank ID -> ranking key, in group order
};
