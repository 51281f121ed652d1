// The fire pacing: one shot a press, never closer than the tank's interval, and the space key
// pressing the trigger of the player's tank only.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "game/battle/systems/InputSystem.h"
#include "game/data/MyInfoData.h"
#include "platform/input/Input.h"

namespace {

// Plays shell creation: every allowed shot (PutDownOn replaced with true) is logged with its
// pass and turns the trigger from Down to Up, as firing does.
class Shooter : public ecs::ReactiveSystem<InputEntity> {
public:
    Shooter(Contexts& contexts, const int& pass, std::vector<int>& shots)
        : ReactiveSystem(contexts.input(), InputMatcher::AllOf({InputMatcher::InputFire(), InputMatcher::PutDownOn()})),
          game_(contexts.game()),
          pass_(pass),
          shots_(shots) {}

protected:
    bool Filter(InputEntity* e) override { return e->putDownOn().isTrue; }
    void Execute(const std::vector<InputEntity*>& inputs) override {
        for (InputEntity* input : inputs) {
            shots_.push_back(pass_);
            for (GameEntity* tank : game_.GetGroup(GameMatcher::Tank()).GetEntities<GameEntity>())
                if (tank->iD().ID == input->inputID().id && tank->firePutDown().putdown == FirePutDownEnum::Down)
                    tank->ReplaceFirePutDown(FirePutDownEnum::Up);
        }
    }

private:
    GameContext& game_;
    const int& pass_;
    std::vector<int>& shots_;
};

class InputSystemTest : public ::testing::Test {
protected:
    InputSystemTest() {
        MyInfoData::ID = 1;
        list.Emplace<InputSystem>(contexts, [this] { return space; });
        list.Emplace<Shooter>(contexts, pass, shots);
    }
    ~InputSystemTest() override { input::Input::Reset(); }

    // A tank with its fire input as its view makes it: no cooldown, no shot allowed.
    GameEntity* MakeTank(int id, float attackSpeed) {
        GameEntity* tank = contexts.game().CreateEntity();
        tank->isTank(true);
        tank->AddID(id);
        tank->AddAttackSpeed(attackSpeed);
        tank->AddFirePutDown(FirePutDownEnum::none);
        InputEntity* fire = contexts.input().CreateEntity();
        fire->isInputFire(true);
        fire->AddInputID(id);
        fire->AddCoolDown(0);
        fire->AddPutDownOn(false);
        return tank;
    }
    void Pass() {
        ++pass;
        list.Execute();
        list.Cleanup();
        space = {};
    }

    Contexts contexts;
    ecs::Feature list{"pacing"};
    InputSystem::SpaceKey space;
    int pass = 0;
    std::vector<int> shots;
};

// The trigger's writer per pass, before the pass: D writes Down, U writes Up, anything else nothing.
struct PacingCase {
    const char* name;
    float attackSpeed;
    std::string trigger;
    int passes;
    std::vector<int> shots;
};

TEST_F(InputSystemTest, PacingTable) {
    const std::string held(40, 'D');
    const PacingCase cases[] = {
        {"T = 15, trigger pressed every pass", 0.5f, held, 40, {1, 16, 31}},
        {"T = 3", 0.1f, std::string(8, 'D'), 8, {1, 4, 7}},
        {"T = 0 (interval below one pass)", 0.02f, std::string(4, 'D'), 4, {1, 2, 3, 4}},
        {"T below 0 (rapid fire past the base)", -0.2f, std::string(3, 'D'), 3, {1, 2, 3}},
        {"one press, one shot", 0.5f, "D", 40, {1}},
        {"a press held through the cooldown's end", 0.5f, "D---D", 40, {1, 16}},
        {"a press shorter than the cooldown left", 0.5f, "D---D--U", 40, {1}},
    };
    for (const PacingCase& c : cases) {
        list.ClearReactiveSystems();  // a collector holding an entity would block the reset
        contexts.Reset();
        pass = 0;
        shots.clear();
        GameEntity* tank = MakeTank(100, c.attackSpeed);
        for (int p = 0; p < c.passes; ++p) {
            const char write = p < static_cast<int>(c.trigger.size()) ? c.trigger[p] : '-';
            if (write == 'D') tank->ReplaceFirePutDown(FirePutDownEnum::Down);
            if (write == 'U') tank->ReplaceFirePutDown(FirePutDownEnum::Up);
            Pass();
        }
        EXPECT_EQ(shots, c.shots) << c.name;
    }
}

TEST_F(InputSystemTest, CooldownCountsDownToZeroAndStaysThere) {
    MakeTank(1, 0.1f);
    InputEntity* fire = contexts.input().GetEntities<InputEntity>()[0];
    space.down = true;
    std::vector<int> ticks;
    for (int p = 0; p < 5; ++p) {
        Pass();
        ticks.push_back(fire->coolDown().tick);
    }
    EXPECT_EQ(ticks, (std::vector<int>{2, 1, 0, 0, 0}));
    EXPECT_EQ(shots, (std::vector<int>{1}));
    EXPECT_FALSE(fire->putDownOn().isTrue);  // the shot turned the trigger Up; the next pass took it back
}

TEST_F(InputSystemTest, NoTriggerLeavesTheAllowanceAsItIs) {
    MakeTank(100, 0.5f);
    InputEntity* fire = contexts.input().GetEntities<InputEntity>()[0];
    fire->ReplacePutDownOn(true);
    list.ClearReactiveSystems();
    Pass();
    EXPECT_TRUE(fire->putDownOn().isTrue);
    EXPECT_TRUE(shots.empty());
}

TEST_F(InputSystemTest, SpaceDownPressesAndSpaceUpReleasesThePlayersTrigger) {
    GameEntity* player = MakeTank(1, 0.5f);
    space.down = true;
    Pass();
    EXPECT_EQ(shots, (std::vector<int>{1}));
    EXPECT_EQ(player->firePutDown().putdown, FirePutDownEnum::Up);  // turned by the shot
    space.down = true;
    Pass();
    EXPECT_EQ(player->firePutDown().putdown, FirePutDownEnum::Down);  // pressed again, cooling down
    space.up = true;
    Pass();
    EXPECT_EQ(player->firePutDown().putdown, FirePutDownEnum::Up);
    EXPECT_EQ(shots, (std::vector<int>{1}));
}

TEST_F(InputSystemTest, SpaceDownAndUpInOneFrameEndsUpAndAllowsNoShot) {
    GameEntity* player = MakeTank(1, 0.5f);
    space = {true, true};
    Pass();
    EXPECT_EQ(player->firePutDown().putdown, FirePutDownEnum::Up);
    EXPECT_TRUE(shots.empty());
}

TEST_F(InputSystemTest, SpaceReachesOnlyThePlayersTankAndEachTankKeepsItsOwnInterval) {
    GameEntity* computer = MakeTank(100, 0.1f);
    GameEntity* player = MakeTank(1, 0.5f);
    space.down = true;
    Pass();
    EXPECT_EQ(computer->firePutDown().putdown, FirePutDownEnum::none);
    EXPECT_EQ(shots, (std::vector<int>{1}));

    // Held by their writers: the computer tank's cooldown is its own 3 passes, not the player's 15.
    for (int p = 0; p < 4; ++p) {
        computer->ReplaceFirePutDown(FirePutDownEnum::Down);
        player->ReplaceFirePutDown(FirePutDownEnum::Down);
        Pass();
    }
    EXPECT_EQ(shots, (std::vector<int>{1, 2, 5}));  // the player's at 1, the computer's at 2 and 5
}

TEST_F(InputSystemTest, TheSpaceKeyIsReadFromPlatformInput) {
    Contexts live;
    InputSystem system(live);
    GameEntity* player = live.game().CreateEntity();
    player->isTank(true);
    player->AddID(MyInfoData::ID);
    player->AddAttackSpeed(0.5f);
    InputEntity* fire = live.input().CreateEntity();
    fire->isInputFire(true);
    fire->AddInputID(MyInfoData::ID);
    fire->AddCoolDown(0);
    fire->AddPutDownOn(false);

    input::Input::QueueKey(input::KeyCode::Space, true);
    input::Input::BeginFrame();
    system.Execute();
    EXPECT_EQ(player->firePutDown().putdown, FirePutDownEnum::Down);  // a tank with no trigger gets one
    EXPECT_TRUE(fire->putDownOn().isTrue);
    EXPECT_EQ(fire->coolDown().tick, 14);

    input::Input::QueueKey(input::KeyCode::Space, false);
    input::Input::BeginFrame();
    system.Execute();
    EXPECT_EQ(player->firePutDown().putdown, FirePutDownEnum::Up);
    EXPECT_FALSE(fire->putDownOn().isTrue);
}

TEST(InputSystemCooldown, PassesAreTheIntervalTimesFpsTruncated) {
    EXPECT_EQ(InputSystem::CooldownPasses(0.5f), 15);
    EXPECT_EQ(InputSystem::CooldownPasses(0.99f), 29);
    EXPECT_EQ(InputSystem::CooldownPasses(0.02f), 0);
    EXPECT_EQ(InputSystem::CooldownPasses(-0.05f), -1);
    EXPECT_EQ(InputSystem::CooldownPasses(1e30f), INT_MAX);
    EXPECT_EQ(InputSystem::CooldownPasses(std::nanf("")), 0);
}

}  // namespace
