// Timers and intervals: game and unscaled time, owners, disposal and faults.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/rx/Timers.h"
#include "support/EngineFixture.h"

namespace {

// Starts timers on a scheduler tied to the fixture's engine, moves time on with Frames, and checks
// what the callbacks recorded. Callbacks run only while frames advance, never inside the call that
// starts a timer. The frame counts rest on about 30 frames to a second, so a delay of 2 seconds
// ends near frame 60. The last test does without the fixture, to start a timer when no scheduler
// has been made.
class TimersTest : public testing_support::EngineTest {
protected:
    rx::TimerScheduler timers{*engine};
};

TEST_F(TimersTest, OneShotFiresOnceWhenItsGameTimeHasCome) {
    int fired = 0;
    int64_t firedAt = -1;
    timers.Timer(2.0f, [&] {
        ++fired;
        firedAt = engine->frameCount();
    });
    Frames(59);
    EXPECT_EQ(fired, 0);
    Frames(3);
    EXPECT_EQ(fired, 1);
    // One frame of tolerance allows for rounding when many frame times are added up.
    EXPECT_NEAR(static_cast<double>(firedAt), 60.0, 1.0);
    Frames(60);
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(timers.activeCount(), 0u);
}

TEST_F(TimersTest, TimeScaleZeroHoldsGameTimersButNotUnscaledOnes) {
    int game = 0, unscaled = 0;
    timers.Timer(0.5f, [&] { ++game; });
    timers.Timer(
        0.5f, [&] { ++unscaled; }, {}, rx::TimeKind::Unscaled);
    engine->SetTimeScale(0);
    // Thirty frames are about one second of unscaled time, twice the delay, while game time stands
    // still.
    Frames(30);
    EXPECT_EQ(game, 0);
    EXPECT_EQ(unscaled, 1);
    engine->SetTimeScale(1);
    // Sixteen frames are about 0.53 seconds, just past the 0.5 the game timer still had to wait in
    // full.
    Frames(16);
    EXPECT_EQ(game, 1);
}

TEST_F(TimersTest, ZeroDelayWaitsForTheNextFrame) {
    int fired = 0;
    timers.Timer(0.0f, [&] {
        ++fired;
        // Started from inside a timer: not in this frame either.
        timers.Timer(0.0f, [&] { ++fired; });
    });
    EXPECT_EQ(fired, 0);
    Frames(1);
    EXPECT_EQ(fired, 1);
    Frames(1);
    EXPECT_EQ(fired, 2);
}

TEST_F(TimersTest, IntervalCountsUpAndStopsWhenDisposed) {
    std::vector<int64_t> ticks;
    rx::Disposable pulse = timers.Interval(1.0f, [&](int64_t n) { ticks.push_back(n); });
    Frames(95);  // a little over three seconds
    // The first tick comes after a whole period, not at the start, and carries 0.
    EXPECT_EQ(ticks, (std::vector<int64_t>{0, 1, 2}));
    pulse.Dispose();
    Frames(60);
    EXPECT_EQ(ticks.size(), 3u);
}

TEST_F(TimersTest, DisposedBeforeItsTimeNeverFires) {
    int fired = 0;
    rx::SerialDisposable hide;
    hide.Set(timers.Timer(2.0f, [&] { fired += 1; }));
    Frames(30);
    hide.Set(timers.Timer(2.0f, [&] { fired += 10; }));  // a new toast restarts the countdown
    // This reaches frame 75, past frame 60 where the first timer was due. The second, started at
    // frame 30, is due near frame 90, which the next 20 frames pass.
    Frames(45);
    EXPECT_EQ(fired, 0);
    Frames(20);
    EXPECT_EQ(fired, 10);
}

TEST_F(TimersTest, TimerOfADestroyedViewNeverFires) {
    core::GameObject* view = core::GameObject::Create("Zombie");
    int fired = 0;
    timers.Timer(
        1.0f, [&] { ++fired; }, view);
    Frames(10);
    core::Destroy(view);
    // Fifty frames in all go well beyond the one second delay, so only the destroyed owner can
    // explain the silence.
    Frames(40);
    EXPECT_EQ(fired, 0);
    EXPECT_EQ(timers.activeCount(), 0u);
}

TEST_F(TimersTest, TimerBoundToALifetimeEndsWithIt) {
    auto entity = std::make_unique<rx::Lifetime>();
    int fired = 0;
    rx::Disposable t = timers.Timer(
        1.0f, [&] { ++fired; }, *entity);
    entity.reset();
    EXPECT_TRUE(t.IsDisposed());
    Frames(40);
    EXPECT_EQ(fired, 0);
}

TEST_F(TimersTest, DueTimersRunEarliestFirst) {
    std::vector<std::string> order;
    timers.Timer(0.03f, [&] { order.push_back("late"); });
    timers.Timer(0.01f, [&] { order.push_back("early"); });
    timers.Timer(0.01f, [&] { order.push_back("early2"); });
    // All three delays end within this one frame of about 0.033 seconds. They run by due time, and
    // equal times keep the order in which they were started.
    Frames(1);
    EXPECT_EQ(order, (std::vector<std::string>{"early", "early2", "late"}));
}

TEST_F(TimersTest, AThrowingCallbackIsReportedAndTheIntervalGoesOn) {
    int runs = 0;
    timers.Interval(0.0f, [&](int64_t) {
        ++runs;
        throw std::runtime_error("boom");
    });
    int other = 0;
    timers.Timer(0.0f, [&] { ++other; });
    Frames(3);
    // A zero period means once per frame, not a loop within one frame, and the throw does not
    // cancel the interval.
    EXPECT_EQ(runs, 3);
    EXPECT_EQ(other, 1);
    EXPECT_TRUE(ErrorContains("boom"));
}

TEST_F(TimersTest, DisposingAnotherTimerFromACallbackStopsIt) {
    int second = 0;
    rx::Disposable victim;
    // The handle is captured by reference and filled in on the next line, before a frame can run
    // this callback.
    timers.Timer(0.01f, [&] { victim.Dispose(); });
    victim = timers.Timer(0.02f, [&] { ++second; });
    // Both timers are due in the first frame, so a disposal must also stop a timer that is waiting
    // its turn in the same pass.
    Frames(2);
    EXPECT_EQ(second, 0);
}

TEST(TimersWithoutSchedulerTest, StartingATimerIsAnError) {
    std::vector<std::string> errors;
    core::ErrorChannel::SetSink([&](std::string_view line) { errors.emplace_back(line); });
    rx::Disposable t = rx::Timer(1.0f, [] {});
    core::ErrorChannel::ResetSink();
    // The caller still gets a handle, already disposed, so it needs no special case.
    EXPECT_TRUE(t.IsDisposed());
    EXPECT_EQ(errors.size(), 1u);
}

}  // namespace
