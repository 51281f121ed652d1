// The battle's spawn-point sampler: points in a box that a downward sphere cast finds free or flat.
#pragma once

#include <functional>
#include <map>
#include <optional>

#include "platform/core/Math.h"

class GameEntity;

class RandomPosition {
public:
    RandomPosition() = delete;

    // A sphere of `radius` moved straight down from `top` over `length`: the height of the first
    // point it touches, or nothing when it touches nothing. The physics world's sphere cast
    // against every layer but "Ignore Raycast" unless a test scripts it.
    using DownCast = std::function<std::optional<float>(core::Vector3 top, float radius, float length)>;
    static void SetDownCast(DownCast cast);  ///< empty restores the physics world

    static constexpr int kTries = 100;      ///< general sampler: (0, 0, 0) after this many rejections
    static constexpr int kBoxTries = 1000;  ///< box sampler: its last candidate after this many

    // The box sampler: whole-number points in a box round the origin on ground a sphere of
    // radius 1 lands on at height 0.01 or less.
    [[nodiscard]] static core::Vector3 getRandomPosition(float xLength, float zLength);
    // The general sampler: real-valued points in the box centred on (xx, zz), free within
    // `Radius` or flat under the tank radius; (0, 0, 0) when 100 candidates are rejected.
    [[nodiscard]] static core::Vector3 getRandomPosition(float xLength, float zLenght, float tankRadius, float Radius,
                                                         float xx, float zz);
    // The centred sampler: whole-unit offsets round `center`; the 101st try is taken whatever.
    [[nodiscard]] static core::Vector3 getRandomPosition(float xLength, float zLength, float tankRadius, float Radius,
                                                         core::Vector3 center);
    // The centred sampler with real-valued offsets (zombie spawns, coin hops).
    [[nodiscard]] static core::Vector3 getRandomZombiePosition(float xLength, float zLength, float tankRadius,
                                                               float Radius, core::Vector3 center);
    // A free slot on a circle of `distance` round `targetPos`, taken in `encasePosIdxDic` (slot key
    // to the zombie's ID) for the zombie. (0, 0, 0) means no slot: the map is full, or the slot
    // count is below 4, where the spacing between slots would divide by zero.
    [[nodiscard]] static core::Vector3 GetRandomEncasePointPosition(GameEntity* zombieEntity, core::Vector3 targetPos,
                                                                    float distance, int maxEncaseNum,
                                                                    std::map<int, int>& encasePosIdxDic);
    // The same with the zombie's position and ID given (the view's place and the entity's ID).
    [[nodiscard]] static core::Vector3 EncasePoint(core::Vector3 zombiePos, int zombieID, core::Vector3 targetPos,
                                                   float distance, int maxEncaseNum,
                                                   std::map<int, int>& encasePosIdxDic);

private:
    static std::optional<float> Cast(core::Vector3 top, float radius, float length);
    static core::Vector3 Centred(float xLength, float zLength, float tankRadius, float Radius, core::Vector3 center,
                                 bool whole);
};
