// Place 41: TankLockCastSystem, the automatic and manual lock of the player's tank (every piece
// in tower defence), every turret turned to its lock, the lock ring and the crates' open state.
#pragma once

#include <utility>
#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

namespace physics {
class Collider;
}
class TankCtrl;

// Every pass, for each holder (the player's tank; every piece in tower defence) that has a
// Position and an air-drop distance: the crates within that distance show their contents and
// the others close; every tank's turret turns to its lock's now (or back along the hull);
// then the holder's lock is kept: a tapped tank while it stays in shooting range and seen,
// else the nearest seen enemy in shooting range, switching to a nearer one through the
// countdown of place 40 and dropping the lock at shooting range + 1.
class TankLockCastSystem : public ecs::IExecuteSystem {
public:
    explicit TankLockCastSystem(Contexts& contexts);

    void Execute() override;

    // The entity whose lock ring is shown now, or null.
    [[nodiscard]] GameEntity* ringEntity() const { return now_.Get(); }

private:
    void AirDrops(GameEntity& holder);
    void TurretPass();
    void ManualLock(GameEntity& holder);
    void AutoLock(GameEntity& holder);
    void DeadCleanup(GameEntity& holder);
    static void DropLock(GameEntity& holder);
    // The candidate of an automatic lock behind `collider`, or null.
    [[nodiscard]] GameEntity* Candidate(const GameEntity& holder, physics::Collider* collider) const;
    [[nodiscard]] bool Seen(const GameEntity& holder, const GameEntity& candidate) const;

    void LookToTarget(GameEntity& tank, GameEntity& target);
    void LookToMyself(GameEntity& tank);
    void HideLineRender(const GameEntity& tank);
    // Whether the ring is handled for this tank: the player's, or any piece in tower defence.
    [[nodiscard]] static bool ShowsRing(const GameEntity& tank);

    ecs::Group* group_;                                 ///< Tank + ShootRange + TankLockTimer + ViewObject
    ecs::Group* inputentity_;                           ///< input: IsLock + ManualLock
    ecs::Group* airDropGroup_;                          ///< BattleAirdrop
    std::vector<GameEntity*> tanks_;                    ///< this pass's holders
    std::vector<std::pair<int, GameEntity*>> targets_;  ///< candidates by ID, in the order found
    GameEntity* targetEntity_ = nullptr;
    ecs::EntityHandle<GameEntity> now_;  ///< the entity whose lock ring is shown
    std::vector<physics::Collider*> found_;
    std::vector<GameEntity*> nearCrates_;
};
