// JoystickCtrl: places the on-screen joystick's picture in the corner opposite the fire button
// and fades it; the battle systems read the stick itself.
#pragma once

#include "game/battle/hud/FireButtonCtrl.h"
#include "game/frame/OwnedEvents.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

namespace ui {
class CanvasGroup;
}

class JoystickCtrl : public core::Behaviour, public JoystickCtrlEvents {
public:
    static constexpr float kAlpha = 0.3f;
    static constexpr float kFadeSeconds = 0.5f;

    core::Ref<ui::CanvasGroup> cg;  ///< the picture's group; its own when not set
    float X = 210;
    float Y = 190;
    tween::Tween t;  ///< the running fade-in

    void OnStart() override;
    void OnDestroy() override;
    void joyStickShowFunc(bool show);

    // Right-handed: the bottom-left corner at (X, Y), moved in by the inset on a wide screen;
    // left-handed: the bottom-right at (-X, Y).
    [[nodiscard]] static HudPlacement Placement(bool leftHanded, bool wide, float x, float y);

private:
    bool listening_ = false;
};

void RegisterJoystickCtrlType();
