// JumpPanel, the tower-defence notice for a tank dropped on a locked box: the level that opens
// the box, and a way out of the mode (through the leave confirmation) to go and level up.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

namespace ui {
class Button;
class CanvasGroup;
class Text;
}  // namespace ui

class JumpPanel : public core::Behaviour {
public:
    core::Ref<ui::Text> des, jumpBtnTxt;
    core::Ref<ui::Button> jumpBtn, closeBtn, bgBtn;
    core::Ref<ui::CanvasGroup> canvasGroup;
    tween::Tween tweener;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    // The text `tipId` in the player's language, `parm` in its "{0}" when given; fades in.
    void Show(const std::string& tipId, const std::string& parm);
    // Fades out over `delay` seconds (at once for 0), then hides.
    void Hide(float delay);
    void OnJumpBtnClick();
};

void RegisterJumpPanelType();
