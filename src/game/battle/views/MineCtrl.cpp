// Mine blasts: the trigger, the fuse's call, the effect and the damage.
#include "game/battle/views/MineCtrl.h"

#include <algorithm>
#include <vector>

#include "game/data/GlobalPersistanceData.h"
#include "game/ecs/EntityLink.h"
#include "game/ecs/PendingHealth.h"
#include "game/frame/AudioController.h"
#include "game/frame/LayerCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/pool/Pool.h"

// Blows up a mine once: contact with a tank that is not the owner leads to Bomb, which flags the
// mine's entity, plays the effect and then hurts the tanks in range. The steps that need the
// mine's entity look it up through the view's link instead of keeping a pointer. Damage is not
// taken from a tank's health here but queued on the tank, together with who caused it.
GameEntity* MineCtrl::Self() const {
    return EntityLinkExtension::FindEntity(gameObject());
}

void MineCtrl::OnTriggerEnter(physics::Collider& other) {
    core::GameObject* go = other.gameObject();
    if (!go || !EntityLinkExtension::HasEntity(go)) return;
    GameEntity* tank = EntityLinkExtension::GetEntity(go);
    GameEntity* self = Self();
    if (!tank || !self || !tank->isTank()) return;
    const int owner = self->hasID() ? self->iD().ID : 0;
    // A tank without an ID cannot be matched to the owner, so it sets the mine off.
    if (tank->hasID() && tank->iD().ID == owner) return;
    Bomb();
}

void MineCtrl::Bomb() {
    GameEntity* self = Self();
    if (!self || self->isDestroy()) return;
    // The flag goes up before the effect and the damage, so a second call meanwhile stops at the
    // check above. RaycastHurt still reads the mine's values afterwards, so setting the flag must
    // not strip the entity at once.
    self->isDestroy(true);
    PlayEffect();
    RaycastHurt();
}

void MineCtrl::PlayEffect() {
    const core::Vector3 at = transform()->position() + core::Vector3{0.0f, kEffectHeight, 0.0f};
    // Without a pool manager the effect is left out, but the sound below still plays.
    if (pool::PoolManager::HasCurrent()) {
        if (auto effect = core::Resources::Load<core::TemplateAsset>(ps)) {
            pool::Pools("p").Spawn(effect, at, core::Quaternion::Identity());
        } else {
            core::ErrorChannel::Report(core::Str("MineCtrl: no blast effect \"", ps, "\""));
        }
    }
    AudioController::Instance().SoundPlay(AudioName::smallExplosion, at, GlobalPersistanceData::Instance().SFXVolume());
}

void MineCtrl::RaycastHurt() {
    GameEntity* self = Self();
    if (!self || !self->hasMineValue()) return;
    const int owner = self->hasID() ? self->iD().ID : 0;
    const std::string name = self->hasName() ? self->name().name : std::string{};
    const float hurt = self->mineValue().hurtValue;
    const int tankLayer = LayerCtrl::instance ? LayerCtrl::instance->TankLayer : core::Layers::NameToLayer("Tank");
    const physics::LayerMask mask =
        LayerCtrl::instance ? physics::LayerMask(LayerCtrl::instance->TankMask) : physics::LayerMask(1u << tankLayer);
    // A tank with several colliders in range is hurt once.
    std::vector<GameEntity*> hurtNow;
    for (physics::Collider* c : physics::Physics::OverlapSphere(transform()->position(), self->mineValue().r, mask)) {
        core::GameObject* go = c->gameObject();
        // The mask only narrows the query. Testing the layer again keeps objects on other layers
        // of TankMask from being hurt.
        if (!go || go->layer() != tankLayer || !EntityLinkExtension::HasEntity(go)) continue;
        GameEntity* tank = EntityLinkExtension::GetEntity(go);
        if (!tank || (tank->hasID() && tank->iD().ID == owner)) continue;
        if (std::find(hurtNow.begin(), hurtNow.end(), tank) != hurtNow.end()) continue;
        // Noted before the invincibility check, so an invincible tank with several colliders is
        // also dealt with once, and tankEntity may end up naming a tank that took no damage.
        hurtNow.push_back(tank);
        tankEntity = tank;
        if (tank->isInvincible()) continue;
        // A hurtValue of 40 with a damDown of 0.5 gives 20; without damDown it stays 40. It is
        // queued with a minus sign because the queue takes a change in health.
        const float damage = hurt * (tank->hasDamDown() ? tank->damDown().value : 1.0f);
        QueueUpdateHealth(*tank, -damage, UpdateHealthType::mine, owner);
        tank->ReplaceHurtByWho(name, owner);
    }
}

void RegisterMineCtrlType() {
    core::RegisterType<MineCtrl>("MineCtrl").Field("ps", &MineCtrl::ps);
}
