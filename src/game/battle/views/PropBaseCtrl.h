// A map pick-up's view: a tank's touch (or its magnet's) becomes a contact, then the fly-in.
#pragma once

#include "game/ecs/GameEcs.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactListener.h"

// The fly-in shared by pick-ups and prop models: two frames' wait, then each frame the view
// closes 30% (at 30 fps) of its distance to the tank until it is within the tank's scale x,
// and its entity is flagged Destroy. Off the player's screen it is flagged at once. A tank
// gone before or during the flight flags the entity too, so it stops counting against its cap.
core::Routine PropFlight(core::Behaviour& view, ecs::EntityHandle<GameEntity> tank, core::Vector3& targetPos,
                         core::Vector3& screenPosition);

// Shows or hides every drawable of a pick-up's view (its visible mesh).
void ShowPropLooks(core::GameObject& view, bool on);

class PropBaseCtrl : public core::Behaviour, public physics::ContactListener {
public:
    core::Ref<physics::Collider> mCollider;    ///< the pick-up's trigger
    ecs::Group* tankGroup = nullptr;           ///< Tank entities, while enabled
    ecs::EntityHandle<GameEntity> tankEntity;  ///< the owner of the magnet that touched it last
    core::Vector3 targetPos;
    core::Vector3 screenPosition;

    void OnCreate() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(physics::Collider& other) override;

    void moveTank(GameEntity* tank, bool magnetType);
    [[nodiscard]] GameEntity* findEntity(int id);
    [[nodiscard]] static bool isInScreen(core::Vector3 position);

private:
    bool touched_ = false;  ///< eaten this life: a second touch in the same step is ignored
};

void RegisterPropBaseCtrlType();
