// Easing curves: ends fixed, shapes where they matter.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/tween/Ease.h"

namespace {

using tween::Ease;

// Lists the easing curves so that the rules common to them run over the whole table: exact ends,
// small steps next to the ends, finite values and clamped progress. Separate tests then compare
// chosen curves with known values and check the shapes that set them apart. All of them go through
// tween::Evaluate, which takes a curve and a progress.
constexpr Ease kAll[] = {
    Ease::Linear,      Ease::InSine,    Ease::OutSine,    Ease::InOutSine,    Ease::InQuad,   Ease::OutQuad,
    Ease::InOutQuad,   Ease::InCubic,   Ease::OutCubic,   Ease::InOutCubic,   Ease::InQuart,  Ease::OutQuart,
    Ease::InOutQuart,  Ease::InQuint,   Ease::OutQuint,   Ease::InOutQuint,   Ease::InExpo,   Ease::OutExpo,
    Ease::InOutExpo,   Ease::InCirc,    Ease::OutCirc,    Ease::InOutCirc,    Ease::InBack,   Ease::OutBack,
    Ease::InOutBack,   Ease::InElastic, Ease::OutElastic, Ease::InOutElastic, Ease::InBounce, Ease::OutBounce,
    Ease::InOutBounce,
};

TEST(EaseTest, EveryCurveStartsAtZeroAndEndsAtOne) {
    for (Ease e : kAll) {
        SCOPED_TRACE(static_cast<int>(e));
        // Exact equality is intended: a tween that ends on 0.99999 would leave its target slightly
        // off.
        EXPECT_EQ(tween::Evaluate(e, 0.0f), 0.0f);
        EXPECT_EQ(tween::Evaluate(e, 1.0f), 1.0f);
        // Continuous at the ends: no jump just inside.
        EXPECT_NEAR(tween::Evaluate(e, 1e-4f), 0.0f, 0.02f);
        EXPECT_NEAR(tween::Evaluate(e, 1.0f - 1e-4f), 1.0f, 0.02f);
        EXPECT_TRUE(std::isfinite(tween::Evaluate(e, 0.37f)));
    }
}

TEST(EaseTest, OutOfRangeProgressIsClamped) {
    for (Ease e : kAll) {
        EXPECT_EQ(tween::Evaluate(e, -0.5f), 0.0f);
        EXPECT_EQ(tween::Evaluate(e, 1.5f), 1.0f);
    }
}

TEST(EaseTest, MidpointsOfTheCommonCurves) {
    // The expected numbers follow from the formulas: OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and
    // InOutQuad at 0.25 is 2 * 0.25 * 0.25 = 0.125.
    struct Case {
        Ease ease;
        float at, expected;
    } cases[] = {
        {Ease::Linear, 0.5f, 0.5f},         {Ease::InQuad, 0.5f, 0.25f},        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},   {Ease::OutSine, 0.5f, 0.70710678f}, {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutBounce, 0.5f, 0.765625f}, {Ease::InOutSine, 0.5f, 0.5f},      {Ease::InOutCubic, 0.5f, 0.5f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_NEAR(tween::Evaluate(c.ease, c.at), c.expected, 1e-5f);
    }
}

TEST(EaseTest, BackOvershootsAndInCurvesLagBehindLinear) {
    float peak = 0;
    // Samples 0.01 to 0.99 and leaves out the ends, where the curve is fixed and cannot overshoot.
    for (int i = 1; i < 100; ++i) peak = std::fmax(peak, tween::Evaluate(Ease::OutBack, i / 100.0f));
    EXPECT_GT(peak, 1.05f);
    EXPECT_LT(tween::Evaluate(Ease::InBack, 0.2f), 0.0f);
    for (Ease e : {Ease::InSine, Ease::InQuad, Ease::InCubic, Ease::InQuart, Ease::InQuint, Ease::InExpo, Ease::InCirc})
        EXPECT_LT(tween::Evaluate(e, 0.5f), 0.5f);
}

TEST(EaseTest, DefaultIsADeceleration) {
    // Being past half the way at half the time means that the fast part comes first.
    EXPECT_GT(tween::Evaluate(tween::kDefaultEase, 0.5f), 0.5f);
}

}  // namespace
