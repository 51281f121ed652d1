// Following effects: they keep to their target's position, go back to the pool when it is
// gone, and a follower set for one spawn leaves later spawns of its object alone.
#include <gtest/gtest.h>

#include "game/battle/views/EffectFixture.h"
#include "game/battle/views/UpdateParticalPosition.h"
#include "platform/core/Transform.h"

namespace battle_test {
namespace {

using core::Vector3;

class UpdateParticalPositionTest : public EffectTest {
protected:
    core::GameObject* Spawn(const std::shared_ptr<const core::TemplateAsset>& asset) {
        return P().Spawn(asset, {0, 0, 0}, core::Quaternion::Identity())->gameObject();
    }
};

TEST_F(UpdateParticalPositionTest, FollowsItsTargetAndRetiresWhenItIsGone) {
    core::GameObject* tank = core::GameObject::Create("TankView");
    tank->transform()->SetPosition({3, 0, 4});
    tank->transform()->SetRotation(core::Quaternion::Euler(0, 90, 0));
    core::GameObject* effect = Spawn(Template("Fx/Plain"));
    UpdateParticalPosition::SetParent(effect, tank->transform());
    Frames(2);
    EXPECT_EQ(effect->transform()->position(), Vector3(3, 0, 4));
    EXPECT_EQ(effect->transform()->rotation(), core::Quaternion::Identity()) << "only the position follows";

    tank->transform()->SetPosition({-6, 0, 1});
    Frames(2);
    EXPECT_EQ(effect->transform()->position(), Vector3(-6, 0, 1));

    core::Destroy(tank);
    Frames(1);
    EXPECT_TRUE(P().IsSpawned(effect)) << "the target goes at the end of this frame";
    Frames(1);
    EXPECT_FALSE(P().IsSpawned(effect)) << "back in the pool the frame after its target went";
}

TEST_F(UpdateParticalPositionTest, AFollowerFromTheTemplateWithoutATargetRetiresInItsFirstFrame) {
    core::GameObject* effect = Spawn(Template("Fx/Follower"));
    Frames(1);
    EXPECT_FALSE(P().IsSpawned(effect));
}

// The follower that SetParent added stays on the object; a later spawn that does not follow
// anything is neither pulled to the old target nor returned for lack of one.
TEST_F(UpdateParticalPositionTest, AFollowerBelongsToTheSpawnItWasSetFor) {
    auto plain = Template("Fx/Plain");
    core::GameObject* tank = core::GameObject::Create("TankView");
    tank->transform()->SetPosition({3, 0, 4});
    core::GameObject* effect = Spawn(plain);
    UpdateParticalPosition::SetParent(effect, tank->transform());
    Frames(2);
    P().Despawn(effect);

    ASSERT_EQ(P().Spawn(plain, {8, 0, 8}, core::Quaternion::Identity())->gameObject(), effect);
    Frames(3);
    EXPECT_TRUE(P().IsSpawned(effect));
    EXPECT_EQ(effect->transform()->position(), Vector3(8, 0, 8));

    // Set again, it follows the new target.
    core::GameObject* other = core::GameObject::Create("OtherTank");
    other->transform()->SetPosition({-1, 0, -2});
    UpdateParticalPosition::SetParent(effect, other->transform());
    Frames(2);
    EXPECT_EQ(effect->transform()->position(), Vector3(-1, 0, -2));
    EXPECT_EQ(effect->GetComponents<UpdateParticalPosition>().size(), 1u);
}

}  // namespace
}  // namespace battle_test
