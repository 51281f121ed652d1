// A spinning loading circle.
#include "game/menus/LoadCircle.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

// Scales each frame's turn by deltaTime, keeping the spin independent of frame rate.
void LoadCircle::OnUpdate() {
    transform()->Rotate(core::Vector3{0, 0, 1}, speed * core::Time::deltaTime());
}
