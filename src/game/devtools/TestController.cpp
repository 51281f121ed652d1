/*
 * Supplies agents with random destinations and draws the outposts they come from. OnCreate pairs
 * the two template lists into outposts, OnStart gives each live agent a callback, and the agents
 * then call GetRandomPosition through it whenever their wait is over. An agent added to `ais`
 * after OnStart gets no callback from here.
 */
#include "game/devtools/TestController.h"

#include <cmath>

#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/render/DebugDraw.h"

namespace {
constexpr float kPi = 3.14159265f;
constexpr int kWireSegments = 48;

// `plane` picks the two axes the circle lies in: 0 is XZ, 1 is XY and any other value is YZ.
void WireCircle(core::Vector3 c, float r, int plane, core::Color color) {
    core::Vector3 last;
    // Runs to 48 inclusive, so the last point falls on the first and closes the circle: 49 points,
    // 48 lines of 7.5 degrees.
    for (int i = 0; i <= kWireSegments; ++i) {
        const float a = 2 * kPi * static_cast<float>(i) / kWireSegments;
        const float u = std::cos(a) * r, v = std::sin(a) * r;
        const core::Vector3 p = plane == 0   ? c + core::Vector3(u, 0, v)
                                : plane == 1 ? c + core::Vector3(u, v, 0)
                                             : c + core::Vector3(0, u, v);
        // The first point has no predecessor to draw from.
        if (i) render::DebugDraw::Line(last, p, color);
        last = p;
    }
}
}  // namespace

void TestController::OnCreate() {
    // A place without a matching radius gets 0, so its agents are sent to the exact spot. With
    // three places and two radii that is the third.
    for (std::size_t i = 0; i < outpostPoints.size(); ++i)
        outposts.push_back({outpostPoints[i], i < outpostRadii.size() ? outpostRadii[i] : 0.0f});
}

void TestController::OnStart() {
    // The callback holds a Ref instead of a bare `this`, because an agent can outlive the
    // controller; it then receives a default vector.
    for (const core::Ref<TestAI>& ai : ais)
        if (TestAI* a = ai.Get())
            a->onRefreshTarget = [self = core::Ref<TestController>(this)] {
                return self ? self->GetRandomPosition() : core::Vector3();
            };
}

core::Vector3 TestController::GetRandomPosition() {
    // Gathered anew on each call, since an outpost's transform can go away during play.
    std::vector<const Outpost*> live;
    for (const Outpost& o : outposts)
        if (o.transform) live.push_back(&o);
    if (live.empty()) return transform()->position();
    core::Random& random = core::CosmeticRandom();
    const Outpost& o = *live[static_cast<std::size_t>(random.Range(0, static_cast<int>(live.size())))];
    const float angle = random.Range(0.0f, 360.0f) * kPi / 180.0f;
    // A radius of 0 or less gives distance 0, the outpost itself.
    const float distance = random.Range(0.0f, o.radius > 0 ? o.radius : 0.0f);
    const core::Vector3 at = o.transform.Get()->position();
    // The outpost's height is kept. At 90 degrees and distance 3 the point lies 3 further along z
    // with x practically unchanged.
    return {at.x + std::cos(angle) * distance, at.y, at.z + std::sin(angle) * distance};
}

// The editor's wire spheres: three circles each.
void TestController::OnLateUpdate() {
    for (const Outpost& o : outposts) {
        const core::Transform* t = o.transform.Get();
        if (!t) continue;
        for (int plane = 0; plane < 3; ++plane) WireCircle(t->position(), o.radius, plane, kOutpostColor);
    }
}
