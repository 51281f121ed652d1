// Pick-up pacing (opening batch, refills, one a pass) and the timed battlefield's clock.
#include "game/battle/systems/PropInputSystem.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <string>

#include "game/battle/systems/JoystickInputSystem.h"
#include "game/battle/systems/TestCtrl.h"
#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/frame/FPSCtrl.h"
#include "game/frame/PathManager.h"
#include "game/menus/GuidanceSettingDate.h"
#include "game/services/AdMgr.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"

namespace {

using Kind = PropInputSystem::Kind;
using Mode = GlobalPersistanceData::GameMode;

// RowFor indexes this list with the numeric value of Kind, so the names must stay in the order of
// the enum.
constexpr const char* kKindNames[PropInputSystem::kKinds] = {"BloodInput",
                                                             "ExpInput",
                                                             "MExpInput",
                                                             "MagnetInput",
                                                             "HealthPropModleInput",
                                                             "GrassPropModleInput",
                                                             "MinePropModleInput",
                                                             "BramblesPropModleInput",
                                                             "MoreAttackPropModleInput"};

// An unreadable cell counts 0 without a report. For a refresh count this means an empty batch; for
// a refresh time, RefreshPasses raises it to one pass.
int Int(const std::string& cell) {
    return configparse::ParseInt(cell).value_or(0);
}
float Real(const std::string& cell) {
    return configparse::ParseFloat(cell).value_or(0.0f);
}

template <typename Row>
std::optional<PropInputSystem::Pacing> MapPacing(const Row* row) {
    // A missing row is kept apart from a row of zeros: RowFor reports the first and accepts the
    // second.
    if (!row) return std::nullopt;
    return PropInputSystem::Pacing{Int(row->bornCount), Real(row->refreshTime), Int(row->refreshCount)};
}
template <typename Row>
std::optional<PropInputSystem::Pacing> ModlePacing(const Row* row) {
    if (!row) return std::nullopt;
    // These rows give no opening batch, so such pick-ups come from refills alone.
    return PropInputSystem::Pacing{0, Real(row->refreshTime), Int(row->refreshCount)};
}

bool TimedBattlefield() {
    return GlobalPersistanceData::CurrentGameMode == Mode::HighLevel;
}

}  // namespace

// The events hold this object's address, so each listener added here has its removal in the
// destructor; without it an event could call an object that is gone.
PropInputSystem::PropInputSystem(Contexts& contexts) : input_(contexts.input()), game_(contexts.game()) {
    GameEvent::evtGameRebuildTank.AddListener(this, &PropInputSystem::resetProp);
    GameEvent::evtGameGuidance.AddListener(this, &PropInputSystem::PropGuidance);
}

PropInputSystem::~PropInputSystem() {
    GameEvent::evtGameRebuildTank.RemoveListener(this, &PropInputSystem::resetProp);
    GameEvent::evtGameGuidance.RemoveListener(this, &PropInputSystem::PropGuidance);
}

// Looked up afresh on each call, so a change of MyInfoData::num or of a prop level in the profile
// takes effect at the next refill. The first four kinds go by num, the others by the profile.
std::optional<PropInputSystem::Pacing> PropInputSystem::PacingOf(Kind kind) {
    const std::string num = configparse::FormatInt(MyInfoData::num);
    const GlobalPersistanceData& profile = GlobalPersistanceData::Instance();
    switch (kind) {
        case Kind::Blood:
            return MapPacing(MyInfoData::getBloodConfigure(num));
        case Kind::Exp:
            return MapPacing(MyInfoData::getExpConfigure(num));
        case Kind::MExp:
            return MapPacing(MyInfoData::getMExpConfigure(num));
        case Kind::Magnet:
            return MapPacing(MyInfoData::getMagnetConfigure(num));
        case Kind::HealthModle:
            return ModlePacing(MyInfoData::getPropsModleHealth(profile.healthPropsModle()));
        case Kind::GrassModle:
            return ModlePacing(MyInfoData::getPropsModleGrass(profile.grassPropsModle()));
        case Kind::MineModle:
            return ModlePacing(MyInfoData::getPropsModleMine(profile.minePropsModle()));
        case Kind::BramblesModle:
            return ModlePacing(MyInfoData::getPropsModleBrambles(profile.bramblesPropsModle()));
        case Kind::MoreAttackModle:
            return ModlePacing(MyInfoData::getPropsModleMoreAttack(profile.MoreAttackPropsModle()));
    }
    return std::nullopt;
}

// May be null: a pacer exists once Initialize has switched its kind on, so callers test the
// result.
InputEntity* PropInputSystem::Pacer(Kind kind) const {
    switch (kind) {
        case Kind::Blood:
            return input_.bloodInputEntity();
        case Kind::Exp:
            return input_.expInputEntity();
        case Kind::MExp:
            return input_.mExpInputEntity();
        case Kind::Magnet:
            return input_.magnetInputEntity();
        case Kind::HealthModle:
            return input_.healthPropModleInputEntity();
        case Kind::GrassModle:
            return input_.grassPropModleInputEntity();
        case Kind::MineModle:
            return input_.minePropModleInputEntity();
        case Kind::BramblesModle:
            return input_.bramblesPropModleInputEntity();
        case Kind::MoreAttackModle:
            return input_.moreAttackPropModleInputEntity();
    }
    return nullptr;
}

// Half a second at 50 passes a second gives 25. The result is at least 1 because the press is
// decided on the step from 1 to 0: a cool-down set to 0 would never take that step and the kind
// would stop for good. The upper limit is tested before the cast, as a float too large for int has
// no defined conversion.
int PropInputSystem::RefreshPasses(float refreshTime) {
    const float passes = refreshTime * static_cast<float>(FPSCtrl::FPS);
    if (std::isnan(passes) || passes < 1.0f) return 1;
    if (passes >= static_cast<float>(INT_MAX)) return INT_MAX;
    return static_cast<int>(passes);
}

void PropInputSystem::Initialize() {
    // Lets a missing row be reported again after a new Initialize.
    reported_.fill(false);
    const auto makePacer = [this](Kind kind) {
        // An existing pacer is reused and set back to idle, so no count or press from before
        // carries over.
        InputEntity* pacer = Pacer(kind);
        if (!pacer) {
            switch (kind) {
                case Kind::Blood:
                    input_.isBloodInput(true);
                    break;
                case Kind::Exp:
                    input_.isExpInput(true);
                    break;
                case Kind::MExp:
                    input_.isMExpInput(true);
                    break;
                case Kind::Magnet:
                    input_.isMagnetInput(true);
                    break;
                case Kind::HealthModle:
                    input_.isHealthPropModleInput(true);
                    break;
                case Kind::GrassModle:
                    input_.isGrassPropModleInput(true);
                    break;
                case Kind::MineModle:
                    input_.isMinePropModleInput(true);
                    break;
                case Kind::BramblesModle:
                    input_.isBramblesPropModleInput(true);
                    break;
                case Kind::MoreAttackModle:
                    input_.isMoreAttackPropModleInput(true);
                    break;
            }
            // Setting the flag above is what creates the entity, so it has to be fetched again
            // before its components are written.
            pacer = Pacer(kind);
        }
        // Not pressed and no cool-down left is the state in which reSetPropCoolDown starts a
        // refill, so a fresh pacer needs no further push.
        pacer->ReplacePutDownOn(false);
        pacer->ReplaceCoolDown(0);
        pacer->ReplaceInputCount(0);
    };
    for (Kind kind : {Kind::Blood, Kind::Exp, Kind::MExp, Kind::Magnet}) makePacer(kind);
    // The groups are set here and not in the constructor, which is why their users test for null.
    propCtrls_ = &game_.GetGroup(GameMatcher::PropCtrl());
    tanks_ = &game_.GetGroup(GameMatcher::Tank());
    if (TimedBattlefield()) {
        for (Kind kind :
             {Kind::HealthModle, Kind::GrassModle, Kind::MineModle, Kind::BramblesModle, Kind::MoreAttackModle})
            makePacer(kind);
    }
    initprop();
}

void PropInputSystem::initprop() {
    if (!TimedBattlefield()) return;
    GameEntity* clock = game_.CreateEntity();
    clock->isPropCtrl(true);
    // Multiplied as long long and then clamped, so a large setting cannot overflow int. A negative
    // setting becomes 0, and the clock then ends the match at its first step.
    const long long ticks = static_cast<long long>(AdMgr::PorpTimeConfig) * FPSCtrl::FPS;
    clock->AddPropCtrlCurrentTime(static_cast<int>(std::clamp<long long>(ticks, 0, INT_MAX)));
}

void PropInputSystem::resetProp(bool istrue) {
    // Adds a new clock and leaves the old one alone; ClockStep passes over a clock already marked
    // for removal.
    if (istrue) initprop();
}

// Wraps PacingOf with one report per kind. Pacers ask again in later passes, so a missing row
// would otherwise fill the log.
std::optional<PropInputSystem::Pacing> PropInputSystem::RowFor(Kind kind) {
    std::optional<Pacing> row = PacingOf(kind);
    const auto index = static_cast<std::size_t>(kind);
    if (!row && !reported_[index]) {
        reported_[index] = true;
        core::ErrorChannel::Report(
            core::Str("PropInputSystem: no pacing row for ", kKindNames[index], "; its pick-ups are not placed"));
    }
    return row;
}

// A pass runs in a fixed order: opening batches, then new refills, then the count-down. An opening
// batch sets a cool-down of 1, which keeps the refill step from overwriting it, and the count-down
// then brings it to 0 in the same pass. The tutorial is left out of the first part because
// PropGuidance drives its pacers.
void PropInputSystem::Execute() {
    if (!GlobalPersistanceData::isGuidance && GlobalPersistanceData::CurrentGameMode != Mode::TD) {
        // A pacer that has heard of no map yet has no rows to pace by.
        std::array<InputEntity*, kMapKinds> pacers{};
        for (int k = 0; k < kMapKinds; ++k) {
            // The loop number is cast straight to Kind, so the map kinds must be the first
            // kMapKinds values of the enum.
            InputEntity* pacer = Pacer(static_cast<Kind>(k));
            if (pacer && pacer->hasInputEnterNewMap()) pacers[static_cast<std::size_t>(k)] = pacer;
        }
        for (int k = 0; k < kMapKinds; ++k) {
            InputEntity* pacer = pacers[static_cast<std::size_t>(k)];
            if (!pacer) continue;
            if (std::optional<Pacing> row = RowFor(static_cast<Kind>(k))) FirstEnterMapBuildProp(pacer, row->bornCount);
        }
        for (int k = 0; k < kMapKinds; ++k)
            if (pacers[static_cast<std::size_t>(k)]) reSetPropCoolDown(static_cast<Kind>(k));
        for (InputEntity* pacer : pacers)
            if (pacer) updatePropCoolDown(pacer);
    }
    // While noMove is set, these refills and the match clock stand still together, so no match
    // time is lost.
    if (TimedBattlefield() && !JoystickInputSystem::noMove) {
        constexpr Kind modleKinds[] = {Kind::HealthModle, Kind::GrassModle, Kind::MineModle, Kind::BramblesModle,
                                       Kind::MoreAttackModle};
        // Refills are started before the count-down, so a new cool-down already loses its first
        // tick in this pass.
        for (Kind kind : modleKinds) reSetPropCoolDown(kind);
        for (Kind kind : modleKinds)
            if (InputEntity* pacer = Pacer(kind)) updatePropCoolDown(pacer);
        if (propCtrls_)
            for (GameEntity* clock : propCtrls_->GetEntities<GameEntity>()) ClockStep(clock);
    }
}

void PropInputSystem::FirstEnterMapBuildProp(InputEntity* pacer, int count) {
    // The flag is cleared at the end of this method, so a map gets one opening batch however often
    // this is called.
    if (!pacer->hasInputEnterNewMap() || !pacer->inputEnterNewMap().value) return;
    pacer->ReplaceInputCount(count);
    // An empty opening batch presses nothing; the refills take over.
    pacer->ReplacePutDownOn(count >= 1);
    // One tick, not 0: updatePropCoolDown takes it away and then sets the press from the count.
    pacer->ReplaceCoolDown(1);
    pacer->ReplaceInputEnterNewMap(false);
}

void PropInputSystem::reSetPropCoolDown(Kind kind) {
    InputEntity* pacer = Pacer(kind);
    if (!pacer || !pacer->hasCoolDown() || !pacer->hasPutDownOn()) return;
    // A refill waits for both: the cool-down has run out and the last batch is used up. Starting
    // earlier would overwrite a count still being placed.
    if (pacer->coolDown().tick > 0 || pacer->putDownOn().isTrue) return;
    std::optional<Pacing> row = RowFor(kind);
    // The pacer stays idle and is tried again in the next pass, so it recovers if a row appears.
    if (!row) return;
    pacer->ReplaceCoolDown(RefreshPasses(row->refreshTime));
    // The count is stored now but stays unused until the cool-down ends, since the press is off
    // meanwhile.
    pacer->ReplaceInputCount(row->refreshCount);
}

// A refill of 2 with a cool-down of 3 goes like this, reSetPropCoolDown running first in each
// pass: the ticks fall to 2, 1 and 0, and the third pass presses. The fourth leaves a count of 1,
// still pressed; the fifth leaves 0 and releases. The sixth starts the next refill.
void PropInputSystem::updatePropCoolDown(InputEntity* pacer) {
    if (!pacer->hasCoolDown() || !pacer->hasInputCount() || !pacer->hasPutDownOn()) return;
    // Stands before the cool-down step on purpose: in the pass where the ticks reach 0 nothing is
    // taken from the count yet, so the new batch keeps its full size.
    if (pacer->coolDown().tick == 0 && pacer->inputCount().value >= 1 && pacer->putDownOn().isTrue) {
        int& left = pacer->mutableInputCount().value;
        --left;
        // Replaced even when it stays true, so each remaining pick-up is announced as a change of
        // its own.
        pacer->ReplacePutDownOn(left >= 1);
    }
    if (pacer->coolDown().tick >= 1) {
        int& tick = pacer->mutableCoolDown().tick;
        --tick;
        // A batch of none is not pressed: it would stay pressed with nothing left to place.
        if (tick <= 0) pacer->ReplacePutDownOn(pacer->inputCount().value >= 1);
    }
}

void PropInputSystem::ClockStep(GameEntity* clock) {
    // The clock a restart replaced waits for the cleanup; it is no longer the match's clock.
    if (clock->isDestroy() || !clock->hasPropCtrlCurrentTime()) return;
    const int cd = clock->propCtrlCurrentTime().cd;
    if (cd >= 1) {
        // In the tutorial the clock is replaced with its own value: the time holds, but the change
        // is still announced.
        clock->ReplacePropCtrlCurrentTime(GlobalPersistanceData::isGuidance ? cd : cd - 1);
        return;
    }
    // Reached in the step after the one that wrote 0, so a clock of 2 ends at its third step. The
    // mark makes later steps return early, so this clock ends the match once.
    clock->isDestroy(true);
    EndTimedMatch();
}

// The result is put on a new entity of its own, with score and level copied from the player's
// tank, so it does not depend on that tank staying.
void PropInputSystem::EndTimedMatch() {
    GameEntity* over = game_.CreateEntity();
    TestCtrl::SwitchBoth(false);
    over->isGameOver(true);
    GameEntity* player = nullptr;
    if (tanks_)
        for (GameEntity* tank : tanks_->GetEntities<GameEntity>())
            if (tank->hasID() && tank->iD().ID == MyInfoData::ID) {
                // The first tank with the player's ID is taken.
                player = tank;
                break;
            }
    // Without the player's tank the match still ends, at level 1 with no kills.
    over->AddScore(player && player->hasScore() ? player->score().score : 0);
    over->AddLevel(player && player->hasLevel() ? player->level().Level : 1);
    over->AddName("GameOver");
}

// Stands in for the map part of Execute, which is off during the tutorial. CreatDestination brings
// out the experience pick-ups and sets the arrow; OnEatEXP takes the arrow away.
void PropInputSystem::PropGuidance(GuidanceState state) {
    if (state == GuidanceState::OnEatEXP) {
        // The reference is resolved first, as the arrow may already have been destroyed elsewhere.
        if (core::GameObject* arrow = guidanceArrow.Get()) core::Destroy(arrow);
        guidanceArrow = {};
        return;
    }
    if (state != GuidanceState::CreatDestination) return;
    if (InputEntity* exp = Pacer(Kind::Exp)) {
        // The same order as in Execute: the opening batch sets its cool-down before the refill
        // step looks at it.
        if (exp->hasInputEnterNewMap())
            if (std::optional<Pacing> row = RowFor(Kind::Exp)) FirstEnterMapBuildProp(exp, row->bornCount);
        for (Kind kind : {Kind::Blood, Kind::Exp, Kind::MExp, Kind::Magnet})
            if (InputEntity* pacer = Pacer(kind); pacer && pacer->hasInputEnterNewMap()) reSetPropCoolDown(kind);
        // Just the experience pacer is counted down, so its batch is pressed within this call
        // while the other kinds keep the cool-down they have.
        updatePropCoolDown(exp);
    }
    auto asset = core::Resources::Load<core::TemplateAsset>(PathManager::arrow);
    if (!asset) {
        core::ErrorChannel::Report(core::Str("PropInputSystem: no template \"", PathManager::arrow, "\""));
        // The pick-ups have been started by now, so a missing template costs the tutorial its
        // arrow and nothing else.
        return;
    }
    // A repeated CreatDestination would otherwise leave the earlier arrow in the scene with
    // nothing referring to it.
    if (core::GameObject* old = guidanceArrow.Get()) core::Destroy(old);
    guidanceArrow = core::Ref<core::GameObject>(
        core::Instantiate(*asset, GuidanceSettingDate::expPos, core::Quaternion::Identity()));
}
