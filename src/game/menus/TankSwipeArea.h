// The tank picture's touch area: presses and releases go to the menu's swipe test.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/ui/EventSystem.h"

class TankSwipeArea : public core::Behaviour, public ui::IPointerDownHandler, public ui::IPointerUpHandler {
public:
    void OnPointerDown(ui::PointerEventData& e) override;
    void OnPointerUp(ui::PointerEventData& e) override;
};
