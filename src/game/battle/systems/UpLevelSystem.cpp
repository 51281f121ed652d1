// The level-up rule of the tanks.
#include "game/battle/systems/UpLevelSystem.h"

#include "game/data/ConfigParse.h"
#include "game/data/MyInfoData.h"
#include "game/ecs/PendingHealth.h"
#include "platform/core/Log.h"

UpLevelSystem::UpLevelSystem(Contexts& contexts)
    : ReactiveSystem(contexts.game(), GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::Level()})) {}

bool UpLevelSystem::Filter(GameEntity* entity) {
    return entity->hasLevel();
}

// The level is read once and handed to each step, so all of them work from the same value. The
// steps don't depend on each other: one that finds no usable row leaves its component as it was
// and the rest still run.
void UpLevelSystem::Execute(const std::vector<GameEntity*>& entities) {
    for (GameEntity* tank : entities) {
        const int level = tank->level().Level;
        UpdateTankScale(*tank, level);
        UpdateTankMoveSpeed(*tank, level);
        UpExp(*tank, level);
        upHealth(*tank);
    }
}

// insert tells whether the text is new, so a repeated problem stays quiet. The text carries the
// cell's content, which means a different bad value is reported again.
void UpLevelSystem::ReportOnce(const std::string& problem) {
    if (reported_.insert(problem).second) core::ErrorChannel::Report(problem);
}

std::optional<float> UpLevelSystem::getLevelScale(int level) {
    const VolumeConfigure* row = MyInfoData::getVolumeConfigure();
    if (!row) {
        ReportOnce("UpLevelSystem: no _VolumeConfigure row; tanks keep their size");
        return std::nullopt;
    }
    const auto a = configparse::ParseFloat(row->a);
    if (!a) {
        ReportOnce(core::Str("UpLevelSystem: _VolumeConfigure a \"", row->a, "\" is no number; tanks keep their size"));
        return std::nullopt;
    }
    // Linear from size 1 at level 0: with a = 0.05, level 4 gives 1 + 4 x 0.05 = 1.2.
    return 1.0f + static_cast<float>(level) * *a;
}

// A running total, not the row's own value: Exp 10, 20 and 30 in rows 0 to 2 give 60 for level 2.
// If row 1 doesn't exist the result is 40, but an unreadable Exp in a row that exists gives up the
// whole sum.
std::optional<int> UpLevelSystem::getLevelExp(int level) {
    int sum = 0;
    for (int k = 0; k <= level; ++k) {
        const LogicData* row = MyInfoData::getLevelData(k);
        if (!row) {
            if (k == 0) {
                ReportOnce("UpLevelSystem: no _LogicData row 0; tanks keep their experience threshold");
                return std::nullopt;
            }
            continue;
        }
        const auto exp = configparse::ParseInt(row->Exp);
        if (!exp) {
            ReportOnce(core::Str("UpLevelSystem: _LogicData row ", k, " Exp \"", row->Exp,
                                 "\" is no whole number; tanks keep their experience threshold"));
            return std::nullopt;
        }
        sum += *exp;
    }
    return sum;
}

void UpLevelSystem::UpdateTankScale(GameEntity& tank, int level) {
    if (const auto scale = getLevelScale(level)) tank.ReplaceScale({*scale, *scale, *scale});
}

void UpLevelSystem::UpdateTankMoveSpeed(GameEntity& tank, int level) {
    const SpeedConfigure* row = MyInfoData::getSpeedConfigure();
    if (!row) {
        ReportOnce("UpLevelSystem: no _SpeedConfigure row; tanks keep their level speed");
        return;
    }
    const auto a = configparse::ParseFloat(row->a);
    const auto b = configparse::ParseFloat(row->b);
    if (!a || !b) {
        ReportOnce(core::Str("UpLevelSystem: _SpeedConfigure a \"", row->a, "\", b \"", row->b,
                             "\" are no numbers; tanks keep their level speed"));
        return;
    }
    // Speed falls with level: a = 5 and b = 0.1 give 4 at level 10.
    const float levelSpeed = *a - *b * static_cast<float>(level);
    // Only the level term is replaced. The bonus that speed upgrades add to and the multiplier are
    // written back unchanged, or a new level would wipe them.
    if (tank.hasExtraSpeed()) {
        const ExtraSpeedComponent& terms = tank.extraSpeed();
        tank.ReplaceExtraSpeed(terms.extraSpeed, levelSpeed, terms.percent);
    } else {
        // The first write uses neutral terms: no bonus and a multiplier of 1.
        tank.ReplaceExtraSpeed(0.0f, levelSpeed, 1.0f);
    }
}

void UpLevelSystem::UpExp(GameEntity& tank, int level) {
    if (const auto exp = getLevelExp(level)) tank.ReplaceExp(*exp);
}

// Back to full at place 87 of this pass, in queue order with whatever else hits the tank.
void UpLevelSystem::upHealth(GameEntity& tank) {
    // The amount is the whole maximum, and the cap applied with the queue trims the excess: at 30
    // of 100 the sum 130 becomes 100. The type upLeveltoFull also makes that step set
    // CurrentHealthToFull.
    if (tank.hasHealth()) QueueUpdateHealth(tank, tank.health().Health, UpdateHealthType::upLeveltoFull, 0);
}
