// Place 54: AISystem, which hears the computer tanks' actions and changes nothing.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// Collects every computer tank whose action was written (and is not none); the body acts on the
// action itself, so this place only keeps its slot in the list.
class AISystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit AISystem(Contexts& contexts);

    // The tanks handled by the last run (tests read it).
    [[nodiscard]] int lastHandled() const { return lastHandled_; }

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    int lastHandled_ = 0;
};
