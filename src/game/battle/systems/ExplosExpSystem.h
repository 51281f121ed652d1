// Place 1: ExplosExpSystem, the experience orbs a wreck leaves, as entities whose views the
// pick-up systems give them.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// The death experience splits into large, medium and small orbs (what is left below a small one
// is not released), small ones made first. A wreck releases once per life: IsExplosedExp set
// means this life's orbs are out. The tutorial only marks the wreck; tower defence drops nothing.
class ExplosExpSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    static constexpr int kLarge = 48;
    static constexpr int kMedium = 18;
    static constexpr int kSmall = 8;

    enum class ExpType { Small, Medium, Large };

    struct Orbs {
        int small = 0, medium = 0, large = 0;
        friend bool operator==(const Orbs&, const Orbs&) = default;
    };
    [[nodiscard]] static Orbs Split(int exp);

    explicit ExplosExpSystem(Contexts& contexts);

    // `num` orbs of one size round the wreck's view.
    void CreatExp(GameEntity& gameEntity, int num, ExpType expType);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    GameContext& game_;
};
