// Font-size fitters: one point a frame towards a text whose rectangle sits in a height band.
#pragma once

#include "platform/core/Behaviour.h"

namespace ui {
class Text;
class RectTransform;
}  // namespace ui

namespace textfit {
inline constexpr int kStartSize = 40;     ///< font size set when a fitter is created
inline constexpr float kTooTall = 8;      ///< size-delta height above this: one point smaller
inline constexpr float kTooShort = -140;  ///< size-delta height below this: one point larger
inline constexpr int kSmallestSize = 1;   ///< a text never shrinks to nothing

// One frame's step: the font size moves by at most one point.
void Step(ui::Text& text, const ui::RectTransform& rect);
}  // namespace textfit

class TextAutoFit : public core::Behaviour {
public:
    void OnCreate() override;
    void OnUpdate() override;

    core::Ref<ui::Text> text;
    core::Ref<ui::RectTransform> rect;
};
