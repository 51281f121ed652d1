// The start countdown: computer tanks wait while 3, 2, 1 and GO show one second apart.
#include "game/battle/hud/TimmingCtrl.h"

#include "game/battle/systems/TestCtrl.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/frame/AudioController.h"
#include "game/frame/GameEvent.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Text.h"

namespace {

void SetSwitches(bool attack, bool move) {
    if (TestCtrl* test = TestCtrl::instance.Get()) {
        test->ai攻击(attack);
        test->ai移动(move);
    }
}

}  // namespace

void TimmingCtrl::OnStart() {
    StartRoutine(Countdown());
}

void TimmingCtrl::Show(const char* step) {
    shown_ = step;
    if (ui::Text* text = img.Get()) {
        text->SetText(shown_);
        text->SetEnabled(!shown_.empty());
    }
}

core::Routine TimmingCtrl::Countdown() {
    Show("");
    co_await core::NextFrame{};
    SetSwitches(false, false);
    co_await core::WaitSeconds{0.5f};
    for (const char* step : {"3", "2", "1"}) {
        Show(step);
        AudioController::Instance().SoundPlay(AudioName::second, 1.0f);
        co_await core::WaitSeconds{1.0f};
    }
    Show("GO");
    AudioController::Instance().SoundPlay(AudioName::go, 1.0f);
    co_await core::WaitSeconds{1.0f};
    core::Destroy(gameObject(), 4.0f);
    Show("");
    SetSwitches(true, GlobalPersistanceData::CurrentGameMode != GlobalPersistanceData::GameMode::TD);
    GameEvent::eventTimming.Raise(TimingState::End);
    if (GlobalPersistanceData::isGuidance) GameEvent::evtGameGuidance.Raise(GuidanceState::OnGuidFinish);
}

void RegisterTimmingTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    core::RegisterType<TimmingCtrl>("TimmingCtrl").Field("img", &TimmingCtrl::img);
}
