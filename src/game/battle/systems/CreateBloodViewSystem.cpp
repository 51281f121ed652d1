// Pick-up views: pooled template copies at the entity's point, linked to their entities.
#include "game/battle/systems/CreateBloodViewSystem.h"

#include <utility>

#include "game/battle/views/GrassCtrl.h"
#include "game/battle/views/MagnetCtrl.h"
#include "game/ecs/EntityLink.h"
#include "game/frame/PathManager.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/pool/Pool.h"

// Gives entities their scene objects: each system pairs a trigger with one template, and a shared
// Execute does the rest. An entity that passes Filter gets a copy from the pool "p" at its
// Position, Prepare fills in the view's own component where a kind needs it, and then entity and
// view are linked. The stored ViewObject keeps a later trigger from spawning a second view. The
// template is loaded once at construction, so a system whose template is missing stays idle for
// its whole life.
PropViewSystem::PropViewSystem(Contexts& contexts, const ecs::Matcher& trigger, std::string templateName)
    : ReactiveSystem(contexts.game(), trigger), name_(std::move(templateName)) {
    // Loads by name_ because templateName has already been moved from.
    asset_ = core::Resources::Load<core::TemplateAsset>(name_);
    if (!asset_) core::ErrorChannel::Report(core::Str("PropViewSystem: no template \"", name_, "\""));
}

void PropViewSystem::Execute(const std::vector<GameEntity*>& entities) {
    // Pooled views need the pool: a host without one (a bare test world) shows no pick-ups.
    if (!asset_ || !pool::PoolManager::HasCurrent()) return;
    for (GameEntity* entity : entities) {
        // Several Filters test only the kind's flag, so an entity whose Position was replaced can
        // come back with its view in place. Without this test it would get a second copy.
        if (entity->hasViewObject()) continue;
        // The MagnetGo trigger does not ask for a Position, so such an entity may have none; its
        // view then starts at the origin.
        const core::Vector3 at = entity->hasPosition() ? entity->position().position : core::Vector3{};
        core::Transform* view = pool::Pools("p").Spawn(asset_, at, core::Quaternion::Identity());
        if (!view) {
            // The entity lives on unseen; cleanup copes with a pooled entity without a view.
            if (!reported_) core::ErrorChannel::Report(core::Str("PropViewSystem: no view of \"", name_, "\""));
            reported_ = true;
            continue;
        }
        // Runs before the link, so the view's component has its values by the time the entity is
        // tied to it.
        Prepare(*view->gameObject(), entity);
        core::Ref<core::GameObject> object(view->gameObject());
        EntityLinkExtension::LinkEntity(object, entity);
        entity->ReplaceViewObject(object);
    }
}

// Stricter than the prop models' filters: a pick-up that lost its Position since the trigger is
// dropped here, not spawned at the origin.
bool PropPickUpViewSystem::Filter(GameEntity* entity) {
    return entity->hasPosition() && !entity->hasViewObject();
}

CreateBloodViewSystem::CreateBloodViewSystem(Contexts& contexts)
    : PropPickUpViewSystem(contexts, GameMatcher::AllOf({GameMatcher::PropBlood(), GameMatcher::Position()}), "Blood") {
}
CreateExpViewSystem::CreateExpViewSystem(Contexts& contexts)
    : PropPickUpViewSystem(contexts, GameMatcher::AllOf({GameMatcher::PropExp(), GameMatcher::Position()}), "Exp") {}
CreateMExpViewSystem::CreateMExpViewSystem(Contexts& contexts)
    : PropPickUpViewSystem(contexts, GameMatcher::AllOf({GameMatcher::PropMExp(), GameMatcher::Position()}), "MExp") {}
CreateMaxExpViewSystem::CreateMaxExpViewSystem(Contexts& contexts)
    : PropPickUpViewSystem(contexts, GameMatcher::AllOf({GameMatcher::PropMaxExp(), GameMatcher::Position()}),
                           "MaxExp") {}
// This is the magnet lying on the map; the one in use is shown by CreateMagnetGoViewSystem with
// another template.
CreateMagnetViewSystem::CreateMagnetViewSystem(Contexts& contexts)
    : PropPickUpViewSystem(contexts, GameMatcher::AllOf({GameMatcher::PropMagnet(), GameMatcher::Position()}),
                           "magnetProp") {}

// Triggered by the MagnetGo flag alone, with no Position needed.
CreateMagnetGoViewSystem::CreateMagnetGoViewSystem(Contexts& contexts)
    : PropViewSystem(contexts, GameMatcher::MagnetGo(), PathManager::magnet) {}

// Lets everything through, so Execute's own ViewObject test is what prevents a second view.
bool CreateMagnetGoViewSystem::Filter(GameEntity*) {
    return true;
}

// Both fields are written even when the entity lacks the component, because a pooled copy may
// still hold the values of its last use. A template without MagnetCtrl is still shown, just not
// set up.
void CreateMagnetGoViewSystem::Prepare(core::GameObject& view, GameEntity* entity) {
    MagnetCtrl* magnet = view.GetComponent<MagnetCtrl>();
    if (!magnet) return;
    magnet->ID = entity->hasID() ? entity->iD().ID : 0;
    magnet->range = entity->hasPropValue() ? entity->propValue().value : 0.0f;
}

CreateHealthPropModleViewSystem::CreateHealthPropModleViewSystem(Contexts& contexts)
    : PropViewSystem(contexts, GameMatcher::AllOf({GameMatcher::IsHealthPropSkill(), GameMatcher::Position()}),
                     "Health") {}
// Tests the flag only; an existing view is left to Execute. The other prop models follow the same
// pattern.
bool CreateHealthPropModleViewSystem::Filter(GameEntity* entity) {
    return entity->isIsHealthPropSkill();
}

CreateGrassPropModleViewSkillSystem::CreateGrassPropModleViewSkillSystem(Contexts& contexts)
    : PropViewSystem(contexts, GameMatcher::AllOf({GameMatcher::IsGrassPropSkill(), GameMatcher::Position()}),
                     "Grass") {}
bool CreateGrassPropModleViewSkillSystem::Filter(GameEntity* entity) {
    return entity->isIsGrassPropSkill();
}

CreateMinePropModleViewSkillSystem::CreateMinePropModleViewSkillSystem(Contexts& contexts)
    : PropViewSystem(contexts, GameMatcher::AllOf({GameMatcher::IsMinePropSkill(), GameMatcher::Position()}), "Mine") {}
bool CreateMinePropModleViewSkillSystem::Filter(GameEntity* entity) {
    return entity->isIsMinePropSkill();
}

CreateMoreAttackPropModleViewSkillSystem::CreateMoreAttackPropModleViewSkillSystem(Contexts& contexts)
    : PropViewSystem(contexts, GameMatcher::AllOf({GameMatcher::IsMoreAttackPropSkill(), GameMatcher::Position()}),
                     "MoreAttack") {}
bool CreateMoreAttackPropModleViewSkillSystem::Filter(GameEntity* entity) {
    return entity->isIsMoreAttackPropSkill();
}

CreateBramblesPropModleViewSkillSystem::CreateBramblesPropModleViewSkillSystem(Contexts& contexts)
    : PropViewSystem(contexts, GameMatcher::AllOf({GameMatcher::IsBramblesPropSkill(), GameMatcher::Position()}),
                     "Brambles") {}
bool CreateBramblesPropModleViewSkillSystem::Filter(GameEntity* entity) {
    return entity->isIsBramblesPropSkill();
}

CreateGrassPViewSystem::CreateGrassPViewSystem(Contexts& contexts)
    : PropViewSystem(contexts, GameMatcher::AllOf({GameMatcher::GrassP(), GameMatcher::Position()}), "GrassPrefab") {}
bool CreateGrassPViewSystem::Filter(GameEntity* entity) {
    return entity->isGrassP();
}
// The id ties the view to the grass entity's InGrass id. It falls back to 0, so a reused copy does
// not keep an old one.
void CreateGrassPViewSystem::Prepare(core::GameObject& view, GameEntity* entity) {
    if (GrassCtrl* grass = view.GetComponent<GrassCtrl>()) grass->id = entity->hasInGrass() ? entity->inGrass().id : 0;
}

CreateMineViewSystem::CreateMineViewSystem(Contexts& contexts)
    : PropViewSystem(contexts, GameMatcher::AllOf({GameMatcher::Mine(), GameMatcher::Position()}), "MinePrefab") {}
// A mine that already has its view passes here and is skipped in Execute.
bool CreateMineViewSystem::Filter(GameEntity* entity) {
    return entity->isMine();
}
