// The dash: moving the tank and using up its length.
#include "game/battle/systems/ChargingSystem.h"

#include <cmath>

#include "game/frame/FPSCtrl.h"
#include "game/frame/LayerCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/LayerMask.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

// Shared by both systems. Removing Charging takes the tank out of both groups, so a dash ended by
// a hit is not shortened afterwards; the effect flag is cleared even when the component has
// already gone.
void EndDash(GameEntity& tank) {
    if (tank.hasCharging()) tank.RemoveCharging();
    tank.isChargeEffect(false);
}

}  // namespace

ChargingSystem::ChargingSystem(Contexts& contexts)
    : tanks_(&contexts.game().GetGroup(GameMatcher::AllOf({GameMatcher::Charging(), GameMatcher::Tank()}))) {}

ChargingSystem::~ChargingSystem() {
    if (listening_) GameEvent::evtGameOver.RemoveListener(this, &ChargingSystem::OnGameOver);
}

void ChargingSystem::Initialize() {
    // A second Initialize would otherwise add the listener twice, while the destructor removes it
    // once.
    if (listening_) return;
    GameEvent::evtGameOver.AddListener(this, &ChargingSystem::OnGameOver);
    listening_ = true;
}

void ChargingSystem::OnGameOver(GameOverOperationType operation) {
    if (operation != GameOverOperationType::revive) controllers_.clear();
}

void ChargingSystem::Execute() {
    // A copy: a dash that hits something leaves the group.
    for (GameEntity* tank : tanks_->GetEntities<GameEntity>()) Dash(*tank);
}

void ChargingSystem::Dash(GameEntity& tank) {
    core::GameObject* view = tank.hasViewObject() ? tank.viewObject().viewObject.Get() : nullptr;
    // Without a view there is no forward direction, so the tank stays where it is, though
    // ChargingDistSystem still uses up its length if it has a position.
    if (!view) return;
    core::Transform* t = view->transform();
    const core::Vector3 step = t->forward() * (tank.charging().speed / static_cast<float>(FPSCtrl::FPS));

    if (tank.hasCharacterMove()) {
        // Without a controller the tank stands; the dash still ends by its length or its time.
        physics::CharacterController* controller = Controller(tank);
        if (!controller) return;
        controller->Move(step);
        // Read after the move, so a tank held by a wall takes the place it really reached. Height
        // is dropped to 0.
        const core::Vector3 at = controller->transform()->position();
        tank.ReplacePosition({at.x, 0, at.z});
        return;
    }

    const core::Vector3 from = tank.hasPosition() ? tank.position().position : t->position();
    const LayerCtrl* layers = LayerCtrl::instance;
    // Without a LayerCtrl the mask is 0, no ray is cast and the step is taken unchecked.
    const physics::LayerMask mask = layers ? LayerCtrl::MaskOr(layers->SceneMask, layers->SceneLayer) |
                                                 LayerCtrl::MaskOr(layers->TankMask, layers->TankLayer)
                                           : 0u;
    const core::Vector3 ahead = t->forward();
    // Looks one unit past the step: speed 12 at 30 FPS steps 0.4 and looks 1.4 ahead. The rays
    // start 0.3 up and half a unit to either side, so an obstacle in front of one flank is noticed
    // too.
    const float length = step.Magnitude() + 1.0f;
    const core::Vector3 raised = from + t->up() * 0.3f;
    const bool hit = mask != 0 && (physics::Physics::Raycast(raised + t->right() * 0.5f, ahead, length, mask) ||
                                   physics::Physics::Raycast(raised - t->right() * 0.5f, ahead, length, mask));
    if (hit) {
        EndDash(tank);
        return;
    }
    tank.ReplacePosition(from + step);
}

physics::CharacterController* ChargingSystem::Controller(GameEntity& tank) {
    const int id = tank.hasID() ? tank.iD().ID : 0;
    if (auto found = controllers_.find(id); found != controllers_.end()) {
        if (physics::CharacterController* kept = found->second.Get()) return kept;
        controllers_.erase(found);  // its body went: a rebuilt or a later match's tank
    }
    GameEntity* character = tank.characterMove().value.Get();
    core::GameObject* body =
        character && character->hasViewObject() ? character->viewObject().viewObject.Get() : nullptr;
    physics::CharacterController* controller = body ? body->GetComponent<physics::CharacterController>() : nullptr;
    // Only a controller that was found is kept, so a body that appears later is picked up on a
    // following pass.
    if (controller) controllers_[id] = controller;
    return controller;
}

ChargingDistSystem::ChargingDistSystem(Contexts& contexts)
    : tanks_(&contexts.game().GetGroup(
          GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::Charging(), GameMatcher::Position()}))) {}

void ChargingDistSystem::Execute() {
    for (GameEntity* tank : tanks_->GetEntities<GameEntity>()) {
        const ChargingComponent dash = tank->charging();
        // Subtracts the intended step, not the distance covered, so a dash pressed against a wall
        // still runs out. A dist of 1 at speed 12 and 30 FPS goes 0.6, 0.2, -0.2 and ends on the
        // third pass.
        const float left = dash.dist - dash.speed / static_cast<float>(FPSCtrl::FPS);
        tank->ReplaceCharging(dash.speed, left);
        if (left <= kDone) EndDash(*tank);
    }
}
