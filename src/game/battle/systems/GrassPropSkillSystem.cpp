// Grass patches raised by the grass prop.
#include "game/battle/systems/GrassPropSkillSystem.h"

#include <optional>

#include "game/battle/views/GrassObject.h"
#include "platform/core/Log.h"

// Spends a tank's switched-on grass prop and creates a patch entity in its place. The patch takes
// its hold time from the prop, its position and ID from the tank, and its bush id from the bush
// around the tank or from GrassObject.
GrassPropSkillSystem::GrassPropSkillSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::GrassPropSkill()})),
      game_(contexts.game()) {}

bool GrassPropSkillSystem::Filter(GameEntity* entity) {
    return entity->hasGrassPropSkill();
}

void GrassPropSkillSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* tank : entities) {
        if (!tank->grassPropSkill().isOn) continue;
        // Copied out first, because the next line removes the component. The prop is spent even if
        // no patch id is found afterwards.
        const float holdOnTime = tank->grassPropSkill().holdOnTime;
        tank->RemoveGrassPropSkill();
        std::optional<int> id;
        // Id 0 means the tank is in no bush.
        if (tank->hasInGrass() && tank->inGrass().id != 0) {
            id = tank->inGrass().id;
        } else {
            id = GrassObject::Instance().getGrassID();
        }
        if (!id) {
            core::ErrorChannel::Report("GrassPropSkillSystem: every grass patch id is taken; no patch raised");
            continue;
        }
        GameEntity* patch = game_.CreateEntity();
        patch->isGrassP(true);
        patch->AddID(tank->hasID() ? tank->iD().ID : 0);
        patch->AddPosition(tank->hasPosition() ? tank->position().position : core::Vector3{});
        patch->AddHoldOnTime(holdOnTime);
        patch->AddInGrass(*id);
        patch->isPooled(true);
    }
}
