// Shell flight: the step along the view, the curved side shots, and the range countdown.
#include "game/battle/systems/VelocitySystem.h"

#include <algorithm>
#include <cmath>

#include "game/battle/systems/CreatHitEntitySystem.h"
#include "game/battle/views/ShellCtrl.h"
#include "game/frame/FPSCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace {

// Turns a speed per second into the distance of one pass at the fixed rate FPS: 30 at 60 passes a
// second is 0.5. It reads CurrentSpeed unchecked, which both groups in these systems guarantee.
float Step(const GameEntity* shell) {
    return shell->currentSpeed().currentSpeed / static_cast<float>(FPSCtrl::FPS);
}

// Null covers both a shell without the component and one whose view object is gone; callers skip
// such shells.
core::Transform* ViewOf(GameEntity* shell) {
    if (!shell->hasViewObject()) return nullptr;
    core::GameObject* view = shell->viewObject().viewObject.Get();
    return view ? view->transform() : nullptr;
}

}  // namespace

VelocitySystem::VelocitySystem(Contexts& contexts)
    : shells_(&contexts.game().GetGroup(
          GameMatcher::AllOf({GameMatcher::CurrentSpeed(), GameMatcher::Position(), GameMatcher::ViewObject(),
                              GameMatcher::Shell(), GameMatcher::TargetPos()}))) {}

void VelocitySystem::Execute() {
    for (GameEntity* shell : shells_->GetEntities<GameEntity>()) {
        core::Transform* view = ViewOf(shell);
        if (view == nullptr || shell->isDestroy()) continue;
        // Shells without xuliFireShell keep 0 and 0 and so take the straight path.
        int count = 0, now = 0;
        if (shell->hasxuliFireShell()) {
            count = shell->xuliFireShell().count;
            now = shell->xuliFireShell().nowValue;
        }
        // The side shots of a charged two- or three-shot fan out and meet at the target.
        const int firstSide = count == 3 ? 2 : 1;
        // In a pair, shots 1 and 2 are the sides; in a group of three, shot 1 flies straight and 2
        // and 3 are the sides. The higher number of the two bends right.
        if ((count == 2 || count == 3) && (now == firstSide || now == firstSide + 1))
            ShellCirclePath(shell, *view, now == firstSide + 1, kCurveAngle);
        else
            ShellLinePath(shell, *view);
    }
}

// The direction comes from the view, not from the Rotation component, so the view must already be
// turned when this runs.
void VelocitySystem::ShellLinePath(GameEntity* shell, core::Transform& view) {
    shell->ReplacePosition(shell->position().position + view.forward() * Step(shell));
}

void VelocitySystem::ShellCirclePath(GameEntity* shell, core::Transform& view, bool right, float angle) {
    // ShellUpShootRange doubles as the mark that the extension was given, so it happens once per
    // shell and not at each pass. The curve is longer than the straight line and needs the extra
    // range. TankLockDist grows by the same amount, which keeps its comparison with ShootRange in
    // ShellDistitySystem unchanged.
    if (!shell->hasShellUpShootRange()) {
        shell->AddShellUpShootRange(kCurveExtra);
        if (shell->hasShootRange()) shell->ReplaceShootRange(shell->shootRange().shootRange + kCurveExtra);
        if (shell->isTankLock() && shell->hasTankLockDist())
            shell->ReplaceTankLockDist(shell->tankLockDist().dist + kCurveExtra);
    }
    const core::Vector3 p = shell->position().position;
    const core::Vector3 t = shell->targetPos().targetPos;
    const core::Vector3 to = t - p;
    float yaw = shell->hasRotation() ? shell->rotation().rotation.EulerAngles().y : 0.0f;
    // Yaw is measured from +z towards +x, so x = 1, z = 1 gives 45 degrees. Directly above or
    // below the target there is no horizontal direction, and the present yaw is kept.
    if (to.x * to.x + to.z * to.z > 1e-10f) yaw = std::atan2(to.x, to.z) * 180.0f / 3.14159265358979f;
    shell->ReplaceRotation(core::Quaternion::Euler(0, yaw, 0));
    const float full = shell->hasShellMaxDist() ? shell->shellMaxDist().dist : 0.0f;
    // The bend shrinks with the distance left, so the shot ends up pointing at the target: with
    // full = 20, 10 left and an angle of 30 the offset is 15 degrees. Beyond full, or without a
    // ShellMaxDist, the whole angle applies.
    const float m = full > 0 ? std::min(1.0f, to.Magnitude() / full) : 1.0f;
    const float offset = std::clamp(right ? angle * m : -angle * m, -angle, angle);
    shell->ReplaceRotation(core::Quaternion::Euler(0, yaw + offset, 0));
    // The view follows Rotation at once; without a following view the rotation itself steers.
    view.SetRotation(shell->rotation().rotation);
    shell->ReplacePosition(p + view.forward() * Step(shell));
}

ShellDistitySystem::ShellDistitySystem(Contexts& contexts)
    : shells_(&contexts.game().GetGroup(GameMatcher::AllOf({GameMatcher::CurrentSpeed(), GameMatcher::ViewObject(),
                                                            GameMatcher::Shell(), GameMatcher::ShootRange()}))) {}

// Counts one of two distances down per pass: the lock distance when the shell is locked and that
// distance lies within its range, otherwise ShootRange.
void ShellDistitySystem::Execute() {
    for (GameEntity* shell : shells_->GetEntities<GameEntity>()) {
        core::Transform* view = ViewOf(shell);
        if (view == nullptr || shell->isDestroy()) continue;
        const float step = Step(shell);
        bool ends = false;
        if (shell->hasZombieCollision()) {
            ends = true;
        } else if (shell->isTankLock() && shell->hasTankLockDist() &&
                   shell->tankLockDist().dist <= shell->shootRange().shootRange) {
            // The test uses the value before this step, so a locked shell lives one pass longer
            // than the other branch allows: from 1 with steps of 0.5 it ends in the third pass,
            // while a plain range of 1 ends in the second.
            const float d = shell->tankLockDist().dist;
            shell->ReplaceTankLockDist(d - step);
            ends = d <= 0;
        } else {
            const float left = shell->shootRange().shootRange - step;
            shell->ReplaceShootRange(left);
            ends = left <= 0;
        }
        // Out of time, or taken back by someone else: ends here rather than fly on unseen.
        const auto* ctrl = view->gameObject()->GetComponent<ShellCtrl>();
        if ((ctrl && ctrl->outOfTime()) || !view->gameObject()->activeInHierarchy()) ends = true;
        if (!ends) continue;
        // The hit is made from the shell while its components are still there. The Destroy flag
        // then makes both systems skip the shell, so it can't end twice.
        CreatHitEntitySystem::CreatRangeHit(shell);
        shell->isDestroy(true);
    }
}
