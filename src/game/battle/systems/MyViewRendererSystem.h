// Place 59: MyViewRendererSystem, the player's view of the attacker its reveal record names.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// After every add or replace of the player's RenderTime: a running reveal shows the named tank; an
// ended one hands it back to the bush rule (its InGrass replaced with its own value, so place 49
// judges it in the next pass). A reveal that names another attacker hands the one it replaced back
// the same way, so that one does not stay shown.
class MyViewRendererSystem : public ecs::ReactiveSystem<GameEntity>, public ecs::IInitializeSystem {
public:
    explicit MyViewRendererSystem(Contexts& contexts);

    void Initialize() override;  ///< a match starts with nobody revealed

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    void Show(int id);
    void HandBack(int id);

    ecs::Group& tanks_;  ///< every tank
    int revealed_ = 0;   ///< ID of the tank the player's running reveal shows; 0 for none
};
