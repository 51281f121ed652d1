// Pick-up, prop model, magnet and mine views: a touch becomes one contact, an off-screen
// pick-up goes at once, a model is taken to hold, the magnet grows and follows its owner, and a
// mine goes off once, with its blast effect and sound, hurting the other tanks in its radius.
#include <gtest/gtest.h>

#include <vector>

#include "MapObjectFixture.h"
#include "game/battle/views/MagnetCtrl.h"
#include "game/battle/views/MineCtrl.h"
#include "game/battle/views/PropBaseCtrl.h"
#include "game/battle/views/PropModleBaseCtrl.h"
#include "game/frame/AudioController.h"
#include "platform/physics/Collider.h"
#include "platform/render/Drawable.h"

namespace {

using core::Vector3;

// Puts linked views and tanks into the collision world, runs frames so that overlaps are noticed,
// and reads the result from the entities: contacts, destroy flags, held model, health changes.
// MakeView returns an active view, so a test fills in the controller's fields and the entity's
// components between that call and the first Frames, before any touch is handled. Tanks come from
// the base fixture without a position component, so tests whose logic needs one add it themselves.
// Contacts gathers the entities that carry a collision component, which is how a touch is passed
// on.
class PropViewsTest : public battle_test::MapObjectTest {
protected:
    // A view on `layer` with a trigger sphere, linked to a fresh entity.
    template <typename Ctrl>
    std::pair<GameEntity*, Ctrl*> MakeView(const char* layer, Vector3 at, float radius = 0.5f) {
        GameEntity* e = game().CreateEntity();
        core::GameObject* go = core::GameObject::Create(layer);
        // Inactive while it is built, so the controller is enabled only once its collider,
        // renderer and entity link are in place.
        go->SetActive(false);
        go->SetLayer(core::Layers::NameToLayer(layer));
        go->transform()->SetPosition(at);
        auto* sphere = go->AddComponent<physics::SphereCollider>();
        sphere->SetRadius(radius);
        sphere->SetIsTrigger(true);
        go->AddComponent<render::CircleRenderer>();
        auto* ctrl = go->AddComponent<Ctrl>();
        EntityLinkExtension::LinkEntity(go, e);
        go->SetActive(true);
        return {e, ctrl};
    }
    std::vector<GameEntity*> Contacts() {
        std::vector<GameEntity*> out;
        for (GameEntity* e : game().GetGroup(GameMatcher::Collision()).GetEntities<GameEntity>()) out.push_back(e);
        return out;
    }
};

TEST_F(PropViewsTest, ATankTouchingAPickUpOffScreenMakesOneContactAndItGoesAtOnce) {
    auto [prop, ctrl] = MakeView<PropBaseCtrl>("Prop", {0, 0, 0});
    prop->isPropExp(true);
    TestTank a = MakeTank(100, {0, 0, 0});
    // Only 0.2 from the first tank, so both overlap the pick-up in the same step and compete for
    // it.
    TestTank b = MakeTank(101, {0.2f, 0, 0});
    a.entity->AddPosition({0, 0, 0});
    b.entity->AddPosition({0.2f, 0, 0});
    Frames(1);
    const std::vector<GameEntity*> contacts = Contacts();
    ASSERT_EQ(contacts.size(), 1u);  // two tanks in one step: eaten once
    EXPECT_EQ(contacts[0]->collision().prop.Get(), prop);
    // The touch itself hides the pick-up; the destroy flag is checked only after further frames.
    EXPECT_FALSE(ctrl->GetComponent<render::CircleRenderer>()->enabled());
    Frames(3);
    EXPECT_TRUE(prop->isDestroy());  // no camera here: nothing is on screen, so no flight
}

TEST_F(PropViewsTest, AFlyingPickUpWhoseTankWentIsFlagged) {
    auto [prop, ctrl] = MakeView<PropBaseCtrl>("Prop", {0, 0, 0});
    prop->isPropBlood(true);
    TestTank a = MakeTank(100, {0, 0, 0});
    a.entity->AddPosition({0, 0, 0});
    Frames(1);
    ASSERT_EQ(Contacts().size(), 1u);
    // The tank's entity goes only after the touch has made its contact. The pick-up must still end
    // up flagged, or it would stay in the game with nobody to collect it.
    a.entity->Destroy();
    Frames(3);
    EXPECT_TRUE(prop->isDestroy());
}

TEST_F(PropViewsTest, AMagnetTouchPullsForItsOwnerAndKeepsThePickUpVisible) {
    // The owner stands 20 away and cannot touch the pick-up itself, so a contact naming it can
    // only come through the magnet.
    TestTank owner = MakeTank(100, {20, 0, 0});
    owner.entity->AddPosition({20, 0, 0});
    auto [magnet, magnetCtrl] = MakeView<MagnetCtrl>("Magnet", {0, 0, 0}, 0.5f);
    // This id is all that ties the magnet to its owner here; the controller's own ID field is left
    // alone.
    magnet->AddID(100);
    // The centres are 0.5 apart and the radii add up to 1, so the two spheres overlap from the
    // first step.
    auto [prop, ctrl] = MakeView<PropBaseCtrl>("Prop", {0.5f, 0, 0});
    prop->isPropExp(true);
    Frames(1);
    const std::vector<GameEntity*> contacts = Contacts();
    ASSERT_EQ(contacts.size(), 1u);
    EXPECT_EQ(contacts[0]->collision().other.Get(), owner.entity);
    // Unlike a tank's touch, which switches the renderer off, a magnet's touch leaves it on.
    EXPECT_TRUE(ctrl->GetComponent<render::CircleRenderer>()->enabled());
}

TEST_F(PropViewsTest, AModelIsTakenToHoldInPlaceOfTheHeldOne) {
    auto [model, ctrl] = MakeView<PropModleBaseCtrl>("Prop", {0, 0, 0});
    ctrl->propsModleType = PropsModleType::Mine;
    TestTank a = MakeTank(100, {0, 0, 0});
    // The tank already holds a Health model, so the check below proves a replacement and not just
    // a first pick.
    a.entity->AddHaveWhichPropType(PropsModleType::Health, true, BattlePropType::none);
    Frames(1);
    EXPECT_EQ(a.entity->haveWhichPropType().propsType, PropsModleType::Mine);
    // A model changes the tank's component directly and makes no contact entity, unlike an
    // ordinary pick-up.
    EXPECT_TRUE(Contacts().empty());
}

TEST_F(PropViewsTest, TheMagnetGrowsToItsRangeAndFollowsItsOwner) {
    TestTank owner = MakeTank(100, {0, 0, 0});
    owner.entity->AddPosition({0, 0, 0});
    // Starts at radius 0, so the 5 read later is the result of growth.
    auto [magnet, ctrl] = MakeView<MagnetCtrl>("Magnet", {0, 0, 0}, 0.0f);
    ctrl->sphereCollider = ctrl->GetComponent<physics::SphereCollider>();
    ctrl->ID = 100;
    ctrl->range = 5;
    core::GameObject* field = core::GameObject::Create("Field", ctrl->transform());
    ctrl->look = field->transform();
    ctrl->lookRadius = 2;
    Frames(120);
    EXPECT_FLOAT_EQ(ctrl->sphereCollider->radius(), 5);
    // The look is scaled by collider radius over lookRadius: 5 / 2 = 2.5.
    EXPECT_FLOAT_EQ(field->transform()->localScale().x, 2.5f) << "the field is drawn at the pull radius";
    // No frame runs before the check, so the magnet has to move within the replace call.
    owner.entity->ReplacePosition({3, 0, 4});
    EXPECT_EQ(ctrl->transform()->position(), Vector3(3, 0, 4));
    // Disabling must bring both collider and look back to 0, so that a view switched on again does
    // not start at its old range.
    ctrl->gameObject()->SetActive(false);
    EXPECT_FLOAT_EQ(ctrl->sphereCollider->radius(), 0);
    EXPECT_FLOAT_EQ(field->transform()->localScale().x, 0);
}

TEST_F(PropViewsTest, AMineGoesOffOnceAndHurtsTheOtherTanksInItsRadius) {
    // A small stand-alone effect template, tagged so that the blasts can be found and counted
    // below.
    assets.Write("resources/Fx/Blast.json", R"({"name": "Blast", "tag": "Fx"})");
    auto [mine, ctrl] = MakeView<MineCtrl>("Prop", {0, 0, 0}, 0.5f);
    ctrl->ps = "Fx/Blast";
    mine->isMine(true);
    mine->AddID(100);
    mine->AddName("owner");
    // The 40 comes back below as -40 health. With a reach of 3, the tanks at distance 2 are inside
    // and the one at 10 is outside.
    mine->AddMineValue(40, 3);
    TestTank owner = MakeTank(100, {0, 0, 0});  // on its own mine: nothing
    TestTank shielded = MakeTank(101, {2, 0, 0});
    // Halves the damage: 40 * (1 - 0.5) = 20.
    shielded.entity->AddDamDown(0.5f);
    TestTank invincible = MakeTank(102, {0, 0, 2});
    invincible.entity->isInvincible(true);
    TestTank far = MakeTank(103, {10, 0, 0});
    Frames(1);
    // The owner has been on the mine for a frame and has not set it off. The sound is checked here
    // as well, so that finding it later proves the blast played it.
    EXPECT_FALSE(mine->isDestroy());
    EXPECT_FALSE(AudioController::Instance().AudioDictionary.contains("smallExplosion"));
    // Both start out of reach and are moved in together, so two touches arrive in one step.
    TestTank driver = MakeTank(104, {10, 0, 10});
    TestTank second = MakeTank(105, {-10, 0, 10});  // drives in in the same step
    driver.MoveTo({0.3f, 0, 0});
    second.MoveTo({-0.3f, 0, 0});
    Frames(1);
    ASSERT_TRUE(mine->isDestroy());
    ctrl->Bomb();  // the fuse running out as well: no second blast
    const std::vector<core::GameObject*> blasts = core::GameObject::FindGameObjectsWithTag("Fx");
    // Two touches and a direct Bomb call still leave exactly one effect.
    ASSERT_EQ(blasts.size(), 1u);
    EXPECT_EQ(blasts[0]->transform()->position(), Vector3(0, MineCtrl::kEffectHeight, 0));
    EXPECT_TRUE(AudioController::Instance().AudioDictionary.contains("smallExplosion"));
    // Adds up all queued health changes, so a tank hit twice would show -80 and not pass. A tank
    // with no such component counts as 0.
    auto hurt = [](const TestTank& t) {
        float sum = 0;
        if (t.entity->hasUpdateHealth())
            for (const UpdateHealthObject& o : *t.entity->updateHealth().updateHealthList) sum += o.health;
        return sum;
    };
    EXPECT_FLOAT_EQ(hurt(driver), -40);
    EXPECT_FLOAT_EQ(hurt(second), -40);
    EXPECT_FLOAT_EQ(hurt(shielded), -20);
    EXPECT_FLOAT_EQ(hurt(owner), 0);
    EXPECT_FLOAT_EQ(hurt(invincible), 0);
    EXPECT_FLOAT_EQ(hurt(far), 0);
    // The victim records the id and name from the mine's entity, so the hit is credited to the
    // mine's owner.
    EXPECT_EQ(driver.entity->hurtByWho().id, 100);
    EXPECT_EQ(driver.entity->hurtByWho().name, "owner");
}

}  // namespace
