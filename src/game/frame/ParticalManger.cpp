// Linked particle objects and screen bursts.
#include "game/frame/ParticalManger.h"

#include "game/ecs/generated/GameEntity.h"
#include "game/frame/PathManager.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/pool/Pool.h"
#include "platform/render/Drawable.h"

// Counts the pool returns of a linked particle object, so a link can tell that
// its object has been recycled since.
class ParticalLinkWatch : public core::Behaviour, public pool::IPoolable {
public:
    // Never reset, since links compare it with the value they stored.
    uint64_t despawns = 0;
    void OnDespawned(pool::Pool&) override { ++despawns; }
};

namespace {
uint64_t Despawns(core::GameObject* go) {
    auto* watch = go->GetComponent<ParticalLinkWatch>();
    // An object without a watch counts as 0 returns, the same as one whose watch was just added.
    return watch ? watch->despawns : 0;
}
}  // namespace

bool ParticalManger::Stale(const Link& link) {
    core::GameObject* go = link.partical.Get();
    // With a link stored at 2 returns, the next return makes the count 3, and 3 != 2 marks the
    // link stale even though the object still exists.
    return !link.entity.Get() || !go || Despawns(go) != link.despawns;
}

void ParticalManger::SetLink(GameEntity* entity, core::GameObject* partical) {
    if (!entity) return;
    // Dropping dead links on each store keeps the map from growing with entities that were never
    // asked for again.
    Sweep();
    Link link;
    link.entity = ecs::EntityHandle<ecs::Entity>(entity);
    link.partical = partical;
    if (partical) {
        // The watch stays on the object and is shared by later links, so it is added once. It must
        // be there before the count is read.
        if (!partical->GetComponent<ParticalLinkWatch>()) partical->AddComponent<ParticalLinkWatch>();
        link.despawns = Despawns(partical);
    }
    // A null object is stored as well, which replaces the old link; it counts as stale and goes at
    // the next lookup or sweep.
    particalDic[entity] = link;
}

core::GameObject* ParticalManger::GetPartical(GameEntity* entity) {
    // The pointer serves as a key and is not dereferenced. Memory reused by another entity can
    // match an old key, which is why the handle in the link is tested next.
    auto it = particalDic.find(entity);
    if (it == particalDic.end()) return nullptr;
    if (Stale(it->second)) {
        particalDic.erase(it);
        return nullptr;
    }
    return it->second.partical.Get();
}

size_t ParticalManger::LinkCount() {
    Sweep();
    return particalDic.size();
}

void ParticalManger::Sweep() {
    std::erase_if(particalDic, [](const auto& entry) { return Stale(entry.second); });
}

render::ParticleSystem* ParticalManger::CreatPartical(const std::string& path, core::Transform* root,
                                                      const std::vector<core::Vector3>& pos) {
    auto asset = core::Resources::Load<core::TemplateAsset>(path);
    if (!asset) return nullptr;
    core::GameObject* go = core::Instantiate(*asset, root);
    obj = go;
    go->transform()->SetLocalScale(core::Vector3::One());
    go->transform()->SetLocalPosition(pos.empty() ? core::Vector3() : pos[0]);
    return go->GetComponent<render::ParticleSystem>();
}

void ParticalManger::PlayParticalNoPool(int typeId, core::Transform* root, const std::vector<core::Vector3>& pos) {
    // Each type keeps one system that is moved and replayed, so a second burst of a type takes
    // over the first one's object.
    core::Ref<render::ParticleSystem>* cached = nullptr;
    const std::string* path = nullptr;
    switch (typeId) {
        case 0:
            cached = &coinSys, path = &PathManager::uicoin;
            break;
        case 1:
            cached = &gemSys, path = &PathManager::uigem;
            break;
        case 2:
            cached = &upSkillSys, path = &PathManager::upskill;
            break;
        case 3:
            cached = &upSkillSys1, path = &PathManager::upskill_1;
            break;
        default:
            return;
    }
    // Empty on first use and again once the system was destroyed, for instance along with its
    // parent; both cases create a new one.
    render::ParticleSystem* system = cached->Get();
    if (!system) {
        system = CreatPartical(*path, root, pos);
        *cached = system;
        // A failed creation leaves the cache empty, so the next call tries again.
        if (!system) return;
    } else {
        system->transform()->SetParent(root, false);
    }
    // Repeated for a new system as well, because the particle system's transform is the one that
    // is moved on replay.
    system->transform()->SetLocalPosition(pos.empty() ? core::Vector3() : pos[0]);
    if (typeId == 3) system->transform()->SetLocalScale(core::Vector3(0.5f, 0.5f, 0.5f));
    system->Play();
}
