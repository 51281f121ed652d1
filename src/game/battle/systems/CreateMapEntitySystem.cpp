// The map entity of a match, replacing the one before it.
#include "game/battle/systems/CreateMapEntitySystem.h"

#include "game/data/MyInfoData.h"
#include "platform/core/Log.h"

// Turns each request carrying NextMap and Num into one fresh map entity. Execute marks the group's
// current maps Destroy, then copies the layout number to the new entity and to MyInfoData::num,
// which must both name the same layout. EnterNewMap then sets InputEnterNewMap on the input
// entities that pace the pick-ups.
CreateMapEntitySystem::CreateMapEntitySystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::NextMap(), GameMatcher::Num()})),
      game_(contexts.game()),
      input_(contexts.input()),
      maps_(&contexts.game().GetGroup(GameMatcher::Map())) {}

bool CreateMapEntitySystem::Filter(GameEntity* entity) {
    // Execute reads Num without a check of its own, so an entity that no longer has it must drop
    // out here.
    return entity->hasNum();
}

void CreateMapEntitySystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* request : entities) {
        // Per request, so two requests in one pass still leave one map.
        for (GameEntity* old : maps_->GetEntities<GameEntity>()) old->isDestroy(true);
        const int num = request->num().num;
        GameEntity* map = game_.CreateEntity();
        map->isMap(true);
        map->AddNum(num);
        MyInfoData::num = num;
        EnterNewMap();
    }
}

void CreateMapEntitySystem::EnterNewMap() {
    if (!input_.isBloodInput()) return;  // pick-up spawning is not set up in this match
    struct Pacer {
        const char* name;
        InputEntity* entity;
    };
    const Pacer pacers[] = {{"BloodInput", input_.bloodInputEntity()},
                            {"ExpInput", input_.expInputEntity()},
                            {"MExpInput", input_.mExpInputEntity()},
                            {"MagnetInput", input_.magnetInputEntity()}};
    // One missing entity is reported by name and the others still get their flag.
    for (const Pacer& pacer : pacers) {
        if (pacer.entity)
            pacer.entity->ReplaceInputEnterNewMap(true);
        else
            core::ErrorChannel::Report(
                core::Str("CreateMapEntitySystem: no ", pacer.name, " pacer; its pick-ups skip the new map"));
    }
}
