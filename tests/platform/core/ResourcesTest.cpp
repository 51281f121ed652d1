// Resources by path: typed loads, the cache, requests read later.
#include <gtest/gtest.h>

#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "support/EngineFixture.h"

namespace {

using testing_support::EngineTest;

// Writes a small template and a text file into the fixture's asset folder and loads them by path
// and type, at once or by a request read later. The cache is shared by the whole process, so the
// fixture empties it before and after each test.
class ResourcesTest : public EngineTest {
protected:
    ResourcesTest() {
        core::RegisterCoreTypes();
        core::Resources::ClearCache();
        // Stored under resources/ with an extension; the loads name only Prefab/circle and leave
        // both out.
        assets.Write("resources/Prefab/circle.json", R"({"name": "circle"})");
        assets.Write("resources/Texts/tip.txt", "hello");
    }
    ~ResourcesTest() override { core::Resources::ClearCache(); }
};

TEST_F(ResourcesTest, LoadsByTypeAndCaches) {
    auto t = core::Resources::Load<core::TemplateAsset>("Prefab/circle");
    ASSERT_TRUE(t);
    EXPECT_EQ(t->root().name, "circle");
    // The second load must compare equal to the first: the cache answers it.
    EXPECT_EQ(core::Resources::Load<core::TemplateAsset>("Prefab/circle"), t);
    auto text = core::Resources::Load<core::TextAsset>("Texts/tip");
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text, "hello");
}

TEST_F(ResourcesTest, MissingOrRefusedIsLoggedAndEmpty) {
    EXPECT_FALSE(core::Resources::Load<core::TemplateAsset>("Prefab/none"));
    EXPECT_TRUE(ErrorContains("Prefab/none"));
    EXPECT_FALSE(core::Resources::Load<core::TextAsset>("../../etc/passwd"));
    EXPECT_TRUE(ErrorContains("refused"));
}

TEST_F(ResourcesTest, AsyncRequestIsDoneOnALaterFrame) {
    auto request = core::Resources::LoadAsync<core::TemplateAsset>("Prefab/circle");
    // Even for a file that exists the request starts unfinished and empty, so callers must let a
    // frame pass before reading it.
    EXPECT_FALSE(request->isDone());
    EXPECT_FALSE(request->asset());
    Frames(1);
    EXPECT_TRUE(request->isDone());
    ASSERT_TRUE(request->asset());
    EXPECT_EQ(request->asset()->root().name, "circle");

    auto missing = core::Resources::LoadAsync<core::TemplateAsset>("Prefab/none");
    Frames(1);
    EXPECT_TRUE(missing->isDone());  // done, with nothing in it
    EXPECT_FALSE(missing->asset());
}

}  // namespace
