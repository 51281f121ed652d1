// The grass-patch id registry and its watch on the scene its patches live in.
#include "game/battle/views/GrassObject.h"

#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"

namespace {

// Lives in the scene of the reserved ids; when the scene goes, the ids go with it.
class GrassIdSceneWatch : public core::Behaviour {
public:
    void OnDestroy() override { GrassObject::Instance().Clear(); }
};

}  // namespace

std::optional<int> GrassObject::getGrassID() {
    if (ReservedCount() >= kIdCount) return std::nullopt;
    core::Random& random = core::SimulationRandom();
    int id = random.Range(kMinID, kMaxID + 1);
    if (IsReserved(id)) {
        // The second draw picks among the free ids alone, so the search is bounded and the
        // result is as uniform over the free ids as redrawing until one is free.
        int nth = random.Range(0, kIdCount - ReservedCount());
        for (id = kMinID; id <= kMaxID; ++id) {
            if (IsReserved(id)) continue;
            if (nth-- == 0) break;
        }
    }
    grassIdDic[id] = id;
    WatchScene();
    return id;
}

void GrassObject::removeGrassID(int id) {
    grassIdDic.erase(id);
}

void GrassObject::WatchScene() {
    // With no engine (the battle systems run bare in tests) there is no scene for the ids to
    // outlive: they stay until released or cleared.
    if (watch_ || !core::Engine::HasCurrent()) return;
    core::GameObject* go = core::GameObject::Create("GrassObject");
    go->AddComponent<GrassIdSceneWatch>();
    watch_ = go;
}
