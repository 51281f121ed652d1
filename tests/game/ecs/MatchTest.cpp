// A tank entity as the battle builds it, reactive systems over it, and a match torn down.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/ecs/Systems.h"

namespace {

// Builds two entities per call, the tank and its body, and returns only the tank; the body is
// reached through characterMove. The counts below follow from this: two calls make four game
// entities. AttackSpeed and MoveSpeed are left out, because the systems derive them.
GameEntity* MakeTank(GameContext& game, int id) {
    GameEntity* tank = game.CreateEntity();
    tank->isTank(true);
    tank->AddID(id);
    tank->AddName(id == 1 ? "MyName" : "AI");
    tank->AddFlag("none");
    tank->AddTankSkinID("1001");
    tank->AddLevel(1);
    tank->AddExp(100);
    tank->AddCurrentExp(0);
    tank->AddHealth(500);
    tank->AddCurrentHealth(500);
    tank->AddNoHealth(false);
    tank->AddIsExplosedExp(false);
    tank->AddAttack(50);
    // Base 1.0 with a buff of 0, so the first pass derives an AttackSpeed of 1.0 - 0 = 1.0.
    tank->AddMoreAttackSpeed(1.0f, 0);
    tank->AddAttackRange(2);
    tank->AddShootRange(12);
    tank->AddCrit(10);
    tank->AddBagCount(5);
    tank->AddCurrentBagCount(5);
    tank->AddBagCountCD(2);
    tank->AddTankCanFire(true);
    tank->AddScore(0);
    tank->AddOutputCount(0);
    tank->AddInvincibleTime(60);
    tank->isInvincible(true);
    tank->AddPosition(core::Vector3(0, 0, 0));
    tank->AddRotation(core::Quaternion::Identity());
    tank->AddScale(core::Vector3(1, 1, 1));
    // In the order extraSpeed, levelSpeed, percent: the first pass derives (0 + 5) * 1 = 5.
    tank->AddExtraSpeed(0, 5, 1);
    tank->AddTankDontMove(false);
    tank->AddViewAsset("tank1");
    tank->AddRender(true);
    tank->AddInGrass(0);
    GameEntity* body = game.CreateEntity();
    body->isCharacter(true);
    // The body shares the tank's ID but has no Tank flag, so a matcher that asks for Tank and ID
    // counts one entity per call, not two.
    body->AddID(id);
    body->AddPosition(core::Vector3(0, 0, 0));
    tank->AddCharacterMove(body);
    return tank;
}

// Keeps AttackSpeed = AttackSpeed - AttackSpeedBuff of MoreAttackSpeed.
class AttackSpeedSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit AttackSpeedSystem(GameContext& game)
        : ReactiveSystem(game, GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::MoreAttackSpeed()})) {}

protected:
    // Execute reads the component without a check, so an entity without it must be dropped here.
    bool Filter(GameEntity* e) override { return e->hasMoreAttackSpeed(); }
    void Execute(const std::vector<GameEntity*>& entities) override {
        for (GameEntity* e : entities) {
            const auto& m = e->moreAttackSpeed();
            // The result goes to AttackSpeed, which this system's matcher does not name, so the
            // write does not feed the system its own output.
            e->ReplaceAttackSpeed(m.AttackSpeed - m.AttackSpeedBuff);
        }
    }
};

// Keeps MoveSpeed = (extraSpeed + levelSpeed) * percent.
class AddSpeedSystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit AddSpeedSystem(GameContext& game)
        : ReactiveSystem(game, GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::ExtraSpeed()})) {}
    // Counts passes that reached Execute, not entities, so a test can tell a pass that had nothing
    // to do from one that wrote the same value again.
    int runs = 0;

protected:
    bool Filter(GameEntity* e) override { return e->hasExtraSpeed(); }
    void Execute(const std::vector<GameEntity*>& entities) override {
        ++runs;
        for (GameEntity* e : entities) {
            const auto& s = e->extraSpeed();
            e->ReplaceMoveSpeed((s.extraSpeed + s.levelSpeed) * s.percent);
        }
    }
};

// Destroys every entity marked Destroy.
class CleanGameEntitySystem : public ecs::ReactiveSystem<GameEntity> {
public:
    explicit CleanGameEntitySystem(GameContext& game) : ReactiveSystem(game, GameMatcher::Destroy()) {}

protected:
    bool Filter(GameEntity* e) override { return e->isDestroy(); }
    void Execute(const std::vector<GameEntity*>& entities) override {
        for (auto it = entities.rbegin(); it != entities.rend(); ++it) (*it)->Destroy();
    }
};

// Follows one tank through several passes: derived values appear after a pass, follow a Replace
// call, ignore a change in place, and a marked entity is gone after the clean-up.
TEST(MatchTest, ReactiveSystemsOverATank) {
    Contexts contexts;
    GameContext& game = contexts.game();
    ecs::Feature systems("Match");
    systems.Emplace<AttackSpeedSystem>(game);
    // The reference is kept for its run counter, which is read after the change in place.
    auto& speed = systems.Emplace<AddSpeedSystem>(game);
    systems.Emplace<CleanGameEntitySystem>(game);
    // The systems are set up before the tank exists, so its spawn is what the first pass reacts
    // to.
    systems.Initialize();

    GameEntity* tank = MakeTank(game, 1);
    EXPECT_FALSE(tank->hasAttackSpeed());  // until the first pass after the spawn
    systems.Execute();
    ASSERT_TRUE(tank->hasAttackSpeed());
    EXPECT_FLOAT_EQ(tank->attackSpeed().attackSpeed, 1.0f);
    EXPECT_FLOAT_EQ(tank->moveSpeed().speed, 5.0f);

    // The rapid-fire prop: the buff reaches the attack interval in the next pass.
    tank->ReplaceMoreAttackSpeed(1.0f, 0.4f);
    systems.Execute();
    // 1.0 - 0.4 = 0.6.
    EXPECT_FLOAT_EQ(tank->attackSpeed().attackSpeed, 0.6f);

    // A change in place re-triggers nothing.
    tank->mutableExtraSpeed().extraSpeed = 3;
    systems.Execute();
    // Still the one run from the spawn: the rapid-fire pass replaced only MoreAttackSpeed, and
    // writing through the mutable reference told no collector.
    EXPECT_EQ(speed.runs, 1);
    EXPECT_FLOAT_EQ(tank->moveSpeed().speed, 5.0f);
    tank->ReplaceExtraSpeed(3, 5, 0.5f);
    systems.Execute();
    // Replace does trigger the system: (3 + 5) * 0.5 = 4.
    EXPECT_FLOAT_EQ(tank->moveSpeed().speed, 4.0f);

    // Marked, then destroyed by the clean-up; its body stays reachable only while it lives.
    GameEntity* body = tank->characterMove().value.Get();
    ASSERT_NE(body, nullptr);
    body->isDestroy(true);
    systems.Execute();
    // The tank's reference to its body tests false once the body is destroyed, so holders must
    // check it before use.
    EXPECT_FALSE(tank->characterMove().value);
    // Of the two entities MakeTank created, the tank is left.
    EXPECT_EQ(game.Count(), 1);
    systems.TearDown();
}

TEST(MatchTest, TeardownLeavesBothContextsUsable) {
    Contexts contexts;
    GameContext& game = contexts.game();
    InputContext& input = contexts.input();
    ecs::Feature systems("Match");
    systems.Emplace<AttackSpeedSystem>(game);
    systems.Initialize();

    MakeTank(game, 1);
    MakeTank(game, 101);
    InputEntity* fire = input.CreateEntity();
    fire->isInputFire(true);
    fire->AddInputID(1);
    input.isJoystickInputMove(true);
    // Two tanks and two bodies; the input entity belongs to the other context and is not counted
    // here.
    ASSERT_EQ(game.Count(), 4);

    // Collectors retain what they gathered: they are cleared before anything is destroyed.
    systems.ClearReactiveSystems();
    game.DestroyAllEntities();
    input.DestroyAllEntities();
    EXPECT_EQ(game.Count(), 0);
    EXPECT_EQ(input.Count(), 0);
    // The flag was set on the context itself, yet it goes with the context's entities, so a new
    // match starts with the joystick flag off.
    EXPECT_FALSE(input.isJoystickInputMove());

    // The next match: same contexts, same matchers and groups.
    ecs::Group& tanks = game.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::ID()}));
    EXPECT_EQ(tanks.Count(), 0);
    GameEntity* again = MakeTank(game, 1);
    // The group counts the new tank as soon as it is built, before any system pass.
    EXPECT_EQ(tanks.Count(), 1);
    // Clearing dropped only what was gathered: the same system reacts to the new tank without a
    // second Initialize.
    systems.Execute();
    EXPECT_TRUE(again->hasAttackSpeed());
    input.isJoystickInputMove(true);
    EXPECT_TRUE(input.isJoystickInputMove());
}

TEST(MatchTest, TheSharedHolder) {
    Contexts& shared = Contexts::sharedInstance();
    EXPECT_EQ(&shared, &Contexts::sharedInstance());
    EXPECT_EQ(&shared.game(), &Contexts::sharedInstance().game());
    // The order is fixed, game first and input second, and the entries are the holder's own
    // contexts.
    const auto all = shared.allContexts();
    EXPECT_EQ(all[0], &shared.game());
    EXPECT_EQ(all[1], &shared.input());
}

}  // namespace
