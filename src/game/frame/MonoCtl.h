// The persistent routine host: countdown texts, delayed actions and delayed pages
// that must outlive the screen that started them.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "game/frame/Singleton.h"
#include "game/frame/TTUIPage.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"

namespace ui {
class Text;
class Image;
}  // namespace ui

class MonoCtl : public MonoSingleton<MonoCtl> {
public:
    // "{0}:{1}": whole minutes and seconds, each left-padded with "0" to two
    // characters (62:05, 00:00, 00:-1, 100:00).
    [[nodiscard]] static std::string FormatCountdown(int seconds);

    // Stops the tank-upgrade countdown held by the instance and starts a new one.
    // Times in whole seconds. Widgets that are destroyed meanwhile are left alone.
    void TankUpgradePage_StartTimming(int tankId, ui::Image* timingImg, ui::Image* timingAdImg, ui::Text* timmingTxt,
                                      int remainTime, int totaleTime, int reduceTime);
    void TankUpgradePage_Stop_Timming();

    // A general countdown; one started earlier keeps running. Never ends by itself:
    // from the tick where the time reaches 0, `callBack` runs after every tick.
    void StartTimming(float remainTime, ui::Text* timmingTxt, core::WaitSeconds waitFor,
                      std::function<void()> callBack);
    void StopTimming();

    // Starts `mt` on the instance; an empty routine is ignored.
    static void SendEvent(core::Routine mt);
    // Runs `action` once after `invokeTime` game seconds; an empty action does nothing.
    void InvokeEvent(std::function<void()> action, float invokeTime);
    // Shows page T, with no page data, after `delayTime` game seconds.
    template <typename T>
    void ShowPage(float delayTime) {
        StartRoutine(Delayed(delayTime, [] { TTUIPage::ShowPage<T>(); }));
    }

    // Routines by a name registered for this type, or given directly.
    core::RoutineHandle StartCortine(std::string_view routineName);
    core::RoutineHandle StartCortine(std::string_view routineName, bool arg);
    core::RoutineHandle StartCortine(core::Routine routine);
    void StopCortine(std::string_view routineName);

    core::RoutineHandle TankUpgradePage_Timming_Coroutine;  ///< the running tank-upgrade countdown, or none
    core::WaitSeconds waitForSeconds{1.0f};                 ///< the one shared 1-second wait of that countdown
    core::RoutineHandle timmingCoroutine;                   ///< the newest general countdown, or none

private:
    core::Routine TankUpgradeTiming(int tankId, core::Ref<ui::Image> timingImg, core::Ref<ui::Image> timingAdImg,
                                    core::Ref<ui::Text> timmingTxt, int remainTime, int totaleTime, int reduceTime);
    core::Routine Timing(float remainTime, core::Ref<ui::Text> timmingTxt, core::WaitSeconds waitFor,
                         std::function<void()> callBack);
    core::Routine Delayed(float delay, std::function<void()> action);
};
