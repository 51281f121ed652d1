// The tap filter: the mouse as a touch through the event system and the stick "Move": taps off
// the interface press the aim entity every time, taps on a button or the stick never do, and a
// stick drag that ends where it began blocks taps until a drag ends elsewhere.
#include <gtest/gtest.h>

#include "game/battle/BattleFixture.h"
#include "game/battle/views/ManualLockCtrl.h"
#include "platform/core/Resources.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Joystick.h"

namespace {

using core::Vector2;

class ManualLockCtrlTest : public battle_test::BattleTest {
protected:
    const Vector2 kField{900, 400};    ///< open battlefield, right half
    const Vector2 kButton{1180, 650};  ///< a button in the top-right corner
    const Vector2 kLeft{400, 400};     ///< open battlefield in the stick's half

    ManualLockCtrlTest() {
        render::Screen::SetSize(1280, 720);
        input::Input::Reset();
        input::Input::Attach(*engine);
        core::GameObject::Create("EventSystem")->AddComponent<ui::EventSystem>();
        assets.Write("resources/TestButton.json", R"({"name": "ButtonCanvas", "layer": "UI",
          "rect": {"anchorMin": [0, 0], "anchorMax": [1, 1]}, "components": [{"type": "Canvas"}],
          "children": [{"name": "Pause", "layer": "UI",
            "rect": {"anchorMin": [1, 1], "anchorMax": [1, 1], "anchoredPosition": [-100, -70], "sizeDelta": [120, 80]},
            "components": [{"type": "Image"}, {"type": "Button"}]}]})");
        core::Resources::ClearCache();
        core::Instantiate(*core::Resources::Load<core::TemplateAsset>("TestButton"));
        auto stickAsset = core::Resources::Load<core::TemplateAsset>("Scene/Joystick");
        stick = core::Instantiate(*stickAsset)->GetComponentInChildren<ui::Joystick>();
        stick->SetTouchAreaHalf(false);
        aim = input().CreateEntity();
        aim->isManualLock(true);
        aim->AddPutDownOn(false);
        core::GameObject::Create("ManualLockCtrl")->AddComponent<ManualLockCtrl>();
        Frames(1);
    }
    ~ManualLockCtrlTest() override { input::Input::Reset(); }

    // Press and release in one spot; true when the aim entity was pressed.
    bool Tap(Vector2 at) {
        aim->ReplacePutDownOn(false);
        input::Input::QueueMouseButton(0, true, at);
        Frames(1);
        input::Input::QueueMouseButton(0, false, at);
        Frames(1);
        return aim->putDownOn().isTrue;
    }
    void Drag(Vector2 from, Vector2 to) {
        input::Input::QueueMouseButton(0, true, from);
        Frames(1);
        input::Input::QueueMouseMove(to);
        Frames(1);
        input::Input::QueueMouseButton(0, false, to);
        Frames(1);
    }

    ui::Joystick* stick = nullptr;
    InputEntity* aim = nullptr;
};

TEST_F(ManualLockCtrlTest, TapsOffTheInterfaceAimEveryTimeAndTapsOnItNever) {
    EXPECT_TRUE(Tap(kField));
    EXPECT_TRUE(Tap(kField));  // re-sent, though already true before the reset
    EXPECT_FALSE(Tap(kButton));
    EXPECT_TRUE(Tap(kField));
    EXPECT_FALSE(Tap({210, 190}));  // the stick's knob
}

TEST_F(ManualLockCtrlTest, AStickDragThatEndsWhereItBeganBlocksTapsUntilOneEndsElsewhere) {
    EXPECT_TRUE(Tap(kLeft));  // before any drag; the stick takes it but does not move
    EXPECT_FALSE(Tap(kField));
    EXPECT_FALSE(Tap(kField));
    Drag(kLeft, kLeft + Vector2{60, 0});
    EXPECT_TRUE(Tap(kField));
    EXPECT_TRUE(Tap({1000, 200}));
}

}  // namespace
