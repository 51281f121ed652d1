// The pressed-button scale: grown while held, back at rest after release, and
// nothing on an object without a rectangle.
#include <gtest/gtest.h>

#include "game/frame/BtnAnimCtrl.h"
#include "game/frame/PopupFixture.h"

namespace {

using popup_test::PopupTest;

// Builds a button with a rest scale of (2, 2, 1) and checks how BtnAnimCtrl scales it. A press
// grows it to 1.2 times the scale the control recorded at the start, and a release brings it back
// over several frames. The first test goes through the event system; the others call the pointer
// methods directly.
class BtnAnimCtrlTest : public PopupTest {
protected:
    BtnAnimCtrlTest() {
        ui::RectTransform* canvas = Canvas();
        core::GameObject* go = core::GameObject::CreateWith<ui::RectTransform>("button", canvas);
        rect = static_cast<ui::RectTransform*>(go->transform());
        rect->SetLocalScale({2, 2, 1});
        rect->SetSizeDelta({200, 100});
        rect->SetAnchoredPosition({0, 0});
        go->AddComponent<ui::Image>();
        button = go->AddComponent<ui::Button>();
        // Added after the button and the scale are in place, since the control picks both up:
        // localScal is expected to be (2, 2, 1).
        anim = go->AddComponent<BtnAnimCtrl>();
        core::GameObject::Create("EventSystem")->AddComponent<ui::EventSystem>();
    }
    [[nodiscard]] core::Vector3 Scale() const { return rect->localScale(); }

    ui::RectTransform* rect = nullptr;
    ui::Button* button = nullptr;
    BtnAnimCtrl* anim = nullptr;
};

TEST_F(BtnAnimCtrlTest, HeldItStandsAtOnePointTwoTimesItsRestAndReturnsAfterRelease) {
    EXPECT_EQ(anim->btn.Get(), button);
    EXPECT_EQ(anim->localScal, (core::Vector3{2, 2, 1}));
    // A real press through the event system, at the middle of the screen.
    const core::Vector2 middle{640, 360};
    input::Input::QueueMouseButton(0, true, middle);
    Seconds(0.5f);
    // The rest scale times 1.2: 2 becomes 2.4, and z goes from 1 to 1.2.
    EXPECT_NEAR(Scale().x, 2.4f, 1e-5f);
    EXPECT_NEAR(Scale().z, 1.2f, 1e-5f);
    input::Input::QueueMouseButton(0, false, middle);
    Frames(3);
    EXPECT_GT(Scale().x, 2.0f);
    Seconds(0.2f);
    EXPECT_NEAR(Scale().x, 2.0f, 1e-5f);
    EXPECT_NEAR(Scale().z, 1.0f, 1e-5f);
}

TEST_F(BtnAnimCtrlTest, APressDuringTheReturnStartsFromWhereItIs) {
    anim->PointerDown();
    Seconds(0.3f);
    anim->PointerUp();
    Frames(3);
    const float between = Scale().x;
    anim->PointerDown();
    Seconds(0.3f);
    EXPECT_GT(between, 2.0f);
    // The target is still 2.4; a press that took the scale in between as its rest would end
    // higher.
    EXPECT_NEAR(Scale().x, 2.4f, 1e-5f);
    anim->PointerClick();
    EXPECT_NEAR(Scale().x, 2.4f, 1e-5f);
}

TEST_F(BtnAnimCtrlTest, WithoutARectangleNothingMoves) {
    core::GameObject* plain = core::GameObject::Create("plain");
    auto* ctl = plain->AddComponent<BtnAnimCtrl>();
    ctl->PointerDown();
    Seconds(0.3f);
    EXPECT_EQ(plain->transform()->localScale(), core::Vector3::One());
    ctl->PointerUp();
    Seconds(0.3f);
    EXPECT_EQ(plain->transform()->localScale(), core::Vector3::One());
}

}  // namespace
