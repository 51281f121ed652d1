// Zombie health and death: the queue capped at Health with no floor, the death pass (sound, Dead,
// NoHealth, the wave counter), the coins a death drops, and a tower's death turning its lane.
#include <gtest/gtest.h>

#include "ZombieFixture.h"
#include "game/battle/systems/HealthSystem.h"
#include "game/ecs/PendingHealth.h"
#include "game/modes/idletd/systems/TankBaseHealthSystem.h"
#include "game/modes/idletd/systems/ZombieAnimatorSystem.h"
#include "game/modes/idletd/systems/ZombieHealthSystem.h"

namespace idletd_test {
namespace {

// Tests how zombies and the base lose health and what a death sets off. Tests queue changes with
// QueueUpdateHealth and call Execute once: the queue is applied to the current health, a zombie at
// zero or below goes through its death, and the animation state follows. A death lowers the shared
// wave counter, frees the ring place and makes coins from the drop row. The death of a tower is
// tested apart, with its own system list.
class ZombieHealthSystemTest : public ZombieTest {
protected:
    ZombieHealthSystemTest() {
        // The system that applies queued changes is added before the one that handles deaths, so a
        // hit and the death it causes fall into one pass.
        list.Emplace<ZombieUpdateHealthSystem>(Contexts::sharedInstance());
        list.Emplace<ZombieHealthSystem>(Contexts::sharedInstance());
        list.Emplace<ZombieAnimatorSystem>(Contexts::sharedInstance());
        list.Emplace<UpdateTankBaseHealthSystem>(Contexts::sharedInstance());
    }
    // Leaves a single row in the drop table, so a zombie finds a drop only if its pool id equals
    // this id. UseTables has to follow, to put the changed table into use.
    void SetDropRow(const std::string& id, const std::string& dropId, const std::string& count) {
        tables->_zombieDropPoolConfigs.clear();
        ZombieDropPoolConfig row;
        row.id = id;
        row.dropId = dropId;
        row.dropCount = count;
        row.modelName = "TestCoin";
        tables->_zombieDropPoolConfigs.push_back(row);
        UseTables();
    }
    std::vector<float> Coins() {
        std::vector<float> worth;
        // Coins already marked for destruction are left out, so the list holds the worth of the
        // live ones.
        for (GameEntity* c : game().GetGroup(GameMatcher::Coin()).GetEntities<GameEntity>())
            if (!c->isDestroy()) worth.push_back(c->dropCount().dropCount);
        return worth;
    }
    ecs::Feature list{"td"};
};

TEST_F(ZombieHealthSystemTest, QueuedChangesAreCappedAtHealthWithNoFloor) {
    struct Case {
        const char* what;
        float current;
        std::vector<float> changes;
        float want;
    };
    // Traced: 50 + 80 = 130 is cut to 100; 50 - 10 - 15 = 25; 20 - 500 stays at -480; 10 - 30 +
    // 200 = 180 is cut to 100.
    const Case cases[] = {
        {"a heal past the top stops at Health", 50, {80}, 100},
        {"damage in order", 50, {-10, -15}, 25},
        {"far below zero stays below zero", 20, {-500}, -480},
        {"a heal after a deep hit", 10, {-30, 200}, 100},
    };
    int id = 100;
    for (const Case& c : cases) {
        GameEntity* zombie = Zombie(++id, 1, {0, 0, 0}, 0, 100, 99);
        zombie->ReplaceCurrentHealth(c.current);
        GameEntity* base = Base(100);
        base->ReplaceCurrentHealth(c.current);
        for (float d : c.changes) {
            QueueUpdateHealth(*zombie, d, UpdateHealthType::attackByOther);
            QueueUpdateHealth(*base, d, UpdateHealthType::attackByOther);
        }
        list.Execute();
        EXPECT_FLOAT_EQ(zombie->currentHealth().currentHealth, c.want) << c.what;
        // The queue must be emptied once it is applied, or the next pass would apply the same
        // changes again.
        EXPECT_TRUE(zombie->updateHealth().updateHealthList->empty()) << c.what;
        EXPECT_FLOAT_EQ(base->currentHealth().currentHealth, c.want) << "base: " << c.what;
        zombie->Destroy();
        base->Destroy();
    }
}

TEST_F(ZombieHealthSystemTest, TheDeathPassPlaysTheSoundShowsDeadAndLowersTheCount) {
    SetDropRow("1", "1", "5");
    GameEntity* counter = Counter(2);
    GameEntity* dying = Zombie(101, 1, {1, 0, 2});
    GameEntity* other = Zombie(102, 1, {0, 0, 0});
    // A hit of 60 on 60 health leaves 0, which already counts as death. The second zombie is taken
    // to -1 below, with the same result.
    QueueUpdateHealth(*dying, -60, UpdateHealthType::attackByOther);
    list.Execute();
    EXPECT_TRUE(AudioController::Instance().AudioDictionary.contains("Zombiedeath"));
    EXPECT_EQ(dying->zombieAnimState().animState, ZombieAnimState::Dead);
    EXPECT_TRUE(dying->noHealth().noHealth);  // in the same pass
    EXPECT_FALSE(dying->isDestroy());         // the death animation ends it
    EXPECT_EQ(counter->zombieCount().zombieCount, 1);
    EXPECT_FALSE(counter->isCanSpawn());
    EXPECT_FALSE(other->noHealth().noHealth);

    // More damage on the body changes nothing more.
    QueueUpdateHealth(*dying, -10, UpdateHealthType::attackByOther);
    list.Execute();
    EXPECT_EQ(counter->zombieCount().zombieCount, 1);

    QueueUpdateHealth(*other, -61, UpdateHealthType::attackByOther);
    list.Execute();
    EXPECT_EQ(counter->zombieCount().zombieCount, 0);
    EXPECT_TRUE(counter->isCanSpawn());  // the wave is over

    // The test view has no animator, so the end of the death animation is called by hand.
    CtrlOf(dying)->OnDead();
    EXPECT_TRUE(dying->isDestroy());
}

TEST_F(ZombieHealthSystemTest, ADeathFreesTheZombiesRingPlace) {
    SetDropRow("1", "1", "5");
    Box(1, {0, 0, 0});
    // The ring maps a place to a zombie id. A death takes out the dead zombie's entry alone; 102
    // keeps place 1 and does not move down to 0.
    RingOf(1)[0] = 101;
    RingOf(1)[1] = 102;
    GameEntity* dying = Zombie(101, 1, {0, 0, 0});
    QueueUpdateHealth(*dying, -100, UpdateHealthType::attackByOther);
    list.Execute();
    EXPECT_EQ(RingOf(1), (std::map<int, int>{{1, 102}}));
}

TEST_F(ZombieHealthSystemTest, CoinsComeInFifteensWithTheRestLast) {
    struct Case {
        const char* what;
        std::string dropId, count;
        int coef;
        std::vector<float> want;
    };
    // The count is multiplied by the boost before it is split: 10 * 2 = 20 gives 15 and 5. A total
    // of 15 leaves no rest, so no coin worth 0 follows.
    const std::vector<Case> cases = {
        {"40 coins", "1", "40", 1, {15, 15, 10}},
        {"15 coins: one coin", "1", "15", 1, {15}},
        {"10 coins with the double-coin boost", "1", "10", 2, {15, 5}},
        {"0 coins: none", "1", "0", 1, {}},
        {"a kind other than coins drops nothing", "2", "40", 1, {}},
        {"an unreadable count drops nothing", "1", "lots", 1, {}},
    };
    int id = 100;
    for (const Case& c : cases) {
        SetDropRow("1", c.dropId, c.count);
        GlobalPersistanceData::idleTDDropCoinCoef = c.coef;
        GameEntity* zombie = Zombie(++id, 1, {3, 0, 4});
        QueueUpdateHealth(*zombie, -100, UpdateHealthType::attackByOther);
        list.Execute();
        EXPECT_EQ(Coins(), c.want) << c.what;
        for (GameEntity* coin : game().GetGroup(GameMatcher::Coin()).GetEntities<GameEntity>()) {
            // Coins appear one unit above the zombie, which stood at (3, 0, 4).
            EXPECT_EQ(coin->position().position, Vector3(3, 1, 4)) << c.what;
            EXPECT_EQ(coin->viewAsset().assetName, "TestCoin") << c.what;
            EXPECT_TRUE(coin->canRotate().canRotate) << c.what;
            EXPECT_EQ(coin->rotateSpeed().rotateSpeed, 30) << c.what;
            // Removed by hand, because Coins() reads all coins in the world and the next case
            // expects its own only.
            coin->Destroy();
        }
    }
}

TEST_F(ZombieHealthSystemTest, AZombieWithoutADropRowDropsNothing) {
    SetDropRow("1", "1", "40");
    // The zombie's pool is 7 while the table has row 1. The missing row stops the coins but not
    // the rest of the death.
    GameEntity* zombie = Zombie(101, 1, {0, 0, 0}, 0, 60, 7);
    QueueUpdateHealth(*zombie, -100, UpdateHealthType::attackByOther);
    list.Execute();
    EXPECT_TRUE(Coins().empty());
    EXPECT_TRUE(zombie->noHealth().noHealth);
}

class TowerDeathTest : public ZombieTest {
protected:
    // HealthSystem runs alone here, so the zombies' new states come from the tower's death and not
    // from their own move systems.
    TowerDeathTest() { list.Emplace<HealthSystem>(Contexts::sharedInstance()); }
    ecs::Feature list{"td"};
};

TEST_F(TowerDeathTest, ATowersDeathSendsItsLaneToTheBaseAndTheTowerGoesASecondLater) {
    GameEntity* tower = Tower(3001, 2, {0, 0, 0});
    tower->AddViewObject(core::Ref<core::GameObject>(core::GameObject::Create("tower")));
    GameEntity* waiting = Zombie(101, 2, {-20, 0, 0});
    GameEntity* attacking = Zombie(102, 2, {-1.5f, 0, 0});
    attacking->ReplaceZombieState(ZombieState::AttackTank);
    // Arrival is set to false to make the reset visible: a zombie sent to the base must count as
    // arrived, as one that is ready for a new target.
    attacking->ReplaceIsArrive(false);
    GameEntity* otherLane = Zombie(103, 3, {-1.5f, 0, 5});
    otherLane->ReplaceZombieState(ZombieState::AttackTank);
    // A dead zombie in the same lane keeps its state, since its body must not set off for the
    // base.
    GameEntity* dead = Zombie(104, 2, {-1.5f, 0, 1});
    dead->ReplaceCurrentHealth(0);
    dead->ReplaceZombieState(ZombieState::AttackTank);

    tower->ReplaceCurrentHealth(0);
    list.Execute();
    EXPECT_TRUE(tower->noHealth().noHealth);
    for (GameEntity* z : {waiting, attacking}) {
        EXPECT_EQ(z->zombieState().zombieState, ZombieState::CloseToBase) << z->iD().ID;
        EXPECT_TRUE(z->isArrive().isArrive) << z->iD().ID;
    }
    EXPECT_EQ(otherLane->zombieState().zombieState, ZombieState::AttackTank);
    EXPECT_EQ(dead->zombieState().zombieState, ZombieState::AttackTank);
    // The tower is marked dead in the pass itself, but its entity stays for about a second: still
    // there after 0.9 s, marked for destruction by 1.1 s.
    Seconds(0.9f);
    EXPECT_FALSE(tower->isDestroy());
    Seconds(0.2f);
    EXPECT_TRUE(tower->isDestroy());
}

}  // namespace
}  // namespace idletd_test
