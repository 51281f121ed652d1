// What using a held prop does to a tank.
#include "game/battle/systems/PropUse.h"

#include <string>

#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/frame/FPSCtrl.h"

namespace {

// Turns prop configuration rows into skill components on a tank. Model picks the row by the
// player's saved level for that prop, while BattleProp uses the single row of each air-drop kind;
// both then write through Replace calls, so a repeated use overwrites the earlier values instead
// of adding to them. Cells are text, and one that does not parse counts as 0. Nothing is timed
// here: durations are stored as ticks for other systems to count down.
int Int(const std::string& cell) {
    return configparse::ParseInt(cell).value_or(0);
}
float Real(const std::string& cell) {
    return configparse::ParseFloat(cell).value_or(0.0f);
}
// Seconds of a configuration cell as ticks.
float Ticks(const std::string& cell) {
    // The fraction is kept, so the result need not be a whole number of ticks; a countdown by 1
    // that ends at 0 or below rounds it up, 7.5 ticks lasting 8 passes.
    return Real(cell) * static_cast<float>(FPSCtrl::FPS);
}
// Read afresh on each use, so a changed model level counts from the next use on.
const GlobalPersistanceData& Profile() {
    return GlobalPersistanceData::Instance();
}

}  // namespace

bool PropUse::Model(GameEntity& tank, PropsModleType kind) {
    switch (kind) {
        case PropsModleType::Health:
            if (const PropsModleHealth* row = MyInfoData::getPropsModleHealth(Profile().healthPropsModle()))
                tank.ReplaceHealthPropSkill(true, Real(row->AddHealth));
            return true;
        case PropsModleType::Grass:
            if (const PropsModleGrass* row = MyInfoData::getPropsModleGrass(Profile().grassPropsModle()))
                tank.ReplaceGrassPropSkill(true, Ticks(row->HoldOnTime));
            return true;
        case PropsModleType::Mine:
            // A tank that already carries mines keeps its remaining count and old values and is
            // only switched on again; the row is read for the first use alone. The count is not
            // lowered here, so the result looks at what is left before this mine is laid: 3 or 2
            // keeps the slot, 1 spends it.
            if (tank.hasMinePropSkill()) {
                // Copied by value, so the arguments do not depend on the component that the
                // replace is about to overwrite.
                const MinePropSkillComponent skill = tank.minePropSkill();
                tank.ReplaceMinePropSkill(true, skill.count, skill.HoldOnTime, skill.r, skill.hurt);
            } else if (const PropsModleMine* row = MyInfoData::getPropsModleMine(Profile().minePropsModle())) {
                tank.ReplaceMinePropSkill(true, Int(row->Count), Ticks(row->HoldOnTime), Real(row->r), Real(row->hurt));
            }
            // This use lays the last mine; with no row there is nothing to lay and the prop is spent.
            return !tank.hasMinePropSkill() || tank.minePropSkill().count <= 1;
        case PropsModleType::Brambles:
            if (const PropsModleBrambles* row = MyInfoData::getPropsModleBrambles(Profile().bramblesPropsModle()))
                tank.ReplaceBramblesPropSkill(true, Ticks(row->HoldOnTime), Real(row->X), Real(row->Z));
            return true;
        case PropsModleType::MoreAttack:
            if (const PropsModleMoreAttack* row = MyInfoData::getPropsModleMoreAttack(Profile().MoreAttackPropsModle()))
                tank.ReplaceMoreAttackPropSkill(true, Ticks(row->HoldOnTime), Real(row->AttackSpeed));
            return true;
        case PropsModleType::none:
            return true;
    }
    // Reached only by a value outside the listed kinds, which spends the slot without an effect.
    return true;
}

// Grass, blood and moreAttack write the same components as the matching kinds in Model, so
// whichever was used last sets the values.
void PropUse::BattleProp(GameEntity& tank, BattlePropType kind) {
    switch (kind) {
        case BattlePropType::grass:
            if (const BattleGrassConfigure* row = MyInfoData::getBattleGrassConfigure())
                tank.ReplaceGrassPropSkill(true, Ticks(row->HoldOnTime));
            break;
        case BattlePropType::blood:
            if (const BattleBloodConfigure* row = MyInfoData::getBattleBloodConfigure())
                tank.ReplaceHealthPropSkill(true, Real(row->AddHealth));
            break;
        case BattlePropType::moreAttack:
            if (const BattleMoreAttackConfigure* row = MyInfoData::getBattleMoreAttackConfigure())
                tank.ReplaceMoreAttackPropSkill(true, Ticks(row->HoldOnTime), Real(row->AttackSpeed));
            break;
        // The cell is read as an integer and multiplied by FPS, since this timer is an int, unlike
        // the float ticks of the other props.
        case BattlePropType::petrifaction:
            // A second petrification restarts its time.
            if (const BattlePetrifactionConfigure* row = MyInfoData::getBattlePetrifactionConfigure())
                tank.ReplaceBattlePetrifaction(Int(row->HoldOnTime) * FPSCtrl::FPS);
            break;
        default:
            break;
    }
}
