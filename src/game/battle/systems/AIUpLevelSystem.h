// Place 56: AIUpLevelSystem, a computer tank's level change; for now the hand-over that brings a
// rebuilt computer tank back to life.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// A rebuilt tank's new level reaches this place in the pass after its rebuild, and NoHealth is
// cleared then. A wreck that gained a level before its rebuild (a late kill credit, the
// experience trickle) stays dead: it comes back only through the rebuild, or goes where the
// mode removes dead tanks. The stat upgrades drawn for each level come later.
class AIUpLevelSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit AIUpLevelSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;
};
