// A live engine for the battle: its own save file, the shipped tables (a test may change a
// copy), the shared contexts emptied, and the match-wide statics back to their start.
#pragma once

#include <memory>
#include <string>

#include "game/battle/systems/BattleSystemTypes.h"
#include "game/battle/systems/GameCtrl.h"
#include "game/battle/systems/RandomPosition.h"
#include "game/battle/systems/TestCtrl.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/data/TankGameData.h"
#include "game/ecs/GameEcs.h"
#include "game/frame/AudioController.h"
#include "game/frame/AudioTypes.h"
#include "game/frame/GameFrameTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Template.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/save/Storage.h"
#include "platform/ui/Ui.h"
#include "support/EngineFixture.h"
#include "support/TempDir.h"

namespace battle_test {

class BattleTest : public testing_support::EngineTest {
protected:
    BattleTest() {
        core::RegisterCoreTypes();
        physics::RegisterTypes();
        nav::RegisterTypes();
        render::RegisterTypes();
        audio::RegisterTypes();
        ui::RegisterTypes();
        RegisterGameFrameTypes();
        RegisterAudioTypes();
        RegisterBattleSystemTypes();
        core::SetAssetRoots({assets.path(), TANK_ASSETS_DIR, TANK_GENERATED_DIR});
        save::SetDataFolder(data.path());
        ResetStatics();
        MyInfoData::Init();
        tables = std::make_shared<TankGameData>(*MyInfoData::gameData());
    }
    ~BattleTest() override {
        GlobalPersistanceData::mapResQueest.reset();
        RandomPosition::SetDownCast(nullptr);
        engine.reset();
        Contexts::sharedInstance().Reset();
        ResetStatics();
        save::CloseShared();
        save::ResetDataFolder();
    }

    static void ResetStatics() {
        Contexts::sharedInstance().Reset();
        MyInfoData::Reset();
        AudioController::ResetForTests();
        GlobalPersistanceData::isGuidance = false;
        GlobalPersistanceData::CurrentGameMode = GlobalPersistanceData::GameMode::Endless;
        GlobalPersistanceData::currentMapIndex = 1;
        GameCtrl::freeUp = 0;
        GlobalPersistanceData::MyCurrentTankID.SetValue(GlobalPersistanceData::kStartTankId);
    }
    // The loading page's request of the map that the map systems show in a match's first pass:
    // a bare template of that name, so a set-up test needs no real layout.
    void RequestBareMap(const std::string& name = "Map_1") {
        assets.Write("resources/" + name + ".json", R"({"name": ")" + name + R"("})");
        core::Resources::ClearCache();
        GlobalPersistanceData::mapResQueest = core::Resources::LoadAsync<core::TemplateAsset>(name);
    }
    // Makes the changed copy of the tables the ones every lookup reads.
    void UseTables() { MyInfoData::SetGameData(tables); }

    [[nodiscard]] GameContext& game() { return Contexts::sharedInstance().game(); }
    [[nodiscard]] InputContext& input() { return Contexts::sharedInstance().input(); }
    // The live tank with this ID, or null.
    GameEntity* Tank(int id) {
        for (GameEntity* e : game().GetGroup(GameMatcher::Tank()).GetEntities<GameEntity>())
            if (e->hasID() && e->iD().ID == id && !e->isDestroy()) return e;
        return nullptr;
    }
    int TankCount() {
        int n = 0;
        for (GameEntity* e : game().GetGroup(GameMatcher::Tank()).GetEntities<GameEntity>())
            if (!e->isDestroy()) ++n;
        return n;
    }

    testing_support::TempDir data;
    std::shared_ptr<TankGameData> tables;
};

}  // namespace battle_test
