// Bushes: InGrass on entry, while inside and on exit, the player's bush half transparent, a tank
// in two overlapping bushes, and the grass patch's volume leaving before the patch ends.
#include <gtest/gtest.h>

#include "MapObjectFixture.h"
#include "game/battle/views/GrassCtrl.h"
#include "platform/render/Drawable.h"

namespace {

using core::Vector3;

class GrassCtrlTest : public battle_test::MapObjectTest {
protected:
    // A bush on the "Grass" layer: a 4 x 4 trigger volume and, with `model`, a bush model.
    GrassCtrl* MakeBush(int id, Vector3 at, bool model = true, bool patch = false) {
        core::GameObject* go = core::GameObject::Create("bush" + std::to_string(id));
        go->SetActive(false);  // its hooks run once it is set up, as after a template load
        go->SetLayer(core::Layers::NameToLayer("Grass"));
        go->transform()->SetPosition(at);
        auto* volume = go->AddComponent<physics::BoxCollider>();
        volume->SetSize({4, 2, 4});
        volume->SetIsTrigger(true);
        auto* bush = go->AddComponent<GrassCtrl>();
        bush->id = id;
        bush->boxCollider = volume;
        bush->isGrassModle = patch;
        bush->targetPos = {0, -20, 0};
        if (model)
            bush->mRand = core::GameObject::Create("model", go->transform())->AddComponent<render::CircleRenderer>();
        go->SetActive(true);
        return bush;
    }
    static float Value(GrassCtrl* bush) { return bush->mRand->properties.GetFloat("_value", 1.0f); }
};

TEST_F(GrassCtrlTest, ATankDrivingThroughABushIsInItOnlyWhileInsideAndThePlayersBushFades) {
    GrassCtrl* bush = MakeBush(3, {0, 0, 0});
    GrassCtrl* other = MakeBush(4, {20, 0, 0});
    GrassCtrl* bare = MakeBush(5, {-20, 0, 0}, /*model=*/false);
    TestTank player = MakeTank(MyInfoData::ID, {0, 0, -10});
    TestTank ai = MakeTank(100, {20, 0, -10});
    Frames(1);
    EXPECT_EQ(player.entity->inGrass().id, 0);

    player.MoveTo({0, 0, 0});
    ai.MoveTo({20, 0, 0});  // a computer tank's bush does not fade
    Frames(1);
    EXPECT_EQ(player.entity->inGrass().id, 3);
    EXPECT_EQ(ai.entity->inGrass().id, 4);
    EXPECT_FLOAT_EQ(Value(bush), GrassCtrl::kInsideValue);
    EXPECT_FLOAT_EQ(bush->mRand->properties.GetFloat("_Alpha", 1.0f), GrassCtrl::kInsideValue);
    EXPECT_FLOAT_EQ(Value(other), 1.0f);
    Frames(3);  // staying changes nothing
    EXPECT_EQ(player.entity->inGrass().id, 3);

    player.MoveTo({-20, 0, 0});  // into the bush without a model; the old bush's exit comes last,
    Frames(2);                   // so the new one claims the tank a step later
    EXPECT_EQ(player.entity->inGrass().id, 5);
    EXPECT_FLOAT_EQ(Value(bush), 1.0f);
    EXPECT_FALSE(bare->mRand);

    player.MoveTo({0, 0, -10});
    Frames(1);
    EXPECT_EQ(player.entity->inGrass().id, 0);
    EXPECT_FLOAT_EQ(Value(bush), 1.0f);
}

TEST_F(GrassCtrlTest, LeavingOneOfTwoOverlappingBushesGivesNoBushForOneStepThenTheOther) {
    MakeBush(1, {0, 0, 0});  // x -2 .. 2
    MakeBush(2, {3, 0, 0});  // x  1 .. 5
    TestTank tank = MakeTank(100, {1.5f, 0, 0});
    Frames(2);
    ASSERT_NE(tank.entity->inGrass().id, 0);
    tank.MoveTo({4.2f, 0, 0});  // out of bush 1, still in bush 2
    Frames(1);
    EXPECT_EQ(tank.entity->inGrass().id, 0);
    Frames(1);
    EXPECT_EQ(tank.entity->inGrass().id, 2);
}

TEST_F(GrassCtrlTest, AGrassPatchLetsItsTanksOutWithFourPassesLeft) {
    GrassCtrl* patch = MakeBush(50, {0, 0, 0}, true, /*patch=*/true);
    GameEntity* entity = game().CreateEntity();
    entity->isGrassP(true);
    entity->AddInGrass(50);
    entity->AddHoldOnTime(30);
    EntityLinkExtension::LinkEntity(patch->gameObject(), entity);
    TestTank tank = MakeTank(100, {0, 0, 0});
    Frames(1);
    ASSERT_EQ(tank.entity->inGrass().id, 50);

    for (float left : {6.0f, 5.0f}) {
        entity->ReplaceHoldOnTime(left);
        Frames(1);
        EXPECT_EQ(tank.entity->inGrass().id, 50) << left;
    }
    entity->ReplaceHoldOnTime(4);
    Frames(1);
    EXPECT_EQ(tank.entity->inGrass().id, 0);
    EXPECT_TRUE(patch->gameObject()->activeSelf());  // still shown

    // Spawned again from the pool, the volume is back where it belongs.
    patch->gameObject()->SetActive(false);
    patch->gameObject()->SetActive(true);
    Frames(1);
    EXPECT_EQ(tank.entity->inGrass().id, 50);
}

TEST_F(GrassCtrlTest, ContactsOfObjectsOffTheTankLayerOrUnlinkedAreIgnored) {
    MakeBush(3, {0, 0, 0});
    TestTank offLayer = MakeTank(100, {0, 0, 0});
    offLayer.view->SetLayer(core::Layers::NameToLayer("Default"));
    core::GameObject* unlinked = core::GameObject::Create("unlinked");
    unlinked->SetLayer(core::Layers::NameToLayer("Tank"));
    unlinked->AddComponent<physics::BoxCollider>();
    Frames(2);
    EXPECT_EQ(offLayer.entity->inGrass().id, 0);
    EXPECT_TRUE(errors().empty());
}

}  // namespace
