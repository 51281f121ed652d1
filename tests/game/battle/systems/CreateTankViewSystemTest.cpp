// The tank views' creation: where a view is made and what it is given, and that a tank whose
// view cannot be made is reported in the game's words without stopping the others.
#include <gtest/gtest.h>

#include "game/battle/TankViewFixture.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace {

using battle_test::TankViewTest;
using core::Quaternion;
using core::Vector3;

TEST_F(TankViewTest, ATankGetsItsViewWhereItStandsLinkedBothWays) {
    GameEntity* tank = Compose(100, "tank4", "4001", {5, 0, -7});
    tank->ReplaceRotation(Quaternion::Euler(0, 30, 0));
    list.Execute();
    ASSERT_TRUE(tank->hasViewObject());
    core::GameObject* view = tank->viewObject().viewObject.Get();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->transform()->position(), Vector3(5, 0, -7));
    EXPECT_EQ(view->transform()->rotation(), Quaternion::Euler(0, 30, 0));
    EXPECT_EQ(view->GetComponent<TankCtrl>()->id, 100);
    EXPECT_EQ(EntityLinkExtension::GetEntity(view), tank);
    ASSERT_TRUE(tank->hasFireTime());
    EXPECT_FLOAT_EQ(tank->fireTime().timer, 1.0f);
}

TEST_F(TankViewTest, AFailedViewIsReportedAndTheOtherTanksOfThePassStillGetTheirs) {
    assets.Write("resources/plainBox.json", R"({"name": "plainBox"})");
    GameEntity* first = Compose(100, "tank1", "1001");
    GameEntity* missing = Compose(101, "tank404", "1001");
    GameEntity* noCtrl = Compose(102, "plainBox", "1001");
    GameEntity* last = Compose(103, "tank2", "2001");
    list.Execute();
    EXPECT_TRUE(first->hasViewObject());
    EXPECT_TRUE(last->hasViewObject());
    EXPECT_FALSE(missing->hasViewObject());
    EXPECT_FALSE(noCtrl->hasViewObject());
    EXPECT_TRUE(ErrorContains("生成tank错误：tank404"));
    EXPECT_TRUE(ErrorContains("生成tank错误：plainBox"));
    EXPECT_TRUE(ErrorContains("has no TankCtrl"));
    Frames(1);
    EXPECT_EQ(core::GameObject::Find("plainBox(Clone)"), nullptr) << "no half-made view is left";

    // A tank that has a view already gets no second one.
    core::GameObject* view = first->viewObject().viewObject.Get();
    first->ReplaceViewAsset("tank1");
    list.Execute();
    EXPECT_EQ(first->viewObject().viewObject.Get(), view);
    EXPECT_TRUE(ErrorContains("tank 100: it has a view already"));
}

}  // namespace
