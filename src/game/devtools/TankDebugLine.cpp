/*
 * Draws a closed polyline around a transform on every late update once the start has succeeded.
 * OnStart takes the radius from the linked entity's shoot range, or leaves m_Radius as set when
 * there is none. The range is read once, so a later change of the component does not move the
 * circle.
 */
#include "game/devtools/TankDebugLine.h"

#include <algorithm>
#include <cmath>

#include "game/ecs/EntityLink.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/DebugDraw.h"

void TankDebugLine::OnStart() {
    if (!m_Transform) {
        // ready_ stays false on this path, so OnLateUpdate draws nothing.
        core::Logger::Error("Transform is NULL.");
        return;
    }
    if (GameEntity* e = EntityLinkExtension::FindEntity(core::Ref<core::GameObject>(gameObject()))) {
        entity_ = e;
        if (e->hasShootRange()) m_Radius = e->shootRange().shootRange;
    }
    ready_ = true;
}

std::vector<core::Vector3> TankDebugLine::Corners(const core::Transform& frame, float radius, float theta) {
    const float step = std::max(theta, kMinTheta);
    // Counted, not summed: a sum of many small steps drifts.
    const int count = static_cast<int>(std::ceil(kTwoPi / step));
    std::vector<core::Vector3> corners;
    corners.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
        const float a = static_cast<float>(i) * step;
        corners.push_back(frame.TransformPoint({radius * std::cos(a), 0, radius * std::sin(a)}));
    }
    return corners;
}

void TankDebugLine::OnLateUpdate() {
    const core::Transform* frame = m_Transform.Get();
    if (!ready_ || !frame) return;
    const std::vector<core::Vector3> corners = Corners(*frame, m_Radius, m_Theta);
    for (std::size_t i = 0; i < corners.size(); ++i)
        render::DebugDraw::Line(corners[i], corners[(i + 1) % corners.size()], m_Color);
}
