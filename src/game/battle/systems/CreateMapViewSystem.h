// Place 7: CreateMapViewSystem, the map entity's scene object.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

namespace core {
class GameObject;
}

// For each new map entity (Map + Num): layout 4 is built into its scene, so its view is the scene
// object carrying the navigation surface; any other layout gets a new instance of the template
// the loading page requested (GlobalPersistanceData::mapResQueest), whose navigation mesh is built
// at once. View and entity are linked. A missing or unfinished request, or a scene without its
// map object, is reported and leaves the entity without a view.
class CreateMapViewSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    static constexpr int kSceneLayout = 4;  ///< the layout that is part of its scene

    explicit CreateMapViewSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    static core::GameObject* SceneMap();
    static core::GameObject* NewMap(int num);
};
