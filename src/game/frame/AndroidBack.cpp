/*
 * Handles back navigation for one instance that outlives scene changes. Pop-ups are pushed on a
 * stack, and the back action pops entries until it finds a live one, then runs its callback or
 * hides it. Escape first looks at the quit dialog, which it closes or opens, and otherwise falls
 * through to the back action. Showing the quit dialog during a match saves the match switches and
 * time scale in held_, and hiding it puts them back, so each show must end in Hide for play to
 * resume.
 */
#include "game/frame/AndroidBack.h"

#include "game/battle/systems/JoystickInputSystem.h"
#include "game/battle/systems/TestCtrl.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/frame/AudioController.h"
#include "game/frame/UITweenTool.h"
#include "game/services/GameAnalysticCtrl.h"
#include "game/services/PlatformFactory.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/input/Input.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiTweens.h"
#include "platform/ui/Widgets.h"

void AndroidBack::PlayButtonClickback() {
    AudioController::Instance().SoundPlay(AudioName::ButtonClickback, GlobalPersistanceData::Instance().SFXVolume());
}

void AndroidBack::OnCreate() {
    // A later scene may bring its own copy; it removes itself before it adds listeners or starts
    // the time marks, so those exist once.
    if (instance && instance != this) {
        core::Destroy(gameObject());
        return;
    }
    instance = this;
    uiStack.clear();
    core::DontDestroyOnLoad(gameObject());
    core::Ref<AndroidBack> self(this);
    if (ui::Button* no = noBt.Get())
        no->onClick.AddListener([self] {
            if (self) self->OnNoClick();
        });
    if (ui::Button* yes = yesBt.Get())
        yes->onClick.AddListener([self] {
            if (self) self->OnYesClick();
        });
    StartRoutine(PlayTimeMarks());
}

void AndroidBack::OnDestroy() {
    // A duplicate being destroyed must not clear the reference to the surviving instance.
    if (instance == this) instance.Reset();
}

// The waits add up to the marks: 15, then 15 + 20 = 35, then 35 + 25 = 60 seconds after creation.
core::Routine AndroidBack::PlayTimeMarks() {
    co_await core::WaitSeconds{15};
    GameAnalysticCtrl::Instance().GA_GameTime("15s");
    co_await core::WaitSeconds{20};
    GameAnalysticCtrl::Instance().GA_GameTime("35s");
    co_await core::WaitSeconds{25};
    GameAnalysticCtrl::Instance().GA_GameTime("60s");
}

void AndroidBack::OnNoClick() {
    Hide(backGoup.Get());
    if (!UITweenTool::Instance().isMain)
        if (ui::Image* img = shadowImg.Get()) img->SetEnabled(false);
}

void AndroidBack::OnYesClick() {
    PlatformFactory::Instance().GameQuit();
    core::CurrentDevice().RequestQuit();
}

void AndroidBack::PushBackStack(ui::CanvasGroup* group, std::function<void()> callBack) {
    uiStack.push_back({core::Ref<ui::CanvasGroup>(group), std::move(callBack)});
}

bool AndroidBack::IsLive(const ui::CanvasGroup* group) {
    return group && group->interactable && group->gameObject()->activeInHierarchy();
}

bool AndroidBack::IsQuitDialog(const ui::CanvasGroup* group) const {
    return group && backGoup.Get() == group;
}

bool AndroidBack::FadingIn() {
    // A killed fade never runs the completion that clears the flag, so it is cleared here;
    // otherwise both back paths would stay locked.
    if (isStoping && !tween.IsActive()) isStoping = false;
    return isStoping;
}

void AndroidBack::OnClickAndroidBakc() {
    if (FadingIn()) return;
    // Stale entries are dropped one after another until a live one or the bottom.
    for (;;) {
        if (uiStack.empty()) {
            PlayButtonClickback();
            core::Scene* active = core::SceneManager::GetActiveScene();
            if (active && active->buildIndex() == kOfflineScene) core::SceneManager::LoadSceneAsync(0);
            break;
        }
        // The entry leaves the stack before its callback runs, so the callback can push or clear
        // entries without disturbing the one in use.
        AndroidBackEvent entry = std::move(uiStack.back());
        uiStack.pop_back();
        ui::CanvasGroup* group = entry.group.Get();
        if (!IsLive(group)) continue;
        // A callback replaces both the click sound and Hide, so closing the pop-up is left to it.
        if (entry.BackEvent) {
            // A failing callback still leaves the backdrop in line with the stack.
            core::Engine::Current().Guard(this, "a back-stack callback", [&] { entry.BackEvent(); });
        } else {
            PlayButtonClickback();
            Hide(group);
        }
        break;
    }
    UITweenTool::Instance().UpdateShadow();
}

void AndroidBack::Hide(ui::CanvasGroup* group) {
    if (!group) return;
    UITweenTool::Instance().UIHide(group->transform(), nullptr, true);
    tween::Fade(group, 0.0f, kFadeSeconds);
    // Switched off at once, not after the fade, so a second back press during the 0.5 s no longer
    // counts this pop-up as live.
    group->interactable = false;
    group->blocksRaycasts = false;
    if (IsQuitDialog(group)) ReleaseMatch();
}

void AndroidBack::Show(ui::CanvasGroup* group) {
    if (!group) return;
    // The default hide leaves the pop-up at scale 0, so a show grows it back; this also
    // ends a hide still fading out, which would otherwise win over the new fade.
    UITweenTool::Instance().UIShow(group->transform(), nullptr, true);
    tween = tween::Fade(group, 1.0f, kFadeSeconds);
    group->interactable = true;
    group->blocksRaycasts = true;
    // Without a running match there is nothing to hold, and the dialog just fades in. With one,
    // the switches go off now but time stops only when the fade completes.
    if (TestCtrl::instance && IsQuitDialog(group)) {
        HoldMatch();
        isStoping = true;
        core::Ref<AndroidBack> self(this);
        tween.OnComplete([self] {
            core::Time::SetTimeScale(0.0f);
            if (self) self->isStoping = false;
        });
    }
}

// Needs a TestCtrl instance, which Show checks. With a dialog opened at time scale 1 and shown
// again at 0, a second snapshot would make closing it restore 0 and leave the game frozen.
void AndroidBack::HoldMatch() {
    // A second show while held keeps the state from before the first.
    if (!held_)
        held_ = HeldMatch{TestCtrl::instance->ai攻击(), TestCtrl::instance->ai移动(), JoystickInputSystem::noMove,
                          core::Time::timeScale()};
    TestCtrl::instance->ai攻击(false);
    TestCtrl::instance->ai移动(false);
    JoystickInputSystem::noMove = true;
}

void AndroidBack::ReleaseMatch() {
    // Closed during its fade-in the dialog's completion must not run later and stop time,
    // nor leave the back action locked.
    tween.Kill();
    isStoping = false;
    if (!held_) return;
    const HeldMatch before = *held_;
    held_.reset();
    // The match may have ended while the dialog was up; movement input and the time scale outlive
    // it and are restored either way.
    if (TestCtrl::instance) {
        TestCtrl::instance->ai攻击(before.aiAttack);
        TestCtrl::instance->ai移动(before.aiMove);
    }
    JoystickInputSystem::noMove = before.noMove;
    core::Time::SetTimeScale(before.timeScale);
}

bool AndroidBack::isOnlyMainShow() const {
    // Entries of closed pop-ups can linger on the stack until a back action drops them, so an
    // empty stack is not required here.
    for (const AndroidBackEvent& e : uiStack)
        if (IsLive(e.group.Get())) return false;
    return true;
}

ui::CanvasGroup* AndroidBack::GetUpestPanel() const {
    for (auto it = uiStack.rbegin(); it != uiStack.rend(); ++it)
        if (ui::CanvasGroup* g = it->group.Get(); g && g->interactable) return g;
    return nullptr;
}

void AndroidBack::SetTime() {
    core::Time::SetTimeScale(0.0f);
}

void AndroidBack::SetTimeStop() {
    core::Time::SetTimeScale(0.0f);
}

void AndroidBack::OnUpdate() {
    if (instance != this) return;
    if (input::Input::GetKeyDown(input::KeyCode::Escape)) OnEscape();
}

void AndroidBack::OnEscape() {
    if (FadingIn()) return;
    ui::CanvasGroup* dialog = backGoup.Get();
    // Show does not push the dialog on the stack, so the back action could not find it; it has to
    // be tested first.
    if (dialog && dialog->interactable) {
        OnNoClick();
        return;
    }
    core::Scene* active = core::SceneManager::GetActiveScene();
    // In the offline scene the dialog is skipped, so Escape with nothing open reaches the back
    // action, which loads scene 0.
    bool offline = active && active->buildIndex() == kOfflineScene;
    if (dialog && !offline && isOnlyMainShow()) {
        Show(dialog);
        return;
    }
    OnClickAndroidBakc();
}
