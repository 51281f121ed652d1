// A button that grows to 1.2 times its rest scale while pressed.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/ui/EventSystem.h"

namespace ui {
class Button;
class RectTransform;
}  // namespace ui

class BtnAnimCtrl : public core::Behaviour,
                    public ui::IPointerDownHandler,
                    public ui::IPointerUpHandler,
                    public ui::IPointerClickHandler {
public:
    void OnCreate() override;

    void OnPointerDown(ui::PointerEventData& e) override;
    void OnPointerUp(ui::PointerEventData& e) override;
    void OnPointerClick(ui::PointerEventData& e) override;
    void PointerDown();
    void PointerUp();
    void PointerClick() {}

    core::Ref<ui::Button> btn;
    core::Ref<ui::RectTransform> rect;
    core::Vector3 localScal = core::Vector3::One();  ///< the rest scale, read when created

    static constexpr float kPressedFactor = 1.2f;
    static constexpr float kSeconds = 0.2f;
};
