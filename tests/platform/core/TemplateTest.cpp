// Templates: strict parsing with named errors, building, references, clones.
#include <gtest/gtest.h>

#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "support/EngineFixture.h"

namespace {

using testing_support::EngineTest;

// Template text is parsed into an asset, and Instantiate then turns the asset into live objects;
// the tests check each stage by itself. Turret offers a field for each kind of value tried here,
// from plain numbers to lists of references, and the fixture registers it before any parse, since
// an unknown component type is refused. Parse and Load report through a string argument, whereas
// trouble met while building or loading a scene goes to the fixture's error list. The later tests
// cover placement and the copying of a live object.
class Turret : public core::Behaviour {
public:
    float speed = 0;
    int ammo = 0;
    std::string label;
    core::Color tint;
    std::vector<core::Vector3> points;
    core::Ref<core::GameObject> barrel;
    // In the text this is a path to an object, just as for barrel; the Turret on that object is
    // what gets stored.
    core::Ref<Turret> other;
    std::vector<core::Ref<core::GameObject>> list;
    // What the creation hook saw: references are resolved before hooks run.
    bool barrelSeenAtCreate = false;
    void OnCreate() override { barrelSeenAtCreate = static_cast<bool>(barrel); }
};

class TemplateTest : public EngineTest {
protected:
    TemplateTest() {
        // A key in the JSON that is not among these names is an error, not something to skip, as
        // the "sped" case below shows.
        core::RegisterType<Turret>("Turret")
            .Field("speed", &Turret::speed)
            .Field("ammo", &Turret::ammo)
            .Field("label", &Turret::label)
            .Field("tint", &Turret::tint)
            .Field("points", &Turret::points)
            .Field("barrel", &Turret::barrel)
            .Field("other", &Turret::other)
            .Field("list", &Turret::list);
    }

    // The path only labels the errors: the text is passed in directly and no such file is written.
    // On failure the result is null and the reason is in error.
    std::shared_ptr<core::TemplateAsset> Parse(const std::string& text, std::string& error) {
        return core::TemplateAsset::Parse("resources/Prefab/Tank.json", text, error);
    }
};

TEST_F(TemplateTest, BuildsTreeWithFieldsAndResolvedReferences) {
    std::string error;
    // Reference paths start at the object that holds the component: "." is that object, ".." its
    // parent, and a leading "/" the root of the tree. So "../Body/Barrel" on Body climbs to Tank
    // and comes down to the same Barrel that Tank reaches with "Body/Barrel".
    auto asset = Parse(R"({
      "name": "Tank", "tag": "Player",
      "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
      "components": [{"type": "Turret", "speed": 2.5, "ammo": 7, "label": "主炮", "tint": "#ff000080",
                      "points": [[0,0,1],[1,0,0]], "barrel": "Body/Barrel", "other": "Body",
                      "list": [".", "Body"]}],
      "children": [{"name": "Body", "components": [{"type": "Turret", "barrel": "../Body/Barrel", "other": "/"}],
                    "children": [{"name": "Barrel", "active": false}]}]
    })",
                       error);
    ASSERT_TRUE(asset) << error;
    core::GameObject* go = core::Instantiate(*asset);
    // Instantiate adds the suffix; the name held by the asset does not have it.
    EXPECT_EQ(go->name(), "Tank(Clone)");
    EXPECT_EQ(go->tag(), "Player");
    EXPECT_EQ(go->transform()->position(), core::Vector3(1, 2, 3));
    auto* t = go->GetComponent<Turret>();
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->speed, 2.5f);
    EXPECT_EQ(t->ammo, 7);
    EXPECT_EQ(t->label, "主炮");
    // The last two digits of "#ff000080" are alpha: 0x80 is 128, so about 0.502 once divided by
    // 255.
    EXPECT_NEAR(t->tint.a, 128 / 255.0f, 1e-6);
    ASSERT_EQ(t->points.size(), 2u);
    ASSERT_TRUE(t->barrel);
    EXPECT_EQ(t->barrel->name(), "Barrel");
    // Being inactive does not stop an object from being the target of a reference.
    EXPECT_FALSE(t->barrel->activeSelf());
    EXPECT_TRUE(t->barrelSeenAtCreate);
    ASSERT_TRUE(t->other);
    EXPECT_EQ(t->other->gameObject()->name(), "Body");
    ASSERT_EQ(t->list.size(), 2u);
    EXPECT_EQ(t->list[0].Get(), go);
    auto* inner = t->other.Get();
    EXPECT_EQ(inner->barrel.Get(), t->barrel.Get());
    // "/" leads from Body back to Tank, so the two turrets point at each other.
    EXPECT_EQ(inner->other.Get(), t);
}

struct ErrorCase {
    const char* text;
    const char* fragment;  // must appear in the error
};

class TemplateErrorTest : public TemplateTest, public ::testing::WithParamInterface<ErrorCase> {};

TEST_P(TemplateErrorTest, NamesFileAndNode) {
    std::string error;
    auto asset = Parse(GetParam().text, error);
    EXPECT_FALSE(asset);
    // The file must be named in every message, whatever the case, so that a fault can be traced to
    // its source.
    EXPECT_NE(error.find("resources/Prefab/Tank.json"), std::string::npos) << error;
    EXPECT_NE(error.find(GetParam().fragment), std::string::npos) << error;
}

// The prefix of a message is the node's path from the root followed by the component's index,
// counted from 0. Values are not bent to fit: 1.5 for a whole number is refused rather than cut to
// 1, a position needs all three numbers, and "a//b" fails for its empty step.
INSTANTIATE_TEST_SUITE_P(
    Cases, TemplateErrorTest,
    ::testing::Values(
        ErrorCase{R"({"name": "Tank", "children": [{"name": "Body", "components": [{"type": "Turet"}]}]})",
                  "/Tank/Body: component 0: unknown component type \"Turet\""},
        ErrorCase{R"({"name": "Tank", "components": [{"type": "Turret", "sped": 1}]})", "/Tank: component 0 (Turret): unknown field \"sped\""},
        ErrorCase{R"({"name": "Tank", "components": [{"type": "Turret", "speed": "fast"}]})", "field \"speed\": expected a number"},
        ErrorCase{R"({"name": "Tank", "components": [{"type": "Turret", "ammo": 1.5}]})", "expected a whole number"},
        ErrorCase{R"({"name": "Tank", "components": [{"type": "Turret", "barrel": "a//b"}]})", "reference path"},
        ErrorCase{R"({"name": "Tank", "transform": {"position": [1, 2]}})", "transform.position"},
        ErrorCase{R"({"name": "Tank", "colour": 1})", "unknown node key \"colour\""},
        ErrorCase{R"({"name": "Tank", "layer": "Nope"})", "unknown layer"},
        ErrorCase{R"({"name": "Tank", "children": [ {"name": 3} ]})", "\"name\" must be a text"},
        ErrorCase{R"({"name": "Tank", )", "malformed JSON"}));

TEST_F(TemplateTest, MissingReferenceTargetIsReportedAndLeftEmpty) {
    std::string error;
    auto asset = Parse(R"({"name": "T", "components": [{"type": "Turret", "barrel": "Nowhere"}]})", error);
    // The path is well formed, so parsing accepts it. The missing target costs only the reference:
    // the object is still built, and the path goes to the error list.
    ASSERT_TRUE(asset) << error;
    core::GameObject* go = core::Instantiate(*asset);
    EXPECT_FALSE(go->GetComponent<Turret>()->barrel);
    EXPECT_TRUE(ErrorContains("Nowhere"));
}

TEST_F(TemplateTest, LoadByResourcePathAndRefuseTraversal) {
    assets.Write("resources/UIPrefab/主界面.json", R"({"name": "主界面"})");
    std::string error;
    // The path is relative to the resources folder and has no extension: "UIPrefab/X" reads
    // resources/UIPrefab/X.json.
    auto asset = core::TemplateAsset::Load("UIPrefab/主界面", error);
    ASSERT_TRUE(asset) << error;
    EXPECT_EQ(asset->root().name, "主界面");
    // The two failures must stay distinct: a path that climbs out is "refused" for its form, while
    // a proper path without a file is "not found".
    EXPECT_FALSE(core::TemplateAsset::Load("../secrets", error));
    EXPECT_NE(error.find("refused"), std::string::npos);
    EXPECT_FALSE(core::TemplateAsset::Load("UIPrefab/Missing", error));
    EXPECT_NE(error.find("not found"), std::string::npos);
}

TEST_F(TemplateTest, InstantiateAtPlacementUnderParent) {
    std::string error;
    auto asset = Parse(R"({"name": "Shell"})", error);
    ASSERT_TRUE(asset);
    core::GameObject* parent = core::GameObject::Create("parent");
    parent->transform()->SetPosition({5, 0, 0});
    // The placement is in world space even under a parent. With the parent at x = 5, world (5, 0,
    // 3) becomes local (0, 0, 3).
    core::GameObject* go = core::Instantiate(*asset, {5, 0, 3}, core::Quaternion::Identity(), parent->transform());
    EXPECT_EQ(go->transform()->parent(), parent->transform());
    EXPECT_EQ(go->transform()->position(), core::Vector3(5, 0, 3));
    EXPECT_EQ(go->transform()->localPosition(), core::Vector3(0, 0, 3));
}

// A placed copy takes the placement at its root only, and the template stays as it was for the
// copies after it.
TEST_F(TemplateTest, PlacementMovesOnlyTheCopyNotTheTemplate) {
    std::string error;
    auto asset = Parse(R"({"name": "Shell", "transform": {"position": [1, 2, 3], "rotation": [0, 90, 0]},
                          "children": [{"name": "Tip", "transform": {"position": [0, 0, 1]}}]})",
                       error);
    ASSERT_TRUE(asset) << error;
    // Made from the same angles as the template text, so it can be compared for exact equality.
    const core::Quaternion turned = core::Quaternion::Euler({0, 90, 0});
    core::GameObject* placed = core::Instantiate(*asset, {9, 0, 9}, core::Quaternion::Identity());
    EXPECT_EQ(placed->transform()->position(), core::Vector3(9, 0, 9));
    // The placement replaces the template's quarter turn; the two rotations are not combined.
    EXPECT_EQ(placed->transform()->rotation(), core::Quaternion::Identity());
    EXPECT_EQ(placed->transform()->Find("Tip")->localPosition(), core::Vector3(0, 0, 1));

    EXPECT_EQ(asset->root().position, core::Vector3(1, 2, 3));
    EXPECT_EQ(asset->root().rotation, turned);
    // Built without a placement after the placed copy, so it would show any change that copy had
    // made to the asset.
    core::GameObject* plain = core::Instantiate(*asset);
    EXPECT_EQ(plain->transform()->localPosition(), core::Vector3(1, 2, 3));
    EXPECT_EQ(plain->transform()->localRotation(), turned);
    EXPECT_EQ(plain->name(), "Shell(Clone)");
    EXPECT_EQ(placed->name(), "Shell(Clone)");
}

TEST_F(TemplateTest, CloneCopiesFieldsAndPointsInnerReferencesAtTheCopy) {
    std::string error;
    auto asset = Parse(R"({"name": "Tank", "components": [{"type": "Turret", "speed": 4, "barrel": "Barrel"}],
                          "children": [{"name": "Barrel"}]})",
                       error);
    ASSERT_TRUE(asset);
    core::GameObject* original = core::Instantiate(*asset);
    core::GameObject* outside = core::GameObject::Create("outside");
    // Added to the live object after it was built, so it can reach the copy only if the object's
    // present fields are read, not the template it came from.
    original->GetComponent<Turret>()->list.push_back(outside);

    // This overload takes a live object. The suffix is added to a name that already has one.
    core::GameObject* copy = core::Instantiate(*original);
    EXPECT_EQ(copy->name(), "Tank(Clone)(Clone)");
    auto* t = copy->GetComponent<Turret>();
    EXPECT_FLOAT_EQ(t->speed, 4.0f);
    ASSERT_TRUE(t->barrel);
    EXPECT_EQ(t->barrel->transform()->parent(), copy->transform());  // the copy's own barrel
    ASSERT_EQ(t->list.size(), 1u);
    EXPECT_EQ(t->list[0].Get(), outside);  // references outside the tree stay
}

TEST_F(TemplateTest, SceneFileErrorsNameTheFile) {
    assets.Write("scenes/3.json", R"({"name": "HighLevel", "objects": [{"name": "X", "components": [{"type": "Nope"}]}]})");
    engine->LoadScene(3);
    // One message carries the scene file, the node path and the component index, in the same form
    // as for a template.
    EXPECT_TRUE(ErrorContains("scenes/3.json: /X: component 0: unknown component type \"Nope\""));
    // No file was written for scene 9; asking for it gives an error in the list.
    engine->LoadScene(9);
    EXPECT_TRUE(ErrorContains("not in the build"));
}

}  // namespace
