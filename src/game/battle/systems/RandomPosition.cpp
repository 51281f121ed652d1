// The spawn-point samplers: draws from the simulation stream, judged by a downward sphere cast.
#include "game/battle/systems/RandomPosition.h"

#include <cmath>
#include <numbers>

#include "game/ecs/EntityLink.h"
#include "game/ecs/generated/GameEntity.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/physics/PhysicsWorld.h"

namespace {

// Finds places on the battlefield by drawing random candidates and testing each with a sphere
// dropped from above, and hands out slots on a circle round a target. The random samplers share
// Draw for the numbers and Cast for the test, and differ in their rounding, their height limits
// and what they return when the tries run out. EncasePoint uses neither: it computes its point
// from the zombie's direction and a slot map that the caller keeps between calls.
constexpr float kCastHeight = 50.0f;  ///< casts start this far above the candidate

// One process-wide holder, returned by reference so that SetDownCast can swap its content; while
// it is empty, Cast goes to the physics world.
RandomPosition::DownCast& ScriptedCast() {
    static RandomPosition::DownCast cast;
    return cast;
}

// The range is centred on zero: a length of 20 draws from -10 to 10. Each call advances the shared
// simulation stream, so changing the number or order of draws changes every later result from it.
float Draw(float length) {
    return core::SimulationRandom().Range(-length / 2.0f, length / 2.0f);
}

}  // namespace

void RandomPosition::SetDownCast(DownCast cast) {
    ScriptedCast() = std::move(cast);
}

std::optional<float> RandomPosition::Cast(core::Vector3 top, float radius, float length) {
    if (ScriptedCast()) return ScriptedCast()(top, radius, length);
    physics::RaycastHit hit;
    if (!physics::Physics::SphereCast(top, radius, core::Vector3::Down(), hit, length)) return std::nullopt;
    // This is the height of the contact point, not of the sphere's centre, so flat ground at 0
    // gives about 0 whatever the radius.
    return hit.point.y;
}

core::Vector3 RandomPosition::getRandomPosition(float xLength, float zLength) {
    // Unbounded as first written; the last candidate stands once the tries run out.
    core::Vector3 candidate;
    for (int tryNo = 0; tryNo < kBoxTries; ++tryNo) {
        // Braces evaluate left to right, so x is drawn before z. Truncation goes toward zero: 7.8
        // becomes 7 and -7.8 becomes -7.
        candidate = {std::trunc(Draw(xLength)), 0.0f, std::trunc(Draw(zLength))};
        // From height 50 the centre can travel down to -1, so a sphere of radius 1 meets ground at
        // 0 after 49 units. A cast that touches nothing rejects the candidate here, unlike in the
        // other samplers.
        std::optional<float> height = Cast({candidate.x, kCastHeight, candidate.z}, 1.0f, 51.0f);
        if (height && *height <= 0.01f) break;
    }
    return candidate;
}

core::Vector3 RandomPosition::getRandomPosition(float xLength, float zLenght, float tankRadius, float Radius, float xx,
                                                float zz) {
    // Each round uses two draws and at most two casts.
    for (int rejected = 0; rejected < kTries; ++rejected) {
        const float x = Draw(xLength);
        const float z = Draw(zLenght);
        const core::Vector3 top{x + xx, kCastHeight, z + zz};
        // No contact within the wide radius accepts the point at once; a contact, which may be
        // just the ground, leaves the decision to the narrower test by tankRadius and its 0.3
        // height limit.
        if (!Cast(top, Radius, 55.0f)) return {top.x, 0.0f, top.z};
        std::optional<float> height = Cast(top, tankRadius, 55.0f);
        if (height && *height <= 0.3f) return {top.x, 0.0f, top.z};
    }
    return {0.0f, 0.0f, 0.0f};
}

core::Vector3 RandomPosition::Centred(float xLength, float zLength, float tankRadius, float Radius,
                                      core::Vector3 center, bool whole) {
    core::Vector3 candidate;
    // Tries 1 to 100 are tested; try 101 draws a new candidate and leaves before any cast, so the
    // result stays near the centre even in a crowded area.
    for (int tryNo = 1; tryNo <= kTries + 1; ++tryNo) {
        float dx = Draw(xLength);
        float dz = Draw(zLength);
        // Only the offset is truncated, before the centre is added: an offset of 3.7 round a
        // centre of 2.5 gives 5.5.
        if (whole) {  // whole-unit offsets
            dx = std::trunc(dx);
            dz = std::trunc(dz);
        }
        dx += center.x;
        dz += center.z;
        candidate = {dx, 0.0f, dz};
        if (tryNo == kTries + 1) break;  // taken whatever the casts find
        const core::Vector3 top{dx, kCastHeight, dz};
        if (!Cast(top, Radius, 51.0f)) break;
        std::optional<float> height = Cast(top, tankRadius, 51.0f);
        if (height && *height <= 0.01f) break;
    }
    return candidate;
}

core::Vector3 RandomPosition::getRandomPosition(float xLength, float zLength, float tankRadius, float Radius,
                                                core::Vector3 center) {
    return Centred(xLength, zLength, tankRadius, Radius, center, true);
}

core::Vector3 RandomPosition::getRandomZombiePosition(float xLength, float zLength, float tankRadius, float Radius,
                                                      core::Vector3 center) {
    return Centred(xLength, zLength, tankRadius, Radius, center, false);
}

core::Vector3 RandomPosition::GetRandomEncasePointPosition(GameEntity* zombieEntity, core::Vector3 targetPos,
                                                           float distance, int maxEncaseNum,
                                                           std::map<int, int>& encasePosIdxDic) {
    // Without a view the target's own position stands in for the zombie's, and without an ID the
    // slot is recorded under 0.
    core::Vector3 p = targetPos;
    int id = 0;
    if (zombieEntity) {
        if (zombieEntity->hasViewObject()) {
            if (core::GameObject* view = zombieEntity->viewObject().viewObject.Get()) p = view->transform()->position();
        }
        if (zombieEntity->hasID()) id = zombieEntity->iD().ID;
    }
    return EncasePoint(p, id, targetPos, distance, maxEncaseNum, encasePosIdxDic);
}

core::Vector3 RandomPosition::EncasePoint(core::Vector3 zombiePos, int zombieID, core::Vector3 targetPos,
                                          float distance, int maxEncaseNum, std::map<int, int>& encasePosIdxDic) {
    // Checked before anything is written, so a full map is left unchanged.
    if (static_cast<int>(encasePosIdxDic.size()) >= maxEncaseNum) return {0.0f, 0.0f, 0.0f};
    const int half = maxEncaseNum / 2;
    // Slots are spaced by pi / (half - 1): two or three slots (half 1) would divide by zero,
    // and fewer have no slot at all.
    if (half < 2) return {0.0f, 0.0f, 0.0f};
    const core::Vector3 offset = zombiePos - targetPos;
    // The angle runs from the target's left side and is unsigned, so its sign is taken from z: a
    // zombie straight toward +z gets 90 degrees, one toward -z gets -90. The return line uses the
    // same convention, which puts key 0 on the zombie's own side of the target.
    float a = core::Vector3::Angle(core::Vector3::Left(), offset);
    if (!(zombiePos.z - targetPos.z > 0)) a = -a;
    a = a * std::numbers::pi_v<float> / 180.0f;

    int key = 10;
    // Keys are tried as 0, 1, -1, 2, -2 and so on, so slots fill outward on both sides; 10 stays
    // as the key when each of these is taken.
    for (int k = 0; k < half; ++k) {
        if (!encasePosIdxDic.contains(k)) {
            key = k;
            break;
        }
        if (!encasePosIdxDic.contains(-k)) {
            key = -k;
            break;
        }
    }
    // With maxEncaseNum 8, half is 4 and the step is pi / 3, so key 1 lies 60 degrees from the
    // zombie's own direction and key -1 lies 60 degrees the other way.
    const float theta = a + static_cast<float>(key) * std::numbers::pi_v<float> / static_cast<float>(half - 1);
    encasePosIdxDic[key] = zombieID;
    return {targetPos.x - std::cos(theta) * distance, targetPos.y, targetPos.z + std::sin(theta) * distance};
}
