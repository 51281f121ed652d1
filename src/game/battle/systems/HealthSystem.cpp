// A tank's death: who is credited, what the killer gets, the shake, the sound and the result.
#include "game/battle/systems/HealthSystem.h"

#include <chrono>
#include <optional>

#include "game/battle/hud/AchievementGameCtrl.h"
#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyAchievementData.h"
#include "game/data/MyInfoData.h"
#include "game/frame/AudioController.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/render/Camera.h"
#include "platform/rx/Timers.h"
#include "platform/tween/Tweens.h"

namespace {

using Mode = GlobalPersistanceData::GameMode;

// Handles tanks whose health has fallen to zero or below. Execute credits the killer, plays the
// effects of a visible death and cuts the victim's magnet time, then hands over to PlayerDied or
// TowerDied or marks the wreck itself. All three paths set NoHealth to true, which is the mark
// that keeps a wreck from being processed twice. The camera shake keeps its tween, target and rest
// position between calls so that overlapping deaths do not move the camera for good.
DateTime Now() {
    return DateTime{std::chrono::seconds(core::Time::UnixSeconds())};
}

}  // namespace

HealthSystem::HealthSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::CurrentHealth()})),
      game_(contexts.game()),
      magnetGo_(&contexts.game().GetGroup(GameMatcher::MagnetGo())),
      tanks_(&contexts.game().GetGroup(GameMatcher::Tank())),
      zombies_(&contexts.game().GetGroup(GameMatcher::Zombie())) {}

// A shake must not call back into a list that is gone.
HealthSystem::~HealthSystem() {
    shake_.Kill();
}

bool HealthSystem::Filter(GameEntity* entity) {
    return entity->hasCurrentHealth();
}

int HealthSystem::DeathExp(int level) {
    const DeathExpConfigure* row = MyInfoData::getDeathExpConfigure(level);
    // A missing row and unreadable text both end as an empty value. The killer then gains 0
    // experience, but the kill still counts in Credit.
    std::optional<int> exp = row ? configparse::ParseInt(row->Exp) : std::nullopt;
    if (!exp) {
        core::ErrorChannel::Report(core::Str("HealthSystem: no usable death experience row for level ", level,
                                             "; the death gives no experience"));
        return 0;
    }
    return *exp;
}

void HealthSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* victim : entities) {
        if (victim->currentHealth().currentHealth > 0) continue;
        // One death per life: a wreck that takes more damage is not killed again.
        if (victim->hasNoHealth() && victim->noHealth().noHealth) continue;

        const int exp = DeathExp(victim->hasLevel() ? victim->level().Level : 1);
        if (victim->hasHurtByWho()) {
            // The killer is found by ID among the tanks and its own health is not checked, so a
            // killer that is already a wreck is still credited. An ID that matches no tank credits
            // nobody.
            const int killerId = victim->hurtByWho().id;
            for (GameEntity* killer : tanks_->GetEntities<GameEntity>())
                if (killer->hasID() && killer->iD().ID == killerId) Credit(*killer, exp);
        }

        if (victim->hasPosition() && isInScreen(victim->position().position)) {
            CameraShake();
            AudioController::Instance().SoundPlay(AudioName::destroy, victim->position().position,
                                                  GlobalPersistanceData::Instance().SFXVolume());
        }

        if (victim->hasID()) {
            const int id = victim->iD().ID;
            for (GameEntity* magnet : magnetGo_->GetEntities<GameEntity>())
                if (magnet->hasID() && magnet->iD().ID == id) magnet->ReplaceHoldOnTime(0.0f);
        }

        // A new wreck has not released its orbs yet, whatever an earlier life did.
        if (victim->hasIsExplosedExp() && victim->isExplosedExp().isExplosedExp) victim->ReplaceIsExplosedExp(false);

        // The player is tested before the mode, so the player's own tank takes this path in tower
        // defence too.
        if (victim->hasID() && victim->iD().ID == MyInfoData::ID) {
            PlayerDied(*victim);
        } else if (GlobalPersistanceData::CurrentGameMode == Mode::TD) {
            TowerDied(*victim);
        } else {
            victim->ReplaceNoHealth(true);
        }
    }
}

void HealthSystem::TowerDied(GameEntity& tower) {
    tower.ReplaceNoHealth(true);
    // Zombies are matched to the tower by comparing their channel with its spawn box; -1 stands
    // for a tower that has none.
    const int box = tower.hasSpawnBoxIdx() ? tower.spawnBoxIdx().spawnBoxIdx : -1;
    for (GameEntity* zombie : zombies_->GetEntities<GameEntity>()) {
        // Dead zombies keep their state; only living ones in this channel are sent on towards the
        // base.
        if (!zombie->hasCurrentHealth() || zombie->currentHealth().currentHealth <= 0) continue;
        if (!zombie->hasChannelId() || zombie->channelId().channelId != box) continue;
        zombie->ReplaceZombieState(ZombieState::CloseToBase);
        zombie->ReplaceIsArrive(true);
    }
    if (!rx::TimerScheduler::HasCurrent()) return;
    // The timer fires later, when the entity may be gone, so it holds a handle and checks it
    // instead of keeping the reference.
    const ecs::EntityHandle<GameEntity> wreck(&tower);
    rx::Owner owner;
    if (tower.hasViewObject()) owner = rx::Owner(tower.viewObject().viewObject);
    rx::Timer(
        kTowerRemovalSeconds,
        [wreck] {
            if (GameEntity* e = wreck.Get()) e->isDestroy(true);
        },
        owner);
}

// Adds experience, then the kill. With 80 held and a threshold of 100, a kill worth 15 stores 95;
// one worth 50 raises the level and leaves 30. At kMaxLevel a sum that reaches the threshold is
// dropped and the held value stays as it was.
void HealthSystem::Credit(GameEntity& killer, int exp) {
    const int current = killer.hasCurrentExp() ? killer.currentExp().value : 0;
    const int threshold = killer.hasExp() ? killer.exp().Exp : 0;
    const int level = killer.hasLevel() ? killer.level().Level : 1;
    if (current + exp < threshold) {
        killer.ReplaceCurrentExp(current + exp);
    } else if (level < kMaxLevel) {
        // One level at most per kill; the surplus stays toward the next one.
        killer.ReplaceLevel(level + 1);
        // The threshold was read before the level changed, so the old level's cost is subtracted.
        // A surplus that already covers the next level waits for another kill.
        killer.ReplaceCurrentExp(current + exp - threshold);
    }
    // The tutorial gives experience and levels, but no score or achievement progress.
    if (GlobalPersistanceData::isGuidance) return;
    killer.ReplaceScore((killer.hasScore() ? killer.score().score : 0) + 1);
    if (killer.hasID() && killer.iD().ID == MyInfoData::ID) {
        MyAchievementData::AddMyKillCount(1);
        AchievementGameCtrl::Announce("击杀坦克总数");
    }
}

void HealthSystem::PlayerDied(GameEntity& victim) {
    // This mode raises a revive request instead of ending the match; the other modes create the
    // entity that GameOverSystem collects.
    if (GlobalPersistanceData::CurrentGameMode == Mode::HighLevel) {
        GameEntity* request = game_.CreateEntity();
        request->isReviveInProp(true);
        request->AddReviveStatusInProp(true);
        if (victim.hasDoubleKill()) victim.ReplaceDoubleKill(0, Now());
    } else {
        GameEntity* over = game_.CreateEntity();
        over->isGameOver(true);
        over->AddName(victim.hasHurtByWho() ? victim.hurtByWho().name : std::string("Trap"));
        // Added even when it is 0, because GameOverSystem matches only entities that have both
        // GameOver and Score.
        over->AddScore(victim.hasScore() ? victim.score().score : 0);
        over->AddLevel(victim.hasLevel() ? victim.level().Level : 1);
    }
    // Set in the same call as the game-over entity, so GameOverSystem::getMyIndex does not count
    // the player as a survivor.
    victim.ReplaceNoHealth(true);
}

bool HealthSystem::isInScreen(core::Vector3 position) {
    render::Camera* camera = render::Camera::main();
    // Without a camera nothing counts as visible, so the death has neither shake nor sound.
    if (camera == nullptr) return false;
    const core::Vector3 s = camera->WorldToScreenPoint(position);
    return s.x > 0 && s.x < static_cast<float>(render::Screen::width()) && s.y > 0 &&
           s.y < static_cast<float>(render::Screen::height());
}

void HealthSystem::CameraShake() {
    render::Camera* camera = render::Camera::main();
    if (camera == nullptr || !tween::TweenEngine::HasCurrent()) return;
    core::Transform* t = camera->transform();
    // The same camera is still shaking: its current position is displaced, so the old rest
    // position is restored and kept. Reading it afresh here would make the camera drift with each
    // overlapping shake.
    if (shake_.IsActive() && shaken_.Get() == t) {
        shake_.Kill();
        t->SetLocalPosition(rest_);
    } else {
        shake_.Kill();
        // Puts back a camera left displaced by an earlier shake; this must come before rest_ is
        // overwritten with the new camera's position.
        CameraShakeComlete();
        rest_ = t->localPosition();
    }
    shaken_ = core::Ref<core::Transform>(t);
    tween::ShakeOptions options;
    options.vibrato = kShakeVibrato;
    options.randomness = 90;
    options.snapping = false;
    options.fadeOut = true;
    shake_ = tween::LocalShakePosition(t, kShakeSeconds, core::Vector3(kShakeStrength, kShakeStrength, kShakeStrength),
                                       options);
    shake_.OnComplete([this] { CameraShakeComlete(); });
}

// Runs at the tween's end and before a shake with a new rest position. Clearing shaken_ makes a
// repeated call do nothing, so an old rest position is not applied later.
void HealthSystem::CameraShakeComlete() {
    if (core::Transform* t = shaken_.Get()) t->SetLocalPosition(rest_);
    shaken_.Reset();
}
