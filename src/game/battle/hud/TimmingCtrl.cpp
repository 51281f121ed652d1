// The start countdown: the computer tanks wait while 3, 2, 1 and GO show one second apart.
#include "game/battle/hud/TimmingCtrl.h"

#include "game/battle/hud/ChartCtrl.h"
#include "game/battle/systems/TestCtrl.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/frame/AudioController.h"
#include "game/frame/GameEvent.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace {

// Does nothing in a scene without a TestCtrl, so the countdown also runs there.
void SetSwitches(bool attack, bool move) {
    if (TestCtrl* test = TestCtrl::instance.Get()) {
        test->ai攻击(attack);
        test->ai移动(move);
    }
}

// Read afresh for each sound, so a volume changed during the countdown applies from the next step.
float Volume() {
    return GlobalPersistanceData::Instance().SFXVolume();
}

}  // namespace

void Timing::OnStart() {
    path = "UI/timing/";
    // References that are already set win; the lookups here and below only fill in missing ones.
    if (!timmingImg) timmingImg = gameObject()->GetComponent<ui::Image>();
    // Kept off until ChangeImg shows the first digit, so nothing stands on the screen during the
    // first wait.
    if (ui::Image* image = timmingImg.Get()) image->SetEnabled(false);
    if (!goObj) {
        if (core::Transform* go = transform()->Find("GO")) goObj = go->gameObject();
    }
    if (core::GameObject* go = goObj.Get()) {
        const std::string label = MainMenuUICtrl::getContentTxt("122");
        for (ui::Text* text : go->GetComponentsInChildren<ui::Text>(true)) text->SetText(label);
        go->SetActive(false);
    }
    StartRoutine(Countdown());
}

core::Routine Timing::Countdown() {
    co_await core::NextFrame{};
    SetSwitches(false, false);
    co_await core::WaitSeconds{kFirstWait};
    for (const char* step : {"3", "2", "1"}) {
        // Started, not awaited: the pop runs beside the wait below and does not lengthen the step.
        StartRoutine(ChangeImg(step));
        AudioController::Instance().SoundPlay(AudioName::second, Volume());
        co_await core::WaitSeconds{kStep};
    }
    StartRoutine(ChangeImg("GO"));
    // Touches pass through from GO on, a second before the computer tanks are released.
    if (ui::CanvasGroup* group = raycast.Get()) group->blocksRaycasts = false;
    AudioController::Instance().SoundPlay(AudioName::go, Volume());
    co_await core::WaitSeconds{kStep};
    core::Transform* parent = transform()->parent();
    // Only scheduled here; the rest of the routine still runs. Without a parent the object itself
    // is taken.
    core::Destroy(parent ? parent->gameObject() : gameObject(), kRootLinger);
    shown_.clear();
    // Read before the event below is raised, so a listener that changes the flag cannot alter the
    // branch that follows.
    const bool tutorial = GlobalPersistanceData::isGuidance;
    // In TD the computer tanks may attack but are still kept from moving.
    SetSwitches(true, GlobalPersistanceData::CurrentGameMode != GlobalPersistanceData::GameMode::TD);
    GameEvent::eventTimming.Raise(TimingState::End);
    if (tutorial) {
        GameEvent::evtGameGuidance.Raise(GuidanceState::OnGuidFinish);
        // A scene without a kill chart has no crowns to light.
        if (ChartCtrl* chart = core::FindObjectOfType<ChartCtrl>()) chart->SetIsShowCrown(true);
    }
    // Last: hiding this object ends its routines.
    gameObject()->SetActive(false);
}

// The name is taken by value because a coroutine outlives the call: a reference to the caller's
// temporary string would dangle after the first wait.
core::Routine Timing::ChangeImg(std::string imgName) {
    shown_ = imgName;
    ui::Image* image = timmingImg.Get();
    core::GameObject* go = goObj.Get();
    const bool text = imgName == "GO";
    if (image) {
        if (!text) image->SetSprite(path + imgName);
        image->SetEnabled(!text);
        if (!text) image->SetNativeSize();
    }
    if (go) go->SetActive(text);
    core::Transform* self = transform();
    // Without a tween engine (a bare test run) the picture just stands at its size.
    if (!tween::TweenEngine::HasCurrent()) co_return;
    // Ends what is left of the previous step's tweens, which would otherwise pull against the new
    // scale.
    tween::Kill(self);
    // Scale goes from 2 to 1, up to 1.2 and back to 1 in 0.15 s each, 0.45 s in all, well inside
    // the one-second step.
    self->SetLocalScale(core::Vector3::One() * 2.0f);
    tween::Scale(self, 1.0f, kPopStep);
    co_await core::WaitSeconds{kPopStep};
    tween::Scale(self, 1.2f, kPopStep);
    co_await core::WaitSeconds{kPopStep};
    tween::Scale(self, 1.0f, kPopStep);
}

void RegisterTimmingTypes() {
    // Makes repeated calls harmless: the type is registered once.
    static bool done = false;
    if (done) return;
    done = true;
    core::RegisterType<Timing>("Timing")
        .Field("timmingImg", &Timing::timmingImg)
        .Field("goObj", &Timing::goObj)
        .Field("raycast", &Timing::raycast)
        .Field("path", &Timing::path);
}
