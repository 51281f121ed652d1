// Draws a tank's shooting range as a circle on the renderer's debug layer.
#pragma once

#include <vector>

#include "game/ecs/generated/GameEntity.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Transform.h"

class TankDebugLine : public core::Behaviour {
public:
    core::Ref<core::Transform> m_Transform;  ///< the frame the circle is drawn in
    float m_Radius = 1;
    float m_Theta = 0.1f;  ///< radians between the polyline's corners
    core::Color m_Color = core::Color(0, 1, 0, 1);

    void OnStart() override;
    void OnLateUpdate() override;

    // The closed polyline: the corners of a circle of `radius` in `frame`'s horizontal plane.
    [[nodiscard]] static std::vector<core::Vector3> Corners(const core::Transform& frame, float radius, float theta);

    static constexpr float kMinTheta = 0.0001f;
    static constexpr float kTwoPi = 6.28318531f;

private:
    ecs::EntityHandle<GameEntity> entity_;
    bool ready_ = false;
};
