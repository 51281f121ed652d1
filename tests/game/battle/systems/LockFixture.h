// A battlefield for the lock and aim systems: real physics, tank views with a turret, a muzzle
// and a lock ring, walls, crates, a ground and a camera looking straight down.
#pragma once

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "game/battle/BattleFixture.h"
#include "game/battle/views/TankCtrl.h"
#include "game/ecs/EntityLink.h"
#include "game/frame/LayerCtrl.h"
#include "platform/core/Transform.h"
#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"

namespace battle_test {

class LockTest : public BattleTest {
protected:
    static constexpr int kPlayer = 1;
    static constexpr float kRange = 20.0f;

    LockTest() {
        world = std::make_unique<physics::World>();
        LayerCtrl::init();
        Frames(1);  // a frame's time, which turrets turn by
    }
    ~LockTest() override {
        engine.reset();  // colliders leave the world before it goes
        world.reset();
    }
    const LayerCtrl& layers() { return *LayerCtrl::instance; }

    // A tank as the set-up and the view make it: a view on "Tank" with a controller, a turret
    // (a muzzle 1 ahead) and an inactive ring, linked to an entity with the lock's components.
    GameEntity* MakeTank(int id, core::Vector3 at) {
        core::GameObject* view = core::GameObject::Create("tank " + std::to_string(id));
        view->SetLayer(layers().TankLayer);
        view->transform()->SetPosition(at);
        auto* controller = view->AddComponent<physics::CharacterController>();
        controller->SetRadius(1.4f);
        controller->SetHeight(2);
        controller->SetCenter({0, 1, 0});
        core::GameObject* turret = core::GameObject::Create("TankTurret");
        turret->transform()->SetParent(view->transform(), false);
        core::GameObject* muzzle = core::GameObject::Create("Muzzle");
        muzzle->transform()->SetParent(turret->transform(), false);
        muzzle->transform()->SetLocalPosition({0, 0, 1});
        core::GameObject* ring = core::GameObject::Create("LockRender");
        ring->transform()->SetParent(view->transform(), false);
        ring->SetActive(false);
        auto* ctrl = view->AddComponent<TankCtrl>();
        ctrl->id = id;
        ctrl->TankTurret = turret->transform();
        ctrl->ShellTransform = muzzle->transform();
        ctrl->LockRender = ring;

        GameEntity* tank = game().CreateEntity();
        tank->isTank(true);
        tank->AddID(id);
        tank->AddPosition(at);
        tank->AddShootRange(kRange);
        tank->AddTankLockTimer(0.5f);
        tank->AddLockFire(false, core::Vector3::Zero());
        tank->AddRender(true);
        tank->AddNoHealth(false);
        tank->AddCurrentHealth(100);
        tank->AddInGrass(0);
        tank->AddBattleAirDropDistance(10);
        EntityLinkExtension::LinkEntity(view, tank);
        return tank;
    }
    void MoveTo(GameEntity* tank, core::Vector3 at) {
        tank->ReplacePosition(at);
        tank->viewObject().viewObject->transform()->SetPosition(at);
    }
    // A wall on "Scene" from `from` to `to` in the ground plane, 3 high.
    void Wall(core::Vector3 from, core::Vector3 to) {
        core::GameObject* wall = core::GameObject::Create("wall");
        wall->SetLayer(layers().SceneLayer);
        wall->transform()->SetPosition((from + to) * 0.5f);
        auto* box = wall->AddComponent<physics::BoxCollider>();
        box->SetSize({std::abs(to.x - from.x), 3, std::abs(to.z - from.z)});
        box->SetCenter({0, 1.5f, 0});
    }
    // The map's ground: a box on "Default" whose top is y = 0.
    void Ground() {
        core::GameObject* ground = core::GameObject::Create("ground");
        ground->SetLayer(layers().DefaultLayer);
        ground->transform()->SetPosition({0, -0.5f, 0});
        ground->AddComponent<physics::BoxCollider>()->SetSize({200, 1, 200});
    }
    // The main camera high above the origin, looking straight down.
    render::Camera* Camera() {
        core::GameObject* go = core::GameObject::Create("Main Camera");
        go->SetTag("MainCamera");
        go->transform()->SetPosition({0, 95, 0});
        go->transform()->SetRotation(core::Quaternion::Euler(90, 0, 0));
        return go->AddComponent<render::Camera>();
    }

    [[nodiscard]] static core::GameObject* RingOf(const GameEntity* tank) {
        return tank->viewObject().viewObject->GetComponent<TankCtrl>()->LockRender.Get();
    }
    [[nodiscard]] static bool RingShown(const GameEntity* tank) { return RingOf(tank)->activeSelf(); }
    // The yaw the turret looks along, degrees clockwise from +z.
    [[nodiscard]] static float TurretYaw(const GameEntity* tank) {
        const core::Vector3 f = tank->viewObject().viewObject->GetComponent<TankCtrl>()->TankTurret->forward();
        return std::atan2(f.x, f.z) * 180.0f / 3.14159265f;
    }
    [[nodiscard]] static GameEntity* Now(const GameEntity* tank) {
        return tank->hasLockTarget() ? tank->lockTarget().now.Get() : nullptr;
    }
    [[nodiscard]] static GameEntity* Later(const GameEntity* tank) {
        return tank->hasLockTarget() ? tank->lockTarget().later.Get() : nullptr;
    }

    std::unique_ptr<physics::World> world;
};

}  // namespace battle_test
