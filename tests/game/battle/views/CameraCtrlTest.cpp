// The camera rig: the fly-in once and for the player only, the follow, the rise per level and the
// dash shake; and the pan and zoom camera.
#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "game/battle/BattleFixture.h"
#include "game/battle/systems/MoveCameraSystem.h"
#include "game/battle/views/CameraCtrl.h"
#include "game/battle/views/CameraMove.h"
#include "game/frame/FPSCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"

namespace {

class CameraCtrlTest : public battle_test::BattleTest {
protected:
    CameraCtrlTest() {
        tweens = std::make_unique<tween::TweenEngine>(*engine);
        FPSCtrl::ResetForTests();
        list.Emplace<MoveCameraSystem>(Contexts::sharedInstance());
        list.Emplace<MoveYCameraSystem>(Contexts::sharedInstance());
    }
    ~CameraCtrlTest() override {
        for (auto& [group, id] : watches) group->OnEntityUpdated().Unsubscribe(id);
        engine->DestroyAllObjects();
        tweens.reset();
    }
    // Counts the updates of `tank` in Tank + Position until the test ends.
    void CountAnnouncements(GameEntity* tank, int& count) {
        ecs::Group& group = game().GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::Position()}));
        watches.emplace_back(&group, group.OnEntityUpdated().Subscribe([tank, &count](auto&, ecs::Entity* e, int, auto*,
                                                                                      auto*) { count += e == tank; }));
    }
    // The rig as the arena scenes carry it, started by one frame.
    void MakeRig(core::Vector3 placed = {4, 30, -20}) {
        core::GameObject* root = core::GameObject::Create("CameraRig");
        root->transform()->SetPosition(placed);
        child = core::GameObject::Create("Main Camera", root->transform())->transform();
        rig = root->AddComponent<CameraCtrl>();
        Frames(1);
    }
    GameEntity* MakeCameraEntity() {
        GameEntity* camera = game().CreateEntity();
        camera->isCamera(true);
        camera->AddCameraDistance(22.0f, 0.0f);
        camera->AddCameraPositionChangeValue(0.0f);
        return camera;
    }
    GameEntity* MakeTank(int id, core::Vector3 at, int level = 1) {
        GameEntity* tank = game().CreateEntity();
        tank->isTank(true);
        tank->AddID(id);
        tank->AddLevel(level);
        tank->ReplaceLevel(level);  // as a new tank's stats are written: added, then replaced
        tank->AddPosition(at);
        return tank;
    }
    [[nodiscard]] core::Vector3 RigAt() const { return rig->transform()->position(); }
    // Frames with the system list run in each, as the runner does.
    void Play(int frames) {
        for (int i = 0; i < frames; ++i) {
            Frames(1);
            list.Execute();
        }
    }

    std::unique_ptr<tween::TweenEngine> tweens;
    ecs::Feature list{"list"};
    CameraCtrl* rig = nullptr;
    core::Transform* child = nullptr;
    std::vector<std::pair<ecs::Group*, ecs::HandlerId>> watches;
};

TEST_F(CameraCtrlTest, TheFlyInStartsOnlyForThePlayersTankAndOnlyOnce) {
    MakeRig();
    EXPECT_EQ(RigAt(), CameraCtrl::kStartPos);  // outside the tutorial the rig starts high
    EXPECT_EQ(rig->TargetPos, CameraCtrl::kStartPos);

    MakeTank(101, {30, 0, 30});  // a computer tank first: no fly-in
    EXPECT_FALSE(rig->isCameraMoveInit);
    EXPECT_EQ(rig->TargetPos, CameraCtrl::kStartPos);

    GameEntity* player = MakeTank(MyInfoData::ID, {10, 0, 5});
    EXPECT_TRUE(rig->isCameraMoveInit);
    EXPECT_EQ(rig->TargetPos, core::Vector3(10, 15, -4));
    EXPECT_EQ(rig->moveYDirection, (CameraCtrl::kStartPos - core::Vector3(10, 0, 5)).Normalized());

    // A computer tank arriving during the flight neither cancels nor restarts it.
    MakeTank(102, {-30, 0, 30});
    Frames(45);
    EXPECT_TRUE(rig->isCameraMoveInit);
    EXPECT_LT(RigAt().y, CameraCtrl::kStartPos.y);
    Frames(47);  // past 3 s: the flight is over and the rig sits on the target
    EXPECT_FALSE(rig->isCameraMoveInit);
    EXPECT_NEAR(core::Vector3::Distance(RigAt(), {10, 15, -4}), 0.0f, 1e-3f);

    // The player's tank rebuilt (a restart): no second fly-in.
    player->isDestroy(true);
    game().DestroyEntity(player);
    MakeTank(MyInfoData::ID, {-20, 0, -20});
    EXPECT_FALSE(rig->isCameraMoveInit);
    EXPECT_EQ(rig->TargetPos, core::Vector3(10, 15, -4));
}

TEST_F(CameraCtrlTest, DuringTheFlightEveryTankReAnnouncesItsPosition) {
    MakeRig();
    GameEntity* ai = MakeTank(101, {30, 0, 30});
    MakeTank(MyInfoData::ID, {10, 0, 5});
    int announced = 0;
    CountAnnouncements(ai, announced);
    Frames(3);
    EXPECT_EQ(announced, 3);
}

TEST_F(CameraCtrlTest, TheTutorialKeepsThePlacedRigAndBlocksTheFlyIn) {
    GlobalPersistanceData::isGuidance = true;
    MakeRig({0, 14, -19});
    EXPECT_EQ(RigAt(), core::Vector3(0, 14, -19));
    EXPECT_TRUE(rig->isGuid);
    GameEntity* player = MakeTank(MyInfoData::ID, {0, 0, 0});
    EXPECT_FALSE(rig->isCameraMoveInit);
    // The tutorial over: the rig follows from where it is, with no flight.
    GlobalPersistanceData::isGuidance = false;
    MakeCameraEntity();
    Play(1);
    player->ReplacePosition({6, 0, 6});  // the player drives on
    Play(2);
    EXPECT_FALSE(rig->isCameraMoveInit);
    EXPECT_NE(RigAt(), core::Vector3(0, 14, -19));
}

TEST_F(CameraCtrlTest, TheRigFollowsAFifthOfTheWayAFrameAndSnapsWhenClose) {
    MakeRig();
    GameEntity* player = MakeTank(MyInfoData::ID, {5, 0, 5});
    tweens->KillAll();  // the flight set aside: only the follow is looked at here
    rig->isCameraMoveInit = false;
    GameEntity* camera = MakeCameraEntity();
    camera->AddPosition({0, 0, 0});
    camera->ReplacePosition({5, 0, 5});  // an update: the target is the follow point plus dis
    EXPECT_EQ(rig->TargetPos, core::Vector3(5, 15, -4));

    int announced = 0;
    CountAnnouncements(player, announced);
    const core::Vector3 before = RigAt();
    Frames(1);
    EXPECT_NEAR(core::Vector3::Distance(RigAt(), before + (rig->TargetPos - before) * 0.2f), 0.0f, 1e-4f);
    EXPECT_EQ(announced, 1);  // away from the target the player's tank is re-announced

    // Within 0.01 the rig takes its target; sitting on it, nothing is moved or announced.
    rig->transform()->SetPosition(rig->TargetPos + core::Vector3(0.005f, 0, 0));
    Frames(1);
    EXPECT_EQ(RigAt(), rig->TargetPos);
    announced = 0;
    Frames(2);
    EXPECT_EQ(RigAt(), rig->TargetPos);
    EXPECT_EQ(announced, 0);
}

TEST_F(CameraCtrlTest, TheDistanceShiftsTheTargetAlongTheFlyInDirection) {
    MakeRig();
    MakeTank(MyInfoData::ID, {0, 0, 0});
    GameEntity* camera = MakeCameraEntity();
    rig->TargetPos = {0, 15, -9};
    camera->ReplaceCameraDistance(20.0f, 3.0f);
    const core::Vector3 expected = core::Vector3(0, 15, -9) + rig->moveYDirection * (20.0f + 3.0f - 15.0f);
    EXPECT_NEAR(core::Vector3::Distance(rig->TargetPos, expected), 0.0f, 1e-4f);
}

TEST_F(CameraCtrlTest, TheOffsetRisesByALevelStepUpTo23Point05AndLevelOneResetsIt) {
    MakeRig();
    MakeCameraEntity();
    GameEntity* player = MakeTank(MyInfoData::ID, {0, 0, 0});
    GameEntity* ai = MakeTank(101, {20, 0, 0});
    list.Execute();
    EXPECT_FLOAT_EQ(rig->dis.y, 15.0f);

    struct Step {
        GameEntity* tank;
        int level;
        float disY;
    };
    const Step steps[] = {
        {player, 2, 16.15f},  {player, 3, 17.3f},  {ai, 9, 17.3f},  // a computer tank's level moves nothing
        {player, 3, 18.45f},                                        // a replace with the same level rises too
        {player, 4, 19.6f},   {player, 5, 20.75f}, {player, 6, 21.9f},
        {player, 7, 23.05f},  {player, 8, 23.05f},  // stops past 23, at 23.05
        {player, 20, 23.05f}, {player, 1, 15.0f},   // a rebuilt tank at level 1
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(testing::Message() << "tank " << s.tank->iD().ID << " level " << s.level);
        s.tank->ReplaceLevel(s.level);
        list.Execute();
        EXPECT_NEAR(rig->dis.y, s.disY, 1e-4f);
        EXPECT_FLOAT_EQ(rig->dis.x, 0.0f);
        EXPECT_FLOAT_EQ(rig->dis.z, -9.0f);
    }
}

TEST_F(CameraCtrlTest, ThePlayersDashShakesTheCameraAndPutsItBackWithDepthZero) {
    MakeRig();
    child->SetLocalPosition({0.5f, 0.25f, 3.0f});
    GameEntity* ai = MakeTank(101, {20, 0, 0});
    ai->AddCharging(1.0f, 2.0f);
    Frames(10);
    EXPECT_EQ(child->localPosition(), core::Vector3(0.5f, 0.25f, 3.0f));  // a computer tank's dash: still

    GameEntity* player = MakeTank(MyInfoData::ID, {0, 0, 0});
    player->AddCharging(1.0f, 2.0f);
    Frames(5);
    EXPECT_NE(child->localPosition(), core::Vector3(0.5f, 0.25f, 3.0f));
    // A second dash during the shake starts it again from the same rest.
    player->RemoveCharging();
    player->AddCharging(1.0f, 2.0f);
    Frames(40);
    EXPECT_EQ(child->localPosition(), core::Vector3(0.5f, 0.25f, 0.0f));
}

TEST_F(CameraCtrlTest, SetTargetPosStepsAlongTheFlyInDirection) {
    MakeRig();
    MakeTank(MyInfoData::ID, {0, 0, 0});
    rig->value = 2.0f;
    const core::Vector3 before = rig->TargetPos;
    rig->setTargetPos();
    EXPECT_NEAR(core::Vector3::Distance(rig->TargetPos, before + rig->moveYDirection * 2.0f), 0.0f, 1e-5f);
}

class CameraMoveTest : public battle_test::BattleTest {
protected:
    CameraMoveTest() {
        input::Input::Reset();
        inputHandler = input::Input::Attach(*engine);
        core::GameObject* go = core::GameObject::Create("PanCamera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition({0, 20, 0});
        go->transform()->SetRotation(core::Quaternion::Euler(90, 0, 0));
        go->AddComponent<render::Camera>();
        mover = go->AddComponent<CameraMove>();
    }
    ~CameraMoveTest() override {
        engine->RemovePhaseHandler(inputHandler);
        input::Input::Reset();
    }
    void Touch(int finger, input::TouchPhase phase, core::Vector2 at) { input::Input::QueueTouch(finger, phase, at); }

    core::Engine::HandlerId inputHandler = 0;
    CameraMove* mover = nullptr;
};

TEST_F(CameraMoveTest, OneFingerPansWithinTheBoundsAndTwoFingersZoom) {
    Frames(1);
    const core::Vector3 start = mover->cameraOffset();
    Touch(1, input::TouchPhase::Began, {600, 300});
    Frames(1);
    Touch(1, input::TouchPhase::Moved, {700, 300});
    Frames(1);
    EXPECT_NE(mover->cameraOffset().x, start.x);
    EXPECT_FLOAT_EQ(mover->cameraOffset().y, start.y);

    for (int i = 0; i < 200; ++i) {  // far past the edge: held at xMin or xMax
        Touch(1, input::TouchPhase::Moved, {i % 2 ? 1200.0f : 100.0f, 300});
        Frames(1);
    }
    EXPECT_LE(std::abs(mover->cameraOffset().x), 100.0f);
    Touch(1, input::TouchPhase::Ended, {100, 300});
    Frames(1);

    // A pinch that opens brings the camera closer, never nearer than minDistance.
    Touch(1, input::TouchPhase::Began, {600, 360});
    Touch(2, input::TouchPhase::Began, {680, 360});
    Frames(1);
    for (int i = 1; i <= 30; ++i) {
        Touch(1, input::TouchPhase::Moved, {600.0f - 20.0f * i, 360});
        Touch(2, input::TouchPhase::Moved, {680.0f + 20.0f * i, 360});
        Frames(1);
    }
    EXPECT_LT(mover->distance, 10.0f);
    EXPECT_GE(mover->distance, mover->minDistance);
}

}  // namespace
