// The orbs at place 1: the split of the death experience, the orb entities round the wreck's
// view, once per life, nothing in tower defence and only the mark in the tutorial.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "game/battle/systems/DeathFixture.h"
#include "game/battle/systems/ExplosExpSystem.h"
#include "game/battle/systems/HealthSystem.h"

namespace battle_test {
namespace {

using Mode = GlobalPersistanceData::GameMode;
using Orbs = ExplosExpSystem::Orbs;

// Checks how a death's experience is cut into orbs, first through the static Split alone and then
// through the whole system on a dead tank with a view. Wreck fills the experience table and makes
// the tank, a pass of the list releases the orbs, and the tests count them by kind and look at the
// mark left on the tank.
TEST(ExplosExpSplit, LargeThenMediumThenSmallWithTheRestDropped) {
    struct Case {
        int exp;
        Orbs orbs;  ///< small, medium, large
    };
    // Of 223 the orbs carry 218, and the remaining 5 are too little for another orb. 48 is enough
    // for one large orb, 7 gives not even a small one, and zero or negative experience gives none.
    const Case cases[] = {{223, {1, 1, 4}}, {30, {1, 1, 0}}, {7, {0, 0, 0}}, {48, {0, 0, 1}}, {0, {}}, {-5, {}}};
    for (const Case& c : cases) EXPECT_EQ(ExplosExpSystem::Split(c.exp), c.orbs) << c.exp;
}

class ExplosExpSystemTest : public DeathTest {
protected:
    ExplosExpSystemTest() { list.Emplace<ExplosExpSystem>(Contexts::sharedInstance()); }
    // The tutorial flag is static and would carry over into the next test, so it is cleared even
    // when a test stops early.
    ~ExplosExpSystemTest() override { GlobalPersistanceData::isGuidance = false; }

    // A dead tank of a level whose death experience is `exp`, its view at `viewAt`.
    GameEntity* Wreck(int exp, core::Vector3 viewAt) {
        tables->_DeathExpConfigure = {DeathExpConfigure{"1", std::to_string(exp)}};
        UseTables();
        GameEntity* tank = MakeTank(100, true, 1, 0, 100, {0, 0, 0});
        core::GameObject* view = core::GameObject::Create("view");
        // The view stands apart from the tank's own position at the origin. With the view at (20,
        // 0, -10) and a spread of 3, an orb laid round the tank instead would fail the distance
        // checks.
        view->transform()->SetPosition(viewAt);
        tank->AddViewObject(core::Ref<core::GameObject>(view));
        tank->ReplaceCurrentHealth(-1);
        tank->ReplaceNoHealth(true);
        return tank;
    }
    ecs::Feature list{"list"};
};

TEST_F(ExplosExpSystemTest, A223DeathDropsOrbsWorth218RoundTheView) {
    const core::Vector3 at{20, 0, -10};
    GameEntity* wreck = Wreck(223, at);
    list.Execute();
    EXPECT_EQ(Count(GameMatcher::PropExp()), 1);
    EXPECT_EQ(Count(GameMatcher::PropMExp()), 1);
    EXPECT_EQ(Count(GameMatcher::PropMaxExp()), 4);
    float total = 0;
    for (GameEntity* orb : game().GetGroup(GameMatcher::PropValue()).GetEntities<GameEntity>()) {
        total += orb->propValue().value;
        EXPECT_TRUE(orb->isPooled());
        const core::Vector3 p = orb->position().position;
        EXPECT_LE(std::abs(p.x - at.x), 3.0f);
        EXPECT_LE(std::abs(p.z - at.z), 3.0f);
        EXPECT_EQ(p.y, 0.0f);
    }
    EXPECT_EQ(total, 218.0f);
    EXPECT_TRUE(wreck->isExplosedExp().isExplosedExp);
}

TEST_F(ExplosExpSystemTest, AWreckReleasesOncePerLife) {
    GameEntity* wreck = Wreck(30, {});
    list.Execute();
    // 30 splits into one small and one medium orb, hence 2, and the second pass must leave that
    // number as it is.
    ASSERT_EQ(Count(GameMatcher::PropValue()), 2);
    wreck->ReplaceNoHealth(true);  // told again while still dead
    list.Execute();
    EXPECT_EQ(Count(GameMatcher::PropValue()), 2);
}

TEST_F(ExplosExpSystemTest, TheTutorialOnlyMarksAndTowerDefenceDoesNothing) {
    GlobalPersistanceData::isGuidance = true;
    GameEntity* wreck = Wreck(223, {});
    list.Execute();
    EXPECT_EQ(Count(GameMatcher::PropValue()), 0);
    EXPECT_TRUE(wreck->isExplosedExp().isExplosedExp);

    // The tutorial flag goes down before the mode changes, so the second half tests tower defence
    // alone. The mark tells the two apart: the tutorial sets it, tower defence does not.
    GlobalPersistanceData::isGuidance = false;
    GlobalPersistanceData::CurrentGameMode = Mode::TD;
    GameEntity* piece = Wreck(223, {});
    list.Execute();
    EXPECT_EQ(Count(GameMatcher::PropValue()), 0);
    EXPECT_FALSE(piece->isExplosedExp().isExplosedExp);
}

}  // namespace
}  // namespace battle_test
