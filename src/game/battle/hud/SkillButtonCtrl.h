// The active-skill button of the arena modes: press and release reach the player's tank as its
// SkillPutDown, by a pointer on the button or by the J key.
#pragma once

#include "game/ecs/GameEcs.h"
#include "game/frame/GameEvent.h"
#include "game/frame/UIBase.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ecs/GroupListeners.h"
#include "platform/input/Input.h"
#include "platform/ui/Event.h"

namespace ui {
class CanvasGroup;
class EventTrigger;
}  // namespace ui

// Keeps the input entity flagged SkillButton as the button's own record: InputCount is the
// button's phase (0 idle, 1 pressed, 2 released, back to 0 0.05 s after a release, when the
// player's SkillPutDown returns to None) and CoolDown mirrors the player's skill input. The
// button shows while the player's tank has a skill and hides on a restart. Until the HUD gives it
// its icon and cooldown ring, it is the state alone (and an optional canvas group).
class SkillButtonCtrl : public UIBase {
public:
    // Presses the button while the key is held, as a pointer on it does.
    static constexpr input::KeyCode kSkillKey = input::KeyCode::J;
    static constexpr float kBackToNone = 0.05f;

    core::Ref<ui::EventTrigger> skillBtn;    ///< optional: the pointer entries go here
    core::Ref<ui::CanvasGroup> canvasGroup;  ///< optional: shows or hides the button

    ecs::EntityHandle<InputEntity> SkillButtonEntity;
    ecs::Group* gameEntity = nullptr;  ///< Tank + SkillType + SkillPutDown

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void OnButtonDown();
    void OnButtonUp();
    void updateSkill(GameEntity* tank);
    void updateCount(InputEntity* button);
    void updateCD(InputEntity* skillInput);
    void GameOver(GameOverOperationType type);
    void Show();
    void Hide();

    [[nodiscard]] bool shown() const { return shown_; }

private:
    GameEntity* MyTank() const;
    core::Routine BackToNone();

    ecs::GroupListeners gameListeners_;
    ecs::GroupListeners inputListeners_;
    ui::ListenerId downListener_ = 0;
    ui::ListenerId upListener_ = 0;
    core::RoutineHandle backToNone_;
    bool listening_ = false;
    bool shown_ = false;
    bool keyPressed_ = false;  ///< the J key pressed the button and owes its release
};

void RegisterSkillButtonCtrlType();
