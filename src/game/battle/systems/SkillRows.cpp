// Skill rows as numbers: one lookup for the four skills, reported once when a row is missing.
#include "game/battle/systems/SkillRows.h"

#include <cmath>
#include <set>
#include <string>
#include <utility>

#include "game/data/ConfigParse.h"
#include "game/data/MyInfoData.h"
#include "game/ecs/GameEcs.h"
#include "game/frame/FPSCtrl.h"
#include "platform/core/Log.h"

namespace {

// Turns the text cells of a skill's configuration row into numbers and holds the tick arithmetic
// built on them. For picks the table by the input's kind and level, Parse reads the cells, and a
// failure in either ends in Missing, which returns none. The reported pairs of table and level are
// shared by all calls until ResetReports clears them.
std::set<std::pair<std::string, int>>& Reported() {
    static std::set<std::pair<std::string, int>> reported;
    return reported;
}

std::optional<SkillRow> Missing(const char* table, int level) {
    // The insert tells whether the pair is new, so a bad row asked for pass after pass is reported
    // once.
    if (Reported().insert({table, level}).second)
        core::ErrorChannel::Report(
            core::Str("skills: ", table, " has no usable row for level ", level, "; that skill does nothing"));
    return std::nullopt;
}

// Every cell must read as a number, or the row counts as missing.
std::optional<SkillRow> Parse(const char* table, int level, const std::string& time, const std::string& cd,
                              const std::string& amount, const std::string& slow) {
    const auto t = configparse::ParseFloat(time);
    const auto c = configparse::ParseFloat(cd);
    const auto a = configparse::ParseFloat(amount);
    const auto s = configparse::ParseFloat(slow);
    // The dereferences below need all four values, so one bad cell rejects the whole row.
    if (!t || !c || !a || !s) return Missing(table, level);
    return SkillRow{*t, *c, *a, *s};
}

}  // namespace

std::optional<SkillRow> SkillRows::For(const InputEntity& input) {
    const int level = input.hasLevel() ? input.level().level : 1;
    if (input.isInputSpeedUpSkill()) {
        const SpeedUpConfigure* row = MyInfoData::getSpeedUpConfigure(level);
        if (!row) return Missing("_SpeedUpConfigure", level);
        // The literal 0 fills the cell this table does not supply and passes the number check.
        return Parse("_SpeedUpConfigure", level, row->time, row->cd, row->addSpeed, "0");
    }
    if (input.isInputShieldSkill()) {
        const ShieldConfigure* row = MyInfoData::getShieldConfigure(level);
        if (!row) return Missing("_ShieldConfigure", level);
        return Parse("_ShieldConfigure", level, row->time, row->cd, row->value, "0");
    }
    if (input.isInputChargeSkill()) {
        const ChargeConfigure* row = MyInfoData::getChargeConfigure(level);
        if (!row) return Missing("_ChargeConfigure", level);
        return Parse("_ChargeConfigure", level, row->time, row->cd, row->distance, "0");
    }
    if (input.isInputxuliFire()) {
        const XuliFireConfigure* row = MyInfoData::getXuliFireConfigure(level);
        if (!row) return Missing("_XuliFireConfigure", level);
        return Parse("_XuliFireConfigure", level, row->time, row->cd, "0", row->slowSpeed);
    }
    // An input of none of the four kinds has no table to name, so nothing is reported.
    return std::nullopt;
}

int SkillRows::WholeSecondsPasses(float seconds) {
    // Converting an infinite or NaN value to int is undefined, so such a time counts as no passes.
    if (!std::isfinite(seconds)) return 0;
    // Truncation goes toward zero: at 30 passes a second, -0.5 s gives 0 and -1.5 s gives -30.
    return FPSCtrl::FPS * static_cast<int>(std::trunc(seconds));
}

float SkillRows::ChargeSoundPitch(float chargeStepSeconds) {
    // The negated comparison also catches NaN, which a plain test for 0 or less would let through.
    if (!(chargeStepSeconds > 0) || !std::isfinite(chargeStepSeconds)) return 1.0f;
    return 1.0f / chargeStepSeconds;
}

void SkillRows::ResetReports() {
    Reported().clear();
}
