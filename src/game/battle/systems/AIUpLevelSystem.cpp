// Computer tanks' level changes: their upgrade requests and the rebuilt tank's return to life.
#include "game/battle/systems/AIUpLevelSystem.h"

#include "game/battle/systems/NoHealthSystem.h"
#include "game/data/MyInfoData.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"

AIUpLevelSystem::AIUpLevelSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::Level()), input_(contexts.input()) {}

bool AIUpLevelSystem::Filter(GameEntity* entity) {
    return entity->isAI() && entity->hasLevel();
}

void AIUpLevelSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* tank : entities) {
        isNoHealth = tank->hasNoHealth() && tank->noHealth().noHealth;
        const bool rebuilt = NoHealthSystem::WasRebuilt(*tank);
        // A wreck's upgrades would be thrown away by its rebuild.
        if (!isNoHealth || rebuilt) UpSkillLevel(tank->hasID() ? tank->iD().ID : 0, tank->level().Level, isNoHealth);
        if (rebuilt) tank->ReplaceNoHealth(false);
    }
}

void AIUpLevelSystem::UpSkillLevel(int id, int level, bool dead) {
    const int requests = dead ? level : 1;
    for (int i = 0; i < requests; ++i) {
        skillList = MyInfoData::getRandomSkill(level);
        if (skillList.empty()) {
            core::ErrorChannel::Report(
                core::Str("AIUpLevelSystem: no upgrade offered for level ", level, "; tank ", id, " gets none"));
            return;
        }
        const int r = core::SimulationRandom().Range(0, 10000);
        const std::string& name = skillList[static_cast<std::size_t>(r) % skillList.size()];
        const std::optional<SkillType> kind = SkillTypeFromName(name);
        if (!kind) {
            // The data lint names such an offer; at run time the draw is lost.
            core::ErrorChannel::Report(core::Str("AIUpLevelSystem: \"", name, "\" offered for level ", level,
                                                 " is no upgrade; tank ", id, " gets none"));
            continue;
        }
        InputEntity* request = input_.CreateEntity();
        request->isUpSkill(true);
        request->AddSkill(level, id, *kind);
    }
}
