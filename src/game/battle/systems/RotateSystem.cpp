// The spin of flagged view objects.
#include "game/battle/systems/RotateSystem.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

// Turns the view objects of one group of entities by their speed times the frame time. Initialize
// has to store the group first; until then, or with no current engine to give a frame time,
// Execute does nothing.
RotateSystem::RotateSystem(Contexts& contexts) : game_(contexts.game()) {}

void RotateSystem::Initialize() {
    rotating_ = &game_.GetGroup(GameMatcher::AllOf({GameMatcher::ViewObject(), GameMatcher::CanRotate()}));
}

void RotateSystem::Execute() {
    if (rotating_ == nullptr || !core::Engine::HasCurrent()) return;
    const float seconds = core::Engine::Current().deltaTime();
    for (GameEntity* e : rotating_->GetEntities<GameEntity>()) {
        if (!e->canRotate().canRotate || !e->hasRotateSpeed()) continue;
        core::GameObject* view = e->viewObject().viewObject.Get();
        if (view == nullptr) continue;
        // A speed of 90 over a frame of 0.5 s turns the view by 45 degrees.
        view->transform()->Rotate(core::Vector3::Up(), e->rotateSpeed().rotateSpeed * seconds, core::Space::Self);
    }
}
