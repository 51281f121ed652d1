// Observable values: delivery rules, re-entrancy, owners and disposal.
#include <gtest/gtest.h>

#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/rx/Observable.h"
#include "support/EngineFixture.h"

namespace {

using testing_support::EngineTest;

// Records what handlers receive, in vectors and counters, to fix when a subscription delivers and
// when it stops. A property hands its current value to a new subscriber at once, so the expected
// counts include that first call; a subject passes on only later events. The later tests follow
// the handle that Subscribe returns, which can be disposed directly or through an owner object, a
// lifetime, or a composite or serial holder. Here 7 arrives on subscribing, 9 on the change, and 9
// again only because it is forced.
TEST(ReactivePropertyTest, ReportsCurrentValueOnSubscribeThenOnlyRealChanges) {
    rx::ReactiveProperty<int> coins{7};
    std::vector<int> seen;
    coins.Subscribe([&](int v) { seen.push_back(v); });
    coins.SetValue(7);  // same: silent
    coins.SetValue(9);
    coins.SetValue(9);
    coins.SetValueAndForceNotify(9);
    EXPECT_EQ(seen, (std::vector<int>{7, 9, 9}));
}

TEST(ReactivePropertyTest, TextsCompareByContent) {
    rx::ReactiveProperty<std::string> name{"Vexor_123"};
    int calls = 0;
    name.Subscribe([&](const std::string&) { ++calls; });
    // The equal text is joined from two pieces, so a comparison of addresses rather than
    // characters would count it as a change.
    name.SetValue(std::string("Vexor_") + "123");
    EXPECT_EQ(calls, 1);
    name.SetValue("Vexor_124");
    EXPECT_EQ(calls, 2);
}

TEST(ReactivePropertyTest, ContainersNotifyOnEveryAssignmentButNeverInPlace) {
    rx::ReactiveProperty<std::map<int, int>> cards;
    std::vector<size_t> sizes;
    cards.Subscribe([&](const std::map<int, int>& m) { sizes.push_back(m.size()); });
    cards.SetValue({});      // equal content, still a new map: notifies
    cards.Mutable()[5] = 3;  // in place: silent
    // A missing key starts at 0, so this adds an entry with value 1. The map now holds two
    // entries, which subscribers learn only at the next assignment.
    cards.Mutable()[2] += 1;
    // One 0 comes from subscribing and one from assigning the empty map; the two edits in place
    // add nothing.
    EXPECT_EQ(sizes, (std::vector<size_t>{0, 0}));
    EXPECT_EQ(cards.Value().at(5), 3);
    cards.SetValue(cards.Value());  // same content again: notifies
    EXPECT_EQ(sizes.back(), 2u);
}

TEST(ReactivePropertyTest, SubscribersRunInSubscriptionOrderAndStopWhenDisposed) {
    rx::ReactiveProperty<int> level{1};
    std::vector<std::string> log;
    auto a = level.Subscribe([&](int v) { log.push_back("a" + std::to_string(v)); });
    // The returned handle is dropped here, yet b2 still arrives: losing a handle does not end its
    // subscription.
    level.Subscribe([&](int v) { log.push_back("b" + std::to_string(v)); });
    a.Dispose();
    level.SetValue(2);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "b2"}));
    EXPECT_TRUE(a.IsDisposed());
    EXPECT_EQ(level.SubscriberCount(), 1u);
}

TEST(ReactivePropertyTest, HandlerMayDisposeItselfAndOthersMidPublication) {
    rx::ReactiveProperty<int> v{0};
    std::vector<std::string> log;
    // Both handles are declared before subscribing because the handler captures them by reference.
    // Its first call, with 0, runs inside Subscribe, before self has been assigned, so it disposes
    // only when x is 1.
    rx::Disposable self, later;
    self = v.Subscribe([&](int x) {
        log.push_back("self" + std::to_string(x));
        if (x == 1) {
            self.Dispose();
            later.Dispose();
        }
    });
    later = v.Subscribe([&](int x) { log.push_back("later" + std::to_string(x)); });
    v.SetValue(1);
    v.SetValue(2);
    // While 1 is being published, self runs first and disposes later before its turn, so there is
    // no later1. The value 2 then finds no subscriber.
    EXPECT_EQ(log, (std::vector<std::string>{"self0", "later0", "self1"}));
}

TEST(ReactivePropertyTest, SubscribingInsideAHandlerDeliversTheCurrentValueOnce) {
    rx::ReactiveProperty<int> v{0};
    std::vector<int> inner;
    bool added = false;
    v.Subscribe([&](int x) {
        if (x == 1 && !added) {
            added = true;
            // This subscription gets 1 at once, as any new one does. The publication of 1 still
            // under way must not reach it as well, or inner would be 1, 1, 2.
            v.Subscribe([&](int y) { inner.push_back(y); });
        }
    });
    v.SetValue(1);
    v.SetValue(2);
    EXPECT_EQ(inner, (std::vector<int>{1, 2}));
}

TEST(ReactivePropertyTest, ChangeInsideAHandlerReachesEveryoneOnceWithTheNewestValue) {
    // The experience walk: one subscriber clamps the value; nobody may see the stale one afterwards.
    rx::ReactiveProperty<int> exp{0};
    std::vector<std::string> log;
    exp.Subscribe([&](int x) {
        log.push_back("clamp" + std::to_string(x));
        if (x > 100) exp.SetValue(100);
    });
    exp.Subscribe([&](int x) { log.push_back("view" + std::to_string(x)); });
    exp.SetValue(150);
    // Setting 150 calls the clamp, whose nested SetValue(100) runs a whole publication: clamp100,
    // then view100. When control returns to the publication of 150, the rest of it is dropped, so
    // the view sees neither 150 nor a second 100.
    EXPECT_EQ(log, (std::vector<std::string>{"clamp0", "view0", "clamp150", "clamp100", "view100"}));
}

TEST(ReactivePropertyTest, AThrowingSubscriberIsReportedAndTheOthersStillRun) {
    std::vector<std::string> errors;
    // The sink applies beyond this test and refers to a local vector, so it is reset before the
    // checks, where a failed ASSERT would return early.
    core::ErrorChannel::SetSink([&](std::string_view line) { errors.emplace_back(line); });
    rx::ReactiveProperty<int> v{0};
    int after = 0;
    v.Subscribe([](int x) {
        if (x == 1) throw std::runtime_error("bad view");
    });
    v.Subscribe([&](int) { ++after; });
    v.SetValue(1);
    core::ErrorChannel::ResetSink();
    // One call comes from subscribing with 0 and one from the value 1, which still arrives
    // although the subscriber before it threw.
    EXPECT_EQ(after, 2);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("bad view"), std::string::npos);
}

TEST(ReactivePropertyTest, HandlesOutliveTheirObservable) {
    rx::Disposable handle;
    {
        rx::ReactiveProperty<int> v{0};
        handle = v.Subscribe([](int) {});
    }
    handle.Dispose();  // nothing left to remove: must not touch freed memory
    EXPECT_TRUE(handle.IsDisposed());
}

TEST(SubjectTest, DeliversOnlyLaterEvents) {
    rx::Subject<int> events;
    events.OnNext(1);
    std::vector<int> seen;
    events.Subscribe([&](int v) { seen.push_back(v); });
    events.OnNext(2);
    events.OnNext(2);
    // Equal events are both delivered: a subject does not filter repeats as a property does.
    EXPECT_EQ(seen, (std::vector<int>{2, 2}));
}

class OwnedSubscriptionTest : public EngineTest {};

TEST_F(OwnedSubscriptionTest, HandlerOfADestroyedViewNeverRuns) {
    rx::ReactiveProperty<int> level{1};
    core::GameObject* view = core::GameObject::Create("LevelLabel");
    int calls = 0;
    rx::Disposable sub = level.Subscribe(view, [&](int) { ++calls; });
    EXPECT_EQ(calls, 1);
    core::Destroy(view);
    level.SetValue(2);  // destroy is deferred: the view still exists
    EXPECT_EQ(calls, 2);
    // The deferred destruction takes effect within this frame, so the next value finds no living
    // owner.
    Frames(1);
    level.SetValue(3);
    EXPECT_EQ(calls, 2);
    // The subscription is removed, not just silenced, so dead views do not pile up in the list.
    EXPECT_EQ(level.SubscriberCount(), 0u);
}

TEST_F(OwnedSubscriptionTest, SubscribingForAnAlreadyDestroyedOwnerDoesNothing) {
    rx::ReactiveProperty<int> level{1};
    core::GameObject* view = core::GameObject::Create("Gone");
    // The reference is taken while the object lives, so that Subscribe can tell the owner is gone
    // instead of being given a dangling pointer.
    core::Ref<core::GameObject> ref(view);
    core::DestroyImmediate(view);
    int calls = 0;
    rx::Disposable sub = level.Subscribe(ref, [&](int) { ++calls; });
    // Even the usual first delivery of the current value is withheld.
    EXPECT_EQ(calls, 0);
    EXPECT_TRUE(sub.IsDisposed());
}

TEST(LifetimeTest, EndingALifetimeDisposesWhatWasBoundToIt) {
    rx::ReactiveProperty<int> hp{10};
    rx::Subject<int> hits;
    int calls = 0;
    auto entity = std::make_unique<rx::Lifetime>();
    rx::Disposable a = hp.Subscribe(*entity, [&](int) { ++calls; });
    rx::Disposable b = hits.Subscribe(*entity, [&](int) { ++calls; });
    entity->End();
    EXPECT_TRUE(a.IsDisposed());
    EXPECT_TRUE(b.IsDisposed());
    hp.SetValue(5);
    hits.OnNext(1);
    // The single call is hp delivering 10 on subscribing; hits had nothing to deliver before the
    // lifetime ended.
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(hp.SubscriberCount(), 0u);
    entity.reset();  // destroying an ended lifetime is harmless
}

TEST(LifetimeTest, AnythingAddedIsDisposedAtTheEndAndLateAdditionsAtOnce) {
    int disposed = 0;
    rx::Lifetime match;
    for (int i = 0; i < 100; ++i) {
        rx::Disposable d([&] { ++disposed; });
        // The lifetime and d share one state, so disposing d below also counts for the entry held
        // by match.
        match.Add(d);
        if (i % 2 == 0) d.Dispose();  // finished early: counted once, not again at the end
    }
    // Even values of i, 0 to 98, are disposed early, which makes 50. End adds the other 50, and
    // the late addition brings the total to 101.
    EXPECT_EQ(disposed, 50);
    match.End();
    EXPECT_EQ(disposed, 100);
    match.Add(rx::Disposable([&] { ++disposed; }));
    EXPECT_EQ(disposed, 101);
}

TEST(LifetimeTest, DestroyingALifetimeEndsIt) {
    rx::ReactiveProperty<int> v{0};
    rx::Disposable sub;
    {
        // End is not called here; leaving the block has to be enough.
        rx::Lifetime scene;
        sub = v.Subscribe(scene, [](int) {});
    }
    EXPECT_TRUE(sub.IsDisposed());
}

TEST(CompositeDisposableTest, DisposesEverythingWhenDestroyedAndLateAdditionsAtOnce) {
    rx::ReactiveProperty<int> v{0};
    int calls = 0;
    rx::Disposable kept;
    {
        rx::CompositeDisposable subs;
        v.Subscribe([&](int) { ++calls; }).AddTo(subs);
        kept = v.Subscribe([&](int) { ++calls; });
        kept.AddTo(subs);
        EXPECT_EQ(subs.size(), 2u);
    }
    EXPECT_TRUE(kept.IsDisposed());
    v.SetValue(1);
    // Both calls date from subscribing, when each handler received 0. The value 1 reaches nobody.
    EXPECT_EQ(calls, 2);

    rx::CompositeDisposable done;
    // A disposed composite stays closed, so what is added later is disposed instead of kept.
    done.Dispose();
    rx::Disposable late = v.Subscribe([](int) {});
    done.Add(late);
    EXPECT_TRUE(late.IsDisposed());
}

TEST(SerialDisposableTest, SettingANewItemDisposesThePrevious) {
    rx::SerialDisposable slot;
    int disposed = 0;
    slot.Set(rx::Disposable([&] { ++disposed; }));
    // The amounts 1, 10 and 100 show in the sum which action ran: 1 after this line means the old
    // item was disposed and the new one was not.
    slot.Set(rx::Disposable([&] { disposed += 10; }));
    EXPECT_EQ(disposed, 1);
    slot.Dispose();
    EXPECT_EQ(disposed, 11);
    // The slot stays closed after Dispose, so this item is disposed on arrival: 11 + 100 = 111.
    slot.Set(rx::Disposable([&] { disposed += 100; }));
    EXPECT_EQ(disposed, 111);
}

TEST(DisposableTest, ActionRunsOnceWhicheverCopyDisposes) {
    int runs = 0;
    rx::Disposable a([&] { ++runs; });
    // Copies share one action and one disposed state, so disposing b also marks a.
    rx::Disposable b = a;
    b.Dispose();
    a.Dispose();
    EXPECT_EQ(runs, 1);
    EXPECT_TRUE(a.IsDisposed());
    // A handle made without an action counts as disposed from the start.
    EXPECT_TRUE(rx::Disposable{}.IsDisposed());
}

}  // namespace
