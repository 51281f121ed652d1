// In-match upgrades: one stat, the shell kind or the active skill per request.
#include "game/battle/systems/UpSkillSystem.h"

#include <optional>
#include <string>

#include "game/battle/views/UpdateParticalPosition.h"
#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/ecs/PendingHealth.h"
#include "game/frame/AudioController.h"
#include "game/frame/PathManager.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/pool/Pool.h"

namespace {

// The level row's amount times the skin's factor; none when either cell is no number.
std::optional<float> Amount(const std::string& level, const std::string& skin) {
    // Both cells must parse before anything is multiplied, so the caller gets a complete amount or
    // none: 20 with a factor of 1.5 gives 30.
    const std::optional<float> l = configparse::ParseFloat(level);
    const std::optional<float> k = configparse::ParseFloat(skin);
    if (!l || !k) return std::nullopt;
    return *l * *k;
}

// Compares positions in the enum, so its order matters: each kind placed up to Elastic is taken to
// need a level row. A table-driven kind added behind Elastic would leave Apply early with true and
// change nothing.
bool NeedsRow(SkillType kind) {
    return static_cast<int>(kind) <= static_cast<int>(SkillType::Elastic);
}

}  // namespace

UpSkillSystem::UpSkillSystem(Contexts& contexts)
    : ReactiveSystem(contexts.input(), InputMatcher::UpSkill()),
      tanks_(&contexts.game().GetGroup(GameMatcher::Tank())) {}

bool UpSkillSystem::Filter(InputEntity* entity) {
    return entity->isUpSkill();
}

// Each request is matched to tanks by ID, applied through Apply and, on success, shown through
// ShowUpgrade. The search doesn't stop at the first match, so every tank that shares the ID takes
// the upgrade.
void UpSkillSystem::Execute(const std::vector<InputEntity*>& entities) {
    for (InputEntity* request : entities) {
        if (request->hasSkill()) {
            const SkillComponent skill = request->skill();
            // Lives as long as one request, so several tanks with the same ID and the same bad row
            // give a single report.
            bool reported = false;
            for (GameEntity* tank : tanks_->GetEntities<GameEntity>()) {
                if (!tank->hasID() || tank->iD().ID != skill.id) continue;
                if (Apply(*tank, skill.skillType, skill.level)) {
                    ShowUpgrade(*tank);
                } else if (!reported) {
                    reported = true;
                    core::ErrorChannel::Report(core::Str("UpSkillSystem: no usable level row ", skill.level, " for ",
                                                         SkillTypeName(skill.skillType), " of tank ", skill.id,
                                                         "; the upgrade is skipped"));
                }
            }
        }
        // Outside the hasSkill test, so a request without Skill data is flagged for removal too.
        request->isInputDestroy(true);
    }
}

// Works in two stages: kinds that only swap the shell or the active skill return at once and don't
// touch the tables; the others read the level row first. Each parse comes before its Replace, so a
// false result leaves the tank unchanged.
bool UpSkillSystem::Apply(GameEntity& tank, SkillType kind, int level) {
    switch (kind) {
        case SkillType::Missile:
            tank.ReplaceShellType(ShellTypeEnum::DaoDan);
            return true;
        case SkillType::Shell:
            tank.ReplaceShellType(ShellTypeEnum::PaoDan);
            return true;
        case SkillType::Shotgun:
            tank.ReplaceShellType(ShellTypeEnum::SanDan);
            return true;
        case SkillType::speedUp:
            tank.ReplaceSkillType(SkillTypeEnum::SpeedUp);
            return true;
        case SkillType::Shield:
            tank.ReplaceSkillType(SkillTypeEnum::Shield);
            return true;
        case SkillType::Charge:
            tank.ReplaceSkillType(SkillTypeEnum::Charge);
            return true;
        case SkillType::xuliFire:
            tank.ReplaceSkillType(SkillTypeEnum::xuliFire);
            return true;
        default:
            break;
    }
    // Returns true although nothing was done, because false would make Execute report a missing
    // level row.
    if (!NeedsRow(kind)) return true;  // not an upgrade: nothing changes
    const LogicData* L = MyInfoData::getLevelData(level);
    if (L == nullptr) return false;
    const TankSkinConfigure K =
        MyInfoData::getTankSkinConfigure(tank.hasTankSkinID() ? tank.tankSkinID().tankSkinID : std::string());

    // Filled inside the conditions below: each case assigns its amount and leaves with false when
    // there is none.
    std::optional<float> a;
    switch (kind) {
        case SkillType::Health:
            if (!(a = Amount(L->Health, K.Health))) return false;
            // Raises the maximum and queues the same amount as a heal, so the missing health stays
            // equal: 80 of 100 with an amount of 20 becomes 100 of 120. The heal is capped against
            // Health when the queue is applied, and by then the maximum is the raised one.
            tank.ReplaceHealth((tank.hasHealth() ? tank.health().Health : 0.0f) + *a);
            QueueUpdateHealth(tank, *a, UpdateHealthType::upLevelAddHealth, 0);
            return true;
        case SkillType::Attack:
            if (!(a = Amount(L->Attack, K.Attack))) return false;
            tank.ReplaceAttack((tank.hasAttack() ? tank.attack().attack : 0.0f) + *a);
            return true;
        case SkillType::MoveSpeed: {
            if (!(a = Amount(L->MoveSpeed, K.MoveSpeed))) return false;
            // Upgrades add to extraSpeed only and hand levelSpeed back as it was, the counterpart
            // of UpLevelSystem, which replaces levelSpeed and keeps the bonus. A tank without the
            // component gets a multiplier of 1 written out, so the result doesn't hang on the
            // struct's default.
            const ExtraSpeedComponent s = tank.hasExtraSpeed() ? tank.extraSpeed() : ExtraSpeedComponent{};
            tank.ReplaceExtraSpeed(s.extraSpeed + *a, s.levelSpeed, tank.hasExtraSpeed() ? s.percent : 1.0f);
            return true;
        }
        case SkillType::AttackSpeed: {
            if (!(a = Amount(L->AttackSpeed, K.AttackSpeed))) return false;
            const MoreAttackSpeedComponent s =
                tank.hasMoreAttackSpeed() ? tank.moreAttackSpeed() : MoreAttackSpeedComponent{};
            // Only the permanent part grows; AttackSpeedBuff is carried over, so an upgrade taken
            // during a buff doesn't end or change it.
            tank.ReplaceMoreAttackSpeed(s.AttackSpeed + *a, s.AttackSpeedBuff);
            return true;
        }
        case SkillType::ShootRange:
            if (!(a = Amount(L->ShootRange, K.ShootRange))) return false;
            tank.ReplaceShootRange((tank.hasShootRange() ? tank.shootRange().shootRange : 0.0f) + *a);
            return true;
        case SkillType::ShellSpeed:
            if (!(a = Amount(L->ShellSpeed, K.ShellSpeed))) return false;
            tank.ReplaceShellSpeed((tank.hasShellSpeed() ? tank.shellSpeed().shellSpeed : 0.0f) + *a);
            return true;
        case SkillType::BagCount: {
            // Whole shots, never scaled by the skin.
            const std::optional<int> n = configparse::ParseInt(L->BagCount);
            // Parsed as a whole number and added to the present size: 5 shots with a cell of 2
            // give 7. A cell that is no whole number refuses the upgrade.
            if (!n) return false;
            tank.ReplaceBagCount((tank.hasBagCount() ? tank.bagCount().bagCount : 0) + *n);
            return true;
        }
        case SkillType::Crit:
            if (!(a = Amount(L->Crit, K.Crit))) return false;
            tank.ReplaceCrit((tank.hasCrit() ? tank.crit().crit : 0.0f) + *a);
            return true;
        case SkillType::AttenuationCoefficient:
            if (!(a = Amount(L->AttenuationCoefficient, K.AttenuationCoefficient))) return false;
            tank.ReplaceAttenuationCoefficient(
                (tank.hasAttenuationCoefficient() ? tank.attenuationCoefficient().attenuationCoefficient : 0.0f) + *a);
            return true;
        case SkillType::AttackRange:
            if (!(a = Amount(L->AttackRange, K.AttackRange))) return false;
            tank.ReplaceAttackRange((tank.hasAttackRange() ? tank.attackRange().attackRange : 0.0f) + *a);
            return true;
        case SkillType::Through: {
            // The flag is set to the row's value rather than switched on, so a row that says false
            // takes piercing away from a tank that had it. Elastic below works the same way.
            const std::optional<bool> on = configparse::ParseBool(L->Through);
            if (!on) return false;
            tank.ReplaceThrough(*on);
            return true;
        }
        case SkillType::Elastic: {
            const std::optional<bool> on = configparse::ParseBool(L->Elastic);
            if (!on) return false;
            tank.ReplaceElastic(*on);
            return true;
        }
        default:
            return true;
    }
}

// Relies on the tank having an ID, which Execute has checked before the call; the ID is read below
// without another test.
void UpSkillSystem::ShowUpgrade(GameEntity& tank) {
    if (!tank.hasViewObject()) return;
    core::GameObject* view = tank.viewObject().viewObject.Get();
    // A host without a pool (a bare test world) shows nothing.
    if (view == nullptr || !pool::PoolManager::HasCurrent()) return;
    if (!effectLoaded_) {
        // Set before the load, so a template that can't be found is looked up and reported once
        // and not again at each upgrade.
        effectLoaded_ = true;
        effect_ = core::Resources::Load<core::TemplateAsset>(PathManager::upSkill);
        if (!effect_)
            core::ErrorChannel::Report(core::Str("UpSkillSystem: no effect template \"", PathManager::upSkill, "\""));
    }
    // Stands before the effect test on purpose of order: a missing template must not silence the
    // sound. Only the tank with the local player's ID plays it, so upgrades of other tanks stay
    // quiet.
    if (tank.iD().ID == MyInfoData::ID && core::Engine::HasCurrent())
        AudioController::Instance().SoundPlay(AudioName::levelup, GlobalPersistanceData::Instance().SFXVolume());
    if (!effect_) return;
    pool::Pool& pool = pool::Pools("p");
    const core::Vector3 at = view->transform()->position();
    // Spawn can hand back null, in which case there is nothing to attach or to return.
    if (core::Transform* copy = pool.Spawn(effect_, at, core::Quaternion::Identity())) {
        UpdateParticalPosition::SetParent(copy->gameObject(), view->transform());
        // The position is written again after SetParent, so the copy starts at the tank's place
        // whatever the attachment did to it.
        copy->SetPosition(at);
        // Hands the copy back to the pool with a delay of kEffectSeconds, so copies are reused
        // instead of piling up on the tank.
        pool.Despawn(copy, kEffectSeconds);
    }
}
