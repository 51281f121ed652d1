// A text that, once enabled, rises from the player's tank for half a second, then sinks and drifts.
#pragma once

#include "game/ecs/GameEcs.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/ecs/GroupListeners.h"

namespace ui {
class RectTransform;
class Text;
}  // namespace ui

// Plays once per enabling, at the player's tank's next announcement: its viewport point is the
// start, x drifts by a random sideways speed, y rises for 0.5 s and then falls until 2.5 s.
class CritText : public core::Behaviour {
public:
    static constexpr float kRiseTime = 0.5f;
    static constexpr float kEndTime = 2.5f;

    core::Ref<ui::Text> text;  ///< shows text 809 in the player's language
    core::Ref<ui::RectTransform> Rect;
    float offset_x = 0;
    float offset_y_Up = 0;
    float offset_y_Down = 0;
    float MoveSpeed_x = 5;
    float MoveSpeed_y = 50;
    int random_X = 0;
    bool isPlaying = false;

    void OnEnable() override;
    void OnDisable() override;

    void TestAdd(GameEntity* entity);

private:
    core::Routine Move(float x, float y);

    ecs::GroupListeners listeners_;
};

void RegisterCritTextType();
