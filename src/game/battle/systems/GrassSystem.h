// Place 49: GrassSystem, which tanks the player sees as bushes are entered and left.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// Keeps Render on every tank after a change of InGrass. The rule: the player's tank is always
// seen; another tank is seen when it is in no bush, in the player's bush, or being revealed by
// the player's reveal record. When the player's own bush changes every tank is judged again, so
// tanks of a bush the player has just left hide even when the player went straight into another.
class GrassSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit GrassSystem(Contexts& contexts);

    // The rule for one tank against the player's tank (null: nobody is seen through a bush).
    [[nodiscard]] static bool Seen(const GameEntity& tank, const GameEntity* player);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    ecs::Group& tanks_;                     ///< Tank + InGrass
    ecs::EntityHandle<GameEntity> mytank_;  ///< the player's tank, remembered from the last batch that had it
};
