// Tweens and sequences on a live engine: timing, start values, loops, kill,
// time scale, auto-kill with the target, callbacks and faults.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/tween/Tweens.h"
#include "support/EngineFixture.h"

// A property owned by another module, opened up to fades from outside.
namespace fakeui {
// Drives tweens on an engine frame by frame and compares transforms, callback logs and handle
// states with what the elapsed time allows. The fixture creates a TweenEngine on the test engine
// and one object to animate, and the free tween functions find that engine without being passed
// it. Tests count frames at 30 per second, either directly or through Seconds, which adds one
// frame. Group stands in for a property of another module, reached by Fade through an AlphaAccess
// specialisation.
class Group : public core::Behaviour {
public:
    float alpha = 1.0f;
};
}  // namespace fakeui

template <>
struct tween::AlphaAccess<fakeui::Group> {
    // Fade on a Group reads its start through Get and writes through Set, so the tween code needs
    // no knowledge of the alpha field.
    static float Get(const fakeui::Group& g) { return g.alpha; }
    static void Set(fakeui::Group& g, float a) { g.alpha = a; }
};

namespace {

using core::Vector3;
using tween::Ease;

class TweenTest : public testing_support::EngineTest {
protected:
    // Members are initialised before this body runs, so the tween engine already exists when the
    // object is created.
    TweenTest() {
        go = core::GameObject::Create("Panel");
        tf = go->transform();
    }
    // Seconds as whole frames, one more to clear float rounding.
    void Seconds(float s) { Frames(static_cast<int>(s * 30.0f + 0.5f) + 1); }

    tween::TweenEngine tweens{*engine};
    core::GameObject* go = nullptr;
    core::Transform* tf = nullptr;
};

TEST_F(TweenTest, MoveReachesItsEndExactlyAndFollowsItsCurve) {
    tween::Move(tf, {3, 0, -6}, 1.0f).SetEase(Ease::Linear);
    // 15 frames are half a second, so a linear move is halfway: 1.5 of 3 and -3 of -6.
    Frames(15);
    EXPECT_NEAR(tf->position().x, 1.5f, 1e-3f);
    EXPECT_NEAR(tf->position().z, -3.0f, 1e-3f);
    Frames(16);
    // Exact, because the last step must land on the given end and not on a sum of small steps.
    EXPECT_EQ(tf->position(), Vector3(3, 0, -6));
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, StartValueIsReadWhenTheDelayEnds) {
    tween::LocalMoveY(tf, 10.0f, 0.5f).SetDelay(0.5f).SetEase(Ease::Linear);
    Frames(5);
    tf->SetLocalPosition({0, 4, 0});  // moved during the delay
    // 17 frames in all, about 2 of them after the 15-frame delay. Starting from 4, that gives
    // roughly 4 + 6 * 2 / 15 = 4.8; a start read at creation would give about 1.3 and fail.
    Frames(12);                       // a little into the tween
    EXPECT_GT(tf->localPosition().y, 4.0f);
    EXPECT_LT(tf->localPosition().y, 5.0f);
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(tf->localPosition().y, 10.0f);
}

TEST_F(TweenTest, PopUpShowSequenceOvershootsSettlesAndThenCallsBack) {
    std::vector<std::string> log;
    tf->SetLocalScale({0.8f, 0.8f, 0.8f});
    tween::Sequence s = tween::NewSequence();
    s.Append(tween::Scale(tf, 1.2f, 0.2f)).Append(tween::Scale(tf, 1.0f, 0.1f)).AppendCallback([&] {
        log.push_back("shown at " + std::to_string(tf->localScale().x));
    });
    // 6 frames are 0.2 seconds, the end of the first scale, so the size is near its 1.2 peak and
    // the callback is still to come.
    Frames(6);
    EXPECT_GT(tf->localScale().x, 1.15f);
    EXPECT_TRUE(log.empty());
    Frames(4);
    ASSERT_EQ(log.size(), 1u);
    // The callback sees the scale already at its final 1.0, so the second tween's last write comes
    // before it.
    EXPECT_EQ(log[0], "shown at " + std::to_string(1.0f));
    Frames(10);
    EXPECT_EQ(log.size(), 1u);
}

TEST_F(TweenTest, SequencePlacesAppendJoinInsertAndCallbacksOnOneTimeline) {
    core::GameObject* other = core::GameObject::Create("Other");
    std::vector<std::string> log;
    tween::Sequence s = tween::NewSequence();
    // Append starts at the current end and Join starts together with the last appended tween. The
    // moves therefore run from 0 to 0.3, the interval ends at 0.5, and the inserted items take the
    // times given to them without moving that end.
    s.AppendCallback([&] { log.push_back("begin"); })
        .Append(tween::LocalMoveX(tf, 1.0f, 0.3f).OnComplete([&] { log.push_back("move"); }))
        .Join(tween::ScaleX(other->transform(), 2.0f, 0.3f).OnComplete([&] { log.push_back("join"); }))
        .AppendInterval(0.2f)
        .AppendCallback([&] { log.push_back("after interval"); })
        .InsertCallback(0.1f, [&] { log.push_back("inserted"); })
        .Insert(0.0f, tween::LocalMoveY(other->transform(), 5.0f, 0.1f).OnComplete([&] { log.push_back("early"); }));
    s.OnComplete([&] { log.push_back("done"); });
    EXPECT_NEAR(s.Duration(), 0.5f, 1e-6f);
    Seconds(0.6f);
    // "early" and "inserted" both fall at 0.1 and "move" and "join" both at 0.3, so this also
    // fixes the order of events that share a time.
    EXPECT_EQ(log, (std::vector<std::string>{"begin", "early", "inserted", "move", "join", "after interval", "done"}));
    EXPECT_FLOAT_EQ(tf->localPosition().x, 1.0f);
    EXPECT_FLOAT_EQ(other->transform()->localScale().x, 2.0f);
}

TEST_F(TweenTest, KilledTweenNeverCallsBackUnlessAskedToComplete) {
    int done = 0;
    tween::Tween a = tween::LocalMoveX(tf, 10.0f, 1.0f).OnComplete([&] { ++done; });
    Frames(10);
    const float stopped = tf->localPosition().x;
    // A plain Kill leaves the value where it was, partway along, and skips OnComplete.
    a.Kill();
    EXPECT_FALSE(a.IsActive());
    Seconds(1.0f);
    EXPECT_EQ(done, 0);
    EXPECT_FLOAT_EQ(tf->localPosition().x, stopped);

    tween::Tween b = tween::LocalMoveX(tf, -4.0f, 1.0f).OnComplete([&] { done += 10; });
    Frames(3);
    // Kill(true) jumps to the end value first and runs OnComplete at once, without waiting for a
    // frame. The first tween would have added 1, so exactly 10 shows that just this callback ran.
    b.Kill(true);
    EXPECT_EQ(done, 10);
    EXPECT_FLOAT_EQ(tf->localPosition().x, -4.0f);
}

TEST_F(TweenTest, KillByTargetReachesSequencesThatAnimateIt) {
    int done = 0;
    tween::Sequence s = tween::NewSequence();
    s.Append(tween::Scale(tf, 1.2f, 0.25f)).Append(tween::Scale(tf, 0.0f, 0.25f)).AppendCallback([&] { ++done; });
    core::GameObject* bystander = core::GameObject::Create("Bystander");
    tween::Tween untouched = tween::LocalMoveX(bystander->transform(), 1.0f, 0.5f);
    Frames(3);
    EXPECT_TRUE(tween::IsTweening(tf));
    // The sequence counts as one although two of its tweens animate this transform.
    EXPECT_EQ(tween::Kill(tf), 1);
    EXPECT_FALSE(tween::IsTweening(tf));
    Seconds(1.0f);
    EXPECT_EQ(done, 0);
    EXPECT_FALSE(untouched.IsActive());  // finished on its own
    EXPECT_FLOAT_EQ(bystander->transform()->localPosition().x, 1.0f);
}

TEST_F(TweenTest, TimeScaleZeroFreezesGameTweensButNotUnscaledOnes) {
    core::GameObject* hud = core::GameObject::Create("Hud");
    tween::LocalMoveX(tf, 1.0f, 0.5f);
    tween::LocalMoveX(hud->transform(), 1.0f, 0.5f).SetIgnoreTimeScale();
    Frames(3);
    const float frozenAt = tf->localPosition().x;
    engine->SetTimeScale(0);
    // Over a second of frames passes: enough for the unscaled tween to finish, while the scaled
    // one must not move at all.
    Seconds(1.0f);
    EXPECT_FLOAT_EQ(tf->localPosition().x, frozenAt);
    EXPECT_FLOAT_EQ(hud->transform()->localPosition().x, 1.0f);
    engine->SetTimeScale(1);
    // The 3 frames before the freeze still count, so the remaining time is more than enough.
    Seconds(0.5f);
    EXPECT_FLOAT_EQ(tf->localPosition().x, 1.0f);
}

TEST_F(TweenTest, PropertyOpenedFromOutsideFadesAndDiesWithItsObject) {
    auto* group = go->AddComponent<fakeui::Group>();
    group->alpha = 0.0f;
    int done = 0;
    tween::Fade(group, 1.0f, 0.3f).OnComplete([&] { ++done; });
    Seconds(0.3f);
    EXPECT_FLOAT_EQ(group->alpha, 1.0f);
    EXPECT_EQ(done, 1);

    tween::Tween out = tween::Fade(group, 0.0f, 0.5f).OnComplete([&] { ++done; });
    Frames(3);
    core::Destroy(go);
    // Gives the engine a frame to carry out the destruction before the longer wait.
    Frames(1);
    Seconds(0.5f);  // would write into the destroyed group if it were still running
    EXPECT_FALSE(out.IsActive());
    // Still 1 from the first fade: a tween that ends because its object is gone does not complete.
    EXPECT_EQ(done, 1);
}

TEST_F(TweenTest, LoopsRestartYoyoAndIncrement) {
    // The step is 2 units. Yoyo turns back on every second loop, so two loops end at 0 and three
    // at 2, while Incremental adds up to 3 * 2 = 6.
    struct Case {
        tween::LoopType type;
        int loops;
        float expectedEnd;
    } cases[] = {
        {tween::LoopType::Restart, 3, 2.0f},
        {tween::LoopType::Yoyo, 2, 0.0f},
        {tween::LoopType::Yoyo, 3, 2.0f},
        {tween::LoopType::Incremental, 3, 6.0f},
    };
    for (const auto& c : cases) {
        // Puts type and loop count into one number, so that a failure tells the two Yoyo rows
        // apart.
        SCOPED_TRACE(static_cast<int>(c.type) * 10 + c.loops);
        // Incremental leaves the object far from 0, and each tween starts from where the object
        // stands.
        tf->SetLocalPosition({0, 0, 0});
        int steps = 0, done = 0;
        tween::LocalMoveX(tf, 2.0f, 0.2f).SetLoops(c.loops, c.type).OnStepComplete([&] { ++steps; }).OnComplete([&] {
            ++done;
        });
        Seconds(0.2f * c.loops + 0.1f);
        EXPECT_FLOAT_EQ(tf->localPosition().x, c.expectedEnd);
        // The last loop also counts as a step, in addition to the completion.
        EXPECT_EQ(steps, c.loops);
        EXPECT_EQ(done, 1);
    }
}

TEST_F(TweenTest, EndlessYoyoPulseKeepsPlayingUntilKilled) {
    // A loop count of -1 means without end, so this tween stays active until it is killed.
    tween::Tween pulse = tween::Scale(tf, 1.1f, 0.6f).SetLoops(-1, tween::LoopType::Yoyo);
    float lo = 10, hi = 0;
    // 150 frames are 5 seconds, a little over eight legs of 0.6 seconds, so both ends are visited
    // several times.
    for (int i = 0; i < 150; ++i) {
        Frames(1);
        lo = std::min(lo, tf->localScale().x);
        hi = std::max(hi, tf->localScale().x);
    }
    EXPECT_TRUE(pulse.IsPlaying());
    EXPECT_NEAR(lo, 1.0f, 0.01f);
    EXPECT_NEAR(hi, 1.1f, 0.01f);
    pulse.Kill();
    EXPECT_FALSE(pulse.IsActive());
}

TEST_F(TweenTest, KeptPunchRestartsFromItsFirstStartAndSettlesThere) {
    tf->SetLocalEulerAngles({0, 0, 0});
    // Without SetAutoKill(false) the tween would be dropped on finishing and could not be
    // restarted.
    tween::Tween punch = tween::PunchRotation(tf, {0, 0, 5}, 1.0f, 20, 1.0f).SetEase(Ease::Linear).SetAutoKill(false);
    float peak = 0;
    for (int i = 0; i < 40; ++i) {
        Frames(1);
        peak = std::max(peak, core::Quaternion::Angle(tf->localRotation(), core::Quaternion::Identity()));
    }
    EXPECT_GT(peak, 2.0f);
    EXPECT_LE(peak, 5.01f);
    EXPECT_TRUE(punch.IsActive());
    // A kept tween is complete and still active at once; IsPlaying turns true again after Restart.
    EXPECT_TRUE(punch.IsComplete());
    EXPECT_NEAR(core::Quaternion::Angle(tf->localRotation(), core::Quaternion::Identity()), 0.0f, 0.01f);
    punch.Restart();
    EXPECT_TRUE(punch.IsPlaying());
    Seconds(1.0f);
    EXPECT_NEAR(core::Quaternion::Angle(tf->localRotation(), core::Quaternion::Identity()), 0.0f, 0.01f);
}

TEST_F(TweenTest, ShakeStaysWithinItsStrengthAndEndsWhereItStarted) {
    tf->SetLocalPosition({5, 5, 0});
    tween::LocalShakePosition(tf, 1.0f, {5, 5, 0},
                              {.vibrato = 25, .randomness = 90, .snapping = false, .fadeOut = true});
    // Guards against a shake that does nothing, which would satisfy all the limits in the loop.
    bool moved = false;
    for (int i = 0; i < 32; ++i) {
        Frames(1);
        Vector3 off = tf->localPosition() - Vector3(5, 5, 0);
        EXPECT_LE(std::fabs(off.x), 5.0f + 1e-4f);
        EXPECT_LE(std::fabs(off.y), 5.0f + 1e-4f);
        // The strength is 0 along z, so that axis must stay untouched.
        EXPECT_FLOAT_EQ(off.z, 0.0f);
        moved = moved || off.Magnitude() > 0.5f;
    }
    EXPECT_TRUE(moved);
    EXPECT_EQ(tf->localPosition(), Vector3(5, 5, 0));
}

TEST_F(TweenTest, JumpHopsAndLandsOnItsEnd) {
    // Two hops of height 2 in one second, so a hop takes 15 frames and peaks between two of them.
    // That is why the highest sampled value is compared with a tolerance.
    tween::Jump(tf, {4, 0, 0}, 2.0f, 2, 1.0f).SetEase(Ease::Linear);
    float highest = 0;
    int landings = 0;
    bool wasUp = false;
    for (int i = 0; i < 32; ++i) {
        Frames(1);
        const float y = tf->position().y;
        highest = std::max(highest, y);
        // A landing is counted when the height drops below 0.3 after having been above it, so
        // resting low for several frames counts once.
        if (wasUp && y < 0.3f) ++landings;
        wasUp = y >= 0.3f;
    }
    EXPECT_NEAR(highest, 2.0f, 0.05f);
    EXPECT_EQ(landings, 2);
    EXPECT_EQ(tf->position(), Vector3(4, 0, 0));
}

TEST_F(TweenTest, TweenChainedFromACompletionStartsInTheNextFrame) {
    std::vector<int64_t> starts;
    tween::LocalMoveX(tf, 1.0f, 0.1f).OnComplete([&] {
        tween::LocalMoveX(tf, 0.0f, 0.1f).OnStart([&] { starts.push_back(engine->frameCount()); });
        // Runs in the frame in which the first tween completes, while the OnStart above must run
        // exactly one frame later.
        starts.push_back(engine->frameCount());
    });
    Seconds(0.4f);
    ASSERT_EQ(starts.size(), 2u);
    EXPECT_EQ(starts[1], starts[0] + 1);
    EXPECT_FLOAT_EQ(tf->localPosition().x, 0.0f);
}

TEST_F(TweenTest, AThrowingCallbackIsReportedAndTheOthersCarryOn) {
    int later = 0;
    // The exception is caught and reported, and it stops neither this tween, which still reaches
    // 1, nor the delayed call beside it.
    tween::LocalMoveX(tf, 1.0f, 0.1f).OnUpdate([] { throw std::runtime_error("bad update"); });
    tween::DelayedCall(0.1f, [&] { ++later; });
    Seconds(0.2f);
    EXPECT_TRUE(ErrorContains("bad update"));
    EXPECT_FLOAT_EQ(tf->localPosition().x, 1.0f);
    EXPECT_EQ(later, 1);
}

TEST_F(TweenTest, DelayedCallRunsOnceAfterItsDelayAndCanBeKilled) {
    int calls = 0;
    tween::DelayedCall(0.5f, [&] { ++calls; });
    tween::Tween cancelled = tween::DelayedCall(0.5f, [&] { calls += 100; });
    // 10 frames are a third of a second, so the kill comes before the half-second delay is over.
    // Had the killed call run, the count would be 101.
    Frames(10);
    cancelled.Kill();
    Frames(10);
    EXPECT_EQ(calls, 1);
}

TEST_F(TweenTest, RelativeMoveAddsToTheStart) {
    tf->SetLocalPosition({1, 2, 3});
    // With SetRelative the given vector is an offset: {1, 2, 3} plus {0, 10, 0} ends at {1, 12,
    // 3}.
    tween::LocalMove(tf, {0, 10, 0}, 0.2f).SetRelative();
    Seconds(0.2f);
    EXPECT_EQ(tf->localPosition(), Vector3(1, 12, 3));
}

TEST_F(TweenTest, LoopingSequenceRewindsAndRunsItsCallbacksEveryLoop) {
    int calls = 0;
    tf->SetLocalPosition({0, 0, 0});
    tween::Sequence s = tween::NewSequence();
    s.Append(tween::LocalMoveX(tf, 1.0f, 0.2f)).AppendCallback([&] { ++calls; });
    s.SetLoops(3);
    // One loop takes 6 frames, so this is about halfway through the second one.
    Frames(9);  // into the second loop: rewound, moving again
    EXPECT_LT(tf->localPosition().x, 0.9f);
    Seconds(0.6f);
    EXPECT_EQ(calls, 3);
    EXPECT_FLOAT_EQ(tf->localPosition().x, 1.0f);
}

TEST_F(TweenTest, ASequenceRefusesChangesOnceItPlays) {
    tween::Sequence s = tween::NewSequence();
    s.Append(tween::LocalMoveX(tf, 1.0f, 0.2f));
    // One frame is enough to start the sequence; until then Append is allowed.
    Frames(1);
    s.Append(tween::LocalMoveX(tf, 2.0f, 0.2f));
    EXPECT_TRUE(ErrorContains("cannot change once it has started"));
}

TEST_F(TweenTest, KillAllWithCompletionJumpsEveryTweenToItsEnd) {
    int done = 0;
    tween::LocalMoveX(tf, 3.0f, 5.0f).OnComplete([&] { ++done; });
    tween::ScaleY(tf, 2.0f, 5.0f).OnComplete([&] { ++done; });
    Frames(2);
    // Both tweens have nearly five seconds left, so reaching the ends here can only come from the
    // call itself, which returns how many tweens it ended.
    EXPECT_EQ(tween::KillAll(true), 2);
    EXPECT_EQ(done, 2);
    EXPECT_FLOAT_EQ(tf->localPosition().x, 3.0f);
    EXPECT_FLOAT_EQ(tf->localScale().y, 2.0f);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, RotateFastTakesTheShortWayAndBeyond360SpinsTheAngles) {
    tween::Rotate(tf, {0, 270, 0}, 0.3f);  // the short way is -90
    Frames(5);
    // The short way never turns more than 90 degrees from the start, whereas the long way would be
    // well past that after 5 of 9 frames.
    EXPECT_LT(core::Quaternion::Angle(tf->rotation(), core::Quaternion::Identity()), 91.0f);
    Seconds(0.3f);
    EXPECT_NEAR(core::Quaternion::Angle(tf->rotation(), core::Quaternion::Euler(0, 270, 0)), 0.0f, 0.05f);

    core::GameObject* wheel = core::GameObject::Create("Wheel");
    std::vector<float> ys;
    tween::LocalRotate(wheel->transform(), {0, 720, 0}, 1.0f, tween::RotateMode::FastBeyond360)
        .SetEase(Ease::Linear)
        .OnUpdate([&] { ys.push_back(wheel->transform()->localEulerAngles().y); });
    Seconds(1.0f);
    int wraps = 0;
    // At 24 degrees per frame the angle climbs steadily, so a drop of more than 180 can only be
    // the step from near 360 back to near 0.
    for (size_t i = 1; i < ys.size(); ++i) wraps += ys[i] < ys[i - 1] - 180.0f;
    EXPECT_GE(wraps, 1);  // went all the way round at least once
}

}  // namespace
