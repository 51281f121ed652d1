// The camera entity's follow point and distance from the player's tank, and the spin of flagged views.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "game/battle/BattleFixture.h"
#include "game/battle/systems/MoveCameraSystem.h"
#include "game/battle/systems/RotateSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace {

// Each test builds a camera entity and one or more tanks, replaces a component on a tank, runs the
// list once and reads the camera. Nothing calls the two systems directly: the changed components
// of the tank are their input, and the camera's components are their output. Subscriptions made on
// the way are kept in `watches`, so that the destructor can take them off again.
class CameraSystemsTest : public battle_test::BattleTest {
protected:
    CameraSystemsTest() {
        list.Emplace<MoveCameraSystem>(Contexts::sharedInstance());
        list.Emplace<MoveYCameraSystem>(Contexts::sharedInstance());
    }
    // No Position is given, so a test can tell from `hasPosition()` whether a follow point was
    // ever copied. The distance starts at 22, which is also what level 1 yields with the shipped
    // row.
    GameEntity* MakeCamera() {
        GameEntity* camera = game().CreateEntity();
        camera->isCamera(true);
        camera->AddCameraDistance(22.0f, 0.0f);
        camera->AddCameraPositionChangeValue(0.0f);
        return camera;
    }
    GameEntity* MakeTank(int id, int level, core::Vector3 at = {3, 0, 4}) {
        GameEntity* tank = game().CreateEntity();
        tank->isTank(true);
        tank->AddID(id);
        tank->AddPosition(at);
        tank->AddLevel(level);
        return tank;
    }
    ~CameraSystemsTest() override {
        // The callbacks hold references to locals of the test body, and those are gone by the time
        // the fixture is destroyed. They must come off here, before the base fixture's destructor
        // runs and can touch entities again.
        for (auto& [group, id] : watches) group->OnEntityUpdated().Unsubscribe(id);
    }
    // Calls `fn` on every update of the group's entities until the test ends.
    void Watch(const ecs::Matcher& matcher, std::function<void()> fn) {
        ecs::Group& group = game().GetGroup(matcher);
        watches.emplace_back(&group,
                             group.OnEntityUpdated().Subscribe([fn](auto&, auto*, int, auto*, auto*) { fn(); }));
    }
    // Records, in order, which camera component each replace announced.
    void Journal(std::vector<std::string>& out) {
        // Two groups are watched because an update event does not say by itself which component it
        // was for. Each matcher pairs the camera flag with one value component, so a replace of
        // that component is heard through its own group only.
        Watch(GameMatcher::AllOf({GameMatcher::Camera(), GameMatcher::CameraPositionChangeValue()}),
              [&out] { out.push_back("change"); });
        Watch(GameMatcher::AllOf({GameMatcher::Camera(), GameMatcher::CameraDistance()}),
              [&out] { out.push_back("distance"); });
    }

    std::vector<std::pair<ecs::Group*, ecs::HandlerId>> watches;

    ecs::Feature list{"list"};
};

TEST_F(CameraSystemsTest, TheDistanceIsMinPlusLevelLessOneWithinTheRowsBounds) {
    struct Case {
        int level;
        float minValue, maxValue, distance;
    };
    const Case cases[] = {
        {1, 22, 40, 22},   // level 1: the minimum, change 0
        {2, 22, 40, 23},   // one more a level
        {18, 22, 40, 39},  //
        {19, 22, 40, 40},  // reaches the maximum
        {30, 22, 40, 40},  // and stays there
        {0, 22, 40, 22},   // below level 1: held at the minimum
        {4, 10, 8, 10},    // a row with its bounds crossed: the minimum is applied last and wins
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " in [" << c.minValue << ", " << c.maxValue << "]");
        // Level 0 gives 22 + 0 - 1 = 21, which is raised to 22. The crossed row gives 10 + 4 - 1 =
        // 13, cut to 8 by the maximum and then raised to 10. With the bounds applied the other way
        // round it would end at 8.
        EXPECT_FLOAT_EQ(MoveYCameraSystem::DistanceFor(c.level, c.minValue, c.maxValue), c.distance);
    }
}

TEST_F(CameraSystemsTest, ThePlayersLevelWritesTheChangeValueAndThenTheDistanceKeepingTheExtra) {
    GameEntity* camera = MakeCamera();
    camera->ReplaceCameraDistance(22.0f, 4.0f);  // a view crate's bonus
    GameEntity* tank = MakeTank(MyInfoData::ID, 1);
    // This run uses up the changes left by creating the tank, before the journal starts to listen.
    list.Execute();
    std::vector<std::string> journal;
    Journal(journal);

    struct Step {
        int level;
        float change, distance;
    };
    // The shipped row: minValue 22, maxValue 40.
    const Step steps[] = {{5, 4, 26}, {5, 4, 26}, {19, 18, 40}, {25, 18, 40}, {1, 0, 22}};
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "level " << s.level);
        journal.clear();
        tank->ReplaceLevel(s.level);
        list.Execute();
        // A replace with the same level writes both again, in this order.
        EXPECT_EQ(journal, (std::vector<std::string>{"change", "distance"}));
        EXPECT_FLOAT_EQ(camera->cameraPositionChangeValue().changeValue, s.change);
        EXPECT_FLOAT_EQ(camera->cameraDistance().value, s.distance);
        EXPECT_FLOAT_EQ(camera->cameraDistance().extraValue, 4.0f);
    }
}

TEST_F(CameraSystemsTest, OnlyThePlayersTankMovesTheCameraAndASameValueReplaceCounts) {
    GameEntity* camera = MakeCamera();
    GameEntity* tank = MakeTank(MyInfoData::ID, 1, {3, 0, 4});
    GameEntity* ai = MakeTank(101, 1, {50, 0, 50});
    list.Execute();
    // The first copy adds the camera's Position.
    ASSERT_TRUE(camera->hasPosition());
    EXPECT_EQ(camera->position().position, core::Vector3(3, 0, 4));

    int moves = 0;
    // Subscribed only after the first run, since the camera enters this group when its Position is
    // added. From here on each count is one rewrite of an existing Position.
    Watch(GameMatcher::AllOf({GameMatcher::Camera(), GameMatcher::Position()}), [&moves] { ++moves; });
    tank->ReplacePosition(tank->position().position);  // re-announced unchanged
    list.Execute();
    EXPECT_EQ(moves, 1);

    // Both triggers are pulled on the computer tank. Had its level been used, the distance would
    // read 22 + 8 = 30.
    ai->ReplacePosition({60, 0, 60});
    ai->ReplaceLevel(9);
    list.Execute();
    EXPECT_EQ(moves, 1);
    EXPECT_EQ(camera->position().position, core::Vector3(3, 0, 4));
    EXPECT_FLOAT_EQ(camera->cameraDistance().value, 22.0f);

    tank->ReplacePosition({-7, 0, 2});
    list.Execute();
    EXPECT_EQ(camera->position().position, core::Vector3(-7, 0, 2));
}

TEST_F(CameraSystemsTest, WithSeveralCamerasTheLastIsWrittenAndWithNoneNothingChanges) {
    GameEntity* tank = MakeTank(MyInfoData::ID, 3);
    list.Execute();  // no camera entity, as in tower defence: nothing to write, nothing fails
    EXPECT_TRUE(errors().empty());

    GameEntity* first = MakeCamera();
    GameEntity* last = MakeCamera();
    // The run without a camera has already used up the tank's creation. Level and position must be
    // replaced again, though with the same values, or the new cameras would see no change to react
    // to.
    tank->ReplaceLevel(3);
    tank->ReplacePosition(tank->position().position);
    list.Execute();
    EXPECT_FALSE(first->hasPosition());
    EXPECT_FLOAT_EQ(first->cameraDistance().value, 22.0f);
    ASSERT_TRUE(last->hasPosition());
    // Level 3 gives 22 + 2 = 24, with a change value of 2.
    EXPECT_FLOAT_EQ(last->cameraDistance().value, 24.0f);
    EXPECT_FLOAT_EQ(last->cameraPositionChangeValue().changeValue, 2.0f);
}

TEST_F(CameraSystemsTest, AnUnreadableCameraRowKeepsTheDistanceWithOneReport) {
    // Text that is not a number makes the row unreadable. The edit has to come before
    // `UseTables()`, which puts the changed tables in use.
    tables->_CameraConfigure.back().maxValue = "far";
    UseTables();
    GameEntity* camera = MakeCamera();
    GameEntity* tank = MakeTank(MyInfoData::ID, 6);
    list.Execute();
    tank->ReplaceLevel(7);
    list.Execute();
    EXPECT_FLOAT_EQ(camera->cameraDistance().value, 22.0f);
    int reports = 0;
    // Each matching line adds 1, as a bool converts to 0 or 1. Two levels were handled with the
    // bad row, yet one report is expected.
    for (const std::string& line : errors()) reports += line.find("_CameraConfigure") != std::string::npos;
    EXPECT_EQ(reports, 1);
    EXPECT_TRUE(camera->hasPosition());  // the follow point does not need the row
}

class RotateSystemTest : public battle_test::BattleTest {
protected:
    RotateSystemTest() { list.Emplace<RotateSystem>(Contexts::sharedInstance()); }
    GameEntity* MakeCoin(bool canRotate, float speed) {
        GameEntity* coin = game().CreateEntity();
        core::GameObject* view = core::GameObject::Create("coin");
        coin->AddViewObject(core::Ref<core::GameObject>(view));
        coin->AddCanRotate(canRotate);
        coin->AddRotateSpeed(speed);
        return coin;
    }
    static float Yaw(GameEntity* e) { return e->viewObject().viewObject.Get()->transform()->eulerAngles().y; }
    // Frames of the given length, the list run once in each.
    void Run(int frames, float seconds) {
        for (int i = 0; i < frames; ++i) {
            // The list takes no time argument, so the frame length reaches the system only through
            // the engine. The frame therefore has to run before the list.
            engine->RunFrame(seconds);
            list.Execute();
        }
    }

    ecs::Feature list{"list"};
};

TEST_F(RotateSystemTest, AFlaggedViewSpinsInDegreesPerSecondWhateverTheFrameRate) {
    list.Initialize();
    GameEntity* coin = MakeCoin(true, 30.0f);
    GameEntity* still = MakeCoin(false, 30.0f);
    // At 30 degrees per second, 30 frames of 1/30 s turn the view by 1 degree each. The next run
    // takes 60 frames of half a degree, for the same 30 degrees.
    Run(30, 1.0f / 30.0f);
    EXPECT_NEAR(Yaw(coin), 30.0f, 0.01f);
    Run(60, 1.0f / 60.0f);  // another second at twice the rate
    EXPECT_NEAR(Yaw(coin), 60.0f, 0.01f);
    Run(300, 1.0f / 30.0f);  // 12 s in all: one whole turn
    const float yaw = Yaw(coin);
    // After a whole turn the angle may read just above 0 or just below 360. Taking the shorter way
    // to a full turn accepts both, so 359.98 counts as 0.02 off.
    EXPECT_NEAR(std::min(yaw, 360.0f - yaw), 0.0f, 0.05f);
    EXPECT_NEAR(Yaw(still), 0.0f, 1e-4f);
}

TEST_F(RotateSystemTest, AnEntityWhoseViewIsGoneOrWithoutSpeedIsLeftAlone) {
    list.Initialize();
    GameEntity* gone = MakeCoin(true, 30.0f);
    // The entity keeps its view component while the object behind it is destroyed, so the system
    // meets a reference that leads nowhere.
    core::DestroyImmediate(gone->viewObject().viewObject.Get());
    GameEntity* noSpeed = game().CreateEntity();
    noSpeed->AddViewObject(core::Ref<core::GameObject>(core::GameObject::Create("bare")));
    noSpeed->AddCanRotate(true);
    Run(3, 1.0f / 30.0f);
    EXPECT_NEAR(Yaw(noSpeed), 0.0f, 1e-4f);
    EXPECT_TRUE(errors().empty());
}

}  // namespace
