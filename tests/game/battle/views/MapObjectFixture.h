// The battle engine with what map objects need beside it (collision world, pool "p", tweens) and
// tanks as the bushes and traps meet them: an entity with its components and a view object on the
// "Tank" layer whose box collider is linked to it.
#pragma once

#include <memory>
#include <string>

#include "game/battle/BattleFixture.h"
#include "game/ecs/EntityLink.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/pool/Pool.h"
#include "platform/tween/Tween.h"

namespace battle_test {

class MapObjectTest : public BattleTest {
protected:
    MapObjectTest() {
        world = std::make_unique<physics::World>();
        pools = std::make_unique<pool::PoolManager>(*engine);
        tweens = std::make_unique<tween::TweenEngine>(*engine);
    }
    ~MapObjectTest() override {
        engine->DestroyAllObjects();
        tweens.reset();
        pools.reset();
        world.reset();
    }

    struct TestTank {
        GameEntity* entity = nullptr;
        core::GameObject* view = nullptr;
        void MoveTo(core::Vector3 p) const { view->transform()->SetPosition(p); }
    };
    TestTank MakeTank(int id, core::Vector3 at) {
        GameEntity* e = game().CreateEntity();
        e->isTank(true);
        e->AddID(id);
        if (id != MyInfoData::ID) e->isAI(true);
        e->AddInGrass(0);
        e->AddRender(true);
        e->AddTankDontMove(false);
        core::GameObject* view = core::GameObject::Create("tank" + std::to_string(id));
        view->SetLayer(core::Layers::NameToLayer("Tank"));
        view->transform()->SetPosition(at);
        view->AddComponent<physics::BoxCollider>();
        EntityLinkExtension::LinkEntity(view, e);
        return {e, view};
    }

    std::unique_ptr<physics::World> world;
    std::unique_ptr<pool::PoolManager> pools;
    std::unique_ptr<tween::TweenEngine> tweens;
};

}  // namespace battle_test
