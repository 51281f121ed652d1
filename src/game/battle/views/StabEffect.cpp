// The stab effect's end.
#include "game/battle/views/StabEffect.h"

#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"

// Ends a stab effect when its time runs out: EndAfter stores an absolute game time, and
// OnLateUpdate destroys the copy once that is reached. The pool callbacks cancel a pending end and
// advance the spawn count.
void StabEffect::EndAfter(float seconds) {
    endsAt_ = core::Engine::Current().time() + seconds;
}

bool StabEffect::End() {
    core::GameObject* go = gameObject();
    // A destruction already requested is not requested twice.
    if (!go || go->DestroyRequested()) return false;
    core::Destroy(go);
    return true;
}

void StabEffect::Forget() {
    endsAt_ = -1.0;
    ++spawn_;
}

void StabEffect::OnSpawned(pool::Pool&) {
    Forget();
}

void StabEffect::OnDespawned(pool::Pool&) {
    Forget();
}

void StabEffect::OnLateUpdate() {
    if (endsAt_ >= 0.0 && core::Engine::Current().time() >= endsAt_) {
        endsAt_ = -1.0;
        End();
    }
}

void RegisterStabEffectType() {
    core::RegisterType<StabEffect>("StabEffect");
}
