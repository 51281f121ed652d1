// The map's scene object: the scene's own for layout 4, the requested template's instance otherwise.
#include "game/battle/systems/CreateMapViewSystem.h"

#include <memory>
#include <string>

#include "game/data/GlobalPersistanceData.h"
#include "game/ecs/EntityLink.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/nav/NavMeshSurface.h"

namespace {

void Report(const std::string& why) {
    core::ErrorChannel::Report(core::Str("CreateMapViewSystem: ", why));
}

}  // namespace

CreateMapViewSystem::CreateMapViewSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::Map(), GameMatcher::Num()})) {}

// A map replaced in the same pass it was made, or one that has its view already, is left alone.
bool CreateMapViewSystem::Filter(GameEntity* entity) {
    return entity->isMap() && entity->hasNum() && !entity->isDestroy() && !entity->hasViewObject();
}

void CreateMapViewSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* map : entities) {
        const int num = map->num().num;
        core::GameObject* view = num == kSceneLayout ? SceneMap() : NewMap(num);
        if (view) EntityLinkExtension::LinkEntity(view, map);
    }
}

core::GameObject* CreateMapViewSystem::SceneMap() {
    nav::NavMeshSurface* surface = core::FindObjectOfType<nav::NavMeshSurface>();
    if (!surface) {
        Report(core::Str("map layout ", kSceneLayout, " has no object with a navigation surface in the scene"));
        return nullptr;
    }
    return surface->gameObject();
}

core::GameObject* CreateMapViewSystem::NewMap(int num) {
    const auto& request = GlobalPersistanceData::mapResQueest;
    if (!request) {
        Report(core::Str("no map template was requested for map layout ", num));
        return nullptr;
    }
    if (!request->isDone()) {
        Report(core::Str("the map template of layout ", num, " is still loading"));
        return nullptr;
    }
    std::shared_ptr<core::TemplateAsset> asset = request->asset();
    if (!asset) {
        Report(core::Str("the map template of layout ", num, " could not be loaded"));
        return nullptr;
    }
    core::GameObject* view = core::Instantiate(*asset);
    // Agents may ask for paths before the map's first frame.
    if (nav::NavMeshSurface* surface = view->GetComponent<nav::NavMeshSurface>()) surface->Build();
    return view;
}
