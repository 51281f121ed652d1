// The object pool on a live engine: reuse, hooks, delayed despawns, pre-warming
// and objects that vanish behind the pool's back.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/pool/Pool.h"
#include "support/EngineFixture.h"

namespace {

// Shared by the probes at file scope, because the pool creates them from templates and the test
// has no chance to hand them a target. It outlives each test, so the fixture clears it.
std::vector<std::string> journal;

class PoolProbe : public core::Behaviour, public pool::IPoolable {
public:
    void OnCreate() override { journal.push_back("create"); }
    void OnEnable() override { journal.push_back("enable"); }
    void OnDisable() override { journal.push_back("disable"); }
    void OnSpawned(pool::Pool& p) override { journal.push_back("spawned:" + p.name()); }
    void OnDespawned(pool::Pool& p) override {
        // The active state is logged to pin down the moment of the call: the hook runs while the
        // object is still active, before it is switched off and parked.
        journal.push_back("despawned:" + p.name() + (gameObject()->activeInHierarchy() ? ":active" : ":inactive"));
    }
};

// Throws from the spawn hook, to show that a faulty component cannot make the spawn itself fail.
class Fussy : public core::Behaviour, public pool::IPoolable {
public:
    void OnSpawned(pool::Pool&) override { throw std::runtime_error("fussy view"); }
};

class PoolTest : public testing_support::EngineTest {
protected:
    PoolTest() {
        core::RegisterType<PoolProbe>("PoolProbe");
        assets.Write("resources/PaoDanShell.json",
                     R"({"name": "PaoDanShell", "components": [{"type": "PoolProbe"}],
                         "children": [{"name": "Trail"}]})");
        engine->CreateScene("Battle", 1);
        journal.clear();
    }

    // Must be declared before the reference below, which is initialised from it. Both are set up
    // before the constructor body writes the template, which works because the template is loaded
    // when it is first asked for.
    pool::PoolManager pools{*engine};
    pool::Pool& p = pools.Get("p");
};

TEST_F(PoolTest, ReusesAParkedCopyWithItsHooksInOrder) {
    core::Transform* first = p.Spawn("PaoDanShell", {1, 0, 2}, core::Quaternion::Identity());
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(journal, (std::vector<std::string>{"create", "enable", "spawned:p"}));
    EXPECT_EQ(first->position(), core::Vector3(1, 0, 2));
    EXPECT_TRUE(p.IsSpawned(first));

    journal.clear();
    p.Despawn(first);
    // The despawn hook comes before the disable, so a component can still act on a live object
    // when it is told that it goes back.
    EXPECT_EQ(journal, (std::vector<std::string>{"despawned:p:active", "disable"}));
    EXPECT_FALSE(first->gameObject()->activeSelf());
    EXPECT_EQ(first->parent(), p.group());
    EXPECT_EQ(p.group()->gameObject()->name(), "p");
    EXPECT_FALSE(p.IsSpawned(first));

    core::GameObject* holder = core::GameObject::Create("Holder");
    // Cleared after the holder is made, so the log holds only what the second spawn causes.
    // "create" is then missing from it, since the parked copy is reused and not built again.
    journal.clear();
    core::Transform* again = p.Spawn("PaoDanShell", {5, 0, 5}, core::Quaternion::Euler(0, 90, 0), holder->transform());
    EXPECT_EQ(again, first);
    EXPECT_EQ(journal, (std::vector<std::string>{"enable", "spawned:p"}));
    EXPECT_EQ(again->parent(), holder->transform());
    EXPECT_EQ(again->position(), core::Vector3(5, 0, 5));
    EXPECT_EQ(again->rotation(), core::Quaternion::Euler(0, 90, 0));
    EXPECT_TRUE(again->gameObject()->activeInHierarchy());
}

TEST_F(PoolTest, SpawningWhileAllCopiesAreOutMakesAnother) {
    core::Transform* a = p.Spawn("PaoDanShell", {}, {});
    core::Transform* b = p.Spawn("PaoDanShell", {}, {});
    EXPECT_NE(a, b);
    EXPECT_EQ(p.spawnedCount(), 2u);
    p.Despawn(a);
    p.Despawn(a);  // twice: the second is ignored
    EXPECT_EQ(p.parkedCount(), 1u);
    EXPECT_TRUE(errors().empty());
}

TEST_F(PoolTest, DelayedDespawnIsCancelledByAnEarlierDespawnAndRespawn) {
    core::Transform* shell = p.Spawn("PaoDanShell", {}, {});
    p.Despawn(shell, 2.0f);
    Frames(30);
    p.Despawn(shell);  // back early (its entity was cleaned up)
    core::Transform* reused = p.Spawn("PaoDanShell", {}, {});
    // The rest only means something if the same object came back. The old timer was set for this
    // very pointer, so a timer left running would take the new user's object away.
    ASSERT_EQ(reused, shell);
    Frames(45);  // the first shell's 2 s have passed
    EXPECT_TRUE(p.IsSpawned(reused));
    // A delay set on the reused copy still works, so cancelling the old timer does not block later
    // ones.
    p.Despawn(reused, 1.0f);
    Frames(32);
    EXPECT_FALSE(p.IsSpawned(reused));
}

TEST_F(PoolTest, DelayedDespawnRunsInGameTime) {
    core::Transform* fx = p.Spawn("PaoDanShell", {}, {});
    p.Despawn(fx, 1.0f);
    engine->SetTimeScale(0);
    // These frames would be more than enough for the 1 s delay if it ran in real time. At time
    // scale 0 it does not advance at all.
    Frames(60);
    EXPECT_TRUE(p.IsSpawned(fx));
    engine->SetTimeScale(1);
    Frames(32);
    EXPECT_FALSE(p.IsSpawned(fx));
}

TEST_F(PoolTest, ObjectsDestroyedBehindThePoolsBackAreForgotten) {
    core::Transform* stab = p.Spawn("PaoDanShell", {}, {});
    p.Despawn(stab, 1.0f);
    // Destruction at 0.5 s comes before the despawn due at 1 s. The pool must drop the copy from
    // its spawned count, and the pending despawn must not park it or log an error.
    core::Destroy(stab->gameObject(), 0.5f);  // destroyed, not returned
    Frames(40);
    EXPECT_EQ(p.spawnedCount(), 0u);
    EXPECT_EQ(p.parkedCount(), 0u);

    core::Transform* parkedThenDestroyed = p.Spawn("PaoDanShell", {}, {});
    p.Despawn(parkedThenDestroyed);
    // The pool still has this copy parked when it dies. The next spawn has to pass over the dead
    // entry and build a new object.
    core::DestroyImmediate(parkedThenDestroyed->gameObject());
    core::Transform* fresh = p.Spawn("PaoDanShell", {}, {});
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(fresh->gameObject()->activeInHierarchy());
    EXPECT_TRUE(errors().empty());
}

TEST_F(PoolTest, PrewarmedCopiesRunNoHookUntilFirstSpawned) {
    EXPECT_EQ(p.Prewarm("PaoDanShell", 3), 3);
    // The number is a total to reach, not an amount to add, and the return value is how many were
    // made. With three already there, the second call makes none.
    EXPECT_EQ(p.Prewarm("PaoDanShell", 3), 0);
    EXPECT_TRUE(journal.empty());
    EXPECT_EQ(p.parkedCount(), 3u);
    core::Transform* t = p.Spawn("PaoDanShell", {}, {});
    EXPECT_EQ(journal, (std::vector<std::string>{"create", "enable", "spawned:p"}));
    // The copy was parked under the pool's group, but spawning without a parent moves it out to
    // the root.
    EXPECT_EQ(t->parent(), nullptr);
    EXPECT_EQ(p.parkedCount(), 2u);
}

// A scene that goes takes the pool's copies with it; a pre-warm in the same frame, before the
// pool's tick, must still make the full count again.
TEST_F(PoolTest, APrewarmRightAfterItsCopiesWentMakesThemAgain) {
    ASSERT_EQ(p.Prewarm("PaoDanShell", 3), 3);
    core::Transform* out = p.Spawn("PaoDanShell", {}, {});
    core::DestroyImmediate(out->gameObject());
    // Two copies are still parked under the group and go with it, while the third was destroyed
    // just above. No frame runs in between, so the pre-warm must see for itself that none of the
    // three is left.
    core::DestroyImmediate(p.group()->gameObject());
    EXPECT_EQ(p.Prewarm("PaoDanShell", 3), 3);
    EXPECT_EQ(p.parkedCount(), 3u);
}

TEST_F(PoolTest, TrimLetsParkedCopiesGoDownToWhatIsKept) {
    // Held so that the trim callback can recognise shells by the address of their template.
    // Spawning by name and through this handle share the same parked copies.
    auto shell = p.Template("PaoDanShell");
    ASSERT_TRUE(shell);
    assets.Write("resources/Orb.json", R"({"name": "Orb"})");
    std::vector<core::Transform*> shells, orbs;
    for (int i = 0; i < 5; ++i) shells.push_back(p.Spawn(shell, {}, {}));
    for (int i = 0; i < 2; ++i) orbs.push_back(p.Spawn("Orb", {}, {}));
    for (int i = 0; i < 4; ++i) p.Despawn(shells[static_cast<size_t>(i)]);
    p.Despawn(orbs[0]);

    // Shells: 5 copies, one out, kept 2: three parked ones go and the one out stays. Orbs: none kept.
    EXPECT_EQ(p.Trim([&](const core::TemplateAsset& t) { return &t == shell.get() ? 2 : 0; }), 4);
    EXPECT_TRUE(p.IsSpawned(shells[4]));
    EXPECT_TRUE(p.IsSpawned(orbs[1]));
    EXPECT_EQ(p.spawnedCount(), 2u);
    EXPECT_EQ(p.parkedCount(), 1u);
    // Forgotten at once: a pre-warm straight after makes what is missing.
    EXPECT_EQ(p.Prewarm(shell, 3), 1);
    Frames(1);
    // The children are the parked shell that was kept and the one just pre-warmed. Copies that are
    // out were spawned without a parent and are not under the group.
    EXPECT_EQ(p.group()->childCount(), 2);
    EXPECT_TRUE(errors().empty());
}

TEST_F(PoolTest, DespawnAllReturnsEverythingOut) {
    for (int i = 0; i < 4; ++i) p.Spawn("PaoDanShell", {}, {});
    p.DespawnAll();
    EXPECT_EQ(p.spawnedCount(), 0u);
    EXPECT_EQ(p.parkedCount(), 4u);
}

TEST_F(PoolTest, RefusesObjectsItNeverSpawned) {
    core::GameObject* stranger = core::GameObject::Create("Stranger");
    // An unknown object is left as it is, still active, and an error is logged. The pool does not
    // adopt it.
    p.Despawn(stranger);
    EXPECT_TRUE(stranger->activeSelf());
    EXPECT_TRUE(ErrorContains("was not spawned by this pool"));
}

TEST_F(PoolTest, MissingTemplateGivesNothingAndOneErrorLine) {
    EXPECT_EQ(p.Spawn("NoSuchShell", {}, {}), nullptr);
    // The second request fails just like the first but adds no line, so code that spawns a missing
    // template over and over does not flood the log.
    EXPECT_EQ(p.Spawn("NoSuchShell", {}, {}), nullptr);
    EXPECT_EQ(errors().size(), 1u);
    EXPECT_TRUE(ErrorContains("NoSuchShell"));
}

TEST_F(PoolTest, SpawnsCopiesOfAScenePrefab) {
    core::GameObject* prefab = core::GameObject::Create("Coin");
    prefab->AddComponent<PoolProbe>();
    // Adding the probe to the prefab may already have written to the journal; only the copy's
    // events matter from here on.
    journal.clear();
    core::Transform* coin = p.Spawn(*prefab, {0, 1, 0}, {});
    ASSERT_NE(coin, nullptr);
    EXPECT_NE(coin->gameObject(), prefab);
    EXPECT_EQ(journal.back(), "spawned:p");
    p.Despawn(coin);
    // A parked copy is matched to the prefab object it was made from, so asking for the same
    // prefab again gives back the same coin.
    EXPECT_EQ(p.Spawn(*prefab, {}, {}), coin);
}

TEST_F(PoolTest, PoolsAreSeparateByName) {
    core::Transform* a = p.Spawn("PaoDanShell", {}, {});
    pool::Pool& other = pool::Pools("fx");
    // The free function finds the manager that the fixture made, and the same name gives the same
    // pool.
    EXPECT_EQ(&pool::Pools("p"), &p);
    // Handing an object to the wrong pool is refused with an error, and the pool that owns it
    // still counts it as spawned.
    other.Despawn(a);
    EXPECT_TRUE(p.IsSpawned(a));
    EXPECT_TRUE(ErrorContains("was not spawned by this pool"));
}

TEST_F(PoolTest, AThrowingHookIsReportedAndTheSpawnStillHappens) {
    core::RegisterType<Fussy>("FussyPoolView");
    core::GameObject* prefab = core::GameObject::Create("Fussy");
    prefab->AddComponent<Fussy>();
    core::Transform* t = p.Spawn(*prefab, {}, {});
    ASSERT_NE(t, nullptr);
    EXPECT_TRUE(p.IsSpawned(t));
    EXPECT_TRUE(ErrorContains("fussy view"));
}

TEST_F(PoolTest, LosingThePoolsObjectWithItsSceneStartsAfresh) {
    core::Transform* t = p.Spawn("PaoDanShell", {}, {});
    p.Despawn(t);
    // The parked copy sits under the group and is destroyed with it. After a frame the pool has
    // forgotten it and does not offer a dead object.
    core::DestroyImmediate(p.group()->gameObject());  // its scene went away
    Frames(1);
    EXPECT_EQ(p.parkedCount(), 0u);
    core::Transform* fresh = p.Spawn("PaoDanShell", {}, {});
    ASSERT_NE(fresh, nullptr);
    p.Despawn(fresh);
    // The old group is gone, so parking the new copy relies on the pool having a new one to put it
    // under.
    EXPECT_EQ(fresh->parent(), p.group());
}

}  // namespace
