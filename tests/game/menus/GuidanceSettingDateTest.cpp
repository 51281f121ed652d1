// The tutorial camera's place by screen shape: whole-number aspect above 1, square, anything else.
#include <gtest/gtest.h>

#include "game/menus/GuidanceSettingDate.h"

namespace {

TEST(GuidanceSettingDateTest, TheCameraFollowsTheScreensShape) {
    const struct {
        int width, height;
        core::Vector3 expected;
    } cases[] = {
        {2340, 1080, {0, 14, -19}},  // 2 in whole numbers
        {1920, 1080, {0, 20, -20}},  // 1.78 counts as 1
        {1080, 1080, {0, 18, -20}}, {1080, 2340, {0, 20, -20}},
        {1280, 0, {0, 20, -20}},  // no screen yet: no division by zero
    };
    for (const auto& c : cases)
        EXPECT_EQ(GuidanceSettingDate::CameraPosFor(c.width, c.height), c.expected) << c.width << "x" << c.height;
}

}  // namespace
