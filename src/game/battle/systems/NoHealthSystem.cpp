// Dead computer tanks: removal by mode, or the rebuild on level-1 stats at a new place.
#include "game/battle/systems/NoHealthSystem.h"

#include <cmath>
#include <optional>
#include <string>
#include <string_view>

#include "game/battle/systems/RandomPosition.h"
#include "game/battle/views/TankInitCtrl.h"
#include "game/data/AIBrainConfig.h"
#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/frame/FPSCtrl.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Transform.h"

namespace {

using Mode = GlobalPersistanceData::GameMode;

// Reads cells and remembers the first one that is no value.
class Cells {
public:
    // Returns 0 for a failed cell and lets the reading go on, so a caller can read a whole set and
    // test ok() once. Until ok() has been seen true, a 0 may be a failure and must not be used.
    float Real(std::string_view what, const std::string* cell) {
        if (cell)
            if (std::optional<float> v = configparse::ParseFloat(*cell)) return *v;
        Fail(what, cell);
        return 0.0f;
    }
    int Whole(std::string_view what, const std::string* cell) {
        if (cell)
            if (std::optional<int> v = configparse::ParseInt(*cell)) return *v;
        Fail(what, cell);
        return 0;
    }
    bool Flag(std::string_view what, const std::string* cell) {
        if (cell)
            if (std::optional<bool> v = configparse::ParseBool(*cell)) return *v;
        Fail(what, cell);
        return false;
    }
    // Success is the absence of a message, which works because Fail puts text into failure_ in
    // both of its cases.
    [[nodiscard]] bool ok() const { return failure_.empty(); }
    [[nodiscard]] const std::string& failure() const { return failure_; }

private:
    void Fail(std::string_view what, const std::string* cell) {
        // Later failures are dropped, so the report names the first bad cell in reading order.
        if (!failure_.empty()) return;
        // A null cell stands for a missing row, and the message says so instead of quoting a text.
        failure_ = cell ? core::Str(what, " \"", *cell, "\" is no value") : core::Str("no row for ", what);
    }
    std::string failure_;
};

// E_j of the re-levelling; a missing row counts 0, said once per call.
int LevelRowExp(int level, bool& reported) {
    // Row 0 is not asked for by getLevelExp, which puts kFirstThreshold in its place.
    const LogicData* row = MyInfoData::getLevelData(level);
    std::optional<int> exp = row ? configparse::ParseInt(row->Exp) : std::nullopt;
    if (exp) return *exp;
    // The flag belongs to the caller and lasts for its whole loop, so several missing rows give
    // one line, naming the first.
    if (!reported) {
        reported = true;
        core::ErrorChannel::Report(
            core::Str("NoHealthSystem: no usable level row ", level, "; its experience counts 0"));
    }
    return 0;
}

// A new computer level drawn from the match's list, with the brain's values of its tables; the
// old one stays, with an error line, when the match has no list.
void ReplaceComputerLevel(GameEntity& tank) {
    // The list belongs to the match, not to the tank, and may be absent; levels then stays empty
    // and is caught below.
    const AIInitConfigure* init = TankInitCtrl::aIInitConfigure;
    std::vector<std::string> levels;
    if (init) {
        std::string_view rest = init->aiUpdateConfig;
        // Splits at each bar and keeps empty parts: "3|5|8" gives three entries, and a text
        // without a bar gives one. The last part is added before the loop ends, so it is not lost.
        for (;;) {
            const std::size_t bar = rest.find('|');
            levels.emplace_back(rest.substr(0, bar));
            if (bar == std::string_view::npos) break;
            rest.remove_prefix(bar + 1);
        }
    }
    // An empty text still yields one empty entry from the split, so that case is tested besides
    // the empty vector.
    if (levels.empty() || (levels.size() == 1 && levels.front().empty())) {
        core::ErrorChannel::Report(
            "NoHealthSystem: the match has no computer-level list; the rebuilt tank keeps its own");
        return;
    }
    const std::string& level =
        levels[static_cast<std::size_t>(core::SimulationRandom().Range(0, static_cast<int>(levels.size())))];
    std::string failure;
    // The brain is read completely before the tank is touched; a failure leaves the old
    // AIConfigure whole, not a mix of two levels.
    const AIBrainConfig b = AIBrainConfig::Read(level, failure);
    if (!failure.empty()) {
        core::ErrorChannel::Report(
            core::Str("NoHealthSystem: computer level \"", level, "\": ", failure, "; the rebuilt tank keeps its own"));
        return;
    }
    // The replace overwrites the whole component, so the running tick is carried across by hand; a
    // tank without the component starts at 0.
    const int tick = tank.hasAIConfigure() ? tank.aIConfigure().tick : 0;
    tank.ReplaceAIConfigure(tick, 1, level, b.area, 0.0f, b.followTime, b.bloodValue, b.escapeDistance, b.findExp,
                            b.useSkill, b.delayedLockTime, b.delayedLockTime, -1, b.dEscapeTime, b.dEscapeTime, -1,
                            b.dFollowTime, b.dFollowTime, -1, b.hurt, b.Y, b.X);
}

}  // namespace

// Both marks are in the matcher, so a change to either one brings the tank up for judging,
// whichever of death and orbs comes last.
NoHealthSystem::NoHealthSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(),
                     GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::NoHealth(), GameMatcher::IsExplosedExp()})) {
}

// Asks for both marks to be true, not just present. rebuildAI sets IsExplosedExp back to false, so
// the change it causes itself is turned away here and the tank is not rebuilt again for the same
// death.
bool NoHealthSystem::Filter(GameEntity* entity) {
    return entity->hasNoHealth() && entity->noHealth().noHealth && entity->hasIsExplosedExp() &&
           entity->isExplosedExp().isExplosedExp;
}

bool NoHealthSystem::RebuildsInThisMode() {
    const Mode mode = GlobalPersistanceData::CurrentGameMode;
    if (mode == Mode::MidLevel || mode == Mode::TD) return false;
    return !MainMenuUICtrl::isThirdModle && !GlobalPersistanceData::isGuidance;
}

// The counterpart of Filter: NoHealth is still on, but the orb mark is false. The mode test is
// needed because a freshly dead tank has the same marks in modes that remove their dead.
bool NoHealthSystem::WasRebuilt(const GameEntity& tank) {
    return tank.hasNoHealth() && tank.noHealth().noHealth && tank.hasIsExplosedExp() &&
           !tank.isExplosedExp().isExplosedExp && RebuildsInThisMode();
}

void NoHealthSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* tank : entities) {
        if (!tank->isAI()) continue;  // the player's wreck waits for the revive or the result
        if (RebuildsInThisMode()) {
            rebuildAI(*tank);
        } else {
            // The tank is marked for removal here, not deleted on the spot.
            tank->isDestroy(true);
        }
    }
}

// Adds up the experience behind the tank, takes three quarters and climbs again from level 1.
// Level 3 with 50, and rows 1 and 2 worth 150 and 200: the thresholds are 250 and 450, the total
// is 750, and 562 is kept. That pays 250 for level 2 and leaves 312, short of 450, so the result
// is level 2 with 312. At level 1 there are no thresholds and just the 50 is cut, to 37.
void NoHealthSystem::getLevelExp(int level, int exp, int& outLevel, int& outExp) {
    bool reported = false;
    // T_k: the experience to leave level k, counted from 100 instead of row 0.
    std::vector<long long> thresholds;
    long long running = kFirstThreshold;
    for (int k = 1; k <= level - 1; ++k) {
        // The sum runs on from one level to the next, so a threshold includes the rows before it.
        running += LevelRowExp(k, reported);
        thresholds.push_back(running);
    }
    // Totals are kept in long long, because the thresholds are themselves running sums and grow
    // quickly with the level.
    long long total = exp;
    for (long long t : thresholds) total += t;
    long long kept = static_cast<long long>(std::trunc(static_cast<double>(total) * 0.75));
    outLevel = 1;
    for (long long t : thresholds) {
        // Experience equal to the threshold is enough to climb and leaves 0. The list has level -
        // 1 entries, which is what caps the result at the old level.
        if (kept < t) break;
        ++outLevel;
        kept -= t;
    }
    outExp = static_cast<int>(kept);
}

// Works in three steps: read everything, check it, then write. The check in the middle is what
// keeps a tank from being left with some new stats and some old ones.
void NoHealthSystem::rebuildAI(GameEntity& tank) {
    core::Logger::Info("重置AI");
    int level = 1, kept = 0;
    // Must run before the writes below, since ReplaceLevel(1) would hide the level the tank died
    // at.
    getLevelExp(tank.hasLevel() ? tank.level().Level : 1, tank.hasCurrentExp() ? tank.currentExp().value : 0, level,
                kept);

    // Level-1 stats: the level row times the skin, without the computer-tank shares.
    const LogicData* row = MyInfoData::getLevelData(0);
    const TankSkinConfigure skin =
        MyInfoData::getTankSkinConfigure(tank.hasTankSkinID() ? tank.tankSkinID().tankSkinID : std::string());
    const ReLoadConfigure* reload = MyInfoData::getReLoadConfigure(1);
    const LockCDConfigure* lock = MyInfoData::getLockCDConfigure(1);
    Cells c;
    // Turns a missing level row into null cells, so Cells reports it instead of the row being
    // dereferenced.
    const auto cell = [&](std::string LogicData::*field) { return row ? &(row->*field) : nullptr; };
    const int exp = c.Whole("level row 0 Exp", cell(&LogicData::Exp));
    const float health = c.Real("level row 0 Health", cell(&LogicData::Health));
    // Health is read a second time as a whole number for CurrentHealth, so the cell has to satisfy
    // both parsers or the rebuild is called off.
    const int startHealth = c.Whole("level row 0 Health", cell(&LogicData::Health));
    const float attack = c.Real("level row 0 Attack", cell(&LogicData::Attack));
    const float move = c.Real("level row 0 MoveSpeed", cell(&LogicData::MoveSpeed));
    const float attackSpeed = c.Real("level row 0 AttackSpeed", cell(&LogicData::AttackSpeed));
    const float range = c.Real("level row 0 ShootRange", cell(&LogicData::ShootRange));
    const float shellSpeed = c.Real("level row 0 ShellSpeed", cell(&LogicData::ShellSpeed));
    const int bag = c.Whole("level row 0 BagCount", cell(&LogicData::BagCount));
    const float crit = c.Real("level row 0 Crit", cell(&LogicData::Crit));
    const float attenuation = c.Real("level row 0 AttenuationCoefficient", cell(&LogicData::AttenuationCoefficient));
    const float attackRange = c.Real("level row 0 AttackRange", cell(&LogicData::AttackRange));
    const bool through = c.Flag("level row 0 Through", cell(&LogicData::Through));
    const bool elastic = c.Flag("level row 0 Elastic", cell(&LogicData::Elastic));
    // These pointers go into the local copy of the skin, which outlives the reads.
    const float sHealth = c.Real("skin Health", &skin.Health);
    const float sAttack = c.Real("skin Attack", &skin.Attack);
    const float sMove = c.Real("skin MoveSpeed", &skin.MoveSpeed);
    const float sAttackSpeed = c.Real("skin AttackSpeed", &skin.AttackSpeed);
    const float sRange = c.Real("skin ShootRange", &skin.ShootRange);
    const float sShellSpeed = c.Real("skin ShellSpeed", &skin.ShellSpeed);
    const int sBag = c.Whole("skin BagCount", &skin.BagCount);
    const float sCrit = c.Real("skin Crit", &skin.Crit);
    const float sAttenuation = c.Real("skin AttenuationCoefficient", &skin.AttenuationCoefficient);
    const float sAttackRange = c.Real("skin AttackRange", &skin.AttackRange);
    const float reloadTime = c.Real("reload row 1 time", reload ? &reload->time : nullptr);
    const float lockCD = c.Real("lock row 1 lockCD", lock ? &lock->lockCD : nullptr);
    if (!c.ok()) {
        // Without its level-1 stats the tank could only come back half made: it goes instead.
        core::ErrorChannel::Report(core::Str("NoHealthSystem: ", c.failure(), "; the dead computer tank ",
                                             tank.hasID() ? tank.iD().ID : 0, " is removed, not rebuilt"));
        // No stat has been replaced up to this point, so the tank goes with the values it died
        // with.
        tank.isDestroy(true);
        return;
    }

    // A first value to match the stats that follow; the re-levelled one is written at the end of
    // the method.
    tank.ReplaceLevel(1);
    tank.ReplaceExp(exp);
    // Row times skin: 100 health with a skin factor of 1.2 gives 120.
    tank.ReplaceHealth(health * sHealth);
    tank.ReplaceAttack(attack * sAttack);
    tank.ReplaceExtraSpeed(0.0f, move * sMove, 1.0f);
    tank.ReplaceMoreAttackSpeed(attackSpeed * sAttackSpeed, 0.0f);
    tank.ReplaceShootRange(range * sRange);
    tank.ReplaceShellSpeed(shellSpeed * sShellSpeed);
    tank.ReplaceCrit(crit * sCrit);
    tank.ReplaceAttenuationCoefficient(attenuation * sAttenuation);
    tank.ReplaceAttackRange(attackRange * sAttackRange);
    // The skin's bag count is added where the other skin values multiply: 3 from the row and 2
    // from the skin give 5.
    tank.ReplaceBagCount(bag + sBag);
    tank.ReplaceCurrentBagCount(bag);
    tank.ReplaceThrough(through);
    tank.ReplaceElastic(elastic);

    tank.ReplaceInvincibleTime(kRebuiltInvincible);
    tank.isInvincible(true);

    tank.ReplaceShellType(ShellTypeEnum::PaoDan);
    tank.ReplaceBagCountCD(reloadTime);
    tank.ReplaceScale(core::Vector3::One());
    tank.ReplaceTankLockTimer(lockCD);
    tank.ReplaceSkillType(SkillTypeEnum::none);
    tank.ReplaceSkillPutDown(SkillPutDownType::None);
    tank.ReplaceFirePutDown(FirePutDownEnum::none);
    tank.ReplaceTankCanFire(true);
    // Puts the orb mark back while NoHealth stays on. This is the pair of marks WasRebuilt looks
    // for, and it lets the next death be told from this one.
    tank.ReplaceIsExplosedExp(false);

    const core::Vector3 at = RandomPosition::getRandomPosition(GlobalPersistanceData::xlength,
                                                               GlobalPersistanceData::ylength, 2.5f, 5.0f, 0.0f, 0.0f);
    // The body is a separate entity with its own view, so it must be moved along with Position or
    // the two would disagree. The references are resolved step by step because the body or its
    // view may already be gone.
    if (tank.hasCharacterMove())
        if (GameEntity* body = tank.characterMove().value.Get(); body && body->hasViewObject())
            if (core::GameObject* view = body->viewObject().viewObject.Get()) view->transform()->SetPosition(at);
    // The target goes to the same place, so it no longer marks a spot from before the rebuild.
    if (tank.hasAITarget())
        if (core::Transform* target = tank.aITarget().targetT.Get()) target->SetPosition(at);
    tank.ReplacePosition(at);

    // A failure in here just keeps the old computer level; the rest of the rebuild goes on.
    ReplaceComputerLevel(tank);

    // The level from getLevelExp replaces the 1 set above, together with the experience left
    // toward the next one.
    tank.ReplaceLevel(level);
    tank.ReplaceCurrentExp(kept);
    tank.ReplaceCurrentHealth(static_cast<float>(startHealth));
}
