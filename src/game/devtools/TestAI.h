// A wandering navigation agent: waits a while, asks its controller for a point, walks there.
#pragma once

#include <functional>

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace nav {
class NavMeshAgent;
}

class TestAI : public core::Behaviour {
public:
    using RefreshTargetDelegate = std::function<core::Vector3()>;

    core::Ref<nav::NavMeshAgent> m_Agent;  ///< the object's own agent when not set
    float m_WaitingTime = 0;
    float m_CurrentTime = 0;
    core::Vector3 m_TargetPoint;
    RefreshTargetDelegate onRefreshTarget;  ///< given by the controller; without it the agent stands

    void OnStart() override;
    void OnUpdate() override;
    // One step of `dt` seconds: the timer, and a new target once the wait is over.
    void Tick(float dt);
};
