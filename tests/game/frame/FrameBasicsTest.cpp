// Frame rate, device class and the canvas fitting rule.
#include <gtest/gtest.h>

#include "game/frame/FPSCtrl.h"
#include "game/frame/FitSCreen.h"
#include "game/frame/SceneCtrl.h"
#include "game/frame/UIBase.h"
#include "platform/render/Camera.h"
#include "support/EngineFixture.h"

namespace {

// Checks small layout and timing rules by plain values: the canvas match for a screen size, the
// frame-rate factor, and the tall-phone values that SceneCtrl and UIBase give whatever the screen
// is.
TEST(CanvasFitTest, TallerThanSixteenByNineMatchesMostlyByWidth) {
    struct Case {
        int w, h;
        float match;
    };
    // The border is 16:9, about 1.778, and belongs to the wide side: 1280x720 gives 1, while one
    // more row (1.775) gives 0.3.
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

namespace {

class UIBaseTest : public testing_support::EngineTest {};

TEST_F(UIBaseTest, TallPhoneValuesOnEveryScreen) {
    for (auto [w, h] : {std::pair{1280, 720}, std::pair{2340, 1080}, std::pair{2048, 1536}}) {
        render::Screen::SetSize(w, h);
        UIBase* control = core::GameObject::Create("fire")->AddComponent<UIBase>();
        // The three sets differ, so the result tells which was taken: 2 and 0.8 are the iphoneX
        // ones, even at 2048x1536.
        control->iphone_X = 1;
        control->iphoneX_X = 2;
        control->ipad_X = 3;
        control->iphone_Scale = 0.5f;
        control->iphoneX_Scale = 0.8f;
        control->ipad_Scale = 1.2f;
        EXPECT_EQ(control->x(), 2.0f) << w;
        control->setThisPosition(control->transform());
        EXPECT_EQ(control->transform()->localScale(), core::Vector3(0.8f, 0.8f, 0.8f)) << w;
    }
    // The screen size is class-level state that outlives the test, so it is set to 1280x720 again
    // at the end.
    render::Screen::SetSize(1280, 720);
}

}  // namespace
