// The death at place 68: the kill credit (a dead killer too, one level a kill, none past 30, no
// score in the tutorial), one death per life, the player's result or revive request by mode, the
// shake and sound only on screen, and the victim's magnet.
#include <gtest/gtest.h>

#include "game/battle/systems/DeathFixture.h"
#include "game/battle/systems/HealthSystem.h"
#include "game/frame/AudioController.h"
#include "platform/tween/Tweens.h"

namespace battle_test {
namespace {

using Mode = GlobalPersistanceData::GameMode;

class HealthSystemTest : public DeathTest {
protected:
    // The reference comes from Emplace on the list, so list must stay declared before system:
    // members are initialised in declaration order, and the other way round Emplace would run on a
    // list not yet constructed.
    HealthSystemTest() : system(list.Emplace<HealthSystem>(Contexts::sharedInstance())) {}
    // The tutorial flag is static and one test sets it, so it is cleared here even when that test
    // stops early.
    ~HealthSystemTest() override { GlobalPersistanceData::isGuidance = false; }

    // Takes the presence of the "destroy" entry as proof that the sound was played. It tells
    // whether, not how often, so a test has to check the silent death before the audible one.
    bool DestroyPlayed() { return AudioController::Instance().AudioDictionary.contains("destroy"); }

    ecs::Feature list{"list"};
    HealthSystem& system;
};

struct CreditCase {
    const char* what;
    int level, exp, threshold;  ///< the killer's before the kill
    int victimLevel;            ///< its death experience comes from the shipped table
    int wantLevel, wantExp;
};

// With e1 = 14 the second case starts at 86 of 100, lands on 100 exactly and becomes level 3 with
// 0 left. The third has 5 + 14 = 19 against a threshold of 1, pays that once and keeps 18 at level
// 30, though the rest would cover the threshold again.
TEST_F(HealthSystemTest, TheKillerGainsTheDeathExperienceAndOneLevelAtMost) {
    const int e1 = HealthSystem::DeathExp(1);  // 14 in the shipped table
    // With a value of 0 the first case would pass even if the killer were given nothing.
    ASSERT_GT(e1, 0);
    const CreditCase cases[] = {
        {"below the threshold", 2, 10, 100, 1, 2, 10 + e1},
        {"reaching it exactly", 2, 100 - e1, 100, 1, 3, 0},
        {"past it twice over: one level, the surplus kept", 29, 5, 1, 1, 30, 5 + e1 - 1},
        {"at 30: nothing", 30, 7, 1, 1, 30, 7},
    };
    // Tanks of earlier cases are not cleared between rounds, so the ids keep counting up and each
    // killer and victim stays distinct.
    int id = 100;
    for (const CreditCase& c : cases) {
        GameEntity* killer = MakeTank(id++, true, c.level, c.exp, c.threshold, OffScreen());
        killer->ReplaceName("killer");
        GameEntity* victim = MakeTank(id++, true, c.victimLevel, 0, 100, OffScreen());
        // The last argument is the health the victim is left with, not the damage.
        Hurt(victim, killer, -3);
        list.Execute();
        EXPECT_EQ(killer->level().Level, c.wantLevel) << c.what;
        EXPECT_EQ(killer->currentExp().value, c.wantExp) << c.what;
        // The kill is scored in the level 30 case too; only experience and level stop there.
        EXPECT_EQ(killer->score().score, 1) << c.what;
        EXPECT_TRUE(victim->noHealth().noHealth) << c.what;
    }
}

TEST_F(HealthSystemTest, ADeadKillerIsStillCreditedAndThePlayerCountsTheKill) {
    GameEntity* player = MakeTank(MyInfoData::ID, false, 1, 0, 100, OffScreen());
    // The death mark is set by hand before the pass, so the player's health of -10 belongs to a
    // death already handled. Without it the player would count as newly dead and a result would be
    // made as well.
    player->ReplaceNoHealth(true);
    player->ReplaceCurrentHealth(-10);
    GameEntity* victim = MakeTank(100, true, 1, 0, 100, OffScreen());
    Hurt(victim, player, 0);  // 0 is dead too
    list.Execute();
    EXPECT_EQ(player->score().score, 1);
    EXPECT_EQ(player->currentExp().value, HealthSystem::DeathExp(1));
    // The achievement counter follows the player's own kills; a computer tank's kill leaves it at
    // 0, as the wreck test below checks.
    EXPECT_EQ(MyAchievementData::Instance().MyKillCount().Value(), 1);
    EXPECT_TRUE(victim->noHealth().noHealth);
    EXPECT_EQ(Count(GameMatcher::GameOver()), 0) << "the dead player did not die again";
}

TEST_F(HealthSystemTest, TheTutorialGivesExperienceButNoScoreAndTrapsOrNobodyCreditNobody) {
    GlobalPersistanceData::isGuidance = true;
    GameEntity* killer = MakeTank(100, true, 1, 0, 100, OffScreen());
    GameEntity* victim = MakeTank(201, true, 1, 0, 100, OffScreen());
    Hurt(victim, killer, -1);
    list.Execute();
    EXPECT_EQ(killer->score().score, 0);
    EXPECT_EQ(killer->currentExp().value, HealthSystem::DeathExp(1));

    // Back to normal scoring, so the 0 checked at the end means that no killer was credited and
    // not that the tutorial held the score back.
    GlobalPersistanceData::isGuidance = false;
    GameEntity* trapped = MakeTank(300, true, 1, 0, 100, OffScreen());
    // The trap's record carries -1, an id that no tank here has.
    trapped->ReplaceHurtByWho("Trap", -1);
    GameEntity* untouched = MakeTank(301, true, 1, 0, 100, OffScreen());
    trapped->ReplaceCurrentHealth(-1);
    untouched->ReplaceCurrentHealth(-1);
    list.Execute();
    EXPECT_TRUE(trapped->noHealth().noHealth);
    EXPECT_TRUE(untouched->noHealth().noHealth);
    EXPECT_EQ(killer->score().score, 0);
}

TEST_F(HealthSystemTest, ASecondLethalHitOnAWreckChangesNothing) {
    GameEntity* first = MakeTank(100, true, 1, 0, 100, OffScreen());
    GameEntity* second = MakeTank(101, true, 1, 0, 100, OffScreen());
    GameEntity* player = MakeTank(MyInfoData::ID, false, 1, 0, 100, OffScreen());
    Hurt(player, first, -5);
    list.Execute();
    ASSERT_EQ(Count(GameMatcher::GameOver()), 1);
    ASSERT_EQ(first->score().score, 1);

    // The wreck is hit again (a mine, the gas, a level refill then a shell): nothing follows.
    Hurt(player, second, 30);
    // Health goes up to 30 and down to -40 before a single Execute, so the pass meets a lethal
    // value on a tank whose death mark is still set. The mark decides, not the health, and the
    // second attacker gets neither score nor experience.
    Hurt(player, second, -40);
    list.Execute();
    EXPECT_EQ(second->score().score, 0);
    EXPECT_EQ(second->currentExp().value, 0);
    EXPECT_EQ(first->score().score, 1);
    EXPECT_EQ(Count(GameMatcher::GameOver()), 1);
    EXPECT_EQ(MyAchievementData::Instance().MyKillCount().Value(), 0);
}

TEST_F(HealthSystemTest, ThePlayersDeathMakesTheResultNamingTheKillerOrTheTrap) {
    GameEntity* killer = MakeTank(100, true, 1, 0, 100, OffScreen());
    killer->ReplaceName("Rex");
    GameEntity* player = MakeTank(MyInfoData::ID, false, 4, 0, 100, OffScreen());
    // The values 3 and 4 differ from the killer's 0 and 1, so the checks below show that score and
    // level are copied from the victim while the name comes from the killer.
    player->ReplaceScore(3);
    Hurt(player, killer, -1);
    list.Execute();
    GameEntity* over = game().GetGroup(GameMatcher::GameOver()).GetSingleEntity<GameEntity>();
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->name().name, "Rex");
    EXPECT_EQ(over->score().score, 3);
    EXPECT_EQ(over->level().Level, 4);
    EXPECT_TRUE(player->noHealth().noHealth);
    EXPECT_EQ(Count(GameMatcher::ReviveInProp()), 0);
    // No system in this list removes marked entities, so the first result stays in the group. The
    // mark lets the search below skip it and pick the new one.
    over->isDestroy(true);

    // A player's tank without an attacker record: "Trap".
    GameEntity* other = game().CreateEntity();
    other->isTank(true);
    other->AddID(MyInfoData::ID);
    // This tank has no score, level, name or attacker record. Its death must still make a result,
    // with 0 for the missing score.
    other->AddCurrentHealth(-1);
    list.Execute();
    over = nullptr;
    for (GameEntity* e : game().GetGroup(GameMatcher::GameOver()).GetEntities<GameEntity>())
        if (!e->isDestroy()) over = e;
    ASSERT_NE(over, nullptr);
    EXPECT_EQ(over->name().name, "Trap");
    EXPECT_EQ(over->score().score, 0);
}

TEST_F(HealthSystemTest, TheTimedBattlefieldGivesOnlyTheReviveRequestAndEndsTheStreak) {
    GlobalPersistanceData::CurrentGameMode = Mode::HighLevel;
    GameEntity* player = MakeTank(MyInfoData::ID, false, 1, 0, 100, OffScreen());
    // A running streak of 4 makes the reset to 0 visible; the player's death ends it although this
    // mode asks for a revive and makes no result.
    player->AddDoubleKill(4, DateTime{});
    Hurt(player, MakeTank(100, true), -1);
    list.Execute();
    EXPECT_EQ(Count(GameMatcher::GameOver()), 0);
    GameEntity* request = game().GetGroup(GameMatcher::ReviveInProp()).GetSingleEntity<GameEntity>();
    ASSERT_NE(request, nullptr);
    EXPECT_TRUE(request->reviveStatusInProp().value);
    EXPECT_EQ(player->doubleKill().value, 0);
    EXPECT_TRUE(player->noHealth().noHealth);
}

TEST_F(HealthSystemTest, ADeathOnScreenShakesAndSoundsAndOneOffScreenDoesNeither) {
    core::Transform* cam = camera->transform();
    const core::Vector3 rest = cam->localPosition();
    Hurt(MakeTank(100, true, 1, 0, 100, OffScreen()), nullptr, -1);
    list.Execute();
    // The shake moves the camera over several frames, so a few must run before its position says
    // anything.
    Frames(3);
    EXPECT_EQ(cam->localPosition(), rest);
    EXPECT_FALSE(DestroyPlayed());

    Hurt(MakeTank(101, true, 1, 0, 100, Ground(640, 360)), nullptr, -1);
    list.Execute();
    Frames(3);
    EXPECT_NE(cam->localPosition(), rest) << "shaking";
    EXPECT_TRUE(DestroyPlayed());
    // 3 and 40 frames together outlast the shake, after which the camera must stand exactly at its
    // rest position again.
    Frames(40);
    EXPECT_EQ(cam->localPosition(), rest) << "back after the second";
}

TEST_F(HealthSystemTest, OverlappingShakesLeaveTheCameraWhereItWas) {
    core::Transform* cam = camera->transform();
    const core::Vector3 rest = cam->localPosition();
    Hurt(MakeTank(100, true, 1, 0, 100, Ground(600, 300)), nullptr, -1);
    list.Execute();
    // After 10 frames the first shake still has the camera displaced when the second begins. A
    // shake that took this displaced position as its rest would leave the camera shifted for good.
    Frames(10);
    ASSERT_NE(cam->localPosition(), rest);
    Hurt(MakeTank(101, true, 1, 0, 100, Ground(700, 400)), nullptr, -1);
    list.Execute();
    Frames(45);
    EXPECT_EQ(cam->localPosition(), rest);
}

TEST_F(HealthSystemTest, OnlyPointsInsideTheScreenCount) {
    const float w = static_cast<float>(render::Screen::width());
    const float h = static_cast<float>(render::Screen::height());
    struct Case {
        float x, y;
        bool inside;
    };
    // The points lie half a unit either side of the screen's borders, so an error of one pixel in
    // a bound shows. For a width of 1280, x = 1279.5 is inside and 1280.5 is outside.
    const Case cases[] = {{0.5f, 300, true},      {-0.5f, 300, false},   {w - 0.5f, 300, true},
                          {w + 0.5f, 300, false}, {300, h - 0.5f, true}, {300, -0.5f, false}};
    for (const Case& c : cases) EXPECT_EQ(HealthSystem::isInScreen(Ground(c.x, c.y)), c.inside) << c.x << ", " << c.y;
    // Without the tag no main camera is found, and a point that was on screen a moment ago must
    // give false instead of failing.
    camera->gameObject()->SetTag("Untagged");
    EXPECT_FALSE(HealthSystem::isInScreen(Ground(300, 300))) << "no main camera";
}

TEST_F(HealthSystemTest, TheVictimsMagnetEndsAndOthersGoOn) {
    GameEntity* victim = MakeTank(100, true, 1, 0, 100, OffScreen());
    GameEntity* mine = game().CreateEntity();
    mine->isMagnetGo(true);
    // A magnet belongs to a tank only through this id: 100 is the victim, so its time drops from
    // 90 to 0, while the one with id 101 keeps its 90.
    mine->AddID(100);
    mine->AddHoldOnTime(90);
    GameEntity* other = game().CreateEntity();
    other->isMagnetGo(true);
    other->AddID(101);
    other->AddHoldOnTime(90);
    Hurt(victim, nullptr, -1);
    list.Execute();
    EXPECT_EQ(mine->holdOnTime().value, 0.0f);
    EXPECT_EQ(other->holdOnTime().value, 90.0f);
}

TEST_F(HealthSystemTest, AMissingDeathRowStillKillsAndSaysSo) {
    tables->_DeathExpConfigure.clear();
    UseTables();
    GameEntity* killer = MakeTank(100, true, 1, 0, 100, OffScreen());
    GameEntity* victim = MakeTank(101, true, 1, 0, 100, OffScreen());
    Hurt(victim, killer, -1);
    list.Execute();
    EXPECT_TRUE(victim->noHealth().noHealth);
    // The missing row costs only the experience: the score still rises and the victim is still
    // marked dead.
    EXPECT_EQ(killer->score().score, 1);
    EXPECT_EQ(killer->currentExp().value, 0);
    EXPECT_TRUE(ErrorContains("no usable death experience row"));
}

}  // namespace
}  // namespace battle_test
