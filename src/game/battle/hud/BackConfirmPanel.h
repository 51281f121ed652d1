// BackConfirmPanel: the leave-the-match dialog of the tower-defence scene.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/Event.h"

namespace ui {
class Button;
class CanvasGroup;
class Text;
}  // namespace ui

// Opened by GameEvent::showBackConfirmPanel; "no" and the backdrop close it, "yes" ends the match
// towards the main menu (the runner loads the menu; the dialog stays as it is until then).
class BackConfirmPanel : public core::Behaviour {
public:
    static constexpr float kFade = 0.5f;

    core::Ref<ui::Button> bgBtn, noBtn, yesBtn;
    core::Ref<ui::Text> noTxt, yesTxt, des;
    core::Ref<ui::CanvasGroup> canvasGroup;
    bool isShow = false;

    void Show();
    void Hide();
    void BackToMainMenuSceen();

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

private:
    ui::ListenerId bgListener_ = 0, noListener_ = 0, yesListener_ = 0;
    bool listening_ = false;
};

void RegisterBackConfirmPanelType();
