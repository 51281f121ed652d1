/*
 * Shrinks an outer circle (lastCenter, lastLength) onto an inner one (center, length): test places
 * the inner at random, and testing repeats Step on the outer until the radii are equal.
 */
#include "game/devtools/BattleCtrl.h"

#include <cmath>

#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace {
void ScaleTo(core::GameObject* go, float radius) {
    if (go) go->transform()->SetLocalScale({radius * 2, 1, radius * 2});
}
}  // namespace

void BattleCtrl::OnStart() {
    Rescale();
}

void BattleCtrl::Rescale() {
    ScaleTo(Go.Get(), length);
    ScaleTo(lastGo.Get(), lastLength);
}

void BattleCtrl::resettt() {
    Rescale();
    center = lastCenter = {};
    if (core::GameObject* go = Go.Get()) go->transform()->SetPosition({});
    if (core::GameObject* go = lastGo.Get()) go->transform()->SetPosition({});
}

void BattleCtrl::test() {
    core::Random& random = core::CosmeticRandom();
    const float angle = random.Range(0.0f, 2.0f * 3.14159265f);
    // The gap between the radii is the farthest the inner circle can shift and stay inside: 10 and
    // 4 leave 6.
    const float room = lastLength - length > 0 ? lastLength - length : 0;
    const float distance = random.Range(0.0f, room);
    center = lastCenter + core::Vector3(std::cos(angle), 0, std::sin(angle)) * distance;
    if (core::GameObject* go = Go.Get()) go->transform()->SetPosition(center);
}

void BattleCtrl::Step(float step) {
    speed = step;
    const float apart = core::Vector3::Distance(center, lastCenter);
    if (lastLength - step >= length + apart) {
        lastLength -= step;
    } else if (step > lastLength - length || step > apart) {
        // Assigns the exact radius, because testing ends only when the two floats compare equal.
        lastLength = length;
        lastCenter = center;
    } else {
        // No room to shrink in place, so the centre moves as far as the radius drops: radii 7 and
        // 4, centres 3 apart, step 1 gives radius 6, 2 apart, still enclosing.
        lastCenter = lastCenter + (center - lastCenter) * (step / apart);
        lastLength -= step;
    }
    ScaleTo(lastGo.Get(), lastLength);
    if (core::GameObject* go = lastGo.Get()) go->transform()->SetPosition(lastCenter);
}

core::Routine BattleCtrl::testing() {
    while (lastLength != length) {
        co_await core::WaitFrames{5};
        Step(core::Time::deltaTime());
    }
}
