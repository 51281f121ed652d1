// Shell creation: one entity per shell or pellet, with its damage by kind from the shell tables.
#include "game/battle/systems/CreatShellEntitySystem.h"

#include <optional>
#include <string>

#include "game/battle/hud/AchievementGameCtrl.h"
#include "game/battle/views/TankCtrl.h"
#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyAchievementData.h"
#include "game/data/MyInfoData.h"
#include "game/frame/AudioController.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace {

using Mode = GlobalPersistanceData::GameMode;

// Text that does not parse counts as 0, so a bad table cell gives a shell no damage or range
// instead of stopping the shot.
float Real(const std::string& text) {
    return configparse::ParseFloat(text).value_or(0.0f);
}

// Damage and blast values of one shell, from the tank and the shell rows.
struct Payload {
    // The defaults describe the cannon shell of a tank with no kind yet: its case in PayloadOf
    // sets only damage and range, so it keeps this asset and sound in tower defence too.
    ShellTypeEnum kind = ShellTypeEnum::PaoDan;
    const char* asset = "PaoDanShell";
    float hurt = 0;
    float range = 0;
    // Both missile values stay empty for other kinds and when the missile row is missing; the
    // shell then gets neither component, and CreatHitEntitySystem does not treat it as a missile.
    std::optional<float> missileAttack;  ///< DaoDanAttack
    std::optional<float> missileRange;   ///< DaoDan_AttackRangeComponet
    AudioName sound = AudioName::shot;
};

// Multiplies the tank's own values by the factors in row 1 of the table for its kind. An attack of
// 50, an A of 1.2 and a computer factor of 0.5 give 50 * 1.2 * 0.5 = 30. A missing row leaves the
// numbers at zero, but kind, asset and sound are still set.
Payload PayloadOf(const GameEntity& tank, bool td) {
    const float attack = tank.hasAttack() ? tank.attack().attack : 0.0f;
    const float range = tank.hasAttackRange() ? tank.attackRange().attackRange : 0.0f;
    // Computer tanks hit by their configured factor, the player at full strength.
    const float f = tank.isAI() && tank.hasAIConfigure() ? tank.aIConfigure().hurt : 1.0f;
    // Fetched before the switch because two cases use it, the cannon shell and the starting kind;
    // each tests it for null.
    const ShellConfigure* shell = MyInfoData::getShellConfigure(1);
    Payload p;
    switch (tank.hasShellType() ? tank.shellType().shelltype : ShellTypeEnum::none) {
        case ShellTypeEnum::DaoDan:
            if (const MissileConfigure* row = MyInfoData::getMissileConfigure(1)) {
                p.hurt = attack * Real(row->A) * f;
                p.range = range * Real(row->sR);
                p.missileAttack = attack * Real(row->B) * f;
                p.missileRange = range * Real(row->lR);
            }
            p.kind = ShellTypeEnum::DaoDan;
            p.asset = td ? "TD_daodan" : "DaoDanShell";
            p.sound = AudioName::missileShot;
            break;
        case ShellTypeEnum::PaoDan:
            if (shell) {
                p.hurt = attack * Real(shell->A) * f;
                p.range = range * Real(shell->R);
            }
            p.asset = td ? "TD_paodan" : "PaoDanShell";
            p.sound = AudioName::shellShot;
            break;
        case ShellTypeEnum::SanDan:
            if (const ShootGunConfigure* row = MyInfoData::getShootGunConfigure(1)) {
                p.hurt = attack * Real(row->A) * f;
                p.range = range * Real(row->R);
            }
            p.kind = ShellTypeEnum::SanDan;
            p.asset = td ? "TD_sandan" : "SanDanShell";
            p.sound = AudioName::shotgunShot;
            break;
        case ShellTypeEnum::none:
            // The starting kind: a cannon shell at the bare attack.
            p.hurt = attack * f;
            // The range still takes the table's factor here, unlike the damage.
            if (shell) p.range = range * Real(shell->R);
            break;
    }
    return p;
}

// Adds one level component, chosen by the payload's kind and not the tank's, so a tank of kind
// none gets the PaoDan level. A tank without a level counts as level1.
void AddLevel(GameEntity* shell, const GameEntity& tank, ShellTypeEnum kind) {
    switch (kind) {
        case ShellTypeEnum::DaoDan:
            shell->AddShell_DaoDanLevel(tank.hasShell_DaoDanLevel() ? tank.shell_DaoDanLevel().level
                                                                    : DaoDanLevel::level1);
            break;
        case ShellTypeEnum::SanDan:
            shell->AddShell_SanDanLevel(tank.hasShell_SanDanLevel() ? tank.shell_SanDanLevel().level
                                                                    : SanDanLevel::level1);
            break;
        default:
            shell->AddShell_PaoDanLevel(tank.hasShell_PaoDanLevel() ? tank.shell_PaoDanLevel().level
                                                                    : PaoDanLevel::level1);
            break;
    }
}

// The count includes the straight first shell. A missing row or unreadable text gives 1, and a
// count of zero or less still fires that first shell, since it is made before the pellet loop.
int PelletCount() {
    const ShootGunConfigure* row = MyInfoData::getShootGunConfigure(1);
    return row ? configparse::ParseInt(row->count).value_or(1) : 1;
}

}  // namespace

CreatShellEntitySystem::CreatShellEntitySystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(),
                     GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::Fire(), GameMatcher::ShellType()})),
      game_(contexts.game()) {}

// The bag count test also lets Execute read and lower the count without checking that it exists.
bool CreatShellEntitySystem::Filter(GameEntity* entity) {
    return entity->isFire() && entity->hasCurrentBagCount() && entity->currentBagCount().value > 0;
}

void CreatShellEntitySystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* tank : entities) {
        if (!CreatShellEntity(tank)) continue;  // no muzzle: no shot, nothing used
        const bool rapidFire = tank->hasMoreAttackPropSkill() && tank->moreAttackPropSkill().isOn;
        const bool chargedShot =
            tank->hasSkillType() && tank->skillType().skill == SkillTypeEnum::xuliFire && tank->hasxuliFireShell();
        // A volley costs one round however many pellets it has: 5 becomes 4 for a shotgun too.
        // Rapid fire and a charged shot leave the count alone.
        if (!rapidFire && !chargedShot) tank->ReplaceCurrentBagCount(tank->currentBagCount().value - 1);
        // Only the player's own shots clear the lock-fire request and count towards the
        // achievement, once per volley and not per pellet.
        if (tank->hasID() && tank->iD().ID == MyInfoData::ID) {
            if (tank->hasLockFire() && tank->lockFire().fire) tank->ReplaceLockFire(false, core::Vector3::Zero());
            MyAchievementData::AddMyShootShellCount(1);
            AchievementGameCtrl::Announce("一共发射炮弹");
        }
        // Reached only after a shot was made, so a tank without a muzzle keeps its Down state.
        if (tank->hasFirePutDown() && tank->firePutDown().putdown == FirePutDownEnum::Down)
            tank->ReplaceFirePutDown(FirePutDownEnum::Up);
    }
}

// Null when the tank has no view, the view is gone, it carries no TankCtrl or the muzzle reference
// is empty. CreatFireEffectEntitySystem asks here too, so flash and shell start from the same
// point.
core::Transform* CreatShellEntitySystem::Muzzle(const GameEntity& tank) {
    if (!tank.hasViewObject()) return nullptr;
    core::GameObject* view = tank.viewObject().viewObject.Get();
    if (view == nullptr) return nullptr;
    auto* ctrl = view->GetComponent<TankCtrl>();
    return ctrl ? ctrl->ShellTransform.Get() : nullptr;
}

// Spreads the extra pellets in a cross around the muzzle's direction, in degrees: 0 and 1 turn y
// by -8 and +8, 2 and 3 turn x by -8 and +8, and 4 starts the next ring with y by -16.
core::Vector3 CreatShellEntitySystem::PelletEuler(core::Vector3 muzzleEuler, int i) {
    // The integer division picks the ring: 0 to 3 give 8 degrees, 4 to 7 give 16.
    const float size = 8.0f * static_cast<float>(i / 4 + 1);
    switch (i % 4) {
        case 0:
            muzzleEuler.y -= size;
            break;
        case 1:
            muzzleEuler.y += size;
            break;
        case 2:
            muzzleEuler.x -= size;
            break;
        default:
            muzzleEuler.x += size;
            break;
    }
    return muzzleEuler;
}

// Works out payload, pose and aim once, makes the straight shell, then sound and effect, then the
// extra pellets. It returns false before creating anything, so the caller can skip the tank with
// its ammunition untouched.
bool CreatShellEntitySystem::CreatShellEntity(GameEntity* tank) {
    core::Transform* muzzle = Muzzle(*tank);
    if (muzzle == nullptr) return false;
    const bool td = GlobalPersistanceData::CurrentGameMode == Mode::TD;
    const Payload payload = PayloadOf(*tank, td);
    const core::Vector3 at = muzzle->position();
    const core::Quaternion rotation = muzzle->rotation();
    const float shootRange = tank->hasShootRange() ? tank->shootRange().shootRange : 0.0f;

    // Lock and target are the same for every shell of the volley: the locked target, or one
    // shoot range straight ahead of the muzzle.
    GameEntity* target = nullptr;
    if (tank->isTankLock() && tank->hasLockTarget()) {
        GameEntity* now = tank->lockTarget().now.Get();
        // A lock whose target is gone or has no position falls back to straight fire, and the
        // shells then carry no lock components.
        if (now != nullptr && now->hasPosition()) target = now;
    }
    // From (0, 1, 0) facing (0, 0, 1) with a range of 20, the unlocked aim is (0, 1, 20).
    const core::Vector3 aim = target ? target->position().position : at + muzzle->forward() * shootRange;

    // Captures by reference, which holds because it is called only inside this function. Pellets
    // differ only in rotation and effect flag; each carries the payload's full damage, not a share
    // of it.
    auto make = [&](core::Quaternion rot, bool playEffect) {
        GameEntity* shell = game_.CreateEntity();
        shell->AddPosition(at);
        shell->AddRotation(rot);
        // The tank's ID goes on the shell so that CreatHitEntitySystem can recognise the firing
        // tank.
        if (tank->hasID()) shell->AddID(tank->iD().ID);
        if (tank->hasName()) shell->AddName(tank->name().name);
        if (tank->hasxuliFireShell())
            shell->AddxuliFireShell(tank->xuliFireShell().count, tank->xuliFireShell().nowValue);
        if (target) {
            const float dist = tank->hasTankLockDist() ? tank->tankLockDist().dist : 0.0f;
            shell->isTankLock(true);
            shell->AddTankLockDist(dist);
            // GetHurtValue takes this as the distance flown for a locked shell.
            shell->AddTankLockArea(dist);
        }
        shell->AddTargetPos(at, aim);
        shell->AddCurrentSpeed(tank->hasShellSpeed() ? tank->shellSpeed().shellSpeed : 0.0f);
        shell->AddShootRange(shootRange);
        // Starts equal to ShootRange; GetHurtValue subtracts the two to get the distance flown, so
        // a new shell begins at 0.
        shell->AddShellMaxDist(shootRange);
        shell->AddCrit(tank->hasCrit() ? tank->crit().crit : 0.0f);
        shell->AddElastic(tank->hasElastic() && tank->elastic().elastic);
        shell->AddThrough(tank->hasThrough() && tank->through().through);
        shell->AddAttenuationCoefficient(
            tank->hasAttenuationCoefficient() ? tank->attenuationCoefficient().attenuationCoefficient : 0.0f);
        shell->AddHurtValue(payload.hurt);
        shell->AddAttackRange(payload.range);
        if (payload.missileAttack) shell->AddDaoDanAttack(*payload.missileAttack);
        if (payload.missileRange) shell->AddDaoDan_AttackRangeComponet(*payload.missileRange);
        shell->AddViewAsset(payload.asset);
        if (playEffect) shell->isIsPlayEffect(true);
        AddLevel(shell, *tank, payload.kind);
        shell->AddShellType(payload.kind);
        shell->isShell(true);
        // Makes CleanViewObjectSystem return the shell's view to the pool instead of destroying
        // it.
        shell->isPooled(true);
    };

    const bool shotgun = payload.kind == ShellTypeEnum::SanDan;
    make(rotation, shotgun && td);

    // In tower defence every tank's shot is heard, otherwise only the player's.
    const bool heard = (tank->hasID() && tank->iD().ID == MyInfoData::ID) || td;
    if (heard && tank->hasPosition()) {
        const float volume = GlobalPersistanceData::Instance().SFXVolume();
        const core::Vector3 where = tank->position().position;
        AudioController::Instance().SoundPlay(payload.sound, where, volume);
        // This extra sound is asked of SoundManager directly, so the mute flag is tested here.
        if (shotgun && !AudioController::isMute)
            audio::SoundManager::PlaySound3DAtVector3("ShotgunShot", where, volume);
    }
    // Tower defence shows its own muzzle effect for the kinds that have a tower-defence shell.
    const bool ownKind = tank->hasShellType() && tank->shellType().shelltype != ShellTypeEnum::none;
    if (td && ownKind) CreateFireFX(at, rotation);

    if (shotgun) {
        const core::Vector3 euler = rotation.EulerAngles();
        // One less than the count, because the straight shell is already out: a count of 6 adds 5.
        // Only the first two extra pellets play the effect.
        for (int i = 0; i < PelletCount() - 1; ++i) make(core::Quaternion::Euler(PelletEuler(euler, i)), i < 2);
    }
    return true;
}

// Sets what CreatFireEffectSystem needs: FireEffect and ViewAsset to be matched, Position and
// Rotation to be spawned rather than skipped.
void CreatShellEntitySystem::CreateFireFX(core::Vector3 position, core::Quaternion rotation) {
    GameEntity* effect = game_.CreateEntity();
    effect->isFireEffect(true);
    effect->AddViewAsset("FX_gongji");
    effect->AddPosition(position);
    effect->AddRotation(rotation);
}
