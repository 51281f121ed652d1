// The order of one frame, and handlers added while their phase runs.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "support/EngineFixture.h"

namespace {

using testing_support::EngineTest;

// Checks the order of a frame by having hooks, phase handlers and a coroutine append words to one
// vector, which is then compared with an expected list. The hooks reach that vector through a
// global pointer, since the engine creates the behaviours and calls them itself. The fixture
// points it at its own vector when built and clears it when destroyed, so hooks that write through
// it must run inside a test of that fixture. Further tests change the handler list, or make a
// handler throw, while frames run.
std::vector<std::string>* gTrace = nullptr;

class Tracer : public core::Behaviour {
public:
    void OnStart() override { gTrace->push_back("start"); }
    void OnUpdate() override { gTrace->push_back("update"); }
    // Asking for the destroy here lets a single traced frame show OnDestroy too. It also gets the
    // Tracer gone before the fixture clears gTrace, which OnDestroy writes through unchecked.
    void OnLateUpdate() override {
        gTrace->push_back("late");
        core::Destroy(gameObject());  // goes at the end of this frame
    }
    void OnGui(const core::GuiEvent& e) override {
        gTrace->push_back(e.type == core::GuiEventType::Layout ? "gui layout" : "gui repaint");
    }
    void Hello() { gTrace->push_back("message"); }
    core::Routine Waits() {
        co_await core::NextFrame{};
        gTrace->push_back("routine");
        co_await core::EndOfFrame{};
        gTrace->push_back("end of frame");
    }
    void OnDestroy() override { gTrace->push_back("destroy"); }
};

class FramePhaseTest : public EngineTest {
protected:
    FramePhaseTest() { gTrace = &trace; }
    ~FramePhaseTest() override { gTrace = nullptr; }
    std::vector<std::string> trace;
};

TEST_F(FramePhaseTest, OneFrameRunsThePhasesInOrder) {
    core::RegisterType<Tracer>("Tracer").Method("Hello", &Tracer::Hello);
    // The cast from int needs the phases numbered from 0 without gaps, with Count last.
    for (int p = 0; p < static_cast<int>(core::Phase::Count); ++p) {
        auto phase = static_cast<core::Phase>(p);
        // phase is captured by value because the handler runs after this loop variable is gone.
        engine->AddPhaseHandler(phase, "trace", [this, phase] { trace.push_back(core::PhaseName(phase)); });
    }
    core::GameObject* go = core::GameObject::Create("tracer");
    auto* t = go->AddComponent<Tracer>();
    t->StartRoutine(t->Waits());
    engine->SendMessage("tracer", "Hello");
    Frames(1);
    // Where a hook and a handler share a phase, the hook's entry comes first: start before first
    // frame, both gui events before gui. That is why update and destroy each appear twice in a
    // row.
    EXPECT_EQ(trace, (std::vector<std::string>{"message", "messages", "input", "ui events", "physics", "start",
                                               "first frame", "update", "update", "routine", "routines", "tweens",
                                               "late", "late update", "gui layout", "gui repaint", "gui", "destroy",
                                               "destroy", "render", "end of frame"}));
}

// Only some hooks overridden: the engine stops calling the defaults, and must keep calling
// the rest, in attach order, also after a destroy and for behaviours added later.
class Named : public core::Behaviour {
public:
    std::string label;
};
class Updates : public Named {
public:
    void OnUpdate() override { gTrace->push_back(label + " update"); }
};
class LateOnly : public Named {
public:
    void OnLateUpdate() override { gTrace->push_back(label + " late"); }
};
class GuiOnly : public Named {
public:
    void OnGui(const core::GuiEvent& e) override {
        // The hook is called for layout and again for repaint; taking one of the two gives one
        // entry a frame.
        if (e.type == core::GuiEventType::Repaint) gTrace->push_back(label + " gui");
    }
};

TEST_F(FramePhaseTest, PerFrameHooksReachOnlyTheirOverridesInAttachOrder) {
    core::GameObject* go = core::GameObject::Create("mixed");
    const auto add = [&]<typename T>(T* b, const char* label) {
        b->label = label;
        return b;
    };
    add(go->AddComponent<Named>(), "plain");
    add(go->AddComponent<Updates>(), "u1");
    add(go->AddComponent<GuiOnly>(), "g");
    core::GameObject* doomed = core::GameObject::Create("doomed");
    add(doomed->AddComponent<Updates>(), "u2");
    add(go->AddComponent<LateOnly>(), "l");
    Frames(1);
    // g was attached before l yet comes last: attach order counts within one hook, and the late
    // hooks run before the gui hooks.
    const std::vector<std::string> frame = {"u1 update", "u2 update", "l late", "g gui"};
    EXPECT_EQ(trace, frame);
    trace.clear();
    Frames(1);
    EXPECT_EQ(trace, frame) << "the second frame, once the defaults were dropped";

    core::Destroy(doomed);
    add(go->AddComponent<Updates>(), "u3");
    Frames(1);  // the destroy lands at this frame's end, u3 starts here
    trace.clear();
    Frames(1);
    // u3 follows u1 directly, so removing u2 from between them left the order of the rest intact.
    EXPECT_EQ(trace, (std::vector<std::string>{"u1 update", "u3 update", "l late", "g gui"}));
}

TEST_F(FramePhaseTest, HandlerAddedDuringItsPhaseRunsFromTheNextFrame) {
    int inner = 0;
    bool added = false;
    engine->AddPhaseHandler(core::Phase::Tweens, "outer", [&] {
        if (added) return;
        // Set before the additions, so the 64 handlers are added in the first frame alone.
        added = true;
        // Enough additions to force the list to grow while this handler runs.
        for (int i = 0; i < 64; ++i) engine->AddPhaseHandler(core::Phase::Tweens, "inner", [&] { ++inner; });
    });
    Frames(1);
    EXPECT_EQ(inner, 0);
    Frames(1);
    // One run each, although the 64 share a name: equal names do not replace one another.
    EXPECT_EQ(inner, 64);
}

TEST_F(FramePhaseTest, ThrowingHandlerIsReportedAndOthersRun) {
    int ran = 0;
    engine->AddPhaseHandler(core::Phase::Render, "bad", [] { throw std::runtime_error("draw failed"); });
    // Added after the throwing handler, so it runs only if the loop goes on past the exception.
    engine->AddPhaseHandler(core::Phase::Render, "good", [&] { ++ran; });
    Frames(2);
    EXPECT_EQ(ran, 2);
    EXPECT_TRUE(ErrorContains("render handler \"bad\": draw failed"));
}

}  // namespace
