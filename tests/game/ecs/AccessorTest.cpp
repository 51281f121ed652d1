// The generated accessors on the entities and contexts, and the group events they raise.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/ecs/GameEcs.h"

namespace {

// The generated accessors are driven on fresh entities, and the effects are read back from the
// entity, from groups or from the context. Each test gets its own Contexts, so entity counts and
// group subscribers start from nothing. The tests that count events fetch a group and subscribe to
// it before they make the changes they count, since an earlier change would go unseen. Later tests
// cover the unique input flags, references to destroyed entities and lists shared across replaces.
class AccessorTest : public ::testing::Test {
protected:
    Contexts contexts;
    // Bound to contexts, so it has to be declared after it: members are initialised in declaration
    // order.
    GameContext& game = contexts.game();
    InputContext& input = contexts.input();
};

TEST_F(AccessorTest, ValueComponentFamily) {
    GameEntity* e = game.CreateEntity();
    EXPECT_FALSE(e->hasPosition());
    EXPECT_THROW((void)e->position(), ecs::Error);  // no default value for a missing component
    EXPECT_THROW(e->RemovePosition(), ecs::Error);

    e->AddPosition(core::Vector3(1, 2, 3));
    ASSERT_TRUE(e->hasPosition());
    EXPECT_EQ(e->position().position, core::Vector3(1, 2, 3));
    // A second add is refused before it touches the value, so the old (1, 2, 3) is still there;
    // ReplacePosition is the call that overwrites.
    EXPECT_THROW(e->AddPosition(core::Vector3(4, 5, 6)), ecs::Error);
    EXPECT_EQ(e->position().position, core::Vector3(1, 2, 3));

    e->ReplacePosition(core::Vector3(7, 8, 9));
    EXPECT_EQ(e->position().position, core::Vector3(7, 8, 9));
    e->RemovePosition();
    EXPECT_FALSE(e->hasPosition());
    e->ReplacePosition(core::Vector3(1, 1, 1));  // replace adds when absent
    EXPECT_TRUE(e->hasPosition());
}

TEST_F(AccessorTest, NamesThatLookIrregular) {
    GameEntity* e = game.CreateEntity();
    // Only the first letter of the component name is lowered to form the getter: ID gives iD and
    // AIConfigure gives aIConfigure, while xuliFireShell stays as it is. The Add methods keep the
    // name unchanged.
    e->AddID(7);
    EXPECT_EQ(e->iD().ID, 7);
    e->AddIsArrive(true);  // a value component whose name begins with Is
    EXPECT_TRUE(e->hasIsArrive());
    EXPECT_TRUE(e->isArrive().isArrive);
    e->isIsFirstKill(true);  // a flag whose name begins with Is
    EXPECT_TRUE(e->isIsFirstKill());
    e->AddxuliFireShell(3, 1);
    EXPECT_EQ(e->xuliFireShell().nowValue, 1);
    e->AddaixuliFireRandomTime(40);
    EXPECT_EQ(e->aixuliFireRandomTime().value, 40);
    e->AddDaoDan_AttackRangeComponet(2.5f);
    EXPECT_EQ(e->daoDan_AttackRangeComponet().value, 2.5f);
    e->AddMoreAttackSpeed(1.0f, 0.25f);
    EXPECT_EQ(e->moreAttackSpeed().AttackSpeedBuff, 0.25f);
    e->AddAIConfigure(10, 1, "AI_1", 20, 0, 90, 30, 5, true, false, 15, 15, -1, 30, 30, -1, 45, 45, -1, 1.5f, 8, 300);
    EXPECT_EQ(e->aIConfigure().level, "AI_1");
    EXPECT_EQ(e->aIConfigure().X, 300);
    EXPECT_EQ(e->aIConfigure().followID, -1);

    InputEntity* in = input.CreateEntity();
    in->AddxuliTime(12, 2);
    EXPECT_EQ(in->xuliTime().time, 12);
    EXPECT_EQ(in->xuliTime().i, 2);
    in->AddLevel(3);
    EXPECT_EQ(in->level().level, 3);
    in->AddSkill(2, 1, SkillType::Shield);
    EXPECT_EQ(in->skill().skillType, SkillType::Shield);
}

TEST_F(AccessorTest, InPlaceWritesNotifyNobody) {
    ecs::Group& group = game.GetGroup(GameMatcher::Position());
    int updates = 0;
    group.OnEntityUpdated().Subscribe(
        [&](ecs::Group&, ecs::Entity*, int, ecs::IComponent*, ecs::IComponent*) { ++updates; });
    GameEntity* e = game.CreateEntity();
    e->AddPosition(core::Vector3(0, 0, 0));
    // mutablePosition hands out the stored component itself, so the write goes past the group: x
    // is 5 and updates is still 0. Code whose change must be noticed has to replace instead.
    e->mutablePosition().position.x = 5;
    EXPECT_EQ(updates, 0);
    EXPECT_EQ(e->position().position.x, 5);
    e->ReplacePosition(e->position().position);
    EXPECT_EQ(updates, 1);
}

TEST_F(AccessorTest, FlagsSetOnlyOnChange) {
    ecs::Group& group = game.GetGroup(GameMatcher::Destroy());
    int added = 0;
    int removed = 0;
    group.OnEntityAdded().Subscribe([&](ecs::Group&, ecs::Entity*, int, ecs::IComponent*) { ++added; });
    group.OnEntityRemoved().Subscribe([&](ecs::Group&, ecs::Entity*, int, ecs::IComponent*) { ++removed; });

    GameEntity* e = game.CreateEntity();
    e->isDestroy(false);
    EXPECT_EQ(removed, 0);
    e->isDestroy(true);
    // The second set finds the flag present and raises nothing, which leaves added at 1.
    e->isDestroy(true);
    EXPECT_TRUE(e->isDestroy());
    EXPECT_EQ(added, 1);
    // Every carrier holds the one shared instance.
    GameEntity* other = game.CreateEntity();
    other->isDestroy(true);
    EXPECT_EQ(e->GetComponent(GameComponentsLookup::Destroy), &GameEntity::destroyComponent);
    EXPECT_EQ(other->GetComponent(GameComponentsLookup::Destroy), &GameEntity::destroyComponent);
    e->isDestroy(false);
    EXPECT_FALSE(e->isDestroy());
    EXPECT_EQ(removed, 1);
}

TEST_F(AccessorTest, ReplaceOnAMemberRaisesRemovedAddedUpdatedInOrder) {
    ecs::Group& group = game.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::Position()}));
    std::vector<std::string> events;
    std::vector<float> seen;
    // The cast holds only while the changed component is the Position. This depends on the tank
    // flag being set first below: AddPosition then completes the match, and its component is the
    // one handed to the listener.
    auto x = [](ecs::IComponent* c) { return static_cast<PositionComponent*>(c)->position.x; };
    group.OnEntityRemoved().Subscribe([&](ecs::Group&, ecs::Entity*, int, ecs::IComponent* c) {
        events.push_back("removed");
        seen.push_back(x(c));
    });
    group.OnEntityAdded().Subscribe([&](ecs::Group&, ecs::Entity*, int, ecs::IComponent* c) {
        events.push_back("added");
        seen.push_back(x(c));
    });
    group.OnEntityUpdated().Subscribe([&](ecs::Group&, ecs::Entity*, int, ecs::IComponent* old, ecs::IComponent* now) {
        events.push_back("updated");
        seen.push_back(x(old));
        seen.push_back(x(now));
    });

    GameEntity* e = game.CreateEntity();
    e->isTank(true);
    e->AddPosition(core::Vector3(1, 0, 0));
    ASSERT_EQ(events, (std::vector<std::string>{"added"}));
    events.clear();
    seen.clear();

    struct Case {
        float newX;
    };
    // x goes from 1 to 2, then from 2 to 2. The first pass records 1, 2, 1, 2: the old value at
    // the removal, the new one at the addition, then both at the update. The second records 2 four
    // times.
    for (Case c : {Case{2}, Case{2}}) {  // an equal value notifies as well
        const float before = e->position().position.x;
        e->ReplacePosition(core::Vector3(c.newX, 0, 0));
        EXPECT_EQ(events, (std::vector<std::string>{"removed", "added", "updated"}));
        EXPECT_EQ(seen, (std::vector<float>{before, c.newX, before, c.newX}));
        events.clear();
        seen.clear();
    }
    EXPECT_EQ(group.Count(), 1);
}

TEST_F(AccessorTest, CachedMatchersAndTheirText) {
    EXPECT_EQ(&GameMatcher::Position(), &GameMatcher::Position());
    EXPECT_EQ(GameMatcher::Position().ToString(), "AllOf(Position)");
    // The text lists components by index, not as written: ID is 92 and Tank 171, so ID comes
    // first. In the same way TankBase at 168 comes before Zombie at 191 below.
    EXPECT_EQ(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::ID()}).ToString(), "AllOf(ID, Tank)");
    EXPECT_EQ(InputMatcher::xuliTime().ToString(), "AllOf(xuliTime)");
    EXPECT_EQ(InputMatcher::AllOf({InputComponentsLookup::InputFire, InputComponentsLookup::PutDownOn}).ToString(),
              "AllOf(InputFire, PutDownOn)");
    EXPECT_EQ(GameMatcher::AnyOf({GameMatcher::Zombie(), GameMatcher::TankBase()}).ToString(),
              "AnyOf(TankBase, Zombie)");
    // One group for one content, whatever the order it was written in.
    ecs::Group& a = game.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::ID()}));
    ecs::Group& b = game.GetGroup(GameMatcher::AllOf({GameMatcher::ID(), GameMatcher::Tank()}));
    EXPECT_EQ(&a, &b);
}

TEST_F(AccessorTest, UniqueFlagsOnTheInputContext) {
    EXPECT_EQ(input.fireButtonEntity(), nullptr);
    EXPECT_FALSE(input.isFireButton());
    // Clearing an absent flag must not create a carrier just to clear it.
    input.isFireButton(false);
    EXPECT_EQ(input.Count(), 0);

    input.isFireButton(true);
    InputEntity* carrier = input.fireButtonEntity();
    ASSERT_NE(carrier, nullptr);
    EXPECT_TRUE(carrier->isFireButton());
    input.isFireButton(true);  // never a second carrier
    EXPECT_EQ(input.Count(), 1);
    EXPECT_EQ(input.fireButtonEntity(), carrier);

    carrier->AddPutDownOn(true);
    carrier->AddCoolDown(30);
    // The carrier is about to be destroyed, so its raw pointer must not be used after that; the
    // handle can still be asked and gives null.
    ecs::EntityHandle<InputEntity> handle(carrier);
    input.isFireButton(false);  // the whole carrier goes, with everything it carries
    EXPECT_EQ(handle.Get(), nullptr);
    EXPECT_EQ(input.Count(), 0);
    EXPECT_FALSE(input.isFireButton());

    // Each unique flag has its own carrier.
    input.isManualLock(true);
    input.isMExpInput(true);
    input.isInputA(true);
    EXPECT_EQ(input.Count(), 3);
    EXPECT_NE(input.manualLockEntity(), input.mExpInputEntity());
    EXPECT_TRUE(input.inputAEntity()->isInputA());

    // The context's setter never makes a second carrier; flagging entities directly can, and the
    // getter then refuses to pick one.
    input.CreateEntity()->isInputA(true);
    // Two entities now carry InputA. The error is caught by hand because its kind is checked too,
    // and FAIL covers the case where nothing is thrown.
    try {
        (void)input.inputAEntity();
        FAIL() << "expected an error";
    } catch (const ecs::Error& error) {
        EXPECT_EQ(error.Kind(), ecs::ErrorKind::SingleEntity);
    }
}

TEST_F(AccessorTest, AStaleEntityReferenceReadsEmpty) {
    GameEntity* tank = game.CreateEntity();
    GameEntity* body = game.CreateEntity();
    tank->AddCharacterMove(body);
    ASSERT_EQ(tank->characterMove().value.Get(), body);

    body->Destroy();
    EXPECT_EQ(tank->characterMove().value.Get(), nullptr);
    // The freed slot is reused; the old reference must not name the newcomer.
    GameEntity* newcomer = game.CreateEntity();
    // The newcomer has the same address as the destroyed body, so a plain pointer would appear
    // valid again. The assertion makes sure the slot really was reused; without that the checks
    // after it would prove little.
    ASSERT_EQ(newcomer, body);
    EXPECT_EQ(tank->characterMove().value.Get(), nullptr);
    EXPECT_FALSE(tank->characterMove().value);
}

TEST_F(AccessorTest, SharedFieldsStaySharedAcrossReplaces) {
    GameEntity* tank = game.CreateEntity();
    ecs::Group& group = game.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::UpdateHealth()}));
    tank->isTank(true);
    int added = 0;
    group.OnEntityAdded().Subscribe([&](ecs::Group&, ecs::Entity*, int, ecs::IComponent*) { ++added; });

    QueueUpdateHealth(*tank, -10, UpdateHealthType::attackByOther, 5);
    // Held by value, so it keeps naming the first list whatever the second call does to the
    // component.
    const UpdateHealthList first = tank->updateHealth().updateHealthList;
    QueueUpdateHealth(*tank, 4, UpdateHealthType::healthNormalProp);
    // The first call brings the tank into the group and counts once. The second replaces the
    // component, which takes the tank out and in again, for a total of 2.
    EXPECT_EQ(added, 2);  // every change is seen by the health systems
    const UpdateHealthList& list = tank->updateHealth().updateHealthList;
    EXPECT_EQ(list, first);  // the same list object, not a copy
    ASSERT_EQ(list->size(), 2u);
    EXPECT_EQ((*list)[0].health, -10);
    EXPECT_EQ((*list)[0].attackID, 5);
    EXPECT_EQ((*list)[1].updateType, UpdateHealthType::healthNormalProp);

    // The consumer clears in place: nothing is raised and the list stays.
    list->clear();
    EXPECT_EQ(added, 2);
    QueueUpdateHealth(*tank, -1, UpdateHealthType::mine);
    // Fetched anew from the tank, since the component behind the list reference may have been
    // swapped by the call just made.
    EXPECT_EQ(tank->updateHealth().updateHealthList, first);
    EXPECT_EQ(first->size(), 1u);

    // Two receivers never share a list.
    GameEntity* other = game.CreateEntity();
    QueueUpdateHealth(*other, -1, UpdateHealthType::spikeWeed);
    EXPECT_NE(other->updateHealth().updateHealthList, first);

    // A reveal record is one object for every holder; the countdown changes it in place.
    auto reveal = std::make_shared<RendererObject>(RendererObject{true, 7, 30});
    tank->ReplaceRenderTime(reveal);
    reveal->tick -= 1;
    EXPECT_EQ(tank->renderTime().renderers->tick, 29);
}

TEST_F(AccessorTest, SkillTypeNames) {
    EXPECT_EQ(SkillTypeFromName("speedUp"), SkillType::speedUp);
    EXPECT_EQ(SkillTypeFromName("xuliFire"), SkillType::xuliFire);
    EXPECT_EQ(SkillTypeFromName("Health"), SkillType::Health);
    // The lookup is exact about case: the enumerator is speedUp, so SpeedUp finds nothing and
    // gives an empty optional, not an error.
    EXPECT_EQ(SkillTypeFromName("SpeedUp"), std::nullopt);
    EXPECT_STREQ(SkillTypeName(SkillType::AttenuationCoefficient), "AttenuationCoefficient");
}

}  // namespace
