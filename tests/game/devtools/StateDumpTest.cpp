// The state dump: both contexts in creation order, components by name with their fields, and
// references that read null once their target is gone.
#include <gtest/gtest.h>

#include "game/devtools/StateDump.h"
#include "game/ecs/GameEcs.h"

namespace {

// Builds a small world by hand, dumps it, then destroys a referenced entity and dumps it again.
TEST(StateDump, ListsEveryEntityOfBothContextsWithItsComponents) {
    Contexts contexts;
    GameEntity* character = contexts.game().CreateEntity();
    character->isCharacter(true);
    GameEntity* tank = contexts.game().CreateEntity();
    tank->AddID(1);
    tank->isTank(true);
    tank->AddPosition({1.5f, 0, -2});
    tank->AddCharacterMove(ecs::EntityHandle<GameEntity>(character));
    // The first handle is empty from the start, so it must read null without ever having had a
    // target.
    tank->AddLockTarget(ecs::EntityHandle<GameEntity>(), ecs::EntityHandle<GameEntity>(character));
    contexts.input().CreateEntity()->AddInputID(1);

    nlohmann::ordered_json dump = StateDumpJson(contexts, 42);
    EXPECT_EQ(dump["frame"], 42);
    ASSERT_EQ(dump["game"].size(), 2u);
    // The entity number is its creation index, the same number that references to it carry, so the
    // two can be matched.
    EXPECT_EQ(dump["game"][0]["entity"], character->CreationIndex());
    const auto& components = dump["game"][1]["components"];
    EXPECT_EQ(components["ID"]["ID"], 1);
    // A flag component has no fields and is written as plain true.
    EXPECT_EQ(components["Tank"], true);
    EXPECT_EQ(components["Position"]["position"], nlohmann::ordered_json::array({1.5, 0.0, -2.0}));
    EXPECT_EQ(components["CharacterMove"]["value"]["entity"], character->CreationIndex());
    EXPECT_TRUE(components["LockTarget"]["now"].is_null());
    EXPECT_EQ(dump["input"][0]["components"]["InputID"]["id"], 1);

    contexts.game().DestroyEntity(character);
    dump = StateDumpJson(contexts, 43);
    // The tank has moved up to index 0. It still has its CharacterMove component, but the handle
    // inside now reads null instead of a stale index.
    ASSERT_EQ(dump["game"].size(), 1u);
    EXPECT_TRUE(dump["game"][0]["components"]["CharacterMove"]["value"].is_null());
}

}  // namespace
