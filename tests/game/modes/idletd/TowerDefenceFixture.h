// A tower-defence scene in miniature: four spawn points and four boxes built in code, the
// controller on them, timers, a spawn table of the test's own, and the wave-cycle systems.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/battle/BattleFixture.h"
#include "game/data/PlayerInfoSystem.h"
#include "game/modes/idletd/IdleTDCtrl.h"
#include "game/modes/idletd/IdleTDLevelChangeSystem.h"
#include "game/modes/idletd/ZombieCountSystem.h"
#include "game/modes/idletd/ZombieSpawnSystem.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/ecs/Systems.h"
#include "platform/render/Drawable.h"
#include "platform/rx/Timers.h"

namespace td_test {

struct SpawnRow {
    int level, wave, point;
    std::string ids, counts, standing, interval;
};

class TowerDefenceTest : public battle_test::BattleTest {
protected:
    TowerDefenceTest() {
        timers = std::make_unique<rx::TimerScheduler>(*engine);
        engine->CreateScene("td", 6);
        GlobalPersistanceData::isFristPlayIdleTD(false);
        PlayerInfoSystem::playerLevel.SetValue(1);
    }
    ~TowerDefenceTest() override {
        list.reset();
        if (ctrlGo) core::DestroyImmediate(ctrlGo);
        timers.reset();
    }

    // Leaves the scene: the list, the controller, the scene objects and the entities go.
    void ResetScene() {
        list = std::make_unique<ecs::Feature>("td");
        if (ctrlGo) core::DestroyImmediate(ctrlGo);
        ctrlGo = nullptr;
        for (const char* name : {"ZombieContent", "TankContent", "TankBasePoint"})
            if (core::GameObject* go = core::GameObject::Find(name)) core::DestroyImmediate(go);
        if (GameCtrl* runner = GameCtrl::instance.Get()) core::DestroyImmediate(runner->gameObject());
        Contexts::sharedInstance().Reset();
    }

    // The spawn table becomes exactly these rows.
    void UseRows(const std::vector<SpawnRow>& rows) {
        tables->_zombieSpawnConfigs.clear();
        for (const SpawnRow& r : rows)
            tables->_zombieSpawnConfigs.push_back({std::to_string(r.level * 1000 + r.wave * 10 + r.point),
                                                   std::to_string(r.level), std::to_string(r.wave),
                                                   std::to_string(r.point), r.ids, r.counts, r.standing, r.interval});
        UseTables();
    }

    // "ZombieContent" and "TankContent" with four children each (lanes along x: graves at -x,
    // boxes on their lanes, the base at +x), boxes with their light and lock children,
    // "TankBasePoint", then the controller.
    IdleTDCtrl* MakeScene() {
        core::GameObject* zombies = core::GameObject::Create("ZombieContent");
        core::GameObject* boxes = core::GameObject::Create("TankContent");
        for (int k = 1; k <= 4; ++k) {
            core::GameObject* point = core::GameObject::Create("Spawn" + std::to_string(k), zombies->transform());
            point->transform()->SetPosition({-24, 0, 10.0f * k});
            core::GameObject* box = core::GameObject::Create("Box" + std::to_string(k), boxes->transform());
            box->transform()->SetPosition({2, 0, 10.0f * k});
            core::GameObject::Create("lightSprite", box->transform());
            core::GameObject* lock = core::GameObject::Create("lockUI", box->transform());
            core::GameObject* text = core::GameObject::Create("unlockDesTxt", lock->transform());
            text->AddComponent<render::TextRenderer>();
        }
        core::GameObject::Create("TankBasePoint")->transform()->SetPosition({9, 0, 0});
        ctrlGo = core::GameObject::Create("IdleTDCtrl");
        return ctrlGo->AddComponent<IdleTDCtrl>();
    }

    // The three wave-cycle places in their order.
    void MakeList() {
        list->Emplace<IdleTDLevelChangeSystem>(Contexts::sharedInstance());
        list->Emplace<ZombieSpawnSystem>(Contexts::sharedInstance());
        list->Emplace<ZombieCountSystem>(Contexts::sharedInstance());
    }
    void Pass() {
        list->Execute();
        list->Cleanup();
    }
    // Passes and frames together, as the runner does; `seconds` of game time.
    void Run(float seconds) {
        const int frames = static_cast<int>(seconds * 30.0f + 0.5f);
        for (int i = 0; i < frames; ++i) {
            Pass();
            // The controller's first frame starts the runner; the test's own list stands in for it.
            if (GameCtrl* runner = GameCtrl::instance.Get()) runner->running = false;
            Frames(1);
        }
    }

    GameEntity* Counter() {
        for (GameEntity* e : game().GetGroup(GameMatcher::ZombieCount()).GetEntities<GameEntity>()) return e;
        return nullptr;
    }
    GameEntity* Level() {
        for (GameEntity* e : game().GetGroup(GameMatcher::IdleTDLevel()).GetEntities<GameEntity>()) return e;
        return nullptr;
    }
    GameEntity* Point(int id) {
        for (GameEntity* e : game().GetGroup(GameMatcher::ZombieSpawnPoint()).GetEntities<GameEntity>())
            if (e->iD().ID == id) return e;
        return nullptr;
    }
    std::vector<GameEntity*> Zombies() {
        std::vector<GameEntity*> out;
        for (GameEntity* e : game().GetGroup(GameMatcher::Zombie()).GetEntities<GameEntity>()) out.push_back(e);
        return out;
    }
    // The last zombie of the wave dies as the death pass reports it: count 0, the counter open.
    void LastDeath() {
        GameEntity* counter = Counter();
        counter->ReplaceZombieCount(0);
        counter->isCanSpawn(true);
    }

    std::unique_ptr<rx::TimerScheduler> timers;
    core::GameObject* ctrlGo = nullptr;
    std::unique_ptr<ecs::Feature> list = std::make_unique<ecs::Feature>("td");
};

}  // namespace td_test
