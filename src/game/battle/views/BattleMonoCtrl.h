// The wilderness ground: feeds the safe zone's circles into the ground material.
#pragma once

#include "game/ecs/GameEcs.h"
#include "game/frame/GameEvent.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Routine.h"
#include "platform/render/Drawable.h"

// Sits on the arena ground with the drawable that paints the zone (SafeZoneRenderer). Until the
// first next circle of a match is chosen the material holds the reset values (ranges 600), so no
// danger area shows while the zone is still at its start.
class BattleMonoCtrl : public core::Behaviour {
public:
    static constexpr float kResetRange = 600.0f;

    static inline BattleMonoCtrl* instance = nullptr;  ///< the scene's ground, while it lives

    render::Drawable* mRenderer = nullptr;       ///< the ground's own drawable
    render::MaterialProperties* mMat = nullptr;  ///< its properties
    ecs::Group* battleGroup = nullptr;           ///< Battle, BattleValue

    void OnCreate() override;
    void OnDestroy() override;

    // The material back to the reset values two frames from now.
    void resetMat();
    void addSafeArea(GameEntity* entity);
    void updateSafeArea(GameEntity* entity);

private:
    core::Routine waitReset();
    void OnGameOver(GameOverOperationType type);

    ecs::HandlerId addListener_ = 0;
    ecs::HandlerId updateListener_ = 0;
    std::weak_ptr<const char> contextLife_;  ///< the group goes with its context
};

void RegisterBattleMonoCtrlType();
