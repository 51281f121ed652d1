// The rotation convention and the arithmetic the game leans on.
#include <gtest/gtest.h>

#include "platform/core/Math.h"

namespace {

using core::Quaternion;
using core::Vector3;

// Pins down the signs, axis order and rounding of the maths types by feeding in simple inputs
// whose results can be worked out by hand. Each rotation case turns one vector by a set of Euler
// angles in degrees and compares the result component by component. The remaining tests cover
// reading angles back from a rotation, facing a direction, scalar helpers and colour parsing.
struct EulerCase {
    Vector3 euler;
    Vector3 input;
    Vector3 expected;
};

class EulerTest : public ::testing::TestWithParam<EulerCase> {};

TEST_P(EulerTest, RotatesAsTheEngineDoes) {
    const EulerCase& c = GetParam();
    Vector3 got = Quaternion::Euler(c.euler) * c.input;
    EXPECT_NEAR(got.x, c.expected.x, 1e-5f);
    EXPECT_NEAR(got.y, c.expected.y, 1e-5f);
    EXPECT_NEAR(got.z, c.expected.z, 1e-5f);
}

// The last three cases tell the axis order apart. With pitch 90 and yaw 90, +Z tips to -Y and the
// yaw leaves it there; yaw first would give +X, which the pitch leaves alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, EulerTest,
    ::testing::Values(
        // Positive yaw turns clockwise seen from above: forward +Z goes to +X.
        EulerCase{{0, 90, 0}, {0, 0, 1}, {1, 0, 0}}, EulerCase{{0, -90, 0}, {0, 0, 1}, {-1, 0, 0}},
        EulerCase{{0, 180, 0}, {0, 0, 1}, {0, 0, -1}},
        // Positive pitch tips forward downwards.
        EulerCase{{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},
        // Positive roll turns right into up (counter-clockwise seen from behind).
        EulerCase{{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},
        // Z first, then X, then Y: roll, pitch, yaw.
        EulerCase{{90, 90, 0}, {0, 0, 1}, {0, -1, 0}}, EulerCase{{0, 90, 90}, {1, 0, 0}, {0, 1, 0}},
        EulerCase{{90, 0, 90}, {1, 0, 0}, {0, 0, 1}}));

TEST(EulerAnglesTest, RoundTripsAndWrapsToPositive) {
    const Vector3 cases[] = {{10, 20, 30}, {0, 270, 0}, {350, 45, 5}, {30, 200, 100}};
    for (Vector3 e : cases) {
        Vector3 back = Quaternion::Euler(e).EulerAngles();
        // Compares rotations, not angles, because different angle triples can describe the same
        // rotation.
        EXPECT_TRUE(Quaternion::Euler(back) == Quaternion::Euler(e)) << e << " -> " << back;
        EXPECT_GE(back.y, 0.0f);
    }
    Vector3 yaw = Quaternion::Euler(0, -90, 0).EulerAngles();
    EXPECT_NEAR(yaw.y, 270.0f, 1e-3f);
}

TEST(LookRotationTest, FacesTheDirectionWithUpKept) {
    Quaternion q = Quaternion::LookRotation({1, 0, 0});
    Vector3 f = q * Vector3::Forward();
    Vector3 u = q * Vector3::Up();
    EXPECT_NEAR(f.x, 1.0f, 1e-5f);
    EXPECT_NEAR(u.y, 1.0f, 1e-5f);
    EXPECT_NEAR(q.EulerAngles().y, 90.0f, 1e-3f);
    // Straight up: no NaN.
    Quaternion up = Quaternion::LookRotation({0, 1, 0});
    EXPECT_FALSE(std::isnan(up.w));
}

TEST(MathfTest, ClampsLerpsAndAngles) {
    EXPECT_FLOAT_EQ(core::Mathf::Lerp(0, 10, 1.5f), 10.0f);
    EXPECT_FLOAT_EQ(core::Mathf::Lerp(0, 10, -1), 0.0f);
    // The short way round, with its sign: 10 - 350 is -340, which wraps to 20.
    EXPECT_FLOAT_EQ(core::Mathf::DeltaAngle(350, 10), 20.0f);
    EXPECT_FLOAT_EQ(core::Mathf::DeltaAngle(10, 350), -20.0f);
    // Halves go to the even neighbour, so 2.5 goes down and 3.5 goes up.
    EXPECT_EQ(core::Mathf::RoundToInt(2.5f), 2);
    EXPECT_EQ(core::Mathf::RoundToInt(3.5f), 4);
    // Wraps into the range from below, where a plain fmod would give -1.
    EXPECT_FLOAT_EQ(core::Mathf::Repeat(-1, 360), 359.0f);
    EXPECT_FLOAT_EQ(Vector3::Angle({1, 0, 0}, {0, 0, 1}), 90.0f);
    EXPECT_EQ(Vector3::MoveTowards({0, 0, 0}, {10, 0, 0}, 3), Vector3(3, 0, 0));
}

TEST(ColorTest, ParsesHtmlForms) {
    core::Color c;
    ASSERT_TRUE(core::Color::ParseHtml("#FF8000", c));
    // Hex 80 is 128. Six digits carry no alpha, so it comes out as 1.
    EXPECT_FLOAT_EQ(c.g, 128 / 255.0f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
    // Four digits are refused, as are digits that are not hex.
    EXPECT_FALSE(core::Color::ParseHtml("#FF80", c));
    EXPECT_FALSE(core::Color::ParseHtml("#GG0000", c));
}

}  // namespace
