// Following effects: the position copy every 0.02 s and the return once the target is gone.
#include "game/battle/views/UpdateParticalPosition.h"

#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"

void UpdateParticalPosition::SetParent(core::GameObject* child, core::Transform* _traget) {
    if (!child) return;
    auto* follower = child->GetComponent<UpdateParticalPosition>();
    if (!follower) {
        follower = child->AddComponent<UpdateParticalPosition>();
        follower->addedAtRunTime_ = true;
    }
    follower->traget = _traget;
    follower->SetEnabled(true);
}

void UpdateParticalPosition::OnStart() {
    timmer = 0;
}

void UpdateParticalPosition::OnSpawned(pool::Pool&) {
    traget.Reset();
    timmer = 0;
    if (addedAtRunTime_) SetEnabled(false);
}

void UpdateParticalPosition::OnUpdate() {
    if (core::Transform* target = traget.Get()) {
        timmer += core::Engine::Current().deltaTime();
        if (timmer > kCopySeconds) {
            transform()->SetPosition(target->position());
            timmer = 0;
        }
        return;
    }
    core::GameObject* go = gameObject();
    if (pool::PoolManager::HasCurrent() && pool::Pools("p").IsSpawned(go)) {
        pool::Pools("p").Despawn(go);
        return;
    }
    // Not out of the pool "p": nothing to give back, so stop asking every frame.
    core::ErrorChannel::Report(
        core::Str("UpdateParticalPosition: \"", go->name(), "\" lost its target and is not from the pool \"p\""));
    SetEnabled(false);
}
