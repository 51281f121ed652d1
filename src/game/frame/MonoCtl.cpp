// The persistent routine host.
#include "game/frame/MonoCtl.h"

#include "game/frame/GameEvent.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"

namespace {

// Counts characters, not digits, so a minus sign takes one of the two places: 5 gives "05", -1
// stays "-1" and 100 stays "100".
std::string PadTwo(int value) {
    std::string s = std::to_string(value);
    if (s.size() < 2) s.insert(0, 2 - s.size(), '0');
    return s;
}

}  // namespace

std::string MonoCtl::FormatCountdown(int seconds) {
    // Division and remainder truncate toward zero, so a negative time keeps its sign in both parts.
    return PadTwo(seconds / 60) + ":" + PadTwo(seconds % 60);
}

void MonoCtl::TankUpgradePage_StartTimming(int tankId, ui::Image* timingImg, ui::Image* timingAdImg,
                                           ui::Text* timmingTxt, int remainTime, int totaleTime, int reduceTime) {
    // The handle has room for one countdown. Overwriting it without a stop would leave the earlier
    // run ticking on the same widgets and raising its own success event.
    Instance().TankUpgradePage_Stop_Timming();
    TankUpgradePage_Timming_Coroutine =
        StartRoutine(TankUpgradeTiming(tankId, timingImg, timingAdImg, timmingTxt, remainTime, totaleTime, reduceTime));
}

void MonoCtl::TankUpgradePage_Stop_Timming() {
    if (TankUpgradePage_Timming_Coroutine) StopRoutine(TankUpgradePage_Timming_Coroutine);
    // Cleared so that a second stop finds nothing to do.
    TankUpgradePage_Timming_Coroutine = {};
}

core::Routine MonoCtl::TankUpgradeTiming(int tankId, core::Ref<ui::Image> timingImg, core::Ref<ui::Image> timingAdImg,
                                         core::Ref<ui::Text> timmingTxt, int remainTime, int totaleTime,
                                         int reduceTime) {
    // The first turn shows the starting time without taking a second off. Starting at 3, the text
    // reads 3, 2, 1, 0 and success is raised one wait later, about 4 s after the start. A negative
    // start raises it at once.
    for (bool first = true;; first = false) {
        if (!first) --remainTime;
        if (remainTime < 0) {
            GameEvent::eventTankUpgradeSuccess.Raise(tankId, TankUpgradeState::UpgradeSuccess);
            co_return;
        }
        if (ui::Text* text = timmingTxt.Get()) text->SetText(FormatCountdown(remainTime));
        // A zero total means there is nothing left to wait for: the bars read full.
        const float total = static_cast<float>(totaleTime);
        // With a total of 100 s, 40 s left and a reduction of 30 s, the plain bar reads 0.6 and
        // the one counting the reduction 0.9.
        const float done = totaleTime > 0 ? (total - static_cast<float>(remainTime)) / total : 1.0f;
        const float doneWithAd =
            totaleTime > 0 ? (total + static_cast<float>(reduceTime) - static_cast<float>(remainTime)) / total : 1.0f;
        if (ui::Image* img = timingImg.Get()) img->SetFillAmount(done);
        if (ui::Image* img = timingAdImg.Get()) img->SetFillAmount(doneWithAd);
        co_await waitForSeconds;
    }
}

void MonoCtl::StartTimming(float remainTime, ui::Text* timmingTxt, core::WaitSeconds waitFor,
                           std::function<void()> callBack) {
    // The handle of an earlier countdown is overwritten, so StopTimming can no longer reach that
    // one.
    timmingCoroutine = StartRoutine(Timing(remainTime, timmingTxt, waitFor, std::move(callBack)));
}

void MonoCtl::StopTimming() {
    if (timmingCoroutine) StopRoutine(timmingCoroutine);
    timmingCoroutine = {};
}

core::Routine MonoCtl::Timing(float remainTime, core::Ref<ui::Text> timmingTxt, core::WaitSeconds waitFor,
                              std::function<void()> callBack) {
    for (bool first = true;; first = false) {
        if (!first) {
            // Takes off 1 per tick however long `waitFor` is, so a wait of 0.5 s counts down at
            // double speed. From 2.5 the ticks give 1.5, 0.5 and -0.5, and the third is the first
            // to run `callBack`, before the text is written.
            remainTime -= 1.0f;
            if (remainTime <= 0.0f && callBack) callBack();
        }
        if (ui::Text* text = timmingTxt.Get()) text->SetText(FormatCountdown(static_cast<int>(remainTime)));
        co_await waitFor;
    }
}

void MonoCtl::SendEvent(core::Routine mt) {
    if (!mt.Valid()) return;
    // The routine is moved to the instance and goes on after its sender is destroyed, so it must
    // not rely on the sender still being there.
    Instance().StartRoutine(std::move(mt));
}

// The action is held by value in the routine, which keeps its captures alive through the delay.
core::Routine MonoCtl::Delayed(float delay, std::function<void()> action) {
    co_await core::WaitSeconds{delay};
    if (action) action();
}

void MonoCtl::InvokeEvent(std::function<void()> action, float invokeTime) {
    if (!action) return;
    // The handle is not kept, so an action once queued cannot be called off through this class.
    StartRoutine(Delayed(invokeTime, std::move(action)));
}

core::RoutineHandle MonoCtl::StartCortine(std::string_view routineName) {
    return StartRoutine(routineName);
}

core::RoutineHandle MonoCtl::StartCortine(std::string_view routineName, bool arg) {
    return StartRoutine(routineName, core::Value(arg));
}

core::RoutineHandle MonoCtl::StartCortine(core::Routine routine) {
    // A routine handed over directly was given no name, so the caller keeps the returned handle to
    // stop it.
    return StartRoutine(std::move(routine));
}

void MonoCtl::StopCortine(std::string_view routineName) {
    StopRoutine(routineName);
}
