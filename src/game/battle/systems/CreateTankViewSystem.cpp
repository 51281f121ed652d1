// The tank views: one template instance per new tank, linked to its entity.
#include "game/battle/systems/CreateTankViewSystem.h"

#include <exception>
#include <string>

#include "game/battle/views/TankCtrl.h"
#include "game/ecs/EntityLink.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"

// Builds the scene object of each new tank from the template its ViewAsset names. Execute hands
// each tank to CreateView, which answers with an empty string on success or with the reason it
// failed. Returned reasons and caught exceptions end in the same two reports, and the pass goes on
// with the next tank.
CreateTankViewSystem::CreateTankViewSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::ViewAsset()})) {}

bool CreateTankViewSystem::Filter(GameEntity* entity) {
    // ID is no part of the trigger, yet CreateView and the failure report both read it unguarded.
    return entity->hasID() && entity->hasViewAsset();
}

void CreateTankViewSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* tank : entities) {
        std::string why;
        try {
            why = CreateView(tank);
        } catch (const std::exception& e) {
            why = e.what();
        }
        if (why.empty()) continue;
        // The game's own text, on the channel a player running the game sees.
        core::ErrorChannel::Report(core::Str("生成tank错误：", tank->viewAsset().assetName));
        core::ErrorChannel::Report(core::Str("CreateTankViewSystem: tank ", tank->iD().ID, ": ", why));
    }
}

std::string CreateTankViewSystem::CreateView(GameEntity* tank) {
    const std::string& asset = tank->viewAsset().assetName;
    if (tank->hasViewObject()) return "it has a view already";
    if (!tank->hasPosition() || !tank->hasRotation()) return "it has no Position or Rotation";
    auto source = core::Resources::Load<core::TemplateAsset>(asset);
    if (!source) return core::Str("no template \"", asset, "\"");
    core::GameObject* view = core::Instantiate(*source, tank->position().position, tank->rotation().rotation);
    if (view == nullptr) return core::Str("template \"", asset, "\" made nothing");
    auto* ctrl = view->GetComponent<TankCtrl>();
    if (ctrl == nullptr) {
        // The instance is not linked to the tank yet, so it has to be removed here or it would
        // stay in the scene without an owner.
        core::DestroyImmediate(view);
        return core::Str("template \"", asset, "\" has no TankCtrl");
    }
    ctrl->id = tank->iD().ID;
    // This is the first change to the entity; each early return above leaves it as it came.
    tank->ReplaceFireTime(1.0f);
    EntityLinkExtension::LinkEntity(view, tank);
    return {};
}
