// Place 92: the carried-over experience, removal or rebuild by mode, and what a rebuilt computer
// tank comes back with.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "game/battle/systems/DeathFixture.h"
#include "game/battle/systems/NoHealthSystem.h"
#include "game/battle/views/TankInitCtrl.h"

namespace battle_test {
namespace {

using Mode = GlobalPersistanceData::GameMode;

// Each test makes a tank that is already dead, runs NoHealthSystem once and checks whether the
// tank was flagged for removal or rebuilt in place. The fixture lends its own members to static
// hooks, the AI settings pointer and the log sink, and takes them back when it ends.
class NoHealthSystemTest : public DeathTest {
protected:
    NoHealthSystemTest() {
        list.Emplace<NoHealthSystem>(Contexts::sharedInstance());
        // This differs from the "AI_1" that `Wreck` gives a tank, so a rebuilt brain can be told
        // from a kept one.
        init.aiUpdateConfig = "AI_2";
        TankInitCtrl::aIInitConfigure = &init;
        // The sink is handed a view of the line, so a copy is stored that stays valid after the
        // call.
        core::Logger::SetSink([this](core::LogLevel, std::string_view line) { logged.emplace_back(line); });
    }
    ~NoHealthSystemTest() override {
        // The sink captures `this` and the pointer below refers to a member. Both would dangle in
        // the next test if they were left set.
        core::Logger::ResetSink();
        TankInitCtrl::aIInitConfigure = nullptr;
        GlobalPersistanceData::isGuidance = false;
    }
    // A computer tank (or the player's) that died and has just released its orbs.
    GameEntity* Wreck(int id, bool ai, int level = 1, int exp = 0) {
        GameEntity* tank = MakeTank(id, ai, level, exp, 100, {3, 0, 3});
        tank->AddTankSkinID("1002");
        tank->AddAIConfigure(7, 40, "AI_1", 1, 2, 3, 4, 5, true, true, 6, 7, 12, 8, 9, 13, 10, 11, 14, 0.5f, 1, 2);
        // Health below zero, no health and orbs released together form the state the system acts
        // on. A rebuild clears the last of these flags, and the tests use that to recognise one.
        tank->ReplaceCurrentHealth(-8);
        tank->ReplaceNoHealth(true);
        tank->ReplaceIsExplosedExp(true);
        return tank;
    }
    AIInitConfigure init{};
    std::vector<std::string> logged;
    ecs::Feature list{"list"};
};

// The shipped level rows: T_1 = 100 + 43 = 143, T_2 = 143 + 60 = 203, T_3 = 203 + 79 = 282.
TEST_F(NoHealthSystemTest, ThreeQuartersReLevelledNeverAboveTheOldLevel) {
    struct Case {
        int level, exp, wantLevel, wantExp;
    };
    const Case cases[] = {
        {1, 40, 1, 30},       // level 1 keeps three quarters of what it had
        {2, 0, 1, 107},       // 143 x 0.75 = 107.25
        {3, 100, 2, 191},     // 446 x 0.75 = 334.5 -> 334, less 143
        {4, 300, 4, 68},      // 928 x 0.75 = 696, less 143, 203 and 282
        {2, 10000, 2, 7464},  // a hoard never lifts it past level 2
    };
    for (const Case& c : cases) {
        int level = 0, exp = 0;
        // The total is the experience held plus the full cost of the levels below. It is cut to
        // three quarters, rounded down, and then spent again on levels from 1 up to the old level
        // at most. For level 2 with 10000 that is 10143, then 7607, less 143, which leaves 7464 at
        // level 2.
        NoHealthSystem::getLevelExp(c.level, c.exp, level, exp);
        EXPECT_EQ(level, c.wantLevel) << c.level << "/" << c.exp;
        EXPECT_EQ(exp, c.wantExp) << c.level << "/" << c.exp;
    }
}

TEST_F(NoHealthSystemTest, RemovedOrRebuiltByModeAndThePlayersWreckLeftAlone) {
    struct Case {
        const char* what;
        Mode mode;
        bool third, tutorial, rebuilt;
    };
    // The last two rows run in Endless, the same mode as the first row, which rebuilds. Only the
    // seasonal or the tutorial flag can therefore account for the removal.
    const Case cases[] = {
        {"free-for-all", Mode::Endless, false, false, true},
        {"timed battlefield", Mode::HighLevel, false, false, true},
        {"wilderness brawl", Mode::MidLevel, false, false, false},
        {"seasonal third mode", Mode::Endless, true, false, false},
        {"tutorial", Mode::Endless, false, true, false},
    };
    int id = 100;
    for (const Case& c : cases) {
        GlobalPersistanceData::CurrentGameMode = c.mode;
        MainMenuUICtrl::isThirdModle = c.third;
        GlobalPersistanceData::isGuidance = c.tutorial;
        // Tanks of earlier rows stay in the context, as nothing here clears them away, so each
        // computer tank needs an ID of its own.
        GameEntity* ai = Wreck(id++, true);
        GameEntity* player = Wreck(MyInfoData::ID, false);
        list.Execute();
        EXPECT_EQ(ai->isDestroy(), !c.rebuilt) << c.what;
        EXPECT_EQ(ai->isExplosedExp().isExplosedExp, !c.rebuilt) << c.what;
        EXPECT_FALSE(player->isDestroy()) << c.what;
        EXPECT_TRUE(player->isExplosedExp().isExplosedExp) << c.what;
        EXPECT_EQ(player->currentHealth().currentHealth, -8.0f) << c.what;
        // The next row makes another tank with the player's ID, so this one is flagged as gone
        // first.
        player->isDestroy(true);
    }
}

TEST_F(NoHealthSystemTest, ARebuiltTankHasLevelOneStatsItsKeptLevelAndANewPlaceAndBrain) {
    GameEntity* tank = Wreck(100, true, 3, 100);
    core::GameObject* body = core::GameObject::Create("body");
    body->transform()->SetPosition({3, 0, 3});
    GameEntity* character = game().CreateEntity();
    character->AddViewObject(core::Ref<core::GameObject>(body));
    tank->AddCharacterMove(ecs::EntityHandle<GameEntity>(character));
    core::GameObject* target = core::GameObject::Create("target");
    tank->AddAITarget(core::Ref<core::Transform>(target->transform()));
    // Set to something other than the expected PaoDan, so that the reset of the shell type shows.
    tank->ReplaceShellType(ShellTypeEnum::SanDan);

    list.Execute();
    ASSERT_FALSE(tank->isDestroy());
    EXPECT_EQ(tank->level().Level, 2);
    EXPECT_EQ(tank->currentExp().value, 191);
    EXPECT_EQ(tank->exp().Exp, 30);
    // The level bonus raises the maximum to 102 and the attack to 20.4, while the current health
    // checked below comes back as a plain 100.
    EXPECT_FLOAT_EQ(tank->health().Health, 100.0f * 1.02f);
    EXPECT_FLOAT_EQ(tank->attack().attack, 20.0f * 1.02f);
    EXPECT_EQ(tank->currentHealth().currentHealth, 100.0f);
    EXPECT_FLOAT_EQ(tank->extraSpeed().levelSpeed, 6.0f);
    EXPECT_EQ(tank->bagCount().bagCount, 5);
    EXPECT_EQ(tank->currentBagCount().value, 5);
    EXPECT_EQ(tank->shellType().shelltype, ShellTypeEnum::PaoDan);
    EXPECT_TRUE(tank->isInvincible());
    EXPECT_EQ(tank->invincibleTime().tick, 60.0f);
    EXPECT_TRUE(tank->noHealth().noHealth) << "alive again only at the hand-over";
    EXPECT_FALSE(tank->isExplosedExp().isExplosedExp);

    const core::Vector3 at = tank->position().position;
    // The new place is not known beforehand, so the test asks only that it differs from the old
    // one. The body, which hangs on a separate entity, and the AI target must then match it
    // exactly.
    EXPECT_NE(at, core::Vector3(3, 0, 3));
    EXPECT_EQ(body->transform()->position(), at);
    EXPECT_EQ(target->transform()->position(), at);

    const AIConfigureComponent& brain = tank->aIConfigure();
    EXPECT_EQ(brain.level, "AI_2");
    EXPECT_EQ(brain.tick, 7);
    EXPECT_EQ(brain.currentTick, 1);
    // With all three IDs at -1 the rebuilt brain carries over nobody to lock on to, flee from or
    // follow.
    EXPECT_EQ(brain.lockTargetID, -1);
    EXPECT_EQ(brain.escapeID, -1);
    EXPECT_EQ(brain.followID, -1);
    EXPECT_EQ(brain.currentFollowTime, 0.0f);
    EXPECT_EQ(std::count(logged.begin(), logged.end(), "重置AI"), 1);
}

TEST_F(NoHealthSystemTest, WithoutItsLevelOneRowTheTankGoesInsteadOfComingBackHalfMade) {
    // The tank died at level 2, but a rebuild starts from the level 1 stats, so the loss of that
    // one row is enough to prevent it.
    tables->_LogicData.erase(tables->_LogicData.begin());
    UseTables();
    GameEntity* tank = Wreck(100, true, 2, 10);
    list.Execute();
    EXPECT_TRUE(tank->isDestroy());
    EXPECT_TRUE(ErrorContains("is removed, not rebuilt"));
}

}  // namespace
}  // namespace battle_test
