// Place 90: CreateBattleAirDropPropViewSystem, one scene object per new air-drop crate.
#pragma once

#include <array>
#include <memory>
#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/core/Template.h"
#include "platform/ecs/Systems.h"

// The nine crate templates are loaded once when the system is made; each new crate gets a copy of
// its kind's from the pool "p" at its Position, linked both ways. A kind outside 1 to 9, or a crate
// that already has its view, gets none.
class CreateBattleAirDropPropViewSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    static constexpr const char* kAssets[9] = {"Throungh",    "Rebound",          "View",
                                               "ShootRange",  "BulletSpeed",      "GrassBattle",
                                               "BloodBattle", "MoreAttackBatlle", "Petrifaction"};

    explicit CreateBattleAirDropPropViewSystem(Contexts& contexts);
    using ReactiveSystem::Execute;

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    std::array<std::shared_ptr<const core::TemplateAsset>, 9> assets_;
};
