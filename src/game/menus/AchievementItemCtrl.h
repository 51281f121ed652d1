// One row of the achievements screen: the kind's picture and text, its tier stars,
// the progress bar, the claim button and the award shown on it.
#pragma once

#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace ui {
class Button;
class Image;
class RectTransform;
class Slider;
class Text;
}  // namespace ui

class AchievementItemCtrl : public core::Behaviour {
public:
    // Puts the bar's fill back at its rest place, as the row template has it.
    void OnEnable() override;

    std::string name;  ///< the achievement key, e.g. "击杀坦克总数"
    core::Ref<ui::Image> Imagetype;
    core::Ref<ui::Text> DescriptText;
    std::vector<core::Ref<ui::Image>> StarsImages;
    core::Ref<ui::Slider> slider;
    core::Ref<ui::Text> sliderText;
    core::Ref<ui::Button> reciveButton;
    core::Ref<ui::Image> reciveImage;
    core::Ref<ui::Text> recieveText;
    core::Ref<ui::Image> tankIcon;
    core::Ref<ui::RectTransform> FillRct;
    core::Ref<ui::RectTransform> AwardPos;
};
