// Tank views made the game's way: a composed tank entity, its view from the shipped
// template through the view-creation system, started by one frame.
#pragma once

#include <memory>
#include <string>

#include "game/battle/BattleFixture.h"
#include "game/battle/systems/CreateTankViewSystem.h"
#include "game/battle/views/TankCtrl.h"
#include "game/ecs/EntityLink.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/tween/Tween.h"

namespace battle_test {

class TankViewTest : public BattleTest {
protected:
    TankViewTest() {
        physics::RegisterTypes();
        list.Emplace<CreateTankViewSystem>(Contexts::sharedInstance());
        tweens = std::make_unique<tween::TweenEngine>(*engine);
    }
    ~TankViewTest() override {
        tweens.reset();
        GlobalPersistanceData::Instance().TankMeshShow.SetValue(TankMeshShadowEnum::high);
        GlobalPersistanceData::Instance().VFXType.SetValue(VFXEnum::high);
    }

    // A tank with what the set-up gives every tank that the view reads.
    GameEntity* Compose(int id, const std::string& asset, const std::string& skin, core::Vector3 at = {}) {
        GameEntity* tank = game().CreateEntity();
        tank->AddID(id);
        tank->AddTankSkinID(skin);
        tank->AddNoHealth(false);
        tank->AddViewAsset(asset);
        tank->isTank(true);
        tank->AddRotation(core::Quaternion::Identity());
        tank->AddPosition(at);
        tank->AddShellType(ShellTypeEnum::none);
        tank->AddScale(core::Vector3::One());
        tank->AddHealth(100.0f);
        tank->AddCurrentHealth(100.0f);
        tank->AddAttackSpeed(1.0f);
        tank->AddRender(true);
        return tank;
    }
    // Creates the views of every tank composed so far and starts them.
    void MakeViews() {
        list.Execute();
        Frames(1);
    }
    // The started view of a tank.
    TankCtrl* View(GameEntity* tank) {
        if (!tank->hasViewObject()) return nullptr;
        core::GameObject* view = tank->viewObject().viewObject.Get();
        return view != nullptr ? view->GetComponent<TankCtrl>() : nullptr;
    }
    TankCtrl* MakeView(int id, const std::string& asset, const std::string& skin) {
        GameEntity* tank = Compose(id, asset, skin);
        MakeViews();
        return View(tank);
    }

    ecs::Feature list{"views"};
    std::unique_ptr<tween::TweenEngine> tweens;
};

}  // namespace battle_test
