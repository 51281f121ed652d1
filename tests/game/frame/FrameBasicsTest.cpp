// Frame rate, device class and the canvas fitting rule.
#include <gtest/gtest.h>

#include "game/frame/FPSCtrl.h"
#include "game/frame/FitSCreen.h"
#include "game/frame/SceneCtrl.h"
#include "support/EngineFixture.h"

namespace {

TEST(CanvasFitTest, TallerThanSixteenByNineMatchesMostlyByWidth) {
    struct Case {
        int w, h;
        float match;
    };
    const Case cases[] = {
        {1920, 1080, 1.0f}, {2048, 1536, 0.3f}, {2340, 1080, 1.0f}, {1280, 720, 1.0f}, {1280, 721, 0.3f}};
    for (const Case& c : cases) EXPECT_EQ(CanvasMatchFor(c.w, c.h), c.match) << c.w << "x" << c.h;
}

TEST(FPSCtrlTest, LerpValueIsSixtyOverTheRate) {
    FPSCtrl::ResetForTests();
    EXPECT_EQ(FPSCtrl::FPS, 30);
    EXPECT_FLOAT_EQ(FPSCtrl::lerpValue(), 2.0f);
}

class SceneCtrlTest : public testing_support::EngineTest {};

TEST_F(SceneCtrlTest, EveryDeviceTakesTheTallPhoneLayout) {
    SceneCtrl& ctrl = SceneCtrl::instance();
    EXPECT_EQ(&ctrl, &SceneCtrl::instance());
    EXPECT_FALSE(ctrl.ipad());
    EXPECT_TRUE(ctrl.ihponeX());
    EXPECT_EQ(ctrl.gameObject()->name(), "SceneCtrl");
}

}  // namespace
