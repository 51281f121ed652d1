// Place 56: a computer tank's level change asks for upgrades drawn from the level's offer (one
// when alive, one per level after a rebuild, none for a wreck or a level without an offer); a
// rebuilt computer tank comes back in the pass after its rebuild; a wreck that gains a level
// first stays dead until its rebuild, or until the mode removes it.
#include <gtest/gtest.h>

#include "game/battle/systems/AIUpLevelSystem.h"
#include "game/battle/systems/DeathFixture.h"
#include "game/battle/systems/ExplosExpSystem.h"
#include "game/battle/systems/HealthSystem.h"
#include "game/battle/systems/NoHealthSystem.h"
#include "game/battle/views/TankInitCtrl.h"

namespace battle_test {
namespace {

using Mode = GlobalPersistanceData::GameMode;

// Raises a tank's level at the end of one chosen pass, as the experience trickle does.
class LevelBump : public ecs::IExecuteSystem {
public:
    LevelBump(GameEntity* tank, int inPass, const int& pass) : tank_(tank), inPass_(inPass), pass_(pass) {}
    void Execute() override {
        if (pass_ == inPass_) tank_->ReplaceLevel(tank_->level().Level + 1);
    }

private:
    GameEntity* tank_;
    int inPass_;
    const int& pass_;
};

class AIUpLevelSystemTest : public DeathTest {
protected:
    AIUpLevelSystemTest() {
        init.aiUpdateConfig = "AI_1";
        TankInitCtrl::aIInitConfigure = &init;
    }
    ~AIUpLevelSystemTest() override { TankInitCtrl::aIInitConfigure = nullptr; }
    // The death places in their list order: 1, 56, 68, 92, then whatever comes last in a pass.
    void Build(GameEntity* bumped = nullptr, int bumpPass = 0) {
        Contexts& c = Contexts::sharedInstance();
        list.Emplace<ExplosExpSystem>(c);
        list.Emplace<AIUpLevelSystem>(c);
        list.Emplace<HealthSystem>(c);
        list.Emplace<NoHealthSystem>(c);
        if (bumped) list.Emplace<LevelBump>(bumped, bumpPass, pass);
    }
    void Pass() {
        ++pass;
        list.Execute();
    }
    GameEntity* Computer(int id) {
        GameEntity* tank = MakeTank(id, true, 2, 0, 100, OffScreen());
        tank->AddTankSkinID("1001");
        return tank;
    }

    // The upgrade requests made so far, in creation order.
    std::vector<SkillComponent> Requests() {
        std::vector<SkillComponent> out;
        for (InputEntity* e : input().GetGroup(InputMatcher::UpSkill()).GetEntities<InputEntity>())
            if (e->hasSkill()) out.push_back(e->skill());
        return out;
    }
    const std::vector<std::string>& Offer(int level) {
        for (const UpgradeSkillData& row : tables->_UpSkill)
            if (row.level == std::to_string(level)) return row.skills;
        throw std::runtime_error("no offer");
    }
    static bool Offers(const std::vector<std::string>& offer, SkillType kind) {
        for (const std::string& name : offer)
            if (name == SkillTypeName(kind)) return true;
        return false;
    }

    AIInitConfigure init{};
    int pass = 0;
    ecs::Feature list{"list"};
};

TEST_F(AIUpLevelSystemTest, ARebuiltTankIsAliveOnePassAfterTheRebuild) {
    GameEntity* tank = Computer(100);
    Build();
    tank->ReplaceCurrentHealth(-1);
    Pass();  // dies
    EXPECT_TRUE(tank->noHealth().noHealth);
    Pass();  // orbs, rebuild
    EXPECT_TRUE(tank->noHealth().noHealth);
    EXPECT_FALSE(tank->isExplosedExp().isExplosedExp);
    Pass();  // the hand-over
    EXPECT_FALSE(tank->noHealth().noHealth);
    EXPECT_GT(tank->currentHealth().currentHealth, 0.0f);
}

TEST_F(AIUpLevelSystemTest, AWreckThatGainsALevelStaysDeadUntilItsRebuild) {
    GameEntity* tank = Computer(100);
    Build(tank, 1);  // the trickle raises it in the pass it died
    tank->ReplaceCurrentHealth(-1);
    Pass();
    Pass();
    // Its level change reached place 56 before the rebuild: still dead, so place 92 rebuilt it.
    EXPECT_TRUE(tank->noHealth().noHealth);
    EXPECT_FALSE(tank->isExplosedExp().isExplosedExp) << "rebuilt";
    EXPECT_EQ(tank->currentHealth().currentHealth, 100.0f);
    Pass();
    EXPECT_FALSE(tank->noHealth().noHealth);
}

TEST_F(AIUpLevelSystemTest, ADeadKillerCreditedALevelInTheBrawlIsRemovedNotRevived) {
    GlobalPersistanceData::CurrentGameMode = Mode::MidLevel;
    GameEntity* killer = Computer(100);
    killer->ReplaceExp(1);  // any kill levels it up
    GameEntity* victim = Computer(101);
    Build();
    killer->ReplaceCurrentHealth(-1);
    Hurt(victim, killer, -1);  // both die in the same pass; the dead killer is credited
    Pass();
    ASSERT_EQ(killer->level().Level, 3);
    Pass();
    EXPECT_TRUE(killer->noHealth().noHealth);
    EXPECT_TRUE(killer->isDestroy());
}

TEST_F(AIUpLevelSystemTest, ThePlayerAndTowerDefenceWrecksAreNeverHandedBack) {
    Build();
    GameEntity* player = MakeTank(MyInfoData::ID, false);
    player->ReplaceNoHealth(true);
    player->ReplaceLevel(2);
    GlobalPersistanceData::CurrentGameMode = Mode::TD;
    GameEntity* piece = Computer(100);
    piece->ReplaceNoHealth(true);
    piece->ReplaceLevel(3);
    Pass();
    EXPECT_TRUE(player->noHealth().noHealth);
    EXPECT_TRUE(piece->noHealth().noHealth);
}

TEST_F(AIUpLevelSystemTest, ALivingTankReachingLevelFiveAsksForOneLevelFiveUpgrade) {
    GameEntity* tank = Computer(100);
    Build();
    tank->ReplaceLevel(5);
    Pass();
    const std::vector<SkillComponent> made = Requests();
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].level, 5);
    EXPECT_EQ(made[0].id, 100);
    EXPECT_TRUE(Offers(Offer(5), made[0].skillType)) << SkillTypeName(made[0].skillType);
}

// Level 4 with no experience keeps three quarters of 143 + 203 + 282: level 3.
TEST_F(AIUpLevelSystemTest, ATankRebuiltAtLevelThreeAsksForThreeLevelThreeUpgrades) {
    GameEntity* tank = Computer(100);
    tank->ReplaceLevel(4);
    tank->ReplaceCurrentExp(0);
    Build();
    tank->ReplaceCurrentHealth(-1);
    Pass();  // dies
    Pass();  // orbs, rebuild
    ASSERT_EQ(tank->level().Level, 3);
    EXPECT_TRUE(Requests().empty());
    Pass();  // the hand-over
    EXPECT_FALSE(tank->noHealth().noHealth);
    const std::vector<SkillComponent> made = Requests();
    ASSERT_EQ(made.size(), 3u);
    for (const SkillComponent& request : made) {
        EXPECT_EQ(request.level, 3);
        EXPECT_EQ(request.id, 100);
        EXPECT_TRUE(Offers(Offer(3), request.skillType)) << SkillTypeName(request.skillType);
    }
}

TEST_F(AIUpLevelSystemTest, AWreckAndThePlayerAskForNothing) {
    GameEntity* player = MakeTank(MyInfoData::ID, false);
    GameEntity* wreck = Computer(100);
    Build(wreck, 1);  // the trickle raises it in the pass it died
    wreck->ReplaceCurrentHealth(-1);
    player->ReplaceLevel(4);
    Pass();
    Pass();  // the wreck's level change reaches place 56 before its rebuild
    EXPECT_TRUE(Requests().empty());
}

TEST_F(AIUpLevelSystemTest, ALevelWithoutAnOfferMakesNoRequestWithOneReport) {
    for (UpgradeSkillData& row : tables->_UpSkill)
        if (row.level == "3") row.skills.clear();
    UseTables();
    GameEntity* tank = Computer(100);
    tank->ReplaceLevel(4);
    tank->ReplaceCurrentExp(0);
    Build();
    tank->ReplaceCurrentHealth(-1);
    Pass();
    Pass();
    const std::size_t before = errors().size();
    Pass();  // three upgrades due, none offered
    EXPECT_TRUE(Requests().empty());
    ASSERT_EQ(errors().size(), before + 1);
    EXPECT_NE(errors().back().find("level 3"), std::string::npos);
    EXPECT_FALSE(tank->noHealth().noHealth) << "still handed back";
}

}  // namespace
}  // namespace battle_test
