// Place 68: HealthSystem, a tank's death: the kill credit, the shake and the sound, the victim's
// magnet ended, and the match result or the timed battlefield's revive request for the player.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"
#include "platform/ecs/Systems.h"
#include "platform/tween/Tween.h"

// A tank dies once per life: one whose NoHealth is already set is left alone, so more damage on a
// wreck credits nobody and asks for no second result. A tower-defence tower's death sends the
// living zombies of its lane (ChannelId = its SpawnBoxIdx) towards the base, and the tower is
// flagged Destroy a second later (a timer bound to its view).
class HealthSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    static constexpr int kMaxLevel = 30;
    static constexpr float kShakeSeconds = 1.0f;
    static constexpr float kShakeStrength = 0.15f;  ///< world units on each axis
    static constexpr int kShakeVibrato = 25;
    static constexpr float kTowerRemovalSeconds = 1.0f;

    explicit HealthSystem(Contexts& contexts);
    ~HealthSystem() override;

    // Strictly inside the screen through the main camera; false without one.
    [[nodiscard]] static bool isInScreen(core::Vector3 position);
    // Shakes the main camera for a second; a shake that is still running is restarted from the
    // camera's rest position, so overlapping deaths never leave the camera off its place.
    void CameraShake();
    void CameraShakeComlete();

    // The death experience of a tank of that level; 0, with an error line, without a usable row.
    [[nodiscard]] static int DeathExp(int level);

protected:
    bool Filter(GameEntity* entity) override;
    void Execute(const std::vector<GameEntity*>& entities) override;

private:
    void Credit(GameEntity& killer, int exp);
    void PlayerDied(GameEntity& victim);
    void TowerDied(GameEntity& tower);

    GameContext& game_;
    ecs::Group* magnetGo_;
    ecs::Group* tanks_;
    ecs::Group* zombies_;
    core::Ref<core::Transform> shaken_;  ///< the camera of the running shake
    core::Vector3 rest_;                 ///< its local position before the shake
    tween::Tween shake_;
};
