// Place 31: speed-up, shield and dash started on release, their cooldown in whole seconds, each
// effect ended inside the cooldown, and taken back exactly once, also when the input goes or the
// tank is rebuilt.
#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "game/battle/systems/SkillFixture.h"
#include "game/battle/systems/SkillInputSystem.h"

namespace battle_test {
namespace {

class SkillInputTest : public SkillTest {
protected:
    SkillInputTest() { list.Emplace<SkillInputSystem>(Contexts::sharedInstance()); }
    void Pass() {
        list.Execute();
        list.Cleanup();
    }
    // The release pass: the skill starts and the first count-down comes in the same pass.
    void Release(GameEntity* tank) {
        Press(tank, SkillPutDownType::Up);
        Pass();
        Press(tank, SkillPutDownType::None);
    }
    // Passes until the input's cooldown reads `tick`.
    void PassTo(InputEntity* in, int tick) {
        while (in->coolDown().tick > tick) Pass();
    }

    ecs::Feature list{"skills"};
};

TEST(SkillRows, CooldownsAreWholeSecondsOfPasses) {
    struct Case {
        float seconds;
        int passes;
    };
    for (const Case c : {Case{2.5f, 60}, Case{10.0f, 300}, Case{14.5f, 420}, Case{0.9f, 0}, Case{-1.5f, -30}})
        EXPECT_EQ(SkillRows::WholeSecondsPasses(c.seconds), c.passes) << c.seconds;
}

TEST(SkillRows, TheChargeSoundPitchIsOneForAStepOfNoTime) {
    EXPECT_FLOAT_EQ(SkillRows::ChargeSoundPitch(2.0f), 0.5f);
    EXPECT_FLOAT_EQ(SkillRows::ChargeSoundPitch(0.8f), 1.25f);
    for (float time : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN()})
        EXPECT_FLOAT_EQ(SkillRows::ChargeSoundPitch(time), 1.0f) << time;
}

TEST_F(SkillInputTest, ACooldownOfTwoAndAHalfSecondsIsSixtyPasses) {
    SpeedUpRow("2", "1", "2.5");
    GameEntity* tank = MakeTank(1);
    InputEntity* in = MakeInput(1, SkillTypeEnum::SpeedUp);
    Release(tank);
    EXPECT_EQ(in->coolDown().tick, 59) << "60 set, one counted in the release pass";
    for (int i = 0; i < 59; ++i) Pass();
    EXPECT_EQ(in->coolDown().tick, 0);
}

// cd 10 with time 3 or 2.5: the bonus goes when the counter reaches 210, on the 90th count-down,
// and only then.
TEST_F(SkillInputTest, TheSpeedBonusIsTakenBackOnceAtTheCounterOfCdMinusTime) {
    for (const char* time : {"3", "2.5"}) {
        SpeedUpRow("2", time, "10");
        GameEntity* tank = MakeTank(1);
        InputEntity* in = MakeInput(1, SkillTypeEnum::SpeedUp);
        Release(tank);
        EXPECT_FLOAT_EQ(tank->extraSpeed().extraSpeed, 2.0f) << time;
        EXPECT_TRUE(tank->isSpeedUpEffect()) << time;
        PassTo(in, 211);
        EXPECT_FLOAT_EQ(tank->extraSpeed().extraSpeed, 2.0f) << time;
        Pass();
        EXPECT_EQ(in->coolDown().tick, 210);
        EXPECT_FLOAT_EQ(tank->extraSpeed().extraSpeed, 0.0f) << time;
        EXPECT_FLOAT_EQ(tank->extraSpeed().levelSpeed, 6.0f) << time;
        EXPECT_FALSE(tank->isSpeedUpEffect()) << time;
        PassTo(in, 0);
        EXPECT_FLOAT_EQ(tank->extraSpeed().extraSpeed, 0.0f) << time;
        tank->Destroy();
        in->Destroy();
    }
}

TEST_F(SkillInputTest, OnlyAReleaseWithTheCooldownOverStartsASkill) {
    SpeedUpRow("2", "3", "10");
    GameEntity* tank = MakeTank(1);
    InputEntity* in = MakeInput(1, SkillTypeEnum::SpeedUp);
    Press(tank, SkillPutDownType::Down);
    Pass();
    EXPECT_FLOAT_EQ(tank->extraSpeed().extraSpeed, 0.0f) << "a hold does nothing";
    Release(tank);
    Press(tank, SkillPutDownType::Up);  // again while cooling down
    Pass();
    EXPECT_FLOAT_EQ(tank->extraSpeed().extraSpeed, 2.0f);
    EXPECT_EQ(in->coolDown().tick, 298);
}

TEST_F(SkillInputTest, TheShieldHoldsUntilCdMinusTime) {
    ShieldRow("0.5", "3", "10");
    GameEntity* tank = MakeTank(1);
    InputEntity* in = MakeInput(1, SkillTypeEnum::Shield);
    Release(tank);
    ASSERT_TRUE(tank->hasDamDown());
    EXPECT_FLOAT_EQ(tank->damDown().value, 0.5f);
    PassTo(in, 211);
    EXPECT_TRUE(tank->hasDamDown());
    Pass();
    EXPECT_FALSE(tank->hasDamDown());
}

// With no distance used up (no Position, so place 35 would not shorten it) the dash ends by its
// time: once cd x FPS - time x FPS reaches the counter.
TEST_F(SkillInputTest, TheDashStartsWithItsSpeedAndEndsAtItsTimeLimit) {
    ChargeRow("0.4", "12", "10");
    GameEntity* tank = MakeTank(1);
    InputEntity* in = MakeInput(1, SkillTypeEnum::Charge);
    Release(tank);
    ASSERT_TRUE(tank->hasCharging());
    EXPECT_FLOAT_EQ(tank->charging().speed, 30.0f);
    EXPECT_FLOAT_EQ(tank->charging().dist, 12.0f);
    EXPECT_TRUE(tank->isChargeEffect());
    PassTo(in, 289);
    EXPECT_TRUE(tank->hasCharging());
    Pass();
    EXPECT_FALSE(tank->hasCharging());
    EXPECT_FALSE(tank->isChargeEffect());
}

// The dash lasts time x FPS passes from its start, also when the cooldown has a fraction that
// the cooldown's passes drop (the shipped level-1 row: cd 11.5, time 0.4).
TEST_F(SkillInputTest, TheDashLastsItsTimeWhateverFractionTheCooldownHas) {
    struct Case {
        const char* cd;
        int lastPassWithDash;  ///< the counter value in the dash's last pass
    };
    int id = 0;
    for (const Case& c : {Case{"11.5", 319}, Case{"11", 319}, Case{"10.9", 289}}) {
        ChargeRow("0.4", "12", c.cd);
        GameEntity* tank = MakeTank(++id);
        InputEntity* in = MakeInput(id, SkillTypeEnum::Charge);
        Release(tank);
        ASSERT_TRUE(tank->hasCharging()) << c.cd;
        PassTo(in, c.lastPassWithDash);
        EXPECT_TRUE(tank->hasCharging()) << c.cd;
        Pass();
        EXPECT_FALSE(tank->hasCharging()) << c.cd;
    }
}

// A row whose time outlasts its cooldown starts a dash while one still runs: it starts afresh.
TEST_F(SkillInputTest, ADashOverARunningDashIsRenewed) {
    ChargeRow("12", "24", "1");
    GameEntity* tank = MakeTank(1);
    MakeInput(1, SkillTypeEnum::Charge);
    Release(tank);
    tank->ReplaceCharging(2.0f, 3.0f);
    for (int i = 0; i < 30; ++i) Pass();
    Release(tank);
    EXPECT_FLOAT_EQ(tank->charging().speed, 2.0f);
    EXPECT_FLOAT_EQ(tank->charging().dist, 24.0f);
}

TEST_F(SkillInputTest, AnInputThatGoesTakesItsEffectWithIt) {
    SpeedUpRow("2", "3", "10");
    ShieldRow("0.5", "3", "10");
    ChargeRow("0.4", "12", "10");
    for (SkillTypeEnum skill : {SkillTypeEnum::SpeedUp, SkillTypeEnum::Shield, SkillTypeEnum::Charge}) {
        GameEntity* tank = MakeTank(1);
        InputEntity* in = MakeInput(1, skill);
        Release(tank);
        in->isInputDestroy(true);  // another skill chosen: the input goes at the end of the pass
        Pass();
        in->Destroy();
        Pass();
        EXPECT_FLOAT_EQ(tank->extraSpeed().extraSpeed, 0.0f) << static_cast<int>(skill);
        EXPECT_FALSE(tank->isSpeedUpEffect());
        EXPECT_FALSE(tank->hasDamDown());
        EXPECT_FALSE(tank->hasCharging());
        EXPECT_FALSE(tank->isChargeEffect());
        tank->Destroy();
    }
}

// The rebuild resets the speed and sets the skill back to none; the old input stays and counts
// on, but takes nothing from the fresh speed.
TEST_F(SkillInputTest, ARebuiltTankLosesTheEffectsAndKeepsItsFreshSpeed) {
    SpeedUpRow("2", "3", "10");
    GameEntity* tank = MakeTank(100, true);
    InputEntity* in = MakeInput(100, SkillTypeEnum::SpeedUp);
    Release(tank);
    tank->ReplaceExtraSpeed(0.0f, 6.0f, 1.0f);
    tank->ReplaceSkillType(SkillTypeEnum::none);
    Pass();
    EXPECT_FALSE(tank->isSpeedUpEffect());
    PassTo(in, 0);
    EXPECT_FLOAT_EQ(tank->extraSpeed().extraSpeed, 0.0f);

    ShieldRow("0.5", "3", "10");
    GameEntity* shielded = MakeTank(101, true);
    MakeInput(101, SkillTypeEnum::Shield);
    Release(shielded);
    shielded->ReplaceSkillType(SkillTypeEnum::none);
    Pass();
    EXPECT_FALSE(shielded->hasDamDown());
}

// A row past its cooldown + 1 keeps the bonus (the data lint refuses such a row).
TEST_F(SkillInputTest, ARowPastItsCooldownKeepsTheBonus) {
    SpeedUpRow("2", "12", "10");
    GameEntity* tank = MakeTank(1);
    InputEntity* in = MakeInput(1, SkillTypeEnum::SpeedUp);
    Release(tank);
    PassTo(in, 0);
    Pass();
    EXPECT_FLOAT_EQ(tank->extraSpeed().extraSpeed, 2.0f);
    // ...until its input goes, which takes back all it gave.
    Release(tank);
    EXPECT_FLOAT_EQ(tank->extraSpeed().extraSpeed, 4.0f);
    in->Destroy();
    Pass();
    EXPECT_FLOAT_EQ(tank->extraSpeed().extraSpeed, 0.0f);
}

TEST_F(SkillInputTest, AMissingRowIsReportedOnceAndDoesNothing) {
    GameEntity* tank = MakeTank(1);
    InputEntity* in = MakeInput(1, SkillTypeEnum::Shield);
    in->ReplaceLevel(11);
    Release(tank);
    Release(tank);
    EXPECT_FALSE(tank->hasDamDown());
    EXPECT_EQ(in->coolDown().tick, 0);
    int reports = 0;
    for (const std::string& line : errors())
        if (line.find("_ShieldConfigure has no usable row for level 11") != std::string::npos) ++reports;
    EXPECT_EQ(reports, 1);
}

}  // namespace
}  // namespace battle_test
