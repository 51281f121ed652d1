// Back navigation: the stack of open pop-ups, the back action (backdrop click or
// Escape), the quit-confirm dialog, and the play-time marks.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/tween/Tween.h"

namespace ui {
class Button;
class CanvasGroup;
class Image;
}  // namespace ui

// One back-stack entry.
struct AndroidBackEvent {
    core::Ref<ui::CanvasGroup> group;
    std::function<void()> BackEvent;  ///< run by the back action instead of the default hide
};

class AndroidBack : public core::Behaviour {
public:
    // The one instance; empty before the first scene that holds it, and after it is gone.
    static inline core::Ref<AndroidBack> instance;

    // Pushes {group, callBack} on top; a group already on the stack gets a second entry.
    void PushBackStack(ui::CanvasGroup* group, std::function<void()> callBack);
    // Closes the upmost live pop-up, skipping entries whose pop-up is gone, hidden or not
    // interactable; with nothing left, a click sound (and, in the offline idle scene, the
    // menu scene). Does nothing while the quit dialog fades in.
    void OnClickAndroidBakc();
    // The default hide: the pop-up animation, a 0.5 s fade out, no input at once. The quit
    // dialog also ends its fade-in and puts back the time scale and the match switches it
    // held, whatever moment of the fade it is closed at.
    void Hide(ui::CanvasGroup* group);
    // Shows a pop-up with the pop-up animation and a 0.5 s fade in. The quit dialog also
    // holds the match and, once faded in, stops time.
    void Show(ui::CanvasGroup* group);
    // True when no entry's pop-up exists, is interactable and is active in the scene.
    [[nodiscard]] bool isOnlyMainShow() const;
    // From the top down, the first entry's pop-up that exists and is interactable (shown
    // in the scene or not); null when none.
    [[nodiscard]] ui::CanvasGroup* GetUpestPanel() const;
    void ClearStack() { uiStack.clear(); }
    void SetTime();
    void SetTimeStop();

    // The dialog's "no" and "yes".
    void OnNoClick();
    void OnYesClick();

    // `ButtonClickback` at the player's effect volume.
    static void PlayButtonClickback();

    std::vector<AndroidBackEvent> uiStack;  ///< last pushed at the back
    core::Ref<ui::CanvasGroup> backGoup;    ///< the quit-confirm dialog; set in the scene
    core::Ref<ui::Button> noBt, yesBt;      ///< set in the scene
    core::Ref<ui::Image> shadowImg;         ///< this object's own dim image, set in the scene
    tween::Tween tween;                     ///< the dialog's running fade in
    bool isStoping = false;                 ///< set while the dialog fades in

    static constexpr int kOfflineScene = 5;
    static constexpr float kFadeSeconds = 0.5f;

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    // What the quit dialog changed to hold the match, as it was before.
    struct HeldMatch {
        bool aiAttack = true;
        bool aiMove = true;
        bool noMove = false;
        float timeScale = 1.0f;
    };

    [[nodiscard]] static bool IsLive(const ui::CanvasGroup* group);
    // The fade-in guard. A fade killed before its end never completes, so it no longer holds.
    [[nodiscard]] bool FadingIn();
    void HoldMatch();
    void ReleaseMatch();
    [[nodiscard]] bool IsQuitDialog(const ui::CanvasGroup* group) const;
    // Escape: the quit dialog when nothing else is open (outside the offline idle scene),
    // hiding it while it shows, otherwise the back action.
    void OnEscape();
    core::Routine PlayTimeMarks();

    std::optional<HeldMatch> held_;  ///< set while the quit dialog holds the match
};
