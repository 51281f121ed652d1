// The steering of the player's tank: heading, speed, the position taken from the body before it
// moves along the tank view's forward, the tanks that must not move, the body put back on the
// ground, and a wall stopping the body. Views and bodies are plain objects here.
#include <gtest/gtest.h>

#include <memory>

#include "game/battle/BattleFixture.h"
#include "game/battle/systems/JoystickMoveSystem.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

namespace {

using core::Quaternion;
using core::Vector2;
using core::Vector3;

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance) << "x of " << actual;
    EXPECT_NEAR(actual.y, expected.y, tolerance) << "y of " << actual;
    EXPECT_NEAR(actual.z, expected.z, tolerance) << "z of " << actual;
}

class JoystickMoveTest : public battle_test::BattleTest {
protected:
    static constexpr float kSpeed = 6.0f;  ///< world units a second: 0.2 a pass

    JoystickMoveTest() {
        render::Screen::SetSize(1280, 720);
        MyInfoData::ID = 1;
        world = std::make_unique<physics::World>();
        // Straight down: screen up is world +z, screen right world +x.
        core::GameObject* camera = core::GameObject::Create("Main Camera");
        camera->SetTag("MainCamera");
        camera->transform()->SetPositionAndRotation({0, 30, 0}, Quaternion::Euler(90, 0, 0));
        camera->AddComponent<render::Camera>();
        list.Emplace<JoystickMoveSystem>(Contexts::sharedInstance());
        joystick = input().CreateEntity();
        joystick->isJoystickInputMove(true);
        joystick->AddJoyStickDirection(Vector2{});
        joystick->AddPutDownOn(false);
    }
    ~JoystickMoveTest() override {
        engine.reset();  // colliders leave the world before it goes
        world.reset();
    }

    // A tank as the set-up and the views make it: its view facing +z at `at`, its character
    // entity with the body (a capsule 2 high) at the same spot.
    GameEntity* MakeTank(int id, Vector3 at) {
        GameEntity* tank = game().CreateEntity();
        tank->isTank(true);
        tank->AddID(id);
        tank->AddCurrentHealth(100.0f);
        tank->AddTankDontMove(false);
        tank->AddMoveSpeed(kSpeed);
        tank->AddCurrentSpeed(0.0f);
        tank->AddRotation(Quaternion::Identity());
        tank->AddPosition(at);
        core::GameObject* view = core::GameObject::Create("tank view");
        view->transform()->SetPosition(at);
        tank->AddViewObject(view);
        GameEntity* character = game().CreateEntity();
        character->isCharacter(true);
        character->AddID(id);
        character->AddViewObject(Body(at));
        tank->AddCharacterMove(ecs::EntityHandle<GameEntity>(character));
        return tank;
    }
    static core::GameObject* Body(Vector3 at) {
        core::GameObject* body = core::GameObject::Create("body");
        body->transform()->SetPosition(at);
        auto* controller = body->AddComponent<physics::CharacterController>();
        controller->SetRadius(0.5f);
        controller->SetHeight(2.0f);
        controller->SetCenter({0, 1, 0});
        return body;
    }
    static core::GameObject* BodyOf(GameEntity* tank) {
        return tank->characterMove().value.Get()->viewObject().viewObject.Get();
    }
    static core::GameObject* ViewOf(GameEntity* tank) { return tank->viewObject().viewObject.Get(); }

    void Pass() {
        list.Execute();
        list.Cleanup();
    }
    void Steer(Vector2 direction) {
        joystick->ReplaceJoyStickDirection(direction);
        joystick->ReplacePutDownOn(true);
        Pass();
    }
    void Release() {
        joystick->ReplacePutDownOn(false);
        Pass();
    }

    std::unique_ptr<physics::World> world;
    ecs::Feature list{"steering"};
    InputEntity* joystick = nullptr;
};

// The tank turns toward the stick at once; the body goes along the view's forward, which the
// view turns only over the next frames; Position is the body's before the move.
TEST_F(JoystickMoveTest, SteeringTurnsTheTankAndMovesTheBodyAlongTheView) {
    GameEntity* tank = MakeTank(1, {2, 0, 3});
    Steer({1, 0});
    ExpectNear(tank->rotation().rotation * Vector3::Forward(), {1, 0, 0});
    EXPECT_FLOAT_EQ(tank->currentSpeed().currentSpeed, kSpeed);
    ExpectNear(tank->position().position, {2, 0, 3});
    ExpectNear(BodyOf(tank)->transform()->position(), {2, 0, 3.2f});

    Steer({1, 0});
    ExpectNear(tank->position().position, {2, 0, 3.2f});
    ExpectNear(BodyOf(tank)->transform()->position(), {2, 0, 3.4f});

    ViewOf(tank)->transform()->SetPosition({2, 0, 3.3f});  // where the view has got to
    Release();
    EXPECT_FLOAT_EQ(tank->currentSpeed().currentSpeed, 0.0f);
    ExpectNear(tank->position().position, {2, 0, 3.3f});
}

// The controller is taken once and again when its body is gone; each time the body starts
// where the tank is.
TEST_F(JoystickMoveTest, ANewBodyIsPutWhereTheTankIs) {
    GameEntity* tank = MakeTank(1, {5, 0, 5});
    BodyOf(tank)->transform()->SetPosition({0, 0, 0});
    tank->ReplaceRotation(Quaternion::Euler(0, 90, 0));
    Steer({0, 1});
    ExpectNear(tank->position().position, {5, 0, 5});
    ExpectNear(BodyOf(tank)->transform()->position(), {5, 0, 5.2f});
    ExpectNear(BodyOf(tank)->transform()->forward(), {1, 0, 0});  // the tank's rotation then

    GameEntity* character = tank->characterMove().value.Get();
    core::DestroyImmediate(BodyOf(tank));
    character->ReplaceViewObject(Body({-9, 0, -9}));
    Steer({0, 1});
    ExpectNear(tank->position().position, {5, 0, 5});
    ExpectNear(BodyOf(tank)->transform()->position(), {5, 0, 5.2f});
}

// Neither steering nor a release touches a dead tank, a tank told not to move, or a computer
// tank.
TEST_F(JoystickMoveTest, TanksThatMayNotMoveAreLeftAlone) {
    struct Case {
        const char* name;
        int id;
        float health;
        bool dontMove;
    };
    const Case cases[] = {
        {"dead", 1, 0.0f, false},
        {"told not to move", 1, 100.0f, true},
        {"a computer tank", 100, 100.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameEntity* tank = MakeTank(c.id, {1, 0, 1});
        tank->ReplaceCurrentHealth(c.health);
        tank->ReplaceTankDontMove(c.dontMove);
        tank->ReplaceCurrentSpeed(kSpeed);  // it was driving
        ViewOf(tank)->transform()->SetPosition({4, 0, 4});
        Steer({1, 0});
        Release();
        EXPECT_FLOAT_EQ(tank->currentSpeed().currentSpeed, kSpeed);
        ExpectNear(tank->position().position, {1, 0, 1});
        ExpectNear(tank->rotation().rotation * Vector3::Forward(), {0, 0, 1});
        ExpectNear(BodyOf(tank)->transform()->position(), {1, 0, 1});
        tank->isTank(false);  // out of the way of the next case
    }
}

// A missing view stops everything; a body without a controller gets turned and sped up but
// never moves, so Position is left as it was.
TEST_F(JoystickMoveTest, MissingViewsAndControllers) {
    GameEntity* noView = MakeTank(1, {1, 0, 1});
    noView->RemoveViewObject();
    Steer({1, 0});
    ExpectNear(noView->rotation().rotation * Vector3::Forward(), {0, 0, 1});
    EXPECT_FLOAT_EQ(noView->currentSpeed().currentSpeed, 0.0f);
    noView->isTank(false);

    GameEntity* noController = MakeTank(1, {1, 0, 1});
    core::GameObject* body = BodyOf(noController);
    core::DestroyImmediate(body->GetComponent<physics::CharacterController>());
    body->transform()->SetPosition({7, 0, 7});
    Steer({1, 0});
    ExpectNear(noController->rotation().rotation * Vector3::Forward(), {1, 0, 0});
    EXPECT_FLOAT_EQ(noController->currentSpeed().currentSpeed, kSpeed);
    ExpectNear(noController->position().position, {1, 0, 1});
    ExpectNear(body->transform()->position(), {7, 0, 7});
}

// Above half the controller's height (1 here) the body is put on the ground first.
TEST_F(JoystickMoveTest, ABodyThatClimbedIsPutBackDownBeforeItsPositionIsCopied) {
    struct Case {
        float bodyY;
        float afterY;
    };
    for (const Case& c : {Case{1.5f, 0.0f}, Case{1.0f, 1.0f}}) {
        SCOPED_TRACE(c.bodyY);
        GameEntity* tank = MakeTank(1, {3, 0, 3});
        Steer({0, 1});  // takes the controller and puts the body at the tank
        BodyOf(tank)->transform()->SetPosition({3, c.bodyY, 4});
        Steer({0, 1});
        ExpectNear(tank->position().position, {3, 0, 4});
        ExpectNear(BodyOf(tank)->transform()->position(), {3, c.afterY, 4.2f}, 1e-3f);
        tank->isTank(false);
    }
}

// The controller stops the body at the wall; the tank's Position, a pass behind, catches up
// with it there.
TEST_F(JoystickMoveTest, AWallStopsTheBodyAndThePositionFollowsIt) {
    core::GameObject* wall = core::GameObject::Create("wall");
    wall->SetLayer(core::Layers::NameToLayer("Scene"));
    wall->transform()->SetPosition({0, 1, 4});
    wall->AddComponent<physics::BoxCollider>()->SetSize({20, 2, 1});  // face at z = 3.5
    GameEntity* tank = MakeTank(1, {0, 0, 0});
    for (int pass = 0; pass < 30; ++pass) Steer({0, 1});
    const Vector3 body = BodyOf(tank)->transform()->position();
    EXPECT_NEAR(body.z, 3.0f, 2e-2f) << "stopped with its radius against the wall";
    ExpectNear(tank->position().position, {body.x, 0, body.z}, 1e-3f);
}

}  // namespace
