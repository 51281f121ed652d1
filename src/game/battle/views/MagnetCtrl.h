// The view of a tank's active magnet: a trigger sphere that follows its owner and grows to the pull radius.
#pragma once

#include <memory>

#include "game/ecs/GameEcs.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/core/Transform.h"
#include "platform/physics/Collider.h"

class MagnetCtrl : public core::Behaviour {
public:
    static constexpr float kGrowRate = 0.1f;  ///< share of the missing radius per frame at lerpValue 1
    static constexpr float kClose = 0.01f;    ///< close enough: the sphere takes the full range

    core::Ref<physics::SphereCollider> sphereCollider;  ///< the pull sphere, a trigger on the layer "Magnet"
    int ID = 0;                                         ///< the owner tank's ID, set when the view is made
    float range = 0.0f;                                 ///< the pull radius in world units, set when the view is made
    core::Ref<core::Transform> look;                    ///< optional: the field drawn round the owner
    float lookRadius = 1.0f;                            ///< the radius the look is drawn at, unscaled

    void OnEnable() override;
    void OnDisable() override;

    void Show();
    void Hide();
    void setRange(GameEntity* magnet);
    void move(GameEntity* tank);

private:
    core::Routine ShowRotine();
    // The sphere's radius, with the look scaled to show the same reach.
    void SetRadius(physics::SphereCollider& sphere, float r);

    std::weak_ptr<const char> contextLife_;
    ecs::Group* magnets_ = nullptr;  ///< MagnetGo + PropValue
    ecs::Group* tanks_ = nullptr;    ///< Tank + Position
    ecs::HandlerId rangeListener_ = 0;
    ecs::HandlerId moveListener_ = 0;
};

void RegisterMagnetCtrlType();
