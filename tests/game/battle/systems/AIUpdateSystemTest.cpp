// The computer tanks' brain on real physics queries: the staggered cadence, invincible tanks
// frozen, the score bands, bushes, the health top-up by scan order, the orb side filter, the
// order in which decisions overwrite each other, the lock, escape delays, upkeep and trigger
// rhythms, and what the brain leaves alone (dying tanks, bodies, the player's tank).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/systems/AIFixture.h"

namespace {

using battle_test::kMe;
using core::Vector3;
using AIUpdateSystemTest = battle_test::AITest;

// N = 9 tanks with start values 1 to 9 and tick 9: each thinks every 10 passes, tank k first on
// pass k + 1, and never two in one pass.
TEST_F(AIUpdateSystemTest, NineTanksThinkEveryTenPassesOneAPass) {
    std::vector<GameEntity*> tanks;
    for (int k = 1; k <= 9; ++k) {
        GameEntity* tank = MakeTank(kMe + k, {k * 100.0f, 0, 0});
        Brain(tank).currentTick = k;
        tanks.push_back(tank);
    }
    std::vector<std::vector<int>> thinks(9);
    for (int pass = 1; pass <= 31; ++pass) {
        brain->Execute();
        int thinking = 0;
        for (int k = 0; k < 9; ++k)
            if (tanks[k]->aIConfigure().currentTick == 9) {
                thinks[k].push_back(pass);
                ++thinking;
            }
        // Nine tanks fill nine of every ten passes.
        EXPECT_EQ(thinking, pass % 10 == 1 ? 0 : 1) << "pass " << pass;
    }
    for (int k = 1; k <= 9; ++k) EXPECT_EQ(thinks[k - 1], (std::vector<int>{k + 1, k + 11, k + 21})) << "tank " << k;
}

// An invincible tank neither counts down, thinks, checks its lock nor fires; a dead one neither.
TEST_F(AIUpdateSystemTest, InvincibleAndDeadTanksAreFrozen) {
    GameEntity* prey = MakeTank(kMe + 1, {3, 0, 0}, false);
    for (bool invincible : {true, false}) {
        GameEntity* tank = MakeTank(kMe + (invincible ? 10 : 20), {0, 0, 0});
        if (invincible)
            tank->isInvincible(true);
        else
            tank->ReplaceNoHealth(true);
        Brain(tank).currentTick = 4;
        prey->ReplaceNoHealth(true);  // a lock the upkeep would drop
        tank->AddLockTarget(prey, prey);
        for (int pass = 0; pass < 12; ++pass) brain->Execute();
        EXPECT_EQ(tank->aIConfigure().currentTick, 4);
        EXPECT_TRUE(tank->hasLockTarget());
        EXPECT_EQ(tank->firePutDown().putdown, FirePutDownEnum::none);
        EXPECT_FALSE(tank->hasAIActionType());
        prey->ReplaceNoHealth(false);
    }
}

// v = (1 - d / area) + (mine - theirs) / mine + (my level - theirs). With d = area the first term
// is 0, so the bands' edges are met exactly.
TEST_F(AIUpdateSystemTest, ScoreBandsDecideFleeAttackOrFollow) {
    enum Outcome { Flee, Attack, Follow, Ignored };
    struct Case {
        const char* name;
        float theirHealth;
        int myLevel, theirLevel;
        float escapeDistance;
        Outcome outcome;
    };
    const Case cases[] = {
        {"exactly -0.1", 110, 1, 1, 10, Attack},
        {"below -0.1, within escapeDistance", 111, 1, 1, 10, Flee},
        {"below -0.1, beyond escapeDistance", 111, 1, 1, 9.5f, Ignored},
        {"a higher level", 100, 1, 2, 10, Flee},
        {"exactly 1", 100, 2, 1, 10, Attack},
        {"above 1", 99, 2, 1, 10, Follow},
    };
    int id = kMe;
    for (const Case& c : cases) {
        const Vector3 at{1000.0f * ++id, 0, 0};
        GameEntity* tank = MakeTank(id, at, true, 100, c.myLevel);
        GameEntity* other = MakeTank(++id, at + Vector3{10, 0, 0}, false, c.theirHealth, c.theirLevel);
        Brain(tank).escapeDistance = c.escapeDistance;
        Think(tank);
        const int otherID = other->iD().ID;
        switch (c.outcome) {
            case Flee:
                EXPECT_EQ(Action(tank), AIActionType::escape) << c.name;
                EXPECT_EQ(tank->aIConfigure().escapeID, otherID) << c.name;
                break;
            case Attack:
                // Attacking keeps the action and target point; only the lock delay starts.
                EXPECT_EQ(Action(tank), AIActionType::none) << c.name;
                EXPECT_EQ(tank->aIConfigure().lockTargetID, otherID) << c.name;
                break;
            case Follow:
                EXPECT_EQ(Action(tank), AIActionType::followAttack) << c.name;
                EXPECT_EQ(tank->aIConfigure().followID, otherID) << c.name;
                EXPECT_EQ(TargetPoint(tank), other->position().position) << c.name;
                break;
            case Ignored:
                EXPECT_EQ(Action(tank), AIActionType::none) << c.name;
                EXPECT_EQ(tank->aIConfigure().lockTargetID, -1) << c.name;
                EXPECT_EQ(tank->aIConfigure().escapeID, -1) << c.name;
                break;
        }
    }
}

// A tank in a bush is seen from the same bush or while the thinker's reveal names it.
TEST_F(AIUpdateSystemTest, BushesHideTanksUnlessSharedOrRevealed) {
    struct Case {
        const char* name;
        int myBush, theirBush;
        bool revealSet, revealOn, revealNamesThem;
        bool seen;
    };
    const Case cases[] = {
        {"both in the open", 0, 0, false, false, false, true},
        {"they hide", 0, 5, false, false, false, false},
        {"same bush", 5, 5, false, false, false, true},
        {"another bush", 3, 5, false, false, false, false},
        {"I hide, they do not", 5, 0, false, false, false, true},
        {"revealed to me", 0, 5, true, true, true, true},
        {"reveal over", 0, 5, true, false, true, false},
        {"someone else revealed", 0, 5, true, true, false, false},
    };
    int id = kMe;
    for (const Case& c : cases) {
        const Vector3 at{1000.0f * ++id, 0, 0};
        GameEntity* tank = MakeTank(id, at);
        GameEntity* other = MakeTank(++id, at + Vector3{4, 0, 0}, false);
        tank->ReplaceInGrass(c.myBush);
        other->ReplaceInGrass(c.theirBush);
        if (c.revealSet) {
            auto seen = std::make_shared<RendererObject>();
            seen->isRenderer = c.revealOn;
            seen->id = c.revealNamesThem ? other->iD().ID : 9999;
            tank->AddRenderTime(seen);
        }
        Think(tank);
        EXPECT_EQ(tank->aIConfigure().lockTargetID, c.seen ? other->iD().ID : -1) << c.name;
    }
}

// Only a tank's own view is a tank: an unlinked collider or a body on the tank layer is ignored.
TEST_F(AIUpdateSystemTest, OnlyLinkedTankViewsAreSensedOnTheTankLayer) {
    GameEntity* tank = MakeTank(kMe, {0, 0, 0});
    Object("loose", layers().TankLayer, {3, 0, 0});
    GameEntity* body = game().CreateEntity();
    body->AddID(kMe + 1);
    body->isCharacter(true);
    body->AddPosition({0, 0, 3});
    body->AddCurrentHealth(1);
    EntityLinkExtension::LinkEntity(Object("body", layers().TankLayer, {0, 0, 3}), body);
    Think(tank);
    EXPECT_EQ(tank->aIConfigure().lockTargetID, -1);
    EXPECT_EQ(Action(tank), AIActionType::none);

    MakeTank(kMe + 2, {-3, 0, 0}, false);
    Think(tank);
    EXPECT_EQ(tank->aIConfigure().lockTargetID, kMe + 2);
}

// A tank whose health ran out this pass skips its think (no score divided by 0), yet its count
// starts again.
TEST_F(AIUpdateSystemTest, ATankOutOfHealthSkipsItsThink) {
    GameEntity* tank = MakeTank(kMe, {0, 0, 0}, true, 0);
    MakeTank(kMe + 1, {3, 0, 0}, false);
    MakePickUp({0, 0, 2}, &GameEntity::isPropBlood);
    Think(tank);
    EXPECT_EQ(tank->aIConfigure().currentTick, 9);
    EXPECT_EQ(tank->aIConfigure().lockTargetID, -1);
    EXPECT_EQ(Action(tank), AIActionType::none);
}

// At 70 % health and above bloodValue, a health pick-up is wanted only when the scan reaches it
// before any tank; at or below bloodValue always.
TEST_F(AIUpdateSystemTest, HealthTopUpDependsOnScanOrder) {
    struct Case {
        const char* name;
        float health;
        bool pickUpFirst;
        bool wanted;
    };
    const Case cases[] = {
        {"top-up, pick-up first", 70, true, true},
        {"top-up, tank first", 70, false, false},
        {"above 80 %", 85, true, false},
        {"at bloodValue, tank first", 30, false, true},
    };
    int id = kMe;
    for (const Case& c : cases) {
        const Vector3 at{1000.0f * ++id, 0, 0};
        GameEntity* tank = MakeTank(id, at, true, c.health);
        GameEntity* blood = nullptr;
        if (c.pickUpFirst) blood = MakePickUp(at + Vector3{0, 0, 2}, &GameEntity::isPropBlood);
        // Same health and level: an attack candidate, which leaves the action as the pick-up set it.
        GameEntity* other = MakeTank(++id, at + Vector3{5, 0, 0}, false, c.health);
        if (!c.pickUpFirst) blood = MakePickUp(at + Vector3{0, 0, 2}, &GameEntity::isPropBlood);
        Think(tank);
        EXPECT_EQ(Action(tank), c.wanted ? AIActionType::findBlood : AIActionType::none) << c.name;
        if (c.wanted) EXPECT_EQ(TargetPoint(tank), blood->position().position) << c.name;
        EXPECT_EQ(tank->aIConfigure().lockTargetID, other->iD().ID) << c.name;
    }
}

// While the player's tank exists, an orb counts only when it lies less than 90 degrees off the
// way to the player; a rejected orb is as if out of range (the tank wanders).
TEST_F(AIUpdateSystemTest, OrbsCountOnlyTowardThePlayer) {
    struct Case {
        const char* name;
        Vector3 orb;
        bool player;
        bool taken;
    };
    const Case cases[] = {
        {"toward the player", {0, 0, 5}, true, true},   {"just inside 90 degrees", {5, 0, 0.1f}, true, true},
        {"at 90 degrees", {5, 0, 0}, true, false},      {"behind", {0, 0, -5}, true, false},
        {"behind, no player", {0, 0, -5}, false, true},
    };
    for (const Case& c : cases) {
        Clear();
        GameEntity* tank = MakeTank(kMe, {0, 0, 0});
        if (c.player) MakeTank(MyInfoData::ID, {0, 0, 50}, false);
        GameEntity* orb = MakePickUp(c.orb, &GameEntity::isPropExp);
        Think(tank);
        if (c.taken) {
            EXPECT_EQ(Action(tank), AIActionType::findExp) << c.name;
            EXPECT_EQ(TargetPoint(tank), orb->position().position) << c.name;
        } else {
            EXPECT_EQ(Action(tank), AIActionType::gotoRandomPosition) << c.name;
            // Up to the wander radius from the player, on the player's level.
            EXPECT_LE(Vector3::Distance(TargetPoint(tank), {0, 0, 50}), AIUpdateSystem::kWanderMax + 0.001f) << c.name;
            EXPECT_EQ(TargetPoint(tank).y, 0) << c.name;
        }
    }
}

// A tank that ignores orbs and sees only orbs writes nothing: it keeps its action and point.
TEST_F(AIUpdateSystemTest, OrbsIgnoredKeepThePreviousTarget) {
    GameEntity* tank = MakeTank(kMe, {0, 0, 0});
    MakeTank(MyInfoData::ID, {0, 0, 50}, false);
    MakePickUp({0, 0, 5}, &GameEntity::isPropMExp);
    Brain(tank).findExp = false;
    tank->AddAIActionType(AIActionType::escape);
    tank->aITarget().targetT->SetPosition({7, 0, 7});
    Think(tank);
    EXPECT_EQ(Action(tank), AIActionType::escape);
    EXPECT_EQ(TargetPoint(tank), (Vector3{7, 0, 7}));
}

// Later decisions overwrite earlier ones: crate < health < follow; equal values keep the order
// in which the query found them.
TEST_F(AIUpdateSystemTest, DecisionsOverwriteInOrderWithStableTies) {
    struct Case {
        const char* name;
        bool crate, blood, prey;
        AIActionType action;
    };
    const Case cases[] = {
        {"crate", true, false, false, AIActionType::findAirDrop},
        {"crate and health", true, true, false, AIActionType::findBlood},
        {"crate, health and prey", true, true, true, AIActionType::followAttack},
    };
    int id = kMe;
    for (const Case& c : cases) {
        const Vector3 at{1000.0f * ++id, 0, 0};
        GameEntity* tank = MakeTank(id, at, true, 20);
        Vector3 expected;
        if (c.crate) {
            expected = MakeCrate(at + Vector3{0, 0, 4})->position().position;
            MakeCrate(at + Vector3{0, 0, -4});  // as near: the first found wins
        }
        if (c.blood) expected = MakePickUp(at + Vector3{4, 0, 0}, &GameEntity::isPropBlood)->position().position;
        if (c.prey) expected = MakeTank(++id, at + Vector3{-4, 0, 0}, false, 10, 1)->position().position;
        Think(tank);
        EXPECT_EQ(Action(tank), c.action) << c.name;
        EXPECT_EQ(TargetPoint(tank), expected) << c.name;
    }

    // Two threats of one value: the first found is the one fled from.
    const Vector3 at{-5000, 0, 0};
    GameEntity* tank = MakeTank(++id, at);
    GameEntity* first = MakeTank(++id, at + Vector3{3, 0, 0}, false, 100, 5);
    MakeTank(++id, at + Vector3{-3, 0, 0}, false, 100, 5);
    Think(tank);
    EXPECT_EQ(Action(tank), AIActionType::escape);
    EXPECT_EQ(tank->aIConfigure().escapeID, first->iD().ID);
}

// The lock comes on the first think at which the delay, falling by tick per think, is used up;
// losing every tank starts it over, even for the same tank. Walls and petrification stop it.
TEST_F(AIUpdateSystemTest, LockDelayCountsByTickAndResets) {
    GameEntity* tank = MakeTank(kMe, {0, 0, 0});
    GameEntity* other = MakeTank(kMe + 1, {5, 0, 0}, false);
    Brain(tank).delayedLockTime = 20;
    std::vector<float> left;
    for (int think = 1; think <= 5; ++think) {
        Think(tank);
        left.push_back(tank->aIConfigure().currentDelayedLockTime);
        EXPECT_EQ(tank->hasLockTarget(), think == 5) << "think " << think;
    }
    EXPECT_EQ(left, (std::vector<float>{20, 11, 2, -7, -7}));
    EXPECT_EQ(tank->lockTarget().now.Get(), other);
    EXPECT_EQ(tank->lockTarget().later.Get(), other);

    other->ReplacePosition({500, 0, 0});
    other->viewObject().viewObject->transform()->SetPosition({500, 0, 0});
    Think(tank);
    EXPECT_EQ(tank->aIConfigure().lockTargetID, -1);
    EXPECT_EQ(tank->aIConfigure().currentDelayedLockTime, 20);
    EXPECT_TRUE(tank->hasLockTarget());  // only the upkeep drops a lock
    tank->RemoveLockTarget();

    other->ReplacePosition({5, 0, 0});
    other->viewObject().viewObject->transform()->SetPosition({5, 0, 0});
    for (int think = 1; think <= 4; ++think) Think(tank);
    EXPECT_FALSE(tank->hasLockTarget());
    Think(tank);
    EXPECT_TRUE(tank->hasLockTarget());
}

TEST_F(AIUpdateSystemTest, WallsAndPetrificationKeepTheLockDelayFromStarting) {
    struct Case {
        const char* name;
        bool wall, through, petrified;
        bool starts;
    };
    const Case cases[] = {
        {"open", false, false, false, true},
        {"wall", true, false, false, false},
        {"wall, piercing shells", true, true, false, true},
        {"petrified", false, false, true, false},
    };
    int id = kMe;
    for (const Case& c : cases) {
        const Vector3 at{1000.0f * ++id, 0, 0};
        GameEntity* tank = MakeTank(id, at);
        GameEntity* other = MakeTank(++id, at + Vector3{6, 0, 0}, false);
        if (c.wall) Wall(at + Vector3{3, 1, 0}, {0.5f, 2, 4});
        tank->AddThrough(c.through);
        if (c.petrified) other->AddBattlePetrifaction(30);
        Think(tank);
        EXPECT_EQ(tank->aIConfigure().lockTargetID, c.starts ? other->iD().ID : -1) << c.name;
    }
}

// Once the escape delay is over, each think sets the point straight away from the threat.
TEST_F(AIUpdateSystemTest, EscapeDelayThenFleePoint) {
    GameEntity* tank = MakeTank(kMe, {0, 0, 0});
    MakeTank(kMe + 1, {2.5f, 0, 0}, false, 100, 5);
    Brain(tank).dEscapeTime = 10;
    Brain(tank).currentDEscapeTime = 10;
    Think(tank);  // a new threat: the delay starts
    Think(tank);  // 10 -> 1
    Think(tank);  // 1 -> -8
    EXPECT_EQ(TargetPoint(tank), (Vector3{0, 0, 0}));
    Think(tank);
    EXPECT_EQ(TargetPoint(tank), AIUpdateSystem::getEscapePosition({2.5f, 0, 0}, {0, 0, 0}));
    EXPECT_EQ(TargetPoint(tank), (Vector3{-5, 0, 0}));
}

TEST(AIUpdateSystemEscape, FleesFartherTheCloserTheThreat) {
    struct Case {
        float me;
        float expected;
    };
    // Threat at the origin, the tank on the x axis.
    const Case cases[] = {{0.5f, 3.0f}, {1.0f, 4.0f}, {1.5f, 6.0f},  {2.0f, 6.0f},
                          {2.5f, 7.5f}, {3.0f, 6.0f}, {-4.0f, -8.0f}};
    for (const Case& c : cases) {
        const Vector3 p = AIUpdateSystem::getEscapePosition({0, 0, 0}, {c.me, 0, 0});
        EXPECT_FLOAT_EQ(p.x, c.expected) << c.me;
        EXPECT_EQ(p.z, 0) << c.me;
    }
    EXPECT_EQ(AIUpdateSystem::getEscapePosition({1, 0, 1}, {1, 0, 1}), (Vector3{1, 0, 1}));
}

// The upkeep runs when the count is a multiple of 4 and drops a lock whose target died, went
// behind a wall, out of range or into a bush (or is gone); the range grows with the target's size.
TEST_F(AIUpdateSystemTest, UpkeepDropsBadLocksOnMultiplesOfFour) {
    enum Change { None, Dies, Walled, Far, FarButBig, Hides, Gone };
    struct Case {
        const char* name;
        Change change;
        bool kept;
    };
    const Case cases[] = {
        {"nothing changed", None, true},
        {"target died", Dies, false},
        {"behind a wall", Walled, false},
        {"out of the area", Far, false},
        {"big enough to stay", FarButBig, true},
        {"into a bush", Hides, false},
        {"destroyed", Gone, false},
    };
    int id = kMe;
    for (const Case& c : cases) {
        const Vector3 at{1000.0f * ++id, 0, 0};
        GameEntity* tank = MakeTank(id, at);
        GameEntity* other = MakeTank(++id, at + Vector3{5, 0, 0}, false);
        tank->AddLockTarget(other, other);
        switch (c.change) {
            case None:
                break;
            case Dies:
                other->ReplaceNoHealth(true);
                break;
            case Walled:
                Wall(at + Vector3{2.5f, 1, 0}, {0.5f, 2, 4});
                break;
            case Far:  // beyond area + 2 x scale = 12
                other->ReplacePosition(at + Vector3{13, 0, 0});
                break;
            case FarButBig:  // area + 2 x 1.5 = 13
                other->ReplacePosition(at + Vector3{13, 0, 0});
                other->ReplaceScale({1.5f, 1.5f, 1.5f});
                break;
            case Hides:
                other->ReplaceInGrass(7);
                break;
            case Gone:
                other->Destroy();
                break;
        }
        // Counts 6 -> 5 (no upkeep), then 5 -> 4 (upkeep).
        Brain(tank).currentTick = 6;
        brain->Execute();
        EXPECT_TRUE(tank->hasLockTarget()) << c.name;
        brain->Execute();
        EXPECT_EQ(tank->hasLockTarget(), c.kept) << c.name;
    }
}

TEST_F(AIUpdateSystemTest, UpkeepCallsOffAChaseThatRanTooFar) {
    GameEntity* tank = MakeTank(kMe, {0, 0, 0});
    tank->AddAIActionType(AIActionType::followAttack);
    for (float distance : {13.0f, 13.5f}) {
        tank->aITarget().targetT->SetPosition({distance, 0, 0});
        Brain(tank).currentTick = 1;  // 1 -> 0: the upkeep runs
        brain->Execute();
        const Vector3 expected = distance > 13 ? Vector3{0, 0, 0} : Vector3{distance, 0, 0};
        EXPECT_EQ(TargetPoint(tank), expected) << distance;
    }
}

// With a lock, the trigger alternates Down and Up on passes whose count is a multiple of 3. With
// moving off the count stands still, so a count of 3 toggles every pass and 4 never.
TEST_F(AIUpdateSystemTest, TriggerTogglesOnMultiplesOfThree) {
    GameEntity* other = MakeTank(kMe + 50, {5, 0, 0}, false);
    {
        GameEntity* tank = MakeTank(kMe, {0, 0, 0});
        tank->AddLockTarget(other, other);
        Brain(tank).currentTick = 9;
        std::string seen;
        for (int pass = 0; pass < 10; ++pass) {
            brain->Execute();
            const FirePutDownEnum fire = tank->firePutDown().putdown;
            seen += fire == FirePutDownEnum::Down ? 'D' : fire == FirePutDownEnum::Up ? 'U' : '-';
        }
        // counts 8 7 6 5 4 3 2 1 0 9
        EXPECT_EQ(seen, "--DDDUUUDU");
        tank->Destroy();
    }
    TestCtrl::instance->ai移动(false);
    for (int count : {3, 4}) {
        GameEntity* tank = MakeTank(kMe + count, {0, 0, 0});
        tank->AddLockTarget(other, other);
        Brain(tank).currentTick = count;
        std::string seen;
        for (int pass = 0; pass < 4; ++pass) {
            brain->Execute();
            const FirePutDownEnum fire = tank->firePutDown().putdown;
            seen += fire == FirePutDownEnum::Down ? 'D' : fire == FirePutDownEnum::Up ? 'U' : '-';
        }
        EXPECT_EQ(seen, count == 3 ? "DUDU" : "----") << count;
        EXPECT_EQ(tank->aIConfigure().currentTick, count);
        tank->Destroy();
    }
    // Nothing fires while firing is off.
    TestCtrl::instance->ai攻击(false);
    GameEntity* tank = MakeTank(kMe + 7, {0, 0, 0});
    tank->AddLockTarget(other, other);
    Brain(tank).currentTick = 3;
    brain->Execute();
    EXPECT_EQ(tank->firePutDown().putdown, FirePutDownEnum::none);
}

// A tower-defence piece fires at its own period and never thinks.
TEST_F(AIUpdateSystemTest, PiecesOnlyFireAtTheirPeriod) {
    GlobalPersistanceData::CurrentGameMode = GlobalPersistanceData::GameMode::TD;
    GameEntity* zombie = MakeTank(kMe + 50, {5, 0, 0}, false);
    GameEntity* piece = MakeTank(kMe, {0, 0, 0});
    piece->isAI(false);
    piece->isPiece(true);
    piece->AddAttackFrequency(2, 0);
    piece->AddLockTarget(zombie, zombie);
    std::string seen;
    for (int pass = 0; pass < 7; ++pass) {
        brain->Execute();
        seen += piece->firePutDown().putdown == FirePutDownEnum::Down ? 'D' : 'U';
    }
    EXPECT_EQ(seen, "DDDUUUD");
    EXPECT_EQ(piece->aIConfigure().lockTargetID, -1);
    EXPECT_EQ(piece->aIConfigure().currentTick, 0);
}

// The player's tank is never the brain's: no count, no upkeep, no trigger.
TEST_F(AIUpdateSystemTest, ThePlayersTankIsLeftAlone) {
    GameEntity* player = MakeTank(MyInfoData::ID, {0, 0, 0}, false);
    GameEntity* other = MakeTank(kMe, {30, 0, 0}, false);
    other->ReplaceNoHealth(true);
    player->AddLockTarget(other, other);
    for (int pass = 0; pass < 12; ++pass) brain->Execute();
    EXPECT_TRUE(player->hasLockTarget());
    EXPECT_EQ(player->firePutDown().putdown, FirePutDownEnum::none);
    EXPECT_FALSE(player->hasAIActionType());
}

// The props-and-zone steps are called where the brain decides; the zone only in the wilderness.
TEST_F(AIUpdateSystemTest, HooksRunAtTheirDecisions) {
    std::vector<std::string> calls;
    brain->hooks.aiUseSkillEscape = [&](GameEntity&) { calls.push_back("escape"); };
    brain->hooks.aiUseSkillFollow = [&](GameEntity&) { calls.push_back("follow"); };
    brain->hooks.aiUseSkillAttack = [&](GameEntity&) { calls.push_back("attack"); };
    brain->hooks.useHealthProp = [&](GameEntity&) { calls.push_back("health prop"); };
    brain->hooks.shield = [&](GameEntity&) { calls.push_back("shield"); };
    brain->hooks.setBattleAIStatus = [&](GameEntity&) { calls.push_back("status"); };
    brain->hooks.AIInBattle = [&](GameEntity&) { calls.push_back("zone"); };
    GameEntity* tank = MakeTank(kMe, {0, 0, 0}, true, 20);
    tank->AddHaveWhichPropType(PropsModleType::Health, true, BattlePropType::none);
    MakePickUp({0, 0, 3}, &GameEntity::isPropBlood);
    GameEntity* other = MakeTank(kMe + 1, {4, 0, 0}, false, 20);
    Think(tank);
    EXPECT_EQ(calls, (std::vector<std::string>{"health prop", "attack", "shield"}));

    calls.clear();
    GlobalPersistanceData::CurrentGameMode = GlobalPersistanceData::GameMode::MidLevel;
    other->ReplaceLevel(5);
    Think(tank);
    EXPECT_EQ(calls, (std::vector<std::string>{"health prop", "escape", "shield", "status", "zone"}));
}

}  // namespace
