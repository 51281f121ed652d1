// The tank body: the agent's target and speed by action, dash and hold; collisions off while
// dead; the controller sized by the x of Scale; no agent on the player's body; only its own
// tank is heard and exactly its handlers go with it; its layer passes tank views, not walls.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "game/battle/BattleFixture.h"
#include "game/battle/systems/CreateCharacterViewSystem.h"
#include "game/battle/views/TankCharacterCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/PathFollower.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using core::Vector3;

// One run of the system, as its place in the list makes it.
void Pass(CreateCharacterViewSystem& system) {
    static_cast<ecs::ReactiveSystem<GameEntity>&>(system).Execute();
}

class TankBodyTest : public battle_test::BattleTest {
public:  // the layer cases place their obstacles through it
    TankBodyTest() {
        world = std::make_unique<physics::World>();
        creator = std::make_unique<CreateCharacterViewSystem>(Contexts::sharedInstance());
    }
    ~TankBodyTest() override {
        creator.reset();
        world.reset();
    }

    // The parts of a tank the body reads; its view stands in as a plain object with a controller.
    GameEntity* MakeTank(int id, bool ai) {
        GameEntity* tank = game().CreateEntity();
        tank->AddID(id);
        tank->isTank(true);
        tank->AddScale(Vector3::One());
        tank->AddNoHealth(false);
        tank->AddMoveSpeed(kSpeed);
        tank->AddTankDontMove(false);
        core::GameObject* view = core::GameObject::Create("view");
        view->AddComponent<physics::CharacterController>();
        tank->AddViewObject(view);
        if (ai) {
            tank->isAI(true);
            core::GameObject* target = core::GameObject::Create(core::Str(id, "target"));
            tank->AddAITarget(core::Ref<core::Transform>(target->transform()));
            tank->AddAIActionType(AIActionType::none);
        }
        return tank;
    }
    // A body made as the match makes it, started.
    TankCharacterCtrl* MakeBody(int id, bool ai, Vector3 at = {5, 0, 5}) {
        GameEntity* character = game().CreateEntity();
        character->AddPosition(at);
        character->AddID(id);
        character->isCharacter(true);
        if (ai) character->isAI(true);
        Pass(*creator);
        Frames(1);
        return character->viewObject().viewObject->GetComponent<TankCharacterCtrl>();
    }
    // A tank view's collider as the physics sees it: a controller on "Tank".
    static core::GameObject* MakeTankView(Vector3 at) {
        core::GameObject* view = core::GameObject::Create("tank view");
        view->SetLayer(core::Layers::NameToLayer("Tank"));
        view->transform()->SetPosition(at);
        auto* cc = view->AddComponent<physics::CharacterController>();
        cc->SetRadius(1.4f);
        cc->SetHeight(3.0f);
        cc->SetCenter({0, 1.5f, 0});
        return view;
    }
    static physics::CharacterController* ViewController(GameEntity* tank) {
        return tank->viewObject().viewObject->GetComponent<physics::CharacterController>();
    }
    static core::Transform* Target(GameEntity* tank) { return tank->aITarget().targetT.Get(); }

    static constexpr float kSpeed = 6.0f;
    std::unique_ptr<physics::World> world;
    std::unique_ptr<CreateCharacterViewSystem> creator;
};

struct ActionCase {
    const char* what;
    AIActionType action;
    float ahead;  ///< how far the target lies from the body in the ground plane
    bool held;    ///< TankDontMove
    bool steers;  ///< the agent takes the tank's target (else it keeps what it had)
    float speed;  ///< the agent's speed afterwards
};

TEST_F(TankBodyTest, TheActionSetsTheAgentsTargetAndSpeed) {
    constexpr float kKept = 1.25f;
    const ActionCase cases[] = {
        {"wander", AIActionType::gotoRandomPosition, 10, false, true, kSpeed},
        {"find health", AIActionType::findBlood, 10, false, true, kSpeed},
        {"find orbs", AIActionType::findExp, 10, false, true, kSpeed},
        {"escape", AIActionType::escape, 10, false, true, kSpeed},
        {"wander held", AIActionType::gotoRandomPosition, 10, true, true, 0},
        {"escape held", AIActionType::escape, 10, true, true, 0},
        {"follow, outside 4", AIActionType::followAttack, 4.5f, false, true, kSpeed},
        {"follow, at 4", AIActionType::followAttack, 4, false, true, 0},
        {"follow, inside 4", AIActionType::followAttack, 1, false, true, 0},
        {"follow, outside 4 but held", AIActionType::followAttack, 10, true, true, 0},
        {"none", AIActionType::none, 10, false, false, kKept},
        {"use skill", AIActionType::useSkill, 1, true, false, kKept},
        {"find air drop", AIActionType::findAirDrop, 10, false, false, kKept},
    };
    GameEntity* tank = MakeTank(100, true);
    TankCharacterCtrl* body = MakeBody(100, true);
    ASSERT_NE(body->agent(), nullptr);
    core::GameObject* earlier = core::GameObject::Create("earlier target");
    for (const ActionCase& c : cases) {
        SCOPED_TRACE(c.what);
        tank->ReplaceTankDontMove(c.held);
        body->agent()->target = earlier->transform();
        body->agent()->maxSpeed = kKept;
        // High above the body: only x and z count.
        Target(tank)->SetPosition(body->transform()->position() + Vector3{0, 7, c.ahead});
        tank->ReplaceAIActionType(c.action);
        EXPECT_EQ(body->agent()->target.Get(), c.steers ? Target(tank) : earlier->transform());
        EXPECT_FLOAT_EQ(body->agent()->maxSpeed, c.speed);
    }
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(TankBodyTest, HoldAndTopSpeedFollowAtOnceAndTheFollowCheckWaitsForTheNextReplace) {
    GameEntity* tank = MakeTank(100, true);
    TankCharacterCtrl* body = MakeBody(100, true);
    Target(tank)->SetPosition(body->transform()->position() + Vector3{2, 0, 0});
    tank->ReplaceAIActionType(AIActionType::followAttack);
    EXPECT_FLOAT_EQ(body->agent()->maxSpeed, 0);

    // The target walks off: the tank stands until the action or the target is replaced.
    Target(tank)->SetPosition(body->transform()->position() + Vector3{20, 0, 0});
    Frames(2);
    EXPECT_FLOAT_EQ(body->agent()->maxSpeed, 0);
    tank->ReplaceAITarget(tank->aITarget().targetT);
    EXPECT_FLOAT_EQ(body->agent()->maxSpeed, kSpeed);

    tank->ReplaceTankDontMove(true);
    EXPECT_FLOAT_EQ(body->agent()->maxSpeed, 0);
    tank->ReplaceMoveSpeed(9);
    EXPECT_FLOAT_EQ(body->agent()->maxSpeed, 0);
    tank->ReplaceTankDontMove(false);
    EXPECT_FLOAT_EQ(body->agent()->maxSpeed, 9);
    tank->ReplaceMoveSpeed(3);
    EXPECT_FLOAT_EQ(body->agent()->maxSpeed, 3);

    // Back within 4 units while following: letting go of the hold still gives the top speed.
    Target(tank)->SetPosition(body->transform()->position() + Vector3{2, 0, 0});
    tank->ReplaceAIActionType(AIActionType::followAttack);
    tank->ReplaceTankDontMove(true);
    tank->ReplaceTankDontMove(false);
    EXPECT_FLOAT_EQ(body->agent()->maxSpeed, 3);
}

TEST_F(TankBodyTest, ADashDropsTheTargetAndItsEndPutsTheTargetWhereTheBodyIs) {
    GameEntity* tank = MakeTank(100, true);
    TankCharacterCtrl* body = MakeBody(100, true);
    Target(tank)->SetPosition({30, 0, 30});
    tank->ReplaceAIActionType(AIActionType::gotoRandomPosition);
    ASSERT_EQ(body->agent()->target.Get(), Target(tank));

    tank->isChargeEffect(true);
    EXPECT_EQ(body->agent()->target.Get(), nullptr);
    EXPECT_FLOAT_EQ(body->agent()->maxSpeed, kSpeed);

    body->transform()->SetPosition({12, 0, -3});
    tank->ReplaceTankDontMove(true);
    tank->isChargeEffect(false);
    EXPECT_EQ(body->agent()->target.Get(), Target(tank));
    EXPECT_EQ(Target(tank)->position(), Vector3(12, 0, -3));
    EXPECT_FLOAT_EQ(body->agent()->maxSpeed, 0);
}

TEST_F(TankBodyTest, ADeadTanksBodyAndViewCollideWithNothingUntilItLivesAgain) {
    for (bool ai : {false, true}) {
        SCOPED_TRACE(ai ? "computer tank" : "player");
        const int id = ai ? 100 : 1;
        GameEntity* tank = MakeTank(id, ai);
        TankCharacterCtrl* body = MakeBody(id, ai);
        tank->ReplaceNoHealth(true);
        EXPECT_FALSE(body->characterCtrl->enabled());
        EXPECT_FALSE(ViewController(tank)->enabled());
        tank->ReplaceNoHealth(false);
        EXPECT_TRUE(body->characterCtrl->enabled());
        EXPECT_TRUE(ViewController(tank)->enabled());
    }
}

TEST_F(TankBodyTest, OnlyTheXOfScaleSizesTheController) {
    GameEntity* tank = MakeTank(1, false);
    TankCharacterCtrl* body = MakeBody(1, false);
    ASSERT_FLOAT_EQ(body->characterCtrl->radius(), body->radius);  // the template agrees with itself
    tank->ReplaceScale({2, 5, 9});
    EXPECT_FLOAT_EQ(body->characterCtrl->radius(), body->radius * 2);
    tank->ReplaceScale({0.5f, 1, 3});
    EXPECT_FLOAT_EQ(body->characterCtrl->radius(), body->radius * 0.5f);
}

TEST_F(TankBodyTest, ThePlayersBodyHasNoAgentAndTheComputerTanksKeepsIt) {
    GameEntity* player = MakeTank(1, false);
    TankCharacterCtrl* mine = MakeBody(1, false);
    TankCharacterCtrl* theirs = MakeBody(100, true);
    Frames(1);
    EXPECT_EQ(mine->agent(), nullptr);
    EXPECT_EQ(mine->GetComponent<nav::PathFollower>(), nullptr);
    EXPECT_EQ(mine->GetComponent<nav::PathSeeker>(), nullptr);
    ASSERT_NE(mine->characterCtrl.Get(), nullptr);
    EXPECT_NE(theirs->agent(), nullptr);
    EXPECT_NE(theirs->GetComponent<nav::PathSeeker>(), nullptr);
    // The agent's handlers have nothing to act on for the player.
    player->isChargeEffect(true);
    player->isChargeEffect(false);
    player->ReplaceTankDontMove(true);
    player->ReplaceMoveSpeed(2);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// The (group, event) pairs a body listens to, with how many handlers each holds.
std::vector<std::size_t> HandlerCounts(GameContext& game) {
    auto group = [&](std::initializer_list<ecs::Matcher> all) -> ecs::Group& {
        return game.GetGroup(GameMatcher::AllOf(all));
    };
    ecs::Group& charge = group({GameMatcher::Tank(), GameMatcher::ChargeEffect()});
    return {
        group({GameMatcher::Tank(), GameMatcher::Scale()}).OnEntityUpdated().Count(),
        group({GameMatcher::Tank(), GameMatcher::AI(), GameMatcher::AIActionType(), GameMatcher::AITarget()})
            .OnEntityUpdated()
            .Count(),
        charge.OnEntityAdded().Count(),
        charge.OnEntityRemoved().Count(),
        group({GameMatcher::Tank(), GameMatcher::MoveSpeed()}).OnEntityAdded().Count(),
        group({GameMatcher::Tank(), GameMatcher::TankDontMove()}).OnEntityUpdated().Count(),
        group({GameMatcher::Tank(), GameMatcher::NoHealth()}).OnEntityUpdated().Count(),
    };
}

TEST_F(TankBodyTest, ABodyHearsOnlyItsOwnTankAndTakesExactlyItsHandlersWithIt) {
    GameEntity* mine = MakeTank(100, true);
    GameEntity* other = MakeTank(101, true);
    const std::vector<std::size_t> before = HandlerCounts(game());
    TankCharacterCtrl* body = MakeBody(100, true);
    TankCharacterCtrl* stray = MakeBody(555, true);  // no tank has its ID
    std::vector<std::size_t> during = HandlerCounts(game());
    for (std::size_t i = 0; i < before.size(); ++i) EXPECT_EQ(during[i], before[i] + 2) << "pair " << i;
    EXPECT_EQ(body->subscriptionCount(), 7u);

    Target(mine)->SetPosition({40, 0, 40});
    mine->ReplaceAIActionType(AIActionType::escape);
    Target(other)->SetPosition({-40, 0, -40});
    other->ReplaceMoveSpeed(1);
    other->ReplaceAIActionType(AIActionType::escape);
    other->ReplaceScale({3, 3, 3});
    other->ReplaceNoHealth(true);
    EXPECT_EQ(body->agent()->target.Get(), Target(mine));
    EXPECT_FLOAT_EQ(body->agent()->maxSpeed, kSpeed);
    EXPECT_FLOAT_EQ(body->characterCtrl->radius(), body->radius);
    EXPECT_TRUE(body->characterCtrl->enabled());
    EXPECT_EQ(stray->agent()->target.Get(), nullptr);
    EXPECT_TRUE(stray->characterCtrl->enabled());

    core::Destroy(body->gameObject());
    core::Destroy(stray->gameObject());
    Frames(1);
    EXPECT_EQ(HandlerCounts(game()), before);
    mine->ReplaceNoHealth(true);  // nobody left to hear it
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(TankBodyTest, ATankMissingPartsIsHandledWithWhatItHas) {
    // A computer tank with only what puts it in the action group, and a target object already gone.
    GameEntity* bare = game().CreateEntity();
    bare->AddID(100);
    bare->isTank(true);
    bare->isAI(true);
    bare->AddAIActionType(AIActionType::none);
    bare->AddAITarget(core::Ref<core::Transform>());
    TankCharacterCtrl* body = MakeBody(100, true);
    body->agent()->maxSpeed = 5;
    bare->ReplaceAIActionType(AIActionType::followAttack);
    EXPECT_EQ(body->agent()->target.Get(), nullptr);
    EXPECT_FLOAT_EQ(body->agent()->maxSpeed, 0);  // no top speed known yet: it stands
    bare->isChargeEffect(true);
    bare->isChargeEffect(false);
    EXPECT_EQ(body->agent()->target.Get(), nullptr);

    // Dead without a view, then with a view that has no controller.
    bare->AddNoHealth(false);
    bare->ReplaceNoHealth(true);
    EXPECT_FALSE(body->characterCtrl->enabled());
    bare->AddViewObject(core::GameObject::Create("bare view"));
    bare->ReplaceNoHealth(false);
    EXPECT_TRUE(body->characterCtrl->enabled());
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// What a body meets on its layer, as the layer table ships it.
struct LayerCase {
    const char* what;
    std::function<void(TankBodyTest&, float x)> place;  ///< puts the obstacle across the lane at x, at z = 4
    bool stops;
};

TEST_F(TankBodyTest, TankViewsDoNotStopABodyButWallsWoodAndOtherBodiesDo) {
    const auto box = [](const char* layer) {
        return [layer](TankBodyTest&, float x) {
            core::GameObject* wall = core::GameObject::Create(layer);
            wall->SetLayer(core::Layers::NameToLayer(layer));
            wall->transform()->SetPosition({x, 1, 4});
            wall->AddComponent<physics::BoxCollider>()->SetSize({8, 2, 1});
        };
    };
    const LayerCase cases[] = {
        {"a tank view",
         [](TankBodyTest& t, float x) {
             t.MakeTankView({x, 0, 4});
         },
         false},
        {"a wall", box("Scene"), true},
        {"wood", box("Wood"), true},
        {"another body",
         [](TankBodyTest& t, float x) {
             t.MakeBody(101, true, {x, 0, 4});
         },
         true},
    };
    float x = 0;
    for (const LayerCase& c : cases) {
        SCOPED_TRACE(c.what);
        x += 20;  // a lane of its own
        TankCharacterCtrl* body = MakeBody(100, true, {x, 0, 0});
        c.place(*this, x);
        for (int step = 0; step < 40; ++step) body->characterCtrl->Move({0, 0, 0.25f});
        const float z = body->transform()->position().z;
        if (c.stops)
            EXPECT_LT(z, 4.0f - body->radius);
        else
            EXPECT_NEAR(z, 10.0f, 1e-3f);
    }
}

TEST_F(TankBodyTest, AQueryOnTheTankLayerMeetsTheTankViewOnlyNotItsBody) {
    TankCharacterCtrl* body = MakeBody(1, false, {3, 0, 3});
    core::GameObject* view = MakeTankView({3, 0, 3});
    const std::vector<physics::Collider*> hits =
        world->OverlapSphere({3, 1, 3}, 2.0f, physics::MaskOf(core::Layers::NameToLayer("Tank")));
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0]->gameObject(), view);
    EXPECT_EQ(world->OverlapSphere({3, 1, 3}, 2.0f).size(), 2u);
    EXPECT_NE(body, nullptr);
}

}  // namespace
