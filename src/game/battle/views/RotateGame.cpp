// The spin of effect objects.
#include "game/battle/views/RotateGame.h"

#include "platform/core/Engine.h"
#include "platform/core/Transform.h"

// Scales the turn by frame time: the default speed gives 2 degrees in 0.02 seconds.
void RotateGame::OnUpdate() {
    transform()->Rotate(core::Vector3::Up(), speed * core::Engine::Current().deltaTime(), core::Space::Self);
}
