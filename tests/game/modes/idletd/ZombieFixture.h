// A tower-defence battle world: the pool "p", timers and tweens, the layer table, and the
// entities the scene controller and the wave spawn make (spawn points, boxes, rings, the base,
// the wave counter, zombies and towers), built directly.
#pragma once

#include <memory>
#include <string>

#include "game/battle/views/EffectFixture.h"
#include "game/frame/LayerCtrl.h"
#include "game/modes/idletd/ZombieCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ecs/Systems.h"
#include "platform/rx/Timers.h"
#include "platform/tween/Tween.h"

namespace idletd_test {

using core::Vector3;

class ZombieTest : public battle_test::EffectTest {
protected:
    ZombieTest() : timers(*engine), tweens(*engine) {
        GlobalPersistanceData::CurrentGameMode = GlobalPersistanceData::GameMode::TD;
        GlobalPersistanceData::idleTDDropCoinCoef = 1;
        layers = core::GameObject::Create("LayerCtrl")->AddComponent<LayerCtrl>();
        // A plain view: a zombie's template without agent or animator, so tests place it by hand.
        assets.Write("resources/TestZombie.json", R"({"name": "TestZombie", "layer": "Zombie",
            "components": [{"type": "ZombieCtrl"}]})");
        assets.Write("resources/TestCoin.json", R"({"name": "TestCoin"})");
        core::Resources::ClearCache();
    }
    ~ZombieTest() override {
        GlobalPersistanceData::CurrentGameMode = GlobalPersistanceData::GameMode::Endless;
        GlobalPersistanceData::idleTDDropCoinCoef = 1;
    }

    // Spawn point k (its lane) with a part of the wave that waits `standing` seconds.
    GameEntity* SpawnPoint(int k, float standing, Vector3 at = {-20, 0, 0}) {
        GameEntity* p = game().CreateEntity();
        p->isZombieSpawnPoint(true);
        p->AddID(k);
        p->AddPosition(at);
        p->AddSpawnRange(2, 2);
        p->AddSpawnConfig(std::make_shared<std::vector<std::string>>(), std::make_shared<std::vector<std::string>>(),
                          standing, 1.5f);
        return p;
    }
    // Spawn box k at `at`, with its lane's ring.
    GameEntity* Box(int k, Vector3 at) {
        GameEntity* b = game().CreateEntity();
        b->isTankSpawnPoint(true);
        b->AddID(k);
        b->AddPosition(at);
        GameEntity* ring = game().CreateEntity();
        ring->AddChannelId(k);
        ring->AddEncase(std::make_shared<std::map<int, int>>());
        rings[k] = ring;
        return b;
    }
    std::map<int, int>& RingOf(int k) { return *rings.at(k)->encase().encaseDic; }

    GameEntity* Tower(int id, int box, Vector3 at, float health = 100) {
        GameEntity* t = game().CreateEntity();
        t->isTank(true);
        t->isPiece(true);
        t->AddID(id);
        t->AddSpawnBoxIdx(box);
        t->AddPosition(at);
        t->AddNoHealth(false);
        t->AddHealth(health);
        t->AddCurrentHealth(health);
        return t;
    }
    GameEntity* Base(float health = 100) {
        GameEntity* b = game().CreateEntity();
        b->isTankBase(true);
        b->AddID(1000001);
        b->AddName("TankBase");
        b->AddNoHealth(false);
        b->AddPosition({20, 0, 0});
        b->AddHealth(health);
        b->AddCurrentHealth(health);
        return b;
    }
    GameEntity* Counter(int zombies) {
        GameEntity* c = game().CreateEntity();
        c->AddZombieCount(zombies);
        return c;
    }
    // A zombie as the wave spawn makes it, with a view placed at `at` (no agent: tests move it).
    GameEntity* Zombie(int id, int lane, Vector3 at, int queue = 0, float hp = 60, int dropPool = 1) {
        GameEntity* z = game().CreateEntity();
        z->isZombie(true);
        z->AddID(id);
        z->AddName("Zombie");
        z->AddNoHealth(false);
        z->AddChannelId(lane);
        z->AddQueueIdx(queue);
        z->AddPosition(at);
        z->AddRotation(core::Quaternion::Identity());
        z->AddHealth(hp);
        z->AddCurrentHealth(hp);
        z->AddMoveSpeed(2);
        z->AddAttack(5);
        z->AddHurtValue(5);
        z->AddDropPoolId(dropPool);
        z->AddZombieState(ZombieState::None);
        z->AddZombieAnimState(ZombieAnimState::Idle);
        z->AddIsArrive(true);
        z->AddRender(true);
        z->isCanMove(true);
        z->isPooled(true);
        core::GameObject* view = core::GameObject::Create("zombie");
        view->transform()->SetPosition(at);
        EntityLinkExtension::LinkEntity(core::Ref<core::GameObject>(view), z);
        view->AddComponent<ZombieCtrl>()->SetZombieGUID(id);
        return z;
    }
    static core::Transform* ViewOf(GameEntity* e) { return e->viewObject().viewObject.Get()->transform(); }
    static ZombieCtrl* CtrlOf(GameEntity* e) { return ViewOf(e)->gameObject()->GetComponent<ZombieCtrl>(); }
    // Seconds of game time, in whole frames.
    void Seconds(float s) { Frames(static_cast<int>(s * 30.0f + 0.5f)); }

    rx::TimerScheduler timers;
    tween::TweenEngine tweens;
    LayerCtrl* layers = nullptr;
    std::map<int, GameEntity*> rings;
};

}  // namespace idletd_test
