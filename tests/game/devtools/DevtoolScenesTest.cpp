// Debug scenes: names are checked before any path is made from them, loading by name is off
// outside --devtool, and every harness has a scene that holds it.
#include <gtest/gtest.h>

#include <string>

#include "game/devtools/DevtoolFixture.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Scene.h"
#include "platform/core/TypeRegistry.h"

namespace {

using devtool_test::DevtoolTest;

// One expected flag drives two checks, so a path exists exactly when the name passes IsSafeName,
// and neither rule can change without the other.
TEST(DevtoolNames, OnlyPlainNamesMakePaths) {
    struct Case {
        std::string name;
        bool safe;
    };
    // The table holds both sides of the length limit, 64 characters accepted and 65 refused. The
    // name with a NUL inside is built with an explicit length of 3; from a plain literal it would
    // be cut to "a", which is a safe name.
    const Case cases[] = {
        {"TestQv", true},
        {"scene1", true},
        {"a-b_c9", true},
        {std::string(64, 'x'), true},
        {"", false},
        {"..", false},
        {".", false},
        {"../Map_1", false},
        {"Debug/Devtool", false},
        {"a\\b", false},
        {"a.b", false},
        {std::string(65, 'x'), false},
        {"名字", false},
        {"a b", false},
        {std::string("a\0b", 3), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DevtoolScenes::IsSafeName(c.name), c.safe) << c.name;
        EXPECT_EQ(DevtoolScenes::ScenePath(c.name).has_value(), c.safe) << c.name;
    }
    EXPECT_EQ(DevtoolScenes::ScenePath("TestQv"), "Debug/Devtool/TestQv");
}

TEST(DevtoolNames, EveryHarnessIsAPlainName) {
    for (std::string_view name : DevtoolScenes::Names()) {
        EXPECT_TRUE(DevtoolScenes::IsSafeName(name)) << name;
        EXPECT_TRUE(DevtoolScenes::IsHarness(name));
    }
    EXPECT_FALSE(DevtoolScenes::IsHarness("scene1"));
    EXPECT_FALSE(DevtoolScenes::IsHarness("AutoPlay"));
}

class DevtoolScenesTest : public DevtoolTest {
protected:
    // Searches the active scene with an explicit stack instead of recursion and compares
    // registered type names. Without an active scene the answer is false.
    static bool SceneHolds(std::string_view type) {
        core::Scene* scene = core::Engine::Current().activeScene();
        if (!scene) return false;
        for (core::GameObject* root : scene->GetRootGameObjects()) {
            std::vector<core::GameObject*> todo{root};
            while (!todo.empty()) {
                core::GameObject* go = todo.back();
                todo.pop_back();
                // Skipping here also skips the children, since they are only pushed further down.
                if (go->DestroyRequested()) continue;
                for (core::Component* c : go->GetComponents<core::Component>()) {
                    // The lookup can give null, so a component without type information is passed
                    // over.
                    const core::ComponentTypeInfo* info = core::TypeRegistry::Of(*c);
                    if (info && info->name == type) return true;
                }
                for (int i = 0; i < go->transform()->childCount(); ++i)
                    todo.push_back(go->transform()->GetChild(i)->gameObject());
            }
        }
        return false;
    }
};

TEST_F(DevtoolScenesTest, EachHarnessOpensInASceneThatHoldsIt) {
    for (std::string_view name : DevtoolScenes::Names()) {
        // The guard matters when Open fails without logging anything: back() on an empty list is
        // undefined.
        ASSERT_TRUE(DevtoolScenes::Open(name)) << name << ": " << (errors().empty() ? "" : errors().back());
        Frames(3);
        EXPECT_TRUE(SceneHolds(name)) << name;
    }
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(DevtoolScenesTest, OpeningReplacesTheSceneBefore) {
    core::GameObject* before = core::GameObject::Create("Menu");
    ASSERT_TRUE(DevtoolScenes::Open("Ball"));
    Frames(1);
    // The old object is looked up by name because its pointer may dangle once the scene has been
    // replaced.
    EXPECT_EQ(core::GameObject::Find("Menu"), nullptr);
    EXPECT_NE(core::GameObject::Find("Ball"), nullptr);
    (void)before;
}

TEST_F(DevtoolScenesTest, RefusedNamesLoadNothing) {
    core::GameObject::Create("Menu");
    struct Case {
        const char* name;
        bool enabled;
        const char* said;
    };
    // Each row fails for a different cause. "Ball" opens in the test above, so only the switch
    // stops it here; "Map_1" is a plain name that matches no debug scene.
    const Case cases[] = {
        {"Ball", false, "only under --devtool"},
        {"../scenes/0", true, "name refused"},
        {"Map_1", true, "no debug scene \"Map_1\""},
        {"", true, "name refused"},
    };
    for (const Case& c : cases) {
        DevtoolScenes::SetEnabled(c.enabled);
        EXPECT_FALSE(DevtoolScenes::Open(c.name)) << c.name;
        EXPECT_TRUE(ErrorContains(c.said)) << c.name;
        Frames(1);
        // The same "Menu" object has to survive all four refusals. The frame before this gives a
        // wrongly started load the time to replace the scene.
        EXPECT_NE(core::GameObject::Find("Menu"), nullptr) << c.name;
    }
}

}  // namespace
