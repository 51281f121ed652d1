// Shell views: one pooled template copy per new shell, linked to its entity.
#include "game/battle/systems/CreateShellSystem.h"

#include "game/battle/views/ShellCtrl.h"
#include "game/ecs/EntityLink.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/pool/Pool.h"

// Gives each new shell a visible copy of its template from the pool "p". The names listed here are
// loaded into shells_ by the constructor, and Execute finds a shell's template there through
// FindShell, so nothing is loaded during a match. A spawned view is linked and then booked for its
// timed return; a shell that gets no view is marked Destroy in the same pass.
const std::vector<std::string>& CreateShellSystem::ShellNames() {
    static const std::vector<std::string> names = {"PaoDanShell", "PaoDanShell_2", "TD_paodan",
                                                   "DaoDanShell", "DaoDanShell_2", "TD_daodan",
                                                   "SanDanShell", "SanDanShell_2", "TD_sandan"};
    return names;
}

CreateShellSystem::CreateShellSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(),
                     GameMatcher::AllOf({GameMatcher::Shell(), GameMatcher::ID(), GameMatcher::ViewAsset()})) {
    for (const std::string& name : ShellNames()) {
        auto asset = core::Resources::Load<core::TemplateAsset>(name);
        if (!asset) core::ErrorChannel::Report(core::Str("CreateShellSystem: no template \"", name, "\""));
        // A failed load is stored as null, so FindShell answers the same for it as for an unlisted
        // name.
        shells_[name] = asset;
    }
}

std::shared_ptr<const core::TemplateAsset> CreateShellSystem::FindShell(const std::string& name) const {
    auto it = shells_.find(name);
    return it == shells_.end() ? nullptr : it->second;
}

bool CreateShellSystem::Filter(GameEntity* entity) {
    return entity->isShell() && entity->hasViewAsset();
}

void CreateShellSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* shell : entities) {
        // A second view would compete with the first for the link, and a shell already ending
        // needs none.
        if (shell->hasViewObject() || shell->isDestroy()) continue;
        const std::string& name = shell->viewAsset().assetName;
        auto asset = FindShell(name);
        core::Transform* view = nullptr;
        // The checks run before Position and Rotation are read. Whichever one fails, view stays
        // null and the branch below ends the shell.
        if (asset && pool::PoolManager::HasCurrent() && shell->hasPosition() && shell->hasRotation())
            view = pool::Pools("p").Spawn(asset, shell->position().position, shell->rotation().rotation);
        if (view == nullptr) {
            // A shell nobody can see would fly nowhere until the match ends: it ends now,
            // and with no view it leaves neither a hit nor an explosion.
            core::ErrorChannel::Report(core::Str("找不到对应的子弹:", name));
            shell->isDestroy(true);
            continue;
        }
        EntityLinkExtension::LinkEntity(view->gameObject(), shell);
        pool::Pools("p").Despawn(view, ShellCtrl::kViewSeconds + kPoolSpareSeconds);
    }
}
