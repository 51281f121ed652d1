// The fire flag: set while a shot is allowed and the magazine can fire, kept while a charged
// shot is charged, cleared otherwise.
#include <gtest/gtest.h>

#include "game/battle/systems/FireSystem.h"

namespace {

// Pairs tanks with input entities by id and runs FireSystem for one pass to see what becomes of
// the tank's fire flag. A table covers the mix of signal, magazine and charge, and a separate test
// leaves the cooldown component off the input.
class FireSystemTest : public ::testing::Test {
protected:
    FireSystemTest() { list.Emplace<FireSystem>(contexts); }
    GameEntity* MakeTank(int id, bool canFire) {
        GameEntity* tank = contexts.game().CreateEntity();
        tank->AddID(id);
        tank->isTank(true);
        tank->AddTankCanFire(canFire);
        return tank;
    }
    InputEntity* MakeInput(int id, bool allowed) {
        InputEntity* input = contexts.input().CreateEntity();
        input->AddInputID(id);
        input->AddCoolDown(1);
        input->isInputFire(true);
        input->AddPutDownOn(allowed);
        return input;
    }

    Contexts contexts;
    ecs::Feature list{"list"};
};

TEST_F(FireSystemTest, FireFollowsTheSignalTheMagazineAndTheCharge) {
    struct Case {
        const char* what;
        bool allowed, canFire, charging, fireBefore, fireAfter;
    };
    // The starting flag matters as much as the result. The two rows that charge while allowed
    // start from false and from true and end unchanged, which shows that the flag is left alone
    // and not written.
    const Case cases[] = {
        {"allowed and loaded", true, true, false, false, true},
        {"not allowed", false, true, false, true, false},
        {"magazine reloading", true, false, false, true, false},
        {"charging keeps it clear", true, true, true, false, false},
        {"charging keeps it set", true, true, true, true, true},
        {"charging but not allowed", false, true, true, true, false},
    };
    // Tanks and inputs of earlier rows stay in the context, so each row needs its own id. The
    // other tank, at id + 100, never gets an input.
    int id = 1;
    for (const Case& c : cases) {
        GameEntity* tank = MakeTank(id, c.canFire);
        GameEntity* other = MakeTank(id + 100, true);  // another tank's input is not this one's
        tank->isFire(c.fireBefore);
        if (c.charging) {
            tank->AddSkillType(SkillTypeEnum::xuliFire);
            tank->AddSkillPutDown(SkillPutDownType::Down);
        }
        MakeInput(id, c.allowed);
        list.Execute();
        EXPECT_EQ(tank->isFire(), c.fireAfter) << c.what;
        EXPECT_FALSE(other->isFire()) << c.what;
        ++id;
    }
}

TEST_F(FireSystemTest, AnInputWithoutCoolDownIsIgnored) {
    GameEntity* tank = MakeTank(1, true);
    // Built by hand because MakeInput would add the cooldown. Everything else would allow the
    // shot, so the missing component alone keeps the flag clear.
    InputEntity* input = contexts.input().CreateEntity();
    input->AddInputID(1);
    input->isInputFire(true);
    input->AddPutDownOn(true);
    list.Execute();
    EXPECT_FALSE(tank->isFire());
}

}  // namespace
