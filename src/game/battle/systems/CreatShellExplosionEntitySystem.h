// Places 66 and 67: the explosion of every destroyed shell on screen, and its effect request.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/battle/views/CFXObject.h"
#include "game/data/GameData.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/ecs/GameEcs.h"
#include "platform/core/Template.h"
#include "platform/ecs/Systems.h"

// For each shell that got Destroy and still has its view: an explosion entity (ShellExplosion,
// Position, ViewAsset) when the view's position is on screen. Shotgun pellets without
// IsPlayEffect, an effects quality of none and a shell of no kind give an entity without an
// effect, destroyed at once.
class CreatShellExplosionEntitySystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit CreatShellExplosionEntitySystem(Contexts& contexts);

    // The effect asset of a shell kind at that quality and mode; empty for none.
    [[nodiscard]] static const std::string& EffectName(ShellTypeEnum kind, VFXEnum quality,
                                                       GlobalPersistanceData::GameMode mode);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    GameContext& game_;
};

// Hands each explosion entity's effect to the scene's effect collector (weight 2) and
// retires the entity.
class CreatShellExplosionPrefabSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    static constexpr int kWeight = 2;

    explicit CreatShellExplosionPrefabSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    // Loaded when first needed and kept, again when the mode changed since.
    std::shared_ptr<const core::TemplateAsset> Template(const std::string& name);

    CFXObject record_;
    struct Loaded {
        std::string name;
        GlobalPersistanceData::GameMode mode;
        std::shared_ptr<const core::TemplateAsset> asset;
    };
    std::vector<Loaded> loaded_;
};
