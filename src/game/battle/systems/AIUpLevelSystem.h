// Place 56: AIUpLevelSystem, a computer tank's level change: its random upgrade requests and the
// hand-over that brings a rebuilt computer tank back to life.
#pragma once

#include <string>
#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// A living computer tank whose level changed asks for one upgrade drawn from the level's offer;
// a rebuilt one (its new level reaches this place in the pass after the rebuild) asks for one
// per level it kept, all drawn from that level's offer, and NoHealth is cleared then. A wreck
// that gained a level before its rebuild (a late kill credit, the experience trickle) asks for
// nothing and stays dead: it comes back only through the rebuild, whose stats start again from
// level 1, or goes where the mode removes dead tanks. A level with no offer makes no request,
// with one report.
class AIUpLevelSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit AIUpLevelSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    void UpSkillLevel(int id, int level, bool dead);

    InputContext& input_;
    std::vector<std::string> skillList;  ///< the offer of the level being drawn
    bool isNoHealth = false;
};
