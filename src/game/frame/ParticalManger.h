// Particle objects linked to tank entities, and the four screen bursts played
// without the object pool.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "game/frame/Singleton.h"
#include "platform/core/Math.h"
#include "platform/ecs/Entity.h"

class GameEntity;
namespace render {
class ParticleSystem;
}

class ParticalManger : public MonoSingleton<ParticalManger> {
public:
    // Stores or replaces the particle object linked to the entity.
    void SetLink(GameEntity* entity, core::GameObject* partical);
    // The linked object, or null. A link whose entity was destroyed (or its slot
    // reused), whose object was destroyed, or whose object went back to the pool
    // since it was linked is dropped: a recycled view never serves its former owner.
    [[nodiscard]] core::GameObject* GetPartical(GameEntity* entity);
    [[nodiscard]] size_t LinkCount();

    // 0 coins, 1 gems, 2 upgrade, 3 small upgrade (half size); others do nothing.
    void PlayParticalNoPool(int typeId, core::Transform* root, const std::vector<core::Vector3>& pos = {});
    // Instantiates the template at `path` under `root` (top level when null), local
    // scale 1, at pos[0] or the origin; the particle system on it, or null.
    render::ParticleSystem* CreatPartical(const std::string& path, core::Transform* root,
                                          const std::vector<core::Vector3>& pos = {});

    core::Ref<render::ParticleSystem> coinSys, gemSys, upSkillSys, upSkillSys1;
    core::Ref<core::GameObject> obj;  ///< the object created last

private:
    friend class ParticalLinkWatch;
    struct Link {
        ecs::EntityHandle<ecs::Entity> entity;
        core::Ref<core::GameObject> partical;
        uint64_t despawns = 0;  ///< the object's pool returns when linked
    };
    // The entity or the object is gone, or the object went back to the pool since linked.
    [[nodiscard]] static bool Stale(const Link& link);
    void Sweep();
    std::unordered_map<const GameEntity*, Link> particalDic;
};
