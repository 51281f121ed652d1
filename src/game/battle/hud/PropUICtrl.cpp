// The timed battlefield's clock on screen and its five-step revive countdown.
#include "game/battle/hud/PropUICtrl.h"

#include "game/battle/hud/TickClock.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/frame/AudioController.h"
#include "game/frame/GameEvent.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"

// Draws the remaining time of a timed match and runs the revive overlay, both driven by entity
// groups instead of a per-frame update. OnStart subscribes to clock changes and revive requests,
// and OnDestroy unsubscribes only while the context that owns the groups is alive. A clock change
// goes through updatePropCtrlTime, which first ends a revive that comes too late and then redraws
// if the displayed second changed. A request starts one routine that steps through the images and
// raises the revive event, unless a low clock stops it through countdown_.
PropUICtrl::Shown PropUICtrl::ClockText(int ticks) {
    const tickclock::Value v = tickclock::Split(ticks);
    // The minute test keeps 1 minute 5 seconds in the long form although its seconds are below
    // ten. With no minutes left, 11 still gives the long form, while 10 gives the bare "10" and
    // the pulse.
    if (v.minute > 0 || v.second > 10) return {tickclock::MinutesSeconds(v), false};
    return {std::to_string(v.second), true};
}

void PropUICtrl::OnStart() {
    const bool timed = GlobalPersistanceData::CurrentGameMode == GlobalPersistanceData::GameMode::HighLevel;
    ui::SetShown(canvasGroup.Get(), timed);
    if (timed)
        if (ui::Text* caption = reviveText.Get()) caption->SetText(MainMenuUICtrl::getContentTxt("120"));
    ShowOverlay(false);
    if (core::Animation* pulse = proCtlAni.Get()) pulse->SetEnabled(false);

    GameContext& game = Contexts::sharedInstance().game();
    contextLife_ = game.LifeToken();
    propCtrlGroup = &game.GetGroup(GameMatcher::AllOf({GameMatcher::PropCtrl(), GameMatcher::PropCtrlCurrentTime()}));
    reviveGroup = &game.GetGroup(GameMatcher::AllOf({GameMatcher::ReviveInProp(), GameMatcher::ReviveStatusInProp()}));
    clockListener_ = propCtrlGroup->OnEntityUpdated().Subscribe(
        [this](ecs::Group&, ecs::Entity* e, int, ecs::IComponent*, ecs::IComponent*) {
            updatePropCtrlTime(static_cast<GameEntity*>(e));
        });
    requestListener_ = reviveGroup->OnEntityAdded().Subscribe(
        [this](ecs::Group&, ecs::Entity* e, int, ecs::IComponent*) { reviveInProp(static_cast<GameEntity*>(e)); });
}

void PropUICtrl::OnDestroy() {
    if (!contextLife_.expired() && propCtrlGroup) {
        propCtrlGroup->OnEntityUpdated().Unsubscribe(clockListener_);
        reviveGroup->OnEntityAdded().Unsubscribe(requestListener_);
    }
    propCtrlGroup = reviveGroup = nullptr;
    clockListener_ = requestListener_ = 0;
}

void PropUICtrl::updatePropCtrlTime(GameEntity* clock) {
    if (!clock->hasPropCtrlCurrentTime()) return;
    const int cd = clock->propCtrlCurrentTime().cd;
    // This check stands before the early return below, so it runs on every clock update and not
    // just when the displayed second changes.
    if (cd <= kLastSecond) {
        // Too late for a revive: the clock ends the match.
        if (countdown_.Running()) StopRoutine(countdown_);
        countdown_ = {};
        if (!hideLater_.Running()) hideLater_ = StartRoutine(HideOverlayLater());
    }
    const tickclock::Value v = tickclock::Split(cd);
    Minute = v.minute;
    Second = v.second;
    // Updates that fall in the same displayed second stop here and leave text and animation alone.
    // The initial -1 values differ from any time of zero or more, so the first update is drawn.
    if (Minute == _minute && Second == _second) return;
    _minute = Minute;
    _second = Second;
    min = tickclock::TwoDigits(Minute);
    sec = tickclock::TwoDigits(Second);
    const Shown shown = ClockText(cd);
    ui::Text* clockText = text.Get();
    if (clockText) clockText->SetText(shown.text);
    if (!shown.pulse)
        if (auto* rect = clockText ? dynamic_cast<ui::RectTransform*>(clockText->transform()) : nullptr)
            rect->SetSizeDelta({208, 53});
    if (core::Animation* pulse = proCtlAni.Get()) {
        if (pulse->enabled() != shown.pulse) pulse->SetEnabled(shown.pulse);
        // The scale is reset after the animation is switched off, so a size left from the middle
        // of a beat does not stay on the plain clock.
        if (!shown.pulse) pulse->transform()->SetLocalScale(core::Vector3::One());
    }
}

core::Routine PropUICtrl::HideOverlayLater() {
    co_await core::WaitSeconds{2.0f};
    ShowOverlay(false);
}

void PropUICtrl::reviveInProp(GameEntity* request) {
    core::Logger::Info("1，2，3,4,5倒计时");
    ShowOverlay(true);
    // One countdown at a time: a second request starts it afresh.
    if (countdown_.Running()) StopRoutine(countdown_);
    countdown_ = StartRoutine(ReviveCountdown());
    request->isDestroy(true);
}

core::Routine PropUICtrl::ReviveCountdown() {
    co_await core::NextFrame{};
    ShowImage(0);
    co_await core::WaitSeconds{waitTime};
    for (int step = 1; step < kReviveSteps; ++step) {
        ui::Image* picture = image.Get();
        if (picture) tween::Scale(picture->transform(), scale, 1.0f - waitTime);
        if (ui::CanvasGroup* fade = timeCanvas.Get()) tween::Fade(fade, 0.0f, 1.0f - waitTime);
        co_await core::WaitSeconds{1.0f - waitTime};
        // The image is fetched again because it may have gone during the wait. Scale and alpha
        // return to 1 around the sprite change, as the tweens left the old picture enlarged and
        // transparent.
        if ((picture = image.Get())) picture->transform()->SetLocalScale(core::Vector3::One());
        ShowImage(step);
        if (ui::CanvasGroup* fade = timeCanvas.Get()) fade->SetAlpha(1);
        AudioController::Instance().SoundPlay(AudioName::second, GlobalPersistanceData::Instance().SFXVolume());
        co_await core::WaitSeconds{waitTime};
    }
    // The handle is cleared before the event is raised, so listeners already find countingDown()
    // false.
    countdown_ = {};
    GameEvent::evtGameOver.Raise(GameOverOperationType::revive);
    ShowOverlay(false);
}

void PropUICtrl::ShowImage(int index) {
    shownImage_ = index;
    ui::Image* picture = image.Get();
    if (!picture) return;
    if (index >= 0 && index < static_cast<int>(sprite.size())) picture->SetSprite(sprite[index]);
}

void PropUICtrl::ShowOverlay(bool on) {
    ui::SetShown(canvas1.Get(), on);
    if (!on) shownImage_ = -1;
    // A countdown stopped in mid-fade leaves the image partly transparent, so each showing starts
    // from full alpha.
    if (on)
        if (ui::CanvasGroup* fade = timeCanvas.Get()) fade->SetAlpha(1);
}

void RegisterPropUICtrlType() {
    core::RegisterType<PropUICtrl>("PropUICtrl")
        .Field("canvasGroup", &PropUICtrl::canvasGroup)
        .Field("canvas1", &PropUICtrl::canvas1)
        .Field("timeCanvas", &PropUICtrl::timeCanvas)
        .Field("text", &PropUICtrl::text)
        .Field("reviveText", &PropUICtrl::reviveText)
        .Field("sprite", &PropUICtrl::sprite)
        .Field("image", &PropUICtrl::image)
        .Field("waitTime", &PropUICtrl::waitTime)
        .Field("proCtlAni", &PropUICtrl::proCtlAni)
        .Field("scale", &PropUICtrl::scale);
}
