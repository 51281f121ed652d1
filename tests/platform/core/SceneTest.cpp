// Scene switching: synchronous loads, held asynchronous loads, unloads.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "support/EngineFixture.h"

namespace {

using testing_support::EngineTest;

// Switches between two small scenes written as JSON and checks in which frame the old objects go
// and the new ones appear. The constructor loads scene 0 outside a frame, so MenuRoot exists
// before each test body; ArenaRoot marks scene 1. A load asked for inside a frame waits for the
// end of that frame, while an asynchronous one advances over three frames and can be held before
// it replaces the scene. Refused loads and unloads leave the current scene in place.
class SceneTest : public EngineTest {
protected:
    SceneTest() {
        assets.Write("scenes/0.json", R"({"name":"Menu","objects":[{"name":"MenuRoot"}]})");
        assets.Write("scenes/1.json", R"({"name":"Endless","objects":[{"name":"ArenaRoot"}]})");
        engine->LoadScene(0);
    }
};

TEST_F(SceneTest, LoadRequestedInsideAFrameCompletesAtTheEndOfThatFrame) {
    // Starts true, so the test passes only if OnUpdate ran and found nothing; static because a
    // local class cannot use the test's automatic variables.
    static bool foundRightAfter = true;
    class Loader : public core::Behaviour {
    public:
        void OnUpdate() override {
            if (done) return;
            done = true;
            core::Engine::Current().LoadScene(1);
            foundRightAfter = core::GameObject::Find("ArenaRoot") != nullptr;
        }
        bool done = false;
    };
    auto* loader = core::GameObject::Create("loader")->AddComponent<Loader>();
    // The load destroys loader with the old scene; the Ref turns false then, where the raw pointer
    // would dangle.
    core::Ref<Loader> handle(loader);
    Frames(1);
    EXPECT_FALSE(foundRightAfter);  // the caller finishes its frame in the old scene
    EXPECT_FALSE(handle);
    EXPECT_NE(core::GameObject::Find("ArenaRoot"), nullptr);
    EXPECT_EQ(core::GameObject::Find("MenuRoot"), nullptr);
}

TEST_F(SceneTest, AsyncLoadHeldUntilActivationIsAllowed) {
    auto op = engine->LoadSceneAsync(1);
    ASSERT_TRUE(op);
    // Set before a frame runs, or the load would complete in the third one.
    op->SetAllowSceneActivation(false);
    Frames(10);
    EXPECT_FALSE(op->isDone());
    // A held load stops at 0.9; the last tenth stands for the activation, which comes in the next
    // frame once it is allowed.
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    EXPECT_NE(core::GameObject::Find("MenuRoot"), nullptr);
    EXPECT_EQ(core::GameObject::Find("ArenaRoot"), nullptr);

    op->SetAllowSceneActivation(true);
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_NE(core::GameObject::Find("ArenaRoot"), nullptr);
    EXPECT_EQ(core::GameObject::Find("MenuRoot"), nullptr);
    EXPECT_EQ(engine->activeScene()->buildIndex(), 1);
}

TEST_F(SceneTest, AsyncLoadFollowsAFixedFrameSchedule) {
    auto op = engine->LoadSceneAsync(1);
    std::vector<float> progress;
    // The bound of ten turns a load that does not finish into a failed size check instead of an
    // endless loop.
    while (!op->isDone() && progress.size() < 10) {
        Frames(1);
        progress.push_back(op->progress());
    }
    ASSERT_EQ(progress.size(), 3u);
    EXPECT_NEAR(progress[0], 0.3f, 1e-6f);
    EXPECT_NEAR(progress[1], 0.6f, 1e-6f);
    // Not held, the third step goes straight to 1.0; 0.9 is not seen between frames.
    EXPECT_FLOAT_EQ(progress[2], 1.0f);
}

TEST_F(SceneTest, RoutineWaitsForTheLoadToComplete) {
    class Waiter : public core::Behaviour {
    public:
        bool resumed = false;
        // Taken by value, so the coroutine frame keeps the operation alive while it waits.
        core::Routine Run(std::shared_ptr<core::AsyncOperation> op) {
            co_await core::WaitOperation{op};
            resumed = true;
        }
    };
    // Persistent, so it outlives the scene it waits for.
    core::GameObject* go = core::GameObject::Create("waiter");
    core::DontDestroyOnLoad(go);
    auto* w = go->AddComponent<Waiter>();
    auto op = engine->LoadSceneAsync(1);
    w->StartRoutine(w->Run(op));
    Frames(3);
    EXPECT_TRUE(op->isDone());
    EXPECT_FALSE(w->resumed);  // done at the end of the frame; the routine sees it next frame
    Frames(1);
    EXPECT_TRUE(w->resumed);
}

TEST_F(SceneTest, UnloadingTheOnlySceneIsRefusedSoAHeldLoadReplacesIt) {
    // The loading page's order: hold the next scene, ask to unload the current one.
    auto load = engine->LoadSceneAsync(1);
    load->SetAllowSceneActivation(false);
    auto unload = engine->UnloadSceneAsync(engine->activeScene());
    EXPECT_EQ(unload, nullptr);
    EXPECT_TRUE(ErrorContains("only loaded scene"));
    Frames(5);
    EXPECT_NE(core::GameObject::Find("MenuRoot"), nullptr);
    load->SetAllowSceneActivation(true);
    Frames(1);
    EXPECT_EQ(core::GameObject::Find("MenuRoot"), nullptr);
    EXPECT_NE(core::GameObject::Find("ArenaRoot"), nullptr);
}

TEST_F(SceneTest, UnloadOfOneOfTwoScenes) {
    core::Scene* extra = engine->CreateScene("Extra");
    // Creating a second scene does not make it active, so this is still the scene with MenuRoot.
    core::Scene* menu = engine->activeScene();
    auto unload = engine->UnloadSceneAsync(menu);
    ASSERT_TRUE(unload);
    Frames(1);
    EXPECT_TRUE(unload->isDone());
    EXPECT_EQ(core::GameObject::Find("MenuRoot"), nullptr);
    EXPECT_EQ(engine->activeScene(), extra);
}

// A scene that cannot be built is refused as a whole: the caller hears false,
// the error names the file and node, and the loaded scene stays.
TEST_F(SceneTest, ASceneThatCannotBeBuiltIsRefused) {
    std::string deep;
    // The brackets stay open, so the text is malformed as well; the depth limit must be what is
    // reported, ahead of the missing end.
    for (int i = 0; i < 30000; ++i) deep += R"({"name":"n","children":[)";
    assets.Write("resources/Deep.json", deep);
    struct Case {
        const char* name;
        std::string text;  ///< scenes/2.json; empty: no file
        const char* fragment;
    };
    const Case cases[] = {
        {"Malformed", R"({"name":"MidLevel","objects":[)", "scenes/2.json: malformed JSON"},
        {"UnknownType", R"({"name":"MidLevel","objects":[{"name":"A","components":[{"type":"Turet"}]}]})",
         "scenes/2.json: /A: component 0: unknown component type \"Turet\""},
        {"BadNodeKey", R"({"name":"MidLevel","objects":[{"name":"A","children":[{"name":"B","colour":1}]}]})",
         "scenes/2.json: /A/B: unknown node key \"colour\""},
        {"Missing", "", "scene file not found: scenes/2.json"},
        {"ThirtyThousandDeep", deep, "scenes/2.json: nesting deeper than 256 levels"},
        {"DeepTemplate", R"({"name":"MidLevel","objects":[{"name":"A","template":"Deep"}]})",
         "template \"Deep\": resources/Deep.json: nesting deeper than 256 levels"},
    };
    for (const Case& c : cases) {
        // Removes the previous case's file, or the Missing case would read BadNodeKey's text.
        std::filesystem::remove(assets.path() / "scenes/2.json");
        if (!c.text.empty()) assets.Write("scenes/2.json", c.text);
        size_t before = errors().size();
        EXPECT_FALSE(engine->LoadScene(2)) << c.name;
        // Exactly one more error: a refusal is neither silent nor reported twice.
        ASSERT_EQ(errors().size(), before + 1) << c.name;
        EXPECT_NE(errors().back().find(c.fragment), std::string::npos) << c.name << ": " << errors().back();
        EXPECT_EQ(engine->activeScene()->buildIndex(), 0) << c.name;
        EXPECT_NE(core::GameObject::Find("MenuRoot"), nullptr) << c.name;
    }
    // After six refusals a good scene still loads.
    EXPECT_TRUE(engine->LoadScene(1));
}

TEST_F(SceneTest, MissingSceneFileIsAnError) {
    // A missing file is found out at the call, so callers get null instead of an operation and
    // must test for it.
    EXPECT_EQ(engine->LoadSceneAsync(5), nullptr);
    EXPECT_TRUE(ErrorContains("scenes/5.json"));
}

}  // namespace
