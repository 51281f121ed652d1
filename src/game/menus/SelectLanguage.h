// SelectLanguage: the language list "UIPrefab/多语言"; its items switch the interface language.
#pragma once

#include "game/frame/PanelMgr.h"
#include "platform/core/Object.h"

namespace ui {
class Button;
class CanvasGroup;
}  // namespace ui

class SelectLanguage : public PanelBase {
public:
    static constexpr const char* kResource = "UIPrefab/多语言";

    void OnStart() override;  ///< binds the close button
    void Show() override;
    void Hide() override;

    core::Ref<ui::Button> closeBtn;
    core::Ref<ui::CanvasGroup> canvasGroup;

    static constexpr float kFadeSeconds = 0.5f;
};
