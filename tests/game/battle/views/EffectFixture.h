// A battle engine with the object pool "p" and small effect templates written for the test:
// "Fx/Plain" (nothing but a tag), "Fx/Burst" (one short particle burst with CFXAuto), "Fx/Loop"
// (looping particles with CFXAuto, never dying out) and "Fx/Follower" (carries its own
// UpdateParticalPosition). Every copy is tagged "Fx", so the active ones are easy to find.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/battle/BattleFixture.h"
#include "game/battle/views/CFXListCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/pool/Pool.h"

namespace battle_test {

class EffectTest : public BattleTest {
protected:
    EffectTest() : pools(*engine) {
        assets.Write("resources/Fx/Plain.json", R"({"name": "Plain", "tag": "Fx"})");
        // Particles live 0.8 s: alive at the first look (0.5 s), dead at the second (1 s).
        assets.Write("resources/Fx/Burst.json", R"({"name": "Burst", "tag": "Fx", "components": [
            {"type": "ParticleSystem", "count": 4, "duration": 0.2, "startLifetime": 0.8},
            {"type": "CFXAuto"}]})");
        assets.Write("resources/Fx/Loop.json", R"({"name": "Loop", "tag": "Fx", "components": [
            {"type": "ParticleSystem", "count": 4, "duration": 0.5, "loop": true, "startLifetime": 1},
            {"type": "CFXAuto"}]})");
        assets.Write("resources/Fx/Follower.json", R"({"name": "Follower", "tag": "Fx", "components": [
            {"type": "UpdateParticalPosition"}]})");
    }

    // Loaded fresh per test: the resource cache would outlive this test's asset folder.
    std::shared_ptr<const core::TemplateAsset> Template(const std::string& path) {
        std::string error;
        std::shared_ptr<const core::TemplateAsset> asset = core::TemplateAsset::Load(path, error);
        EXPECT_TRUE(asset) << error;
        return asset;
    }

    CFXListCtrl* MakeCollector() { return core::GameObject::Create("CFXListCtrl")->AddComponent<CFXListCtrl>(); }

    // Effect copies out of the pool now (parked ones are inactive).
    static std::vector<core::GameObject*> Effects() { return core::GameObject::FindGameObjectsWithTag("Fx"); }

    pool::Pool& P() { return pools.Get("p"); }

    pool::PoolManager pools;
};

}  // namespace battle_test
