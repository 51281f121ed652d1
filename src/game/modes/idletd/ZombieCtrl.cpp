// The zombie view behaviour: damage packages, the end of the death and shell contacts.
#include "game/modes/idletd/ZombieCtrl.h"

#include "game/data/GlobalPersistanceData.h"
#include "game/frame/AudioController.h"
#include "game/frame/LayerCtrl.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/Collider.h"

namespace {

bool Dead(const GameEntity& e) {
    return (e.hasNoHealth() && e.noHealth().noHealth) || (e.hasCurrentHealth() && e.currentHealth().currentHealth <= 0);
}

}  // namespace

void ZombieCtrl::SetZombieGUID(int zombieId) {
    id = zombieId;
    entity = EntityLinkExtension::FindEntity(core::Ref<core::GameObject>(gameObject()));
}

void ZombieCtrl::CreateDamagePackage() {
    GameEntity* self = entity.Get();
    if (self == nullptr || self->isDestroy() || Dead(*self) || !self->hasAttackTarget()) return;
    GameEntity* target = self->attackTarget().targetEntity.Get();
    // A tower taken off, replaced or killed since the target was chosen is never hit.
    if (target == nullptr || target->isDestroy() || Dead(*target)) return;
    // Nor one moved to another lane's box: it stands out of this zombie's reach.
    if (target->isTank() && target->hasSpawnBoxIdx() && self->hasChannelId() &&
        target->spawnBoxIdx().spawnBoxIdx != self->channelId().channelId)
        return;
    GameEntity* package = Contexts::sharedInstance().game().CreateEntity();
    package->AddDamageType(DamageType::Directivity);
    package->AddHitCollider(self, target, self->hasAttack() ? self->attack().attack : 0.0f);
    AudioController::Instance().SoundPlay(AudioName::Zombieattack, transform()->position(),
                                          GlobalPersistanceData::Instance().SFXVolume());
}

void ZombieCtrl::OnDead() {
    if (GameEntity* self = entity.Get()) self->isDestroy(true);
}

void ZombieCtrl::OnCollisionEnter(const physics::Collision& collision) {
    Touched(collision.gameObject());
}

void ZombieCtrl::OnTriggerEnter(physics::Collider& other) {
    Touched(other.gameObject());
}

void ZombieCtrl::Touched(core::GameObject* other) {
    const LayerCtrl* layers = LayerCtrl::instance;
    if (other == nullptr || layers == nullptr || other->layer() != layers->ShellLayer) return;
    GameEntity* self = entity.Get();
    // A body already dying does not stop shells meant for the living.
    if (self == nullptr || Dead(*self)) return;
    GameEntity* shell = EntityLinkExtension::FindEntity(core::Ref<core::GameObject>(other));
    if (shell == nullptr || shell->isDestroy()) return;
    shell->ReplaceZombieCollision(self);
}

void RegisterZombieCtrlType() {
    core::RegisterType<ZombieCtrl>("ZombieCtrl")
        .Field("id", &ZombieCtrl::id)
        .Method("CreateDamagePackage", &ZombieCtrl::CreateDamagePackage)
        .Method("OnDead", &ZombieCtrl::OnDead);
}
