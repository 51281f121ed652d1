// The wilderness layout under the air drops: the crates' box round the start circle lies over
// ground everywhere, and the crate sampler lands every crate inside the walls.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "game/battle/BattleFixture.h"
#include "game/battle/systems/BattleSystem.h"
#include "platform/core/GameObject.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

using core::Vector3;

class WildernessMapTest : public battle_test::BattleTest {
protected:
    // The physics world is made before the map is instantiated, so that it is there when the map's
    // colliders come to life.
    WildernessMapTest() {
        world = std::make_unique<physics::World>();
        std::string error;
        asset = core::TemplateAsset::Load("Map_2", error);
        EXPECT_NE(asset, nullptr) << error;
        if (asset) map = core::Instantiate(*asset);
    }
    ~WildernessMapTest() override {
        // The map's objects go while the world still exists. Left to the base destructor they
        // would outlive it, since the members of this class are destroyed first.
        engine->DestroyAllObjects();
        world.reset();
    }

    std::unique_ptr<physics::World> world;
    std::shared_ptr<core::TemplateAsset> asset;
    core::GameObject* map = nullptr;
};

TEST_F(WildernessMapTest, TheCratesBoxRoundTheStartCircleLiesOverGround) {
    ASSERT_NE(map, nullptr);
    const float half = BattleSystem::kStartLength;
    int open = 0;
    // Samples the square from -half to half on both axes, in steps of 4 units.
    for (float x = -half; x <= half; x += 4)
        for (float z = -half; z <= half; z += 4) {
            physics::RaycastHit hit;
            // The ray starts at y = 50 and reaches down 60 units, to y = -10. Every miss is
            // counted, but only the first five are printed.
            if (!physics::Physics::Raycast({x, 50, z}, Vector3::Down(), hit, 60.0f) && ++open <= 5)
                ADD_FAILURE() << "nothing under (" << x << ", " << z << "), where a crate would be taken at once";
        }
    EXPECT_EQ(open, 0);
}

TEST_F(WildernessMapTest, CratesDroppedRoundTheStartCircleLandInsideTheWalls) {
    ASSERT_NE(map, nullptr);
    const float side = 2 * BattleSystem::kStartLength;
    // The positions are random, so many are drawn; each must stay within 198 units of the centre
    // on both axes.
    for (int i = 0; i < 300; ++i) {
        const Vector3 p = RandomPosition::getRandomPosition(side, side, BattleSystem::kCrateTankRadius,
                                                            BattleSystem::kCrateAreaRadius, Vector3::Zero());
        EXPECT_LT(std::abs(p.x), 198.0f) << p;
        EXPECT_LT(std::abs(p.z), 198.0f) << p;
    }
}

}  // namespace
