// SignAwardItemCtrl: one day of the sign-in calendar (award picture and amount,
// the claimed mark, the claimable highlight and the day label).
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui

class SignAwardItemCtrl : public core::Behaviour {
public:
    core::Ref<ui::Image> awardImage;
    core::Ref<ui::Text> awardText;
    int awardNum = 0;          ///< copied from the day's record on every build
    core::Ref<ui::Image> Guo;  ///< the claimed mark
    core::Ref<ui::Image> Bg;   ///< the claimable highlight
    core::Ref<ui::Text> Day;

    // The button on the item's own object; null when the template has none.
    [[nodiscard]] ui::Button* button() const;
};
