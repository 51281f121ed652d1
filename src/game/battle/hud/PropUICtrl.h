// The timed battlefield's clock display and the countdown that revives the player there.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace core {
class Animation;
}
namespace ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace ui

// Shows the clock entity's time left: minutes and seconds, then in the last ten seconds the bare
// seconds with a pulse. When a revive request of the timed battlefield appears (ReviveInProp
// with ReviveStatusInProp) it takes the request (flags it Destroy), shows five images 0.8 s each
// with a grow-and-fade between them and the sound `second` on each of the last four, and then
// revives the player (GameEvent::evtGameOver with revive). Once 30 passes or fewer are left the
// countdown stops and the overlay hides 2 s later: the clock ends the match instead.
class PropUICtrl : public core::Behaviour {
public:
    static constexpr int kReviveSteps = 5;
    static constexpr int kLastSecond = 30;  ///< passes: at or below, no revive can finish

    // Set in the template.
    core::Ref<ui::CanvasGroup> canvasGroup;  ///< the clock panel
    core::Ref<ui::CanvasGroup> canvas1;      ///< the revive-countdown overlay
    core::Ref<ui::CanvasGroup> timeCanvas;   ///< the countdown image's fade
    core::Ref<ui::Text> text;                ///< the clock
    core::Ref<ui::Text> reviveText;          ///< the overlay's caption (text 120)
    std::vector<std::string> sprite;         ///< the five countdown images, in the order shown
    core::Ref<ui::Image> image;              ///< the countdown image
    float waitTime = 0.8f;                   ///< seconds each image stays still
    core::Ref<core::Animation> proCtlAni;    ///< the clock's pulse, on only in the last ten seconds
    float scale = 2;                         ///< what an image grows to as it fades

    int Minute = 0, Second = 0;
    int _minute = -1, _second = -1;  ///< last shown; -1 before the first
    std::string min, sec;

    void OnStart() override;
    void OnDestroy() override;

    void updatePropCtrlTime(GameEntity* clock);
    void reviveInProp(GameEntity* request);
    core::Routine ReviveCountdown();

    // What the clock shows for a number of passes left, and whether the pulse runs.
    struct Shown {
        std::string text;
        bool pulse = false;
    };
    [[nodiscard]] static Shown ClockText(int ticks);

    [[nodiscard]] bool countingDown() const { return countdown_.Running(); }
    [[nodiscard]] int shownImage() const { return shownImage_; }  ///< index into `sprite`; -1 none

private:
    core::Routine HideOverlayLater();
    void ShowImage(int index);
    void ShowOverlay(bool on);

    ecs::Group* propCtrlGroup = nullptr;  ///< PropCtrl + PropCtrlCurrentTime
    ecs::Group* reviveGroup = nullptr;    ///< ReviveInProp + ReviveStatusInProp
    ecs::HandlerId clockListener_ = 0;
    ecs::HandlerId requestListener_ = 0;
    std::weak_ptr<const char> contextLife_;  ///< the groups go with their context
    core::RoutineHandle countdown_{};
    core::RoutineHandle hideLater_{};
    int shownImage_ = -1;
};

void RegisterPropUICtrlType();
