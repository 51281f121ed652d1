// The grass-patch id registry: unique ids in 40..999, release, exhaustion, and its life across
// a restart (kept) and a scene change (cleared).
#include <gtest/gtest.h>

#include <optional>
#include <set>

#include "game/battle/views/GrassObject.h"
#include "platform/core/Engine.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "support/EngineFixture.h"

namespace {

class GrassObjectTest : public testing_support::EngineTest {
protected:
    GrassObjectTest() {
        GrassObject::ResetForTests();
        core::SimulationRandom().Seed(7);
    }
    ~GrassObjectTest() override { GrassObject::ResetForTests(); }
    GrassObject& registry() { return GrassObject::Instance(); }
    void FillAll() {
        for (int i = 0; i < GrassObject::kIdCount; ++i) ASSERT_TRUE(registry().getGrassID());
    }
};

TEST_F(GrassObjectTest, EveryIdFrom40To999IsHandedOutOnceThenNoneIsLeft) {
    std::set<int> seen;
    for (int i = 0; i < GrassObject::kIdCount; ++i) {
        std::optional<int> id = registry().getGrassID();
        ASSERT_TRUE(id) << "draw " << i;
        EXPECT_GE(*id, 40);
        EXPECT_LE(*id, 999);
        EXPECT_TRUE(seen.insert(*id).second) << *id << " handed out twice";
    }
    EXPECT_FALSE(registry().getGrassID());
    EXPECT_EQ(registry().ReservedCount(), GrassObject::kIdCount);
}

TEST_F(GrassObjectTest, AReleasedIdIsFreeAgainAndAnUnknownOneChangesNothing) {
    FillAll();
    registry().removeGrassID(500);
    registry().removeGrassID(500);  // no longer held
    registry().removeGrassID(12);   // never a patch id
    EXPECT_EQ(registry().ReservedCount(), GrassObject::kIdCount - 1);
    EXPECT_EQ(registry().getGrassID(), 500);
    EXPECT_FALSE(registry().getGrassID());
}

TEST_F(GrassObjectTest, TheIdsLiveAsLongAsTheirSceneAndGoWhenItChanges) {
    assets.Write("scenes/0.json", R"({"name": "menu", "objects": []})");
    assets.Write("scenes/1.json", R"({"name": "arena", "objects": []})");
    ASSERT_TRUE(core::SceneManager::LoadScene(1));
    std::optional<int> id = registry().getGrassID();
    ASSERT_TRUE(id);
    Frames(3);  // a restart stays in the scene: the patch keeps its id
    EXPECT_TRUE(registry().IsReserved(*id));
    ASSERT_TRUE(core::SceneManager::LoadScene(0));
    Frames(1);
    EXPECT_EQ(registry().ReservedCount(), 0);
    // The registry watches the new scene once it hands out ids there.
    ASSERT_TRUE(registry().getGrassID());
    ASSERT_TRUE(core::SceneManager::LoadScene(1));
    Frames(1);
    EXPECT_EQ(registry().ReservedCount(), 0);
}

}  // namespace
