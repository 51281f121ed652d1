// A battle engine for the death and respawn systems: a main camera looking straight down (so a
// screen point maps to a ground point), the tween engine for the shake, and tanks composed with
// what those systems read.
#pragma once

#include <memory>

#include "game/battle/BattleFixture.h"
#include "game/data/MyAchievementData.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tween.h"

namespace battle_test {

class DeathTest : public BattleTest {
protected:
    DeathTest() {
        tweens = std::make_unique<tween::TweenEngine>(*engine);
        core::GameObject* cam = core::GameObject::Create("camera");
        cam->SetTag("MainCamera");
        camera = cam->AddComponent<render::Camera>();
        camera->orthographic = true;
        camera->orthographicSize = 40.0f;
        cam->transform()->SetPosition(core::Vector3(0, 50, 0));
        cam->transform()->SetRotation(core::Quaternion::Euler(90, 0, 0));
        // Every sampled point is free ground.
        RandomPosition::SetDownCast([](core::Vector3, float, float) { return std::optional<float>(0.0f); });
        MyAchievementData::ResetForTests();
    }
    ~DeathTest() override {
        tweens.reset();
        MainMenuUICtrl::isThirdModle = false;
        MyAchievementData::ResetForTests();
    }

    // A living tank: level, experience toward a threshold, health, score, no attacker yet.
    GameEntity* MakeTank(int id, bool ai, int level = 1, int exp = 0, int threshold = 100, core::Vector3 at = {}) {
        GameEntity* tank = game().CreateEntity();
        tank->AddID(id);
        tank->isTank(true);
        if (ai) tank->isAI(true);
        tank->AddNoHealth(false);
        tank->AddIsExplosedExp(false);
        tank->AddPosition(at);
        tank->AddLevel(level);
        tank->AddExp(threshold);
        tank->AddCurrentExp(exp);
        tank->AddScore(0);
        tank->AddHealth(100.0f);
        tank->AddCurrentHealth(100.0f);
        tank->AddAttack(20.0f);
        tank->AddCrit(5.0f);
        tank->AddHurtByWho("", 0);
        return tank;
    }
    // Health to `health` by `killer`, as the damage queue leaves a tank.
    static void Hurt(GameEntity* victim, GameEntity* killer, float health) {
        if (killer) victim->ReplaceHurtByWho(killer->hasName() ? killer->name().name : "", killer->iD().ID);
        victim->ReplaceCurrentHealth(health);
    }
    // The ground point the camera shows at this screen point.
    core::Vector3 Ground(float x, float y) {
        core::Vector3 p = camera->ScreenToWorldPoint(core::Vector3(x, y, 50));
        p.y = 0;
        return p;
    }
    core::Vector3 OffScreen() { return Ground(-20, 300); }

    int Count(const ecs::Matcher& matcher) { return game().GetGroup(matcher).Count(); }

    render::Camera* camera = nullptr;
    std::unique_ptr<tween::TweenEngine> tweens;
};

}  // namespace battle_test
