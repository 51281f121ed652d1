// A tank's stats from its level row, skin row, upgrade level, computer-tank
// profile and the one-match bonus. Expected values are the single-precision
// results of the game's bracketing, written as exact hex literals; where
// another bracketing gives a different last bit, the case says so.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "ProfileFixture.h"
#include "game/battle/systems/GameCtrl.h"
#include "game/data/MyInfoData.h"
#include "game/data/TankUpgradeManager.h"
#include "game/ecs/GameEcs.h"
#include "platform/core/Log.h"

namespace {

using profile_test::Rows;

// A flat copy of the fifteen stat components, so that one comparison covers a whole tank. Read()
// and kPlain fill it by position. Two neighbouring floats swapped here would still compile, so a
// change of order has to be made in both of them as well.
struct Stats {
    int level, exp;
    float health, attack;
    float extraSpeed, levelSpeed, percent;
    float attackSpeed, attackSpeedBuff;
    float shootRange, shellSpeed;
    int bagCount, currentBagCount;
    float crit, attenuation, attackRange;
    bool through, elastic;
};

// Takes an entity whose build went through: the components are read without asking whether they
// are there.
Stats Read(const GameEntity& e) {
    return Stats{e.level().Level,
                 e.exp().Exp,
                 e.health().Health,
                 e.attack().attack,
                 e.extraSpeed().extraSpeed,
                 e.extraSpeed().levelSpeed,
                 e.extraSpeed().percent,
                 e.moreAttackSpeed().AttackSpeed,
                 e.moreAttackSpeed().AttackSpeedBuff,
                 e.shootRange().shootRange,
                 e.shellSpeed().shellSpeed,
                 e.bagCount().bagCount,
                 e.currentBagCount().value,
                 e.crit().crit,
                 e.attenuationCoefficient().attenuationCoefficient,
                 e.attackRange().attackRange,
                 e.through().through,
                 e.elastic().elastic};
}

// Floats are compared with EXPECT_EQ on purpose. EXPECT_FLOAT_EQ accepts a distance of up to 4
// units in the last place, which would hide a product multiplied in another order.
void ExpectStats(const Stats& got, const Stats& want) {
    EXPECT_EQ(got.level, want.level);
    EXPECT_EQ(got.exp, want.exp);
    EXPECT_EQ(got.health, want.health);
    EXPECT_EQ(got.attack, want.attack);
    EXPECT_EQ(got.extraSpeed, want.extraSpeed);
    EXPECT_EQ(got.levelSpeed, want.levelSpeed);
    EXPECT_EQ(got.percent, want.percent);
    EXPECT_EQ(got.attackSpeed, want.attackSpeed);
    EXPECT_EQ(got.attackSpeedBuff, want.attackSpeedBuff);
    EXPECT_EQ(got.shootRange, want.shootRange);
    EXPECT_EQ(got.shellSpeed, want.shellSpeed);
    EXPECT_EQ(got.bagCount, want.bagCount);
    EXPECT_EQ(got.currentBagCount, want.currentBagCount);
    EXPECT_EQ(got.crit, want.crit);
    EXPECT_EQ(got.attenuation, want.attenuation);
    EXPECT_EQ(got.attackRange, want.attackRange);
    EXPECT_EQ(got.through, want.through);
    EXPECT_EQ(got.elastic, want.elastic);
}

// True as soon as one of the fifteen stats is present, which is how the tests detect a half-built
// tank. ID and skin are left out because Tank() adds those two itself.
bool HasAnyStat(const GameEntity& e) {
    return e.hasLevel() || e.hasExp() || e.hasHealth() || e.hasAttack() || e.hasExtraSpeed() ||
           e.hasMoreAttackSpeed() || e.hasShootRange() || e.hasShellSpeed() || e.hasBagCount() ||
           e.hasCurrentBagCount() || e.hasCrit() || e.hasAttenuationCoefficient() || e.hasAttackRange() ||
           e.hasThrough() || e.hasElastic();
}

// Level row 0 times skin 1003, no upgrade, no bonus.
constexpr Stats kPlain{1,
                       12,
                       0x1.04428ep+7f,  // 100.1 × 1.3
                       0x1.1828f6p+4f,  // 10.3 × 1.7
                       0.0f,
                       0x1.9147aep+2f,  // 5.7 × 1.1
                       1.0f,
                       0x1.ac8b44p-1f,  // 0.9 × 0.93
                       0.0f,
                       0x1.7c1064p+3f,  // 11.1 × 1.07
                       0x1.828312p+4f,  // 20.3 × 1.19
                       5,
                       5,
                       0x1.5a1caap-3f,  // 0.13 × 1.3
                       0x1.8e2ebp-1f,   // 0.77 × 1.01
                       0x1.9c0832p+1f,  // 2.9 × 1.11
                       false,
                       true};

// Row 1 of the type 1 upgrade table holds whole percents, applied on top of level times skin.
// Attack, for example, is 10.3 × 1.7 = 17.51, and 9 percent more gives about 19.086. Shell speed,
// magazine, attenuation and attack range get no upgrade and stay as in kPlain.
Stats Upgraded() {
    Stats s = kPlain;
    s.health = 0x1.167a6ap+7f;  // 1.07 × (100.1 × 1.3); (1.07 × 100.1) × 1.3 ends in ...6c
    s.attack = 0x1.315fdap+4f;
    s.levelSpeed = 0x1.9d5182p+2f;
    s.attackSpeed = 0x1.7d6776p-1f;  // a negative percent makes the cooldown shorter
    s.shootRange = 0x1.ad78ecp+3f;
    s.crit = 0x1.94f374p-3f;
    return s;
}

// The profile changes health and nothing else: 130.13 × 0.7 is about 91.09. Its factor goes onto
// the level value before the skin's, unlike the upgrade factor, which comes last.
Stats Computer() {
    Stats s = kPlain;
    s.health = 0x1.6c5d2ep+6f;  // (0.7 × 100.1) × 1.3; 0.7 × (100.1 × 1.3) ends in ...2c
    return s;
}

// MyInfoData, TankUpgradeManager and GameCtrl::freeUp are static state shared by the tests, so
// they are put back both before and after each one.
class TankStatsTest : public ::testing::Test {
protected:
    TankStatsTest() {
        MyInfoData::Reset();
        TankUpgradeManager::ResetForTests();
        GameCtrl::freeUp = 0;
        core::ErrorChannel::SetSink([this](std::string_view text) { errors.emplace_back(text); });

        // The cells are text and are parsed when a tank is built. "True" with a capital has to
        // count as true, which kPlain expects for elastic.
        tables._LogicData = Rows<LogicData>(
            {{"0", "12", "100.1", "10.3", "5.7", "0.9", "11.1", "20.3", "3", "0.13", "0.77", "2.9", "false", "True"},
             {"1", "40", "150", "12", "6", "0.8", "12", "21", "4", "0.2", "0.7", "3", "true", "false"}});
        // The skin cells are factors except for the magazine, which is added: 3 from the level row
        // and 2 from here make 5.
        tables._TankSkinConfigure = Rows<TankSkinConfigure>(
            {{"1003", "1.3", "1.7", "1.1", "0.93", "1.07", "1.19", "2", "1.3", "1.01", "1.11"}});
        // The health factor is the one cell filled besides the name. The blank ones must not raise
        // an error when a computer tank is built.
        tables._AIInfoConfigure = Rows<AIInfoConfigure>({{"AI_2", "", "", "", "", "", "", "", "", "", "", "0.7"}});
        tables._Tank1UpgradeConfig =
            Rows<TankUpgradeConfig>({{"0", "0", "0", "0", "0", "0", "0"}, {"1", "7", "9", "3", "-11", "13", "17"}});
        Use();
    }
    ~TankStatsTest() override {
        // The sink holds this, so it has to go before errors is destroyed; a later message would
        // otherwise be written to a dead vector.
        core::ErrorChannel::ResetSink();
        TankUpgradeManager::ResetForTests();
        MyInfoData::Reset();
        GameCtrl::freeUp = 0;
    }
    // Hands over a copy. A test that edits tables afterwards has to call this again before the
    // change counts.
    void Use() { MyInfoData::SetGameData(std::make_shared<TankGameData>(tables)); }
    // Skin 1003 belongs to type 1, and level 1 selects the row with the percents rather than the
    // row of zeros.
    static void UpgradeType1() { TankUpgradeManager::Instance().dicTankLevel[1] = 1; }

    // Makes an entity with ID and skin but no stats. Both must be set before
    // addTankEntityBasicData(), which gets just the entity, the level position and the profile
    // name and takes the rest from these two.
    GameEntity* Tank(int id, const std::string& skin) {
        GameEntity* e = contexts.game().CreateEntity();
        e->AddID(id);
        e->AddTankSkinID(skin);
        return e;
    }
    GameEntity* Player(const std::string& skin = "1003") {
        GameEntity* e = Tank(MyInfoData::ID, skin);
        MyInfoData::addTankEntityBasicData(e, 0, "");
        return e;
    }
    GameEntity* Enemy() {
        GameEntity* e = Tank(7, "1003");
        MyInfoData::addTankEntityBasicData(e, 0, "AI_2");
        return e;
    }

    TankGameData tables;
    Contexts contexts;
    std::vector<std::string> errors;
};

}  // namespace

TEST_F(TankStatsTest, StatsOfEachKindOfTank) {
    struct Case {
        const char* name;
        bool upgradeType1;
        bool computer;
        Stats want;
    };
    const Case cases[] = {
        {"player without an upgrade level", false, false, kPlain},
        {"upgraded player", true, false, Upgraded()},
        // Same type as the upgraded player, but upgrades are the player's alone.
        {"computer tank of an upgraded type", true, true, Computer()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Clears the upgrade level left by the case before, so each row sets up its own.
        TankUpgradeManager::ResetForTests();
        if (c.upgradeType1) UpgradeType1();
        GameEntity* e = c.computer ? Enemy() : Player();
        // An assertion rather than an expectation, so that Read() is not reached for a tank
        // without stats.
        ASSERT_TRUE(e->hasElastic());
        ExpectStats(Read(*e), c.want);
    }
    EXPECT_TRUE(errors.empty());
}

TEST_F(TankStatsTest, ASkinWithoutRowLeavesTheLevelRowAsItIs) {
    UpgradeType1();  // type 9 has no upgrade level: factors of 1
    GameEntity* e = Player("9001");
    const Stats got = Read(*e);
    // Multiplying by 1 is exact, so the level row's numbers have to come back bit for bit.
    EXPECT_EQ(got.health, 100.1f);
    EXPECT_EQ(got.attack, 10.3f);
    EXPECT_EQ(got.levelSpeed, 5.7f);
    EXPECT_EQ(got.crit, 0.13f);
    EXPECT_EQ(got.bagCount, 3);
    EXPECT_EQ(got.currentBagCount, 3);
}

TEST_F(TankStatsTest, TheLevelPositionPicksTheRowAndTheLevelIsOneMore) {
    GameEntity* e = Tank(MyInfoData::ID, "9001");
    MyInfoData::addTankEntityBasicData(e, 1, "");
    // Position 1 is the second row, whose own level cell says 1; the tank shows 2, as it does 1
    // for position 0.
    EXPECT_EQ(e->level().Level, 2);
    EXPECT_EQ(e->exp().Exp, 40);
    EXPECT_EQ(e->health().Health, 150.0f);
    EXPECT_TRUE(e->through().through);
    EXPECT_FALSE(e->elastic().elastic);
}

TEST_F(TankStatsTest, TheBonusGoesToTheFirstTankThatFitsItAndOnlyOnce) {
    struct Case {
        const char* name;
        int bonus;
        bool computerFirst;
        bool upgraded;
        float health;
        float attack;
    };
    // Bonus 1 raises health and bonus 2 attack, each by half: 130.13 becomes about 195.2 and 17.51
    // about 26.27. For an upgraded tank the half comes on top of the upgraded value, 139.24 to
    // about 208.86.
    const Case cases[] = {
        {"health", 1, false, false, 0x1.8663d4p+7f, kPlain.attack},
        {"health after a computer tank", 1, true, false, 0x1.8663d4p+7f, kPlain.attack},
        {"health of an upgraded tank", 1, false, true, 0x1.a1b7ap+7f, Upgraded().attack},
        // (10.3 × 1.7) × 1.5; 10.3 × (1.7 × 1.5) ends in ...74
        {"attack", 2, false, false, kPlain.health, 0x1.a43d7p+4f},
        {"attack after a computer tank", 2, true, false, kPlain.health, 0x1.a43d7p+4f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TankUpgradeManager::ResetForTests();
        if (c.upgraded) UpgradeType1();
        GameCtrl::freeUp = c.bonus;
        // A computer tank built first must neither profit from the bonus nor use it up; freeUp
        // still holds it for the player's tank.
        if (c.computerFirst) {
            GameEntity* enemy = Enemy();
            EXPECT_EQ(enemy->health().Health, Computer().health);
            EXPECT_EQ(enemy->attack().attack, kPlain.attack);
            EXPECT_EQ(GameCtrl::freeUp, c.bonus);
        }
        GameEntity* player = Player();
        EXPECT_EQ(player->health().Health, c.health);
        EXPECT_EQ(player->attack().attack, c.attack);
        // Zero marks the bonus as spent, which is why the next tank built below gets normal
        // values.
        EXPECT_EQ(GameCtrl::freeUp, 0);

        // The next match's tank is back to normal.
        GameEntity* next = Player();
        const Stats normal = c.upgraded ? Upgraded() : kPlain;
        EXPECT_EQ(next->health().Health, normal.health);
        EXPECT_EQ(next->attack().attack, normal.attack);
    }
}

TEST_F(TankStatsTest, AHealthBonusGoesToAnyTankWithoutProfileButAnAttackBonusOnlyToThePlayers) {
    GameCtrl::freeUp = 2;
    // This tank has neither the player's ID nor a profile name. The attack bonus asks for the
    // player's ID and so stays at 2, while the health bonus below asks just for the missing
    // profile and is used up.
    GameEntity* other = Tank(MyInfoData::ID + 5, "1003");
    MyInfoData::addTankEntityBasicData(other, 0, "");
    EXPECT_EQ(other->attack().attack, kPlain.attack);
    EXPECT_EQ(GameCtrl::freeUp, 2);

    GameCtrl::freeUp = 1;
    GameEntity* another = Tank(MyInfoData::ID + 6, "1003");
    MyInfoData::addTankEntityBasicData(another, 0, "");
    EXPECT_EQ(another->health().Health, 0x1.8663d4p+7f);
    EXPECT_EQ(GameCtrl::freeUp, 0);
}

TEST_F(TankStatsTest, LevelIsAddedThenReplacedAndTheSpeedsAreReplaced) {
    // The group and its observers are set up before the tank exists, so that its very first level
    // event is recorded.
    ecs::Group& levels = contexts.game().GetGroup(GameMatcher::Level());
    std::vector<std::string> seen;
    levels.OnEntityAdded().Subscribe(
        [&](ecs::Group&, ecs::Entity*, int, ecs::IComponent*) { seen.push_back("added"); });
    levels.OnEntityRemoved().Subscribe(
        [&](ecs::Group&, ecs::Entity*, int, ecs::IComponent*) { seen.push_back("removed"); });
    levels.OnEntityUpdated().Subscribe(
        [&](ecs::Group&, ecs::Entity*, int, ecs::IComponent*, ecs::IComponent*) { seen.push_back("updated"); });

    GameEntity* e = Tank(MyInfoData::ID, "1003");
    // Left over from a spawner's template: replaced, not refused.
    e->AddExtraSpeed(3.0f, 4.0f, 0.5f);
    // Both leftovers, 9 and 2, must be gone afterwards: the speed comes from the tables and the
    // buff starts again at 0.
    e->AddMoreAttackSpeed(9.0f, 2.0f);
    MyInfoData::addTankEntityBasicData(e, 0, "");

    // The replace is what level-change observers (the daily tasks) hear.
    EXPECT_EQ(seen, (std::vector<std::string>{"added", "removed", "added", "updated"}));
    EXPECT_EQ(e->extraSpeed().extraSpeed, 0.0f);
    EXPECT_EQ(e->extraSpeed().levelSpeed, kPlain.levelSpeed);
    EXPECT_EQ(e->extraSpeed().percent, 1.0f);
    EXPECT_EQ(e->moreAttackSpeed().AttackSpeed, kPlain.attackSpeed);
    EXPECT_EQ(e->moreAttackSpeed().AttackSpeedBuff, 0.0f);
}

TEST_F(TankStatsTest, WithoutLevelRowNothingIsAddedAndTheBonusStays) {
    GameCtrl::freeUp = 1;
    GameEntity* e = Tank(MyInfoData::ID, "1003");
    // The table has two rows, so position 5 finds none and the build ends before anything is added
    // or the bonus is used.
    MyInfoData::addTankEntityBasicData(e, 5, "");
    EXPECT_FALSE(HasAnyStat(*e));
    EXPECT_EQ(GameCtrl::freeUp, 1);
}

// Bad data refuses the whole build with one line naming the cell: no half-built
// tank, no bonus spent on it.
TEST_F(TankStatsTest, BadDataAddsNothingAndKeepsTheBonus) {
    struct Case {
        const char* name;
        void (*spoil)(TankGameData&);
        const char* aiLevel;
        const char* reported;
    };
    // Each case spoils one input. A decimal comma and a fraction in the whole-number magazine cell
    // are refused rather than cut short to 1 or 3, and an empty health factor is an error, not a
    // factor of 1.
    const Case cases[] = {
        {"skin cell", [](TankGameData& d) { d._TankSkinConfigure[0].Health = "1,3"; }, "", "skin 1003 Health \"1,3\""},
        {"level flag", [](TankGameData& d) { d._LogicData[0].Through = "yes"; }, "", "Through \"yes\""},
        {"level magazine", [](TankGameData& d) { d._LogicData[0].BagCount = "3.5"; }, "", "BagCount \"3.5\""},
        {"unknown profile", [](TankGameData&) {}, "AI_9", "AI_9"},
        {"profile cell", [](TankGameData& d) { d._AIInfoConfigure[0].bloodPercent = ""; }, "AI_2", "bloodPercent"},
        {"upgrade cell", [](TankGameData& d) { d._Tank1UpgradeConfig[1].crit = "x"; }, "", "crit \"x\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The case spoils a copy, so its damage does not carry over into the next one.
        TankGameData spoilt = tables;
        c.spoil(spoilt);
        MyInfoData::SetGameData(std::make_shared<TankGameData>(spoilt));
        TankUpgradeManager::ResetForTests();
        // Without this level the build would not use the percents of upgrade row 1, and the spoilt
        // crit cell there would go unnoticed.
        UpgradeType1();
        errors.clear();
        GameCtrl::freeUp = 1;

        GameEntity* e = Tank(MyInfoData::ID, "1003");
        MyInfoData::addTankEntityBasicData(e, 0, c.aiLevel);
        EXPECT_FALSE(HasAnyStat(*e));
        EXPECT_EQ(GameCtrl::freeUp, 1);
        // One line per refused build, even with an upgrade and a bonus pending. The assertion also
        // guards the access to errors[0].
        ASSERT_EQ(errors.size(), 1u);
        EXPECT_NE(errors[0].find(c.reported), std::string::npos) << errors[0];
    }
}

TEST_F(TankStatsTest, ATankThatAlreadyHasStatsIsLeftAlone) {
    GameEntity* e = Player();
    GameCtrl::freeUp = 1;
    errors.clear();
    // Position 1 would give level 2 and other health. That level 1 and the old health remain shows
    // that the second call changed nothing, and the bonus is kept as well.
    MyInfoData::addTankEntityBasicData(e, 1, "");
    EXPECT_EQ(e->level().Level, 1);
    EXPECT_EQ(e->health().Health, kPlain.health);
    EXPECT_EQ(GameCtrl::freeUp, 1);
    EXPECT_EQ(errors.size(), 1u);
}
