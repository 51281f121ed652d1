// Entities: component changes, errors, pools, destroy, reuse, owners and handles.
#include <gtest/gtest.h>

#include <functional>

#include "TestContext.h"

namespace ecs::test {
namespace {

// Exercises entities and their context: component changes and their events, typed errors for
// misuse, pooling of component objects, destruction, reuse and handles. Most tests drive one
// entity and then check the events raised, the pool counts or the context's counts. The misuse
// tests are table driven: a row's action runs on a prepared entity, and both the thrown error and
// the captured report are checked. Order matters throughout, because a destroyed entity becomes
// reusable once its last owner releases it, and the next create may then return the same pointer
// with a new creation index.
class EntityTest : public ::testing::Test {
protected:
    // Declared before the context: members are destroyed in reverse order, so the capture is still
    // in place while the context is torn down.
    ErrorCapture errors;
    TestContext context;
};

TEST_F(EntityTest, AddGetReplaceRemove) {
    TestEntity* e = context.CreateEntity();
    EXPECT_FALSE(e->hasPosition());
    e->AddPosition(1, 2, 3);
    EXPECT_TRUE(e->hasPosition());
    EXPECT_EQ(e->position().y, 2);
    e->ReplacePosition(4, 5, 6);
    EXPECT_EQ(e->position().x, 4);
    e->RemovePosition();
    EXPECT_FALSE(e->hasPosition());
    e->ReplacePosition(7, 8, 9);  // a replace of an absent component adds it
    EXPECT_EQ(e->position().z, 9);
    // The replace above went to an entity without Position, so the index list shows that it was
    // added once and nothing else came with it.
    EXPECT_EQ(e->GetComponentIndices(), std::vector<int>{C::Position});
    // Replacing with null acts as a removal, so the count falls from 1 to 0.
    e->ReplaceComponent(C::Position, nullptr);
    EXPECT_EQ(e->ComponentCount(), 0);
}

// One row of the misuse table. The action must end in an error of the given kind, and the text
// part must occur both in the exception and in the captured report.
struct ErrorCase {
    const char* name;
    // Receives the context as well, because some cases need a second entity or a group lookup. The
    // entity arrives holding Health 3 and nothing else.
    std::function<void(TestContext&, TestEntity*)> act;
    ErrorKind kind;
    const char* textPart;
};

class EntityErrorTest : public ::testing::TestWithParam<ErrorCase> {};

// Runs a row's action and checks that the error is typed, carries the expected text and is
// reported exactly once.
TEST_P(EntityErrorTest, ThrowsTypedErrorAndReportsIt) {
    ErrorCapture errors;
    TestContext context;
    TestEntity* e = context.CreateEntity();
    // Health must be present and Position absent before the action runs: the AddPresent row needs
    // the first, RemoveAbsent and GetAbsent need the second.
    e->AddHealth(3);
    try {
        GetParam().act(context, e);
        // FAIL returns from the test body, so the report checks below are skipped when nothing was
        // thrown.
        FAIL() << "no error";
    } catch (const Error& error) {
        EXPECT_EQ(error.Kind(), GetParam().kind);
        EXPECT_NE(std::string(error.what()).find(GetParam().textPart), std::string::npos) << error.what();
    }
    // An assert rather than an expect, since the next line reads the first element. One line also
    // shows that the set-up steps inside an action, such as a first Destroy, reported nothing.
    ASSERT_EQ(errors.lines.size(), 1u);
    EXPECT_NE(errors.lines[0].find(GetParam().textPart), std::string::npos) << errors.lines[0];
}

// The lambda at the end turns the row name into the test name, so names must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, EntityErrorTest,
    ::testing::Values(ErrorCase{"AddPresent", [](TestContext&, TestEntity* e) { e->AddHealth(4); },
                                ErrorKind::ComponentPresent, "Game: cannot add component Health"},
                      ErrorCase{"RemoveAbsent", [](TestContext&, TestEntity* e) { e->RemovePosition(); },
                                ErrorKind::ComponentAbsent, "Game: cannot remove component Position"},
                      ErrorCase{"GetAbsent", [](TestContext&, TestEntity* e) { (void)e->position(); },
                                ErrorKind::ComponentAbsent, "cannot get component Position"},
                      ErrorCase{"AddOnDestroyed",
                                [](TestContext&, TestEntity* e) {
                                    // This call must succeed; the expected error comes from the
                                    // add that follows. The pointer can still be used because the
                                    // context keeps the object for reuse.
                                    e->Destroy();
                                    e->AddPosition(0, 0, 0);
                                },
                                ErrorKind::EntityDestroyed, "component Position"},
                      ErrorCase{"ReplaceOnDestroyed",
                                [](TestContext&, TestEntity* e) {
                                    // On a live entity a replace of an absent component would add
                                    // it. Here the destroyed state wins and nothing is added.
                                    e->Destroy();
                                    e->ReplaceHealth(1);
                                },
                                ErrorKind::EntityDestroyed, "destroyed"},
                      ErrorCase{"RemoveOnDestroyed",
                                [](TestContext&, TestEntity* e) {
                                    // The destroy has already taken Health away, yet the expected
                                    // kind is EntityDestroyed and not ComponentAbsent, so the
                                    // destroyed check has to come first.
                                    e->Destroy();
                                    e->RemoveComponent(C::Health);
                                },
                                ErrorKind::EntityDestroyed, "destroyed"},
                      ErrorCase{"FlagOnDestroyed",
                                [](TestContext&, TestEntity* e) {
                                    // Tank was not set, and clearing an unset flag on a live
                                    // entity does nothing. On a destroyed entity the same call
                                    // must still throw.
                                    e->Destroy();
                                    e->isTank(false);
                                },
                                ErrorKind::EntityDestroyed, "destroyed"},
                      ErrorCase{"DestroyTwice",
                                [](TestContext&, TestEntity* e) {
                                    e->Destroy();
                                    e->Destroy();
                                },
                                ErrorKind::EntityDestroyed, "already destroyed"},
                      ErrorCase{"IndexOutOfRange", [](TestContext&, TestEntity* e) { e->RemoveComponent(C::Total); },
                                ErrorKind::BadComponentIndex, "index 5"},
                      ErrorCase{"DoubleRetain",
                                [](TestContext&, TestEntity* e) {
                                    // Owners are told apart by address; the value of the int plays
                                    // no part.
                                    int owner = 0;
                                    e->Retain(&owner);
                                    e->Retain(&owner);
                                },
                                ErrorKind::AlreadyRetained, "already retained"},
                      ErrorCase{"ReleaseByNonOwner",
                                [](TestContext&, TestEntity* e) {
                                    // This address has not retained the entity. The context's own
                                    // hold on the entity does not count for another owner.
                                    int owner = 0;
                                    e->Release(&owner);
                                },
                                ErrorKind::NotRetained, "does not retain"},
                      ErrorCase{"GroupSingleEntity",
                                [](TestContext& c, TestEntity* e) {
                                    // With the entity from the test body this makes two Health
                                    // members, one too many for a single-entity lookup.
                                    c.CreateEntity()->AddHealth(1);
                                    (void)e;
                                    (void)c.GetGroup(HealthMatcher()).GetSingleEntity();
                                },
                                ErrorKind::SingleEntity, "AllOf(Health)"},
                      ErrorCase{"ForeignEntity",
                                [](TestContext& c, TestEntity*) {
                                    // The entity belongs to this second context, so handing it to
                                    // the first one must be refused.
                                    TestContext other;
                                    c.DestroyEntity(other.CreateEntity());
                                },
                                ErrorKind::ForeignEntity, "another context"},
                      ErrorCase{"AddNull", [](TestContext&, TestEntity* e) { e->AddComponent(C::Name, nullptr); },
                                ErrorKind::NullComponent, "null component Name"},
                      ErrorCase{"NoRegisteredClass",
                                [](TestContext&, TestEntity*) {
                                    // Describes one kind by name but registers no class for it.
                                    // The empty class list passes the constructor's count check,
                                    // so the error arises in CreateComponent.
                                    Context bare(1, 0, ContextInfo{"Bare", {"Only"}, {}});
                                    (void)bare.CreateEntity()->CreateComponent(0);
                                },
                                ErrorKind::NoComponentType, "Bare: no component class is registered for Only"},
                      ErrorCase{"EmptyMatcherGroup", [](TestContext& c, TestEntity*) { (void)c.GetGroup(Matcher()); },
                                ErrorKind::BadMatcher, "at least one index"}),
    [](const auto& info) { return std::string(info.param.name); });

// A context is described by its kind count, its names and its classes; a list that disagrees with
// the count must stop the construction.
TEST(ContextTest, CountMismatchWithDescriptionIsAnError) {
    ErrorCapture errors;
    struct Case {
        int total;
        ContextInfo info;
    };
    const Case cases[] = {
        {4, TestInfo()},  // five names and types for four kinds
        {5, ContextInfo{"Game", Names(), {ComponentType::Of<HealthComponent>()}}},  // one type for five kinds
    };
    for (const Case& c : cases) {
        try {
            Context context(c.total, 0, c.info);
            // Unlike FAIL this does not return, so the second case still runs after the first one
            // goes wrong.
            ADD_FAILURE() << "no error for " << c.total;
        } catch (const Error& error) {
            EXPECT_EQ(error.Kind(), ErrorKind::ComponentCountMismatch);
        }
    }
    // Checked after the loop because the capture keeps the reports of both cases; this text
    // belongs to the case with a total of 4.
    EXPECT_TRUE(errors.Contains("Game: the context is made with 4 component kinds"));
}

TEST_F(EntityTest, RegisteredClassMakesComponentsWithoutKnowingTheType) {
    TestEntity* e = context.CreateEntity();
    // The index alone selects the class, through the type registered for Name.
    IComponent* made = e->CreateComponent(C::Name);
    ASSERT_NE(dynamic_cast<NameComponent*>(made), nullptr);
    e->AddComponent(C::Name, made);
    // The removed object goes back to its pool within this call, which is why the next create can
    // return the same pointer.
    e->RemoveComponent(C::Name);
    EXPECT_EQ(e->CreateComponent(C::Name), made);  // pooled again
}

TEST_F(EntityTest, FailedAddGivesItsComponentBackToThePool) {
    TestEntity* e = context.CreateEntity();
    e->AddHealth(1);
    // The component is filled before the entity refuses it, so the failing add has to hand the
    // object back or it would be lost to the pool.
    EXPECT_THROW(e->AddHealth(2), Error);
    ComponentPool& pool = context.GetComponentPool(C::Health);
    // Two objects were made, one for each add: the first is still on the entity, the refused one
    // is the single free object.
    EXPECT_EQ(pool.FreeCount(), 1);
    EXPECT_EQ(pool.MadeCount(), 2);
}

TEST_F(EntityTest, SteadyReplaceReusesPooledObjects) {
    TestEntity* e = context.CreateEntity();
    e->AddHealth(0);
    e->ReplaceHealth(1);  // warms the pool: two objects alternate from here on
    // Read only after the warm-up. The add makes one object, and the first replace needs a second
    // because the old one is still attached at that time.
    const int made = context.GetComponentPool(C::Health).MadeCount();
    // The loop goes from 0 to 99, so the last value is 99 while the number of objects made must
    // not move.
    for (int i = 0; i < 100; ++i) e->ReplaceHealth(i);
    EXPECT_EQ(context.GetComponentPool(C::Health).MadeCount(), made);
    EXPECT_EQ(e->Get<HealthComponent>(C::Health).value, 99);
}

// A replaced component must keep its content, and stay out of the pool, until the group events and
// the entity's own event have all been raised.
TEST_F(EntityTest, OldComponentIsNotReusedBeforeEveryHandlerRan) {
    TestEntity* e = context.CreateEntity();
    e->AddHealth(5);
    const IComponent* old = e->GetComponent(C::Health);
    std::vector<int> seenOld;
    bool handedOutOld = false;
    // Shared by the three handlers below. It records the value still readable in the old object,
    // then probes the pool as another entity would.
    auto check = [&](IComponent* previous) {
        seenOld.push_back(static_cast<HealthComponent*>(previous)->value);
        // Another entity asking the pool now must not get the object still being reported.
        auto* taken = context.GetComponentPool(C::Health).Take<HealthComponent>();
        // Latches: one handler receiving the old object is enough to fail the test, whatever the
        // later ones get.
        handedOutOld = handedOutOld || taken == old;
        // Returned at once so that the next handler probes a pool in the same state.
        context.GetComponentPool(C::Health).Push(taken);
    };
    Group& group = context.GetGroup(HealthMatcher());
    group.OnEntityRemoved().Subscribe([&](Group&, Entity*, int, IComponent* c) { check(c); });
    group.OnEntityUpdated().Subscribe([&](Group&, Entity*, int, IComponent* prev, IComponent*) { check(prev); });
    e->OnComponentReplaced().Subscribe([&](Entity*, int, IComponent* prev, IComponent*) { check(prev); });
    e->ReplaceHealth(6);
    // Removed, updated and the entity's own replaced event each saw 5, so the old object was
    // neither reset nor refilled in between.
    EXPECT_EQ(seenOld, (std::vector<int>{5, 5, 5}));
    EXPECT_FALSE(handedOutOld);
    // The probe object is free as well, so getting the old one shows that the object returned last
    // is taken first.
    EXPECT_EQ(context.GetComponentPool(C::Health).Take<HealthComponent>(), old);  // back in the pool afterwards
}

TEST_F(EntityTest, FlagSetTwiceRaisesOnce) {
    TestEntity* e = context.CreateEntity();
    int added = 0, removed = 0;
    e->OnComponentAdded().Subscribe([&](Entity*, int, IComponent*) { ++added; });
    e->OnComponentRemoved().Subscribe([&](Entity*, int, IComponent*) { ++removed; });
    // Clearing a flag that is not set must raise nothing. Of the five flag calls in this test only
    // the first set and the clear after it change anything.
    e->isTank(false);
    e->isTank(true);
    e->isTank(true);
    EXPECT_TRUE(e->isTank());
    // The flag has no data of its own, so the entity points at one static instance instead of
    // taking an object from the pool.
    EXPECT_EQ(e->GetComponent(C::Tank), &TestEntity::tankComponent);
    e->isTank(false);
    e->isTank(false);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(removed, 1);
    EXPECT_EQ(context.GetComponentPool(C::Tank).FreeCount(), 0);  // a shared instance is never pooled
}

TEST_F(EntityTest, OwnReplacedEventCarriesPreviousAndNew) {
    TestEntity* e = context.CreateEntity();
    e->AddHealth(1);
    std::vector<std::pair<int, int>> seen;
    e->OnComponentReplaced().Subscribe([&](Entity* who, int index, IComponent* prev, IComponent* now) {
        EXPECT_EQ(who, e);
        EXPECT_EQ(index, C::Health);
        // Both objects are readable here, but the values are copied because the previous object
        // returns to the pool once the handlers are done.
        seen.emplace_back(static_cast<HealthComponent*>(prev)->value, static_cast<HealthComponent*>(now)->value);
    });
    e->ReplaceHealth(2);
    e->ReplaceHealth(2);  // equal values still notify
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{1, 2}, {2, 2}}));
}

TEST_F(EntityTest, DestroyRemovesInAscendingIndexThenReleases) {
    TestEntity* e = context.CreateEntity();
    // Added in the order 3, 1, 0, the reverse of their indices, so an ascending removal order
    // cannot be mistaken for the order of adding.
    e->isTank(true);
    e->AddHealth(1);
    e->AddPosition(0, 0, 0);
    std::vector<int> order;
    bool enabledDuringRemoval = true;
    e->OnComponentRemoved().Subscribe([&](Entity* who, int index, IComponent*) {
        order.push_back(index);
        // Turns false at the first removal that sees a disabled entity and stays false.
        enabledDuringRemoval = enabledDuringRemoval && who->IsEnabled();
    });
    e->Destroy();
    EXPECT_EQ(order, (std::vector<int>{C::Position, C::Health, C::Tank}));
    // The entity is disabled before its components go, so a handler can tell a destroy from an
    // ordinary removal.
    EXPECT_FALSE(enabledDuringRemoval);
    EXPECT_FALSE(context.HasEntity(e));
    // No other owner holds the entity, so it becomes reusable within the destroy.
    EXPECT_EQ(context.ReusableEntitiesCount(), 1);
    EXPECT_EQ(context.GetComponentPool(C::Position).FreeCount(), 1);
}

// Components are stored per kind by entity slot: a column that grows for a later entity must
// keep every earlier entity's component, and a handler during a destroy sees what is left.
TEST_F(EntityTest, ComponentsStayWithTheirEntityWhileStorageGrows) {
    TestEntity* first = context.CreateEntity();
    first->AddPosition(1, 0, 0);
    std::vector<TestEntity*> made;
    // These 200 entities push the last one far from the first, so giving it a Position makes that
    // column grow past the first entity's entry.
    for (int i = 0; i < 200; ++i) made.push_back(context.CreateEntity());
    made.back()->AddPosition(2, 0, 0);
    made.back()->AddHealth(5);
    EXPECT_EQ(first->position().x, 1);
    EXPECT_FALSE(first->hasHealth());
    EXPECT_FALSE(made.front()->hasPosition());
    EXPECT_EQ(made.back()->position().x, 2);

    TestEntity* last = made.back();
    std::vector<std::pair<int, bool>> seen;  // (component count, still has health) at each removal
    last->OnComponentRemoved().Subscribe(
        [&](Entity* who, int, IComponent*) { seen.emplace_back(who->ComponentCount(), who->HasComponent(C::Health)); });
    last->Destroy();
    // Position has the lower index and goes first, leaving one component with Health still there;
    // then Health goes and leaves none.
    EXPECT_EQ(seen, (std::vector<std::pair<int, bool>>{{1, true}, {0, false}}));
    TestEntity* reused = context.CreateEntity();
    // Only this entity has been destroyed, so the next create must return it. The checks below
    // mean nothing for another object, hence the assert.
    ASSERT_EQ(reused, last);
    EXPECT_FALSE(reused->hasPosition());
    EXPECT_FALSE(reused->hasHealth());
    EXPECT_TRUE(reused->GetComponentIndices().empty());
    EXPECT_EQ(first->GetComponentIndices(), std::vector<int>{C::Position});
}

TEST_F(EntityTest, RetainedEntityIsReusedOnlyAfterRelease) {
    TestEntity* e = context.CreateEntity();
    int owner = 0;
    e->Retain(&owner);
    EXPECT_EQ(e->RetainCount(), 2);  // the context and the owner
    // Gives up the context's hold, but the owner's hold remains, so the entity counts as retained
    // and not as reusable.
    e->Destroy();
    EXPECT_EQ(context.RetainedEntitiesCount(), 1);
    TestEntity* other = context.CreateEntity();
    EXPECT_NE(other, e);
    // The last hold goes here, and this call moves the entity from the retained ones to the
    // reusable ones.
    e->Release(&owner);
    EXPECT_EQ(context.RetainedEntitiesCount(), 0);
    EXPECT_EQ(context.CreateEntity(), e);  // reused now, with a fresh creation index
    // Index 0 was its first life and 1 went to the other entity, so the second life gets 2.
    EXPECT_EQ(e->CreationIndex(), 2);
    EXPECT_TRUE(e->IsEnabled());
    EXPECT_EQ(e->ComponentCount(), 0);
}

TEST_F(EntityTest, ReusedEntityDropsOldOwnEventHandlers) {
    TestEntity* e = context.CreateEntity();
    int calls = 0;
    // Subscribed to the first life of the entity. Were it kept across the destroy, the add on the
    // reused object would raise the count to 1.
    e->OnComponentAdded().Subscribe([&](Entity*, int, IComponent*) { ++calls; });
    e->Destroy();
    TestEntity* again = context.CreateEntity();
    ASSERT_EQ(again, e);
    again->AddHealth(1);
    EXPECT_EQ(calls, 0);
}

TEST_F(EntityTest, StaleHandlesReadEmpty) {
    TestEntity* e = context.CreateEntity();
    e->AddHealth(1);
    EntityHandle<TestEntity> handle(e);
    EXPECT_EQ(handle.Get(), e);
    e->Destroy();
    EXPECT_FALSE(handle);
    TestEntity* reused = context.CreateEntity();
    reused->AddHealth(2);
    ASSERT_EQ(reused, e);  // same object, new creation index
    // The pointer matches again, but the handle was made for creation index 0 and the object now
    // has 1.
    EXPECT_EQ(handle.Get(), nullptr);
    // The handle must be tested first: Get returns null here, and the short circuit keeps it from
    // being dereferenced.
    EXPECT_FALSE(handle && handle.Get()->HasComponent(C::Health));
    EXPECT_EQ(EntityHandle<TestEntity>(reused).Get(), reused);
    EXPECT_EQ(EntityHandle<TestEntity>().Get(), nullptr);
}

TEST_F(EntityTest, HandleReadsEmptyWhileItsEntityIsBeingDestroyed) {
    TestEntity* e = context.CreateEntity();
    e->AddHealth(1);
    EntityHandle<TestEntity> handle(e);
    // Starts as true, so the test also fails if the handler is not called.
    bool seenDuringDestroy = true;
    e->OnComponentRemoved().Subscribe([&](Entity*, int, IComponent*) { seenDuringDestroy = bool(handle); });
    e->Destroy();
    EXPECT_FALSE(seenDuringDestroy);
}

TEST(ContextTest, CreationIndicesStartAtFirstAndNeverRewind) {
    // The argument is the creation index of the first entity; the index keeps counting through a
    // reset, from 10 to 11 here.
    TestContext context(10);
    TestEntity* a = context.CreateEntity();
    EXPECT_EQ(a->CreationIndex(), 10);
    EntityHandle<TestEntity> handle(a);
    context.Reset();
    EXPECT_EQ(context.Count(), 0);
    TestEntity* b = context.CreateEntity();
    EXPECT_EQ(b, a);
    EXPECT_EQ(b->CreationIndex(), 11);
    // The object is the same one, so only the changed creation index makes this old handle empty.
    EXPECT_FALSE(handle);
}

TEST(ContextTest, EntitiesIterateInCreationOrder) {
    TestContext context;
    std::vector<Entity*> made;
    for (int i = 0; i < 40; ++i) made.push_back(context.CreateEntity());
    // Destroys 0, 3, 6 and so on up to 39, which is 14 entities and leaves 26 with gaps between
    // them.
    for (int i = 0; i < 40; i += 3) made[static_cast<std::size_t>(i)]->Destroy();
    std::vector<Entity*> expected;
    for (int i = 0; i < 40; ++i) {
        if (i % 3 != 0) expected.push_back(made[static_cast<std::size_t>(i)]);
    }
    Entity* late = context.CreateEntity();  // reuses a slot but comes last
    expected.push_back(late);
    std::vector<Entity*> seen;
    for (Entity* e : context.GetEntities()) seen.push_back(e);
    EXPECT_EQ(seen, expected);
}

TEST(ContextTest, UniqueFlagCreatesAndDestroysItsCarrier) {
    TestContext context;
    // With no carrier the lookup gives null instead of an error.
    EXPECT_EQ(context.GetUniqueEntity(TankMatcher()), nullptr);
    // Nothing carries the flag yet, so setting it has to create an entity for it.
    context.SetUniqueFlag(TankMatcher(), C::Tank, &TestEntity::tankComponent, true);
    Entity* carrier = context.GetUniqueEntity(TankMatcher());
    ASSERT_NE(carrier, nullptr);
    static_cast<TestEntity*>(carrier)->AddHealth(3);
    context.SetUniqueFlag(TankMatcher(), C::Tank, &TestEntity::tankComponent, true);  // already set: nothing new
    EXPECT_EQ(context.Count(), 1);
    context.SetUniqueFlag(TankMatcher(), C::Tank, &TestEntity::tankComponent, false);
    EXPECT_EQ(context.Count(), 0);  // the whole carrier went, its health too
    EXPECT_EQ(context.GetComponentPool(C::Health).FreeCount(), 1);
    // Clearing with no carrier left must pass without an error.
    context.SetUniqueFlag(TankMatcher(), C::Tank, &TestEntity::tankComponent, false);
}

}  // namespace
}  // namespace ecs::test
