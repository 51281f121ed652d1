// The camera switch: the overhead bars are re-projected through the camera now on, and back.
#include <gtest/gtest.h>

#include "game/battle/hud/TankUICtrl.h"
#include "game/devtools/DevtoolFixture.h"
#include "game/devtools/TestButton.h"
#include "game/frame/GameEvent.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"

namespace {

using devtool_test::DevtoolTest;

// The test presses the camera switch twice and compares where the bars stand before, between and
// after. The fixture pins the screen to 1280 by 720, zeroes the counter and subscribes Heard, then
// undoes both the subscription and the size in its destructor. What Heard receives goes into two
// file-level variables, because it is a plain function with no object to write to. A frame is run
// after each press before the bars are read again.
int g_raised = 0;
// Starts at true, so the first press must really deliver false for its check to pass.
bool g_lastIsMain = true;
void Heard(bool isMain) {
    ++g_raised;
    g_lastIsMain = isMain;
}

class TestButtonTest : public DevtoolTest {
protected:
    TestButtonTest() {
        screenW_ = render::Screen::width();
        screenH_ = render::Screen::height();
        render::Screen::SetSize(1280, 720);
        g_raised = 0;
        GameEvent::updateHpPos.AddListener(&Heard);
    }
    ~TestButtonTest() override {
        GameEvent::updateHpPos.RemoveListener(&Heard);
        render::Screen::SetSize(screenW_, screenH_);
    }
    static core::Vector2 BarAt(int id) {
        // An unknown id or an empty entry gives -1e9 on both axes, far under the -1e8 that the
        // test asks of a real position.
        auto it = TankUICtrl::HealthDic.find(id);
        if (it == TankUICtrl::HealthDic.end() || !it->second) return {-1e9f, -1e9f};
        return it->second.Get()->anchoredPosition();
    }

private:
    int screenW_ = 0;
    int screenH_ = 0;
};

TEST_F(TestButtonTest, SwitchMovesTheBarsAndBack) {
    ASSERT_TRUE(DevtoolScenes::Open("TestButton"));
    Frames(3);
    auto* button = core::GameObject::Find("TestButton")->GetComponent<TestButton>();
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->camera1 && button->camera2);
    const int ids[] = {1, 101, 102, 103};
    core::Vector2 before[4];
    for (int i = 0; i < 4; ++i) {
        before[i] = BarAt(ids[i]);
        ASSERT_GT(before[i].x, -1e8f) << ids[i];
    }

    button->OnTestButtonClick();
    EXPECT_EQ(g_raised, 1);
    EXPECT_FALSE(g_lastIsMain);
    EXPECT_FALSE(button->camera1.Get()->gameObject()->activeSelf());
    EXPECT_TRUE(button->camera2.Get()->gameObject()->activeSelf());
    EXPECT_EQ(render::Camera::main(), button->camera2.Get());
    Frames(1);
    // The loop index is also the name suffix: id 102 is at i = 2, so its unit is Other2. Id 1 is
    // taken to stand at the origin.
    for (int i = 0; i < 4; ++i) {
        const core::Vector2 now = BarAt(ids[i]);
        EXPECT_GT(core::Vector2::Distance(now, before[i]), 5.0f) << ids[i];
        // Where the second camera sees the unit.
        const core::Vector3 seen = button->camera2.Get()->WorldToScreenPoint(
            ids[i] == 1 ? core::Vector3(0, 0, 0)
                        : core::GameObject::Find(("Other" + std::to_string(i)).c_str())->transform()->position());
        EXPECT_NEAR(now.x, seen.x, 1.0f) << ids[i];
    }

    button->OnTestButtonClick();
    EXPECT_EQ(g_raised, 2);
    EXPECT_TRUE(g_lastIsMain);
    Frames(1);
    for (int i = 0; i < 4; ++i) EXPECT_LT(core::Vector2::Distance(BarAt(ids[i]), before[i]), 0.5f) << ids[i];
}

}  // namespace
