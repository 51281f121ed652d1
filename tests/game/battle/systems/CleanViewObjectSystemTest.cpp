// The cleanup at places 93 to 95 on the real list: when a flag takes effect (same pass or next),
// what happens to pooled, plain, computer-tank and shell-explosion views, grass ids and input entities.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/battle/BattleFixture.h"
#include "game/battle/systems/LogicSystem.h"
#include "game/battle/views/GrassObject.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/pool/Pool.h"

namespace {

using battle_test::BattleTest;

// Where a test flags its entity, in the first pass.
enum class Where { Nowhere, BetweenPasses, BeforeTheList, AfterTheList };

// Flags the target Destroy in pass 1 when the test chose its spot.
class Flagger : public ecs::IExecuteSystem {
public:
    // The chosen spot, the pass number and the target are held by reference, because a test sets
    // them after the list has been built.
    Flagger(Where spot, const Where& chosen, const int& pass, ecs::EntityHandle<GameEntity>& target)
        : spot_(spot), chosen_(chosen), pass_(pass), target_(target) {}
    void Execute() override {
        // Two of these stand in the list, so both conditions are needed: only the one at the
        // chosen spot acts, and only in the first pass.
        if (chosen_ != spot_ || pass_ != 1) return;
        // The handle gives null once the entity is gone or if no target was set.
        if (GameEntity* e = target_.Get()) e->isDestroy(true);
    }

private:
    Where spot_;
    const Where& chosen_;
    const int& pass_;
    ecs::EntityHandle<GameEntity>& target_;
};

class CleanupTest : public BattleTest {
protected:
    // One Flagger stands on each side of LogicSystem, so a test can flag its entity just before or
    // just after the whole real list has executed.
    CleanupTest() {
        list.Emplace<Flagger>(Where::BeforeTheList, where, pass, target);
        list.Emplace<LogicSystem>(Contexts::sharedInstance());
        list.Emplace<Flagger>(Where::AfterTheList, where, pass, target);
        // The template that the pool test spawns by name.
        assets.Write("resources/TestView.json", R"({"name": "TestView"})");
    }
    // The number goes up first, so the flaggers see 1 in the first pass. Cleanup follows Execute,
    // as one full pass of the list.
    void Pass() {
        ++pass;
        list.Execute();
        list.Cleanup();
    }
    // One engine frame for the deferred destroys, without a pass.
    void EndFrame() { Frames(1); }
    core::GameObject* View(const char* name) { return core::GameObject::Create(name); }

    int pass = 0;
    Where where = Where::Nowhere;
    ecs::EntityHandle<GameEntity> target;
    // Declared last and so destroyed first, while the members its flaggers refer to still exist.
    ecs::Feature list{"system"};
};

struct TimingCase {
    const char* name;
    Where flagged;  ///< where pass 1 (or the time before it) flags the entity
    int goneAfter;  ///< the pass after which the entity no longer exists
};

class CleanupTimingTest : public CleanupTest, public ::testing::WithParamInterface<TimingCase> {};

TEST_P(CleanupTimingTest, AFlagBeforePlace93TakesEffectInThatPassOneAfterItInTheNext) {
    GameEntity* entity = game().CreateEntity();
    entity->AddPosition({0, 0, 0});
    target = entity;
    where = GetParam().flagged;
    // No Flagger has this spot, so the flag is set by hand before the first pass.
    if (where == Where::BetweenPasses) entity->isDestroy(true);
    for (int p = 1; p <= 3; ++p) {
        Pass();
        // With goneAfter 2 the entity must outlive pass 1 and be missing after passes 2 and 3.
        EXPECT_EQ(static_cast<bool>(target), p < GetParam().goneAfter) << "after pass " << p;
    }
}

INSTANTIATE_TEST_SUITE_P(Cases, CleanupTimingTest,
                         ::testing::Values(TimingCase{"BetweenPasses", Where::BetweenPasses, 1},
                                           TimingCase{"InThePassBeforePlace93", Where::BeforeTheList, 1},
                                           TimingCase{"InThePassAfterPlace95", Where::AfterTheList, 2}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CleanupTest, APooledViewGoesBackToThePoolAndIsNotDestroyed) {
    // Has to exist before Pools is asked for a spawn, and takes the running engine.
    pool::PoolManager pools{*engine};
    core::Transform* shellView = pool::Pools("p").Spawn("TestView", {1, 0, 1}, core::Quaternion::Identity());
    ASSERT_NE(shellView, nullptr);
    core::Ref<core::GameObject> view(shellView->gameObject());
    GameEntity* shell = game().CreateEntity();
    shell->isShell(true);
    // This flag, not the kind of entity, sends the view to the pool; the plain view in a later
    // test lacks it and is destroyed.
    shell->isPooled(true);
    shell->AddViewObject(view);
    ecs::EntityHandle<GameEntity> handle(shell);
    shell->isDestroy(true);
    Pass();
    // A destroy asked for in the pass would take effect in this frame, so a view alive afterwards
    // was really spared.
    EndFrame();
    EXPECT_FALSE(handle);
    ASSERT_TRUE(view);
    EXPECT_FALSE(pool::Pools("p").IsSpawned(view.Get()));
    EXPECT_EQ(pool::Pools("p").parkedCount(), 1u);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

// Covers both ways to have no view: the component is absent, or it is present with an empty
// reference. Neither may stop the entity from going or report an error.
TEST_F(CleanupTest, APooledEntityWithoutAViewIsSimplyDestroyed) {
    GameEntity* shell = game().CreateEntity();
    shell->isPooled(true);
    ecs::EntityHandle<GameEntity> handle(shell);
    GameEntity* gone = game().CreateEntity();
    gone->isPooled(true);
    gone->AddViewObject(core::Ref<core::GameObject>(nullptr));  // the view was destroyed behind it
    ecs::EntityHandle<GameEntity> goneHandle(gone);
    shell->isDestroy(true);
    gone->isDestroy(true);
    Pass();
    EXPECT_FALSE(handle);
    EXPECT_FALSE(goneHandle);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(CleanupTest, APlainViewIsDestroyedAShellExplosionsViewIsLeftAlone) {
    core::Ref<core::GameObject> plain(View("PickUp"));
    core::Ref<core::GameObject> blast(View("Explosion"));
    GameEntity* pickup = game().CreateEntity();
    pickup->AddViewObject(plain);
    GameEntity* explosion = game().CreateEntity();
    explosion->isShellExplosion(true);
    explosion->AddViewObject(blast);
    pickup->isDestroy(true);
    explosion->isDestroy(true);
    Pass();
    EndFrame();
    EXPECT_FALSE(plain);
    // Only the view is left: the count below shows that the explosion's entity goes like the
    // other.
    EXPECT_TRUE(blast);
    EXPECT_EQ(game().Count(), 0);
}

TEST_F(CleanupTest, AComputerTanksMarkerGoesWithItsViewAndItsScoreDropsToZero) {
    struct Case {
        const char* name;
        bool withView;
    };
    for (const Case c : {Case{"with its view", true}, Case{"flagged before its view came", false}}) {
        // Without a view the reference starts empty, so the later check on it says something only
        // in the first case; the marker and the score are checked in both.
        core::Ref<core::GameObject> view(c.withView ? View("tank") : nullptr);
        core::Ref<core::GameObject> marker(View("101target"));
        GameEntity* tank = game().CreateEntity();
        tank->isTank(true);
        tank->AddID(101);
        tank->AddScore(4);
        tank->AddAITarget(core::Ref<core::Transform>(marker->transform()));
        if (c.withView) tank->AddViewObject(view);
        std::vector<int> scores;
        ecs::Group& scored = game().GetGroup(GameMatcher::Score());
        // Subscribed after AddScore, so the starting 4 is not recorded and the list holds updates
        // only: exactly one, to 0, before the entity goes.
        const ecs::HandlerId id = scored.OnEntityUpdated().Subscribe(
            [&](ecs::Group&, ecs::Entity*, int, ecs::IComponent*, ecs::IComponent* now) {
                scores.push_back(static_cast<ScoreComponent*>(now)->score);
            });
        tank->isDestroy(true);
        Pass();
        // The handler captures the local scores by reference, so it must be gone before this round
        // of the loop ends.
        scored.OnEntityUpdated().Unsubscribe(id);
        EndFrame();
        EXPECT_FALSE(marker) << c.name;
        EXPECT_FALSE(view) << c.name;
        EXPECT_EQ(scores, std::vector<int>{0}) << c.name;
        EXPECT_EQ(game().Count(), 0) << c.name;
    }
}

TEST_F(CleanupTest, TheEntitiesGoLastHandledFirstAndAPatchFreesItsBushId) {
    GrassObject& registry = GrassObject::Instance();
    // The registry is one shared instance, so ids reserved earlier are dropped first.
    registry.Clear();
    // Reserves the id; it stays taken until the cleanup of the patch that carries it.
    std::optional<int> bush = registry.getGrassID();
    ASSERT_TRUE(bush);
    GameEntity* patch = game().CreateEntity();
    patch->isGrassP(true);
    patch->AddInGrass(*bush);
    patch->AddID(1);
    GameEntity* other = game().CreateEntity();
    other->AddID(2);
    std::vector<int> removed;
    ecs::Group& ids = game().GetGroup(GameMatcher::ID());
    // Removal of the ID component marks the moment each entity goes, which gives the order.
    const ecs::HandlerId id = ids.OnEntityRemoved().Subscribe([&](ecs::Group&, ecs::Entity*, int, ecs::IComponent* c) {
        removed.push_back(static_cast<IDComponent*>(c)->ID);
    });
    // Flagged first and therefore removed last: the expected order is 2, then 1.
    patch->isDestroy(true);
    other->isDestroy(true);
    Pass();
    ids.OnEntityRemoved().Unsubscribe(id);
    EXPECT_EQ(removed, (std::vector<int>{2, 1}));
    EXPECT_FALSE(registry.IsReserved(*bush));
}

// Input entities have a flag of their own, and the unflagged one must survive the same pass.
TEST_F(CleanupTest, AnInputEntityFlaggedInputDestroyGoesInThatPass) {
    InputEntity* pressed = input().CreateEntity();
    InputEntity* kept = input().CreateEntity();
    ecs::EntityHandle<InputEntity> pressedHandle(pressed), keptHandle(kept);
    pressed->isInputDestroy(true);
    Pass();
    EXPECT_FALSE(pressedHandle);
    EXPECT_TRUE(keptHandle);
}

}  // namespace
