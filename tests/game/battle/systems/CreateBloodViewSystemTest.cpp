// The pick-up view systems on the real list: each kind's template from the pool at the entity's
// point, linked both ways, in the pass the entity is made (or the next one for what later places
// make); what the magnet and grass-patch views learn first; the pool gets the views back.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/battle/BattleFixture.h"
#include "game/battle/systems/LogicSystem.h"
#include "game/battle/views/GrassCtrl.h"
#include "game/battle/views/MagnetCtrl.h"
#include "game/battle/views/MineCtrl.h"
#include "game/ecs/EntityLink.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/pool/Pool.h"

namespace {

using battle_test::BattleTest;

// Runs the full LogicSystem list on hand-made entities and checks the pooled views they receive. A
// test sets a kind's flag, the pool flag and a position, calls Pass and reads the result through
// ViewOf; marking the entity isDestroy and passing again sends the view back. The pool manager
// lives as long as the test, so its spawned count covers the views of every entity made in it.
class PickUpViewTest : public BattleTest {
protected:
    PickUpViewTest() { list.Emplace<LogicSystem>(Contexts::sharedInstance()); }
    // One full turn of the list: Cleanup follows Execute, so tests look at the state after both.
    void Pass() {
        list.Execute();
        list.Cleanup();
    }
    // Asks for the component first, so an entity without a view gives null instead of a read of a
    // missing component.
    core::GameObject* ViewOf(GameEntity* e) { return e->hasViewObject() ? e->viewObject().viewObject.Get() : nullptr; }

    // Declared before the list, so the pool exists when the constructor adds LogicSystem and is
    // destroyed after the list, since members go in reverse order.
    pool::PoolManager pools{*engine};
    ecs::Feature list{"system"};
};

// The make function sets what tells the kind apart plus any data its view needs; the pool flag and
// the position are left to the test.
struct ViewCase {
    const char* name;
    std::function<void(GameEntity*)> make;  ///< the kind's flags
    const char* templateName;
};

class PickUpViewKindTest : public PickUpViewTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(PickUpViewKindTest, TheKindsTemplateComesFromThePoolAtTheEntitysPointLinkedBothWays) {
    GameEntity* e = game().CreateEntity();
    GetParam().make(e);
    e->isPooled(true);
    e->AddPosition({3, 0, -4});
    Pass();
    core::GameObject* view = ViewOf(e);
    ASSERT_NE(view, nullptr);
    // The instance is named after its template with (Clone) added, so the name shows which
    // template was taken.
    EXPECT_EQ(view->name(), std::string(GetParam().templateName) + "(Clone)");
    EXPECT_TRUE(pool::Pools("p").IsSpawned(view));
    EXPECT_EQ(view->transform()->position(), core::Vector3(3, 0, -4));
    // The other half of the link: ViewOf went from entity to view, and this goes from view to
    // entity.
    EXPECT_EQ(EntityLinkExtension::GetEntity(core::Ref<core::GameObject>(view)), e);

    // The mark leaves the removal to the list, and the pass that follows must hand the view back.
    // The pointer saved in view is what the pool is asked about afterwards.
    e->isDestroy(true);
    Pass();
    EXPECT_FALSE(pool::Pools("p").IsSpawned(view)) << "back in the pool";
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// Similar names stand for different templates: a magnet to pick up uses magnetProp and a working
// one Magnet, while the mine and grass pick-ups use Mine and Grass and the placed ones MinePrefab
// and GrassPrefab.
INSTANTIATE_TEST_SUITE_P(
    Kinds, PickUpViewKindTest,
    ::testing::Values(ViewCase{"Blood", [](GameEntity* e) { e->isPropBlood(true); }, "Blood"},
                      ViewCase{"Exp", [](GameEntity* e) { e->isPropExp(true); }, "Exp"},
                      ViewCase{"MExp", [](GameEntity* e) { e->isPropMExp(true); }, "MExp"},
                      ViewCase{"MaxExp", [](GameEntity* e) { e->isPropMaxExp(true); }, "MaxExp"},
                      ViewCase{"Magnet", [](GameEntity* e) { e->isPropMagnet(true); }, "magnetProp"},
                      ViewCase{"HealthModel", [](GameEntity* e) { e->isIsHealthPropSkill(true); }, "Health"},
                      ViewCase{"GrassModel", [](GameEntity* e) { e->isIsGrassPropSkill(true); }, "Grass"},
                      ViewCase{"MineModel", [](GameEntity* e) { e->isIsMinePropSkill(true); }, "Mine"},
                      ViewCase{"MoreAttackModel", [](GameEntity* e) { e->isIsMoreAttackPropSkill(true); },
                               "MoreAttack"},
                      ViewCase{"BramblesModel", [](GameEntity* e) { e->isIsBramblesPropSkill(true); }, "Brambles"},
                      ViewCase{"ActiveMagnet",
                               [](GameEntity* e) {
                                   // The ID and the value are in place before isMagnetGo is set,
                                   // because the view takes its owner and range from them.
                                   e->AddID(1);
                                   e->AddPropValue(12);
                                   e->AddHoldOnTime(240);
                                   e->isMagnetGo(true);
                               },
                               "Magnet"},
                      ViewCase{"GrassPatch",
                               [](GameEntity* e) {
                                   e->AddInGrass(57);
                                   e->isGrassP(true);
                               },
                               "GrassPrefab"},
                      ViewCase{"Mine", [](GameEntity* e) { e->isMine(true); }, "MinePrefab"}),
    [](const auto& info) { return std::string(info.param.name); });

// The view's MagnetCtrl takes its ID from the entity's ID, 101, and its range from PropValue, 12.
TEST_F(PickUpViewTest, TheActiveMagnetsViewKnowsItsOwnerAndRangeBeforeItIsLinked) {
    GameEntity* magnet = game().CreateEntity();
    magnet->AddID(101);
    magnet->AddPropValue(12);
    magnet->AddPosition({1, 0, 1});
    magnet->isPooled(true);
    magnet->isMagnetGo(true);
    Pass();
    core::GameObject* view = ViewOf(magnet);
    ASSERT_NE(view, nullptr);
    MagnetCtrl* ctrl = view->GetComponent<MagnetCtrl>();
    ASSERT_NE(ctrl, nullptr);
    EXPECT_EQ(ctrl->ID, 101);
    EXPECT_EQ(ctrl->range, 12.0f);
    EXPECT_NE(ctrl->sphereCollider.Get(), nullptr);
}

// The patch carries two numbers that could be confused, ID 1 and InGrass 57; the view's id must be
// the 57.
TEST_F(PickUpViewTest, AGrassPatchsViewTakesThePatchsBushId) {
    GameEntity* patch = game().CreateEntity();
    patch->AddID(1);
    patch->AddInGrass(57);
    patch->AddHoldOnTime(100);
    patch->AddPosition({0, 0, 5});
    patch->isPooled(true);
    patch->isGrassP(true);
    Pass();
    core::GameObject* view = ViewOf(patch);
    ASSERT_NE(view, nullptr);
    GrassCtrl* grass = view->GetComponent<GrassCtrl>();
    ASSERT_NE(grass, nullptr);
    EXPECT_EQ(grass->id, 57);
    EXPECT_TRUE(grass->isGrassModle);
}

// A change of point on a pick-up that has its view must not make a second one.
TEST_F(PickUpViewTest, AnEntityKeepsTheViewItHas) {
    GameEntity* orb = game().CreateEntity();
    orb->isPropExp(true);
    orb->isPooled(true);
    orb->AddPosition({0, 0, 0});
    Pass();
    core::GameObject* first = ViewOf(orb);
    // A placed mine is tried beside the orb, so the rule is checked for a pick-up and for a placed
    // object.
    GameEntity* mine = game().CreateEntity();
    mine->isMine(true);
    mine->isPooled(true);
    mine->AddPosition({2, 0, 2});
    Pass();
    core::GameObject* mineView = ViewOf(mine);
    // Each replacement is a fresh change of the position that view creation waits for, so it could
    // set off another spawn.
    orb->ReplacePosition({5, 0, 5});
    mine->ReplacePosition({6, 0, 6});
    Pass();
    EXPECT_EQ(ViewOf(orb), first);
    EXPECT_EQ(ViewOf(mine), mineView);
    // One view for the orb and one for the mine. A second spawn would raise this to 3 or 4 even if
    // the entities still pointed to their first views.
    EXPECT_EQ(pool::Pools("p").spawnedCount(), 2u);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// The shipped mine's blast names an effect template that exists: going off shows it 0.15 above.
TEST_F(PickUpViewTest, TheShippedMinesBlastShowsItsEffect) {
    GameEntity* mine = game().CreateEntity();
    mine->isMine(true);
    mine->isPooled(true);
    mine->AddID(101);
    mine->AddMineValue(10, 3);
    mine->AddPosition({2, 0, 2});
    Pass();
    core::GameObject* view = ViewOf(mine);
    ASSERT_NE(view, nullptr);
    MineCtrl* ctrl = view->GetComponent<MineCtrl>();
    ASSERT_NE(ctrl, nullptr);
    // Called directly on the view's controller, so the blast needs no tank to touch the mine.
    ctrl->Bomb();
    // Searches by the template name held in ps plus the clone suffix, so a name that matches no
    // template ends in null here.
    core::GameObject* blast = core::GameObject::Find(ctrl->ps + "(Clone)");
    ASSERT_NE(blast, nullptr) << ctrl->ps;
    EXPECT_TRUE(pool::Pools("p").IsSpawned(blast));
    // The mine lies at y 0, so the effect's height is kEffectHeight itself.
    EXPECT_EQ(blast->transform()->position(), core::Vector3(2, MineCtrl::kEffectHeight, 2));
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// The view waits for the point the pick-up is placed at.
TEST_F(PickUpViewTest, APickUpMadeWithoutAPointWaitsForIt) {
    // The kind and pool flags alone do not bring a view. The first pass must not use up the
    // entity's chance, since the point arrives only before the second.
    GameEntity* orb = game().CreateEntity();
    orb->isPropMaxExp(true);
    orb->isPooled(true);
    Pass();
    EXPECT_EQ(ViewOf(orb), nullptr);
    orb->AddPosition({1, 0, 2});
    Pass();
    EXPECT_NE(ViewOf(orb), nullptr);
}

}  // namespace
