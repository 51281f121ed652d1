// Places 93 to 95: the Destroy and InputDestroy flags carried out (views released, entities destroyed).
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// Place 93: a flagged entity's view goes. A grass patch frees its bush id; a pooled view goes
// back to the pool "p"; any other view is destroyed, a computer tank's target marker with it
// (its Score set to 0). A shell explosion's own view is left to the explosion.
class CleanViewObjectSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit CleanViewObjectSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;
};

// Place 94: the flagged game entities destroyed, the last handled first.
class CleanGameEntitySystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit CleanGameEntitySystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;
};

// Place 95: the input entities flagged InputDestroy destroyed, the last handled first.
class CleanInputEntitySystem : public ecs::ReactiveSystem<InputEntity> {
public:
    explicit CleanInputEntitySystem(Contexts& contexts);

protected:
    bool Filter(InputEntity* entity) override;
    void Execute(const std::vector<InputEntity*>& entities) override;
};
