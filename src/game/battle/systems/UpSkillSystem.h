// Place 3: UpSkillSystem, the in-match upgrade requests applied to their tanks.
#pragma once

#include <memory>
#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

namespace core {
class TemplateAsset;
}

// Every add of an upgrade request (UpSkill with Skill) raises one stat of the tank with the
// request's ID by the amount of the level's table row (times the tank's skin factor, except the
// magazine), sets the pierce or rebound flag to the row's value, changes the shell kind or gives
// the active skill. Health also queues the same amount as a heal. Each tank that took an upgrade
// and has a view shows the upgrade effect (the player's also its sound). The request is flagged
// InputDestroy in every case. A level without a usable row skips the kinds that need it, with
// one report; an ID without a tank drops the request.
class UpSkillSystem : public ecs::ReactiveSystem<InputEntity> {
public:
    static constexpr float kEffectSeconds = 1.0f;

    explicit UpSkillSystem(Contexts& contexts);

    // Applies one upgrade to one tank; false when the level's row was needed and is unusable.
    static bool Apply(GameEntity& tank, SkillType kind, int level);

protected:
    bool Filter(InputEntity* entity) override;
    void Execute(const std::vector<InputEntity*>& entities) override;

private:
    void ShowUpgrade(GameEntity& tank);

    ecs::Group* tanks_;
    std::shared_ptr<const core::TemplateAsset> effect_;
    bool effectLoaded_ = false;
};
