// Place 30: CreatFireEffectEntitySystem, the muzzle flash of each shot, asked of the effect
// batcher when the muzzle is on screen.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/battle/views/CFXObject.h"
#include "game/data/GameData.h"
#include "game/ecs/GameEcs.h"
#include "platform/core/Template.h"
#include "platform/ecs/Systems.h"

// The flash's name and template follow the effects quality when the list is built (none: no
// name and no template, so the batcher's merge sees the request and nothing spawns). Each request is refilled per tank
// and handed to the batcher, which keeps its own copy, so every flash is asked for at its own tank's muzzle.
class CreatFireEffectEntitySystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit CreatFireEffectEntitySystem(Contexts& contexts);

    // "TankFireEffect_hight", "_medium", "_low" by quality; empty for none.
    [[nodiscard]] static std::string EffectName(VFXEnum quality);
    [[nodiscard]] const std::string& effectName() const { return effectName_; }

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    std::string effectName_;
    std::shared_ptr<const core::TemplateAsset> effect_;
    CFXObject request_;
};
