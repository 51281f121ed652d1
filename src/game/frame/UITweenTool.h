// Pop-up show and hide animations, the dim backdrop behind the open pop-ups of the
// main menu, and named clips of a legacy animation played with a completion callback.
#pragma once

#include <functional>
#include <string>

#include "game/frame/Singleton.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/tween/Tween.h"

namespace core {
class Animation;
class Transform;
}  // namespace core
namespace ui {
class Button;
class CanvasGroup;
class Image;
}  // namespace ui

class UITweenTool : public MonoSingleton<UITweenTool> {
public:
    // Start-up: the main menu is present, and the two show stages take their lengths.
    void Init();

    // Scale 0.8 -> 1.2 -> 1, then `callBack`; without `isAni` scale 1 and `callBack` at once.
    // The backdrop follows one frame later.
    void UIShow(core::Transform* uiTf, std::function<void()> callBack, bool isAni);
    // Scale 1 -> 1.2 -> 0, then `callBack`; without `isAni` scale 0 and `callBack` at once.
    void UIHide(core::Transform* uiTf, std::function<void()> callBack, bool isAni);
    // Brings the backdrop in line with the back stack: shown behind the upmost open
    // pop-up, faded out when none is open. Only while `isMain`.
    void UpdateShadow();
    // Plays clip `animationStr` at `speed`; `actionCallBack` runs on the first frame the
    // player has stopped.
    void playAnimation(core::Animation* anim, const std::string& animationStr, std::function<void()> actionCallBack,
                       float speed);

    // Fades a pop-up's group in over `seconds` (at once when no tween engine runs) and makes it
    // take input; tweens already running on the group are stopped first.
    static void FadeInGroup(ui::CanvasGroup* group, float seconds);
    // Closes a pop-up's group to input at once, then plays the panel's hide and leaves the
    // group transparent.
    static void FadeOutGroup(core::Transform* panel, ui::CanvasGroup* group);

    // The backdrop's click: the back action, unless a backdrop fade or a hide's first
    // stage is playing.
    void OnShadowClick();

    float showBigTimer = 0.2f;    ///< seconds, first show stage
    float showSmallTimer = 0.1f;  ///< seconds, second show stage
    bool isMain = false;          ///< the main menu is present: only then is the backdrop managed

    core::Ref<ui::CanvasGroup> group;  ///< the backdrop's; empty until first needed in a scene
    core::Ref<ui::Image> shadowImg;    ///< the image on "shadowBar", when it has one
    core::Ref<ui::Button> shadowBt;
    tween::Tween uiTween;  ///< the latest backdrop fade, or the first stage of the latest hide

    static constexpr float kHideStageSeconds = 0.25f;
    static constexpr float kShadowFadeSeconds = 0.5f;

private:
    core::Routine ShadowNextFrame();
    core::Routine WaitForAnimation(core::Ref<core::Animation> anim, std::function<void()> callBack);
    // Makes the backdrop under "shadowBar"; false when the scene has no "shadowBar" or
    // the template is missing.
    bool CreateShadow();
    void KillTweensOf(core::Transform* uiTf);
    // Stops the backdrop's running fade so that the new one alone decides where it ends.
    void StartShadowFade(float to, std::function<void()> onComplete);

    core::Ref<core::GameObject> shadowBar_;
    bool reportedNoShadowBar_ = false;  ///< one log line per scene, not one per pop-up
};
