// The timed battlefield's clock display and the countdown that revives the player there.
#pragma once

#include <memory>
#include <string>

#include "game/ecs/GameEcs.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace ui {
class Text;
}

// Shows the clock entity's time left as minutes and seconds on every update it announces. When a
// revive request of the timed battlefield appears (ReviveInProp with ReviveStatusInProp) it takes
// the request (flags it Destroy), counts 5 to 1 one second a step with the sound `second`, and
// then revives the player (GameEvent::evtGameOver with revive).
class PropUICtrl : public core::Behaviour {
public:
    static constexpr int kReviveSteps = 5;

    core::Ref<ui::Text> timeText;    ///< "mm:ss"
    core::Ref<ui::Text> reviveText;  ///< the countdown's step, hidden between countdowns

    void OnEnable() override;
    void OnDisable() override;

    void UpdateTime(GameEntity* clock);
    void reviveInProp(GameEntity* request);
    core::Routine ReviveCountdown();

    // Time left in passes as "mm:ss", whole seconds rounded up, so 00:00 shows only at the end.
    [[nodiscard]] static std::string FormatTime(int ticks);

    [[nodiscard]] const std::string& shownTime() const { return shownTime_; }
    [[nodiscard]] const std::string& shownStep() const { return shownStep_; }

private:
    void ShowStep(std::string step);

    ecs::Group* clocks_ = nullptr;    ///< PropCtrl + PropCtrlCurrentTime
    ecs::Group* requests_ = nullptr;  ///< ReviveInProp + ReviveStatusInProp
    ecs::HandlerId clockListener_ = 0;
    ecs::HandlerId requestListener_ = 0;
    std::weak_ptr<const char> contextLife_;  ///< the groups go with their context
    core::RoutineHandle countdown_{};
    std::string shownTime_;
    std::string shownStep_;
};

void RegisterPropUICtrlType();
