// Explosion views: particles played, the linked entity ended half a second later.
#include "game/battle/views/ShellExplosionCtrl.h"

#include "game/ecs/EntityLink.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"

void ShellExplosionCtrl::OnEnable() {
    if (!shellExplosion.Get()) shellExplosion = gameObject()->GetComponentInChildren<render::ParticleSystem>(true);
    if (render::ParticleSystem* ps = shellExplosion.Get()) ps->Play();
    StartRoutine(wait1Second());
}

core::Routine ShellExplosionCtrl::wait1Second() {
    core::WaitSeconds wait{kWaitSeconds};
    co_await wait;
    core::GameObject* go = gameObject();
    if (!EntityLinkExtension::HasEntity(go)) co_return;
    GameEntity* entity = EntityLinkExtension::GetEntity(go);
    // A link left over from an earlier spawn names an entity that shows something else now.
    if (entity == nullptr || !entity->hasViewObject() || entity->viewObject().viewObject.Get() != go) co_return;
    entity->isDestroy(true);
}

void RegisterShellExplosionCtrlType() {
    core::RegisterType<ShellExplosionCtrl>("ShellExplosionCtrl");
}
