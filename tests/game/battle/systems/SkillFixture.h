// Tanks and skill inputs for the active-skill systems, with the skill rows a test sets.
#pragma once

#include <string>

#include "game/battle/BattleFixture.h"
#include "game/battle/systems/SkillRows.h"

namespace battle_test {

// Builds the two halves of a skill test, a tank and its input, on top of the battle tables. A row
// helper overwrites the first row of its skill's table and calls UseTables, so it runs before the
// pass that needs the row. The tank and the input are joined only by the id given to both, and
// Press sets the state that the next pass reads from the tank.
class SkillTest : public BattleTest {
protected:
    SkillTest() {
        MyInfoData::ID = 1;
        // A missing row is reported once, so the record is cleared for each test to count its own.
        SkillRows::ResetReports();
    }

    // Level 1 of each table.
    void SpeedUpRow(const char* addSpeed, const char* time, const char* cd) {
        tables->_SpeedUpConfigure[0] = {"1", addSpeed, time, cd};
        UseTables();
    }
    void ShieldRow(const char* value, const char* time, const char* cd) {
        tables->_ShieldConfigure[0] = {"1", value, time, cd};
        UseTables();
    }
    void ChargeRow(const char* time, const char* distance, const char* cd) {
        // Time comes before distance here: 0.4 and 12 give a dash speed of 12 / 0.4 = 30.
        tables->_ChargeConfigure[0] = {"1", time, distance, cd};
        UseTables();
    }
    void XuliRow(const char* time, const char* cd, const char* slowSpeed) {
        tables->_XuliFireConfigure[0] = {"1", time, cd, slowSpeed};
        UseTables();
    }

    GameEntity* MakeTank(int id, bool ai = false) {
        GameEntity* tank = game().CreateEntity();
        tank->isTank(true);
        tank->AddID(id);
        if (ai) tank->isAI(true);
        tank->AddSkillType(SkillTypeEnum::none);
        tank->AddSkillPutDown(SkillPutDownType::None);
        tank->AddExtraSpeed(0.0f, 6.0f, 1.0f);
        tank->AddBagCount(3);
        tank->AddCurrentBagCount(3);
        return tank;
    }
    // A skill input as the choice makes it, at level 1.
    InputEntity* MakeInput(int id, SkillTypeEnum skill) {
        InputEntity* in = input().CreateEntity();
        in->AddLevel(1);
        in->isInputSkill(true);
        if (skill == SkillTypeEnum::xuliFire) in->isInputxuliFire(true);
        if (skill == SkillTypeEnum::SpeedUp) in->isInputSpeedUpSkill(true);
        if (skill == SkillTypeEnum::Shield) in->isInputShieldSkill(true);
        if (skill == SkillTypeEnum::Charge) in->isInputChargeSkill(true);
        // Zero means the cooldown is over, so the first release can start the skill.
        in->AddCoolDown(0);
        in->AddInputID(id);
        if (skill == SkillTypeEnum::xuliFire) {
            in->AddInputCount(0);
            in->AddxuliTime(0, 0);
        }
        return in;
    }
    static void Press(GameEntity* tank, SkillPutDownType state) { tank->ReplaceSkillPutDown(state); }
};

}  // namespace battle_test
