// The player's experience bar and level number in a match, the fill pulsing at every change.
#pragma once

#include "game/ecs/GameEcs.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ecs/GroupListeners.h"

namespace ui {
class Image;
class Slider;
class Text;
}  // namespace ui

// Follows the player's tank through the updates of its experience and level, and a new tank of
// the player (a restart) when it comes. A level gained sends the bar back to 0 before it fills
// to the new fraction.
class ExpUICtrl : public core::Behaviour {
public:
    static constexpr float kFillTime = 0.2f;  ///< the bar's move to its new fraction
    static constexpr float kPulseScale = 1.25f;

    core::Ref<ui::Slider> exp;     ///< value 0..1
    core::Ref<ui::Text> level;     ///< the level number
    core::Ref<ui::Image> fillImg;  ///< the bar's fill
    float aniTime = 0.4f;          ///< pulse length
    core::Color startColor{0.318f, 0.765f, 0.984f, 1};
    core::Color endColor{0.698f, 0.831f, 0.98f, 1};
    core::WaitSeconds waitForSeconds{0.1f};
    float endValue = 0;  ///< the fraction the bar is heading for

    void OnStart() override { init(); }
    void OnDestroy() override;

    void init();
    void updateExp(GameEntity* entity);

    // Experience toward the next level as a fraction of what it needs; a need of 0 or less
    // (the last level) reads as a full bar.
    [[nodiscard]] static float Fraction(const GameEntity& entity);

private:
    core::Routine Pulse();
    void KillTweens();

    ecs::GroupListeners listeners_;
    ecs::EntityHandle<GameEntity> shown_;  ///< the player's tank last shown
    core::RoutineHandle pulse_;
};

void RegisterExpUICtrlType();
