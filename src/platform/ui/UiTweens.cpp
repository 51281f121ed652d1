// User-interface tween helpers and the properties animation clips may drive.
#include "platform/ui/UiTweens.h"

#include "platform/core/AnimationClip.h"

namespace ui {

// The closures keep the raw pointer and read or write the slider whenever they are called, so it
// must not be null or destroyed at that moment.
tween::Tween TweenSliderValue(Slider* slider, float to, float duration) {
    return tween::To<float>(
        tween::Target::Of(slider), [slider] { return slider->value(); },
        [slider](const float& v) { slider->SetValue(v); }, to, duration);
}

tween::Tween TweenSizeDelta(RectTransform* rect, Vector2 to, float duration) {
    return tween::To<Vector2>(
        tween::Target::Of(rect), [rect] { return rect->sizeDelta(); },
        [rect](const Vector2& v) { rect->SetSizeDelta(v); }, to, duration);
}

tween::Tween TweenAnchorPos(RectTransform* rect, Vector2 to, float duration) {
    return tween::To<Vector2>(
        tween::Target::Of(rect), [rect] { return rect->anchoredPosition(); },
        [rect](const Vector2& v) { rect->SetAnchoredPosition(v); }, to, duration);
}

// Tweens x alone. The setter reads y afresh on every step instead of keeping the starting one, so
// an x tween and a y tween can run on the same rectangle without undoing each other.
tween::Tween TweenAnchorPosX(RectTransform* rect, float to, float duration) {
    return tween::To<float>(
        tween::Target::Of(rect), [rect] { return rect->anchoredPosition().x; },
        [rect](const float& x) {
            rect->SetAnchoredPosition({x, rect->anchoredPosition().y});
        },
        to, duration);
}

tween::Tween TweenAnchorPosY(RectTransform* rect, float to, float duration) {
    return tween::To<float>(
        tween::Target::Of(rect), [rect] { return rect->anchoredPosition().y; },
        [rect](const float& y) {
            rect->SetAnchoredPosition({rect->anchoredPosition().x, y});
        },
        to, duration);
}

void RegisterAnimatableProperties() {
    using core::AnimatableProperties;
    // The rectangle is the object's transform, so it is looked up there. The cast gives null for
    // an object whose transform is not a RectTransform.
    auto rectOf = [](core::GameObject& go) -> core::Object* { return dynamic_cast<RectTransform*>(go.transform()); };
    // The unchecked cast relies on the setter receiving the object that `rectOf` returned.
    auto rect = [](core::Object& o) -> RectTransform& { return static_cast<RectTransform&>(o); };
    // Each curve drives one axis, so the setters read the other axis back at the time of the call.
    // Curves for x and y can then be applied in either order.
    AnimatableProperties::Register("RectTransform", "anchoredPosition.x", rectOf, [rect](core::Object& o, float v) {
        RectTransform& r = rect(o);
        r.SetAnchoredPosition({v, r.anchoredPosition().y});
    });
    AnimatableProperties::Register("RectTransform", "anchoredPosition.y", rectOf, [rect](core::Object& o, float v) {
        RectTransform& r = rect(o);
        r.SetAnchoredPosition({r.anchoredPosition().x, v});
    });
    AnimatableProperties::Register("RectTransform", "sizeDelta.x", rectOf, [rect](core::Object& o, float v) {
        RectTransform& r = rect(o);
        r.SetSizeDelta({v, r.sizeDelta().y});
    });
    AnimatableProperties::Register("RectTransform", "sizeDelta.y", rectOf, [rect](core::Object& o, float v) {
        RectTransform& r = rect(o);
        r.SetSizeDelta({r.sizeDelta().x, v});
    });
    AnimatableProperties::Register<CanvasGroup>("CanvasGroup", "alpha", [](CanvasGroup& g, float v) { g.SetAlpha(v); });
    AnimatableProperties::Register<Image>("Image", "fillAmount", [](Image& i, float v) { i.SetFillAmount(v); });
    const char* channels[4] = {"color.r", "color.g", "color.b", "color.a"};
    // Registers the four channels for both Image and Text. `channels` and the pointer array in
    // `set` must keep the same order, as `ch` indexes both.
    for (int ch = 0; ch < 4; ++ch) {
        // `ch` is captured by value because the setter outlives the loop. Taking a Graphic lets
        // one closure serve both component types.
        auto set = [ch](Graphic& g, float v) {
            float* c[4] = {&g.color.r, &g.color.g, &g.color.b, &g.color.a};
            *c[ch] = v;
        };
        AnimatableProperties::Register<Image>("Image", channels[ch], [set](Image& g, float v) { set(g, v); });
        AnimatableProperties::Register<Text>("Text", channels[ch], [set](Text& g, float v) { set(g, v); });
    }
}

}  // namespace ui
