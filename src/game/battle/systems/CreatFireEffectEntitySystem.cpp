// The muzzle flash requests of the tanks' shots.
#include "game/battle/systems/CreatFireEffectEntitySystem.h"

#include "game/battle/systems/CreatShellEntitySystem.h"
#include "game/battle/views/CFXListCtrl.h"
#include "game/data/GlobalPersistanceData.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Engine.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

CreatFireEffectEntitySystem::CreatFireEffectEntitySystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(),
                     GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::Fire(), GameMatcher::ShellType()})),
      // The settings live on a scene object: a list built without an engine shows no flash.
      effectName_(core::Engine::HasCurrent() ? EffectName(GlobalPersistanceData::Instance().getVFXType())
                                             : std::string()) {
    // The flash templates are optional art: without one the requests still take part in the
    // batcher's merge and nothing spawns, so a missing one is not an error.
    if (!effectName_.empty() && core::FindAsset("resources/" + effectName_ + ".json"))
        effect_ = core::Resources::Load<core::TemplateAsset>(effectName_);
}

std::string CreatFireEffectEntitySystem::EffectName(VFXEnum quality) {
    switch (quality) {
        case VFXEnum::high:
            return "TankFireEffect_hight";
        case VFXEnum::medium:
            return "TankFireEffect_medium";
        case VFXEnum::low:
            return "TankFireEffect_low";
        case VFXEnum::none:
            break;
    }
    return {};
}

bool CreatFireEffectEntitySystem::Filter(GameEntity* entity) {
    return entity->isFire() && entity->hasCurrentBagCount() && entity->currentBagCount().value > 0;
}

void CreatFireEffectEntitySystem::Execute(const std::vector<GameEntity*>& entities) {
    CFXListCtrl* batcher = CFXListCtrl::instance.Get();
    render::Camera* camera = render::Camera::main();
    if (batcher == nullptr || camera == nullptr) return;
    const float width = static_cast<float>(render::Screen::width());
    const float height = static_cast<float>(render::Screen::height());
    for (GameEntity* tank : entities) {
        core::Transform* muzzle = CreatShellEntitySystem::Muzzle(*tank);
        if (muzzle == nullptr) continue;
        const core::Vector3 at = muzzle->position();
        const core::Vector3 screen = camera->WorldToScreenPoint(at);
        if (screen.x < 0 || screen.x > width || screen.y < 0 || screen.y > height) continue;
        request_.setCFXObject(effectName_, at, 1, effect_);
        batcher->addCFX(request_);
    }
}
