// The damage queue: which damage events count and what they write, thorns scaling and reflecting
// in the same pass, the queue applied in order with the cap and no floor, and a zombie's attack
// handed over as a damage event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/systems/UpdateHealthSystem.h"
#include "game/battle/systems/ZombieFake.h"
#include "game/ecs/GameEcs.h"
#include "game/ecs/PendingHealth.h"

namespace {

// Follows damage from an event to a changed current health through three systems run in order. The
// first turns damage events into items on the victim's list, the second scales those items for a
// victim with thorns and queues the reflected part on the attacker, and the third applies each
// tank's list and empties it. Tests enter the path either with a blast and an event or by queueing
// items directly. Each test owns its Contexts, so no entities carry over between tests.
constexpr int kShooter = 1;

class DamageQueueTest : public ::testing::Test {
protected:
    // The thorns system has to stand between the other two. Earlier it would find no items from
    // this pass; later the full hit would already be applied and the reflection would wait for the
    // next pass.
    DamageQueueTest() {
        list.Emplace<UpdateHealthSystem>(contexts);         // 63
        list.Emplace<BramblesPropSkillSystem>(contexts);    // 86
        list.Emplace<UpdateCurrentHealthSystem>(contexts);  // 87
    }
    GameContext& game() { return contexts.game(); }

    GameEntity* MakeTank(int id, float health = 100) {
        GameEntity* tank = game().CreateEntity();
        tank->isTank(true);
        tank->AddID(id);
        tank->AddName("tank " + std::to_string(id));
        // The maximum is 100 whatever current health is passed, so a test can start a tank hurt,
        // dead or below zero.
        tank->AddHealth(100);
        tank->AddCurrentHealth(health);
        tank->AddOutputCount(0);
        return tank;
    }
    // A blast of the shooter as the hit test leaves it: ID, Name and HurtValue.
    GameEntity* MakeBlast(int id = kShooter) {
        // The attacker in an event is this blast, not the tank. Its ID leads back to the tank that
        // gets the credit, and its name is the one written to HurtByWho.
        GameEntity* hit = game().CreateEntity();
        hit->AddID(id);
        hit->AddName("me");
        // The amount doesn't set the damage, which comes from the event: 40 there means 40 lost,
        // not 1. The component only has to be present.
        hit->AddHurtValue(1);
        hit->isHit(true);
        return hit;
    }
    GameEntity* Event(GameEntity* attacker, GameEntity* victim, float hurt) {
        GameEntity* e = game().CreateEntity();
        e->AddHitCollider(attacker, victim, hurt);
        return e;
    }
    // Gives a copy, and an empty one for a missing component, a null list or an empty list alike.
    // Tests that need to tell these apart ask hasUpdateHealth themselves.
    static std::vector<UpdateHealthObject> Queue(const GameEntity& e) {
        if (!e.hasUpdateHealth() || !e.updateHealth().updateHealthList) return {};
        return *e.updateHealth().updateHealthList;
    }
    void Pass() {
        list.Execute();
        list.Cleanup();
    }

    // Declared before the list, so it is destroyed after the systems that were built on it.
    Contexts contexts;
    ecs::Feature list{"damage"};
};

TEST_F(DamageQueueTest, ADamageEventCountsOnlyAgainstALivingVulnerableOtherVictim) {
    // Each value changes one thing against the plain hit, so a case that fails names its own
    // cause.
    enum Change { None, DamDownHalf, Invincible, Dead, NoCurrentHealth, NoHurtValue, SameId, AttackerGone };
    struct Case {
        const char* name;
        Change change;
        float queued;  ///< the victim's item; 0 for none
    };
    const Case cases[] = {
        {"plain", None, -40},
        {"damage-down", DamDownHalf, -20},
        {"invincible", Invincible, 0},
        {"dead", Dead, 0},
        {"no current health", NoCurrentHealth, 0},
        {"attacker without HurtValue", NoHurtValue, 0},
        {"the attacker's own ID", SameId, 0},
        {"attacker gone", AttackerGone, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameEntity* shooter = MakeTank(kShooter);
        GameEntity* victim = MakeTank(2, c.change == Dead ? 0.0f : 100.0f);
        // An older entry is put in first, so that a rejected event can be seen to leave it alone.
        victim->AddHurtByWho("earlier", 7);
        GameEntity* blast = MakeBlast(c.change == SameId ? 2 : kShooter);
        if (c.change == DamDownHalf) victim->AddDamDown(0.5f);
        if (c.change == Invincible) victim->isInvincible(true);
        if (c.change == NoCurrentHealth) victim->RemoveCurrentHealth();
        if (c.change == NoHurtValue) blast->RemoveHurtValue();
        GameEntity* event = Event(blast, victim, 40);
        // Must follow the making of the event, which then holds an attacker that no longer exists.
        if (c.change == AttackerGone) blast->Destroy();
        list.Execute();

        EXPECT_TRUE(event->isDestroy()) << "every event is retired";
        const std::vector<UpdateHealthObject> queue = Queue(*victim);
        if (c.queued < 0) {
            ASSERT_EQ(queue.size(), 0u) << "applied at place 87 in the same pass";
            EXPECT_FLOAT_EQ(victim->currentHealth().currentHealth, 100 + c.queued);
            // Credit is what was queued, not what the event said: with damage-down it is 40 * 0.5
            // = 20.
            EXPECT_FLOAT_EQ(shooter->outputCount().value, -c.queued);
            EXPECT_EQ(victim->hurtByWho().name, "me");
            EXPECT_EQ(victim->hurtByWho().id, kShooter);
        } else {
            // A rejected event adds no component at all, not even one with an empty list.
            EXPECT_FALSE(victim->hasUpdateHealth());
            EXPECT_FLOAT_EQ(shooter->outputCount().value, 0.0f) << "no credit";
            EXPECT_EQ(victim->hurtByWho().name, "earlier") << "HurtByWho kept";
            EXPECT_EQ(victim->hurtByWho().id, 7);
        }
        list.Cleanup();
        // The next case makes tanks 1 and 2 again, and leftovers with the same IDs could take the
        // credit.
        game().DestroyAllEntities();
    }
}

TEST_F(DamageQueueTest, TwoBlastsOnOneTankInOnePassAreAppliedInQueueOrder) {
    GameEntity* shooter = MakeTank(kShooter);
    GameEntity* victim = MakeTank(2);
    std::vector<float> seen;
    // Records every write to the victim's current health. One summed write would end at 50 too, so
    // only the steps 70 and 50 prove that the items are applied one by one.
    game()
        .GetGroup(GameMatcher::CurrentHealth())
        .OnEntityUpdated()
        .Subscribe([&](ecs::Group&, ecs::Entity* e, int, ecs::IComponent*, ecs::IComponent*) {
            if (e == victim) seen.push_back(victim->currentHealth().currentHealth);
        });
    GameEntity* blast = MakeBlast();
    Event(blast, victim, 30);
    Event(blast, victim, 20);
    Pass();
    EXPECT_EQ(seen, (std::vector<float>{70, 50}));
    EXPECT_FLOAT_EQ(shooter->outputCount().value, 50.0f);
}

TEST_F(DamageQueueTest, ThornsHalveTheHitAndReflectPartOfItInTheSamePass) {
    GameEntity* shooter = MakeTank(kShooter);
    shooter->AddDamDown(0.5f);  // does not lower the reflected part
    GameEntity* victim = MakeTank(2);
    victim->AddDamDown(0.5f);
    victim->AddBramblesPropSkill(true, 300, 0.3f, 0.5f);  // X reflects, Z keeps
    Event(MakeBlast(), victim, 80);                       // 40 after damage-down
    Pass();
    // The hit of 80 is queued as 40. The victim keeps 40 * 0.5 = 20 and ends at 80; the shooter
    // gets 40 * 0.3 = 12 and ends at 88. The reflection is taken from 40, not from the halved 20,
    // which would give 6.
    EXPECT_FLOAT_EQ(victim->currentHealth().currentHealth, 80.0f);
    EXPECT_FLOAT_EQ(shooter->currentHealth().currentHealth, 88.0f);
    EXPECT_FLOAT_EQ(shooter->outputCount().value, 40.0f) << "credit is for the hit before thorns";
    EXPECT_FALSE(shooter->hasHurtByWho()) << "a reflection names nobody";

    // Off, nothing is reflected; an item already scaled is never scaled again.
    victim->ReplaceBramblesPropSkill(false, 0, 0.3f, 0.5f);
    Event(MakeBlast(), victim, 20);
    Pass();
    // Damage-down still applies with thorns off: 20 * 0.5 = 10, taken from 80.
    EXPECT_FLOAT_EQ(victim->currentHealth().currentHealth, 70.0f);
    EXPECT_FLOAT_EQ(shooter->currentHealth().currentHealth, 88.0f);
}

TEST_F(DamageQueueTest, ThornsReflectOntoNoTankWhenTheAttackerIsNone) {
    GameEntity* victim = MakeTank(2);
    victim->AddBramblesPropSkill(true, 300, 0.3f, 0.5f);
    // Queued directly, since no shooter exists. ID 999 matches no tank, so the reflected part is
    // dropped while the victim still loses only 20 of the 40.
    QueueUpdateHealth(*victim, -40, UpdateHealthType::attackByOther, 999);
    Pass();
    EXPECT_FLOAT_EQ(victim->currentHealth().currentHealth, 80.0f);
}

TEST_F(DamageQueueTest, TheQueueIsAppliedInOrderWithACapAndNoFloor) {
    struct Item {
        float health;
        UpdateHealthType type;
    };
    struct Case {
        const char* name;
        float start;
        std::vector<Item> items;
        float expected;
        bool toFull;
    };
    // The cap applies after each item, not to the sum. In the last case 60 + 50 stops at 100 and
    // 100 - 80 leaves 20, where summing first would give 30. Only the upLeveltoFull item sets the
    // to-full flag.
    const Case cases[] = {
        {"healing stops at the maximum", 90, {{30, UpdateHealthType::healthNormalProp}}, 100, false},
        {"damage has no floor", 10, {{-40, UpdateHealthType::attackByOther}}, -30, false},
        {"a refill from below zero", -5, {{100, UpdateHealthType::upLeveltoFull}}, 95, true},
        {"order matters: heal capped, then damage",
         60,
         {{50, UpdateHealthType::healthPropModle}, {-80, UpdateHealthType::mine}},
         20,
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameEntity* tank = MakeTank(2, c.start);
        for (const Item& item : c.items) QueueUpdateHealth(*tank, item.health, item.type);
        // Taken before the pass, so that the checks below can tell a list emptied in place from
        // one replaced by a new list.
        const UpdateHealthList list = tank->updateHealth().updateHealthList;
        Pass();
        EXPECT_FLOAT_EQ(tank->currentHealth().currentHealth, c.expected);
        EXPECT_EQ(tank->hasCurrentHealthToFull() && tank->currentHealthToFull().value, c.toFull);
        EXPECT_EQ(tank->updateHealth().updateHealthList, list) << "the tank keeps its list";
        EXPECT_TRUE(list->empty()) << "emptied in place";
        tank->Destroy();
    }
}

TEST_F(DamageQueueTest, AZombiesAttackIsQueuedOnItsTargetLikeABlast) {
    GameEntity* player = MakeTank(kShooter);
    GameEntity* piece = MakeTank(7, 200);
    piece->isPiece(true);
    // MakeTank sets a maximum of 100, so it is raised to match the current health of 200.
    piece->ReplaceHealth(200);
    GameEntity* zombie = battle_test::MakeZombieEntity(game(), 900, 15);
    // Has to be set before the damage event is made, which is null without a target.
    zombie->AddAttackTarget(piece);
    GameEntity* event = battle_test::ZombieDamagePackage(game(), *zombie);
    ASSERT_NE(event, nullptr);
    Pass();
    EXPECT_TRUE(event->isDestroy());
    EXPECT_FLOAT_EQ(piece->currentHealth().currentHealth, 185.0f);
    EXPECT_EQ(piece->hurtByWho().name, "Zombie");
    EXPECT_EQ(piece->hurtByWho().id, 900);
    EXPECT_FLOAT_EQ(player->outputCount().value, 0.0f) << "a zombie is no tank: nobody is credited";

    // A blast on a zombie queues on the zombie; its own health system applies that list.
    Event(MakeBlast(), zombie, 25);
    Pass();
    const std::vector<UpdateHealthObject> queue = Queue(*zombie);
    // The item is still waiting after the pass: the health system in this list leaves a zombie's
    // queue alone.
    ASSERT_EQ(queue.size(), 1u);
    EXPECT_FLOAT_EQ(queue[0].health, -25.0f);
    EXPECT_EQ(queue[0].updateType, UpdateHealthType::attackByOther);
    EXPECT_EQ(queue[0].attackID, kShooter);
    // Hitting a zombie earns credit like hitting a tank, although the damage is not applied yet.
    EXPECT_FLOAT_EQ(player->outputCount().value, 25.0f);
}

}  // namespace
