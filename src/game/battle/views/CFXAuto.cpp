// Self-retiring effects: particles restarted on enable, the object returned once they died.
#include "game/battle/views/CFXAuto.h"

#include "game/ecs/EntityLink.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/ScratchList.h"
#include "platform/pool/Pool.h"
#include "platform/render/Drawable.h"

namespace {
// Every spawn and every check walks the effect's particle systems: reused lists keep that from allocating.
core::ScratchList<render::ParticleSystem*> particleLists;
}  // namespace

void CFXAuto::OnEnable() {
    // Routines end when the object is deactivated, so each spawn checks only its own particles.
    StartRoutine(CheckIfAlive());
    // A copy taken back while its particles still flew would show the old ones at the old place.
    core::ScratchList<render::ParticleSystem*>::Lease systems(particleLists);
    gameObject()->GetComponentsInChildren(*systems, true);
    for (render::ParticleSystem* ps : *systems) {
        ps->Stop(false, true);
        ps->Play(false);
    }
}

bool CFXAuto::ParticlesAlive() const {
    if (auto* own = gameObject()->GetComponent<render::ParticleSystem>()) return own->IsAlive(true);
    // No system on the object itself: its children's count.
    core::ScratchList<render::ParticleSystem*>::Lease systems(particleLists);
    gameObject()->GetComponentsInChildren(*systems, true);
    for (render::ParticleSystem* ps : *systems)
        if (ps->IsAlive(false)) return true;
    return false;
}

core::Routine CFXAuto::CheckIfAlive() {
    core::WaitSeconds wait{kCheckSeconds};
    do {
        co_await wait;
    } while (ParticlesAlive());
    Retire();
}

void CFXAuto::Retire() {
    core::GameObject* go = gameObject();
    if (EntityLinkExtension::HasEntity(go)) {
        // The entity's cleanup releases the view, but only while the link still names a live
        // entity that shows this object: a stale link of an earlier spawn is no owner.
        GameEntity* entity = EntityLinkExtension::GetEntity(go);
        if (entity && entity->hasViewObject() && entity->viewObject().viewObject.Get() == go) {
            entity->isDestroy(true);
            return;
        }
    }
    if (!pool::PoolManager::HasCurrent()) {
        core::ErrorChannel::Report(core::Str("CFXAuto: no object pool to take \"", go->name(), "\" back"));
        return;
    }
    pool::Pools("p").Despawn(go);
}
