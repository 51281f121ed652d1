// The object pool: named pools that hand out copies of templates (or of
// prefab objects) and take them back for reuse instead of destroying them.
//
//   pool::PoolManager pools;                       // once, beside the engine
//   core::Transform* v = pool::Pools("p").Spawn("PaoDanShell", pos, rot);
//   pool::Pools("p").Despawn(v, 2.0f);             // back in 2 s unless returned or re-spawned first
//
// A despawned object is deactivated (its disable hooks run) and parked under
// the pool's own inactive object; spawning one again moves it out, places it
// and activates it (enable hooks). The pool's object lives in the scene that
// was active when the pool was first used and goes with it; objects destroyed
// behind the pool's back are simply forgotten.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Template.h"

namespace pool {

class Pool;

// Behaviours implement this to hear when the pool hands their object out or
// takes it back. OnSpawned runs after the enable hooks; OnDespawned before the
// disable hooks.
class IPoolable {
public:
    virtual ~IPoolable() = default;
    virtual void OnSpawned(Pool& /*pool*/) {}
    virtual void OnDespawned(Pool& /*pool*/) {}
};

class Pool {
public:
    explicit Pool(std::string name, core::Engine& engine);
    Pool(const Pool&) = delete;
    Pool& operator=(const Pool&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }

    // A copy of the template at resource path `path` ("resources/<path>.json"), reused when
    // one is parked. Null, with an error line, when the template cannot be loaded.
    core::Transform* Spawn(std::string_view path, core::Vector3 position, core::Quaternion rotation,
                           core::Transform* parent = nullptr);
    core::Transform* Spawn(const std::shared_ptr<const core::TemplateAsset>& asset, core::Vector3 position,
                           core::Quaternion rotation, core::Transform* parent = nullptr);
    // A copy of a scene object used as a prefab.
    core::Transform* Spawn(const core::GameObject& prefab, core::Vector3 position, core::Quaternion rotation,
                           core::Transform* parent = nullptr);

    // Takes the object back now. Objects already parked or destroyed are ignored;
    // objects this pool never spawned are refused with an error line.
    void Despawn(core::GameObject* object);
    void Despawn(core::Transform* object) { Despawn(object ? object->gameObject() : nullptr); }
    // Takes it back after `seconds` of game time, unless it was taken back or
    // spawned again meanwhile. 0 or less: now.
    void Despawn(core::GameObject* object, float seconds);
    void Despawn(core::Transform* object, float seconds) { Despawn(object ? object->gameObject() : nullptr, seconds); }
    // Every object out of this pool, in the order they were first made.
    void DespawnAll();

    [[nodiscard]] bool IsSpawned(const core::GameObject* object) const;
    [[nodiscard]] bool IsSpawned(const core::Transform* object) const {
        return object && IsSpawned(object->gameObject());
    }

    // The template Spawn(path) copies, loaded once per path (a load of its own, apart from
    // core::Resources); null, with an error line once, when it cannot be loaded.
    std::shared_ptr<const core::TemplateAsset> Template(std::string_view path) { return LoadTemplate(path); }

    // Makes parked copies ahead of need, until `count` copies exist; returns how many it made.
    int Prewarm(std::string_view path, int count);
    int Prewarm(const std::shared_ptr<const core::TemplateAsset>& asset, int count);

    // Destroys parked copies, those next in line for reuse last, until no template has more than
    // `keep(template)` copies; copies of prefabs are all let go. Spawned copies stay. The pool
    // forgets them at once, so a Prewarm straight after counts right. Returns how many went.
    int Trim(const std::function<int(const core::TemplateAsset&)>& keep);

    [[nodiscard]] size_t spawnedCount() const;
    [[nodiscard]] size_t parkedCount() const;
    // The pool's own object, made on first need.
    [[nodiscard]] core::Transform* group();

    // Runs the delayed despawns that are due; the pool manager calls it once per frame.
    void Tick();

private:
    struct Source {
        std::shared_ptr<const core::TemplateAsset> asset;  ///< kept alive while copies exist
        core::Ref<core::GameObject> prefab;
        std::string label;             ///< for error lines
        std::vector<uint64_t> parked;  ///< instance numbers, last parked first out
        size_t copies = 0;
    };
    struct Instance {
        core::Ref<core::GameObject> object;
        Source* source = nullptr;
        bool spawned = false;
        uint64_t spawnSerial = 0;  ///< changes at every spawn and despawn
        uint64_t objectId = 0;     ///< the object's instance id
    };
    struct Pending {
        uint64_t number;
        uint64_t spawnSerial;
        double due;
    };

    std::shared_ptr<const core::TemplateAsset> LoadTemplate(std::string_view path);
    Source& SourceFor(const core::TemplateAsset* asset);
    Source& SourceFor(const core::GameObject& prefab);
    core::Transform* SpawnFrom(Source& source, core::Vector3 position, core::Quaternion rotation,
                               core::Transform* parent);
    Instance* Find(const core::GameObject* object);
    const Instance* Find(const core::GameObject* object) const;
    void Forget(uint64_t number);
    void CallHooks(core::GameObject& go, bool spawned);
    void ForgetDestroyed();

    std::string name_;
    core::Engine& engine_;
    core::Ref<core::GameObject> group_;
    std::map<const core::TemplateAsset*, std::unique_ptr<Source>> assetSources_;
    std::map<uint64_t, std::unique_ptr<Source>> prefabSources_;  ///< by the prefab's instance id
    std::unordered_map<std::string, std::shared_ptr<const core::TemplateAsset>> templates_;
    std::unordered_map<std::string, bool> reportedMissing_;
    std::map<uint64_t, Instance> instances_;             ///< by instance number: creation order
    std::unordered_map<uint64_t, uint64_t> byObjectId_;  ///< object instance id to instance number
    std::vector<Pending> pending_;
    std::vector<Pending> due_;             ///< scratch for Tick
    std::vector<IPoolable*> hookScratch_;  ///< scratch for CallHooks when not nested
    int hookDepth_ = 0;
    uint64_t nextNumber_ = 1;
    uint64_t nextSerial_ = 1;
};

// The module object: owns the pools by name and runs their delayed despawns in
// the routine phase.
class PoolManager {
public:
    explicit PoolManager(core::Engine& engine = core::Engine::Current());
    ~PoolManager();
    PoolManager(const PoolManager&) = delete;
    PoolManager& operator=(const PoolManager&) = delete;

    [[nodiscard]] static PoolManager& Current();
    [[nodiscard]] static bool HasCurrent();

    // The pool of that name, made on first use.
    Pool& Get(std::string_view name);
    [[nodiscard]] bool Has(std::string_view name) const;

    void Tick();

private:
    core::Engine& engine_;
    core::Engine::HandlerId handler_ = 0;
    std::map<std::string, std::unique_ptr<Pool>, std::less<>> pools_;
    PoolManager* previous_ = nullptr;
};

// The current manager's pool of that name.
Pool& Pools(std::string_view name);

}  // namespace pool
