// A node that copies a template by resource path, with its own keys overriding.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "support/EngineFixture.h"

namespace {

using testing_support::EngineTest;

// Each test writes a scene file, loads it through the engine and inspects the objects or errors
// that come out. The fixture constructor has to run first: it registers the Marker component and
// the "box" key before any JSON that uses them is loaded, and writes the Canvas template that the
// scenes copy. The "box" handler stores the value it is handed in the boxes map, which is how a
// test sees the result of merging. The error suite sends broken scenes down the same path and
// reads the messages collected by the fixture.
class Marker : public core::Behaviour {
public:
    std::string label;
    core::Ref<core::GameObject> target;
};

class TemplateIncludeTest : public EngineTest {
protected:
    TemplateIncludeTest() {
        // These strings are matched against "type" and the field keys in the JSON, so they must
        // agree with the Canvas text below.
        core::RegisterType<Marker>("Marker").Field("label", &Marker::label).Field("target", &Marker::target);
        // A registered key with an object value, as the user interface's "rect" is.
        core::NodeKeyHandler box;
        box.validate = [](const core::Json& j) { return j.is_object() ? std::string() : std::string("an object"); };
        // Keyed by object name, so a second object of the same name would replace the first one's
        // entry.
        box.apply = [this](core::GameObject& go, const core::Json& j) { boxes[go.name()] = j; };
        core::RegisterNodeKey("box", box);
        assets.Write("resources/Parts/Canvas.json", R"({
          "name": "Canvas", "tag": "UiRoot",
          "transform": {"position": [1, 2, 3], "scale": [2, 2, 2]},
          "box": {"w": 10, "h": 20},
          "components": [{"type": "Marker", "label": "canvas", "target": "Panel"}],
          "children": [{"name": "Panel"}, {"name": "Tips"}]
        })");
    }

    // The argument is the text of a whole JSON array, spliced in as it is. Nothing is asserted
    // here, so the error cases can use it too.
    void Load(const std::string& objects) {
        assets.Write("scenes/1.json", R"({"name": "Arena", "objects": )" + objects + "}");
        engine->LoadScene(1);
    }

    std::map<std::string, core::Json> boxes;
};

TEST_F(TemplateIncludeTest, CopiesTheTreeUnderItsOwnName) {
    // With no "name" of its own the node takes the template's, and gains no "(Clone)" suffix.
    Load(R"([{"template": "Parts/Canvas"}])");
    core::GameObject* canvas = core::GameObject::Find("Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_EQ(canvas->tag(), "UiRoot");
    EXPECT_EQ(canvas->transform()->position(), core::Vector3(1, 2, 3));
    ASSERT_NE(core::GameObject::Find("Canvas/Panel"), nullptr);
    ASSERT_NE(core::GameObject::Find("Canvas/Tips"), nullptr);
    // References resolve inside the copy.
    auto* marker = canvas->GetComponent<Marker>();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->target.Get(), core::GameObject::Find("Canvas/Panel"));
    EXPECT_TRUE(errors().empty());
}

TEST_F(TemplateIncludeTest, NodeKeysOverrideAndAdd) {
    Load(R"([{"template": "Parts/Canvas", "name": "HudCanvas", "active": false, "tag": "Hud",
              "transform": {"position": [0, 5, 0]},
              "box": {"h": 99},
              "components": [{"type": "Marker", "label": "extra"}],
              "children": [{"name": "Toast"}]}])");
    core::GameObject* canvas = core::GameObject::Find("HudCanvas");
    EXPECT_EQ(canvas, nullptr) << "inactive objects are not found by name";
    core::Scene* scene = engine->activeScene();
    // The root list still holds inactive objects, so it is the way to reach this one. The size is
    // asserted because the next line indexes it.
    ASSERT_EQ(scene->GetRootGameObjects().size(), 1u);
    canvas = scene->GetRootGameObjects()[0];
    EXPECT_EQ(canvas->name(), "HudCanvas");
    EXPECT_FALSE(canvas->activeSelf());
    EXPECT_EQ(canvas->tag(), "Hud");
    // Only the given transform field changes.
    EXPECT_EQ(canvas->transform()->localPosition(), core::Vector3(0, 5, 0));
    EXPECT_EQ(canvas->transform()->localScale(), core::Vector3(2, 2, 2));
    // An object value merges key by key.
    ASSERT_TRUE(boxes.count("HudCanvas"));
    // "w" stays 10 from the template, while the node's 99 replaces the template's 20 for "h".
    EXPECT_EQ(boxes["HudCanvas"], core::Json::parse(R"({"w": 10, "h": 99})"));
    std::vector<Marker*> markers;
    canvas->GetComponents(markers);
    // Components are appended, not merged by type: the template's one comes first, then the
    // node's.
    ASSERT_EQ(markers.size(), 2u);
    EXPECT_EQ(markers[0]->label, "canvas");
    EXPECT_EQ(markers[1]->label, "extra");
    const auto& children = canvas->transform()->children();
    // Children are appended too: Panel and Tips from the template, then Toast at index 2.
    ASSERT_EQ(children.size(), 3u);
    EXPECT_EQ(children[2]->gameObject()->name(), "Toast");
}

TEST_F(TemplateIncludeTest, TheTemplateItselfIsNotChanged) {
    // A is built first, with a child of its own. If that child leaked into the shared template, B
    // would have three children instead of two.
    Load(R"([{"template": "Parts/Canvas", "name": "A", "children": [{"name": "Extra"}]},
             {"template": "Parts/Canvas", "name": "B"}])");
    core::GameObject* b = core::GameObject::Find("B");
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->transform()->children().size(), 2u);
    EXPECT_EQ(boxes["B"], core::Json::parse(R"({"w": 10, "h": 20})"));
}

TEST_F(TemplateIncludeTest, TemplatesNest) {
    // The inner node has nothing but a template key, so finding Ui/Canvas/Panel shows that both
    // levels were expanded.
    assets.Write("resources/Parts/Ui.json", R"({"name": "Ui", "children": [{"template": "Parts/Canvas"}]})");
    Load(R"([{"template": "Parts/Ui"}])");
    EXPECT_NE(core::GameObject::Find("Ui/Canvas/Panel"), nullptr);
}

struct IncludeErrorCase {
    const char* objects;
    const char* fragment;
};

class TemplateIncludeErrorTest : public TemplateIncludeTest, public ::testing::WithParamInterface<IncludeErrorCase> {};

TEST_P(TemplateIncludeErrorTest, TheSceneIsRefusedWithTheFileNamed) {
    // Both broken templates are written for every case, but only the case that names one reaches
    // it.
    assets.Write("resources/Parts/Loop.json", R"({"name": "Loop", "children": [{"template": "Parts/Loop"}]})");
    assets.Write("resources/Parts/Bad.json", R"({"name": "Bad", "components": [{"type": "Nope"}]})");
    Load(GetParam().objects);
    // The scene is named even when the fault lies inside the template it includes.
    EXPECT_TRUE(ErrorContains("scenes/1.json")) << testing::PrintToString(errors());
    EXPECT_TRUE(ErrorContains(GetParam().fragment)) << testing::PrintToString(errors());
    EXPECT_EQ(core::GameObject::Find("Loop"), nullptr);
}

// A number and an empty text share one message because neither is a usable path; a well-formed
// path with no file behind it is reported by that path.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateIncludeErrorTest,
    ::testing::Values(IncludeErrorCase{R"([{"template": "Parts/Missing"}])", "template \"Parts/Missing\""},
                      IncludeErrorCase{R"([{"template": 3}])", "\"template\" must be a resource path"},
                      IncludeErrorCase{R"([{"template": ""}])", "\"template\" must be a resource path"},
                      IncludeErrorCase{R"([{"template": "Parts/Loop"}])", "includes itself"},
                      IncludeErrorCase{R"([{"template": "Parts/Bad"}])", "unknown component type \"Nope\""}));

}  // namespace
