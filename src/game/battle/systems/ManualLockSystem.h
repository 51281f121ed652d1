// Places 42 to 45: the manual aim. A tap becomes a camera ray (ManualLockSystem, 43), a tapped
// enemy tank a manual lock and an aimed shot (ManualLockCastSystem, 42), a tapped ground point
// an aimed shot (ManualLockNullSystem, 45); ManualLockInitSystem (44) makes the tap entity.
#pragma once

#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/core/Math.h"
#include "platform/ecs/Systems.h"

// At every match start: the input context's ManualLock singleton with PutDownOn false.
class ManualLockInitSystem : public ecs::IInitializeSystem {
public:
    explicit ManualLockInitSystem(Contexts& contexts);
    void Initialize() override;

private:
    InputContext& input_;
};

// After each accepted tap (PutDownOn replaced with true): a ray from the main camera through
// the pointer, up to 1000 units on tanks, walls and the ground. A seen enemy tank becomes
// IsLock, a wall or the ground IsLockNull; the player's own tank, a hidden one and a collider
// that stands for no tank do nothing.
class ManualLockSystem : public ecs::ReactiveSystem<InputEntity> {
public:
    static constexpr float kRayLength = 1000.0f;

    explicit ManualLockSystem(Contexts& contexts);

    // The screen point a tap stands for: the last touch while two or more are down, else the pointer.
    [[nodiscard]] static core::Vector2 TapPoint();

protected:
    bool Filter(InputEntity* entity) override;
    void Execute(const std::vector<InputEntity*>& entities) override;

private:
    ecs::Group* group_;  ///< ManualLock + PutDownOn
};

// A tapped tank: the player's tank drops its automatic lock, takes the manual one and asks
// for an aimed shot at the tapped tank's Position. Each tap does so again.
class ManualLockCastSystem : public ecs::ReactiveSystem<InputEntity> {
public:
    explicit ManualLockCastSystem(Contexts& contexts);

protected:
    bool Filter(InputEntity* entity) override;
    void Execute(const std::vector<InputEntity*>& entities) override;

private:
    GameContext& game_;
};

// A tapped ground point: the live player's tank asks for an aimed shot there (height 0),
// unless one is still pending.
class ManualLockNullSystem : public ecs::ReactiveSystem<InputEntity> {
public:
    explicit ManualLockNullSystem(Contexts& contexts);

protected:
    bool Filter(InputEntity* entity) override;
    void Execute(const std::vector<InputEntity*>& entities) override;

private:
    GameContext& game_;
};
