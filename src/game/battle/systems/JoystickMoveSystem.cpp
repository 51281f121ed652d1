// The player's steering: heading, speed, position and the body's move through its controller.
#include "game/battle/systems/JoystickMoveSystem.h"

#include "game/battle/systems/WorldDirection.h"
#include "game/data/MyInfoData.h"
#include "game/frame/FPSCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"

JoystickMoveSystem::JoystickMoveSystem(Contexts& contexts)
    : ReactiveSystem(contexts.input(),
                     InputMatcher::AllOf({InputMatcher::JoystickInputMove(), InputMatcher::PutDownOn()})),
      tanks_(&contexts.game().GetGroup(GameMatcher::AllOf({GameMatcher::ID(), GameMatcher::Tank()}))) {}

bool JoystickMoveSystem::Filter(InputEntity* entity) {
    return entity->hasPutDownOn();
}

void JoystickMoveSystem::Execute(const std::vector<InputEntity*>& entities) {
    for (InputEntity* joystick : entities) {
        for (GameEntity* tank : tanks_->GetEntities<GameEntity>()) Steer(*joystick, *tank);
    }
}

void JoystickMoveSystem::Steer(const InputEntity& joystick, GameEntity& tank) {
    if (tank.iD().ID != MyInfoData::ID) return;
    // No health known reads as dead; no stop state as free to move.
    if (!tank.hasCurrentHealth() || !(tank.currentHealth().currentHealth > 0)) return;
    if (tank.hasTankDontMove() && tank.tankDontMove().value) return;

    core::GameObject* view = tank.hasViewObject() ? tank.viewObject().viewObject.Get() : nullptr;
    if (!joystick.putDownOn().isTrue) {
        tank.ReplaceCurrentSpeed(0.0f);
        if (view) tank.ReplacePosition(view->transform()->position());
        return;
    }

    GameEntity* character = tank.hasCharacterMove() ? tank.characterMove().value.Get() : nullptr;
    core::GameObject* body =
        character && character->hasViewObject() ? character->viewObject().viewObject.Get() : nullptr;
    if (!body || !view) return;

    physics::CharacterController* controller = Controller(tank, *body);
    const core::Vector2 stick =
        joystick.hasJoyStickDirection() ? joystick.joyStickDirection().direction : core::Vector2{};
    const core::Vector3 heading = WorldDirection::getWorldDirection(stick);
    // No direction gives no heading: the tank keeps the one it has.
    if (heading.SqrMagnitude() > 0) tank.ReplaceRotation(core::Quaternion::LookRotation(heading));
    const float speed = tank.hasMoveSpeed() ? tank.moveSpeed().speed : 0.0f;
    tank.ReplaceCurrentSpeed(speed);
    if (!controller) return;

    core::Transform* bodyTransform = body->transform();
    core::Vector3 at = bodyTransform->position();
    // Climbed onto something: back to the ground before the tank takes the position.
    if (at.y > controller->height() * 0.5f) {
        at.y = 0;
        bodyTransform->SetPosition(at);
    }
    tank.ReplacePosition({at.x, 0, at.z});
    // Along the view, which turns toward Rotation over a few frames: the tank curves.
    controller->Move(view->transform()->forward() * (speed / static_cast<float>(FPSCtrl::FPS)));
}

physics::CharacterController* JoystickMoveSystem::Controller(GameEntity& tank, core::GameObject& body) {
    physics::CharacterController* cached = controller_.Get();
    // A rebuilt tank has a new body; the old one's controller is not this tank's.
    if (cached && cached->gameObject() == &body) return cached;
    physics::CharacterController* found = body.GetComponent<physics::CharacterController>();
    controller_ = found;
    if (!found) return nullptr;
    const core::Vector3 at = tank.hasPosition() ? tank.position().position : body.transform()->position();
    const core::Quaternion facing = tank.hasRotation() ? tank.rotation().rotation : body.transform()->rotation();
    body.transform()->SetPositionAndRotation(at, facing);
    return found;
}
