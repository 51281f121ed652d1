#include "game/devtools/TestAI.h"

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/nav/NavMeshAgent.h"

void TestAI::OnStart() {
    if (!m_Agent) m_Agent = gameObject()->GetComponent<nav::NavMeshAgent>();
    m_WaitingTime = core::CosmeticRandom().Range(1.0f, 5.0f);
}

// The frame is the physics step here: one of each per frame at 30 Hz.
void TestAI::OnUpdate() {
    Tick(core::Time::deltaTime());
}

void TestAI::Tick(float dt) {
    // Without a controller there is nobody to ask for a point.
    if (!onRefreshTarget) return;
    m_CurrentTime += dt;
    if (m_CurrentTime <= m_WaitingTime) return;
    m_CurrentTime = 0;
    m_WaitingTime = core::CosmeticRandom().Range(4.0f, 40.0f);
    m_TargetPoint = onRefreshTarget();
    if (nav::NavMeshAgent* agent = m_Agent.Get()) agent->SetDestination(m_TargetPoint);
}
