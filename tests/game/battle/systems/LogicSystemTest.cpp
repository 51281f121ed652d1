// The system list: the places built so far in their order, and its timing rule, with systems of
// the test's own: a change at place p reaches a reactive system at place q in the same pass when
// q > p and in the next pass when q <= p; a replace with the same value triggers, setting a set
// flag does not.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/battle/systems/LogicSystem.h"
#include "game/ecs/GameEcs.h"

namespace {

struct Journal {
    int pass = 0;
    std::vector<std::string> lines;
};

// Writes "<name>@<pass>" for every entity it handles.
class Watcher : public ecs::ReactiveSystem<GameEntity> {
public:
    Watcher(GameContext& game, const ecs::Matcher& trigger, std::string name, Journal& journal)
        : ReactiveSystem(game, trigger), name_(std::move(name)), journal_(journal) {}

protected:
    bool Filter(GameEntity*) override { return true; }
    void Execute(const std::vector<GameEntity*>& entities) override {
        for (std::size_t i = 0; i < entities.size(); ++i)
            journal_.lines.push_back(name_ + "@" + std::to_string(journal_.pass));
    }

private:
    std::string name_;
    Journal& journal_;
};

// Moves one entity in one chosen pass.
class Mover : public ecs::IExecuteSystem {
public:
    Mover(GameEntity* entity, int inPass, Journal& journal) : entity_(entity), inPass_(inPass), journal_(journal) {}
    void Execute() override {
        if (journal_.pass == inPass_) entity_->ReplacePosition({1, 0, 1});
    }

private:
    GameEntity* entity_;
    int inPass_;
    Journal& journal_;
};

class TimingRuleTest : public ::testing::Test {
protected:
    void Pass() {
        ++journal.pass;
        list.Execute();
        list.Cleanup();
    }

    Contexts contexts;
    Journal journal;
    ecs::Feature list{"system"};
};

TEST(LogicSystem, IsTheNamedListWithTheBuiltPlacesFilled) {
    Contexts contexts;
    LogicSystem logic(contexts);
    EXPECT_EQ(logic.Name(), "tankContext");
    // places 1-118
    EXPECT_EQ(logic.Count(), 118);
}

// A fresh tank gets its top speed at place 5 and its first interval at place 52 of its first
// pass; the fire pacing at place 25 meets it only from the second pass.
TEST(LogicSystem, SpeedAndIntervalComeInTheFirstPassAndTheFirstShotInTheSecond) {
    Contexts contexts;
    LogicSystem logic(contexts);
    GameEntity* tank = contexts.game().CreateEntity();
    tank->isTank(true);
    tank->AddID(100);
    tank->AddExtraSpeed(0.0f, 6.0f, 1.0f);
    tank->AddMoreAttackSpeed(0.5f, 0.0f);
    tank->AddFirePutDown(FirePutDownEnum::Down);
    InputEntity* fire = contexts.input().CreateEntity();
    fire->isInputFire(true);
    fire->AddInputID(100);
    fire->AddCoolDown(0);
    fire->AddPutDownOn(false);

    logic.Execute();
    EXPECT_FLOAT_EQ(tank->moveSpeed().speed, 6.0f);
    EXPECT_FLOAT_EQ(tank->attackSpeed().attackSpeed, 0.5f);
    EXPECT_FALSE(fire->putDownOn().isTrue);

    logic.Execute();
    EXPECT_TRUE(fire->putDownOn().isTrue);
    EXPECT_EQ(fire->coolDown().tick, 14);
}

TEST_F(TimingRuleTest, AChangeReachesLaterPlacesThisPassAndEarlierOnesAndItselfTheNext) {
    GameEntity* tank = contexts.game().CreateEntity();
    tank->AddPosition({0, 0, 0});
    list.Emplace<Watcher>(contexts.game(), GameMatcher::Position(), "early", journal);
    list.Emplace<Mover>(tank, 2, journal);
    list.Emplace<Watcher>(contexts.game(), GameMatcher::Position(), "late", journal);
    Pass();  // nothing gathered yet: the watchers came after the entity
    EXPECT_TRUE(journal.lines.empty());
    Pass();
    Pass();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"late@2", "early@3"}));
}

TEST_F(TimingRuleTest, ChangesOutsideTheListAreHandledInTheNextPassAtEachPlace) {
    GameEntity* tank = contexts.game().CreateEntity();
    list.Emplace<Watcher>(contexts.game(), GameMatcher::Position(), "a", journal);
    list.Emplace<Watcher>(contexts.game(), GameMatcher::Position(), "b", journal);
    tank->AddPosition({0, 0, 0});
    Pass();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"a@1", "b@1"}));
}

TEST_F(TimingRuleTest, ASameValueReplaceTriggersAndAnUnchangedFlagDoesNot) {
    GameEntity* tank = contexts.game().CreateEntity();
    tank->AddPosition({2, 0, 2});
    tank->isInvincible(true);
    list.Emplace<Watcher>(contexts.game(), GameMatcher::Position(), "position", journal);
    list.Emplace<Watcher>(contexts.game(), GameMatcher::Invincible(), "invincible", journal);

    tank->ReplacePosition({2, 0, 2});
    tank->isInvincible(true);  // already set: no change, nothing gathered
    Pass();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"position@1"}));

    tank->isInvincible(false);
    tank->isInvincible(true);
    Pass();
    EXPECT_EQ(journal.lines, (std::vector<std::string>{"position@1", "invincible@2"}));
}

TEST_F(TimingRuleTest, TheFilterJudgesWhenTheSystemRunsNotWhenItGathered) {
    class HasScore : public Watcher {
    public:
        using Watcher::Watcher;

    protected:
        bool Filter(GameEntity* e) override { return e->hasScore(); }
    };
    GameEntity* tank = contexts.game().CreateEntity();
    list.Emplace<HasScore>(contexts.game(), GameMatcher::Position(), "scored", journal);
    tank->AddScore(0);
    tank->AddPosition({0, 0, 0});
    tank->RemoveScore();
    Pass();
    EXPECT_TRUE(journal.lines.empty());
}

}  // namespace
