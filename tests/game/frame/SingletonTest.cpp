// Singleton bases: made once; behaviour singletons found, made and found again.
#include "game/frame/Singleton.h"

#include <gtest/gtest.h>

#include "support/EngineFixture.h"

namespace {

// Exercises both singleton bases with the smallest possible classes. Counter counts its
// constructions, and its private constructor leaves creation to the befriended base. Jukebox adds
// nothing, so what the tests see is the base's own search: a component already in a scene, then an
// object bearing the class name, then a new persistent object.
class Counter : public Singleton<Counter> {
    friend class Singleton<Counter>;
    Counter() { ++made; }

public:
    static inline int made = 0;
    int value = 0;
};

TEST(SingletonTest, MadeOnFirstUseOnly) {
    // Drops an instance left from before, then zeroes the count, so the one construction counted
    // is the one made below.
    Counter::ResetForTests();
    Counter::made = 0;
    Counter::Instance().value = 5;
    EXPECT_EQ(Counter::Instance().value, 5);
    EXPECT_EQ(Counter::made, 1);
}

class Jukebox : public MonoSingleton<Jukebox> {};

using MonoSingletonTest = testing_support::EngineTest;

TEST_F(MonoSingletonTest, MakesAPersistentObjectNamedAfterTheClass) {
    Jukebox& j = Jukebox::Instance();
    EXPECT_EQ(j.gameObject()->name(), "Jukebox");
    EXPECT_EQ(j.gameObject()->scene(), engine->persistentScene());
    EXPECT_EQ(&Jukebox::Instance(), &j);
}

TEST_F(MonoSingletonTest, AddsToAnExistingObjectOfThatName) {
    core::GameObject* existing = core::GameObject::Create("Jukebox");
    Jukebox& j = Jukebox::Instance();
    EXPECT_EQ(j.gameObject(), existing);
    // The adopted object is moved to the persistent scene, unlike a component found ready-made,
    // which stays where it was placed.
    EXPECT_EQ(existing->scene(), engine->persistentScene());
}

TEST_F(MonoSingletonTest, FindsOneInTheSceneAndReplacesItWhenDestroyed) {
    auto* placed = core::GameObject::Create("placed")->AddComponent<Jukebox>();
    EXPECT_EQ(&Jukebox::Instance(), placed);
    EXPECT_NE(placed->gameObject()->scene(), engine->persistentScene());  // lives with its scene
    // Destroys at once, without waiting for a frame, so the next call meets a dead instance and
    // must make another.
    core::DestroyImmediate(placed->gameObject());
    Jukebox& again = Jukebox::Instance();
    EXPECT_NE(&again, placed);
    EXPECT_EQ(again.gameObject()->name(), "Jukebox");
}

TEST_F(MonoSingletonTest, SeveralInTheScenesLogsAndUsesOne) {
    std::vector<std::string> lines;
    core::Logger::SetSink([&](core::LogLevel, std::string_view l) { lines.emplace_back(l); });
    auto* first = core::GameObject::Create("a")->AddComponent<Jukebox>();
    core::GameObject::Create("b")->AddComponent<Jukebox>();
    EXPECT_EQ(&Jukebox::Instance(), first);
    // The sink writes to a local vector, so it is removed before the ASSERT that could leave the
    // test early.
    core::Logger::ResetSink();
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "该类型存在不止一个");
}

}  // namespace
