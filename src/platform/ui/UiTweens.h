// Tweens of user-interface values: canvas-group and graphic alpha, image fill and
// colour, slider value, rectangle size and anchored position (whole or one axis).
#pragma once

#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace tween {

template <>
struct AlphaAccess<ui::CanvasGroup> {
    static float Get(const ui::CanvasGroup& g) { return g.alpha; }
    static void Set(ui::CanvasGroup& g, float a) { g.SetAlpha(a); }
};
template <>
struct AlphaAccess<ui::Image> {
    static float Get(const ui::Image& g) { return g.color.a; }
    static void Set(ui::Image& g, float a) { g.color.a = a; }
};
template <>
struct AlphaAccess<ui::Text> {
    static float Get(const ui::Text& g) { return g.color.a; }
    static void Set(ui::Text& g, float a) { g.color.a = a; }
};
template <>
struct FillAccess<ui::Image> {
    static float Get(const ui::Image& i) { return i.fillAmount; }
    static void Set(ui::Image& i, float f) { i.SetFillAmount(f); }
};
template <>
struct ColorAccess<ui::Image> {
    static core::Color Get(const ui::Image& i) { return i.color; }
    static void Set(ui::Image& i, const core::Color& c) { i.color = c; }
};
template <>
struct ColorAccess<ui::Text> {
    static core::Color Get(const ui::Text& t) { return t.color; }
    static void Set(ui::Text& t, const core::Color& c) { t.color = c; }
};

}  // namespace tween

namespace ui {

tween::Tween TweenSliderValue(Slider* slider, float to, float duration);
tween::Tween TweenSizeDelta(RectTransform* rect, Vector2 to, float duration);
tween::Tween TweenAnchorPos(RectTransform* rect, Vector2 to, float duration);
tween::Tween TweenAnchorPosX(RectTransform* rect, float to, float duration);
tween::Tween TweenAnchorPosY(RectTransform* rect, float to, float duration);

// Registers what clips of the legacy animation player may animate on user-interface components.
void RegisterAnimatableProperties();

}  // namespace ui
