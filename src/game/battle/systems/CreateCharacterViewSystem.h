// Place 50: CreateCharacterViewSystem, the movement body of every tank's character entity.
#pragma once

#include <memory>
#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

namespace core {
class TemplateAsset;
}

// Each new character entity gets one body from "TankCharacter" at its Position, unrotated,
// linked both ways and told its tank's ID. Without the template no body is made.
class CreateCharacterViewSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    static constexpr const char* kTemplate = "TankCharacter";

    explicit CreateCharacterViewSystem(Contexts& contexts);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    std::shared_ptr<core::TemplateAsset> character_;  ///< loaded once, at construction
};
