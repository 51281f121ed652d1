// The player's steering requests: the stick "Move", the W, S, A, D keys and the left-edge rule.
#include "game/battle/systems/JoystickInputSystem.h"

#include <cmath>

#include "game/battle/hud/GameOverUIController.h"
#include "game/data/GlobalPersistanceData.h"
#include "platform/input/Input.h"
#include "platform/ui/Joystick.h"
#include "platform/ui/RectTransform.h"

namespace {

struct SteeringKey {
    input::KeyCode key;
    core::Vector2 direction;
};
// Looked at in this order; the first held one steers.
constexpr SteeringKey kSteeringKeys[] = {
    {input::KeyCode::W, {0, 1}},
    {input::KeyCode::S, {0, -1}},
    {input::KeyCode::A, {-1, 0}},
    {input::KeyCode::D, {1, 0}},
};

// The stick's picture (its parent) in the bottom corner of the player's side, at the
// distance from the corner the scene gave it; idempotent, so a second match start keeps it.
void PlaceOnSide(ui::Joystick& stick, bool rightSide) {
    core::Transform* parent = stick.transform()->parent();
    auto* picture = parent ? dynamic_cast<ui::RectTransform*>(parent) : nullptr;
    if (!picture) return;
    const float corner = rightSide ? 1.0f : 0.0f;
    picture->SetAnchorMin({corner, picture->anchorMin().y});
    picture->SetAnchorMax({corner, picture->anchorMax().y});
    const core::Vector2 at = picture->anchoredPosition();
    picture->SetAnchoredPosition({rightSide ? -std::fabs(at.x) : std::fabs(at.x), at.y});
}

}  // namespace

JoystickInputSystem::JoystickInputSystem(Contexts& contexts) : input_(contexts.input()) {}

JoystickInputSystem::~JoystickInputSystem() {
    StopListening();
    if (hearsGameOver_) GameEvent::evtGameOver.RemoveListener(this, &JoystickInputSystem::OnGameOver);
}

void JoystickInputSystem::Initialize() {
    isContinueMove = false;
    keySteering_ = false;
    // Leaving a match destroys the input entities; one left over (a start without a way
    // out in between) is reused, since the flag allows only one carrier.
    InputEntity* joystick = input_.joystickInputMoveEntity();
    if (!joystick) {
        joystick = input_.CreateEntity();
        joystick->isJoystickInputMove(true);
    }
    noMove = false;
    ui::Joystick* stick = ui::Joystick::Find("Move");
    joystick->ReplaceJoyStickDirection(core::Vector2::Zero());
    joystick->ReplacePutDownOn(false);

    // The list lives for the whole run and starts again at every match: one listener.
    if (!hearsGameOver_) {
        GameEvent::evtGameOver.AddListener(this, &JoystickInputSystem::OnGameOver);
        hearsGameOver_ = true;
    }

    // The old scene's stick may still be alive (a start in the same scene): its events
    // must not reach us twice.
    StopListening();
    if (stick) {
        const bool leftHanded = GlobalPersistanceData::Instance().UseLeftHanded();
        stick->SetTouchAreaHalf(leftHanded);
        PlaceOnSide(*stick, leftHanded);
        Listen(stick);
    }
}

void JoystickInputSystem::Execute() {
    if (isContinueMove) Move(lastDir);
    bool steering = false;
    for (const SteeringKey& k : kSteeringKeys) {
        if (!input::Input::GetKey(k.key)) continue;
        Move(k.direction);
        steering = true;
        break;
    }
    // A key let go ends the move, unless the stick is still held and steers on.
    const ui::Joystick* stick = stick_.Get();
    if (keySteering_ && !steering && !(stick && stick->isMoving())) EndMove();
    keySteering_ = steering;
}

void JoystickInputSystem::Move(core::Vector2 direction) {
    if (const GameOverUIController* screen = GameOverUIController::instance.Get(); screen && screen->inGameOver) return;
    if (noMove) return;
    InputEntity* joystick = input_.joystickInputMoveEntity();
    if (!joystick) return;  // between matches
    if (GlobalPersistanceData::isGuidance && !isMove) {
        isMove = true;  // first: a listener that steers again must not raise it twice
        GameEvent::evtGameGuidance.Raise(GuidanceState::StartMove);
    }
    joystick->ReplacePutDownOn(true);
    lastDir = direction;
    joystick->ReplaceJoyStickDirection(direction);
}

void JoystickInputSystem::MoveEnd(core::Vector2 touchPosition) {
    if (touchPosition.x < kLeftEdge && lastDir.x < 0) {
        isContinueMove = true;
        return;
    }
    EndMove();
}

void JoystickInputSystem::OnGameOver(GameOverOperationType /*operation*/) {
    EndMove();
}

void JoystickInputSystem::EndMove() {
    isContinueMove = false;
    if (InputEntity* joystick = input_.joystickInputMoveEntity()) joystick->ReplacePutDownOn(false);
}

void JoystickInputSystem::Listen(ui::Joystick* stick) {
    stick_ = stick;
    moveId_ = stick->onMove.AddListener([this](core::Vector2 direction) { Move(direction); });
    moveEndId_ = stick->onMoveEnd.AddListener([this](core::Vector2 position) { MoveEnd(position); });
}

void JoystickInputSystem::StopListening() {
    if (ui::Joystick* old = stick_.Get()) {
        old->onMove.RemoveListener(moveId_);
        old->onMoveEnd.RemoveListener(moveEndId_);
    }
    stick_.Reset();
    moveId_ = moveEndId_ = 0;
}
