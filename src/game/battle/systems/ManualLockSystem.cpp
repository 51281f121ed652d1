// The manual aim: the tap entity, the ray, a tapped tank and a tapped ground point.
#include "game/battle/systems/ManualLockSystem.h"

#include "game/data/MyInfoData.h"
#include "game/ecs/EntityLink.h"
#include "game/frame/LayerCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/input/Input.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

namespace {

// The entity behind a collider's object; null when it carries no link or its entity is gone.
GameEntity* Linked(core::GameObject* go) {
    return EntityLinkExtension::FindEntity(go);
}

GameEntity* PlayerTank(GameContext& game) {
    for (GameEntity* e :
         game.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::ID()})).GetEntities<GameEntity>())
        if (e->iD().ID == MyInfoData::ID) return e;
    return nullptr;
}

}  // namespace

// ---------------------------------------------------------------- the tap entity

ManualLockInitSystem::ManualLockInitSystem(Contexts& contexts) : input_(contexts.input()) {}

void ManualLockInitSystem::Initialize() {
    // A singleton left over from a start without a way out is kept.
    input_.isManualLock(true);
    input_.manualLockEntity()->ReplacePutDownOn(false);
}

// ---------------------------------------------------------------- the ray

ManualLockSystem::ManualLockSystem(Contexts& contexts)
    : ReactiveSystem(contexts.input(), InputMatcher::AllOf({InputMatcher::ManualLock(), InputMatcher::PutDownOn()})),
      group_(&contexts.input().GetGroup(InputMatcher::AllOf({InputMatcher::ManualLock(), InputMatcher::PutDownOn()}))) {
}

bool ManualLockSystem::Filter(InputEntity* entity) {
    return entity->hasPutDownOn() && entity->putDownOn().isTrue;
}

core::Vector2 ManualLockSystem::TapPoint() {
    const std::vector<input::Touch>& touches = input::Input::touches();
    if (touches.size() >= 2) return touches.back().position;
    const core::Vector3 pointer = input::Input::mousePosition();
    return {pointer.x, pointer.y};
}

void ManualLockSystem::Execute(const std::vector<InputEntity*>& /*entities*/) {
    const auto members = group_->GetEntities<InputEntity>();
    if (members.empty()) return;
    InputEntity* tap = members[members.size() - 1];
    const render::Camera* camera = render::Camera::main();
    const LayerCtrl* layers = LayerCtrl::instance;
    if (camera == nullptr || layers == nullptr) return;
    const render::Ray ray = camera->ScreenPointToRay(TapPoint());
    // The ground lies on its own layer here, so it is cast for beside the walls.
    const physics::LayerMask ground = physics::MaskOf(layers->SceneLayer) | physics::MaskOf(layers->DefaultLayer);
    physics::RaycastHit hit;
    if (!physics::Physics::Raycast(ray.origin, ray.direction, hit, kRayLength,
                                   physics::MaskOf(layers->TankLayer) | ground))
        return;
    core::GameObject* go = hit.gameObject();
    if (go == nullptr) return;
    const int layer = go->layer();
    if (layer == layers->TankLayer) {
        GameEntity* tank = Linked(go);
        // Only a collider that stands for a tank is one.
        if (tank == nullptr || !tank->isTank() || !tank->hasID() || !tank->hasRender()) return;
        if (tank->iD().ID != MyInfoData::ID && tank->render().isRender)
            tap->ReplaceIsLock(ecs::EntityHandle<GameEntity>(tank));
        return;
    }
    if (physics::MaskContains(ground, layer)) tap->ReplaceIsLockNull(hit.point);
}

// ---------------------------------------------------------------- a tapped tank

ManualLockCastSystem::ManualLockCastSystem(Contexts& contexts)
    : ReactiveSystem(contexts.input(), InputMatcher::AllOf({InputMatcher::ManualLock(), InputMatcher::IsLock()})),
      game_(contexts.game()) {}

bool ManualLockCastSystem::Filter(InputEntity* entity) {
    return entity->hasIsLock() && entity->isLock().entity.Get() != nullptr;
}

void ManualLockCastSystem::Execute(const std::vector<InputEntity*>& entities) {
    GameEntity* tank = PlayerTank(game_);
    if (tank == nullptr) return;
    for (InputEntity* tap : entities) {
        const GameEntity* tapped = tap->isLock().entity.Get();
        if (tapped == nullptr || !tapped->hasPosition()) continue;
        tank->isTankLock(false);
        tank->isTankManualLock(true);
        tank->ReplaceLockFire(true, tapped->position().position);
        return;
    }
}

// ---------------------------------------------------------------- a tapped ground point

ManualLockNullSystem::ManualLockNullSystem(Contexts& contexts)
    : ReactiveSystem(contexts.input(), InputMatcher::AllOf({InputMatcher::ManualLock(), InputMatcher::IsLockNull()})),
      game_(contexts.game()) {}

bool ManualLockNullSystem::Filter(InputEntity* /*entity*/) {
    return true;
}

void ManualLockNullSystem::Execute(const std::vector<InputEntity*>& entities) {
    GameEntity* tank = PlayerTank(game_);
    if (tank == nullptr) return;
    for (InputEntity* tap : entities) {
        if (tank->hasNoHealth() && tank->noHealth().noHealth) return;
        if (tank->hasLockFire() && tank->lockFire().fire) continue;  // an aimed shot is still pending
        const core::Vector3 at = tap->isLockNull().targetPos;
        tank->ReplaceLockFire(true, {at.x, 0.0f, at.z});
    }
}
