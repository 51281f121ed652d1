// A bush of the map or a grass patch: its trigger volume writes InGrass on the tanks inside, and
// its model turns half transparent while the player's tank sits in it.
#pragma once

#include "game/ecs/GameEcs.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/physics/Collider.h"
#include "platform/physics/ContactListener.h"
#include "platform/render/Drawable.h"

class GrassCtrl : public core::Behaviour, public physics::ContactListener {
public:
    static constexpr float kInsideValue = 0.45f;   ///< "_value" of the bush the player is in
    static constexpr float kRetreatPasses = 5.0f;  ///< a patch's volume leaves below this HoldOnTime

    // Scene values.
    int id = 0;  ///< placed bushes 1..39; grass patches take 40..999 from the patch registry
    core::Ref<physics::BoxCollider> boxCollider;  ///< the bush volume, a trigger
    bool isGrassModle = false;                    ///< true on the grass-patch template
    core::Vector3 colliderCenter;                 ///< the volume's normal centre, local
    core::Vector3 targetPos;                      ///< where a patch's volume moves shortly before it ends
    core::Ref<render::Drawable> mRand;            ///< the bush model (material value "_value"); may be empty

    ecs::Group* grassGroup = nullptr;  ///< grass-patch entities: GrassP, ViewObject, HoldOnTime

    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(physics::Collider& other) override;
    void OnTriggerStay(physics::Collider& other) override;
    void OnTriggerExit(physics::Collider& other) override;

private:
    // The live tank entity behind a collider on the tank layer that has InGrass, or null.
    [[nodiscard]] static GameEntity* TankOf(physics::Collider& other);
    void OnPatchUpdated(GameEntity* patch);
    void OnTankInGrass(GameEntity* tank);
    void ResetVolume(bool on);

    ecs::Group* tankGroup_ = nullptr;  ///< Tank + InGrass
    ecs::HandlerId patchListener_ = 0;
    ecs::HandlerId tankListener_ = 0;
    std::weak_ptr<const char> contextLife_;  ///< the groups go with their context
};

void RegisterGrassCtrlType();
