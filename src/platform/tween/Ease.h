// Easing curves: the standard set, each mapping linear progress 0..1 to eased progress.
#pragma once

namespace tween {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,  ///< overshoot 1.70158
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// What a tween uses unless told otherwise: a gentle deceleration.
inline constexpr Ease kDefaultEase = Ease::OutQuad;

// Eased progress for `t` in [0, 1]; 0 maps to 0 and 1 to 1 for every curve
// (back and elastic leave [0, 1] in between).
[[nodiscard]] float Evaluate(Ease ease, float t);

}  // namespace tween
