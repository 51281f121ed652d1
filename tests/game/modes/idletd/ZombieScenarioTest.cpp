// Zombies under the real runner on a real navigation mesh: they wait, walk their lane, surround
// and attack the tower until it falls, go on to the base and attack it, and die under fire,
// dropping coins that fly to the counter and are credited to the player.
#include <gtest/gtest.h>

#include "ZombieFixture.h"
#include "game/battle/systems/GameCtrl.h"
#include "game/ecs/PendingHealth.h"
#include "game/frame/GameEvent.h"
#include "game/modes/idletd/DropItemPanel.h"
#include "platform/core/Template.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"

namespace idletd_test {
namespace {

class ZombieScenarioTest : public ZombieTest {
protected:
    ZombieScenarioTest() {
        core::GameObject* ground = core::GameObject::Create("Ground");
        ground->transform()->SetPosition({0, -0.5f, 0});
        auto* box = ground->AddComponent<physics::BoxCollider>();
        box->SetSize({60, 1, 60});
        ground->AddComponent<nav::NavMeshSurface>();
        RandomPosition::SetDownCast([](Vector3, float, float) { return std::optional<float>(0.0f); });
    }
    // A zombie as the wave makes it, its view to come from the pool.
    GameEntity* Spawned(int id, Vector3 at, int queue) {
        GameEntity* z = game().CreateEntity();
        z->isZombie(true);
        z->AddID(id);
        z->AddName("Zombie");
        z->AddNoHealth(false);
        z->AddChannelId(1);
        z->AddQueueIdx(queue);
        z->AddPosition(at);
        z->AddViewAsset("Zombie_1");
        z->AddScale({1, 1, 1});
        z->AddRotation(core::Quaternion::Identity());
        z->AddHealth(60);
        z->AddCurrentHealth(60);
        z->AddMoveSpeed(4);
        z->AddAttack(5);
        z->AddHurtValue(5);
        z->AddAttackRange(1.5f);
        z->AddDropPoolId(3);  // 25 coins: 15 and 10
        z->AddZombieState(ZombieState::None);
        z->AddZombieAnimState(ZombieAnimState::Idle);
        z->AddIsArrive(true);
        z->AddRender(true);
        z->isCanMove(true);
        z->isPooled(true);
        return z;
    }
    physics::World world;
};

TEST_F(ZombieScenarioTest, ZombiesWalkAttackAndDieDroppingCoinsThatFlyToTheCounter) {
    GlobalPersistanceData::Instance().MyCoin.SetValue(100);
    std::string error;
    auto panelAsset = core::TemplateAsset::Load("UIPrefab/DropItemPanel", error);
    ASSERT_TRUE(panelAsset) << error;
    DropItemPanel* panel = core::Instantiate(*panelAsset)->GetComponent<DropItemPanel>();
    GameCtrl::init();
    SpawnPoint(1, 0, {-12, 0, 0});
    Box(1, {0, 0, 0});
    GameEntity* tower = Tower(3001, 1, {0, 0, 0}, 20);
    GameEntity* base = Base(1000);
    base->ReplacePosition({8, 0, 0});
    GameEntity* counter = Counter(2);
    GameEntity* a = Spawned(101, {-12, 0, 0}, 0);
    GameEntity* b = Spawned(102, {-12, 0, 1}, 1);
    const ecs::EntityHandle<GameEntity> towerHandle(tower), aHandle(a), bHandle(b);

    a->ReplaceScale({1.2f, 1.2f, 1.2f});
    Frames(2);
    ASSERT_TRUE(a->hasViewObject());
    EXPECT_TRUE(P().IsSpawned(a->viewObject().viewObject.Get()));
    EXPECT_EQ(ViewOf(a)->localScale(), Vector3(1.2f, 1.2f, 1.2f));
    ASSERT_TRUE(a->hasNavAgent() && a->navAgent().navAgent.Get());
    EXPECT_EQ(a->navAgent().navAgent.Get()->speed, 4.0f);
    ASSERT_TRUE(a->hasAnimator() && a->animator().animator.Get());
    EXPECT_TRUE(a->animator().animator.Get()->GetBool("idle"));
    EXPECT_EQ(CtrlOf(a)->id, 101);
    EXPECT_EQ(a->zombieState().zombieState, ZombieState::None);
    Seconds(3.5f);  // a leaves at 2 s, b at 3 s
    EXPECT_EQ(b->zombieState().zombieState, ZombieState::CloseToTank);
    EXPECT_GT(ViewOf(a)->position().x, -11.0f) << "a walks its lane";

    // They reach the tower's ring and hit it until it falls; then they go on to the base.
    bool sawAttack = false;
    bool towerFell = false;
    for (int i = 0; i < 30 * 20 && !towerFell; ++i) {
        Frames(1);
        sawAttack = sawAttack || a->zombieState().zombieState == ZombieState::AttackTank;
        GameEntity* t = towerHandle.Get();
        towerFell = t == nullptr || (t->noHealth().noHealth && t->currentHealth().currentHealth <= 0);
    }
    EXPECT_TRUE(sawAttack);
    ASSERT_TRUE(towerFell);
    for (int i = 0; i < 30 * 10 && base->currentHealth().currentHealth >= 1000; ++i) Frames(1);
    EXPECT_LT(base->currentHealth().currentHealth, 1000.0f) << "the base is attacked";
    EXPECT_EQ(a->zombieState().zombieState, ZombieState::AttackBase);

    // Under fire: both die and lie down, the wave counter ends the wave, their coins jump out.
    QueueUpdateHealth(*a, -100, UpdateHealthType::attackByOther);
    QueueUpdateHealth(*b, -100, UpdateHealthType::attackByOther);
    Frames(2);
    EXPECT_TRUE(a->noHealth().noHealth);
    EXPECT_EQ(counter->zombieCount().zombieCount, 0);
    EXPECT_TRUE(counter->isCanSpawn());
    EXPECT_EQ(game().GetGroup(GameMatcher::Coin()).Count(), 4);
    Seconds(1.5f);  // the death animations end and the bodies go back to the pool
    EXPECT_EQ(aHandle.Get(), nullptr);
    EXPECT_EQ(bHandle.Get(), nullptr);
    EXPECT_EQ(towerHandle.Get(), nullptr);  // a second after its fall

    ASSERT_NE(panel, nullptr);
    panel->flyTargetPos = {0, 0, 10};
    GameEvent::doFlyCoin.Raise();
    Seconds(2.5f);
    EXPECT_EQ(game().GetGroup(GameMatcher::Coin()).Count(), 0);
    EXPECT_EQ(GlobalPersistanceData::Instance().MyCoin.Value(), 150);
}

}  // namespace
}  // namespace idletd_test
