// The overlay that presents a newly obtained tank.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace ui {
class Button;
class CanvasGroup;
class Image;
}  // namespace ui

class GetNewTankUICtrl : public core::Behaviour {
public:
    static inline core::Ref<GetNewTankUICtrl> instance;  ///< the live overlay

    core::Ref<ui::CanvasGroup> canvasGroup;
    core::Ref<ui::Image> tankImg;
    core::Ref<ui::Button> BGBtn;
    core::Ref<ui::Button> returnBtn;
    core::Ref<ui::Button> ShareBtn;
    core::Ref<core::GameObject> glowPartical;
    core::Ref<ui::Image> EffectImg;

    // Shows the sprite `img` in the live overlay; nothing when there is none.
    static void ShowGetNewTankUI(const std::string& img);
    void Show();
    void Hide();
    void EffectAnimPlay(bool Play);

protected:
    void OnCreate() override;
    void OnDestroy() override;

private:
    core::Routine SpinEffect();
    core::RoutineHandle spin_{};
};
