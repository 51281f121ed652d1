// Collectors, reactive systems and Feature lists: what is gathered, when it runs, and teardown.
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "TestContext.h"

namespace ecs::test {
namespace {

// Records what it handled; the filter and an optional action are set per test.
class RecordingSystem : public ReactiveSystem<TestEntity> {
public:
    // The base class sets up a collector for the trigger, so gathering starts with construction
    // and no separate activation is needed. The log may be null and must otherwise outlive the
    // system.
    RecordingSystem(TestContext& context, const Matcher& trigger, std::string label, std::vector<std::string>* log,
                    GroupEvent event = GroupEvent::Added)
        : ReactiveSystem(context, trigger, event), label_(std::move(label)), log_(log) {}

    std::function<bool(TestEntity*)> filter = [](TestEntity*) { return true; };
    // Empty by default; it is tested before the call, since calling an empty std::function throws.
    std::function<void(TestEntity*)> action;
    int executeCalls = 0;
    // A copy of the entities from the latest run, for checks made after the run has ended.
    std::vector<TestEntity*> last;

protected:
    bool Filter(TestEntity* e) override { return filter(e); }
    // Receives the gathered entities that passed the filter. It is called only when at least one
    // is left.
    void Execute(const std::vector<TestEntity*>& entities) override {
        ++executeCalls;
        last = entities;
        for (TestEntity* e : entities) {
            // Logged before the action, so an entity whose action throws still appears in the log.
            if (log_ != nullptr) log_->push_back(core::Str(label_, " ", e->CreationIndex()));
            if (action) action(e);
        }
    }

private:
    std::string label_;
    std::vector<std::string>* log_;
};

class SystemsTest : public ::testing::Test {
protected:
    ErrorCapture errors;
    TestContext context;
    std::vector<std::string> log;
};

// One row for the collector test: the same changes are made in every row, and only the event
// listened to differs.
struct GatherCase {
    const char* name;
    GroupEvent event;
    std::vector<int> expected;  ///< creation indices gathered, in order
};

class CollectorTest : public ::testing::TestWithParam<GatherCase> {};

TEST_P(CollectorTest, GathersEachEntityOnceInFirstGatheredOrder) {
    TestContext context;
    // Made before the entities, so it hears the adds that follow.
    Collector collector(context.GetGroup(HealthMatcher()), GetParam().event);
    TestEntity* a = context.CreateEntity();  // 0
    TestEntity* b = context.CreateEntity();  // 1
    TestEntity* c = context.CreateEntity();  // 2
    TestEntity* d = context.CreateEntity();  // 3
    c->AddHealth(1);
    d->AddHealth(1);
    // Forgets c and d, which were given Health only to be members already; what is gathered from
    // here on comes from the changes below.
    collector.ClearCollectedEntities();
    b->AddHealth(1);      // add
    c->ReplaceHealth(2);  // replace of a member: removed + added
    a->AddHealth(1);
    b->ReplaceHealth(3);                                  // already gathered
    d->GetMutable<HealthComponent>(C::Health).value = 9;  // in place: nobody hears it
    d->RemoveComponent(C::Health);                        // removal
    std::vector<int> gathered;
    for (Entity* e : collector.CollectedEntities()) gathered.push_back(e->CreationIndex());
    EXPECT_EQ(gathered, GetParam().expected);
    // The collector itself is the owner of the hold, which keeps a gathered entity from being
    // reused.
    for (Entity* e : collector.CollectedEntities()) EXPECT_TRUE(e->IsRetainedBy(&collector));
    collector.ClearCollectedEntities();
    // Back to the context's own hold, so clearing released the entity.
    EXPECT_EQ(b->RetainCount(), 1);
}

// Added hears b, c and a, giving 1, 2, 0. Removed hears the replaces of c and b and then the
// removal of d, giving 2, 1, 3. With both, b, c and a come first and d joins through its removal.
INSTANTIATE_TEST_SUITE_P(Events, CollectorTest,
                         ::testing::Values(GatherCase{"Added", GroupEvent::Added, {1, 2, 0}},
                                           GatherCase{"Removed", GroupEvent::Removed, {2, 1, 3}},
                                           GatherCase{"AddedOrRemoved", GroupEvent::AddedOrRemoved, {1, 2, 0, 3}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(SystemsTest, FilterIsJudgedWhenTheSystemRuns) {
    RecordingSystem system(context, HealthMatcher(), "s", &log);
    system.filter = [](TestEntity* e) { return e->Get<HealthComponent>(C::Health).value > 0; };
    TestEntity* a = context.CreateEntity();
    TestEntity* b = context.CreateEntity();
    a->AddHealth(5);
    b->AddHealth(0);
    // A change in place raises no event, so both entities stay gathered with the values they have
    // when the system runs.
    a->GetMutable<HealthComponent>(C::Health).value = 0;  // fails the filter by the time it runs
    b->GetMutable<HealthComponent>(C::Health).value = 5;
    // The call goes through the interface because the class's own Execute takes a list, is
    // protected and hides the one without arguments.
    IExecuteSystem& run = system;
    run.Execute();
    // Entity 0 was positive when gathered and is 0 now, entity 1 the other way round, so only
    // entity 1 gets through.
    EXPECT_EQ(log, (std::vector<std::string>{"s 1"}));
    EXPECT_EQ(system.GetCollector().Count(), 0);
    EXPECT_EQ(a->RetainCount(), 1);
    EXPECT_EQ(b->RetainCount(), 1);
    run.Execute();  // nothing gathered: Execute(entities) is not called
    EXPECT_EQ(system.executeCalls, 1);
}

TEST_F(SystemsTest, DestroyedEntityInACollectorNeverReachesFilterOrExecute) {
    // Listens to removals too, so that the destroy below gathers the entity a second time.
    RecordingSystem system(context, HealthMatcher(), "s", &log, GroupEvent::AddedOrRemoved);
    bool filterSawDisabled = false;
    system.filter = [&](TestEntity* e) {
        filterSawDisabled = filterSawDisabled || !e->IsEnabled();
        return true;
    };
    TestEntity* e = context.CreateEntity();
    e->AddHealth(1);
    e->Destroy();  // gathered again by its removal, while disabled
    // The collector still holds the entity, so the destroy cannot make it reusable yet.
    EXPECT_EQ(context.RetainedEntitiesCount(), 1);
    IExecuteSystem& run = system;
    run.Execute();
    EXPECT_FALSE(filterSawDisabled);
    // The disabled entity was dropped before the filter, which left an empty list, and an empty
    // list means no call.
    EXPECT_EQ(system.executeCalls, 0);
    EXPECT_EQ(context.RetainedEntitiesCount(), 0);
    EXPECT_EQ(context.ReusableEntitiesCount(), 1);
}

TEST_F(SystemsTest, BufferIsReleasedWhenExecuteThrowsAndTheFeatureGoesOn) {
    Feature feature("system");
    // Emplace returns a reference to the system it has put in the feature, so the test can still
    // set the action afterwards.
    auto& failing = feature.Emplace<RecordingSystem>(context, HealthMatcher(), "fail", &log);
    failing.action = [](TestEntity*) { throw std::runtime_error("boom"); };
    feature.Emplace<RecordingSystem>(context, HealthMatcher(), "next", &log);
    TestEntity* e = context.CreateEntity();
    e->AddHealth(1);
    feature.Execute();
    EXPECT_EQ(log, (std::vector<std::string>{"fail 0", "next 0"}));
    // The hold of the failed run was given up in spite of the exception; a leftover hold would
    // keep the entity from reuse after the destroy below.
    EXPECT_EQ(e->RetainCount(), 1);
    EXPECT_TRUE(errors.Contains("RecordingSystem (Execute) stopped by an exception: boom"));
    e->Destroy();
    EXPECT_EQ(context.ReusableEntitiesCount(), 1);
}

TEST_F(SystemsTest, FrameworkErrorInASystemIsReportedAndContained) {
    Feature feature("system");
    auto& bad = feature.Emplace<RecordingSystem>(context, HealthMatcher(), "bad", &log);
    // The entity was gathered because it got Health, so this second add is certain to be refused
    // with an error.
    bad.action = [](TestEntity* e) { e->AddHealth(2); };  // already present
    feature.Emplace<RecordingSystem>(context, HealthMatcher(), "after", &log);
    context.CreateEntity()->AddHealth(1);
    EXPECT_NO_THROW(feature.Execute());
    // The system behind the failing one still ran in the same pass.
    EXPECT_EQ(log.back(), "after 0");
    EXPECT_TRUE(errors.Contains("ecs: Game: cannot add component Health"));
}

TEST_F(SystemsTest, PlaceInTheListDecidesSamePassOrNextPass) {
    // "early" reacts to Position; "writer" (place 2) adds Position when it sees Health; "late"
    // (place 3) reacts to Position too. The change reaches late in the same pass, early next pass.
    Feature feature("system");
    // Comes before the writer, so in the first pass it runs before any Position exists.
    feature.Emplace<RecordingSystem>(context, PositionMatcher(), "early", &log);
    auto& writer = feature.Emplace<RecordingSystem>(context, HealthMatcher(), "writer", &log);
    writer.action = [](TestEntity* e) { e->ReplacePosition(1, 0, 0); };
    feature.Emplace<RecordingSystem>(context, PositionMatcher(), "late", &log);
    context.CreateEntity()->AddHealth(1);
    feature.Execute();
    // In the first pass early has gathered nothing, writer adds Position, and late finds it
    // gathered by the time its turn comes.
    EXPECT_EQ(log, (std::vector<std::string>{"writer 0", "late 0"}));
    log.clear();
    feature.Execute();
    // The Position change waited in early's collector. The writer does not run again, as it reacts
    // to Health and Health has not changed.
    EXPECT_EQ(log, (std::vector<std::string>{"early 0"}));
}

TEST_F(SystemsTest, CollectorsGatherWhileTheListIsStoppedUnlessCleared) {
    Feature outer("system");
    auto inner = std::make_unique<Feature>("tankContext");
    // This reference stays valid after the move below, because only the pointer to the list
    // changes hands.
    auto& system = inner->Emplace<RecordingSystem>(context, HealthMatcher(), "s", &log);
    outer.Add(std::move(inner));
    TestEntity* a = context.CreateEntity();
    a->AddHealth(1);  // the list is not running
    outer.Execute();
    EXPECT_EQ(log, (std::vector<std::string>{"s 0"}));
    a->ReplaceHealth(2);
    // Drops the replace just gathered, so the next Execute adds nothing to the log.
    outer.ClearReactiveSystems();  // reaches the nested list
    EXPECT_EQ(system.GetCollector().Count(), 0);
    outer.Execute();
    EXPECT_EQ(log.size(), 1u);
    a->ReplaceHealth(3);  // still active after a clear
    // Deactivating also discards what was gathered: the count goes from 1 to 0.
    outer.DeactivateReactiveSystems();
    EXPECT_EQ(system.GetCollector().Count(), 0);
    a->ReplaceHealth(4);
    EXPECT_EQ(system.GetCollector().Count(), 0);
    // Gathering resumes from here on; the replace made while inactive is not caught up, so the
    // count is 1 and not 2.
    outer.ActivateReactiveSystems();
    a->ReplaceHealth(5);
    EXPECT_EQ(system.GetCollector().Count(), 1);
}

// One class of several kinds, filed under every step it implements.
class AllKinds : public IInitializeSystem, public IExecuteSystem, public ICleanupSystem, public ITearDownSystem {
public:
    explicit AllKinds(std::vector<std::string>* log, std::string label) : log_(log), label_(std::move(label)) {}
    void Initialize() override { log_->push_back(label_ + " init"); }
    void Execute() override { log_->push_back(label_ + " exec"); }
    void Cleanup() override { log_->push_back(label_ + " cleanup"); }
    void TearDown() override { log_->push_back(label_ + " teardown"); }

private:
    std::vector<std::string>* log_;
    std::string label_;
};

// Implements a single step, so it must appear in the log for Initialize and be left out of the
// other steps.
class InitOnly : public IInitializeSystem {
public:
    explicit InitOnly(std::vector<std::string>* log) : log_(log) {}
    void Initialize() override { log_->push_back("initonly"); }

private:
    std::vector<std::string>* log_;
};

TEST_F(SystemsTest, FeatureRunsEachStepInAddOrderThroughNestedLists) {
    Feature outer("system");
    outer.Emplace<AllKinds>(&log, "a");
    auto nested = std::make_unique<Feature>("inner");
    nested->Emplace<InitOnly>(&log);
    nested->Emplace<AllKinds>(&log, "b");
    // The nested list takes its place between a and c, and in each step its systems run there in
    // their own order.
    outer.Add(std::move(nested));
    outer.Emplace<AllKinds>(&log, "c");
    outer.Initialize();
    outer.Initialize();  // every match start runs it again
    outer.Execute();
    outer.Cleanup();
    outer.TearDown();
    // The two calls of Initialize give the same four entries twice. The other steps have three
    // entries each, because initonly takes no part in them.
    EXPECT_EQ(log, (std::vector<std::string>{"a init", "initonly", "b init", "c init", "a init", "initonly", "b init",
                                             "c init", "a exec", "b exec", "c exec", "a cleanup", "b cleanup",
                                             "c cleanup", "a teardown", "b teardown", "c teardown"}));
}

TEST_F(SystemsTest, TeardownOfAMatchClearsThenDestroysAllAndContextsStayUsable) {
    Feature feature("system");
    auto& system = feature.Emplace<RecordingSystem>(context, HealthMatcher(), "s", &log);
    Group& group = context.GetGroup(HealthMatcher());
    for (int i = 0; i < 3; ++i) context.CreateEntity()->AddHealth(i);
    // Without clearing first, the collector still holds the destroyed entities.
    EXPECT_THROW(context.DestroyAllEntities(), Error);
    // The error comes after the destruction: the count is already 0, while the collector's holds
    // keep three entities retained.
    EXPECT_TRUE(errors.Contains("are still retained"));
    EXPECT_EQ(context.Count(), 0);
    EXPECT_EQ(context.RetainedEntitiesCount(), 3);
    // Releases those three holds, after which destroying everything passes.
    feature.ClearReactiveSystems();
    EXPECT_EQ(context.RetainedEntitiesCount(), 0);
    EXPECT_NO_THROW(context.DestroyAllEntities());
    // The next match: same context, same cached group, collectors still active.
    TestEntity* e = context.CreateEntity();
    e->AddHealth(7);
    EXPECT_EQ(&context.GetGroup(HealthMatcher()), &group);
    EXPECT_EQ(group.Count(), 1);
    // Clearing left the collector active, so it has gathered the new entity without being set up
    // again.
    EXPECT_EQ(system.GetCollector().Count(), 1);
    feature.Execute();
    EXPECT_EQ(system.last, (std::vector<TestEntity*>{e}));
}

TEST_F(SystemsTest, TeardownInTheRightOrderSucceeds) {
    Feature feature("system");
    feature.Emplace<RecordingSystem>(context, HealthMatcher(), "s", &log);
    for (int i = 0; i < 3; ++i) context.CreateEntity()->AddHealth(i);
    // Clear first, then destroy. The other order ends in an error about retained entities.
    feature.ClearReactiveSystems();
    EXPECT_NO_THROW(context.DestroyAllEntities());
    EXPECT_EQ(context.ReusableEntitiesCount(), 3);
    // Nothing was reported on the way either, so this order is free of errors and not merely of
    // exceptions.
    EXPECT_TRUE(errors.lines.empty());
}

TEST_F(SystemsTest, EntityDestroyedDuringExecuteIsNotReusedUntilTheBufferIsReleased) {
    RecordingSystem system(context, HealthMatcher(), "s", &log);
    bool reusedInside = false;
    // Destroys the entity being handled and at once asks for a new one, the moment at which too
    // early a reuse would show.
    system.action = [&](TestEntity* e) {
        e->Destroy();
        reusedInside = context.CreateEntity() == e;
    };
    context.CreateEntity()->AddHealth(1);
    IExecuteSystem& run = system;
    run.Execute();
    EXPECT_FALSE(reusedInside);
    // The destroyed entity became reusable once the run ended; the one created inside the action
    // is still alive and does not count.
    EXPECT_EQ(context.ReusableEntitiesCount(), 1);
}

TEST_F(SystemsTest, WhatAFailingExecuteGatheredStaysForTheNextPass) {
    RecordingSystem system(context, HealthMatcher(), "s", &log);
    TestEntity* other = context.CreateEntity();
    system.action = [&](TestEntity*) {
        // Gathered while the run is still working on its own list, so it must land in the
        // collector and survive the release after the exception.
        other->AddHealth(1);  // gathered for the next pass
        throw std::runtime_error("late");
    };
    context.CreateEntity()->AddHealth(1);
    IExecuteSystem& run = system;
    // The system is run directly and not through a feature, so the exception reaches the caller.
    EXPECT_THROW(run.Execute(), std::runtime_error);
    // Guards the access to element 0 on the next line.
    ASSERT_EQ(system.GetCollector().Count(), 1);
    EXPECT_EQ(system.GetCollector().CollectedEntities()[0], other);
}

TEST_F(SystemsTest, FailingFilterDropsThePassAndReleasesEverything) {
    RecordingSystem system(context, HealthMatcher(), "s", &log);
    int calls = 0;
    system.filter = [&](TestEntity*) {
        // The first entity has passed by then and the second is being judged, so both an accepted
        // and an undecided entity have to be released.
        if (++calls == 2) throw std::runtime_error("filter");
        return true;
    };
    TestEntity* a = context.CreateEntity();
    TestEntity* b = context.CreateEntity();
    a->AddHealth(1);
    b->AddHealth(1);
    IExecuteSystem& run = system;
    EXPECT_THROW(run.Execute(), std::runtime_error);
    // Nothing is put back for another try: the entities of this pass are lost to the system until
    // they change again.
    EXPECT_EQ(system.GetCollector().Count(), 0);
    EXPECT_EQ(a->RetainCount(), 1);
    EXPECT_EQ(b->RetainCount(), 1);
    EXPECT_EQ(system.executeCalls, 0);
}

// Reactive and initialise in one class, as some systems of the battle are.
class ReactiveWithInit : public ReactiveSystem<TestEntity>, public IInitializeSystem {
public:
    ReactiveWithInit(TestContext& context, std::vector<std::string>* log)
        : ReactiveSystem(context, HealthMatcher()), log_(log) {}
    void Initialize() override { log_->push_back("init"); }

protected:
    bool Filter(TestEntity*) override { return true; }
    void Execute(const std::vector<TestEntity*>& entities) override {
        // Logs the number of entities once per call, so one entity gives "exec 1".
        log_->push_back(core::Str("exec ", entities.size()));
    }

private:
    std::vector<std::string>* log_;
};

TEST_F(SystemsTest, OneClassOfSeveralKindsIsFiledUnderEachStep) {
    Feature feature("system");
    feature.Emplace<ReactiveWithInit>(context, &log);
    feature.Initialize();
    context.CreateEntity()->AddHealth(1);
    feature.Execute();
    // The class has no cleanup step, so this must leave the log unchanged.
    feature.Cleanup();
    EXPECT_EQ(log, (std::vector<std::string>{"init", "exec 1"}));
}

TEST(CollectorLifetimeTest, CollectorOutlivingItsContextLetsGoQuietly) {
    // Declared outside the inner block so that it is still alive when the context is gone.
    std::unique_ptr<Collector> collector;
    {
        TestContext context;
        collector = context.CreateCollector(HealthMatcher());
        // The collector now holds an entity of a context that ends with the block.
        context.CreateEntity()->AddHealth(1);
        EXPECT_EQ(collector->Count(), 1);
    }
    // From here on the entities and the group no longer exist, so clearing and activating must get
    // by without them.
    collector->ClearCollectedEntities();
    collector->Activate();
    EXPECT_EQ(collector->Count(), 0);
    // Destroyed explicitly so that the destructor, too, is run as a step of the test after the
    // context has gone.
    collector.reset();
}

}  // namespace
}  // namespace ecs::test
