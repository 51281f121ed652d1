// Places 32 and 33: the charged shot's levels by whole charge steps, the self-release at four
// steps, the salvo one shot every second pass, the one magazine shot of level 3, the magazine
// test for the button and the J key, the speed given back, and the computer tanks' hold.
#include <gtest/gtest.h>

#include <vector>

#include "game/battle/systems/ForceShootInputSystem.h"
#include "game/battle/systems/SkillFixture.h"

namespace battle_test {
namespace {

// Runs the charged shot pass by pass: a button or key hold adds up charge time on the input
// entity, the release turns it into a level, and the level becomes a salvo on the tank. The
// fixture puts ForceShootInputSystem ahead of AixuliFireSystem and gives one tank and its input
// the skill. HoldAndRelease ends on the release pass, and Salvo reads on from that same pass, so
// the two are called one after the other with no pass between.
class ForceShootTest : public SkillTest {
protected:
    ForceShootTest() {
        XuliRow("1", "8", "50");  // a step of 30 passes, a 240-pass cooldown, half speed
        // The lambda reads the key member anew at each call, so a test can change the key between
        // passes.
        list.Emplace<ForceShootInputSystem>(Contexts::sharedInstance(), [this] { return key; });
        // Placed after the input system, so a computer tank's release written here is taken up in
        // the following pass.
        list.Emplace<AixuliFireSystem>(Contexts::sharedInstance());
        tank = MakeTank(1);
        tank->ReplaceSkillType(SkillTypeEnum::xuliFire);
        in = MakeInput(1, SkillTypeEnum::xuliFire);
    }
    void Pass() {
        list.Execute();
        list.Cleanup();
    }
    // Holds the button for `passes` passes, then lets go in the next one (the release pass).
    void HoldAndRelease(GameEntity* t, int passes) {
        Press(t, SkillPutDownType::Down);
        for (int i = 0; i < passes; ++i) Pass();
        Press(t, SkillPutDownType::Up);
        Pass();
    }
    // Fire and the shell's nowValue (0 without xuliFireShell) from the release pass on.
    std::vector<int> Salvo(int passes) {
        std::vector<int> shots;
        for (int i = 0; i < passes; ++i) {
            // The release pass has already run and may hold the first shot, so the first reading
            // is taken without a new pass. Salvo(7) therefore runs six passes.
            if (i > 0) Pass();
            // A fire flag without a shell gives -1, which cannot be mistaken for a shot number or
            // for no shot.
            shots.push_back(tank->isFire() ? (tank->hasxuliFireShell() ? tank->xuliFireShell().nowValue : -1) : 0);
        }
        return shots;
    }

    ForceShootInputSystem::ChargeKey key;
    ecs::Feature list{"charged shot"};
    GameEntity* tank = nullptr;
    InputEntity* in = nullptr;
};

TEST_F(ForceShootTest, TheLevelIsTheNumberOfWholeChargeStepsHeld) {
    struct Case {
        int held;
        int level;
    };
    // The holds sit on both sides of each step of 30: 29 gives level 0 and 30 gives 1, 89 gives 2
    // and 90 gives 3. 119 is the longest hold that still waits for the button, as 120 releases by
    // itself.
    for (const Case c :
         {Case{1, 0}, Case{29, 0}, Case{30, 1}, Case{59, 1}, Case{60, 2}, Case{89, 2}, Case{90, 3}, Case{119, 3}}) {
        // The previous round leaves its cooldown running, so the input is set back before the next
        // hold.
        in->ReplaceCoolDown(0);
        in->ReplacexuliTime(0, 0);
        in->ReplaceInputCount(0);
        HoldAndRelease(tank, c.held);
        EXPECT_EQ(in->inputCount().value, c.level) << c.held;
        EXPECT_EQ(tank->isFire(), c.level > 0) << c.held;
        if (c.level > 0) {
            EXPECT_EQ(tank->xuliFireShell().count, c.level) << c.held;
        }
        EXPECT_EQ(tank->skillPutDown().skillPutDowntype, SkillPutDownType::None);
        // The cooldown is 240 passes, and one has already gone by the end of the release pass.
        EXPECT_EQ(in->coolDown().tick, 239) << "the full cooldown, also for no shot";
        EXPECT_EQ(in->xuliTime().time, 0);
        for (int i = 0; i < 6; ++i) Pass();  // the salvo ends
        // A level 3 salvo has used up one shot, so the magazine is filled again for the next
        // round.
        tank->ReplaceCurrentBagCount(3);
    }
}

TEST(ForceShootLevels, StepsOfAFractionOfAPass) {
    // The step keeps its fraction: 34 / 34.8 is just under 1 and gives level 0, while a step cut
    // to 34 would already give 1.
    EXPECT_EQ(ForceShootInputSystem::LevelOf(34, 34.8f), 0);
    EXPECT_EQ(ForceShootInputSystem::LevelOf(35, 34.8f), 1);
    EXPECT_EQ(ForceShootInputSystem::LevelOf(70, 34.8f), 2);
    EXPECT_EQ(ForceShootInputSystem::LevelOf(105, 34.8f), 3);
}

TEST_F(ForceShootTest, FourStepsHeldReleaseByThemselvesAtLevelThree) {
    Press(tank, SkillPutDownType::Down);
    // One pass short of four steps of 30 the button still counts as down. The next pass makes it
    // 120 and releases, at level 3 and not 4.
    for (int i = 0; i < 119; ++i) Pass();
    EXPECT_EQ(tank->skillPutDown().skillPutDowntype, SkillPutDownType::Down);
    EXPECT_EQ(in->xuliTime().time, 119);
    Pass();
    EXPECT_EQ(tank->skillPutDown().skillPutDowntype, SkillPutDownType::None);
    EXPECT_EQ(in->inputCount().value, 3);
    EXPECT_EQ(in->coolDown().tick, 239);
    EXPECT_EQ(Salvo(7), (std::vector<int>{1, 0, 2, 0, 3, 0, 0}));
}

TEST_F(ForceShootTest, TheSalvoFiresEverySecondPassAndOnlyLevelThreeCostsAShot) {
    struct Case {
        int held;
        std::vector<int> shots;
        int magazine;
    };
    // Each number is the shot's place in the salvo. Held for 90 passes, the tank fires 1, 2 and 3
    // on the release pass and on the second and fourth after it, and the magazine goes from 3 to
    // 2.
    const Case cases[] = {
        {30, {1, 0, 0, 0, 0, 0, 0}, 3},
        {60, {1, 0, 2, 0, 0, 0, 0}, 3},
        {90, {1, 0, 2, 0, 3, 0, 0}, 2},
    };
    for (const Case& c : cases) {
        in->ReplaceCoolDown(0);
        tank->ReplaceCurrentBagCount(3);
        HoldAndRelease(tank, c.held);
        EXPECT_EQ(Salvo(7), c.shots) << c.held;
        EXPECT_FALSE(tank->hasxuliFireShell()) << c.held;
        EXPECT_EQ(in->inputCount().value, 0) << c.held;
        EXPECT_EQ(in->xuliTime().i, 0) << c.held;
        EXPECT_EQ(tank->currentBagCount().value, c.magazine) << c.held;
    }
}

// Emptied while the salvo flies (the charge began with a shot left): the count stays at 0.
TEST_F(ForceShootTest, LevelThreeNeverTakesTheMagazineBelowEmpty) {
    HoldAndRelease(tank, 90);
    tank->ReplaceCurrentBagCount(0);
    Salvo(7);
    EXPECT_EQ(tank->currentBagCount().value, 0);
}

TEST_F(ForceShootTest, AnEmptyMagazineChargesNothingYetAReleaseStartsTheCooldown) {
    tank->ReplaceCurrentBagCount(0);
    HoldAndRelease(tank, 40);
    EXPECT_EQ(in->xuliTime().time, 0);
    EXPECT_EQ(in->inputCount().value, 0);
    EXPECT_FALSE(tank->isFire());
    // No charge began, so the tank was not slowed either.
    EXPECT_FLOAT_EQ(tank->extraSpeed().percent, 1.0f);
    EXPECT_EQ(in->coolDown().tick, 239);

    // The J key obeys the same test.
    in->ReplaceCoolDown(0);
    // The cooldown has just been cleared, so the empty magazine alone holds the charge at 0.
    key.held = true;
    for (int i = 0; i < 40; ++i) Pass();
    EXPECT_EQ(in->xuliTime().time, 0);
}

TEST_F(ForceShootTest, WithoutAMagazineNothingHappensButTheCooldownRuns) {
    tank->ReplaceBagCount(0);
    // A short cooldown shows both things at once: it runs down to 0 within the 41 passes and stops
    // there, and no release starts a new one.
    in->ReplaceCoolDown(5);
    HoldAndRelease(tank, 40);
    EXPECT_EQ(in->xuliTime().time, 0);
    EXPECT_EQ(tank->skillPutDown().skillPutDowntype, SkillPutDownType::Up) << "no release took it";
    EXPECT_EQ(in->coolDown().tick, 0);
}

TEST_F(ForceShootTest, TheJKeyChargesAndReleasesThePlayersTankOnly) {
    GameEntity* other = MakeTank(100, true);
    other->ReplaceSkillType(SkillTypeEnum::xuliFire);
    InputEntity* otherIn = MakeInput(100, SkillTypeEnum::xuliFire);
    key.held = true;
    for (int i = 0; i < 60; ++i) Pass();
    EXPECT_EQ(in->xuliTime().time, 60);
    EXPECT_EQ(otherIn->xuliTime().time, 0);
    // The key is no longer held and its second flag reports the release. 60 passes at 30 a step
    // give level 2.
    key = {false, true};
    Pass();
    EXPECT_EQ(in->inputCount().value, 2);
    EXPECT_EQ(otherIn->coolDown().tick, 0);
}

TEST_F(ForceShootTest, ChargingSlowsTheTankAndTheReleaseGivesTheSpeedBack) {
    Press(tank, SkillPutDownType::Down);
    Pass();
    EXPECT_FLOAT_EQ(tank->extraSpeed().percent, 0.5f);
    EXPECT_FLOAT_EQ(tank->extraSpeed().levelSpeed, 6.0f);
    Press(tank, SkillPutDownType::Up);
    Pass();
    EXPECT_FLOAT_EQ(tank->extraSpeed().percent, 1.0f);
}

TEST_F(ForceShootTest, AnInputThatGoesWhileChargingGivesTheSpeedBack) {
    Press(tank, SkillPutDownType::Down);
    Pass();
    // With the input gone no release pass can follow, so the slowed speed has to be given back
    // without one.
    in->Destroy();
    Pass();
    EXPECT_FLOAT_EQ(tank->extraSpeed().percent, 1.0f);
}

TEST_F(ForceShootTest, ARebuiltTankStartsWithoutChargeOrSalvo) {
    HoldAndRelease(tank, 90);
    ASSERT_TRUE(tank->hasxuliFireShell());
    // The skill is taken away in the middle of a three-shot salvo, so shots are still due when the
    // state is cleared.
    tank->ReplaceSkillType(SkillTypeEnum::none);
    Pass();
    EXPECT_FALSE(tank->hasxuliFireShell());
    EXPECT_EQ(in->inputCount().value, 0);
    EXPECT_EQ(in->xuliTime().i, 0);
    EXPECT_FALSE(tank->isFire());
}

TEST(AixuliFireHold, TheHoldRangeIsTwoToFourStepsAndNeverEmpty) {
    struct Case {
        float step;
        int low, high;
    };
    // The step is cut to whole passes before it is multiplied: 34.8 counts as 34 and gives 68 to
    // 136, not 69 to 139. A step below one pass would give an empty range, so it becomes 1 to 2,
    // which leaves one value to draw as the high end is excluded.
    for (const Case c :
         {Case{30, 60, 120}, Case{34.8f, 68, 136}, Case{1.2f, 2, 4}, Case{0.5f, 1, 2}, Case{0, 1, 2}, Case{-3, 1, 2}}) {
        const auto [low, high] = AixuliFireSystem::HoldRange(c.step);
        EXPECT_EQ(low, c.low) << c.step;
        EXPECT_EQ(high, c.high) << c.step;
    }
}

// The computer tank's hold is drawn once and kept; it lets go at it, and the release comes in
// the next pass, at level 2 or 3.
TEST_F(ForceShootTest, AComputerTankLetsGoAfterItsDrawnHold) {
    GameEntity* ai = MakeTank(100, true);
    ai->ReplaceSkillType(SkillTypeEnum::xuliFire);
    InputEntity* aiIn = MakeInput(100, SkillTypeEnum::xuliFire);
    Press(ai, SkillPutDownType::Down);
    Pass();
    ASSERT_TRUE(ai->hasaixuliFireRandomTime());
    const int hold = ai->aixuliFireRandomTime().value;
    EXPECT_GE(hold, 60);
    EXPECT_LT(hold, 120);
    // One pass has run already, so this loop brings the total to hold - 1, and the pass after it
    // is the one in which the tank lets go.
    for (int pass = 1; pass < hold - 1; ++pass) {
        Pass();
        ASSERT_EQ(ai->aixuliFireRandomTime().value, hold) << "drawn once a hold";
    }
    Pass();
    EXPECT_EQ(ai->skillPutDown().skillPutDowntype, SkillPutDownType::Up);
    EXPECT_FALSE(ai->hasaixuliFireRandomTime());
    Pass();
    // The level is again the whole steps held: a draw of 60 to 89 gives 2, and 90 to 119 gives 3.
    EXPECT_EQ(aiIn->inputCount().value, hold >= 90 ? 3 : 2);
}

}  // namespace
}  // namespace battle_test
