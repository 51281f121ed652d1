// Shell explosions: an entity per shell that ended on screen, turned into an effect request.
#include "game/battle/systems/CreatShellExplosionEntitySystem.h"

#include "game/battle/views/CFXListCtrl.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"

namespace {

// A point counts as on screen when its projected x and y lie within the screen, edges included.
// With no main camera the answer is false, so a world without a camera makes no explosions.
bool OnScreen(core::Vector3 world) {
    render::Camera* camera = render::Camera::main();
    if (camera == nullptr) return false;
    const core::Vector3 s = camera->WorldToScreenPoint(world);
    return s.x >= 0 && s.x <= static_cast<float>(render::Screen::width()) && s.y >= 0 &&
           s.y <= static_cast<float>(render::Screen::height());
}

}  // namespace

// The trigger needs Shell, ID and Destroy together, so a shell that never got an ID makes no
// explosion even when it is destroyed.
CreatShellExplosionEntitySystem::CreatShellExplosionEntitySystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(),
                     GameMatcher::AllOf({GameMatcher::Shell(), GameMatcher::ID(), GameMatcher::Destroy()})),
      game_(contexts.game()) {}

// The result refers to static strings, so a caller may keep the reference and no string is built
// per explosion. PaoDan at medium outside TD, for example, gives
// "Prefab/P_Paodan/P_Paodan_beter_medium". An unlisted kind gives the empty name in every mode.
const std::string& CreatShellExplosionEntitySystem::EffectName(ShellTypeEnum kind, VFXEnum quality,
                                                               GlobalPersistanceData::GameMode mode) {
    // Every name is made once: an explosion only picks one.
    struct Family {
        std::string td, high, medium, low;
    };
    static const std::string none;
    // The row order is tied to the indices in the switch below: 0 DaoDan, 1 PaoDan, 2 SanDan.
    // Moving a row without its case would swap the effects.
    static const Family families[] = {
        {"Prefab/P_Paodan/FX_daodanshouji", "Prefab/P_Paodan/P_Daodan_beter_hight",
         "Prefab/P_Paodan/P_Daodan_beter_medium", "Prefab/P_Paodan/P_Daodan_beter_low"},
        {"Prefab/P_Paodan/FX_pandanshouji", "Prefab/P_Paodan/P_Paodan_beter_hight",
         "Prefab/P_Paodan/P_Paodan_beter_medium", "Prefab/P_Paodan/P_Paodan_beter_low"},
        {"Prefab/P_Paodan/FX_sandanshouji", "Prefab/P_Paodan/P_Sandan_beter_hight",
         "Prefab/P_Paodan/P_Sandan_beter_medium", "Prefab/P_Paodan/P_Sandan_beter_low"},
    };
    const Family* family = nullptr;
    switch (kind) {
        case ShellTypeEnum::DaoDan:
            family = &families[0];
            break;
        case ShellTypeEnum::PaoDan:
            family = &families[1];
            break;
        case ShellTypeEnum::SanDan:
            family = &families[2];
            break;
        default:
            return none;
    }
    // The mode is tested before the quality, so in TD a listed kind has its effect at every
    // quality setting.
    if (mode == GlobalPersistanceData::GameMode::TD) return family->td;
    switch (quality) {
        case VFXEnum::high:
            return family->high;
        case VFXEnum::medium:
            return family->medium;
        case VFXEnum::low:
            return family->low;
        default:
            return none;
    }
}

bool CreatShellExplosionEntitySystem::Filter(GameEntity* entity) {
    return entity->isShell() && entity->isDestroy();
}

void CreatShellExplosionEntitySystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* shell : entities) {
        // A shell whose view is missing or already gone is skipped: the explosion takes its place
        // from the view's transform, not from the Position component.
        core::GameObject* view = shell->hasViewObject() ? shell->viewObject().viewObject.Get() : nullptr;
        if (view == nullptr) continue;
        const core::Vector3 at = view->transform()->position();
        // Written before the screen test, so an off-screen shell also ends with its Position equal
        // to its view's.
        shell->ReplacePosition(at);
        if (!OnScreen(at)) continue;
        const bool elastic = shell->hasElastic() && shell->elastic().elastic;
        const bool through = shell->hasThrough() && shell->through().through;
        core::Vector3 where = at;
        // The height is kept only for a shell with CreatHit that is neither elastic nor through;
        // the others explode at ground level. A view at (3, 1.5, 4) gives (3, 1.5, 4) in the first
        // case and (3, 0, 4) in the second.
        if (!(shell->hasCreatHit() && !elastic && !through)) where.y = 0;
        GameEntity* explosion = game_.CreateEntity();
        explosion->isShellExplosion(true);
        explosion->AddPosition(where);
        const ShellTypeEnum kind = shell->hasShellType() ? shell->shellType().shelltype : ShellTypeEnum::none;
        // Shotgun pellets without the flag make no effect.
        const bool silent = kind == ShellTypeEnum::SanDan && !shell->isIsPlayEffect();
        // A silent pellet is passed as kind none, which falls to the default case and comes back
        // as the empty name.
        const std::string& name =
            EffectName(silent ? ShellTypeEnum::none : kind, GlobalPersistanceData::Instance().getVFXType(),
                       GlobalPersistanceData::CurrentGameMode);
        // Without a ViewAsset the entity never matches CreatShellExplosionPrefabSystem's trigger,
        // which would otherwise retire it, so it is marked for destruction here.
        if (name.empty()) {
            explosion->isDestroy(true);
            continue;
        }
        // Together with ShellExplosion and Position this completes the set that triggers
        // CreatShellExplosionPrefabSystem.
        explosion->AddViewAsset(name);
    }
}

CreatShellExplosionPrefabSystem::CreatShellExplosionPrefabSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::ShellExplosion(), GameMatcher::ViewAsset(),
                                                          GameMatcher::Position()})) {
    // The explosions of this match's quality and mode are read now, not at the first one of each
    // kind in the middle of the fight; a template that is not there is still reported when asked for.
    // A bare world without an engine has no settings to read.
    if (!core::Engine::HasCurrent()) return;
    for (ShellTypeEnum kind : {ShellTypeEnum::DaoDan, ShellTypeEnum::PaoDan, ShellTypeEnum::SanDan}) {
        const std::string& name = CreatShellExplosionEntitySystem::EffectName(
            kind, GlobalPersistanceData::Instance().getVFXType(), GlobalPersistanceData::CurrentGameMode);
        // The asset is looked for first so that a missing one raises no report at start-up.
        // Template is called only to fill loaded_; its result is dropped.
        if (!name.empty() && core::FindAsset(core::Str("resources/", name, ".json"))) (void)Template(name);
    }
}

bool CreatShellExplosionPrefabSystem::Filter(GameEntity* entity) {
    return entity->isShellExplosion() && entity->hasViewAsset() && entity->hasPosition();
}

// Looks the name up in loaded_ and reloads the entry in place when it was loaded under another
// mode. A failed first load is stored as null too, so a missing template is reported once and not
// again at each explosion.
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
        // Destroy is only a flag at this point, so the asset name and position can still be read
        // below. It is set whether or not a collector exists, so the request is dropped rather
        // than left waiting.
        explosion->isDestroy(true);
        record_.setCFXObject(explosion->viewAsset().assetName, explosion->position().position, kWeight,
                             Template(explosion->viewAsset().assetName));
        // The collector keeps a copy, so every explosion plays where it was asked for.
        if (CFXListCtrl* list = CFXListCtrl::instance.Get()) list->addCFX(record_);
    }
}
