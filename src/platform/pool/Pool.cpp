// Named object pools.
#include "platform/pool/Pool.h"

#include <algorithm>
#include <stdexcept>

#include "platform/core/Log.h"
#include "platform/core/Transform.h"

namespace pool {

// Hands out copies of templates and prefabs and takes them back for reuse. Spawn finds the Source
// of its template or prefab, then revives a parked copy or instantiates one; Despawn runs the
// hooks, deactivates the copy and parks it under an inactive group. Copies are known by a running
// number in instances_, and byObjectId_ leads from an object's id to that number, so both maps
// must change together. Each spawn and despawn draws a fresh serial, which lets Tick drop delayed
// despawns that are out of date. PoolManager keeps pools by name and ticks them in the engine's
// Routines phase.
Pool::Pool(std::string name, core::Engine& engine) : name_(std::move(name)), engine_(engine) {}

// Made on first need, and made anew when the previous group object is gone.
core::Transform* Pool::group() {
    if (core::GameObject* g = group_.Get()) return g->transform();
    core::GameObject* g = core::GameObject::Create(name_);
    g->SetActive(false);  // parked copies are inactive in the hierarchy: no hooks run there
    group_.Reset(g);
    return g->transform();
}

std::shared_ptr<const core::TemplateAsset> Pool::LoadTemplate(std::string_view path) {
    std::string key(path);
    if (auto it = templates_.find(key); it != templates_.end()) return it->second;
    // A path that failed once is not tried again by this pool, so a template that turns up later
    // under that path stays unavailable here.
    if (reportedMissing_.count(key)) return nullptr;
    std::string error;
    std::shared_ptr<const core::TemplateAsset> asset = core::TemplateAsset::Load(path, error);
    if (!asset) {
        // Once per path: a missing view is asked for every frame.
        core::ErrorChannel::Report(core::Str("pool \"", name_, "\": cannot spawn \"", key, "\": ", error));
        reportedMissing_[key] = true;
        return nullptr;
    }
    templates_[key] = asset;
    return asset;
}

Pool::Source& Pool::SourceFor(const core::TemplateAsset* asset) {
    auto& slot = assetSources_[asset];  // the source keeps the asset, so its address stays unique
    // Held by pointer so a Source keeps its address while the map grows; every Instance points
    // back at its own.
    if (!slot) slot = std::make_unique<Source>();
    return *slot;
}

Pool::Source& Pool::SourceFor(const core::GameObject& prefab) {
    auto& slot = prefabSources_[prefab.InstanceId()];
    if (!slot) slot = std::make_unique<Source>();
    return *slot;
}

core::Transform* Pool::Spawn(std::string_view path, core::Vector3 position, core::Quaternion rotation,
                             core::Transform* parent) {
    auto asset = LoadTemplate(path);
    if (!asset) return nullptr;
    return Spawn(asset, position, rotation, parent);
}

core::Transform* Pool::Spawn(const std::shared_ptr<const core::TemplateAsset>& asset, core::Vector3 position,
                             core::Quaternion rotation, core::Transform* parent) {
    if (!asset) {
        core::ErrorChannel::Report(core::Str("pool \"", name_, "\": spawn of a missing template"));
        return nullptr;
    }
    Source& source = SourceFor(asset.get());
    // First use of this template: the source takes shared ownership of it, and the label falls
    // back to the root's name for a template without a path.
    if (!source.asset) {
        source.asset = asset;
        source.label = asset->path().empty() ? asset->root().name : asset->path();
    }
    return SpawnFrom(source, position, rotation, parent);
}

core::Transform* Pool::Spawn(const core::GameObject& prefab, core::Vector3 position, core::Quaternion rotation,
                             core::Transform* parent) {
    Source& source = SourceFor(prefab);
    if (!source.prefab) {
        // The const is cast away only to fill the reference; SpawnFrom reads the prefab back as
        // const. It reads null once the prefab is destroyed, yet parked copies can still be handed
        // out.
        source.prefab.Reset(const_cast<core::GameObject*>(&prefab));
        source.label = prefab.name();
    }
    return SpawnFrom(source, position, rotation, parent);
}

core::Transform* Pool::SpawnFrom(Source& source, core::Vector3 position, core::Quaternion rotation,
                                 core::Transform* parent) {
    // Reuse the most recently parked copy that still exists.
    while (!source.parked.empty()) {
        uint64_t number = source.parked.back();
        source.parked.pop_back();
        auto it = instances_.find(number);
        // Forget leaves numbers behind in the parked lists, so one without a record is simply
        // skipped. Numbers only count up, so a leftover cannot name a newer copy.
        if (it == instances_.end()) continue;
        Instance& inst = it->second;
        core::GameObject* go = inst.object.Get();
        if (!go || go->DestroyRequested()) {
            Forget(number);
            continue;
        }
        // Marked before activation, so an enable hook already sees the copy as spawned. The new
        // serial also voids delayed despawns left from its earlier use.
        inst.spawned = true;
        inst.spawnSerial = nextSerial_++;
        core::Transform* t = go->transform();
        // Parent, position and rotation are set while the copy is still inactive, so its enable
        // hooks find it in place.
        t->SetParent(parent, false);
        t->SetPosition(position);
        t->SetRotation(rotation);
        go->SetActive(true);  // enable hooks (and creation hooks of a pre-warmed copy)
        if (!go->Alive() || !inst.object) return nullptr;
        CallHooks(*go, true);
        return inst.object ? t : nullptr;
    }

    core::GameObject* go = nullptr;
    if (source.asset) {
        go = core::Instantiate(*source.asset, position, rotation, parent);
    } else if (const core::GameObject* prefab = source.prefab.Get()) {
        go = core::Instantiate(*prefab, position, rotation, parent);
    } else {
        core::ErrorChannel::Report(
            core::Str("pool \"", name_, "\": cannot spawn \"", source.label, "\": its prefab has been destroyed"));
        return nullptr;
    }
    if (!go) return nullptr;
    // Recorded before OnSpawned runs, so a hook that despawns its own object finds it in the pool.
    uint64_t number = nextNumber_++;
    Instance& inst = instances_[number];
    inst.object.Reset(go);
    inst.source = &source;
    inst.spawned = true;
    inst.spawnSerial = nextSerial_++;
    inst.objectId = go->InstanceId();
    byObjectId_[inst.objectId] = number;
    ++source.copies;
    CallHooks(*go, true);
    return inst.object ? go->transform() : nullptr;
}

int Pool::Prewarm(std::string_view path, int count) {
    auto asset = LoadTemplate(path);
    return asset ? Prewarm(asset, count) : 0;
}

// Tops the source up to count copies in total, spawned ones included: with 3 existing and a count
// of 5 it makes 2 and returns 2.
int Pool::Prewarm(const std::shared_ptr<const core::TemplateAsset>& asset, int count) {
    if (!asset) return 0;
    Source& source = SourceFor(asset.get());
    if (!source.asset) {
        source.asset = asset;
        source.label = asset->path().empty() ? asset->root().name : asset->path();
    }
    ForgetDestroyed();  // a scene gone this frame took its copies before the pool's tick saw it
    int made = 0;
    while (static_cast<int>(source.copies) < count) {
        // Built under the inactive group, so no hook runs until it is first spawned.
        core::GameObject* go = core::Instantiate(*asset, group());
        if (!go) break;
        // Inactive in its own right too, so that leaving the group on its first spawn does not
        // wake it before it is placed.
        go->SetActive(false);
        uint64_t number = nextNumber_++;
        Instance& inst = instances_[number];
        inst.object.Reset(go);
        inst.source = &source;
        inst.objectId = go->InstanceId();
        byObjectId_[inst.objectId] = number;
        // Spawning takes from the back: numbers 4, 5 and 6 put into an empty list leave 6, 5, 4,
        // so 4 goes out first.
        source.parked.insert(source.parked.begin(), number);  // used after the ones parked earlier
        ++source.copies;
        ++made;
    }
    return made;
}

// Destroys parked copies until each source is down to its limit and returns how many went. Spawned
// copies count towards the limit but are left alone: of 5 copies with 3 spawned and a limit of 2,
// both parked ones go and 3 remain.
int Pool::Trim(const std::function<int(const core::TemplateAsset&)>& keep) {
    ForgetDestroyed();
    int gone = 0;
    const auto trim = [&](Source& source, size_t limit) {
        while (source.copies > limit && !source.parked.empty()) {
            const uint64_t number = source.parked.front();  // the front is used last
            source.parked.erase(source.parked.begin());
            auto it = instances_.find(number);
            if (it == instances_.end()) continue;
            core::GameObject* go = it->second.object.Get();
            // The object is read out first, since Forget erases the record. Forgetting also lowers
            // copies, which is what ends the loop.
            Forget(number);
            if (!go || go->DestroyRequested()) continue;
            core::Destroy(go);
            ++gone;
        }
    };
    // A negative answer from keep becomes 0; cast to size_t as it is, -1 would turn into a huge
    // limit and nothing would be trimmed.
    for (auto& [asset, source] : assetSources_)
        trim(*source, source->asset ? static_cast<size_t>(std::max(0, keep(*source->asset))) : 0);
    // The keep function judges templates only, so prefab sources lose all their parked copies.
    for (auto& [id, source] : prefabSources_) trim(*source, 0);
    return gone;
}

Pool::Instance* Pool::Find(const core::GameObject* object) {
    if (!object) return nullptr;
    auto it = byObjectId_.find(object->InstanceId());
    if (it == byObjectId_.end()) return nullptr;
    auto inst = instances_.find(it->second);
    return inst == instances_.end() ? nullptr : &inst->second;
}

const Pool::Instance* Pool::Find(const core::GameObject* object) const {
    return const_cast<Pool*>(this)->Find(object);
}

// Drops the record, its id entry and its share of the source's count; an unknown number does
// nothing. The object itself is not touched, and the number may linger in the parked list.
void Pool::Forget(uint64_t number) {
    auto it = instances_.find(number);
    if (it == instances_.end()) return;
    if (it->second.source && it->second.source->copies > 0) --it->second.source->copies;
    byObjectId_.erase(it->second.objectId);
    instances_.erase(it);
}

void Pool::CallHooks(core::GameObject& go, bool spawned) {
    // The scratch list spares an allocation per spawn; a hook that spawns gets a list of its own.
    std::vector<IPoolable*> nested;
    // With one shared list, the clear below would wipe the hooks an outer call is still walking
    // through.
    std::vector<IPoolable*>& hooks = hookDepth_ == 0 ? hookScratch_ : nested;
    hooks.clear();
    go.GetComponentsInChildren(hooks);
    ++hookDepth_;
    for (size_t i = 0; i < hooks.size(); ++i) {
        IPoolable* h = hooks[i];
        auto* component = dynamic_cast<core::Component*>(h);
        core::Ref<core::Component> alive(component);
        if (component && !alive) continue;  // destroyed by an earlier hook
        engine_.Guard(component, spawned ? "OnSpawned" : "OnDespawned", [&] {
            if (spawned)
                h->OnSpawned(*this);
            else
                h->OnDespawned(*this);
        });
    }
    --hookDepth_;
    // Leaves no component pointers in the scratch list between calls while its capacity stays for
    // the next one.
    hooks.clear();
}

// Null and dead objects are ignored silently, while a living object this pool does not know is
// reported and left alone.
void Pool::Despawn(core::GameObject* object) {
    if (!object || !object->Alive()) return;
    Instance* inst = Find(object);
    if (!inst || inst->object.Get() != object) {
        core::ErrorChannel::Report(
            core::Str("pool \"", name_, "\": \"", object->name(), "\" was not spawned by this pool; left as it is"));
        return;
    }
    if (!inst->spawned) return;  // already back (an early return beat a delayed one)
    // Cleared before the hooks run, so an OnDespawned that despawns the same object again returns
    // at the check above.
    inst->spawned = false;
    inst->spawnSerial = nextSerial_++;
    // Number and source are copied out because hooks may change the maps; from here on the record
    // is looked up again rather than reached through inst.
    const uint64_t number = byObjectId_[object->InstanceId()];
    Source* source = inst->source;
    CallHooks(*object, false);
    // A copy its hooks destroyed is not parked; its record goes at the next ForgetDestroyed.
    if (!object->Alive() || object->DestroyRequested()) return;
    object->SetActive(false);
    if (!object->Alive()) return;
    object->transform()->SetParent(group(), false);
    // Hooks may have spawned it again or destroyed it meanwhile.
    if (Instance* again = Find(object); again && !again->spawned) source->parked.push_back(number);
}

// A delay of zero or less despawns at once. Otherwise the object stays spawned until a Tick at or
// after the due time, measured in engine time.
void Pool::Despawn(core::GameObject* object, float seconds) {
    if (seconds <= 0) {
        Despawn(object);
        return;
    }
    if (!object || !object->Alive()) return;
    Instance* inst = Find(object);
    if (!inst || inst->object.Get() != object) {
        core::ErrorChannel::Report(
            core::Str("pool \"", name_, "\": \"", object->name(), "\" was not spawned by this pool; left as it is"));
        return;
    }
    if (!inst->spawned) return;
    // The serial ties the request to this one use. Say it is 7: returned early the copy gets 8,
    // spawned again 9, and the old request, still holding 7, no longer cuts the new use short.
    pending_.push_back({byObjectId_[object->InstanceId()], inst->spawnSerial, engine_.time() + seconds});
}

// Gathers the objects first, because despawn hooks may add or remove instances during the walk.
// Copies spawned by those hooks are not in the list and stay out.
void Pool::DespawnAll() {
    std::vector<core::GameObject*> out;
    for (auto& [number, inst] : instances_)
        if (inst.spawned)
            if (core::GameObject* go = inst.object.Get()) out.push_back(go);
    for (core::GameObject* go : out) {
        core::Ref<core::GameObject> alive(go);
        if (alive) Despawn(go);
    }
}

bool Pool::IsSpawned(const core::GameObject* object) const {
    if (!object || !object->Alive()) return false;
    const Instance* inst = Find(object);
    return inst && inst->spawned && inst->object.Get() == object;
}

size_t Pool::spawnedCount() const {
    size_t n = 0;
    for (const auto& [number, inst] : instances_) n += inst.spawned && inst.object;
    return n;
}

// Goes by the flag and not the parked lists, so a copy whose OnDespawned hooks are still running
// already counts.
size_t Pool::parkedCount() const {
    size_t n = 0;
    for (const auto& [number, inst] : instances_) n += !inst.spawned && inst.object;
    return n;
}

void Pool::Tick() {
    if (!pending_.empty()) {
        const double now = engine_.time();
        // Due ones first taken out: a despawn hook may schedule more.
        due_.clear();
        std::erase_if(pending_, [&](const Pending& p) {
            if (p.due > now) return false;
            due_.push_back(p);
            return true;
        });
        // Earliest first; equal times by instance number, a total order.
        std::sort(due_.begin(), due_.end(), [](const Pending& a, const Pending& b) {
            return a.due != b.due ? a.due < b.due : a.number < b.number;
        });
        for (const Pending& p : due_) {
            auto it = instances_.find(p.number);
            // Checked per entry and not when collected, since an earlier despawn in this loop may
            // have returned, respawned or destroyed a later one.
            if (it == instances_.end() || !it->second.spawned || it->second.spawnSerial != p.spawnSerial) continue;
            if (core::GameObject* go = it->second.object.Get()) Despawn(go);
        }
    }
    ForgetDestroyed();
}

void Pool::ForgetDestroyed() {
    // Copies destroyed behind the pool's back (with their scene, say) are no copies any more.
    std::vector<uint64_t> dead;
    // Numbers are collected first because Forget erases from the map being walked.
    for (const auto& [number, inst] : instances_)
        if (!inst.object) dead.push_back(number);
    for (uint64_t number : dead) Forget(number);
}

// ---------------------------------------------------------------- manager

namespace {
PoolManager* current = nullptr;
}

// Managers stack: the newest becomes current and remembers the one before it, so they should be
// destroyed in reverse order of creation.
PoolManager::PoolManager(core::Engine& engine) : engine_(engine), previous_(current) {
    // Beside the delayed invocations, before the rx timers.
    handler_ = engine_.AddPhaseHandler(
        core::Phase::Routines, "pool despawns", [this] { Tick(); }, 50);
    current = this;
}

PoolManager::~PoolManager() {
    // The handler captures this manager and must not outlive it. The engine is touched only while
    // it is still the current one, as engine_ may otherwise refer to one already gone.
    if (core::Engine::HasCurrent() && &core::Engine::Current() == &engine_) engine_.RemovePhaseHandler(handler_);
    if (current == this) current = previous_;
}

// Needs a manager to exist; ask HasCurrent first, as Pools does.
PoolManager& PoolManager::Current() {
    return *current;
}
bool PoolManager::HasCurrent() {
    return current != nullptr;
}

// Asking for an unknown name creates its pool, whereas Has only looks. The pool is held by
// pointer, so the returned reference outlasts later additions.
Pool& PoolManager::Get(std::string_view name) {
    auto it = pools_.find(name);
    if (it != pools_.end()) return *it->second;
    auto& slot = pools_[std::string(name)];
    slot = std::make_unique<Pool>(std::string(name), engine_);
    return *slot;
}

bool PoolManager::Has(std::string_view name) const {
    return pools_.find(name) != pools_.end();
}

void PoolManager::Tick() {
    for (auto& [name, p] : pools_) p->Tick();
}

// Throws std::logic_error with no manager running, rather than dereferencing a null one.
Pool& Pools(std::string_view name) {
    if (!PoolManager::HasCurrent()) throw std::logic_error("pool: no pool manager is running");
    return PoolManager::Current().Get(name);
}

}  // namespace pool
