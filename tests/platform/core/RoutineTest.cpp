// Routines and delayed invocations: waits, time scale, stopping, owners.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "support/EngineFixture.h"

namespace {

using testing_support::EngineTest;

// Drives coroutines and named delayed calls frame by frame and checks in which frame each
// continues. Host's coroutines append to its log or count ticks; a test starts them on the host,
// advances the engine with Frames and compares the result. A coroutine runs up to its first
// co_await inside StartRoutine, so several tests clear the log after starting, to see later frames
// alone. The expected numbers rest on thirty frames to one second of unscaled time.
class Host : public core::Behaviour {
public:
    std::vector<std::string> log;
    int ticks = 0;
    int pings = 0;

    core::Routine Steps() {
        log.push_back("a");
        co_await core::NextFrame{};
        log.push_back("b");
        co_await core::WaitFrames{2};
        log.push_back("c");
    }
    core::Routine GameWait(float s) {
        co_await core::WaitSeconds{s};
        log.push_back("game");
    }
    core::Routine RealWait(float s) {
        co_await core::WaitRealSeconds{s};
        log.push_back("real");
    }
    core::Routine Ticker() {
        // Each co_await must begin a new one-second wait from this object; if it kept its first
        // deadline, later ticks would come without a wait.
        core::WaitSeconds second{1.0f};  // one wait object reused every tick
        for (;;) {
            ++ticks;
            co_await second;
        }
    }
    core::Routine Counting(int label) {
        for (;;) {
            log.push_back(std::to_string(label));
            co_await core::NextFrame{};
        }
    }
    core::Routine Thrower() {
        co_await core::NextFrame{};
        throw std::runtime_error("routine failed");
    }
    core::Routine EndOfFrameOnce() {
        co_await core::EndOfFrame{};
        log.push_back("eof");
    }
    core::Routine NextFrameOnce() {
        co_await core::NextFrame{};
        log.push_back("next");
    }
    void Ping() { ++pings; }
    void Greet(std::string who) { log.push_back("hi " + who); }
};

class RoutineTest : public EngineTest {
protected:
    RoutineTest() {
        // StartRoutine, StopRoutine, Invoke, SendMessage and CallMethod find members by these
        // strings; Steps and the other unregistered coroutines can be started only from a
        // coroutine object.
        core::RegisterType<Host>("RoutineTestHost")
            .Method("Ping", &Host::Ping)
            .Method("Greet", &Host::Greet)
            .Routine("Counting", &Host::Counting)
            .Routine("Ticker", &Host::Ticker);
        host = core::GameObject::Create("host")->AddComponent<Host>();
    }
    // The game object owns the component, so this pointer must not be used once that object is
    // destroyed, as it is in RoutinesEndWithTheirObject.
    Host* host;
};

TEST_F(RoutineTest, RunsSynchronouslyToFirstWaitThenFrameByFrame) {
    host->StartRoutine(host->Steps());
    EXPECT_EQ(host->log, (std::vector<std::string>{"a"}));
    Frames(1);
    EXPECT_EQ(host->log, (std::vector<std::string>{"a", "b"}));
    Frames(1);
    // WaitFrames{2} begun in frame 1 skips frame 2 and continues in frame 3, so the log still has
    // two entries here.
    EXPECT_EQ(host->log.size(), 2u);
    Frames(1);
    EXPECT_EQ(host->log, (std::vector<std::string>{"a", "b", "c"}));
}

// One wait of one second, in game or real time, under a given time scale. At scale 2 each frame
// counts for 2/30 of a game second, so the wait takes 15 frames; real waits ignore the scale and
// take 30.
struct TimeScaleCase {
    bool real;
    float timeScale;
    int framesForOneSecond;  // frames after which the wait has ended; -1 never (within 90)
};

class WaitScaleTest : public RoutineTest, public ::testing::WithParamInterface<TimeScaleCase> {};

TEST_P(WaitScaleTest, GameWaitsFreezeRealWaitsDoNot) {
    const TimeScaleCase& c = GetParam();
    engine->SetTimeScale(c.timeScale);
    host->StartRoutine(c.real ? host->RealWait(1.0f) : host->GameWait(1.0f));
    // Doubles as the expected value for a wait that outlasts the 90 frames, which are three real
    // seconds.
    int endedAt = -1;
    for (int f = 1; f <= 90 && endedAt < 0; ++f) {
        Frames(1);
        if (!host->log.empty()) endedAt = f;
    }
    EXPECT_EQ(endedAt, c.framesForOneSecond);
}

INSTANTIATE_TEST_SUITE_P(Cases, WaitScaleTest,
                         ::testing::Values(TimeScaleCase{false, 1.0f, 30}, TimeScaleCase{false, 0.0f, -1},
                                           TimeScaleCase{false, 2.0f, 15}, TimeScaleCase{true, 0.0f, 30},
                                           TimeScaleCase{true, 1.0f, 30}));

TEST_F(RoutineTest, ReusedWaitObjectTicksOncePerSecond) {
    host->StartRoutine(host->Ticker());
    EXPECT_EQ(host->ticks, 1);
    // A wait takes 30 frames. With one spare frame for each, 31 frames hold one more tick and 93
    // hold three, which gives 1 + 3 = 4 at the end.
    Frames(31);
    EXPECT_EQ(host->ticks, 2);
    Frames(62);
    EXPECT_EQ(host->ticks, 4);
}

TEST_F(RoutineTest, StopByNameStopsOnlyThoseStartedByThatName) {
    host->StartRoutine("Counting", 1);
    host->StartRoutine(host->Counting(2));  // same method, not started by name
    host->log.clear();
    host->StopRoutine("Counting");
    Frames(2);
    EXPECT_EQ(host->log, (std::vector<std::string>{"2", "2"}));
}

// Ended routines leave their records (and frames) for the next ones: nothing of the old run
// may reach the new one, whether by its name, its handle or its owner.
TEST_F(RoutineTest, ARoutineStartedAfterOthersEndedStartsClean) {
    Host* other = core::GameObject::Create("other")->AddComponent<Host>();
    core::RoutineHandle named = host->StartRoutine("Counting", 1);
    core::RoutineHandle byHandle = other->StartRoutine(other->Counting(2));
    host->StopRoutine("Counting");
    other->StopRoutine(byHandle);
    Frames(1);  // both records are cleared for reuse here

    core::RoutineHandle fresh = host->StartRoutine(host->Counting(3));
    core::RoutineHandle second = host->StartRoutine(host->Counting(4));
    // Handles must tell apart two runs that use the same record, so that an old handle cannot stop
    // or report on a new run.
    EXPECT_NE(fresh, named);
    EXPECT_NE(second, byHandle);
    EXPECT_FALSE(named.Running());
    EXPECT_FALSE(byHandle.Running());
    host->StopRoutine("Counting");  // the reused record carries no name
    other->StopRoutine(byHandle);   // nor the old handle
    other->StopAllRoutines();       // nor the old owner
    host->log.clear();
    Frames(2);
    EXPECT_EQ(host->log, (std::vector<std::string>{"3", "4", "3", "4"}));
    EXPECT_TRUE(fresh.Running());
    EXPECT_TRUE(second.Running());
    EXPECT_EQ(engine->routineCount(), 2u);
}

TEST_F(RoutineTest, StopByHandleAndStopAll) {
    core::RoutineHandle a = host->StartRoutine(host->Counting(1));
    host->StartRoutine(host->Counting(2));
    EXPECT_TRUE(a.Running());
    host->StopRoutine(a);
    EXPECT_FALSE(a.Running());
    host->log.clear();
    Frames(1);
    EXPECT_EQ(host->log, (std::vector<std::string>{"2"}));
    host->StopAllRoutines();
    host->log.clear();
    Frames(1);
    EXPECT_TRUE(host->log.empty());
}

TEST_F(RoutineTest, DeactivationEndsRoutinesAndNoneStartsWhileInactive) {
    host->StartRoutine(host->Counting(1));
    host->gameObject()->SetActive(false);
    host->log.clear();
    // Reactivating does not bring back what deactivation ended.
    host->gameObject()->SetActive(true);
    Frames(2);
    EXPECT_TRUE(host->log.empty());
    host->gameObject()->SetActive(false);
    // The refused start yields a false handle and a logged error, so callers must test the handle.
    EXPECT_FALSE(host->StartRoutine(host->Counting(3)));
    EXPECT_TRUE(ErrorContains("inactive"));
}

TEST_F(RoutineTest, RoutinesEndWithTheirObject) {
    core::RoutineHandle h = host->StartRoutine(host->Counting(1));
    // The destruction is settled by the following frame; after it only the handle and the engine's
    // count are read, not host.
    core::Destroy(host->gameObject());
    Frames(1);
    EXPECT_FALSE(h.Running());
    EXPECT_EQ(engine->routineCount(), 0u);
}

TEST_F(RoutineTest, ExceptionEndsOnlyThatRoutine) {
    host->StartRoutine(host->Thrower());
    host->StartRoutine(host->Counting(1));
    host->log.clear();
    Frames(3);
    EXPECT_EQ(host->log.size(), 3u);
    EXPECT_TRUE(ErrorContains("routine failed"));
    EXPECT_EQ(engine->routineCount(), 1u);
}

TEST_F(RoutineTest, WaitsStartedInAPerFrameHook) {
    class Probe : public core::Behaviour {
    public:
        Host* host = nullptr;
        void OnUpdate() override {
            if (!started) {
                host->StartRoutine(host->NextFrameOnce());
                host->StartRoutine(host->EndOfFrameOnce());
            }
            started = true;
        }
        bool started = false;
    };
    auto* probe = core::GameObject::Create("probe")->AddComponent<Probe>();
    // Must be set before the first frame, since OnUpdate uses host unchecked.
    probe->host = host;
    Frames(1);
    // The end-of-frame wait ends in this frame; the next-frame wait, though the
    // routine phase still follows in this frame, does not.
    EXPECT_EQ(host->log, (std::vector<std::string>{"eof"}));
    Frames(1);
    EXPECT_EQ(host->log, (std::vector<std::string>{"eof", "next"}));
}

TEST_F(RoutineTest, WaitUntilAndWaitRoutine) {
    bool gate = false;
    core::RoutineHandle inner;
    struct Outer {
        // The pointers come in as parameters, which are copied into the coroutine frame; captures
        // of a coroutine lambda would live in the lambda object instead.
        static core::Routine Run(bool* gate, std::vector<std::string>* log) {
            co_await core::WaitUntil([gate] { return *gate; });
            log->push_back("open");
        }
    };
    inner = host->StartRoutine(Outer::Run(&gate, &host->log));
    Frames(3);
    EXPECT_TRUE(host->log.empty());
    // The condition is asked again as frames pass, so a change made between frames is seen in the
    // next one.
    gate = true;
    Frames(1);
    EXPECT_EQ(host->log, (std::vector<std::string>{"open"}));
    EXPECT_FALSE(inner.Running());
}

TEST_F(RoutineTest, InvokeRunsAfterDelayAndCanBeCancelled) {
    host->Invoke("Ping", 0.5f);
    EXPECT_TRUE(host->IsInvoking("Ping"));
    // Half a second is 15 frames: still waiting after 14, fired by 16, which leaves one frame for
    // rounding.
    Frames(14);
    EXPECT_EQ(host->pings, 0);
    Frames(2);
    EXPECT_EQ(host->pings, 1);
    EXPECT_FALSE(host->IsInvoking("Ping"));

    host->Invoke("Ping", 0.5f);
    host->CancelInvoke("Ping");
    EXPECT_FALSE(host->IsInvoking());
    Frames(30);
    EXPECT_EQ(host->pings, 1);
}

TEST_F(RoutineTest, RepeatingInvokeAndUnknownMethod) {
    host->InvokeRepeating("Ping", 0.0f, 1.0f);
    // With zero delay the first call has come by the end of frame 1; the next two follow near
    // frames 31 and 61, so 62 frames give three.
    Frames(1);
    EXPECT_EQ(host->pings, 1);
    Frames(61);
    EXPECT_EQ(host->pings, 3);
    host->CancelInvoke();
    Frames(60);
    EXPECT_EQ(host->pings, 3);
    host->Invoke("NoSuchMethod", 0.1f);
    EXPECT_TRUE(ErrorContains("NoSuchMethod"));
}

TEST_F(RoutineTest, InvokeFreezesAtTimeScaleZero) {
    host->Invoke("Ping", 0.1f);
    engine->SetTimeScale(0.0f);
    Frames(30);
    EXPECT_EQ(host->pings, 0);
}

TEST_F(RoutineTest, SendMessageDeliversBetweenFramesByName) {
    engine->SendMessage("host", "Greet", std::string("there"));
    // The message is queued: the receiver hears it during the following frame, not inside
    // SendMessage.
    EXPECT_TRUE(host->log.empty());
    Frames(1);
    EXPECT_EQ(host->log, (std::vector<std::string>{"hi there"}));
    engine->SendMessage("nobody", "Greet", std::string("x"));
    engine->SendMessage("host", "Missing");
    Frames(1);
    EXPECT_TRUE(ErrorContains("nobody"));
    EXPECT_TRUE(ErrorContains("no receiver"));
}

TEST_F(RoutineTest, WrongArgumentTypeIsRefusedNotCrashed) {
    // True although Greet did not run: the result does not tell whether the argument fitted, so
    // the log has to.
    EXPECT_TRUE(host->CallMethod("Greet", 3));
    EXPECT_TRUE(host->log.empty());
    EXPECT_TRUE(ErrorContains("wrong type"));
}

}  // namespace
