// Place 27: JoystickInputSystem, the on-screen stick "Move" and the W, S, A, D keys to the
// joystick input entity.
#pragma once

#include "game/ecs/GameEcs.h"
#include "game/frame/GameEvent.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ecs/Systems.h"
#include "platform/ui/Event.h"

namespace ui {
class Joystick;
}

// Keeps the joystick input entity (flag JoystickInputMove): JoyStickDirection is the last
// accepted direction in screen axes, PutDownOn whether the player is steering. The stick's
// move and move-end events and the held keys make the requests; the steering itself is
// JoystickMoveSystem's.
class JoystickInputSystem : public ecs::IInitializeSystem, public ecs::IExecuteSystem {
public:
    // While set, joystick moves are ignored, the prop-model pacers rest, spike weeds
    // ignore tanks and the timed battlefield's clock stands; the quit dialog holds it.
    static inline bool noMove = false;
    // A stick released this close to the screen's left edge (logical pixels) while
    // steering left keeps the tank going: the finger slid off the screen.
    static constexpr float kLeftEdge = 30.0f;

    explicit JoystickInputSystem(Contexts& contexts);
    ~JoystickInputSystem() override;
    JoystickInputSystem(const JoystickInputSystem&) = delete;
    JoystickInputSystem& operator=(const JoystickInputSystem&) = delete;

    // Every match start: a fresh joystick input entity at rest, the stick of the new scene
    // with its touch half by handedness.
    void Initialize() override;
    // Continued move first, then the first held key of W, S, A, D; releasing the last
    // steering key ends the move as lifting the finger does.
    void Execute() override;

    // A move request; dropped while the result screen shows or while noMove is set.
    void Move(core::Vector2 direction);
    // The stick let go at `touchPosition` (logical pixels).
    void MoveEnd(core::Vector2 touchPosition);
    void OnGameOver(GameOverOperationType operation);

    bool isMove = false;          ///< the tutorial's StartMove was raised; once per system list
    core::Vector2 lastDir;        ///< direction of the last accepted move request
    bool isContinueMove = false;  ///< repeat lastDir every pass (finger slid off the left edge)

private:
    void EndMove();
    void Listen(ui::Joystick* stick);
    void StopListening();

    InputContext& input_;
    bool keySteering_ = false;       ///< a steering key was held in the last pass
    bool hearsGameOver_ = false;     ///< the game-over listener is on (once per list)
    core::Ref<ui::Joystick> stick_;  ///< the stick whose events reach Move and MoveEnd
    ui::ListenerId moveId_ = 0;
    ui::ListenerId moveEndId_ = 0;
};
