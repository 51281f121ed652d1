// Eating map pick-ups: health, experience and magnets.
#include "game/battle/systems/EatPropSystem.h"

#include <algorithm>

#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/ecs/PendingHealth.h"
#include "game/frame/AudioController.h"
#include "game/frame/GameEvent.h"
#include "game/frame/PathManager.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/pool/Pool.h"

namespace {

// Applies map pick-ups to the tanks that touch them. Each Collision entity names a pick-up and a
// tank; Execute applies a pick-up at most once per pass and marks the contact Destroy, and eatProp
// branches on the pick-up's kind. Health is queued, experience is written to the tank directly,
// and a magnet becomes or extends a separate MagnetGo entity. Sounds are for the player's own
// tank, while the pooled effects show on any tank with a Position.
std::shared_ptr<const core::TemplateAsset> LoadEffect(const std::string& name) {
    auto asset = core::Resources::Load<core::TemplateAsset>(name);
    if (!asset) core::ErrorChannel::Report(core::Str("EatPropSystem: no effect template \"", name, "\""));
    return asset;
}

bool IsPlayer(const GameEntity* tank) {
    return tank->hasID() && tank->iD().ID == MyInfoData::ID;
}

// The player's eating sounds; a host without an engine (a bare test world) has no audio.
void PlaySound(const GameEntity* tank, AudioName sound) {
    if (!IsPlayer(tank) || !tank->hasPosition() || !core::Engine::HasCurrent()) return;
    AudioController::Instance().SoundPlay(sound, tank->position().position,
                                          GlobalPersistanceData::Instance().SFXVolume());
}

}  // namespace

EatPropSystem::EatPropSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::Collision()), game_(contexts.game()) {
    magnets_ = &game_.GetGroup(GameMatcher::MagnetGo());
    bloodEffect_ = LoadEffect(PathManager::eatBlood);
    expEffect_ = LoadEffect(PathManager::eatExp);
}

bool EatPropSystem::Filter(GameEntity* entity) {
    if (!entity->hasCollision()) return false;
    // Only something with CurrentHealth can eat, and the reference may no longer lead to an
    // entity.
    GameEntity* other = entity->collision().other.Get();
    return other && other->hasCurrentHealth();
}

void EatPropSystem::Execute(const std::vector<GameEntity*>& entities) {
    // A pass has a handful of contacts: a kept list, searched, holds the pick-ups applied.
    eaten_.clear();
    for (GameEntity* contact : entities) {
        GameEntity* prop = contact->collision().prop.Get();
        GameEntity* tank = contact->collision().other.Get();
        // When two tanks touch one pick-up in the same pass, the first contact in the list wins
        // and the second is only marked Destroy.
        if (prop && tank && std::find(eaten_.begin(), eaten_.end(), prop) == eaten_.end()) {
            eaten_.push_back(prop);
            eatProp(prop, tank);
        }
        contact->isDestroy(true);
    }
}

void EatPropSystem::eatProp(GameEntity* propEntity, GameEntity* tankEntity) {
    if (propEntity->isPropBlood()) {
        const float value = propEntity->hasPropValue() ? propEntity->propValue().value : 0.0f;
        // A pick-up without PropValue queues a change of 0, but its sound and effect still play.
        QueueUpdateHealth(*tankEntity, value, UpdateHealthType::healthNormalProp, 0);
        PlaySound(tankEntity, AudioName::gethealth);
        PlayEffect(bloodEffect_, tankEntity);
    } else if (propEntity->isPropExp() || propEntity->isPropMExp() || propEntity->isPropMaxExp()) {
        eatExp(propEntity, tankEntity);
    } else if (propEntity->isPropMagnet()) {
        eatMagnet(propEntity, tankEntity);
    }
}

// Outside guidance, a tank with 80 experience that needs 100 and eats 30 reaches 110, gains a
// level and keeps 10. One pick-up gives at most one level: eating 250 instead leaves 230, which
// counts towards the next. At kMaxLevel the experience just adds up.
void EatPropSystem::eatExp(GameEntity* propEntity, GameEntity* tankEntity) {
    const int level = tankEntity->hasLevel() ? tankEntity->level().Level : 1;
    // During guidance the pick-up's value is ignored: eating one gives a whole level and clears
    // the experience.
    if (GlobalPersistanceData::isGuidance) {
        GameEvent::evtGameGuidance.Raise(GuidanceState::OnEatEXP);
        tankEntity->ReplaceLevel(level + 1);
        tankEntity->ReplaceCurrentExp(0);
    } else {
        float v = static_cast<float>(tankEntity->hasCurrentExp() ? tankEntity->currentExp().value : 0);
        v += propEntity->hasPropValue() ? propEntity->propValue().value : 0.0f;
        const int need = tankEntity->hasExp() ? tankEntity->exp().Exp : 0;
        if (tankEntity->hasExp() && v >= static_cast<float>(need) && level < kMaxLevel) {
            tankEntity->ReplaceLevel(level + 1);
            v -= static_cast<float>(need);
        }
        // Past int's top the experience stays there rather than wrapping.
        constexpr float kTop = 2147483520.0f;
        // Converting a float beyond int's range is undefined, and kTop is the largest float below
        // 2^31, so the cast stays in range.
        tankEntity->ReplaceCurrentExp(static_cast<int>(v < kTop ? v : kTop));
    }
    // A death drop eats silently.
    if (!propEntity->isPropMaxExp())
        PlaySound(tankEntity, propEntity->isPropExp() ? AudioName::eatexp : AudioName::eatbigexp);
    // The effect plays for death drops as well; only their sound is left out.
    PlayEffect(expEffect_, tankEntity);
}

// Keeps one active magnet per tank ID. Eating another sets the radius to the new value but adds
// the times: a hold time of 4 and a pick-up of 10 give 14.
void EatPropSystem::eatMagnet(GameEntity* propEntity, GameEntity* tankEntity) {
    const float r = propEntity->hasPropValue() ? propEntity->propValue().value : 0.0f;
    const float t = propEntity->hasHoldOnTime() ? propEntity->holdOnTime().value : 0.0f;
    const int id = tankEntity->hasID() ? tankEntity->iD().ID : 0;
    for (GameEntity* magnet : magnets_->GetEntities<GameEntity>()) {
        // A magnet already marked Destroy is passed over, since time added to it would be lost; a
        // new one is made instead.
        if (!magnet->hasID() || magnet->iD().ID != id || magnet->isDestroy()) continue;
        magnet->ReplacePropValue(r);
        magnet->ReplaceHoldOnTime((magnet->hasHoldOnTime() ? magnet->holdOnTime().value : 0.0f) + t);
        return;
    }
    GameEntity* magnet = game_.CreateEntity();
    magnet->isMagnetGo(true);
    magnet->AddID(id);
    magnet->AddHoldOnTime(t);
    magnet->AddPropValue(r);
    // A tank without a Position starts its magnet at the default vector.
    magnet->AddPosition(tankEntity->hasPosition() ? tankEntity->position().position : core::Vector3{});
    magnet->isPooled(true);
}

void EatPropSystem::PlayEffect(const std::shared_ptr<const core::TemplateAsset>& effect, GameEntity* tankEntity) {
    // The effect is only decoration, so without a template, pool or Position it is skipped and the
    // pick-up still counts.
    if (!effect || !pool::PoolManager::HasCurrent() || !tankEntity->hasPosition()) return;
    pool::Pool& pool = pool::Pools("p");
    // The copy appears where the tank is at this moment and goes back to the pool after
    // kEffectSeconds.
    if (core::Transform* copy = pool.Spawn(effect, tankEntity->position().position, core::Quaternion::Identity()))
        pool.Despawn(copy, kEffectSeconds);
}
