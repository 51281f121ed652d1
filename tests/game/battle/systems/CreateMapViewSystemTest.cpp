// The map's view: the requested template's instance with its navigation mesh built at once, the
// scene's own map object for layout 4, a new map replacing the old one within the list, and the
// requests and scenes that cannot give a view reported.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "game/battle/BattleFixture.h"
#include "game/battle/systems/CreateMapEntitySystem.h"
#include "game/battle/systems/CreateMapViewSystem.h"
#include "game/battle/systems/LogicSystem.h"
#include "game/ecs/EntityLink.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

// A small layout: ground of 20 by 20 with its top at 0 and the navigation surface on its root.
std::string SmallMap(const std::string& name) {
    return R"({"name": ")" + name + R"(",
      "components": [{"type": "NavMeshSurface", "walkableLayers": ["Default"], "obstacleLayers": ["Scene"]}],
      "children": [{"name": "Ground",
                    "components": [{"type": "BoxCollider", "size": [20, 1, 20], "center": [0, -0.5, 0]}]}]})";
}

class CreateMapViewSystemTest : public battle_test::BattleTest {
protected:
    CreateMapViewSystemTest() {
        physics::RegisterTypes();
        nav::RegisterTypes();
        RegisterEcsTypes();
        world = std::make_unique<physics::World>();
        assets.Write("resources/Map_1.json", SmallMap("Map_1"));
        assets.Write("resources/Map_2.json", SmallMap("Map_2"));
        assets.Write("resources/Map_4.json", SmallMap("Map_4"));
        list.Emplace<CreateMapEntitySystem>(contexts);
        list.Emplace<CreateMapViewSystem>(contexts);
    }
    ~CreateMapViewSystemTest() override {
        GlobalPersistanceData::mapResQueest.reset();
        core::Resources::ClearCache();
        engine->DestroyAllObjects();
        world.reset();
    }

    // What the loading page does before the scene loads; `finish` lets the request complete.
    void RequestTemplate(const std::string& path, bool finish = true) {
        GlobalPersistanceData::mapResQueest = core::Resources::LoadAsync<core::TemplateAsset>(path);
        if (finish) Frames(1);
    }
    // What the set-up does at the start of a match.
    void RequestMap(int num) {
        GameEntity* request = contexts.game().CreateEntity();
        request->isNextMap(true);
        request->AddNum(num);
    }
    GameEntity* LiveMap() {
        for (GameEntity* e : contexts.game().GetGroup(GameMatcher::Map()).GetEntities<GameEntity>())
            if (!e->isDestroy()) return e;
        return nullptr;
    }
    static core::GameObject* ViewOf(GameEntity* map) {
        return map && map->hasViewObject() ? map->viewObject().viewObject.Get() : nullptr;
    }
    // Layout 4's object, as its scene holds it.
    core::GameObject* SceneMap() {
        std::string error;
        std::shared_ptr<core::TemplateAsset> asset = core::TemplateAsset::Load("Map_4", error);
        EXPECT_NE(asset, nullptr) << error;
        return core::BuildTree(asset->root(), nullptr, engine->activeScene());
    }

    std::unique_ptr<physics::World> world;
    Contexts contexts;
    ecs::Feature list{"list"};
};

TEST_F(CreateMapViewSystemTest, ALayoutGetsAnInstanceOfTheRequestedTemplateWithItsMeshBuilt) {
    RequestTemplate("Map_1");
    RequestMap(1);
    list.Execute();
    GameEntity* map = LiveMap();
    core::GameObject* view = ViewOf(map);
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->name(), "Map_1(Clone)");
    EXPECT_EQ(EntityLinkExtension::GetEntity(view), map);
    nav::NavMeshSurface* surface = view->GetComponent<nav::NavMeshSurface>();
    ASSERT_NE(surface, nullptr);
    EXPECT_NE(surface->mesh(), nullptr);  // before the map's first frame
    EXPECT_TRUE(errors().empty()) << testing::PrintToString(errors());
}

TEST_F(CreateMapViewSystemTest, LayoutFourTakesTheSceneObjectAndMakesNoInstance) {
    core::GameObject* sceneMap = SceneMap();
    Frames(1);  // the scene's first frame builds its mesh
    ASSERT_NE(sceneMap->GetComponent<nav::NavMeshSurface>()->mesh(), nullptr);
    RequestTemplate("Map_4");  // the loading page asks for it all the same
    const std::size_t objects = core::FindObjectsOfType<core::Transform>(true).size();
    RequestMap(4);
    list.Execute();
    GameEntity* map = LiveMap();
    EXPECT_EQ(ViewOf(map), sceneMap);
    EXPECT_EQ(EntityLinkExtension::GetEntity(sceneMap), map);
    EXPECT_EQ(core::FindObjectsOfType<core::Transform>(true).size(), objects);
    EXPECT_EQ(core::GameObject::Find("Map_4(Clone)"), nullptr);
    EXPECT_TRUE(errors().empty()) << testing::PrintToString(errors());
}

// Through the list itself: map and view come in the same pass (places 6 and 7); a new request
// flags the old map, which the cleanup at places 93 and 94 of that pass removes with its view,
// and gives the new map its own view.
TEST_F(CreateMapViewSystemTest, ASecondRequestReplacesTheMapAndItsViewInOnePass) {
    LogicSystem logic(contexts);
    RequestTemplate("Map_1");
    RequestMap(1);
    logic.Execute();
    GameEntity* first = LiveMap();
    core::GameObject* firstView = ViewOf(first);
    ASSERT_NE(firstView, nullptr);

    RequestTemplate("Map_2");
    RequestMap(2);
    logic.Execute();
    EXPECT_EQ(contexts.game().GetGroup(GameMatcher::Map()).Count(), 1);
    EXPECT_TRUE(firstView->DestroyRequested());
    GameEntity* second = LiveMap();
    ASSERT_NE(second, nullptr);
    ASSERT_NE(second, first);
    core::GameObject* secondView = ViewOf(second);
    ASSERT_NE(secondView, nullptr);
    EXPECT_EQ(secondView->name(), "Map_2(Clone)");
    EXPECT_NE(secondView, firstView);
    EXPECT_EQ(MyInfoData::num, 2);
}

struct MissingCase {
    const char* name;
    int num;
    const char* request;  ///< template asked for; null: none
    bool finished;
    const char* error;
};

class MissingViewTest : public CreateMapViewSystemTest, public ::testing::WithParamInterface<MissingCase> {};

TEST_P(MissingViewTest, IsReportedAndLeavesTheMapWithoutAView) {
    const MissingCase& c = GetParam();
    if (c.request) RequestTemplate(c.request, c.finished);
    RequestMap(c.num);
    list.Execute();
    GameEntity* map = LiveMap();
    ASSERT_NE(map, nullptr);
    EXPECT_FALSE(map->hasViewObject());
    EXPECT_TRUE(ErrorContains(c.error)) << testing::PrintToString(errors());
    EXPECT_EQ(MyInfoData::num, c.num);
    // The pass after runs on; the same map is not tried again.
    const std::size_t reported = errors().size();
    list.Execute();
    EXPECT_EQ(errors().size(), reported);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MissingViewTest,
    ::testing::Values(
        MissingCase{"NoRequest", 1, nullptr, true, "no map template was requested for map layout 1"},
        MissingCase{"StillLoading", 2, "Map_2", false, "the map template of layout 2 is still loading"},
        MissingCase{"NoSuchTemplate", 3, "Map_9", true, "the map template of layout 3 could not be loaded"},
        MissingCase{"NoSceneMap", 4, "Map_4", true, "map layout 4 has no object with a navigation surface"}),
    [](const testing::TestParamInfo<MissingCase>& info) { return info.param.name; });

}  // namespace
