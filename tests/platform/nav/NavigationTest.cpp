// Navigation: a mesh built from a map's colliders, agents walking it around an
// obstacle, stopping and resuming, unreachable destinations, the tanks' follower.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/nav/NavMeshAgent.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/nav/PathFollower.h"
#include "platform/physics/PhysicsWorld.h"
#include "support/EngineFixture.h"

namespace {

using core::Vector3;

enum Layer { Ground = 0, Scene = 7, Tank = 8 };

float Flat(Vector3 a, Vector3 b) {
    return std::hypot(a.x - b.x, a.z - b.z);
}

void ExpectForwardNear(Vector3 actual, Vector3 expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.05f) << actual;
    EXPECT_NEAR(actual.z, expected.z, 0.05f) << actual;
}

// A 20 by 20 ground with a wall across its middle (x from -6 to 6 at z = 0), and a
// separate platform far off to the east that nothing connects to.
class NavTest : public testing_support::EngineTest {
protected:
    NavTest() {
        core::Layers::SetNames({"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI", "", "Scene", "Tank"});
        world = std::make_unique<physics::World>();
        map = core::GameObject::Create("Map");
        surface = map->AddComponent<nav::NavMeshSurface>();
        surface->walkableLayers = {"Default"};
        surface->obstacleLayers = {"Scene"};
        Box("ground", {0, -0.5f, 0}, {20, 1, 20}, Ground);
        Box("wall", {0, 1, 0}, {12, 2, 1}, Scene);
        Box("island", {40, -0.5f, 0}, {6, 1, 6}, Ground);
    }
    ~NavTest() override {
        core::DestroyImmediate(map);
        world.reset();
    }

    physics::BoxCollider* Box(const std::string& name, Vector3 at, Vector3 size, int layer) {
        core::GameObject* go = core::GameObject::Create(name, map->transform());
        go->SetLayer(layer);
        go->transform()->SetPosition(at);
        auto* box = go->AddComponent<physics::BoxCollider>();
        box->SetSize(size);
        return box;
    }
    nav::NavMeshAgent* Agent(Vector3 at) {
        core::GameObject* go = core::GameObject::Create("zombie");
        go->transform()->SetPosition(at);
        auto* agent = go->AddComponent<nav::NavMeshAgent>();
        agent->speed = 4;
        return agent;
    }
    // Runs frames until `done` or the limit; returns the frames run.
    template <typename F>
    int RunUntil(F done, int limit = 900) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            Frames(1);
        }
        return limit;
    }

    std::unique_ptr<physics::World> world;
    core::GameObject* map = nullptr;
    nav::NavMeshSurface* surface = nullptr;
};

TEST_F(NavTest, MeshIsBuiltFromGroundAndKeepsClearOfObstacles) {
    ASSERT_TRUE(surface->Build());
    const nav::NavMesh* mesh = nav::NavMeshSurface::Active();
    ASSERT_EQ(mesh, surface->mesh());
    EXPECT_GT(mesh->polygonCount(), 0);
    Vector3 p;
    ASSERT_TRUE(mesh->SamplePosition({3, 0, 0}, 3, p));
    EXPECT_GE(std::fabs(p.z), 0.5f + 0.5f - 0.21f) << "held off the wall by about the agent radius: " << p;
    EXPECT_NEAR(p.y, 0, 0.25f);
    EXPECT_FALSE(mesh->SamplePosition({0, 0, 30}, 3, p)) << "nothing near, nothing found";
}

TEST_F(NavTest, AgentWalksAroundTheObstacleAndArrives) {
    nav::NavMeshAgent* agent = Agent({0, 0, -5});
    Frames(1);  // the map starts and builds its mesh
    const Vector3 goal{0, 0, 5};
    ASSERT_TRUE(agent->SetDestination(goal));
    EXPECT_EQ(agent->pathStatus(), nav::PathStatus::Complete);
    EXPECT_TRUE(agent->hasPath());
    EXPECT_GT(agent->remainingDistance(), 14.0f) << "the way round is longer than the 10 units straight through";
    float widest = 0;
    int frames = RunUntil([&] {
        widest = std::max(widest, std::fabs(agent->transform()->position().x));
        return !agent->hasPath();
    });
    EXPECT_LT(frames, 900);
    Vector3 end = agent->transform()->position();
    EXPECT_LT((end - goal).SqrMagnitude(), 0.1f) << end;
    EXPECT_GT(widest, 6.0f) << "went round the end of the wall";
    EXPECT_FLOAT_EQ(agent->remainingDistance(), 0);
    // At 4 units per second the walk takes about its length / 4 seconds.
    EXPECT_NEAR(frames / 30.0f, (2 * std::hypot(6.5f, 5.0f)) / 4.0f, 1.0f);
}

TEST_F(NavTest, StoppedAgentHoldsItsPlaceAndResumes) {
    nav::NavMeshAgent* agent = Agent({-8, 0, -5});
    Frames(1);
    ASSERT_TRUE(agent->SetDestination({-8, 0, -1}));
    Frames(10);
    agent->Stop();
    Vector3 held = agent->transform()->position();
    Frames(10);
    EXPECT_EQ(agent->transform()->position(), held);
    EXPECT_EQ(agent->velocity(), Vector3::Zero());
    EXPECT_TRUE(agent->hasPath()) << "the path is kept";
    agent->Resume();
    RunUntil([&] { return !agent->hasPath(); });
    EXPECT_LT((agent->transform()->position() - Vector3(-8, 0, -1)).SqrMagnitude(), 0.1f);
    // A reset path stands the agent still.
    ASSERT_TRUE(agent->SetDestination({-8, 0, -8}));
    agent->ResetPath();
    held = agent->transform()->position();
    Frames(5);
    EXPECT_EQ(agent->transform()->position(), held);
}

TEST_F(NavTest, UnreachableDestinationEndsAtTheClosestReachablePoint) {
    nav::NavMeshAgent* agent = Agent({0, 0, -5});
    Frames(1);
    // On the island: a partial path to the east edge of the ground.
    ASSERT_TRUE(agent->SetDestination({40, 0, 0}));
    EXPECT_EQ(agent->pathStatus(), nav::PathStatus::Partial);
    RunUntil([&] { return !agent->hasPath(); });
    Vector3 end = agent->transform()->position();
    EXPECT_GT(end.x, 8.5f) << end;
    EXPECT_LT(end.x, 10.0f) << end;
    // Far from any mesh: no path at all, and the agent does not move.
    Vector3 before = agent->transform()->position();
    EXPECT_FALSE(agent->SetDestination({0, 0, 200}));
    EXPECT_EQ(agent->pathStatus(), nav::PathStatus::Invalid);
    Frames(10);
    EXPECT_EQ(agent->transform()->position(), before);
}

TEST_F(NavTest, AgentTurnsToFaceWhereItGoesAndWalksOnAfterBeingMoved) {
    nav::NavMeshAgent* agent = Agent({-8, 0, -5});
    Frames(1);
    ASSERT_TRUE(agent->SetDestination({-2, 0, -5}));
    Frames(20);
    ExpectForwardNear(agent->transform()->forward(), {1, 0, 0});
    agent->transform()->SetPosition({-8, 0, -8});  // placed elsewhere by the game
    RunUntil([&] { return !agent->hasPath(); });
    EXPECT_LT((agent->transform()->position() - Vector3(-2, 0, -5)).SqrMagnitude(), 0.1f);
}

TEST_F(NavTest, NoSurfaceNoPath) {
    core::DestroyImmediate(map);
    map = core::GameObject::Create("Empty");
    nav::NavMeshAgent* agent = Agent({0, 0, 0});
    EXPECT_FALSE(agent->SetDestination({1, 0, 1}));
    EXPECT_FALSE(agent->Warp({1, 0, 1}));
}

TEST_F(NavTest, SurfaceWithoutGroundReportsWhy) {
    surface->walkableLayers = {"Tank"};
    EXPECT_FALSE(surface->Build());
    EXPECT_TRUE(ErrorContains("navigation surface on \"Map\""));
    surface->walkableLayers = {"NoSuchLayer"};
    EXPECT_FALSE(surface->Build());
    EXPECT_TRUE(ErrorContains("unknown layer \"NoSuchLayer\""));
}

TEST_F(NavTest, FollowerDrivesItsBodyThroughTheControllerToTheTarget) {
    core::GameObject* body = core::GameObject::Create("body");
    body->SetLayer(Tank);
    body->transform()->SetPosition({0, 0, -5});
    auto* cc = body->AddComponent<physics::CharacterController>();
    cc->SetRadius(0.5f);
    cc->SetHeight(2);
    cc->SetCenter({0, 1, 0});
    body->AddComponent<nav::PathSeeker>();
    auto* follower = body->AddComponent<nav::PathFollower>();
    follower->maxSpeed = 5;
    follower->reachDistance = 0.3f;
    core::GameObject* target = core::GameObject::Create("7target");
    target->transform()->SetPosition({0, 0, 5});
    follower->target = target->transform();
    float widest = 0;
    int frames = RunUntil([&] {
        widest = std::max(widest, std::fabs(body->transform()->position().x));
        return follower->reachedEndOfPath();
    });
    EXPECT_LT(frames, 900);
    EXPECT_LE(Flat(body->transform()->position(), {0, 0, 5}), 0.3f);
    EXPECT_GT(widest, 6.0f);
    EXPECT_NEAR(body->transform()->position().y, 0, 1e-3f) << "the ground plane is kept";
    // Standing still once there, and again when it may not move.
    Vector3 held = body->transform()->position();
    Frames(5);
    EXPECT_LE(Flat(body->transform()->position(), held), 1e-4f);
    target->transform()->SetPosition({-8, 0, 8});
    follower->canMove = false;
    Frames(10);
    EXPECT_LE(Flat(body->transform()->position(), held), 1e-4f);
    follower->canMove = true;
    RunUntil([&] { return follower->reachedEndOfPath(); });
    EXPECT_LE(Flat(body->transform()->position(), {-8, 0, 8}), 0.3f);
    // Without a target it stands.
    follower->target = nullptr;
    held = body->transform()->position();
    Frames(5);
    EXPECT_LE(Flat(body->transform()->position(), held), 1e-4f);
}

TEST_F(NavTest, FollowerWithoutSeekerHeadsStraightAndIsHeldByWalls) {
    core::GameObject* body = core::GameObject::Create("body");
    body->transform()->SetPosition({0, 0, -5});
    auto* cc = body->AddComponent<physics::CharacterController>();
    cc->SetCenter({0, 1, 0});
    auto* follower = body->AddComponent<nav::PathFollower>();
    core::GameObject* target = core::GameObject::Create("target");
    target->transform()->SetPosition({0, 0, 5});
    follower->target = target->transform();
    Frames(90);
    EXPECT_FALSE(follower->reachedEndOfPath());
    EXPECT_NEAR(body->transform()->position().z, -1.0f, 0.05f) << "stopped by the wall's face at z = -0.5";
    ExpectForwardNear(body->transform()->forward(), {0, 0, 1});
}

TEST_F(NavTest, TemplatesCarryTheSettings) {
    nav::RegisterTypes();
    physics::RegisterTypes();
    std::string error;
    auto asset = core::TemplateAsset::Parse("resources/Zombie.json", R"({
      "name": "Zombie",
      "components": [{"type": "NavMeshAgent", "speed": 2.5, "stoppingDistance": 0.1},
                     {"type": "PathSeeker"},
                     {"type": "PathFollower", "maxSpeed": 6, "repathInterval": 1, "reachDistance": 0.5, "target": "."},
                     {"type": "NavMeshSurface", "walkableLayers": ["Default"], "agentRadius": 0.8, "cellSize": 0.25}]
    })",
                                            error);
    ASSERT_TRUE(asset) << error;
    core::GameObject* go = core::Instantiate(*asset);
    EXPECT_FLOAT_EQ(go->GetComponent<nav::NavMeshAgent>()->speed, 2.5f);
    EXPECT_FLOAT_EQ(go->GetComponent<nav::NavMeshAgent>()->stoppingDistance, 0.1f);
    auto* f = go->GetComponent<nav::PathFollower>();
    EXPECT_FLOAT_EQ(f->reachDistance, 0.5f);
    EXPECT_EQ(f->target.Get(), go->transform());
    auto* s = go->GetComponent<nav::NavMeshSurface>();
    EXPECT_FLOAT_EQ(s->agentRadius, 0.8f);
    EXPECT_EQ(s->walkableLayers, std::vector<std::string>{"Default"});
    EXPECT_FALSE(core::TemplateAsset::Parse(
        "resources/Bad.json", R"({"components": [{"type": "NavMeshSurface", "cellSize": "fine"}]})", error));
}

// The same walk twice: the same positions, frame by frame.
TEST_F(NavTest, SameWalkTwiceGivesTheSamePath) {
    auto walk = [&](Vector3 start) {
        nav::NavMeshAgent* agent = Agent(start);
        Frames(1);
        agent->SetDestination({3, 0, 6});
        std::vector<Vector3> track;
        for (int i = 0; i < 60; ++i) {
            Frames(1);
            track.push_back(agent->transform()->position());
        }
        core::DestroyImmediate(agent->gameObject());
        return track;
    };
    auto first = walk({-4, 0, -6});
    auto second = walk({-4, 0, -6});
    ASSERT_EQ(first.size(), second.size());
    for (size_t i = 0; i < first.size(); ++i) {
        EXPECT_EQ(first[i].x, second[i].x);
        EXPECT_EQ(first[i].z, second[i].z);
    }
}

}  // namespace
