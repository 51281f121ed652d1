// Place 69: CreatBrokenEffectEntitySystem, the burst of a dead tank on screen, asked of the
// effect batcher.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "game/battle/views/CFXObject.h"
#include "game/ecs/GameEcs.h"
#include "platform/core/Template.h"
#include "platform/ecs/Systems.h"

// The burst's name stays empty until a death is seen at an effects quality other than none; it
// is then "Tank_Eeplosion" for good, and its template is loaded while it is still missing. An
// empty name finds no template, so the request takes part in the merge and spawns nothing.
class CreatBrokenEffectEntitySystem : public ecs::ReactiveSystem<GameEntity> {
public:
    static constexpr int kWeight = 3;  ///< outranks shell explosions (2) and muzzle flashes (1)

    explicit CreatBrokenEffectEntitySystem(Contexts& contexts);

    [[nodiscard]] const std::string& CFXName() const { return CFXName_; }

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    void LoadTemplate();

    std::string CFXName_;
    std::shared_ptr<const core::TemplateAsset> cfxGo;
    std::shared_ptr<const core::TemplateAsset> prepared_;  ///< the burst's template, read with the system
    bool reported_ = false;                                ///< a missing template is said once
    CFXObject cfxObject;
};
