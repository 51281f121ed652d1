// Places 34 and 35: the dash moves an arena tank through its body's controller and a tank
// without a body by rays; it ends at 0.1 or less of its length, or on a hit for a tank without a
// body; the controllers are forgotten at every end of a match but a revive.
#include <gtest/gtest.h>

#include <memory>

#include "game/battle/systems/ChargingSystem.h"
#include "game/battle/systems/SkillFixture.h"
#include "game/frame/LayerCtrl.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace battle_test {
namespace {

using core::Vector3;

class ChargingTest : public SkillTest {
protected:
    ChargingTest() {
        world = std::make_unique<physics::World>();
        LayerCtrl::init();
        dash = &list.Emplace<ChargingSystem>(Contexts::sharedInstance());
        list.Emplace<ChargingDistSystem>(Contexts::sharedInstance());
        list.Initialize();
    }
    ~ChargingTest() override {
        engine.reset();  // colliders leave the world before it goes
        world.reset();
    }
    void Pass() {
        list.Execute();
        list.Cleanup();
    }
    // A dashing tank facing +z at `at`, with a body when `body` is set.
    GameEntity* Dasher(Vector3 at, float speed, float dist, bool body) {
        GameEntity* tank = MakeTank(1);
        tank->AddPosition(at);
        core::GameObject* view = core::GameObject::Create("tank view");
        view->transform()->SetPosition(at);
        tank->AddViewObject(view);
        if (body) {
            core::GameObject* b = core::GameObject::Create("body");
            b->transform()->SetPosition(at);
            auto* controller = b->AddComponent<physics::CharacterController>();
            controller->SetRadius(0.5f);
            controller->SetHeight(2.0f);
            controller->SetCenter({0, 1, 0});
            GameEntity* character = game().CreateEntity();
            character->AddID(1);
            character->AddViewObject(b);
            tank->AddCharacterMove(ecs::EntityHandle<GameEntity>(character));
        }
        tank->AddCharging(speed, dist);
        tank->isChargeEffect(true);
        return tank;
    }
    static void Wall(float z) {
        core::GameObject* wall = core::GameObject::Create("wall");
        wall->SetLayer(core::Layers::NameToLayer("Scene"));
        wall->transform()->SetPosition({0, 1, z});
        wall->AddComponent<physics::BoxCollider>()->SetSize({20, 2, 1});
    }

    std::unique_ptr<physics::World> world;
    ecs::Feature list{"dash"};
    ChargingSystem* dash = nullptr;
};

TEST_F(ChargingTest, TheDashEndsAtATenthOrLessLeft) {
    struct Case {
        float dist;
        int passes;  // until it ends, at 1 unit a pass
    };
    for (const Case c : {Case{2.05f, 2}, Case{2.1f, 2}, Case{2.15f, 3}, Case{0.5f, 1}}) {
        GameEntity* tank = Dasher({0, 0, 0}, 30.0f, c.dist, false);
        int passes = 0;
        while (tank->hasCharging() && passes < 10) {
            Pass();
            ++passes;
        }
        EXPECT_EQ(passes, c.passes) << c.dist;
        EXPECT_FALSE(tank->isChargeEffect()) << c.dist;
        tank->Destroy();
    }
}

TEST_F(ChargingTest, ATankWithoutABodyMovesAlongItsViewUntilARayMeetsAWall) {
    Wall(6.0f);  // its face at z = 5.5
    GameEntity* tank = Dasher({0, 0, 0}, 30.0f, 20.0f, false);
    Pass();
    EXPECT_NEAR(tank->position().position.z, 1.0f, 1e-4f);
    for (int i = 0; i < 10 && tank->hasCharging(); ++i) Pass();
    EXPECT_FALSE(tank->hasCharging());
    EXPECT_FALSE(tank->isChargeEffect());
    // The rays reach |step| + 1 ahead: the tank stops short of the wall.
    EXPECT_NEAR(tank->position().position.z, 4.0f, 1e-4f);
}

TEST_F(ChargingTest, AnArenaTankDashesThroughItsBodyAndTakesItsPlace) {
    Wall(6.0f);
    GameEntity* tank = Dasher({0, 0, 0}, 30.0f, 20.0f, true);
    Pass();
    EXPECT_NEAR(tank->position().position.z, 1.0f, 1e-3f);
    EXPECT_EQ(dash->KnownControllers(), 1u);
    for (int i = 0; i < 10; ++i) Pass();
    // The controller stops at the wall; the dash runs on by its length.
    EXPECT_NEAR(tank->position().position.z, 5.0f, 2e-2f);
    EXPECT_FLOAT_EQ(tank->position().position.y, 0.0f);
}

TEST_F(ChargingTest, TheControllersAreForgottenAtEveryEndButARevive) {
    struct Case {
        GameOverOperationType operation;
        std::size_t kept;
    };
    for (const Case c : {Case{GameOverOperationType::revive, 1}, Case{GameOverOperationType::restart, 0},
                         Case{GameOverOperationType::gotoMainUI, 0}, Case{GameOverOperationType::gotoOffline, 0},
                         Case{GameOverOperationType::restartIdleTD, 0}}) {
        GameEntity* tank = Dasher({0, 0, 0}, 30.0f, 20.0f, true);
        Pass();
        ASSERT_EQ(dash->KnownControllers(), 1u);
        GameEvent::evtGameOver.Raise(c.operation);
        EXPECT_EQ(dash->KnownControllers(), c.kept) << static_cast<int>(c.operation);
        dash->OnGameOver(GameOverOperationType::restart);
        tank->Destroy();
    }
}

// The same ID in a later match has another body: the gone controller is not used.
TEST_F(ChargingTest, AControllerThatWentIsLookedUpAgain) {
    GameEntity* first = Dasher({0, 0, 0}, 30.0f, 20.0f, true);
    Pass();
    core::DestroyImmediate(first->characterMove().value.Get()->viewObject().viewObject.Get());
    first->Destroy();
    GameEntity* second = Dasher({10, 0, 0}, 30.0f, 20.0f, true);
    Pass();
    EXPECT_NEAR(second->position().position.x, 10.0f, 1e-3f);
    EXPECT_NEAR(second->position().position.z, 1.0f, 1e-3f);
}

}  // namespace
}  // namespace battle_test
