// WorldDirection: a direction on the screen as the direction on the ground it points along.
#pragma once

#include "platform/core/Math.h"

class WorldDirection {
public:
    WorldDirection() = delete;

    // `direction` in screen axes (x right, y up) to a unit vector on the ground (y = 0), seen
    // through the main camera at the ground point under it. Zero for a zero direction. Without
    // a main camera, or with the ground under it not in front of it, the screen axes are taken
    // as the ground's x and z.
    [[nodiscard]] static core::Vector3 getWorldDirection(core::Vector2 direction);
};
