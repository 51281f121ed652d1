// The shipped arena layouts Map_1 to Map_4 as the battle uses them: every spawn point on free
// ground for the spawn sampler's cast, every sampling box over ground, a navigation mesh that
// joins the spawn points, the map objects each kind of view expects, and scenes whose camera
// shows the whole arena and of which only scene 4 holds its own layout.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "game/battle/BattleFixture.h"
#include "game/battle/views/CameraCtrl.h"
#include "game/battle/views/GrassCtrl.h"
#include "game/battle/views/SpikeWeedTimeCtrl.h"
#include "game/battle/views/SpikeweedCtrl.h"
#include "game/battle/views/TankInitCtrl.h"
#include "game/ecs/EntityLink.h"
#include "game/menus/GuidanceSettingDate.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

namespace {

using core::Vector3;

struct Layout {
    int num;
    float wildSide;  ///< side of the wilderness brawl's spawn box on this layout; 0 when not played there
};

class MapLayoutTest : public battle_test::BattleTest, public ::testing::WithParamInterface<Layout> {
protected:
    MapLayoutTest() {
        physics::RegisterTypes();
        nav::RegisterTypes();
        RegisterEcsTypes();
        world = std::make_unique<physics::World>();
        std::string error;
        asset = core::TemplateAsset::Load(core::Str("Map_", GetParam().num), error);
        EXPECT_NE(asset, nullptr) << error;
        if (asset) map = core::Instantiate(*asset);
    }
    ~MapLayoutTest() override {
        engine->DestroyAllObjects();
        world.reset();
    }

    // The player's spawn table of this layout and the tutorial's two places.
    [[nodiscard]] std::vector<Vector3> SpawnPoints() const {
        std::vector<Vector3> points = TankInitCtrl::kTankScenesPos[static_cast<std::size_t>(GetParam().num - 1)];
        points.push_back(GuidanceSettingDate::tankPos);
        points.push_back(GuidanceSettingDate::tankAIPos);
        return points;
    }
    // The spawn sampler's test with the tank's sphere: it comes down on ground, not on anything higher.
    static bool TankFits(float x, float z) {
        physics::RaycastHit hit;
        return physics::Physics::SphereCast({x, 50, z}, 2.5f, Vector3::Down(), hit, 55.0f) && hit.point.y <= 0.3f;
    }
    // The height of the ground straight under (x, z), walls and bushes ignored.
    static std::optional<float> GroundUnder(float x, float z) {
        physics::RaycastHit hit;
        if (!physics::Physics::Raycast({x, 50, z}, Vector3::Down(), hit, 60.0f, physics::MaskOf(0))) return {};
        return hit.point.y;
    }

    struct SamplingBox {
        float side;
        float step;  ///< of the ground check
    };
    // The pick-ups' and computer tanks' box, and the wilderness brawl's where it is played.
    [[nodiscard]] static std::vector<SamplingBox> Boxes() {
        std::vector<SamplingBox> boxes = {{GlobalPersistanceData::xlength, 2.0f}};
        if (GetParam().wildSide > 0) boxes.push_back({GetParam().wildSide, 5.0f});
        return boxes;
    }

    std::unique_ptr<physics::World> world;
    std::shared_ptr<core::TemplateAsset> asset;
    core::GameObject* map = nullptr;
};

TEST_P(MapLayoutTest, EverySpawnPointIsFreeGroundForTheSpawnSampler) {
    ASSERT_NE(map, nullptr);
    for (Vector3 p : SpawnPoints()) {
        std::optional<float> ground = GroundUnder(p.x, p.z);
        ASSERT_TRUE(ground.has_value()) << p;
        EXPECT_NEAR(*ground, 0.0f, 0.01f) << p;
        // A box of size 0 round the point: the sampler takes the point itself or gives up.
        const Vector3 got = RandomPosition::getRandomPosition(0, 0, 2.5f, 5.0f, p.x, p.z);
        EXPECT_EQ(got, (Vector3{p.x, 0, p.z})) << "a tank of radius 2.5 does not fit at " << p;
    }
}

TEST_P(MapLayoutTest, EverySamplingBoxLiesOverGround) {
    ASSERT_NE(map, nullptr);
    for (const SamplingBox& box : Boxes()) {
        int off = 0;
        for (float x = -box.side / 2; x <= box.side / 2; x += box.step) {
            for (float z = -box.side / 2; z <= box.side / 2; z += box.step) {
                std::optional<float> ground = GroundUnder(x, z);
                if (!ground || std::abs(*ground) > 0.01f) ++off;
            }
        }
        EXPECT_EQ(off, 0) << "points off the ground in the box of side " << box.side;
    }
}

// Computer tanks walk the mesh: from the first spawn point a path leads to every other one and to
// every spot of the sampling boxes where a tank fits (the mesh keeps the agent's radius from
// obstacles rounded up to whole cells, so a spot right at that distance is reached to within a cell).
TEST_P(MapLayoutTest, TheNavigationMeshReachesEverySpawnPointAndEveryFreeSpot) {
    ASSERT_NE(map, nullptr);
    nav::NavMeshSurface* surface = map->GetComponent<nav::NavMeshSurface>();
    ASSERT_NE(surface, nullptr);
    Frames(1);  // the map's first frame builds its mesh
    ASSERT_NE(surface->mesh(), nullptr) << testing::PrintToString(errors());
    std::vector<Vector3> goals = SpawnPoints();
    for (const SamplingBox& box : Boxes()) {
        const float step = box.side / 20;
        for (float x = -box.side / 2; x <= box.side / 2; x += step)
            for (float z = -box.side / 2; z <= box.side / 2; z += step)
                if (TankFits(x, z)) goals.push_back({x, 0, z});
    }
    std::vector<Vector3> corners;
    for (Vector3 goal : goals) {
        const nav::PathStatus status = surface->mesh()->CalculatePath(goals[0], goal, corners);
        ASSERT_NE(status, nav::PathStatus::Invalid) << goal;
        ASSERT_FALSE(corners.empty()) << goal;
        const Vector3 end = corners.back();
        EXPECT_LT(Vector3::Distance({end.x, 0, end.z}, goal), surface->cellSize + 0.25f)
            << goal << ": the path ends at " << end;
    }
}

// Walls and wooden obstacles are solid boxes on their layers; bushes and traps are trigger boxes
// with their behaviours, models and the values their later logic reads; one spike clock.
TEST_P(MapLayoutTest, EachMapObjectCarriesWhatItsKindNeeds) {
    ASSERT_NE(map, nullptr);
    const int scene = core::Layers::NameToLayer("Scene"), wood = core::Layers::NameToLayer("Wood");
    const int grass = core::Layers::NameToLayer("Grass"), spikes = core::Layers::NameToLayer("Spikeweed");
    std::set<int> bushIds;
    int walls = 0, woods = 0, traps = 0;
    for (physics::Collider* c : map->GetComponentsInChildren<physics::Collider>(true)) {
        core::GameObject* go = c->gameObject();
        const int layer = go->layer();
        EXPECT_NE(dynamic_cast<physics::BoxCollider*>(c), nullptr) << go->name();
        EXPECT_NE(go->GetComponentInChildren<render::Drawable>(), nullptr) << go->name() << " has no look";
        if (layer == scene || layer == wood) {
            EXPECT_FALSE(c->isTrigger()) << go->name();
            ++(layer == scene ? walls : woods);
        } else if (layer == grass) {
            EXPECT_TRUE(c->isTrigger()) << go->name();
            GrassCtrl* bush = go->GetComponent<GrassCtrl>();
            ASSERT_NE(bush, nullptr) << go->name();
            EXPECT_TRUE(bush->id >= 1 && bush->id < 40) << go->name() << " id " << bush->id;
            EXPECT_TRUE(bushIds.insert(bush->id).second) << go->name() << " repeats id " << bush->id;
            EXPECT_EQ(bush->boxCollider.Get(), c) << go->name();
            ASSERT_NE(bush->mRand.Get(), nullptr) << go->name();
            EXPECT_TRUE(bush->mRand->properties.Has("_value")) << go->name();
        } else if (layer == spikes) {
            EXPECT_TRUE(c->isTrigger()) << go->name();
            EXPECT_NE(go->GetComponent<SpikeweedCtrl>(), nullptr) << go->name();
            ASSERT_GT(go->transform()->childCount(), 0) << go->name();
            EXPECT_NE(go->transform()->GetChild(0)->gameObject()->GetComponent<render::Drawable>(), nullptr)
                << go->name() << ": its first child is the spike model";
            ++traps;
        } else if (layer == core::Layers::NameToLayer("Water")) {
            // The raised rim round the wilderness arena: ground under the crates' box, no place for a crate.
            EXPECT_FALSE(c->isTrigger()) << go->name();
            EXPECT_GT(c->bounds().max().y, 0.01f) << go->name();
        } else {
            EXPECT_EQ(layer, 0) << go->name();
            EXPECT_FALSE(c->isTrigger()) << go->name();
            EXPECT_NEAR(c->bounds().max().y, 0.0f, 0.001f) << go->name() << ": the ground's top is at 0";
        }
    }
    EXPECT_GE(walls, 4);
    EXPECT_GT(woods, 0);
    EXPECT_GT(bushIds.size(), 0u);
    EXPECT_GT(traps, 0);
    std::vector<SpikeWeedTimeCtrl*> clocks = map->GetComponentsInChildren<SpikeWeedTimeCtrl>(true);
    ASSERT_EQ(clocks.size(), 1u);
    ASSERT_NE(clocks[0]->rend.Get(), nullptr);
    EXPECT_TRUE(clocks[0]->rend->properties.Has("_value"));
}

INSTANTIATE_TEST_SUITE_P(Shipped, MapLayoutTest,
                         ::testing::Values(Layout{1, 0}, Layout{2, 380}, Layout{3, 0}, Layout{4, 0}),
                         [](const testing::TestParamInfo<Layout>& info) { return core::Str("Map_", info.param.num); });

nlohmann::json SceneJson(int index) {
    std::ifstream in(std::string(TANK_ASSETS_DIR) + "/scenes/" + std::to_string(index) + ".json");
    return nlohmann::json::parse(in);
}

class MapSceneTest : public battle_test::BattleTest {};

// The main camera is the first child of the camera rig, and from the rig's start point, before
// the fly-in, it shows the whole arena.
TEST_F(MapSceneTest, TheArenaScenesRigStartsWithTheWholeArenaInView) {
    for (int index = 1; index <= 4; ++index) {
        nlohmann::json scene = SceneJson(index);
        const nlohmann::json* rig = nullptr;
        for (const nlohmann::json& object : scene["objects"])
            for (const nlohmann::json& c : object.value("components", nlohmann::json::array()))
                if (c.value("type", "") == "CameraCtrl") rig = &object;
        ASSERT_NE(rig, nullptr) << index;
        ASSERT_TRUE(rig->contains("children")) << index;
        const nlohmann::json& child = (*rig)["children"][0];
        EXPECT_EQ(child.value("tag", ""), "MainCamera") << index;
        const nlohmann::json& r = child["transform"]["rotation"];
        core::GameObject* go = core::GameObject::Create("camera");
        go->transform()->SetPosition(CameraCtrl::kStartPos);
        go->transform()->SetEulerAngles({r[0], r[1], r[2]});
        auto* cam = go->AddComponent<render::Camera>();
        for (float x : {-52.0f, 52.0f}) {
            for (float z : {-52.0f, 52.0f}) {
                const Vector3 v = cam->WorldToViewportPoint({x, 0, z});
                EXPECT_TRUE(v.x >= 0 && v.x <= 1 && v.y >= 0 && v.y <= 1 && v.z > 0)
                    << "scene " << index << ": (" << x << ", " << z << ") is out of view at " << v;
            }
        }
        core::DestroyImmediate(go);
    }
}

// Layout 4 is built into its scene; the others come from the map systems at match start.
TEST(MapScenes, OnlySceneFourHoldsItsLayout) {
    for (int index = 1; index <= 4; ++index) {
        int layouts = 0;
        const nlohmann::json scene = SceneJson(index);
        for (const nlohmann::json& object : scene["objects"]) {
            const std::string name = object.value("template", object.value("name", ""));
            if (name.rfind("Map_", 0) == 0) ++layouts;
        }
        EXPECT_EQ(layouts, index == 4 ? 1 : 0) << "scene " << index;
    }
}

}  // namespace
