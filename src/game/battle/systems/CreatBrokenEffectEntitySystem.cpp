// The death burst request of every tank that died on screen.
#include "game/battle/systems/CreatBrokenEffectEntitySystem.h"

#include "game/battle/views/CFXListCtrl.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/frame/PathManager.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/render/Camera.h"

// Turns tanks that die inside the camera's view into burst requests for the effect batcher. The
// match gathers tanks with NoHealth and Filter confirms the death from the health values. Execute
// then projects each position to the screen, fixes the burst's name on first need, lets
// LoadTemplate fill the template and hands both over in one refilled cfxObject. Name, template and
// the reported flag last between passes, so later deaths reuse them.
CreatBrokenEffectEntitySystem::CreatBrokenEffectEntitySystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::NoHealth()})) {
    // Read with the match, not at the first death in the middle of the fight.
    if (core::FindAsset(core::Str("resources/", PathManager::death, ".json")))
        prepared_ = core::Resources::Load<core::TemplateAsset>(PathManager::death);
    LoadTemplate();
}

void CreatBrokenEffectEntitySystem::LoadTemplate() {
    if (cfxGo || CFXName_.empty()) return;
    if (prepared_ && CFXName_ == PathManager::death) {
        cfxGo = prepared_;
    } else if (core::FindAsset("resources/" + CFXName_ + ".json")) {
        cfxGo = core::Resources::Load<core::TemplateAsset>(CFXName_);
    } else if (!reported_) {
        reported_ = true;
        core::ErrorChannel::Report(
            core::Str("CreatBrokenEffectEntitySystem: no template \"", CFXName_, "\"; deaths show no burst"));
    }
}

// Having the NoHealth component is not enough: its value must be true and the current health at or
// below zero.
bool CreatBrokenEffectEntitySystem::Filter(GameEntity* entity) {
    return entity->hasNoHealth() && entity->noHealth().noHealth && entity->hasCurrentHealth() &&
           entity->currentHealth().currentHealth <= 0;
}

void CreatBrokenEffectEntitySystem::Execute(const std::vector<GameEntity*>& entities) {
    render::Camera* camera = render::Camera::main();
    if (camera == nullptr) return;
    const float width = static_cast<float>(render::Screen::width());
    const float height = static_cast<float>(render::Screen::height());
    for (GameEntity* tank : entities) {
        if (!tank->hasPosition()) continue;
        const core::Vector3 at = tank->position().position;
        const core::Vector3 screen = camera->WorldToScreenPoint(at);
        // The edges count as on screen: at a width of 1920, x = 1920 still passes and x = 1921 is
        // skipped.
        if (screen.x < 0 || screen.x > width || screen.y < 0 || screen.y > height) continue;
        if (CFXName_.empty() && core::Engine::HasCurrent() &&
            GlobalPersistanceData::Instance().getVFXType() != VFXEnum::none)
            CFXName_ = PathManager::death;
        // Must follow the naming above, since LoadTemplate returns at once on an empty name and
        // the first burst would go out without its template.
        LoadTemplate();
        cfxObject.setCFXObject(CFXName_, at, kWeight, cfxGo);
        if (CFXListCtrl* batcher = CFXListCtrl::instance.Get()) batcher->addCFX(cfxObject);
    }
}
