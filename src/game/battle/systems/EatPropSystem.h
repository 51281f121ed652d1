// Place 21: EatPropSystem, a map pick-up's effect on the tank that touched it.
#pragma once

#include <memory>
#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/core/Template.h"
#include "platform/ecs/Systems.h"

// Each contact (Collision, made by the pick-up's view) is applied and flagged Destroy; the
// pick-up itself is left to its view, which flags it when its flight ends. Health queues a
// normal-prop heal, experience adds up (one level at most per pick-up, none past 30; the
// tutorial gives exactly one level), a magnet starts or lengthens the tank's active magnet.
// A pick-up is applied once: a second contact with it in the same pass (two tanks, or a tank
// and its own magnet, in one physics step) is dropped.
class EatPropSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    static constexpr int kMaxLevel = 30;
    static constexpr float kEffectSeconds = 1.0f;  ///< life of the eat effect

    explicit EatPropSystem(Contexts& contexts);

    void eatProp(GameEntity* propEntity, GameEntity* tankEntity);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    void eatExp(GameEntity* propEntity, GameEntity* tankEntity);
    void eatMagnet(GameEntity* propEntity, GameEntity* tankEntity);
    void PlayEffect(const std::shared_ptr<const core::TemplateAsset>& effect, GameEntity* tankEntity);

    GameContext& game_;
    ecs::Group* magnets_ = nullptr;  ///< MagnetGo
    std::shared_ptr<const core::TemplateAsset> bloodEffect_;
    std::shared_ptr<const core::TemplateAsset> expEffect_;
    std::vector<const GameEntity*> eaten_;  ///< the pick-ups applied in this pass
};
