// The fire button and the joystick's picture: their corners by handedness and screen shape, the
// press and release reaching only the player's tank, the reload fill, the skill back to None.
#include <gtest/gtest.h>

#include <limits>

#include "game/battle/BattleFixture.h"
#include "game/battle/hud/FireButtonCtrl.h"
#include "game/battle/hud/JoystickCtrl.h"
#include "game/frame/FPSCtrl.h"
#include "platform/core/Device.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

namespace {

using battle_test::BattleTest;

// Both sides are compared after rounding to two decimals: 1280 by 720 is 1.7778 and 1284 by 720 is
// 1.7833, and each rounds to 1.78, so neither is above sixteen ninths. 1440 by 720 is 2.00 and
// counts as wide. A screen of zero by zero must come out as not wide instead of tripping over the
// division.
TEST(HudLayout, WideMeansAboveSixteenNinthsAtTwoDecimals) {
    struct Case {
        int width, height;
        bool wide;
    };
    const Case cases[] = {{1280, 720, false}, {1284, 720, false}, {1440, 720, true},
                          {2340, 1080, true}, {1024, 768, false}, {0, 0, false}};
    for (const Case& c : cases) EXPECT_EQ(FireButtonCtrl::IsWideScreen(c.width, c.height), c.wide) << c.width;
}

// The inset always goes to whichever control is on the left edge.
TEST(HudLayout, HandednessAndAspectPlaceBothControls) {
    // The fire button's x is negative because it is measured back from the right edge, while the
    // joystick's is positive from the left. Changing hands therefore flips the sign along with the
    // anchor.
    constexpr float x = -211, y = 247, X = 210, Y = 190;
    struct Case {
        bool leftHanded;
        int width, height;
        HudPlacement fire, joystick;
    };
    // A wide screen adds 200 on the left edge only. Right-handed, the joystick moves from 210 to
    // 410 and the fire button stays at -211; left-handed, the fire button goes to 200 + 211 = 411
    // and the joystick stays at -210. The heights never change.
    const Case cases[] = {
        {false, 1280, 720, {{1, 0}, {x, y}}, {{0, 0}, {X, Y}}},
        {true, 1280, 720, {{0, 0}, {-x, y}}, {{1, 0}, {-X, Y}}},
        {false, 1284, 720, {{1, 0}, {x, y}}, {{0, 0}, {X, Y}}},
        {true, 1284, 720, {{0, 0}, {-x, y}}, {{1, 0}, {-X, Y}}},
        {false, 1440, 720, {{1, 0}, {x, y}}, {{0, 0}, {X + 200, Y}}},
        {true, 1440, 720, {{0, 0}, {200 - x, y}}, {{1, 0}, {-X, Y}}},
    };
    for (const Case& c : cases) {
        const bool wide = FireButtonCtrl::IsWideScreen(c.width, c.height);
        EXPECT_EQ(FireButtonCtrl::Placement(c.leftHanded, wide, x, y), c.fire) << c.leftHanded << " " << c.width;
        EXPECT_EQ(JoystickCtrl::Placement(c.leftHanded, wide, X, Y), c.joystick) << c.leftHanded << " " << c.width;
    }
}

TEST(HudLayout, TheFillIsTheShareOfTheReloadAndEmptyWithoutASpeed) {
    // The reload length in ticks is the attack speed in seconds times this static rate, so it is
    // set here to keep the numbers fixed: 0.5 s at 30 is 15 ticks, and 6 ticks left give 6 / 15 =
    // 0.4.
    FPSCtrl::FPS = 30;
    EXPECT_FLOAT_EQ(FireButtonCtrl::ReloadFill(15, 0.5f), 1.0f);
    EXPECT_FLOAT_EQ(FireButtonCtrl::ReloadFill(6, 0.5f), 0.4f);
    EXPECT_FLOAT_EQ(FireButtonCtrl::ReloadFill(0, 0.5f), 0.0f);
    // Dividing by these speeds could give an infinite, negative or NaN fill, so the comparison
    // with zero is exact.
    for (float speed : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()})
        EXPECT_EQ(FireButtonCtrl::ReloadFill(10, speed), 0.0f) << speed;
}

// Puts one fire button in front of two tanks that differ in their id and the computer flag, so a
// test can tell whether a press or a reload reached the wrong one.
class FireButtonTest : public BattleTest {
protected:
    FireButtonTest() {
        for (int id : {MyInfoData::ID, 2}) {
            GameEntity* tank = game().CreateEntity();
            tank->isTank(true);
            tank->AddID(id);
            tank->AddAttackSpeed(0.5f);
            tank->AddFirePutDown(FirePutDownEnum::none);
            tank->AddSkillPutDown(SkillPutDownType::None);
            if (id != MyInfoData::ID) tank->isAI(true);
            (id == MyInfoData::ID ? mine : theirs) = tank;
        }
        core::GameObject* go = core::GameObject::CreateWith<ui::RectTransform>("Fire");
        core::GameObject* cd = core::GameObject::CreateWith<ui::RectTransform>("cd");
        cd->transform()->SetParent(go->transform(), false);
        fill = cd->AddComponent<ui::Image>();
        // The image and the layout numbers are assigned before the first frame runs, because that
        // is when the button reads them.
        button = go->AddComponent<FireButtonCtrl>();
        button->cdImg = fill;
        // The three layouts share one pair of numbers, so the tests get the same position
        // whichever layout is picked.
        button->iphone_X = button->iphoneX_X = button->ipad_X = -200;
        button->iphone_Y = button->iphoneX_Y = button->ipad_Y = 180;
        Frames(1);
    }
    // Makes the input entity that carries a tank's reload, with the ticks left in `tick`. The id
    // goes on before the cool down, so whatever reacts to the cool down can already tell whose it
    // is.
    InputEntity* FireInput(int id, int tick) {
        InputEntity* e = input().CreateEntity();
        e->isInputFire(true);
        e->AddInputID(id);
        e->AddCoolDown(tick);
        return e;
    }

    // As a member of the derived class it is built after the base fixture and destroyed before it,
    // so it never outlives the engine it is given.
    tween::TweenEngine tweens{*engine};
    GameEntity* mine = nullptr;
    GameEntity* theirs = nullptr;
    ui::Image* fill = nullptr;
    FireButtonCtrl* button = nullptr;
};

TEST_F(FireButtonTest, TheFirstFrameTakesTheLayoutValues) {
    auto* rect = dynamic_cast<ui::RectTransform*>(button->transform());
    ASSERT_NE(rect, nullptr);
    EXPECT_EQ(button->PosX, -200);
    EXPECT_EQ(button->PosY, 180);
    // Anchored at the right edge, the button keeps its plain -200, since the wide-screen inset
    // belongs to the left edge.
    EXPECT_EQ(rect->anchorMin(), core::Vector2(1, 0));
    EXPECT_EQ(rect->anchoredPosition(), core::Vector2(-200, 180));
    EXPECT_EQ(fill->GetFillAmount(), 0.0f);
}

TEST_F(FireButtonTest, PressAndReleaseMarkOnlyThePlayersTank) {
    button->OnButtonDown();
    EXPECT_EQ(mine->firePutDown().putdown, FirePutDownEnum::Down);
    EXPECT_EQ(theirs->firePutDown().putdown, FirePutDownEnum::none);
    Frames(5);
    EXPECT_EQ(mine->firePutDown().putdown, FirePutDownEnum::Down) << "a hold does not repeat or lift";
    button->OnButtonUp();
    EXPECT_EQ(mine->firePutDown().putdown, FirePutDownEnum::Up);
    EXPECT_EQ(theirs->firePutDown().putdown, FirePutDownEnum::none);
}

TEST_F(FireButtonTest, TheFillFollowsOnlyThePlayersReload) {
    InputEntity* own = FireInput(MyInfoData::ID, 15);
    // No frame runs between the change and this check: the fill has to be updated by the cool down
    // change itself.
    EXPECT_FLOAT_EQ(fill->GetFillAmount(), 1.0f);
    own->ReplaceCoolDown(6);
    EXPECT_FLOAT_EQ(fill->GetFillAmount(), 0.4f);
    // If ids were ignored, this entity would show 15 / 15 = 1.0 and then 3 / 15 = 0.2 in place of
    // the player's 0.4.
    InputEntity* other = FireInput(2, 15);
    other->ReplaceCoolDown(3);
    EXPECT_FLOAT_EQ(fill->GetFillAmount(), 0.4f) << "a computer tank's reload";
    mine->ReplaceAttackSpeed(0.2f);  // 6 ticks of reload now
    // The new speed is used when the next cool down arrives: 3 of 6 ticks is 0.5, where the old
    // speed would have given 0.2.
    own->ReplaceCoolDown(3);
    EXPECT_FLOAT_EQ(fill->GetFillAmount(), 0.5f);
    mine->ReplaceAttackSpeed(0);
    own->ReplaceCoolDown(2);
    EXPECT_EQ(fill->GetFillAmount(), 0.0f) << "no speed, no reload to show";
}

TEST_F(FireButtonTest, ASkillReleaseReturnsToNoneUnlessPressedAgain) {
    mine->ReplaceSkillPutDown(SkillPutDownType::Up);
    theirs->ReplaceSkillPutDown(SkillPutDownType::Up);
    // The release has to last long enough to be seen by others, so it is checked on both sides of
    // the delay: still Up after two frames, None after four.
    Frames(2);
    EXPECT_EQ(mine->skillPutDown().skillPutDowntype, SkillPutDownType::Up);
    Frames(2);  // 0.1 s: three frames after the release
    EXPECT_EQ(mine->skillPutDown().skillPutDowntype, SkillPutDownType::None);
    EXPECT_EQ(theirs->skillPutDown().skillPutDowntype, SkillPutDownType::Up) << "computer tanks keep theirs";
    mine->ReplaceSkillPutDown(SkillPutDownType::Up);
    Frames(1);
    mine->ReplaceSkillPutDown(SkillPutDownType::Down);
    // Five frames outlast the delay of the earlier release, so a reset still waiting from it would
    // have wiped out the new press by now.
    Frames(5);
    EXPECT_EQ(mine->skillPutDown().skillPutDowntype, SkillPutDownType::Down) << "a new press stays";
}

TEST_F(FireButtonTest, TheJoystickTakesItsCornerAndFades) {
    // The screen is set before the joystick's first frame, when the corner is chosen. 2340 by 1080
    // is wide, which turns x from 210 into 410.
    core::CurrentDevice().SetLogicalScreen({2340, 1080});
    core::GameObject* go = core::GameObject::CreateWith<ui::RectTransform>("Joystick");
    auto* group = go->AddComponent<ui::CanvasGroup>();
    auto* stick = go->AddComponent<JoystickCtrl>();
    Frames(1);
    auto* rect = dynamic_cast<ui::RectTransform*>(go->transform());
    EXPECT_EQ(rect->anchorMin(), core::Vector2(0, 0));
    EXPECT_EQ(rect->anchoredPosition(), core::Vector2(410, 190));
    EXPECT_FLOAT_EQ(group->GetAlpha(), 0.3f);
    // Hiding takes effect at once, while showing fades in, hence the frames before the next alpha
    // check.
    JoystickCtrl::joyStickShow.Raise(false);
    EXPECT_EQ(group->GetAlpha(), 0.0f);
    JoystickCtrl::joyStickShow.Raise(true);
    Frames(30);
    EXPECT_FLOAT_EQ(group->GetAlpha(), 0.3f);
    // The event is static and outlives the joystick, so the raise that follows would reach a dead
    // listener if the joystick had not removed itself.
    core::DestroyImmediate(go);
    JoystickCtrl::joyStickShow.Raise(false);  // nobody listens any more
    (void)stick;
    // The device is shared between tests, so the usual size is put back.
    core::CurrentDevice().SetLogicalScreen({1280, 720});
}

}  // namespace
