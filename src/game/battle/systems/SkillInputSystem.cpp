// Speed-up, shield and dash: started on release, ended by their cooldown, taken back exactly.
#include "game/battle/systems/SkillInputSystem.h"

#include <algorithm>

#include "game/frame/FPSCtrl.h"

// Runs three timed skills by pairing inputs with tanks through their ID and timing both from the
// tick kept on the input. Execute first ends the effects of tanks that lost their skill and of
// inputs that are going, then lets Handle start and count the others. The notes in applied_ hold
// the speed bonus given, so the end subtracts that sum and not the current row's amount.
SkillInputSystem::SkillInputSystem(Contexts& contexts)
    : tanks_(&contexts.game().GetGroup(
          GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::SkillType(), GameMatcher::SkillPutDown()}))),
      inputs_(&contexts.input().GetGroup(InputMatcher::InputSkill())),
      skillChanges_(std::make_unique<ecs::Collector>(
          contexts.game().GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::SkillType()})),
          ecs::GroupEvent::Added)) {}

void SkillInputSystem::Execute() {
    // EndRebuilt comes first because it drops records without touching speed. In the other order,
    // EndOrphaned could subtract a bonus from a speed already reset, if the input were going too.
    EndRebuilt();
    EndOrphaned();
    for (GameEntity* tank : tanks_->GetEntities<GameEntity>()) {
        if (!tank->hasID()) continue;
        for (InputEntity* input : inputs_->GetEntities<InputEntity>()) {
            if (!input->hasInputID() || input->inputID().id != tank->iD().ID) continue;
            if (!input->isInputSpeedUpSkill() && !input->isInputShieldSkill() && !input->isInputChargeSkill()) continue;
            // Without a row Handle is not called, so the cooldown of that input stands still too.
            if (const std::optional<SkillRow> row = SkillRows::For(*input)) Handle(*tank, *input, *row);
        }
    }
}

// A start and its first count fall in the same pass. At 30 passes a second, with cd 10 and time 3,
// a release sets tick to 300, the pass ends at 299, and the speed bonus goes at 210, on the 90th
// count.
void SkillInputSystem::Handle(GameEntity& tank, InputEntity& input, const SkillRow& row) {
    const int fps = FPSCtrl::FPS;
    int tick = input.hasCoolDown() ? input.coolDown().tick : 0;
    const bool released = tank.skillPutDown().skillPutDowntype == SkillPutDownType::Up;

    if (released && tick <= 0) {
        tick = SkillRows::WholeSecondsPasses(row.cd);
        input.ReplaceCoolDown(tick);
        Applied& applied = Record(tank, input);
        if (input.isInputSpeedUpSkill()) {
            if (tank.hasExtraSpeed()) {
                const ExtraSpeedComponent speed = tank.extraSpeed();
                tank.ReplaceExtraSpeed(speed.extraSpeed + row.amount, speed.levelSpeed, speed.percent);
                // Summed, so that one subtraction undoes repeated starts.
                applied.addSpeed += row.amount;
                applied.speedUp = true;
            }
            tank.isSpeedUpEffect(true);
        } else if (input.isInputShieldSkill()) {
            tank.ReplaceDamDown(row.amount);
            applied.shield = true;
        } else {
            // A dash still running (a row whose time outlasts its cooldown) starts afresh.
            const float speed = row.time != 0 ? row.amount / row.time : 0.0f;
            // A length of 4 over 0.4 s gives a speed of 10; a time of 0 gives speed 0 instead of a
            // division by zero.
            tank.ReplaceCharging(speed, row.amount);
            tank.isChargeEffect(true);
            applied.dash = true;
        }
    }

    if (tick <= 0) return;
    --tick;
    input.ReplaceCoolDown(tick);
    if (input.isInputSpeedUpSkill()) {
        // The difference is truncated, not the time: cd 10 with time 2.5 ends the bonus at 210,
        // after 90 counts rather than 75.
        if (tick == SkillRows::WholeSecondsPasses(row.cd - row.time)) {
            Applied& applied = Record(tank, input);
            if (applied.speedUp && tank.hasExtraSpeed()) {
                const ExtraSpeedComponent speed = tank.extraSpeed();
                tank.ReplaceExtraSpeed(speed.extraSpeed - applied.addSpeed, speed.levelSpeed, speed.percent);
            }
            applied.addSpeed = 0;
            applied.speedUp = false;
            tank.isSpeedUpEffect(false);
        }
    } else if (input.isInputShieldSkill()) {
        // This stays true for the rest of the count, so hasDamDown is what keeps the removal from
        // being repeated.
        if (tick <= SkillRows::WholeSecondsPasses(row.cd - row.time) && tank.hasDamDown()) {
            tank.RemoveDamDown();
            Record(tank, input).shield = false;
        }
    } else {
        // Measured from the truncated cooldown the dash started with: against the untruncated
        // one, a cooldown such as 11.5 s would end a 0.4 s dash in the pass it began.
        const float started = static_cast<float>(SkillRows::WholeSecondsPasses(row.cd));
        // With cd 11.5 and time 0.4 at 30 passes a second, started is 330 and the dash ends when
        // tick reaches 318.
        if (started - row.time * static_cast<float>(fps) >= static_cast<float>(tick)) {
            if (tank.hasCharging()) tank.RemoveCharging();
            if (tank.isChargeEffect()) tank.isChargeEffect(false);
            Record(tank, input).dash = false;
        }
    }
    if (tick <= 0) input.ReplaceCoolDown(0);
}

// Finds the input's record or appends an empty one. The reference points into a vector, so it must
// not be kept across a later Record call or an erase.
SkillInputSystem::Applied& SkillInputSystem::Record(GameEntity& tank, InputEntity& input) {
    const ecs::EntityHandle<InputEntity> key(&input);
    for (Applied& applied : applied_)
        if (applied.input == key) return applied;
    applied_.push_back(Applied{key, &tank});
    return applied_.back();
}

// A tank whose skill went back to none was rebuilt (or lost its skill otherwise): whatever its
// inputs had given ends now.
void SkillInputSystem::EndRebuilt() {
    for (ecs::Entity* entity : skillChanges_->CollectedEntities()) {
        auto* tank = static_cast<GameEntity*>(entity);
        // The collector remembers that the skill changed, not to what, so the present value is
        // tested.
        if (!tank->IsEnabled() || !tank->hasSkillType() || tank->skillType().skill != SkillTypeEnum::none) continue;
        const ecs::EntityHandle<GameEntity> key(tank);
        for (Applied& applied : applied_) {
            if (applied.tank == key) TakeBack(*tank, applied, true);
        }
        // Erased after the inner loop, which must not lose elements while it walks applied_.
        std::erase_if(applied_, [&](const Applied& a) { return a.tank == key; });
    }
    skillChanges_->ClearCollectedEntities();
}

// An input that went (or is going at the end of this pass) takes its effect with it.
void SkillInputSystem::EndOrphaned() {
    // The predicate also does the undoing, so an effect ends in the same step that drops its
    // record.
    std::erase_if(applied_, [](Applied& applied) {
        GameEntity* tank = applied.tank.Get();
        if (!tank) return true;
        const InputEntity* input = applied.input.Get();
        if (input && !input->isInputDestroy()) return false;
        TakeBack(*tank, applied, false);
        return true;
    });
}

// With speedWasReset the bonus is no longer part of the speed, and subtracting it would leave the
// tank too slow by addSpeed.
void SkillInputSystem::TakeBack(GameEntity& tank, Applied& applied, bool speedWasReset) {
    if (applied.speedUp) {
        if (!speedWasReset && tank.hasExtraSpeed()) {
            const ExtraSpeedComponent speed = tank.extraSpeed();
            tank.ReplaceExtraSpeed(speed.extraSpeed - applied.addSpeed, speed.levelSpeed, speed.percent);
        }
        tank.isSpeedUpEffect(false);
    }
    if (applied.shield && tank.hasDamDown()) tank.RemoveDamDown();
    if (applied.dash) {
        if (tank.hasCharging()) tank.RemoveCharging();
        tank.isChargeEffect(false);
    }
    // Clears the amounts and marks but keeps both handles, because EndRebuilt still finds the
    // record by its tank.
    applied = Applied{applied.input, applied.tank};
}
