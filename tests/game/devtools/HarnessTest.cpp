// The developer harnesses: what each inspects or logs, and that none divides by a zero frame
// time or size, indexes an empty list, or acts without what it needs.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/devtools/AssetbundleLoadTest.h"
#include "game/devtools/BattleCtrl.h"
#include "game/devtools/DevtoolFixture.h"
#include "game/devtools/DevtoolMenu.h"
#include "game/devtools/DevtoolStage.h"
#include "game/devtools/MyInfoCtrl.h"
#include "game/devtools/TankDebugLine.h"
#include "game/devtools/TestAI.h"
#include "game/devtools/TestCode.h"
#include "game/devtools/TestCode01.h"
#include "game/devtools/TestController.h"
#include "game/devtools/TestQv.h"
#include "game/devtools/TestScroll.h"
#include "game/devtools/TestwoodCtrl.h"
#include "game/ecs/EntityLink.h"
#include "platform/core/GameObject.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace {

using core::LogLevel;
using devtool_test::DevtoolTest;

class HarnessTest : public DevtoolTest {
protected:
    // A tank with every value the overlay prints, each distinct.
    GameEntity* InfoTank(int id) {
        GameEntity* e = game().CreateEntity();
        e->AddID(id);
        e->AddLevel(3);
        e->AddCurrentExp(12);
        e->AddExp(73);
        e->AddHealth(1200);
        e->AddCurrentHealth(950.5f);
        e->AddMoveSpeed(6);
        e->AddCurrentSpeed(2.5f);
        e->AddBagCount(5);
        e->AddAttack(110);
        e->AddShellSpeed(18);
        e->AddAttackRange(1.5f);
        e->AddShootRange(11);
        // No shell type is added here. ShellKindNames relies on that absence, and a test that
        // wants a type adds its own.
        return e;
    }
    // A missing label reads as "(none)", so a comparison fails with a readable text instead of
    // dereferencing null.
    static std::string TextOf(const core::Ref<ui::Text>& t) { return t ? t.Get()->text : "(none)"; }
};

TEST_F(HarnessTest, InfoLinesNameEveryValue) {
    GameEntity* tank = InfoTank(1);
    tank->AddShellType(ShellTypeEnum::SanDan);
    // Six lines come back in a fixed order, and their uneven spacing and colons are part of what
    // is compared. Whole floats print without decimals (1200), others keep them (950.5). The
    // attack value 110 appears in both of the last two lines.
    const auto lines = MyInfoCtrl::Lines(*tank);
    EXPECT_EQ(lines[0], "当前等级：3  当前经验: 12 下一等级需要多少经验值：73");
    EXPECT_EQ(lines[1], "最大生命值：1200  当前生命值： 950.5");
    EXPECT_EQ(lines[2], "最大移动速度: 6 当前速度：2.5");
    EXPECT_EQ(lines[3], "当前炮弹类型：散弹 最大承重：5");
    EXPECT_EQ(lines[4], " 当前炮弹的伤害值：110 当前炮弹的飞行速度：18");
    EXPECT_EQ(lines[5], "当前的射程是: 11  当前伤害范围是: 1.5 当前伤害值：110");
}

TEST_F(HarnessTest, ShellKindNames) {
    GameEntity* tank = InfoTank(1);
    // The tank has no shell type component yet, and that must read the same as the explicit none
    // in the table below.
    EXPECT_STREQ(MyInfoCtrl::ShellName(*tank), "当前没有炮弹类型");
    const std::pair<ShellTypeEnum, const char*> kinds[] = {{ShellTypeEnum::DaoDan, "导弹"},
                                                           {ShellTypeEnum::PaoDan, "炮弹"},
                                                           {ShellTypeEnum::SanDan, "散弹"},
                                                           {ShellTypeEnum::none, "当前没有炮弹类型"}};
    for (const auto& [kind, name] : kinds) {
        // Replace also serves as the first add: on the first pass the tank has no shell type to
        // replace.
        tank->ReplaceShellType(kind);
        EXPECT_STREQ(MyInfoCtrl::ShellName(*tank), name);
    }
}

// The rate is one divided by the frame time, so 0.5 gives 2 and 0.025 gives 40. Zero and negative
// times give an empty text.
TEST_F(HarnessTest, FrameRateNeverDividesByAStoppedFrame) {
    EXPECT_EQ(MyInfoCtrl::FpsText(0.0f), "");
    EXPECT_EQ(MyInfoCtrl::FpsText(-1.0f), "");
    EXPECT_EQ(MyInfoCtrl::FpsText(0.5f), "2");
    EXPECT_EQ(MyInfoCtrl::FpsText(0.025f), "40");
}

TEST_F(HarnessTest, InfoOverlayFollowsOnlyThePlayersTank) {
    ASSERT_TRUE(DevtoolScenes::Open("MyInfoCtrl"));
    auto* overlay = core::GameObject::Find("MyInfoCtrl")->GetComponent<MyInfoCtrl>();
    ASSERT_NE(overlay, nullptr);
    // A second tank with its own ID and a level of 9 that the overlay must ignore. Its level would
    // show in the label if the overlay listened to every tank.
    GameEntity* other = InfoTank(101);
    other->ReplaceLevel(9);
    EXPECT_EQ(TextOf(overlay->Level_).find("当前等级：9"), std::string::npos);
    Frames(2);  // the stage's own tank moves and is announced
    // rfind with position 0 is a starts-with test. The space after the 1 keeps a level such as 10
    // from matching.
    EXPECT_EQ(TextOf(overlay->Level_).rfind("当前等级：1 ", 0), 0u) << TextOf(overlay->Level_);
    EXPECT_EQ(TextOf(overlay->health).rfind("最大生命值：", 0), 0u);
    EXPECT_EQ(TextOf(overlay->fps), "30");
    // With time stopped FpsText would return an empty string, so the label keeping its 30 shows
    // that the overlay skips the update.
    core::Time::SetTimeScale(0);
    Frames(1);
    EXPECT_EQ(TextOf(overlay->fps), "30");  // a stopped frame keeps the last rate
    // The scale is set through a static call and would outlast this test's objects, so it is put
    // back.
    core::Time::SetTimeScale(1);
}

TEST_F(HarnessTest, RandomPointsStayWithinAnOutpost) {
    core::GameObject* host = core::GameObject::Create("TestController");
    host->transform()->SetPosition({7, 0, 7});
    auto* controller = host->AddComponent<TestController>();
    // No outposts: the controller's own place, no index taken.
    EXPECT_EQ(controller->GetRandomPosition(), core::Vector3(7, 0, 7));
    core::GameObject* a = core::GameObject::Create("A");
    a->transform()->SetPosition({10, 0, 0});
    core::GameObject* b = core::GameObject::Create("B");
    b->transform()->SetPosition({-10, 0, 0});
    // Each outpost is a place and a radius. The discs lie 20 apart with radii 2 and 3, so a point
    // can belong to one of them only, and the distances tell which outpost was picked.
    controller->outposts = {{core::Ref<core::Transform>(a->transform()), 2},
                            {core::Ref<core::Transform>(b->transform()), 3}};
    bool sawA = false, sawB = false;
    for (int i = 0; i < 200; ++i) {
        const core::Vector3 p = controller->GetRandomPosition();
        const float da = core::Vector3::Distance(p, {10, 0, 0}), db = core::Vector3::Distance(p, {-10, 0, 0});
        // The extra 0.0001 allows for float rounding at the rim.
        ASSERT_TRUE(da <= 2.0001f || db <= 3.0001f) << p.x << "," << p.z;
        sawA |= da <= 2.0001f;
        sawB |= db <= 3.0001f;
    }
    // Both outposts must turn up within the 200 draws; a pick stuck on one index would pass the
    // distance check but fail here.
    EXPECT_TRUE(sawA && sawB);
    // An outpost whose place is gone is never picked; with none left, the controller's place again.
    core::DestroyImmediate(a);
    for (int i = 0; i < 20; ++i)
        EXPECT_LE(core::Vector3::Distance(controller->GetRandomPosition(), {-10, 0, 0}), 3.0001f);
    // Both outposts are still in the list, but their transforms are gone. The result must
    // therefore depend on live places and not on the size of the list.
    core::DestroyImmediate(b);
    EXPECT_EQ(controller->GetRandomPosition(), core::Vector3(7, 0, 7));
}

TEST_F(HarnessTest, AgentsAskTheirControllerOnlyOnceTheWaitIsOver) {
    auto* ai = core::GameObject::Create("Agent")->AddComponent<TestAI>();
    Frames(1);
    // The first wait is drawn by now. These are assertions because the ticks below are scaled by
    // it, and a wait of zero would make them meaningless.
    ASSERT_GE(ai->m_WaitingTime, 1.0f);
    ASSERT_LE(ai->m_WaitingTime, 5.0f);
    // Without a controller it does nothing at all.
    ai->Tick(100);
    // Even a tick far beyond the wait leaves the clock at zero, so time spent without a controller
    // does not count towards the first request.
    EXPECT_EQ(ai->m_CurrentTime, 0.0f);

    int asked = 0;
    ai->onRefreshTarget = [&asked] {
        ++asked;
        return core::Vector3(1, 0, 2);
    };
    // The wait is copied first because the agent draws a new one when it asks.
    const float wait = ai->m_WaitingTime;
    ai->Tick(wait * 0.5f);
    EXPECT_EQ(asked, 0);
    // Half a wait plus a whole one passes the limit once. With a wait of 2 the clock goes to 1,
    // then to 3, and the agent asks a single time.
    ai->Tick(wait);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(ai->m_TargetPoint, core::Vector3(1, 0, 2));
    // The clock restarts from zero and drops the surplus half wait. The next wait comes from a
    // wider range, 4 to 40, than the first one.
    EXPECT_EQ(ai->m_CurrentTime, 0.0f);
    EXPECT_GE(ai->m_WaitingTime, 4.0f);
    EXPECT_LE(ai->m_WaitingTime, 40.0f);
}

TEST_F(HarnessTest, ControllerHandsItsPointsToItsAgents) {
    ASSERT_TRUE(DevtoolScenes::Open("TestController"));
    Frames(1);
    auto* controller = core::GameObject::Find("TestController")->GetComponent<TestController>();
    ASSERT_EQ(controller->outposts.size(), 3u);
    for (const auto& ai : controller->ais) {
        ASSERT_TRUE(ai);
        // Opening the scene and running one frame is enough for the controller to hand its
        // callback to each agent; without it an agent stands idle, as the test above shows.
        EXPECT_TRUE(static_cast<bool>(ai.Get()->onRefreshTarget));
    }
    // Each outpost's wire sphere: three circles on the debug layer, in the outposts' colour.
    render::DebugDraw::Clear();
    // Called directly after the layer is cleared, so the count covers one pass of this controller
    // and nothing drawn in earlier frames.
    controller->OnLateUpdate();
    const auto& lines = render::DebugDraw::lines();
    // Three outposts, three circles each, 48 segments a circle: 432 lines.
    ASSERT_EQ(lines.size(), 3u * 3u * 48u);
    const core::Vector3 first = controller->outposts[0].transform.Get()->position();
    // The first segment starts on the rim of the first sphere, so its distance from that outpost
    // is the radius.
    EXPECT_NEAR(core::Vector3::Distance(lines[0].from, first), controller->outposts[0].radius, 1e-4f);
    EXPECT_EQ(lines[0].color, TestController::kOutpostColor);
}

TEST_F(HarnessTest, TargetCircleAlwaysLiesInsideTheCurrentOne) {
    auto* ctrl = core::GameObject::Create("BattleCtrl")->AddComponent<BattleCtrl>();
    ctrl->length = 4;
    ctrl->lastLength = 10;
    ctrl->lastCenter = {3, 0, -2};
    for (int i = 0; i < 100; ++i) {
        ctrl->test();
        // One circle lies inside another when the distance between centres plus the inner radius
        // is at most the outer radius. With 4 and 10 the new centre may lie up to 6 away from the
        // old one, and 100 random draws probe that limit.
        EXPECT_LE(core::Vector3::Distance(ctrl->center, ctrl->lastCenter) + ctrl->length, ctrl->lastLength + 1e-4f);
        EXPECT_EQ(ctrl->center.y, 0.0f);
    }
}

TEST_F(HarnessTest, ShrinkSteps) {
    struct Case {
        const char* what;
        float lastLength;
        core::Vector3 center;
        float step;
        float wantLength;
        core::Vector3 wantCenter;
    };
    // The target radius is 4 and the current circle starts at the origin. In the first row the gap
    // between the radii is 6 and the centres are only 1 apart, so the centre can wait and 10
    // becomes 9.5. In the tight row the gap is 1.5 but the centres are 3 apart, so both change by
    // the step: radius 4.5, centre x 1. A step that would pass the target, such as 4.2 less 0.5,
    // lands on it exactly.
    const Case cases[] = {
        {"room to spare: only the radius", 10, {1, 0, 0}, 0.5f, 9.5f, {0, 0, 0}},
        {"step past the radii: snap", 4.2f, {0.1f, 0, 0}, 0.5f, 4, {0.1f, 0, 0}},
        {"step past the centres: snap", 5.5f, {1.4f, 0, 0}, 1.5f, 4, {1.4f, 0, 0}},
        {"tight: move and shrink", 5.5f, {3, 0, 0}, 1, 4.5f, {1, 0, 0}},
        {"stopped time: nothing moves", 5.5f, {3, 0, 0}, 0, 5.5f, {0, 0, 0}},
        {"same centre, stopped time", 4, {0, 0, 0}, 0, 4, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        // The controller is a bare object without a game object, so Step has to work from its own
        // fields alone.
        BattleCtrl ctrl;
        ctrl.length = 4;
        ctrl.lastLength = c.lastLength;
        ctrl.center = c.center;
        ctrl.Step(c.step);
        EXPECT_NEAR(ctrl.lastLength, c.wantLength, 1e-5f) << c.what;
        EXPECT_NEAR(core::Vector3::Distance(ctrl.lastCenter, c.wantCenter), 0.0f, 1e-5f) << c.what;
        // Equal centres have no direction between them, and normalising that zero distance could
        // spread NaN into the position.
        EXPECT_FALSE(std::isnan(ctrl.lastCenter.x)) << c.what;
    }
}

TEST_F(HarnessTest, ShrinkRoutineEndsWhenTheRadiiMeet) {
    auto* ctrl = core::GameObject::Create("BattleCtrl")->AddComponent<BattleCtrl>();
    ctrl->length = 4;
    ctrl->lastLength = 4.1f;
    ctrl->StartRoutine(ctrl->testing());
    Frames(40);
    // Exact equality holds because the last step snaps to the target radius, as the table above
    // requires; a mere approach would leave a remainder.
    EXPECT_EQ(ctrl->lastLength, 4.0f);
}

TEST_F(HarnessTest, PictureSizeIsLoggedAndANullSizeIsNotFitted) {
    core::GameObject* go = core::GameObject::Create("TestCode");
    // The transform is swapped first, which is what makes the cast to RectTransform further down
    // valid.
    go->ReplaceTransform<ui::RectTransform>();
    auto* image = go->AddComponent<ui::Image>();
    auto* code = go->AddComponent<TestCode>();
    auto* rect = static_cast<ui::RectTransform*>(go->transform());
    rect->SetSizeDelta({10, 10});
    // No sprite is set yet. The size is logged as zero, and the rect must keep its 10 by 10
    // because fitting would divide by that zero.
    code->LogTexture();
    EXPECT_EQ(Lines(LogLevel::Info).back(), "长：0，宽：0");
    EXPECT_EQ(rect->sizeDelta(), core::Vector2(10, 10));

    image->sprite = "UI/shop/金币1";
    // The size is read through this pointer on the next line, so a picture that fails to load must
    // end the test here.
    ASSERT_TRUE(image->spriteImage());
    const int w = image->spriteImage()->width(), h = image->spriteImage()->height();
    code->LogTexture();
    EXPECT_EQ(Lines(LogLevel::Info).back(), TestCode::SizeLine(w, h));
    const core::Vector2 fitted = rect->sizeDelta();
    // The longer side becomes 250 and the other follows the aspect ratio: a picture twice as wide
    // as high would end as 250 by 125.
    EXPECT_NEAR(std::max(fitted.x, fitted.y), 250.0f, 0.01f);
    EXPECT_NEAR(fitted.x / fitted.y, static_cast<float>(w) / static_cast<float>(h), 0.01f);
}

TEST_F(HarnessTest, LoggingMethods) {
    auto* code = core::GameObject::Create("TestCode")->AddComponent<TestCode>();
    code->i = 3.7f;
    code->test1();
    code->dic = {{"x", 5}, {"y", -1}, {"z", 2.5f}};
    code->test2();
    // The integer line truncates, so 3.7 gives 3 and not 4. The dictionary is listed by rising
    // value whatever the order of its keys: -1, 2.5, 5.
    const std::vector<std::string> want = {"i / 1 3.7", "int i 3", "y   -1", "z   2.5", "x   5"};
    EXPECT_EQ(Lines(LogLevel::Info), want);

    auto* sorter = core::GameObject::Create("TestCode01")->AddComponent<TestCode01>();
    sorter->SotrDic();
    // This sort runs the other way, from the highest value down, and writes to the error level,
    // which keeps it apart from the info lines checked above.
    const std::vector<std::string> sorted = {"a:50", "d:22", "e:18", "b:13", "c:4"};
    EXPECT_EQ(Lines(LogLevel::Error), sorted);
}

TEST_F(HarnessTest, RandomPositionIsDrawnAndLogged) {
    auto* code = core::GameObject::Create("TestCode")->AddComponent<TestCode>();
    code->testCode();
    EXPECT_LE(std::abs(code->lastPoint.x), 40.0f);
    EXPECT_LE(std::abs(code->lastPoint.z), 40.0f);
    EXPECT_EQ(Lines(LogLevel::Info).size(), 1u);
}

TEST_F(HarnessTest, SeeThroughKeepsTheColour) {
    core::GameObject* go = core::GameObject::Create("TestCode01");
    auto* circle = go->AddComponent<render::CircleRenderer>();
    circle->color = core::Color(0.8f, 0.2f, 0.1f, 1);
    go->AddComponent<TestCode01>();
    Frames(1);
    // Only the alpha drops, to 0.1. Red, green and blue must come through unchanged.
    EXPECT_EQ(circle->color, core::Color(0.8f, 0.2f, 0.1f, 0.1f));
}

TEST_F(HarnessTest, TemplateNamesTypedIntoThePageStayPlain) {
    auto* page = core::GameObject::Create("Page")->AddComponent<AssetBundleFramework::AssetbundleLoadTest>();
    // A null message means that nothing may be logged: an empty name is passed over in silence,
    // while a name with path parts is refused aloud. Only a plain name gets the folder and the
    // extension added.
    const std::pair<const char*, const char*> cases[] = {
        {"", nullptr},
        {"../../scenes/0", "prefabName refused: \"../../scenes/0\""},
        {"a/b", "prefabName refused: \"a/b\""},
        {"book_01", "prefabName  is Prefabs/book_01.prefab"},
    };
    for (const auto& [name, said] : cases) {
        // Cleared for each name, so a message left by the previous one cannot satisfy the check.
        logs.clear();
        page->prefabName = name;
        page->LoadPrefab();
        if (!said) {
            EXPECT_TRUE(logs.empty()) << name;
            continue;
        }
        EXPECT_TRUE(Logged(said)) << name;
    }
    logs.clear();
    page->LoadTxt();
    ASSERT_FALSE(Lines(LogLevel::Info).empty());
    EXPECT_EQ(Lines(LogLevel::Info).back().rfind("txt is ", 0), 0u);
}

TEST_F(HarnessTest, CounterStepsToElevenAndStops) {
    core::GameObject* go = core::GameObject::Create("TestQv");
    go->ReplaceTransform<ui::RectTransform>();
    auto* label = go->AddComponent<ui::Text>();
    auto* counter = go->AddComponent<TestQv>();
    counter->txt = label;
    // There are far more ticks than counts, so the checks below also show that the counter stays
    // at 11 and does not run on.
    for (int i = 0; i < 40; ++i) counter->Tick(0.4f);
    EXPECT_EQ(counter->id, 11);
    EXPECT_EQ(label->text, "11");
    // An empty list of steps keeps the last one rather than picking from nothing.
    TestQv bare;
    bare.fl.clear();
    // This counter has no label either, so ticking must work without one. Each 0.1 tick counts
    // once, which gives 3.
    for (int i = 0; i < 3; ++i) bare.Tick(0.1f);
    EXPECT_EQ(bare.id, 3);
}

TEST(TestScrollRule, DriftsDownAndWrapsAtTheBottom) {
    struct Case {
        float from, dt, want;
    };
    // The position falls by 0.05 a second: 0.5 after 2 seconds is 0.4. At or below zero it first
    // returns to the top and then drifts, so 0 after 1 second gives 0.95 and -0.2 with no time
    // gives 1.
    const Case cases[] = {{1, 1, 0.95f}, {0.5f, 2, 0.4f}, {0, 1, 0.95f}, {-0.2f, 0, 1}, {0.01f, 0, 0.01f}};
    for (const Case& c : cases) EXPECT_NEAR(TestScroll::Next(c.from, c.dt), c.want, 1e-6f) << c.from;
}

TEST_F(HarnessTest, ScrollStopsAtTheFirstPress) {
    ASSERT_TRUE(DevtoolScenes::Open("TestScroll"));
    Frames(1);
    auto* view = core::GameObject::Find("ScrollView")->GetComponent<ui::ScrollRect>();
    ASSERT_NE(view, nullptr);
    Frames(30);
    // Taken before the press as the place where the list should stay.
    const float moved = view->verticalNormalizedPosition();
    EXPECT_LT(moved, 1.0f);
    EXPECT_TRUE(TestScroll::isMove);
    // A press anywhere on the list.
    input::Input::QueueMouseButton(0, true, {640, 360});
    Frames(1);
    input::Input::QueueMouseButton(0, false, {640, 360});
    Frames(10);
    EXPECT_FALSE(TestScroll::isMove);
    // At 0.05 a second and 30 frames a second, the eleven frames since would move a drifting list
    // by about 0.018, more than the 0.01 allowed here.
    EXPECT_NEAR(view->verticalNormalizedPosition(), moved, 0.01f);
}

TEST_F(HarnessTest, RangeCircleNeedsItsFrame) {
    auto* line = core::GameObject::Create("Tank")->AddComponent<TankDebugLine>();
    Frames(2);
    // With m_Transform unset the component reports the problem and draws nothing, instead of
    // dereferencing null.
    EXPECT_TRUE(Logged("Transform is NULL."));
    EXPECT_TRUE(render::DebugDraw::lines().empty());
    (void)line;
}

TEST_F(HarnessTest, RangeCircleTakesTheTanksShootingRange) {
    core::GameObject* view = core::GameObject::Create("Tank");
    view->transform()->SetPosition({2, 0, 1});
    GameEntity* tank = game().CreateEntity();
    tank->AddShootRange(7.5f);
    EntityLinkExtension::LinkEntity(core::Ref<core::GameObject>(view), tank);
    auto* line = view->AddComponent<TankDebugLine>();
    // The link and the frame are both in place before the first frame runs: the radius comes from
    // the linked entity, the centre from this transform.
    line->m_Transform = view->transform();
    Frames(1);
    EXPECT_EQ(line->m_Radius, 7.5f);
    const auto corners = TankDebugLine::Corners(*view->transform(), 7.5f, 0.1f);
    // A full turn of about 6.283 divided by steps of 0.1 is 62.83, rounded up to 63 corners.
    EXPECT_EQ(corners.size(), 63u);
    for (const core::Vector3& c : corners) EXPECT_NEAR(core::Vector3::Distance(c, {2, 0, 1}), 7.5f, 1e-4f);
    // A step of 0 or less draws at the smallest step rather than forever.
    EXPECT_EQ(TankDebugLine::Corners(*view->transform(), 1, 0).size(),
              static_cast<std::size_t>(std::ceil(TankDebugLine::kTwoPi / TankDebugLine::kMinTheta)));
}

TEST_F(HarnessTest, DummyShowsItsOwnHealthOnly) {
    core::GameObject* wood = core::GameObject::Create("Wood");
    wood->transform()->SetPosition({1, 0, 2});
    core::GameObject* sliderGo = core::GameObject::Create("Slider");
    sliderGo->ReplaceTransform<ui::RectTransform>();
    auto* slider = sliderGo->AddComponent<ui::Slider>();
    // Starting full makes an unwanted change by another entity visible below.
    slider->SetValue(1);
    auto* dummy = wood->AddComponent<TestwoodCtrl>();
    dummy->healthSlider = slider;
    Frames(1);
    // The dummy makes its own entity, already there after one frame, and takes the position from
    // its transform.
    GameEntity* e = dummy->entity();
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->iD().ID, 1000);
    EXPECT_EQ(e->health().Health, 1000.0f);
    EXPECT_EQ(e->currentHealth().currentHealth, 1000.0f);
    EXPECT_EQ(e->viewAsset().assetName, "wood");
    EXPECT_EQ(e->position().position, core::Vector3(1, 0, 2));
    EXPECT_EQ(EntityLinkExtension::FindEntity(core::Ref<core::GameObject>(wood)), e);

    GameEntity* other = InfoTank(1001);
    other->ReplaceCurrentHealth(1);
    // The other tank's health event must not reach this slider, although its ID differs by only
    // one.
    EXPECT_EQ(slider->value(), 1.0f);
    e->ReplaceCurrentHealth(250);
    // The fill is current over maximum health: 250 of 1000 is 0.25. The next check covers a
    // maximum of zero, which gives 0 instead of a division.
    EXPECT_FLOAT_EQ(slider->value(), 0.25f);
    EXPECT_EQ(TestwoodCtrl::Fill(5, 0), 0.0f);
}

TEST_F(HarnessTest, MenuCallsMethodsRoutinesAndArguments) {
    ASSERT_TRUE(DevtoolScenes::Open("BattleCtrl"));
    Frames(1);
    auto* menu = core::GameObject::Find("DevtoolMenu")->GetComponent<DevtoolMenu>();
    auto* ctrl = core::GameObject::Find("BattleCtrl")->GetComponent<BattleCtrl>();
    ASSERT_TRUE(menu && ctrl);
    ASSERT_TRUE(menu->Call(0));  // test
    EXPECT_GT(core::Vector3::Distance(ctrl->center, {}), 0.0f);
    ASSERT_TRUE(menu->Call(1));  // testing
    // Read after the routine has been started, so the drop must come from the frames that follow
    // and not from the call itself.
    const float before = ctrl->lastLength;
    Frames(12);
    EXPECT_LT(ctrl->lastLength, before);
    ASSERT_TRUE(menu->Call(2));  // resettt
    EXPECT_EQ(ctrl->center, core::Vector3());
    // The scene lists three methods, so this one lands at index 3. A listed name that nothing
    // answers to must fail with an error, and an index beyond the list must be refused too.
    menu->methods.push_back("nothing");
    EXPECT_FALSE(menu->Call(3));
    EXPECT_TRUE(ErrorContains("nothing on \"BattleCtrl\" answers to \"nothing\""));
    EXPECT_FALSE(menu->Call(9));
}

TEST_F(HarnessTest, LoadExampleOpensTheNamedScene) {
    ASSERT_TRUE(DevtoolScenes::Open("LoadExamples"));
    Frames(1);
    auto* menu = core::GameObject::Find("DevtoolMenu")->GetComponent<DevtoolMenu>();
    ASSERT_TRUE(menu->Call(0));  // LoadExample:scene1
    Frames(1);
    // The part after the colon is passed as the scene name. "Marker" shows that scene1 is loaded,
    // and the old harness must be gone. The menu pointer is not used again, since its scene has
    // been replaced.
    EXPECT_NE(core::GameObject::Find("Marker"), nullptr);
    EXPECT_EQ(core::GameObject::Find("LoadExamples"), nullptr);
}

}  // namespace
