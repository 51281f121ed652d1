// The effect collector: the merge of close requests, the spawn of the survivors with their
// 3-second return, and one copy per request.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "game/battle/views/CFXObject.h"
#include "game/battle/views/EffectFixture.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Json.h"
#include "platform/core/Transform.h"

namespace battle_test {
namespace {

using core::Vector3;

class CFXListCtrlTest : public EffectTest {};

struct Request {
    const char* name;
    float x;  ///< on a line: the distance is the difference
    int weight;
};

TEST_F(CFXListCtrlTest, CloseRequestsAreMergedByWeight) {
    struct Case {
        const char* what;
        std::vector<Request> requests;
        std::vector<std::string> kept;
    };
    const std::vector<Case> cases = {
        {"0.99 apart, the heavier stays", {{"flash", 0, 1}, {"blast", 0.99f, 2}}, {"blast"}},
        {"0.99 apart, heavier first", {{"blast", 0, 2}, {"flash", 0.99f, 1}}, {"blast"}},
        {"exactly 1.0 apart both stay", {{"flash", 0, 1}, {"blast", 1.0f, 2}}, {"flash", "blast"}},
        {"equal weights keep the first", {{"first", 3, 2}, {"second", 3, 2}}, {"first"}},
        {"0, 0.6, 1.2 keep the ends", {{"a", 0, 1}, {"b", 0.6f, 1}, {"c", 1.2f, 1}}, {"a", "c"}},
        // The entry that slides into a freed place is not compared with entry i in that scan.
        {"three at one point", {{"a", 0, 1}, {"b", 0, 1}, {"c", 0, 1}}, {"a", "c"}},
        {"far apart all stay", {{"a", 0, 3}, {"b", 5, 1}, {"c", -5, 2}}, {"a", "b", "c"}},
    };
    CFXListCtrl* list = MakeCollector();
    for (const Case& c : cases) {
        for (const Request& r : c.requests) list->addCFX(CFXObject(r.name, Vector3(r.x, 0, 0), r.weight, nullptr));
        list->calculateInPoint();
        std::vector<std::string> kept;
        for (size_t i = 0; i < list->count(); ++i) kept.push_back(list->at(i).name);
        EXPECT_EQ(kept, c.kept) << c.what;
        list->Flush();
        EXPECT_EQ(list->count(), 0u) << c.what << ": the flush empties the list";
    }
}

// A producer refills one record per entity: each request still spawns where it was asked for.
TEST_F(CFXListCtrlTest, EveryRequestOfAFrameSpawnsAtItsOwnPosition) {
    CFXListCtrl* list = MakeCollector();
    auto plain = Template("Fx/Plain");
    CFXObject record;
    record.setCFXObject("TankFireEffect_hight", Vector3(2, 0, 5), 1, plain);
    list->addCFX(record);
    record.setCFXObject("TankFireEffect_hight", Vector3(-7, 0, 1), 1, plain);
    list->addCFX(record);
    Frames(1);

    std::vector<core::GameObject*> out = Effects();
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0]->transform()->position(), Vector3(2, 0, 5));
    EXPECT_EQ(out[1]->transform()->position(), Vector3(-7, 0, 1));
    EXPECT_EQ(out[0]->transform()->rotation(), core::Quaternion::Identity());
    EXPECT_EQ(list->count(), 0u) << "requests never carry over";
}

// A request without a template outweighs its neighbour and spawns nothing itself.
TEST_F(CFXListCtrlTest, ARequestWithoutATemplateRemovesItsNeighbourAndSpawnsNothing) {
    CFXListCtrl* list = MakeCollector();
    list->addCFX(CFXObject("flash", Vector3(0, 0, 0), 1, Template("Fx/Plain")));
    list->addCFX(CFXObject("Tank_Eeplosion", Vector3(0.5f, 0, 0), 3, nullptr));
    list->addCFX(CFXObject("blast", Vector3(9, 0, 0), 2, Template("Fx/Plain")));
    Frames(1);

    std::vector<core::GameObject*> out = Effects();
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0]->transform()->position(), Vector3(9, 0, 0));
}

// Spawned effects go back to the pool 3 s later, even while their particles still fly; the
// timer belongs to its spawn, so a copy returned early and handed out again keeps its time.
TEST_F(CFXListCtrlTest, SpawnedEffectsReturnAfterThreeSecondsOfTheirOwnSpawn) {
    CFXListCtrl* list = MakeCollector();
    list->addCFX(CFXObject("loop", Vector3(1, 0, 1), 2, Template("Fx/Loop")));
    Frames(1);
    ASSERT_EQ(Effects().size(), 1u);
    Frames(85);  // 2.83 s
    EXPECT_EQ(Effects().size(), 1u) << "looping particles keep it until the 3 s return";
    Frames(8);  // 3.1 s
    EXPECT_TRUE(Effects().empty());
    EXPECT_EQ(P().parkedCount(), 1u);

    // The burst retires itself at 1 s; spawned again at 2.5 s it must outlive the first timer.
    auto burst = Template("Fx/Burst");
    list->addCFX(CFXObject("burst", Vector3(0, 0, 0), 2, burst));
    Frames(1);
    core::GameObject* copy = Effects().at(0);
    Frames(45);  // 1.5 s: retired by its particles
    EXPECT_FALSE(P().IsSpawned(copy));
    Frames(30);  // 2.5 s
    list->addCFX(CFXObject("burst", Vector3(4, 0, 0), 2, burst));
    Frames(1);
    ASSERT_TRUE(P().IsSpawned(copy)) << "the parked copy is reused";
    Frames(20);  // 3.2 s after the first spawn, 0.67 s into the second
    EXPECT_TRUE(P().IsSpawned(copy)) << "the first spawn's 3 s timer left the second spawn alone";
    EXPECT_EQ(copy->transform()->position(), Vector3(4, 0, 0));
}

TEST_F(CFXListCtrlTest, TheSceneCollectorIsTheInstanceWhileItLives) {
    CFXListCtrl* list = MakeCollector();
    EXPECT_EQ(CFXListCtrl::instance.Get(), list);
    core::Destroy(list->gameObject());
    Frames(1);
    EXPECT_FALSE(CFXListCtrl::instance);
}

// Every arena scene carries exactly one collector.
TEST_F(CFXListCtrlTest, EachArenaSceneHasOneCollector) {
    for (int scene = 1; scene <= 4; ++scene) {
        std::ifstream in(std::string(TANK_ASSETS_DIR) + "/scenes/" + std::to_string(scene) + ".json");
        std::stringstream text;
        text << in.rdbuf();
        core::JsonParse<core::Json> parsed = core::ParseJson(text.str());
        ASSERT_TRUE(parsed.Ok()) << scene << ": " << parsed.error;
        int collectors = 0;
        for (const core::Json& object : (*parsed.tree)["objects"])
            if (object.contains("components"))
                for (const core::Json& component : object["components"])
                    collectors += component.value("type", "") == "CFXListCtrl";
        EXPECT_EQ(collectors, 1) << "scene " << scene;
    }
}

}  // namespace
}  // namespace battle_test
