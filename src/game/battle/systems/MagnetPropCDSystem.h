// Place 18: MagnetPropCDSystem, the active magnets' time counted down.
#pragma once

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

// Every pass each active magnet loses one tick in place (announcing nothing); at 0 or below it
// is flagged Destroy and its view goes back to the pool.
class MagnetPropCDSystem : public ecs::IInitializeSystem, public ecs::IExecuteSystem {
public:
    explicit MagnetPropCDSystem(Contexts& contexts);

    void Initialize() override;
    void Execute() override;

private:
    GameContext& game_;
    ecs::Group* magnets_ = nullptr;  ///< MagnetGo + HoldOnTime
};
