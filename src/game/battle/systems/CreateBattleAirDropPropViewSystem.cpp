// Air-drop crate views: the kind's template from the pool, linked to its crate.
#include "game/battle/systems/CreateBattleAirDropPropViewSystem.h"

#include "game/ecs/EntityLink.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/pool/Pool.h"

CreateBattleAirDropPropViewSystem::CreateBattleAirDropPropViewSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::BattlePropType(), GameMatcher::Position(),
                                                          GameMatcher::BattleAirdrop()})) {
    for (std::size_t i = 0; i < assets_.size(); ++i) {
        assets_[i] = core::Resources::Load<core::TemplateAsset>(kAssets[i]);
        if (!assets_[i])
            core::ErrorChannel::Report(
                core::Str("CreateBattleAirDropPropViewSystem: no template \"", kAssets[i], "\""));
    }
}

bool CreateBattleAirDropPropViewSystem::Filter(GameEntity* entity) {
    // A crate moved after its view came keeps that view: a second link would fail.
    return !entity->hasViewObject();
}

void CreateBattleAirDropPropViewSystem::Execute(const std::vector<GameEntity*>& entities) {
    if (!pool::PoolManager::HasCurrent()) return;
    for (GameEntity* crate : entities) {
        if (crate->hasViewObject()) continue;
        const int kind = static_cast<int>(crate->battlePropType().value);
        if (kind < 1 || kind > 9) continue;
        const auto& asset = assets_[static_cast<std::size_t>(kind - 1)];
        if (!asset) continue;
        core::Transform* view = pool::Pools("p").Spawn(asset, crate->position().position, core::Quaternion::Identity());
        if (!view) continue;
        EntityLinkExtension::LinkEntity(core::Ref<core::GameObject>(view->gameObject()), crate);
        crate->isPooled(true);  // its view goes back to the pool with it, not destroyed
    }
}
