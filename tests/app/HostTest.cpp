// The headless host: fixed frames, scripted focus pauses the game.
#include <SDL.h>
#include <gtest/gtest.h>

#include "app/Host.h"
#include "support/EngineFixture.h"

namespace {

using testing_support::EngineTest;

// Runs the headless and the windowed host for a fixed number of ticks and compares the ticks, the
// game frames and the focus and quit events with what was scripted. A FocusProbe placed in the
// world writes its callbacks through this pointer into the vector of the running HostTest, which
// sets it on construction and clears it on destruction. The probe doesn't check for null, so its
// focus and quit callbacks must come while the fixture lives. A separate table of cases covers the
// parsing of unfocused spans.
std::vector<std::string>* gEvents = nullptr;

class FocusProbe : public core::Behaviour {
public:
    int updates = 0;
    void OnUpdate() override { ++updates; }
    void OnFocus(bool focus) override {
        gEvents->push_back(focus ? "gain" : "loss");
        // The game, not the host, stops time when focus goes.
        core::Engine::Current().SetTimeScale(focus ? 1.0f : 0.0f);
    }
    void OnQuit() override { gEvents->push_back("quit"); }
};

class HostTest : public EngineTest {
protected:
    // Scene 0 is needed even by a test that asks for another scene, because start-up goes through
    // it first. The Arena object in scene 2 shows which scene was really built.
    HostTest() {
        gEvents = &events;
        assets.Write("scenes/0.json", R"({"name":"MainMenu"})");
        assets.Write("scenes/2.json", R"({"name":"MidLevel","objects":[{"name":"Arena"}]})");
    }
    ~HostTest() override { gEvents = nullptr; }
    std::vector<std::string> events;
};

TEST_F(HostTest, NoGameFramesWhileUnfocused) {
    ASSERT_TRUE(app::StartGame(*engine, {}));
    core::GameObject* go = core::GameObject::Create("probe");
    // Keeps the probe across scene loads, so its count covers the whole run.
    core::DontDestroyOnLoad(go);
    auto* probe = go->AddComponent<FocusProbe>();
    app::HostOptions options;
    options.ticks = 100;
    // The span holds 30 ticks, its end not counted, which leaves 100 - 30 = 70 game frames.
    options.unfocused = {{10, 40}};
    app::SimulatedClocks clocks;
    // The same clocks go into the engine here and into the run below, so real time advances by
    // 1/30 s a tick instead of by the machine's clock.
    clocks.Install(*engine);
    app::RunSummary s = app::RunHeadless(*engine, options, &clocks);
    EXPECT_EQ(s.ticks, 100);
    EXPECT_EQ(s.gameFrames, 70);
    EXPECT_EQ(probe->updates, 70);
    EXPECT_EQ(events, (std::vector<std::string>{"loss", "gain", "quit"}));
    // Real time went on while away (100 ticks), game time did not (70 frames).
    EXPECT_NEAR(engine->realtimeSinceStartup(), 100.0 / 30.0, 1e-9);
    EXPECT_NEAR(s.gameSeconds, 70.0 / 30.0, 1e-4);
}

TEST_F(HostTest, AnAdvertHoldsGameFramesButNotHostTicks) {
    ASSERT_TRUE(app::StartGame(*engine, {}));
    app::HostOptions options;
    options.ticks = 30;
    int asked = 0;
    options.advertGate = [&asked](float seconds) {
        EXPECT_FLOAT_EQ(seconds, 1.0f / 30.0f);
        // The left side tests the count before the increment and the right side the count after
        // it. Calls that start with asked at 10 to 19 return false and hold the game; at 20 the
        // count becomes 21 and frames resume.
        return !(asked++ >= 10 && asked <= 20);  // held for ten ticks
    };
    app::RunSummary s = app::RunHeadless(*engine, options, nullptr);
    // The gate is asked on held ticks too, so 30 questions give 30 - 10 = 20 game frames.
    EXPECT_EQ(asked, 30);
    EXPECT_EQ(s.gameFrames, 20);
}

TEST_F(HostTest, SceneFlagLoadsAfterStartUpInSceneZero) {
    app::HostOptions options;
    options.scene = 2;
    ASSERT_TRUE(app::StartGame(*engine, options));
    // One frame has already run when StartGame returns, and the requested scene is active by then.
    EXPECT_EQ(engine->frameCount(), 1);
    EXPECT_EQ(engine->activeScene()->buildIndex(), 2);
    EXPECT_NE(core::GameObject::Find("Arena"), nullptr);
}

// A start whose scene cannot be built is a failed start, not an empty world.
TEST_F(HostTest, AStartThatCannotBuildItsSceneFails) {
    assets.Write("scenes/3.json", R"({"name":"HighLevel","objects":[{"name":"A","components":[{"type":"Nope"}]}]})");
    app::HostOptions third;
    third.scene = 3;
    EXPECT_FALSE(app::StartGame(*engine, third));
    EXPECT_TRUE(ErrorContains("scenes/3.json: /A: component 0: unknown component type \"Nope\""));
    app::HostOptions missing;
    missing.scene = 4;
    EXPECT_FALSE(app::StartGame(*engine, missing));
    // Scene 0 is broken last, since the earlier starts in this test pass through it before
    // reaching their own scene.
    assets.Write("scenes/0.json", R"({"name":"MainMenu","objects":[)");
    EXPECT_FALSE(app::StartGame(*engine, {}));
    EXPECT_TRUE(ErrorContains("scenes/0.json: malformed JSON"));
}

// --frames counts host ticks in the window too, paused ones included: a window
// without focus still ends its run.
TEST_F(HostTest, WindowTicksCountWhileUnfocused) {
    ASSERT_TRUE(app::StartGame(*engine, {}));
    auto* probe = core::GameObject::Create("probe")->AddComponent<FocusProbe>();
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER), 0) << SDL_GetError();
    SDL_Event lost{};
    lost.type = SDL_WINDOWEVENT;
    lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // The loss is queued before the run begins, so not even the first tick gives a game frame. SDL
    // must be initialised first for the queue to exist.
    ASSERT_EQ(SDL_PushEvent(&lost), 1);
    // A run that never ends would hang the suite; after five seconds it is told to quit.
    SDL_TimerID guard = SDL_AddTimer(
        5000,
        [](Uint32, void*) -> Uint32 {
            SDL_Event quit{};
            quit.type = SDL_QUIT;
            SDL_PushEvent(&quit);
            // Zero stops the timer after one firing.
            return 0;
        },
        nullptr);
    app::HostOptions options;
    options.ticks = 6;
    app::RunSummary s;
    EXPECT_EQ(app::RunWindow(*engine, options, s), 0);
    SDL_RemoveTimer(guard);
    EXPECT_EQ(s.ticks, 6);
    EXPECT_EQ(s.gameFrames, 0);
    // Well under the guard's five seconds, so the run ended by its tick count and not by the
    // guard's quit event.
    EXPECT_LT(s.wallSeconds, 2.0);
    EXPECT_EQ(probe->updates, 0);
    EXPECT_EQ(events, (std::vector<std::string>{"loss", "quit"}));
}

struct SpanCase {
    const char* text;
    bool ok;
    // Compared only when the text parses.
    size_t spans;
};

class SpanTest : public ::testing::TestWithParam<SpanCase> {};

TEST_P(SpanTest, Parses) {
    auto spans = app::ParseSpans(GetParam().text);
    EXPECT_EQ(spans.has_value(), GetParam().ok) << GetParam().text;
    if (spans) {
        EXPECT_EQ(spans->size(), GetParam().spans);
    }
}

// One bad part refuses the whole text: "1-2," yields nothing rather than the span 1-2. Both ends
// are required and must not run backwards, so "10" and "40-10" fail.
INSTANTIATE_TEST_SUITE_P(Cases, SpanTest,
                         ::testing::Values(SpanCase{"10-40", true, 1}, SpanCase{"0-1,5-9", true, 2},
                                           SpanCase{"40-10", false, 0}, SpanCase{"10", false, 0},
                                           SpanCase{"a-b", false, 0}, SpanCase{"1-2,", false, 0},
                                           SpanCase{"-1-5", false, 0}, SpanCase{"1-2x", false, 0}));

}  // namespace
