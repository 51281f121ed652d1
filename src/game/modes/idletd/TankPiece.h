// A placed tower's view behaviour: pressing it and dragging moves a ghost of the tank over the
// field, and a release over a box moves or swaps the tower. Also the ghost and ray helpers the
// tank cards share.
#pragma once

#include <optional>

#include "game/ecs/GameEcs.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace core {
class GameObject;
}

class TankPiece : public core::Behaviour {
public:
    static constexpr float kRayLength = 100.0f;
    static constexpr float kSnapSqr = 0.01f;  ///< below this squared distance the ghost sits on its target

    // ---- shared with the tank cards
    // The first hit of a ray from the main camera through `screen` (logical pixels) against the
    // boxes and the ground, within 100 units; nothing without a camera or a hit.
    struct Hit {
        core::Vector3 point;
        core::GameObject* object = nullptr;
    };
    [[nodiscard]] static std::optional<Hit> PointerRay(core::Vector2 screen);
    // The hit object when it is a box (tag "tankSpawnPoint"), else null.
    [[nodiscard]] static core::GameObject* SpawnBoxUnder(core::Vector2 screen);
    // "Tank_" + model at `position`, turned -90 degrees about the vertical, the skin's tile on its
    // hull and barrel, its "bar" hidden. Null (reported) without the template.
    static core::GameObject* CreateGhost(int tankId, core::Vector3 position);
    // One frame of the ghost's glide towards `target` at `lerpSpeed`.
    static void MoveGhost(core::GameObject* ghost, core::Vector3 target, float lerpSpeed, float deltaTime);

    int tankId = 0;
    ecs::EntityHandle<GameEntity> entity;
    core::Vector2 originMousePos;
    core::Vector3 originPos;
    core::Vector3 targetPos;
    float lerpSpeed = 14.0f;
    float dragThreshold = 8000.0f;  ///< squared screen distance, pixels
    bool isDrage = false;
    bool isCreate = false;
    core::Ref<core::GameObject> dragTank;

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

    // The pointer's three moments; OnUpdate feeds them from the mouse, tests may call them.
    void OnPress(core::Vector2 screen);
    void OnHold(core::Vector2 screen, float deltaTime);
    void OnRelease(core::Vector2 screen);

private:
    // Whether a press at `screen` lands on this tower's own body.
    [[nodiscard]] bool PressedOnMe(core::Vector2 screen) const;
    void DestroyGhost();
};

void RegisterTankPieceType();
