// Mines laid by the mine prop.
#include "game/battle/systems/MineSkillSystem.h"

// The reaction is tied to Tank and MinePropSkill together, and game_ is held because Execute has
// to create entities of its own.
MineSkillSystem::MineSkillSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::MinePropSkill()})),
      game_(contexts.game()) {}

// The prop may be gone by the time a collected tank is judged, so its presence is checked before
// isOn is read.
bool MineSkillSystem::Filter(GameEntity* entity) {
    return entity->hasMinePropSkill() && entity->minePropSkill().isOn;
}

void MineSkillSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* tank : entities) {
        MinePropSkillComponent& skill = tank->mutableMinePropSkill();
        // Counted down in place and not with ReplaceMinePropSkill, since a replace is what makes
        // this system lay a mine.
        skill.count -= 1;
        GameEntity* mine = game_.CreateEntity();
        mine->isMine(true);
        mine->AddHoldOnTime(skill.HoldOnTime);
        mine->AddPosition(tank->hasPosition() ? tank->position().position : core::Vector3{});
        mine->AddID(tank->hasID() ? tank->iD().ID : 0);
        mine->AddName(tank->hasName() ? tank->name().name : std::string{});
        mine->AddMineValue(skill.hurt, skill.r);
        mine->isPooled(true);
        // Has to come last: skill refers into the component removed here, and the mine takes its
        // values from it. A count of 1 drops to 0, still lays its mine, and then the prop goes.
        if (skill.count <= 0) tank->RemoveMinePropSkill();
    }
}
