// The component index tables and the names and classes the contexts are built from.
#include <gtest/gtest.h>

#include <string>
#include <typeindex>

#include "game/ecs/GameEcs.h"

namespace {

struct IndexCase {
    int index;
    const char* name;
    std::type_index type;
};

TEST(ComponentsLookupTest, GameIndicesNamesAndClasses) {
    const IndexCase cases[] = {
        {GameComponentsLookup::AI, "AI", typeid(AI)},
        {GameComponentsLookup::aixuliFireRandomTime, "aixuliFireRandomTime", typeid(aixuliFireRandomTimeComponent)},
        {GameComponentsLookup::CoolDown, "CoolDown", typeid(CoolDownComponent)},
        {GameComponentsLookup::DaoDan_AttackRangeComponet, "DaoDan_AttackRangeComponet",
         typeid(DaoDan_AttackRangeComponet)},
        {GameComponentsLookup::Destroy, "Destroy", typeid(Destroy)},
        {GameComponentsLookup::ViewObject, "ViewObject", typeid(ViewObjectComponent)},
        {GameComponentsLookup::ID, "ID", typeid(IDComponent)},
        {GameComponentsLookup::Level, "Level", typeid(LevelComponent)},
        {GameComponentsLookup::NavAgent, "NavAgent", typeid(NavAgentComponent)},
        {GameComponentsLookup::Pooled, "Pooled", typeid(PooledComponent)},
        {GameComponentsLookup::Position, "Position", typeid(PositionComponent)},
        {GameComponentsLookup::ViewAsset, "ViewAsset", typeid(ViewAssetComponent)},
        {GameComponentsLookup::Shell_DaoDanLevel, "Shell_DaoDanLevel", typeid(Shell_DaoDanLevelComponent)},
        {GameComponentsLookup::Shell, "Shell", typeid(ShellComponent)},
        {GameComponentsLookup::TankCanFire, "TankCanFire", typeid(TankCanFireComponent)},
        {GameComponentsLookup::Tank, "Tank", typeid(TankComponent)},
        {GameComponentsLookup::ZombieTD, "ZombieTD", typeid(ZombieTDComponent)},
    };
    const int expected[] = {0, 6, 47, 60, 63, 78, 92, 107, 121, 128, 129, 130, 150, 153, 170, 171, 195};
    const auto& names = GameComponentsLookup::componentNames();
    const auto& types = GameComponentsLookup::componentTypes();
    ASSERT_EQ(GameComponentsLookup::TotalComponents, 196);
    ASSERT_EQ(names.size(), 196u);
    ASSERT_EQ(types.size(), 196u);
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const IndexCase& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.index, expected[i]);
        EXPECT_EQ(names[static_cast<std::size_t>(c.index)], c.name);
        EXPECT_EQ(types[static_cast<std::size_t>(c.index)].type, c.type);
    }
}

TEST(ComponentsLookupTest, InputIndicesNamesAndClasses) {
    const IndexCase cases[] = {
        {InputComponentsLookup::BloodInput, "BloodInput", typeid(BloodInputComponent)},
        {InputComponentsLookup::CoolDown, "CoolDown", typeid(CoolDown)},
        {InputComponentsLookup::FireButton, "FireButton", typeid(FireButtonComponent)},
        {InputComponentsLookup::InputA, "InputA", typeid(InputA)},
        {InputComponentsLookup::Level, "Level", typeid(Level)},
        {InputComponentsLookup::PutDownOn, "PutDownOn", typeid(PutDownOn)},
        {InputComponentsLookup::Skill, "Skill", typeid(SkillComponent)},
        {InputComponentsLookup::xuliTime, "xuliTime", typeid(xuliTime)},
    };
    const int expected[] = {0, 2, 4, 7, 25, 31, 33, 35};
    const auto& names = InputComponentsLookup::componentNames();
    const auto& types = InputComponentsLookup::componentTypes();
    ASSERT_EQ(InputComponentsLookup::TotalComponents, 36);
    ASSERT_EQ(names.size(), 36u);
    ASSERT_EQ(types.size(), 36u);
    EXPECT_EQ(names.back(), "xuliTime");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        const IndexCase& c = cases[i];
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.index, expected[i]);
        EXPECT_EQ(names[static_cast<std::size_t>(c.index)], c.name);
        EXPECT_EQ(types[static_cast<std::size_t>(c.index)].type, c.type);
    }
}

TEST(ComponentsLookupTest, ContextsAreDescribedByTheirTables) {
    Contexts contexts;
    EXPECT_EQ(contexts.game().Name(), "Game");
    EXPECT_EQ(contexts.game().TotalComponents(), 196);
    EXPECT_EQ(contexts.game().Info().componentNames, GameComponentsLookup::componentNames());
    EXPECT_EQ(contexts.input().Name(), "Input");
    EXPECT_EQ(contexts.input().TotalComponents(), 36);
    EXPECT_EQ(contexts.game().NextCreationIndex(), 0);
    // Pools make the registered class of each index.
    GameEntity* e = contexts.game().CreateEntity();
    ecs::IComponent* made = e->CreateComponent(GameComponentsLookup::Position);
    EXPECT_NE(dynamic_cast<PositionComponent*>(made), nullptr);
    ecs::ComponentPool::GiveBack(made);
}

}  // namespace
