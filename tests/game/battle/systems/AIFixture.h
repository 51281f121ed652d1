// A brain on real physics queries: a world, the layers, both computer-tank switches on, and
// tanks, pick-ups, crates and walls with their views on the layers the brain reads.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/battle/BattleFixture.h"
#include "game/battle/systems/AIUpdateSystem.h"
#include "game/battle/systems/TestCtrl.h"
#include "game/ecs/EntityLink.h"
#include "game/frame/LayerCtrl.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace battle_test {

// Builds small scenes in which the computer tanks' brain senses real colliders. An entity holds
// the game values, and its linked view carries a collider on the layer that the brain queries.
// Tests place tanks, pick-ups, crates and walls, call Think for one pass, then read the action,
// the brain values and the target marker. Clear lets a test run many scenes in one world.
inline constexpr int kMe = 100;

class AITest : public BattleTest {
protected:
    // The world comes first because colliders need one to join, and the layers come before any
    // call to layers(), which dereferences their instance.
    AITest() {
        world = std::make_unique<physics::World>();
        LayerCtrl::init();
        TestCtrl::init();
        TestCtrl::SwitchBoth(true);
        brain = std::make_unique<AIUpdateSystem>(Contexts::sharedInstance());
        brain->Initialize();
    }
    ~AITest() override {
        brain.reset();
        engine.reset();  // colliders leave the world before it goes
        world.reset();
    }
    const LayerCtrl& layers() { return *LayerCtrl::instance; }

    core::GameObject* Object(const std::string& name, int layer, core::Vector3 at, float radius = 1,
                             bool trigger = false) {
        core::GameObject* go = core::GameObject::Create(name);
        go->SetLayer(layer);
        go->transform()->SetPosition(at);
        // Clear works from this list, so only objects made through Object are switched off by it.
        // Boxes from Wall and target markers are not recorded.
        made.push_back(go);
        auto* sphere = go->AddComponent<physics::SphereCollider>();
        sphere->SetRadius(radius);
        sphere->SetIsTrigger(trigger);
        return go;
    }

    // A tank with its view on "Tank"; a computer tank also gets its brain values and target marker.
    GameEntity* MakeTank(int id, core::Vector3 at, bool ai = true, float health = 100, int level = 1) {
        GameEntity* tank = game().CreateEntity();
        tank->AddID(id);
        tank->isTank(true);
        tank->AddPosition(at);
        tank->AddCurrentHealth(health);
        tank->AddHealth(100);
        tank->AddLevel(level);
        tank->AddNoHealth(false);
        tank->AddInGrass(0);
        tank->AddShootRange(20);
        tank->AddScale(core::Vector3::One());
        tank->AddFirePutDown(FirePutDownEnum::none);
        EntityLinkExtension::LinkEntity(Object("tank " + std::to_string(id), layers().TankLayer, at), tank);
        if (ai) {
            tank->isAI(true);
            // Tests rely on these starting values: a tick of 9, an area of 10, and -1 where no
            // tank is locked, fled from or followed.
            tank->AddAIConfigure(9, 0, "AI_1", 10, 0, 100, 30, 10, true, false, 0, 0, -1, 0, 0, -1, 0, 0, -1, 1, 0, 0);
            core::GameObject* marker = core::GameObject::Create(std::to_string(id) + "target");
            // The marker starts on the tank itself, so a target point equal to the tank's position
            // means that no decision has moved it.
            marker->transform()->SetPosition(at);
            tank->AddAITarget(core::Ref<core::Transform>(marker->transform()));
        }
        return tank;
    }
    // The member pointer picks which kind flag is set, for example &GameEntity::isPropBlood. A
    // negative layer means the usual PropLayer.
    GameEntity* MakePickUp(core::Vector3 at, void (GameEntity::*flag)(bool), int layer = -1) {
        GameEntity* prop = game().CreateEntity();
        (prop->*flag)(true);
        prop->AddPosition(at);
        EntityLinkExtension::LinkEntity(Object("pick-up", layer < 0 ? layers().PropLayer : layer, at, 0.5f, true),
                                        prop);
        return prop;
    }
    GameEntity* MakeCrate(core::Vector3 at) {
        GameEntity* crate = game().CreateEntity();
        crate->AddPosition(at);
        EntityLinkExtension::LinkEntity(Object("crate", layers().AirDropLayer, at), crate);
        return crate;
    }
    void Wall(core::Vector3 at, core::Vector3 size) {
        core::GameObject* go = core::GameObject::Create("wall");
        go->SetLayer(layers().SceneLayer);
        go->transform()->SetPosition(at);
        go->AddComponent<physics::BoxCollider>()->SetSize(size);
    }

    // Takes everything made so far out of the world.
    void Clear() {
        for (core::GameObject* go : made) go->SetActive(false);
        // Emptied so that the next Clear touches only objects made after this one.
        made.clear();
        game().DestroyAllEntities();
    }

    static AIConfigureComponent& Brain(GameEntity* tank) { return tank->mutableAIConfigure(); }
    static core::Vector3 TargetPoint(GameEntity* tank) { return tank->aITarget().targetT->position(); }
    static AIActionType Action(GameEntity* tank) {
        // A tank that has never decided has no action component, and it reads the same as one
        // whose action is none.
        return tank->hasAIActionType() ? tank->aIActionType().actionType : AIActionType::none;
    }
    // One pass of the brain with `tank` thinking in it.
    void Think(GameEntity* tank) {
        // A count of 0 makes the tank think in this very pass, after which the count restarts at
        // 9. Other computer tanks whose count is also 0 think in the same pass.
        Brain(tank).currentTick = 0;
        brain->Execute();
    }

    std::unique_ptr<physics::World> world;
    std::unique_ptr<AIUpdateSystem> brain;
    std::vector<core::GameObject*> made;
};

}  // namespace battle_test
