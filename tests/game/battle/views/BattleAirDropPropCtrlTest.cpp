// Air-drop crates: every kind's bonus on the tank that opens it, the closed crate and the bonus
// shown as the crate entity says, pickable only once linked, and two tanks in one step each
// getting theirs from a crate used up once.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "MapObjectFixture.h"
#include "game/battle/systems/CreateBattleAirDropPropViewSystem.h"
#include "game/battle/views/BattleAirDropPropCtrl.h"
#include "platform/core/Resources.h"
#include "platform/physics/Collider.h"

namespace {

using core::Vector3;

// Checks how an air-drop crate's bonus reaches a tank, by two routes. The parameterised test calls
// ApplyBonus directly on bare entities, so nothing but their components counts. The other tests
// let the view system build the crate's object, run a frame to link it and then let colliders
// touch it. In both, the crate entity carries the kind and the amounts. A crate needs a Position
// before its view is made, and its collider is off until it is linked.
class BattleAirDropPropCtrlTest : public battle_test::MapObjectTest {
protected:
    // Every crate carries all three amounts whatever its kind, so a bonus that read the wrong one
    // would show as a wrong number. There is no Position; tests that want a view add it.
    GameEntity* MakeCrate(BattlePropType kind) {
        GameEntity* crate = game().CreateEntity();
        crate->isBattleAirdrop(true);
        crate->AddBattleShowAirDrop(true);
        crate->AddBattlePropType(kind);
        crate->AddBattleView(1.3f);
        crate->AddShootRange(1.2f);
        crate->AddShellSpeed(2.5f);
        return crate;
    }
    GameEntity* MakeCamera() {
        GameEntity* camera = game().CreateEntity();
        camera->isCamera(true);
        // Base distance 50 and extra 0. The view bonus belongs in the second value, so the two can
        // be checked apart.
        camera->AddCameraDistance(50, 0);
        return camera;
    }
    // Holds no weapon components on purpose. Each case adds the ones it needs, which lets others
    // test a tank that lacks them.
    GameEntity* MakeBareTank(int id) {
        GameEntity* tank = game().CreateEntity();
        tank->isTank(true);
        tank->AddID(id);
        return tank;
    }
    ecs::Group& Cameras() { return game().GetGroup(GameMatcher::Camera()); }
};

struct BonusCase {
    // Becomes part of the test's name, so GoogleTest needs it unique and made of letters and
    // digits only.
    const char* name;
    BattlePropType kind;
    int tankId;
    // May be null when a bare tank is enough; the test looks before it calls.
    std::function<void(GameEntity&)> before;
    // Gets the camera as well, because the view bonus lands there and not on the tank.
    std::function<void(GameEntity& tank, GameEntity& camera)> check;
};

// The fixture already derives from testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring in a second Test base.
class BonusTest : public BattleAirDropPropCtrlTest, public ::testing::WithParamInterface<BonusCase> {};

TEST_P(BonusTest, TheCratesKindActsOnTheTankThatOpensIt) {
    const BonusCase& c = GetParam();
    GameEntity* camera = MakeCamera();
    GameEntity* tank = MakeBareTank(c.tankId);
    if (c.before) c.before(*tank);
    GameEntity* crate = MakeCrate(c.kind);
    BattleAirDropPropCtrl::ApplyBonus(c.kind, *tank, crate, &Cameras());
    c.check(*tank, *camera);
}

// The view crate acts on the camera for ID 1 but not for ID 100, which is the one place in this
// table where the tank's ID decides the result.
const int kPlayer = 1;
const int kComputer = 100;

// Number bonuses add the crate's amount to what the tank has: range 20 + 1.2 = 21.2, shell speed
// 30 + 2.5 = 32.5. A tank without a range gets none, so the component is not created for it.
INSTANTIATE_TEST_SUITE_P(
    Kinds, BonusTest,
    ::testing::Values(
        BonusCase{"PierceOverRebound", BattlePropType::throungh, kComputer, [](GameEntity& t) { t.AddElastic(true); },
                  [](GameEntity& t, GameEntity&) {
                      EXPECT_TRUE(t.through().through);
                      // The two shell modes are not treated alike: piercing leaves Elastic on,
                      // while rebound in the next case turns Through off itself.
                      EXPECT_TRUE(t.elastic().elastic) << "the shell-mode rule turns it off later";
                  }},
        BonusCase{"ReboundOverPierce", BattlePropType::rebound, kComputer, [](GameEntity& t) { t.AddThrough(true); },
                  [](GameEntity& t, GameEntity&) {
                      EXPECT_FALSE(t.through().through);
                      EXPECT_TRUE(t.elastic().elastic);
                  }},
        BonusCase{"ReboundOnABareTank", BattlePropType::rebound, kComputer, nullptr,
                  [](GameEntity& t, GameEntity&) {
                      // Rebound turns Through off only where the component exists, and doesn't add
                      // one just to hold false.
                      EXPECT_FALSE(t.hasThrough());
                      EXPECT_TRUE(t.elastic().elastic);
                  }},
        BonusCase{"ViewForThePlayer", BattlePropType::view, kPlayer, nullptr,
                  [](GameEntity&, GameEntity& cam) {
                      EXPECT_FLOAT_EQ(cam.cameraDistance().value, 50);
                      // The crate's 1.3 goes into the extra value and the base of 50 stays as it
                      // was.
                      EXPECT_FLOAT_EQ(cam.cameraDistance().extraValue, 1.3f);
                  }},
        BonusCase{"ViewForAComputerTank", BattlePropType::view, kComputer, nullptr,
                  [](GameEntity&, GameEntity& cam) { EXPECT_FLOAT_EQ(cam.cameraDistance().extraValue, 0); }},
        BonusCase{"RangeAddsUp", BattlePropType::shootRange, kComputer, [](GameEntity& t) { t.AddShootRange(20); },
                  [](GameEntity& t, GameEntity&) { EXPECT_FLOAT_EQ(t.shootRange().shootRange, 21.2f); }},
        BonusCase{"RangeNeedsARange", BattlePropType::shootRange, kComputer, nullptr,
                  [](GameEntity& t, GameEntity&) { EXPECT_FALSE(t.hasShootRange()); }},
        BonusCase{"ShellSpeedAddsUp", BattlePropType::bulletSpeed, kComputer,
                  [](GameEntity& t) { t.AddShellSpeed(30); },
                  [](GameEntity& t, GameEntity&) { EXPECT_FLOAT_EQ(t.shellSpeed().shellSpeed, 32.5f); }},
        BonusCase{"GrassReplacesAHeldModel", BattlePropType::grass, kComputer,
                  [](GameEntity& t) { t.AddHaveWhichPropType(PropsModleType::Mine, true, BattlePropType::none); },
                  [](GameEntity& t, GameEntity&) {
                      // A tank holds one thing at a time: taking the bonus clears the held Mine
                      // and its flag as well as recording the new kind.
                      EXPECT_EQ(t.haveWhichPropType().propsType, PropsModleType::none);
                      EXPECT_FALSE(t.haveWhichPropType().type);
                      EXPECT_EQ(t.haveWhichPropType().battlePropType, BattlePropType::grass);
                  }},
        BonusCase{
            "BloodIsHeld", BattlePropType::blood, kPlayer, nullptr,
            [](GameEntity& t, GameEntity&) { EXPECT_EQ(t.haveWhichPropType().battlePropType, BattlePropType::blood); }},
        BonusCase{
            "MoreAttackReplacesAnotherBonus", BattlePropType::moreAttack, kPlayer,
            [](GameEntity& t) { t.AddHaveWhichPropType(PropsModleType::none, false, BattlePropType::petrifaction); },
            [](GameEntity& t, GameEntity&) {
                EXPECT_EQ(t.haveWhichPropType().battlePropType, BattlePropType::moreAttack);
            }},
        BonusCase{"PetrificationIsHeld", BattlePropType::petrifaction, kComputer, nullptr,
                  [](GameEntity& t, GameEntity&) {
                      EXPECT_EQ(t.haveWhichPropType().battlePropType, BattlePropType::petrifaction);
                  }},
        BonusCase{"NoKindDoesNothing", BattlePropType::none, kComputer, nullptr,
                  [](GameEntity& t, GameEntity& cam) {
                      // Kind none must not even leave an empty holding component behind.
                      EXPECT_FALSE(t.hasHaveWhichPropType());
                      EXPECT_FALSE(t.hasThrough());
                      EXPECT_FLOAT_EQ(cam.cameraDistance().extraValue, 0);
                  }}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BattleAirDropPropCtrlTest, ACrateShowsAsItsEntitySaysAndTwoTanksInOneStepEachGetTheirBonus) {
    CreateBattleAirDropPropViewSystem views(Contexts::sharedInstance());
    GameEntity* crate = MakeCrate(BattlePropType::bulletSpeed);
    crate->AddPosition({0, 0, 0});
    views.Execute();
    ASSERT_TRUE(crate->hasViewObject());
    core::GameObject* view = crate->viewObject().viewObject.Get();
    ASSERT_NE(view, nullptr);
    // Tests for a prefix, since rfind with position 0 can only match at the start. The rest of the
    // object's name is left open.
    EXPECT_EQ(view->name().rfind("BulletSpeed", 0), 0u);
    auto* ctrl = view->GetComponent<BattleAirDropPropCtrl>();
    ASSERT_NE(ctrl, nullptr);
    EXPECT_FALSE(ctrl->mCollider->enabled()) << "not pickable before it is linked";
    EXPECT_TRUE(ctrl->mAirDropRenderer->activeSelf());
    EXPECT_FALSE(ctrl->mRenderer->activeSelf());

    // One frame is enough to link the view to its entity, which turns the collider on.
    Frames(1);
    EXPECT_TRUE(ctrl->mCollider->enabled());
    // No frame runs between this and the checks, so the view has to follow the component change at
    // once.
    crate->ReplaceBattleShowAirDrop(false);
    EXPECT_TRUE(ctrl->mRenderer->activeSelf());
    EXPECT_FALSE(ctrl->mAirDropRenderer->activeSelf());
    crate->ReplaceBattleShowAirDrop(true);
    EXPECT_FALSE(ctrl->mRenderer->activeSelf());

    // The tanks stand half a unit to either side of the crate at the origin, so both touch it in
    // the same step.
    TestTank a = MakeTank(100, {0.5f, 0, 0});
    TestTank b = MakeTank(101, {-0.5f, 0, 0});
    a.entity->AddShellSpeed(10);
    b.entity->AddShellSpeed(20);
    Frames(1);
    // Both get the full 2.5, 10 to 12.5 and 20 to 22.5. Marking the crate for destruction at the
    // first tank must not cost the second its bonus.
    EXPECT_FLOAT_EQ(a.entity->shellSpeed().shellSpeed, 12.5f);
    EXPECT_FLOAT_EQ(b.entity->shellSpeed().shellSpeed, 22.5f);
    EXPECT_TRUE(crate->isDestroy());
}

TEST_F(BattleAirDropPropCtrlTest, EveryKindHasItsCrateAndAKindOutsideTheNineHasNone) {
    CreateBattleAirDropPropViewSystem views(Contexts::sharedInstance());
    // Runs one past each end of the valid range 1 to 9, so 0 and 10 cover the kinds that have no
    // crate.
    for (int kind = 0; kind <= 10; ++kind) {
        GameEntity* crate = MakeCrate(static_cast<BattlePropType>(kind));
        // Ten units apart, so that the crates don't overlap.
        crate->AddPosition({static_cast<float>(kind) * 10, 0, 0});
        views.Execute();
        const bool known = kind >= 1 && kind <= 9;
        ASSERT_EQ(crate->hasViewObject(), known) << kind;
        if (!known) continue;
        auto* ctrl = crate->viewObject().viewObject.Get()->GetComponent<BattleAirDropPropCtrl>();
        ASSERT_NE(ctrl, nullptr) << kind;
        EXPECT_EQ(static_cast<int>(ctrl->battlePropType), kind) << "the asset carries its own kind";
    }
    // Kinds 0 and 10 must be passed over quietly, not looked up and reported as a lost template.
    EXPECT_FALSE(ErrorContains("no template"));
}

TEST_F(BattleAirDropPropCtrlTest, AColliderWithoutALinkOpensNothing) {
    CreateBattleAirDropPropViewSystem views(Contexts::sharedInstance());
    GameEntity* crate = MakeCrate(BattlePropType::blood);
    crate->AddPosition({0, 0, 0});
    views.Execute();
    // Links the crate first. With its collider still off, the test would pass without proving
    // anything.
    Frames(1);
    core::GameObject* stranger = core::GameObject::Create("stranger");
    // On the tank layer and left at the origin, where the crate is, so the missing link to an
    // entity is what sets it apart from a real tank.
    stranger->SetLayer(core::Layers::NameToLayer("Tank"));
    stranger->AddComponent<physics::BoxCollider>();
    Frames(1);
    EXPECT_FALSE(crate->isDestroy());
}

}  // namespace
