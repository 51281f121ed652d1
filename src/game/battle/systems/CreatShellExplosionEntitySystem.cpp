// Shell explosions: an entity per shell that ended on screen, turned into an effect request.
#include "game/battle/systems/CreatShellExplosionEntitySystem.h"

#include "game/battle/views/CFXListCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace {

bool OnScreen(core::Vector3 world) {
    render::Camera* camera = render::Camera::main();
    if (camera == nullptr) return false;
    const core::Vector3 s = camera->WorldToScreenPoint(world);
    return s.x >= 0 && s.x <= static_cast<float>(render::Screen::width()) && s.y >= 0 &&
           s.y <= static_cast<float>(render::Screen::height());
}

}  // namespace

CreatShellExplosionEntitySystem::CreatShellExplosionEntitySystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(),
                     GameMatcher::AllOf({GameMatcher::Shell(), GameMatcher::ID(), GameMatcher::Destroy()})),
      game_(contexts.game()) {}

std::string CreatShellExplosionEntitySystem::EffectName(ShellTypeEnum kind, VFXEnum quality,
                                                        GlobalPersistanceData::GameMode mode) {
    const char* family = nullptr;
    const char* td = nullptr;
    switch (kind) {
        case ShellTypeEnum::DaoDan:
            family = "Daodan", td = "daodan";
            break;
        case ShellTypeEnum::PaoDan:
            family = "Paodan", td = "pandan";
            break;
        case ShellTypeEnum::SanDan:
            family = "Sandan", td = "sandan";
            break;
        default:
            return {};
    }
    if (mode == GlobalPersistanceData::GameMode::TD) return core::Str("Prefab/P_Paodan/FX_", td, "shouji");
    switch (quality) {
        case VFXEnum::high:
            return core::Str("Prefab/P_Paodan/P_", family, "_beter_hight");
        case VFXEnum::medium:
            return core::Str("Prefab/P_Paodan/P_", family, "_beter_medium");
        case VFXEnum::low:
            return core::Str("Prefab/P_Paodan/P_", family, "_beter_low");
        default:
            return {};
    }
}

bool CreatShellExplosionEntitySystem::Filter(GameEntity* entity) {
    return entity->isShell() && entity->isDestroy();
}

void CreatShellExplosionEntitySystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* shell : entities) {
        core::GameObject* view = shell->hasViewObject() ? shell->viewObject().viewObject.Get() : nullptr;
        if (view == nullptr) continue;
        const core::Vector3 at = view->transform()->position();
        shell->ReplacePosition(at);
        if (!OnScreen(at)) continue;
        const bool elastic = shell->hasElastic() && shell->elastic().elastic;
        const bool through = shell->hasThrough() && shell->through().through;
        core::Vector3 where = at;
        if (!(shell->hasCreatHit() && !elastic && !through)) where.y = 0;
        GameEntity* explosion = game_.CreateEntity();
        explosion->isShellExplosion(true);
        explosion->AddPosition(where);
        const ShellTypeEnum kind = shell->hasShellType() ? shell->shellType().shelltype : ShellTypeEnum::none;
        std::string name =
            EffectName(kind, GlobalPersistanceData::Instance().getVFXType(), GlobalPersistanceData::CurrentGameMode);
        if (kind == ShellTypeEnum::SanDan && !shell->isIsPlayEffect()) name.clear();
        if (name.empty()) {
            explosion->isDestroy(true);
            continue;
        }
        explosion->AddViewAsset(name);
    }
}

CreatShellExplosionPrefabSystem::CreatShellExplosionPrefabSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::ShellExplosion(), GameMatcher::ViewAsset(),
                                                          GameMatcher::Position()})) {}

bool CreatShellExplosionPrefabSystem::Filter(GameEntity* entity) {
    return entity->isShellExplosion() && entity->hasViewAsset() && entity->hasPosition();
}

std::shared_ptr<const core::TemplateAsset> CreatShellExplosionPrefabSystem::Template(const std::string& name) {
    const auto mode = GlobalPersistanceData::CurrentGameMode;
    for (Loaded& l : loaded_) {
        if (l.name != name) continue;
        if (l.mode != mode) {
            l.asset = core::Resources::Load<core::TemplateAsset>(name);
            l.mode = mode;
        }
        return l.asset;
    }
    auto asset = core::Resources::Load<core::TemplateAsset>(name);
    if (!asset) core::ErrorChannel::Report(core::Str("CreatShellExplosionPrefabSystem: no template \"", name, "\""));
    loaded_.push_back(Loaded{name, mode, asset});
    return asset;
}

void CreatShellExplosionPrefabSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* explosion : entities) {
        explosion->isDestroy(true);
        record_.setCFXObject(explosion->viewAsset().assetName, explosion->position().position, kWeight,
                             Template(explosion->viewAsset().assetName));
        // The collector keeps a copy, so every explosion plays where it was asked for.
        if (CFXListCtrl* list = CFXListCtrl::instance.Get()) list->addCFX(record_);
    }
}
