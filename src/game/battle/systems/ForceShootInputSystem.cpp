// The charged shot: charge, release, the salvo, and the computer tanks' hold.
#include "game/battle/systems/ForceShootInputSystem.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "game/data/MyInfoData.h"
#include "game/frame/FPSCtrl.h"
#include "platform/core/Random.h"
#include "platform/input/Input.h"

namespace {

// Turns a held skill into a charge count, then a level, then a salvo of shots. Each pass samples
// the key, closes charges whose tank was rebuilt or whose input went, and pairs tanks with inputs
// by ID; Handle then counts, releases and cools down, and Salvo switches the Fire flag. The two
// systems here meet in SkillPutDown and xuliTime: AixuliFireSystem sets Up once the count reaches
// its drawn hold, and Handle consumes that Up. The slowed_ list remembers which speed factor to
// give back.
ForceShootInputSystem::ChargeKey ReadPlatformJ() {
    return {input::Input::GetKey(input::KeyCode::J), input::Input::GetKeyUp(input::KeyCode::J)};
}

// The fraction is kept: a step of 0.25 s at 30 passes a second is 7.5 passes, so level 1 starts at
// pass 8.
float StepPasses(const SkillRow& row) {
    return row.time * static_cast<float>(FPSCtrl::FPS);
}

auto CollectSkillChanges(Contexts& contexts) {
    return std::make_unique<ecs::Collector>(
        contexts.game().GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::SkillType()})),
        ecs::GroupEvent::Added);
}

}  // namespace

ForceShootInputSystem::ForceShootInputSystem(Contexts& contexts) : ForceShootInputSystem(contexts, ReadPlatformJ) {}

ForceShootInputSystem::ForceShootInputSystem(Contexts& contexts, ChargeKeyReader reader)
    : tanks_(&contexts.game().GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::SkillType()}))),
      inputs_(
          &contexts.input().GetGroup(InputMatcher::AllOf({InputMatcher::InputSkill(), InputMatcher::InputxuliFire()}))),
      readKey_(std::move(reader)),
      skillChanges_(CollectSkillChanges(contexts)) {}

// With a step of 15 passes, 14 gives level 0, 15 gives 1, 30 gives 2, and 45 or more gives 3.
int ForceShootInputSystem::LevelOf(int time, float stepPasses) {
    const float t = static_cast<float>(time);
    if (t < stepPasses) return 0;
    if (t < 2 * stepPasses) return 1;
    if (t < 3 * stepPasses) return 2;
    return kMaxLevel;
}

void ForceShootInputSystem::Execute() {
    key_ = readKey_ ? readKey_() : ChargeKey{};
    // This must come before EndOrphaned: it drops the speed records of rebuilt tanks without
    // applying them. The other way round, a rebuilt tank whose input is also going would get its
    // old factor written over the reset speed.
    EndRebuilt();
    EndOrphaned();
    for (GameEntity* tank : tanks_->GetEntities<GameEntity>()) {
        if (!tank->hasID()) continue;
        for (InputEntity* input : inputs_->GetEntities<InputEntity>()) {
            if (!input->hasInputID() || input->inputID().id != tank->iD().ID) continue;
            if (const std::optional<SkillRow> row = SkillRows::For(*input)) Handle(*tank, *input, *row);
        }
    }
}

void ForceShootInputSystem::Handle(GameEntity& tank, InputEntity& input, const SkillRow& row) {
    const float step = StepPasses(row);
    int tick = input.hasCoolDown() ? input.coolDown().tick : 0;

    if (tank.hasBagCount() && tank.bagCount().bagCount >= 1) {
        const bool mine = tank.iD().ID == MyInfoData::ID;
        const bool shotLeft = tank.hasCurrentBagCount() && tank.currentBagCount().value >= 1;
        SkillPutDownType held = tank.hasSkillPutDown() ? tank.skillPutDown().skillPutDowntype : SkillPutDownType::None;
        const int i = input.hasxuliTime() ? input.xuliTime().i : 0;

        // The key obeys the magazine as the button does: an empty one charges nothing.
        if (tick <= 0 && shotLeft && ((mine && key_.held) || held == SkillPutDownType::Down)) {
            // The xuliTime component holds two counters, time for the charge and i for the salvo
            // step, so each write to one has to carry the other along.
            const int time = (input.hasxuliTime() ? input.xuliTime().time : 0) + 1;
            input.ReplacexuliTime(time, i);
            // Only the first charged pass saves the factor; a later one would save the already
            // slowed value and the release would restore that. Any older record of this input is
            // erased first, which keeps one per input. A slowSpeed of 60 becomes the factor 0.6.
            if (time == 1 && tank.hasExtraSpeed()) {
                const ExtraSpeedComponent speed = tank.extraSpeed();
                std::erase_if(slowed_,
                              [&](const Slowed& s) { return s.input == ecs::EntityHandle<InputEntity>(&input); });
                slowed_.push_back(Slowed{&input, &tank, speed.percent});
                tank.ReplaceExtraSpeed(speed.extraSpeed, speed.levelSpeed, row.slowSpeed / 100.0f);
            }
            // With a step of 15 the release comes at pass 60. The local copy is changed too, so
            // the release block below runs in this same pass. A charge held by the key alone is
            // not ended here, and LevelOf caps its level at 3.
            if (step * 4 <= static_cast<float>(time) && held == SkillPutDownType::Down) {
                tank.ReplaceSkillPutDown(SkillPutDownType::Up);
                held = SkillPutDownType::Up;
            }
        }

        // A release without any charge still starts the cooldown but leaves InputCount alone, so a
        // salvo already running goes on. A charge shorter than one step writes level 0, which
        // Salvo ignores.
        if (tick <= 0 && ((mine && key_.up) || held == SkillPutDownType::Up)) {
            const int time = input.hasxuliTime() ? input.xuliTime().time : 0;
            if (time > 0) input.ReplaceInputCount(LevelOf(time, step));
            Restore(tank, input);
            tick = SkillRows::WholeSecondsPasses(row.cd);
            input.ReplaceCoolDown(tick);
            input.ReplacexuliTime(0, input.hasxuliTime() ? input.xuliTime().i : 0);
            tank.ReplaceSkillPutDown(SkillPutDownType::None);
        }
    }

    // This sits outside the magazine check, so the cooldown runs down even for a tank without a
    // BagCount. The release pass counts as well: a cooldown set to 60 above leaves this pass as
    // 59.
    if (tick > 0) {
        --tick;
        input.ReplaceCoolDown(tick);
        if (tick <= 0) input.ReplaceCoolDown(0);
    }

    Salvo(tank, input);
}

// Level n: a shot on steps 1, 3 and 5 up to n shots, the trigger let go between them.
void ForceShootInputSystem::Salvo(GameEntity& tank, InputEntity& input) {
    // Trace for n = 2: i = 1 fires shot 1, i = 2 lets go, i = 3 fires shot 2, and i = 4 reaches 2
    // * n and ends the salvo. As Handle calls this last, the first shot falls in the release pass
    // itself.
    const int n = input.hasInputCount() ? input.inputCount().value : 0;
    if (n < 1 || n > kMaxLevel) return;
    const int time = input.hasxuliTime() ? input.xuliTime().time : 0;
    const int i = (input.hasxuliTime() ? input.xuliTime().i : 0) + 1;
    input.ReplacexuliTime(time, i);
    if (i >= 2 * n) {
        EndSalvo(tank, input);
        // The magazine is charged at the salvo's end, not at the release, so a level 3 salvo cut
        // short by EndRebuilt costs nothing.
        if (n == kMaxLevel && tank.hasCurrentBagCount())
            tank.ReplaceCurrentBagCount(std::max(0, tank.currentBagCount().value - 1));
        return;
    }
    if (i % 2 == 1) {
        tank.ReplacexuliFireShell(n, (i + 1) / 2);
        tank.isFire(true);
    } else {
        tank.isFire(false);
    }
}

// Clears the trigger, the shot marker, the level and the step, but keeps the charge time. A caller
// that also wants the charge gone has to zero it, as EndRebuilt does.
void ForceShootInputSystem::EndSalvo(GameEntity& tank, InputEntity& input) {
    tank.isFire(false);
    if (tank.hasxuliFireShell()) tank.RemovexuliFireShell();
    input.ReplaceInputCount(0);
    input.ReplacexuliTime(input.hasxuliTime() ? input.xuliTime().time : 0, 0);
}

// Gives back the speed factor the charge took, when it took one.
void ForceShootInputSystem::Restore(GameEntity& tank, InputEntity& input) {
    const ecs::EntityHandle<InputEntity> key(&input);
    for (const Slowed& s : slowed_) {
        if (s.input == key && tank.hasExtraSpeed()) {
            // The other two speed values are read now, not at the start of the charge, so changes
            // made to them meanwhile survive; only the percent goes back. With no record for this
            // input nothing is written.
            const ExtraSpeedComponent speed = tank.extraSpeed();
            tank.ReplaceExtraSpeed(speed.extraSpeed, speed.levelSpeed, s.percent);
        }
    }
    std::erase_if(slowed_, [&](const Slowed& s) { return s.input == key; });
}

// A rebuilt tank (its skill back to none) has its speed reset; its charge and salvo end.
void ForceShootInputSystem::EndRebuilt() {
    for (ecs::Entity* entity : skillChanges_->CollectedEntities()) {
        auto* tank = static_cast<GameEntity*>(entity);
        // The collector may hold tanks that have since been disabled or given another skill, so
        // the state is checked again here.
        if (!tank->IsEnabled() || !tank->hasID() || !tank->hasSkillType() ||
            tank->skillType().skill != SkillTypeEnum::none)
            continue;
        const ecs::EntityHandle<GameEntity> key(tank);
        std::erase_if(slowed_, [&](const Slowed& s) { return s.tank == key; });
        if (tank->hasaixuliFireRandomTime()) tank->RemoveaixuliFireRandomTime();  // a hold of the old life
        for (InputEntity* input : inputs_->GetEntities<InputEntity>()) {
            if (!input->hasInputID() || input->inputID().id != tank->iD().ID) continue;
            const bool busy = (input->hasxuliTime() && (input->xuliTime().time > 0 || input->xuliTime().i > 0)) ||
                              (input->hasInputCount() && input->inputCount().value != 0);
            // EndSalvo clears Fire, so an idle input is skipped; otherwise a rebuild would also
            // cut off an ordinary shot.
            if (!busy) continue;
            EndSalvo(*tank, *input);
            input->ReplacexuliTime(0, 0);
        }
    }
    // Without this the same change would be handled again on each pass, and new charges of the
    // tank would be wiped.
    skillChanges_->ClearCollectedEntities();
}

// An input that went (or goes at the end of this pass) while charging gives the speed back.
void ForceShootInputSystem::EndOrphaned() {
    // Returning true drops the record. It goes without further work when the tank is gone, stays
    // while the input lives, and otherwise gives back the saved percent first.
    std::erase_if(slowed_, [](const Slowed& s) {
        GameEntity* tank = s.tank.Get();
        if (!tank) return true;
        const InputEntity* input = s.input.Get();
        if (input && !input->isInputDestroy()) return false;
        if (tank->hasExtraSpeed()) {
            const ExtraSpeedComponent speed = tank->extraSpeed();
            tank->ReplaceExtraSpeed(speed.extraSpeed, speed.levelSpeed, s.percent);
        }
        if (tank->hasxuliFireShell()) tank->RemovexuliFireShell();
        return true;
    });
}

// ---------------------------------------------------------------- computer tanks

AixuliFireSystem::AixuliFireSystem(Contexts& contexts)
    : ReactiveSystem(contexts.input(), InputMatcher::AllOf({InputMatcher::InputSkill(), InputMatcher::xuliTime(),
                                                            InputMatcher::InputxuliFire(), InputMatcher::InputID()})),
      tanks_(&contexts.game().GetGroup(
          GameMatcher::AllOf({GameMatcher::AI(), GameMatcher::SkillType(), GameMatcher::SkillPutDown()}))) {}

// A step of 15.7 is cut to 15 and gives 30 to 60; a step of 0.5 gives 1 to 2. Since the upper end
// is excluded, a hold drawn with a step of 15 is at most 59 passes, just short of the forced
// release at 60 in Handle. A non-finite step counts as 0.
std::pair<int, int> AixuliFireSystem::HoldRange(float stepPasses) {
    const int whole = std::isfinite(stepPasses) ? static_cast<int>(std::trunc(stepPasses)) : 0;
    // A step under one pass would leave nothing to draw from: hold at least one pass.
    const int low = std::max(1, 2 * whole);
    const int high = std::max(low + 1, 4 * whole);
    return {low, high};
}

bool AixuliFireSystem::Filter(InputEntity* entity) {
    return entity->hasxuliTime();
}

void AixuliFireSystem::Execute(const std::vector<InputEntity*>& entities) {
    for (InputEntity* input : entities) {
        if (!input->hasInputID()) continue;
        for (GameEntity* tank : tanks_->GetEntities<GameEntity>()) {
            if (!tank->hasID() || tank->iD().ID != input->inputID().id) continue;
            if (tank->skillType().skill != SkillTypeEnum::xuliFire) continue;
            if (tank->skillPutDown().skillPutDowntype != SkillPutDownType::Down) continue;
            // The draw is stored on the tank so that later passes compare against the same number.
            // Without a skill row nothing is stored, and the draw is tried again on a later change
            // of the input.
            if (!tank->hasaixuliFireRandomTime()) {
                const std::optional<SkillRow> row = SkillRows::For(*input);
                if (!row) break;
                const auto [low, high] = HoldRange(StepPasses(*row));
                tank->AddaixuliFireRandomTime(core::SimulationRandom().Range(low, high));
            }
            if (input->xuliTime().time >= tank->aixuliFireRandomTime().value) {
                tank->ReplaceSkillPutDown(SkillPutDownType::Up);
                // Removing the stored draw makes the next hold draw a new one.
                tank->RemoveaixuliFireRandomTime();
                break;
            }
        }
    }
}
