// Places 60 and 61: ElasticSystem and ThroughSystem keep rebounding and piercing exclusive;
// the ability granted last wins.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// A tank that gains Elastic true while it pierces loses piercing (Through replaced with false).
class ElasticSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit ElasticSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;
};

// A tank that gains Through true while it rebounds loses rebounding (Elastic replaced with
// false). Both granted in one pass: ElasticSystem runs first, so piercing is dropped before
// this place sees it.
class ThroughSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit ThroughSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;
};
