// The virtual joystick: a touch that begins in its touch area steers it; its
// object (the knob) follows the finger within its radius and springs back when
// the finger lifts. Keys never feed it.
#pragma once

#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/ui/Event.h"
#include "platform/ui/RectTransform.h"

namespace ui {

class Joystick : public core::Behaviour {
public:
    Joystick() = default;
    Joystick(const Joystick& other);

    float radius = 80;  ///< knob travel in the canvas's units

    // move-start when a touch takes the joystick (the knob still at rest);
    // move(direction) every frame it is off centre, the direction's length 0 to 1;
    // move-end(position) once when the finger lifts, with the finger's screen position,
    // before the knob springs back.
    Event<> onMoveStart;
    Event<Vector2> onMove;
    Event<Vector2> onMoveEnd;

    // Where touches may begin, in logical screen pixels; the whole screen when unset.
    void SetTouchArea(const Rect& screenArea);
    // The left or right half of the screen (the game picks by handedness).
    void SetTouchAreaHalf(bool rightHalf);
    [[nodiscard]] const Rect& touchArea() const { return area_; }

    [[nodiscard]] bool isMoving() const { return fingerId_ >= 0; }
    [[nodiscard]] Vector2 direction() const { return direction_; }

    // The joystick whose object has this name ("Move"); null when none is enabled.
    [[nodiscard]] static Joystick* Find(std::string_view name);

    // Reads this frame's touches (the user-interface phase does this).
    void Process();

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void End(Vector2 position);
    Rect area_;
    bool areaSet_ = false;
    int fingerId_ = -1;
    Vector2 touchStart_;
    Vector2 restPosition_;  ///< anchored position at rest
    Vector2 direction_;
    core::Engine::HandlerId handler_ = 0;
    core::Engine* engine_ = nullptr;
};

}  // namespace ui
