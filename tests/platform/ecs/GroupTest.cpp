// Groups, matchers and events: membership, order of events, snapshots and single entities.
#include <gtest/gtest.h>

#include <stdexcept>

#include "TestContext.h"

namespace ecs::test {
namespace {

// Checks how groups follow the entities of a context: which changes move membership, which events
// are raised and in what order, and what a caller holding a member list sees while the group
// changes. Entity calls update the groups and run the handlers before they return, so the tests
// compare a log or a count straight after a change. The matcher tests cover equality, text and
// matching, on which the sharing of one group between equal matchers rests.
class GroupTest : public ::testing::Test {
protected:
    ErrorCapture errors;
    TestContext context;
    std::vector<std::string> log;

    // Subscribes one handler per event, each writing a line of label, component index and value.
    // The label is kept as a pointer, so pass a string that outlives the group, such as a literal.
    void Record(Group& group, const char* label) {
        group.OnEntityAdded().Subscribe([this, label](Group&, Entity*, int index, IComponent* c) {
            log.push_back(core::Str(label, " added ", index, " ", Value(c)));
        });
        group.OnEntityRemoved().Subscribe([this, label](Group&, Entity*, int index, IComponent* c) {
            log.push_back(core::Str(label, " removed ", index, " ", Value(c)));
        });
        group.OnEntityUpdated().Subscribe([this, label](Group&, Entity*, int index, IComponent* prev, IComponent* now) {
            log.push_back(core::Str(label, " updated ", index, " ", Value(prev), "->", Value(now)));
        });
    }
    // Gives the health value, or -1 for null and for components of another class, because
    // dynamic_cast yields null in both cases.
    static int Value(IComponent* c) {
        auto* h = dynamic_cast<HealthComponent*>(c);
        return h != nullptr ? h->value : -1;
    }
};

TEST_F(GroupTest, ReplaceOnMemberRaisesRemovedAddedUpdatedInsideTheCall) {
    TestEntity* e = context.CreateEntity();
    e->isTank(true);
    e->AddHealth(1);
    TestEntity* outsider = context.CreateEntity();  // has the replaced component, lacks the tank flag
    outsider->AddHealth(5);
    // Recording starts after the set-up, so the log holds nothing from the adds above.
    Record(context.GetGroup(Matcher::AllOf({HealthMatcher(), TankMatcher()})), "g");
    e->ReplaceHealth(2);
    // Index 1 is Health. Removed carries the old object, added the new one and updated both, in
    // this order.
    EXPECT_EQ(log, (std::vector<std::string>{"g removed 1 1", "g added 1 2", "g updated 1 1->2"}));
    log.clear();
    e->ReplaceHealth(2);  // equal value: same three events
    EXPECT_EQ(log, (std::vector<std::string>{"g removed 1 2", "g added 1 2", "g updated 1 2->2"}));
    log.clear();
    outsider->ReplaceHealth(6);  // not a member: the group hears nothing
    EXPECT_TRUE(log.empty()) << log.front();
}

TEST_F(GroupTest, AddAndRemoveMoveMembershipOnlyWhenTheMatchChanges) {
    Group& group = context.GetGroup(Matcher::AllOf({HealthMatcher(), TankMatcher()}));
    Record(group, "g");
    TestEntity* e = context.CreateEntity();
    // Half of the match is not enough: the group stays silent until Tank is there as well.
    e->AddHealth(1);
    EXPECT_TRUE(log.empty());
    e->isTank(true);          // the last needed component arrives
    e->AddPosition(0, 0, 0);  // not part of the matcher
    e->ReplacePosition(1, 1, 1);
    e->isTank(false);
    // Index 3 is Tank, the component that changed the match, and -1 appears because a flag is not
    // a Health component. The Position changes left no line.
    EXPECT_EQ(log, (std::vector<std::string>{"g added 3 -1", "g removed 3 -1"}));
    EXPECT_EQ(group.Count(), 0);
}

TEST_F(GroupTest, NewGroupTakesExistingMatchesSilentlyInCreationOrder) {
    std::vector<Entity*> made;
    for (int i = 0; i < 5; ++i) {
        TestEntity* e = context.CreateEntity();
        // Entity 2 stays without Health, so the expected list has a gap and a group that took
        // every entity would fail.
        if (i != 2) e->AddHealth(i);
        made.push_back(e);
    }
    int createdEvents = 0;
    // Must be subscribed before the group is first asked for, since the event is raised inside
    // that call.
    context.OnGroupCreated().Subscribe([&](Context&, Group&) { ++createdEvents; });
    Group& group = context.GetGroup(HealthMatcher());
    std::vector<Entity*> seen;
    for (Entity* e : group.GetEntities()) seen.push_back(e);
    EXPECT_EQ(seen, (std::vector<Entity*>{made[0], made[1], made[3], made[4]}));
    EXPECT_EQ(createdEvents, 1);
    // An equal matcher returns the cached group, so the created count stays at 1.
    EXPECT_EQ(&context.GetGroup(HealthMatcher()), &group);
    EXPECT_EQ(createdEvents, 1);
}

TEST_F(GroupTest, MembersKeepInsertionOrderAcrossRemovals) {
    Group& group = context.GetGroup(HealthMatcher());
    std::vector<TestEntity*> made;
    for (int i = 0; i < 50; ++i) {
        made.push_back(context.CreateEntity());
        made.back()->AddHealth(i);
    }
    // Removes the 25 members with even values and leaves 1, 3, 5 and so on up to 49.
    for (int i = 0; i < 50; i += 2) made[static_cast<std::size_t>(i)]->RemoveComponent(C::Health);
    made[0]->AddHealth(100);  // rejoins at the end
    std::vector<int> values;
    for (TestEntity* e : group.GetEntities<TestEntity>()) values.push_back(e->Get<HealthComponent>(C::Health).value);
    std::vector<int> expected;
    for (int i = 1; i < 50; i += 2) expected.push_back(i);
    expected.push_back(100);
    // Entity 0 is the oldest entity but comes last, after 49: order follows joining the group, not
    // creation.
    EXPECT_EQ(values, expected);
}

// Shells in flight: always a few members, the oldest leaving as new ones join. The group keeps
// them in order however often it tidies its list.
TEST_F(GroupTest, MembersComingAndGoingFirstInFirstOutStayInOrder) {
    Group& group = context.GetGroup(HealthMatcher());
    std::vector<TestEntity*> live;
    for (int i = 0; i < 300; ++i) {
        TestEntity* e = context.CreateEntity();
        e->AddHealth(i);
        live.push_back(e);
        // Keeps at most five alive, so from the sixth entity on each round adds one member at the
        // end and drops one at the front.
        if (live.size() > 5) {
            live.front()->Destroy();
            live.erase(live.begin());
        }
        // Compares at i = 0, 37, 74 and so on up to 296, so that the list goes through many
        // changes between two reads.
        if (i % 37 != 0) continue;
        std::vector<int> values, expected;
        for (TestEntity* m : group.GetEntities<TestEntity>())
            values.push_back(m->Get<HealthComponent>(C::Health).value);
        for (TestEntity* m : live) expected.push_back(m->Get<HealthComponent>(C::Health).value);
        ASSERT_EQ(values, expected) << "after " << i;
    }
}

TEST_F(GroupTest, SnapshotStaysFixedWhileTheGroupChanges) {
    Group& group = context.GetGroup(HealthMatcher());
    for (int i = 0; i < 3; ++i) context.CreateEntity()->AddHealth(i);
    int visited = 0;
    // The loop walks the list as it was at the start. Each pass adds one member and removes one,
    // so there are 3 visits and 3 members afterwards.
    for (TestEntity* e : group.GetEntities<TestEntity>()) {
        ++visited;
        context.CreateEntity()->AddHealth(10);  // joins the group, not this iteration
        e->RemoveComponent(C::Health);
    }
    EXPECT_EQ(visited, 3);
    EXPECT_EQ(group.Count(), 3);
    Snapshot<> held = group.GetEntities();
    Snapshot<> again = group.GetEntities();
    EXPECT_EQ(held.begin(), again.begin());  // unchanged group: the same list, no copy
    context.CreateEntity()->AddHealth(11);
    Snapshot<> changed = group.GetEntities();
    EXPECT_EQ(held.size(), 3u);  // the list still held is not refilled under its holder
    EXPECT_EQ(changed.size(), 4u);
    const std::vector<Entity*> copied(changed.begin(), changed.end());
    EXPECT_EQ(copied.size(), 4u);
}

TEST_F(GroupTest, SingleEntityNoneOneOrError) {
    Group& group = context.GetGroup(TankMatcher());
    // An empty group gives null, one member gives that entity, and two are an error.
    EXPECT_EQ(group.GetSingleEntity(), nullptr);
    TestEntity* e = context.CreateEntity();
    e->isTank(true);
    EXPECT_EQ(group.GetSingleEntity<TestEntity>(), e);
    context.CreateEntity()->isTank(true);
    EXPECT_THROW((void)group.GetSingleEntity(), Error);
    EXPECT_TRUE(errors.Contains("Game: Group(AllOf(Tank)) has 2 entities"));
}

TEST_F(GroupTest, HandlersRunInSubscriptionOrderAndErrorsStayInTheirHandler) {
    Group& group = context.GetGroup(HealthMatcher());
    std::vector<int> order;
    // Captured by reference, because the first handler is subscribed before the id of the second
    // one is known.
    HandlerId second = 0;
    group.OnEntityAdded().Subscribe([&](Group&, Entity*, int, IComponent*) {
        order.push_back(1);
        group.OnEntityAdded().Unsubscribe(second);  // removed during the raise: skipped
        group.OnEntityAdded().Subscribe([&](Group&, Entity*, int, IComponent*) { order.push_back(4); });
    });
    second = group.OnEntityAdded().Subscribe([&](Group&, Entity*, int, IComponent*) { order.push_back(2); });
    group.OnEntityAdded().Subscribe([&](Group&, Entity*, int, IComponent*) {
        order.push_back(3);
        // The exception must reach neither the next handler nor the caller of AddHealth; it ends
        // up in the captured errors.
        throw std::runtime_error("view broke");
    });
    group.OnEntityAdded().Subscribe([&](Group&, Entity*, int, IComponent*) { order.push_back(5); });
    TestEntity* e = context.CreateEntity();
    e->AddHealth(1);
    // 1 runs and unsubscribes 2, 3 logs and then throws, 5 still runs, and 4 was subscribed too
    // late for this raise.
    EXPECT_EQ(order, (std::vector<int>{1, 3, 5}));  // the one added during the raise waits for the next
    EXPECT_TRUE(e->hasHealth());
    EXPECT_TRUE(errors.Contains("view broke"));
}

TEST_F(GroupTest, AllGroupsAreUpToDateWhenHandlersRun) {
    Group& health = context.GetGroup(HealthMatcher());
    // Asked for after the first group, so a context that updated and notified one group at a time
    // would show it outdated to the handler below.
    Group& healthTank = context.GetGroup(Matcher::AllOf({C::Health, C::Tank}));
    bool consistent = false;
    health.OnEntityAdded().Subscribe(
        [&](Group&, Entity* e, int, IComponent*) { consistent = healthTank.ContainsEntity(e); });
    TestEntity* e = context.CreateEntity();
    // Tank goes on first, so that the single AddHealth makes the entity join both groups.
    e->isTank(true);
    e->AddHealth(1);
    EXPECT_TRUE(consistent);
}

TEST(MatcherTest, EqualByContentSortedAndDistinct) {
    const Matcher a = Matcher::AllOf({3, 1, 3});
    const Matcher b = Matcher::AllOf({1, 3});
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.Hash(), b.Hash());
    EXPECT_EQ(a.AllOfIndices(), (std::vector<int>{1, 3}));
    // The same index under another operator is a different matcher, so the two must not share a
    // group.
    EXPECT_FALSE(Matcher::AllOf({1}) == Matcher::AnyOf({1}));
    EXPECT_EQ(Matcher::AllOf({TankMatcher(), HealthMatcher()}), Matcher::AllOf({HealthMatcher(), TankMatcher()}));
    TestContext context;
    EXPECT_EQ(&context.GetGroup(Matcher::AllOf({TankMatcher(), HealthMatcher()})),
              &context.GetGroup(Matcher::AllOf({HealthMatcher(), TankMatcher()})));
}

TEST(MatcherTest, TextUsesComponentNames) {
    const Matcher m = Matcher::AllOf({TankMatcher(), PositionMatcher()}).WithAnyOf({C::Health}).NoneOf({C::Destroy});
    EXPECT_EQ(m.ToString(), "AllOf(Position, Tank).AnyOf(Health).NoneOf(Destroy)");
    // Plain indices bring no names, so the text falls back to numbers, sorted from 7, 2 to 2, 7.
    EXPECT_EQ(Matcher::AllOf({7, 2}).ToString(), "AllOf(2, 7)");
    // The indices of all three parts are merged in ascending order, the excluded one included,
    // since its changes affect the match too.
    EXPECT_EQ(m.Indices(), (std::vector<int>{0, 1, 3, 4}));
}

TEST(MatcherTest, MatchesTable) {
    TestContext context;
    TestEntity* e = context.CreateEntity();
    e->AddHealth(1);
    // The entity now has Health and Tank and lacks Position, Name and Destroy; the table below is
    // to be read against that.
    e->isTank(true);
    struct Case {
        Matcher matcher;
        bool matches;
    };
    const Case cases[] = {
        {Matcher::AllOf({C::Health, C::Tank}), true},
        {Matcher::AllOf({C::Health, C::Position}), false},
        {Matcher::AnyOf({C::Position, C::Tank}), true},
        {Matcher::AnyOf({C::Position, C::Name}), false},
        {Matcher::AllOf({C::Health}).NoneOf({C::Destroy}), true},
        {Matcher::AllOf({C::Health}).NoneOf({C::Tank}), false},
        {Matcher::AllOf({C::Health}).WithAnyOf({C::Name, C::Tank}), true},
    };
    for (const Case& c : cases) EXPECT_EQ(c.matcher.Matches(*e), c.matches) << c.matcher.ToString();
}

TEST(MatcherTest, NoneOfGroupFollowsAddAndRemove) {
    TestContext context;
    Group& alive = context.GetGroup(Matcher::AllOf({C::Tank}).NoneOf({C::Destroy}));
    TestEntity* e = context.CreateEntity();
    e->isTank(true);
    EXPECT_EQ(alive.Count(), 1);
    // Adding an excluded component takes the entity out of the group, and removing it brings the
    // entity back: 1, 0, 1.
    e->isDestroy(true);
    EXPECT_EQ(alive.Count(), 0);
    e->isDestroy(false);
    EXPECT_EQ(alive.Count(), 1);
}

}  // namespace
}  // namespace ecs::test
