// Shell creation: damage by kind from the shell tables, the shotgun's spread, one magazine shot
// per firing with its exemptions, the trigger and the aimed-fire request after the shot, and a
// tank without a muzzle that cannot fire.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <tuple>
#include <vector>

#include "game/battle/BattleFixture.h"
#include "game/battle/systems/CreatShellEntitySystem.h"
#include "game/battle/views/TankCtrl.h"
#include "game/data/ConfigRecords.h"
#include "game/data/MyAchievementData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"

namespace battle_test {
namespace {

using core::Vector3;

// Builds level 1 table rows, one CreatShellEntitySystem and hand-made tanks, then checks the shell
// entities that appear when a tank's fire flag goes up. The constructor writes known factors into
// the rows before the system is added, MakeTank supplies round numbers for them to multiply, and
// Fire raises the flag and runs the list once. Shells then reads the result back from the game
// context. Loops destroy their shells before the next case, since the checks look at the whole
// context and not at one tank's shots.
class CreatShellEntitySystemTest : public BattleTest {
protected:
    CreatShellEntitySystemTest() {
        // With the tank's attack of 10, A of 3 gives cannon damage 30, and R of 2 shows up as the
        // shell's range 2.
        for (ShellConfigure& row : tables->_ShellConfigure)
            if (row.level == "1") row.R = "2", row.A = "3";
        // Four different values keep the missile's two damages and two ranges apart: 10 x 5 = 50
        // and 10 x 6 = 60, with ranges 0.5 and 4. A mixed-up column fails the missile cases.
        for (MissileConfigure& row : tables->_MissileConfigure)
            if (row.level == "1") row.sR = "0.5", row.lR = "4", row.A = "5", row.B = "6";
        // Table edits come before UseTables; the pellet test, which changes the count later, calls
        // UseTables again after its edit.
        SetPellets(3);
        UseTables();
        list.Emplace<CreatShellEntitySystem>(Contexts::sharedInstance());
        // Makes the tank with ID 1 the local player, which the trigger test relies on.
        MyInfoData::ID = 1;
    }
    // The count covers the whole firing, the main shell included, so 3 means one main shell and
    // two pellets.
    void SetPellets(int count) {
        for (ShootGunConfigure& row : tables->_ShootGunConfigure)
            if (row.level == "1") row.R = "1.5", row.A = "7", row.count = std::to_string(count);
    }

    // A tank ready to fire, its view a bare object with a TankCtrl and a muzzle 2 units ahead.
    GameEntity* MakeTank(int id, ShellTypeEnum kind, bool withMuzzle = true) {
        GameEntity* tank = game().CreateEntity();
        tank->AddID(id);
        tank->AddName("t" + std::to_string(id));
        tank->isTank(true);
        // The tank stands at z 0 and its muzzle at z 2, so a shell started from the tank's own
        // position would be noticed.
        tank->AddPosition(Vector3(10, 0, 0));
        tank->AddAttack(10);
        tank->AddAttackRange(1);
        tank->AddShellSpeed(20);
        tank->AddShootRange(8);
        tank->AddCrit(5);
        tank->AddElastic(true);
        tank->AddThrough(false);
        tank->AddAttenuationCoefficient(0.5f);
        tank->AddBagCount(5);
        // Five shots loaded: a paid shot leaves 4, a free or refused one leaves 5.
        tank->AddCurrentBagCount(5);
        tank->AddTankCanFire(true);
        tank->AddFirePutDown(FirePutDownEnum::Down);
        core::GameObject* view = core::GameObject::Create("tank");
        auto* ctrl = view->AddComponent<TankCtrl>();
        // Without a muzzle the TankCtrl is still present but its ShellTransform stays unset, which
        // differs from a tank that has no view at all.
        if (withMuzzle) {
            core::GameObject* muzzle = core::GameObject::Create("muzzle", view->transform());
            muzzle->transform()->SetPosition(Vector3(10, 0, 2));
            ctrl->ShellTransform = core::Ref<core::Transform>(muzzle->transform());
        }
        tank->AddViewObject(core::Ref<core::GameObject>(view));
        tank->AddShellType(kind);
        return tank;
    }
    // The flag is not lowered here, so tests that fire in a loop make a fresh tank for each case.
    void Fire(GameEntity* tank) {
        tank->isFire(true);
        list.Execute();
    }
    // Copies the group into a vector, so callers can destroy the shells while they walk through
    // the result.
    std::vector<GameEntity*> Shells() {
        std::vector<GameEntity*> shells;
        for (GameEntity* e : game().GetGroup(GameMatcher::Shell()).GetEntities<GameEntity>()) shells.push_back(e);
        return shells;
    }

    ecs::Feature list{"list"};
};

// Damage is the tank's attack times the table factor, halved for a computer tank. With attack 10,
// a cannon gives 10 x 3 = 30. Kind none takes no factor and stays at 10, or 5 for the computer,
// yet still fires a cannon shell with the cannon's range 2.
TEST_F(CreatShellEntitySystemTest, DamageAndViewFollowTheKind) {
    struct Case {
        const char* what;
        ShellTypeEnum tankKind, shellKind;
        bool ai;
        float hurt, range;
        const char* asset;
        bool missile;
        // Compared only when missile is true; the cannon rows leave both at 0.
        float missileAttack, missileRange;
    };
    const Case cases[] = {
        {"cannon", ShellTypeEnum::PaoDan, ShellTypeEnum::PaoDan, false, 30, 2, "PaoDanShell", false, 0, 0},
        {"starting kind none", ShellTypeEnum::none, ShellTypeEnum::PaoDan, false, 10, 2, "PaoDanShell", false, 0, 0},
        {"none on a computer tank", ShellTypeEnum::none, ShellTypeEnum::PaoDan, true, 5, 2, "PaoDanShell", false, 0, 0},
        {"missile", ShellTypeEnum::DaoDan, ShellTypeEnum::DaoDan, false, 50, 0.5f, "DaoDanShell", true, 60, 4},
        {"computer missile: both values", ShellTypeEnum::DaoDan, ShellTypeEnum::DaoDan, true, 25, 0.5f, "DaoDanShell",
         true, 30, 4},
    };
    // Tanks of earlier cases stay alive, so the IDs count up to keep them distinct, and they start
    // clear of the player's ID 1.
    int id = 10;
    for (const Case& c : cases) {
        GameEntity* tank = MakeTank(id++, c.tankKind);
        if (c.ai) {
            tank->isAI(true);
            // The 0.5 is what the expected numbers depend on: it turns the missile's 50 into 25
            // and its 60 into 30.
            tank->AddAIConfigure(0, 0, "1", 0, 0, 0, 0, 0, false, false, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0.5f, 0, 0);
        }
        Fire(tank);
        // An assert and not an expect, because front() on an empty vector is undefined.
        ASSERT_EQ(Shells().size(), 1u) << c.what;
        GameEntity* shell = Shells().front();
        EXPECT_EQ(shell->shellType().shelltype, c.shellKind) << c.what;
        EXPECT_FLOAT_EQ(shell->hurtValue().hurtValue, c.hurt) << c.what;
        EXPECT_FLOAT_EQ(shell->attackRange().attackRange, c.range) << c.what;
        EXPECT_EQ(shell->viewAsset().assetName, c.asset) << c.what;
        EXPECT_EQ(shell->hasDaoDanAttack(), c.missile) << c.what;
        if (c.missile) {
            EXPECT_FLOAT_EQ(shell->daoDanAttack().value, c.missileAttack) << c.what;
            EXPECT_FLOAT_EQ(shell->daoDan_AttackRangeComponet().value, c.missileRange) << c.what;
            EXPECT_TRUE(shell->hasShell_DaoDanLevel()) << c.what;
        } else {
            EXPECT_TRUE(shell->hasShell_PaoDanLevel()) << c.what;
        }
        EXPECT_TRUE(shell->isPooled()) << c.what;
        // The shell has to go before the next case, or the size check of 1 would count it as well.
        // The list then runs once more with the flag lowered.
        shell->Destroy();
        tank->isFire(false);
        list.Execute();
    }
}

// The shell starts at the muzzle and its aim point lies one shoot range straight ahead of it: z 2
// + 8 = 10.
TEST_F(CreatShellEntitySystemTest, AShellCarriesTheTanksFlightDataAndAimsOneShootRangeAhead) {
    GameEntity* tank = MakeTank(1, ShellTypeEnum::PaoDan);
    Fire(tank);
    ASSERT_EQ(Shells().size(), 1u);
    GameEntity* shell = Shells().front();
    EXPECT_EQ(shell->iD().ID, 1);
    EXPECT_EQ(shell->name().name, "t1");
    EXPECT_EQ(shell->position().position, Vector3(10, 0, 2));
    EXPECT_EQ(shell->targetPos().startPos, Vector3(10, 0, 2));
    EXPECT_NEAR(shell->targetPos().targetPos.z, 10, 1e-4);
    EXPECT_FLOAT_EQ(shell->currentSpeed().currentSpeed, 20);
    EXPECT_FLOAT_EQ(shell->shootRange().shootRange, 8);
    // The flight limit is the shoot range of 8 counted from the muzzle; from the tank's own
    // position to the aim point it would be 10.
    EXPECT_FLOAT_EQ(shell->shellMaxDist().dist, 8);
    EXPECT_FLOAT_EQ(shell->crit().crit, 5);
    EXPECT_TRUE(shell->elastic().elastic);
    EXPECT_FALSE(shell->through().through);
    EXPECT_FALSE(shell->isTankLock());
}

// A count of 9 is the main shell plus two full rings: yaw -8 and +8, pitch -8 and +8, then the
// same at 16 degrees. A count of 5 fills the first ring and 3 stops after its yaw pair. Damage is
// not divided among the pellets: each one has 10 x 7 = 70.
TEST_F(CreatShellEntitySystemTest, PelletsSpreadInRingsOfFourAroundTheMainShell) {
    struct Case {
        int count;
        std::vector<Vector3> offsets;  ///< (pitch, yaw, 0) of each pellet
    };
    // Each list holds count - 1 offsets, since the main shell flies without one. A count of 1 is
    // therefore a shotgun firing with no pellets.
    const Case cases[] = {
        {1, {}},
        {3, {{0, -8, 0}, {0, 8, 0}}},
        {5, {{0, -8, 0}, {0, 8, 0}, {-8, 0, 0}, {8, 0, 0}}},
        {9, {{0, -8, 0}, {0, 8, 0}, {-8, 0, 0}, {8, 0, 0}, {0, -16, 0}, {0, 16, 0}, {-16, 0, 0}, {16, 0, 0}}},
    };
    for (const Case& c : cases) {
        SetPellets(c.count);
        UseTables();
        GameEntity* tank = MakeTank(c.count, ShellTypeEnum::SanDan);
        Fire(tank);
        const std::vector<GameEntity*> shells = Shells();
        ASSERT_EQ(shells.size(), static_cast<size_t>(c.count)) << c.count;
        EXPECT_EQ(tank->currentBagCount().value, 4) << c.count << ": one magazine shot per firing";
        int effects = 0;
        for (GameEntity* s : shells) {
            effects += s->isIsPlayEffect() ? 1 : 0;
            EXPECT_FLOAT_EQ(s->hurtValue().hurtValue, 70) << c.count;
            EXPECT_FLOAT_EQ(s->attackRange().attackRange, 1.5f) << c.count;
            EXPECT_EQ(s->viewAsset().assetName, "SanDanShell");
            EXPECT_NEAR(s->targetPos().targetPos.z, 10, 1e-4) << "pellets aim where the main shell does";
        }
        // At most two shells of a firing carry the effect flag, and a lone main shell does not:
        // counts 1, 3, 5 and 9 give 0, 2, 2 and 2.
        EXPECT_EQ(effects, std::min(c.count - 1, 2)) << c.count;
        // Pellets in creation order after the main shell, checked by their forward directions.
        std::vector<Vector3> forwards;
        for (GameEntity* s : shells) forwards.push_back(s->rotation().rotation * Vector3::Forward());
        // Both lists are sorted by the same x, y, z order, so the comparison does not depend on
        // the order in which the group returns its entities.
        std::sort(forwards.begin(), forwards.end(),
                  [](Vector3 a, Vector3 b) { return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z); });
        // The main shell contributes the plain forward direction. With it the expected list is as
        // long as count, so the index loop below stays inside both vectors.
        std::vector<Vector3> expected{Vector3::Forward()};
        for (Vector3 o : c.offsets) expected.push_back(core::Quaternion::Euler(o) * Vector3::Forward());
        std::sort(expected.begin(), expected.end(),
                  [](Vector3 a, Vector3 b) { return std::tie(a.x, a.y, a.z) < std::tie(b.x, b.y, b.z); });
        for (size_t i = 0; i < expected.size(); ++i) {
            EXPECT_NEAR(forwards[i].x, expected[i].x, 1e-4) << c.count << " #" << i;
            EXPECT_NEAR(forwards[i].y, expected[i].y, 1e-4) << c.count << " #" << i;
            EXPECT_NEAR(forwards[i].z, expected[i].z, 1e-4) << c.count << " #" << i;
        }
        for (GameEntity* s : shells) s->Destroy();
        tank->Destroy();
    }
}

// The offset is added to the base angles, which a base yaw of 90 makes visible. Index / 4 gives
// the ring and index % 4 the side: index 5 lies in the second ring, so 16 degrees, on the plus yaw
// side, giving 90 + 16 = 106.
TEST_F(CreatShellEntitySystemTest, PelletEulerOffsetsByIndex) {
    const Vector3 base(0, 90, 0);
    const Vector3 expected[] = {{0, 82, 0}, {0, 98, 0},  {-8, 90, 0},  {8, 90, 0},
                                {0, 74, 0}, {0, 106, 0}, {-16, 90, 0}, {16, 90, 0}};
    for (int i = 0; i < 8; ++i) EXPECT_EQ(CreatShellEntitySystem::PelletEuler(base, i), expected[i]) << i;
}

TEST_F(CreatShellEntitySystemTest, OneMagazineShotPerFiringExceptRapidFireAndTheChargedShot) {
    struct Case {
        const char* what;
        bool rapidFire, charged;
        int left;
    };
    const Case cases[] = {
        {"plain shot", false, false, 4},
        {"rapid fire on", true, false, 5},
        {"charged shot", false, true, 5},
    };
    int id = 20;
    for (const Case& c : cases) {
        GameEntity* tank = MakeTank(id++, ShellTypeEnum::PaoDan);
        // Every case has this component and only its first value, the switch, differs. The plain
        // case thus shows that the component alone, switched off, does not make a shot free.
        tank->AddMoreAttackPropSkill(c.rapidFire, 0, 0);
        if (c.charged) {
            tank->AddSkillType(SkillTypeEnum::xuliFire);
            tank->AddxuliFireShell(3, 1);
        }
        Fire(tank);
        EXPECT_EQ(tank->currentBagCount().value, c.left) << c.what;
        if (c.charged) {
            ASSERT_FALSE(Shells().empty());
            EXPECT_TRUE(Shells().front()->hasxuliFireShell()) << "the shell carries the charge";
        }
        for (GameEntity* s : Shells()) s->Destroy();
    }
}

// Two tanks with the same aimed request fire in one run, so the player's handling can be set
// against another tank's. The second one differs from the player by its ID; isAI is not set on it.
TEST_F(CreatShellEntitySystemTest, AfterTheShotTheTriggerIsUpAndThePlayersAimedRequestIsCleared) {
    GameEntity* player = MakeTank(1, ShellTypeEnum::PaoDan);
    player->AddLockFire(true, Vector3(3, 0, 3));
    GameEntity* computer = MakeTank(2, ShellTypeEnum::PaoDan);
    computer->AddLockFire(true, Vector3(3, 0, 3));
    computer->ReplaceFirePutDown(FirePutDownEnum::none);
    // The counter sits in a shared instance and may already hold earlier shots, so its value is
    // read first. Two shells are fired but it grows by 1, because only the player's shot counts.
    const int before = MyAchievementData::Instance().MyShootShellCount().Value();
    player->isFire(true);
    computer->isFire(true);
    list.Execute();
    EXPECT_EQ(player->firePutDown().putdown, FirePutDownEnum::Up);
    EXPECT_FALSE(player->lockFire().fire);
    EXPECT_EQ(player->lockFire().position, Vector3::Zero());
    EXPECT_EQ(computer->firePutDown().putdown, FirePutDownEnum::none) << "only Down turns Up";
    EXPECT_TRUE(computer->lockFire().fire) << "only the player's request is cleared";
    EXPECT_EQ(MyAchievementData::Instance().MyShootShellCount().Value(), before + 1);
}

// A lock sends the shell to the target's position instead of straight ahead. When the target has
// no position the shot is still made: it falls back to z 2 + 8 = 10 and the shell carries no lock
// flag, although the tank's own flag is up.
TEST_F(CreatShellEntitySystemTest, ALockedShotAimsAtItsTargetUnlessTheTargetHasNoPosition) {
    GameEntity* target = game().CreateEntity();
    target->AddPosition(Vector3(-5, 0, 7));
    GameEntity* nowhere = game().CreateEntity();
    for (GameEntity* t : {target, nowhere}) {
        GameEntity* tank = MakeTank(t == target ? 1 : 2, ShellTypeEnum::PaoDan);
        tank->isTankLock(true);
        tank->AddLockTarget(t, nullptr);
        // This one distance ends up in two components of a locked shell, tankLockDist and
        // tankLockArea.
        tank->AddTankLockDist(6);
        Fire(tank);
        ASSERT_EQ(Shells().size(), 1u);
        GameEntity* shell = Shells().front();
        if (t == target) {
            EXPECT_TRUE(shell->isTankLock());
            EXPECT_FLOAT_EQ(shell->tankLockDist().dist, 6);
            EXPECT_FLOAT_EQ(shell->tankLockArea().value, 6);
            EXPECT_EQ(shell->targetPos().targetPos, Vector3(-5, 0, 7));
        } else {
            EXPECT_FALSE(shell->isTankLock());
            EXPECT_NEAR(shell->targetPos().targetPos.z, 10, 1e-4);
        }
        shell->Destroy();
    }
}

// Two ways of lacking a muzzle are tried: blind has a view with ShellTransform unset, bare has no
// view object. The third tank must fire in the same run, so skipping one tank must not end the
// work for the rest.
TEST_F(CreatShellEntitySystemTest, ATankWithoutAMuzzleIsSkippedAndTheOthersFire) {
    GameEntity* blind = MakeTank(3, ShellTypeEnum::SanDan, /*withMuzzle=*/false);
    GameEntity* bare = MakeTank(4, ShellTypeEnum::PaoDan);
    bare->RemoveViewObject();
    GameEntity* good = MakeTank(5, ShellTypeEnum::PaoDan);
    for (GameEntity* t : {blind, bare, good}) t->isFire(true);
    // Counted once all three tanks exist, so the expected growth of 1 is the good tank's shell. An
    // entity created ahead of the muzzle check would show here even without a shell flag.
    const int entities = game().Count();
    list.Execute();
    ASSERT_EQ(Shells().size(), 1u);
    EXPECT_EQ(Shells().front()->iD().ID, 5);
    EXPECT_EQ(game().Count(), entities + 1) << "no half-built shell entity";
    // A skipped tank pays nothing and its trigger stays Down.
    EXPECT_EQ(blind->currentBagCount().value, 5);
    EXPECT_EQ(blind->firePutDown().putdown, FirePutDownEnum::Down);
    EXPECT_EQ(good->currentBagCount().value, 4);
}

}  // namespace
}  // namespace battle_test
