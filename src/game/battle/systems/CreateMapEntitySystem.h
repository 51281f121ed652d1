// Place 6: CreateMapEntitySystem, the match's map request made into the map entity.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// For each map request (NextMap + Num): every map entity there is gets Destroy (its view goes
// with it in the cleanup), a new map entity (Map + Num) is made, MyInfoData::num becomes the
// layout, and the pick-up pacers are told to make their first placement on the new map.
class CreateMapEntitySystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit CreateMapEntitySystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    void EnterNewMap();

    GameContext& game_;
    InputContext& input_;
    ecs::Group* maps_;
};
