// The headless host: fixed frames, scripted focus pauses the game.
#include <gtest/gtest.h>

#include "app/Host.h"
#include "support/EngineFixture.h"

namespace {

using testing_support::EngineTest;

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
    HostTest() {
        gEvents = &events;
        assets.Write("scenes/0.json", R"({"name":"MainMenu"})");
        assets.Write("scenes/2.json", R"({"name":"MidLevel","objects":[{"name":"Arena"}]})");
    }
    ~HostTest() override { gEvents = nullptr; }
    std::vector<std::string> events;
};

TEST_F(HostTest, NoGameFramesWhileUnfocused) {
    app::StartGame(*engine, {});
    core::GameObject* go = core::GameObject::Create("probe");
    core::DontDestroyOnLoad(go);
    auto* probe = go->AddComponent<FocusProbe>();
    app::HostOptions options;
    options.ticks = 100;
    options.unfocused = {{10, 40}};
    app::SimulatedClocks clocks;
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
    app::StartGame(*engine, {});
    app::HostOptions options;
    options.ticks = 30;
    int asked = 0;
    options.advertGate = [&asked](float seconds) {
        EXPECT_FLOAT_EQ(seconds, 1.0f / 30.0f);
        return !(asked++ >= 10 && asked <= 20);  // held for ten ticks
    };
    app::RunSummary s = app::RunHeadless(*engine, options, nullptr);
    EXPECT_EQ(asked, 30);
    EXPECT_EQ(s.gameFrames, 20);
}

TEST_F(HostTest, SceneFlagLoadsAfterStartUpInSceneZero) {
    app::HostOptions options;
    options.scene = 2;
    app::StartGame(*engine, options);
    EXPECT_EQ(engine->frameCount(), 1);
    EXPECT_EQ(engine->activeScene()->buildIndex(), 2);
    EXPECT_NE(core::GameObject::Find("Arena"), nullptr);
}

struct SpanCase {
    const char* text;
    bool ok;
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

INSTANTIATE_TEST_SUITE_P(Cases, SpanTest,
                         ::testing::Values(SpanCase{"10-40", true, 1}, SpanCase{"0-1,5-9", true, 2},
                                           SpanCase{"40-10", false, 0}, SpanCase{"10", false, 0},
                                           SpanCase{"a-b", false, 0}, SpanCase{"1-2,", false, 0},
                                           SpanCase{"-1-5", false, 0}, SpanCase{"1-2x", false, 0}));

}  // namespace
