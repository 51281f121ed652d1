// The tanks' movement bodies: one "TankCharacter" per character entity, at its position and
// unrotated, linked both ways and carrying the tank's ID, for every tank a match sets up; none,
// with a clear report, when the template is missing or the entity already has a body.
#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>

#include "game/battle/BattleFixture.h"
#include "game/battle/systems/CreateCharacterViewSystem.h"
#include "game/battle/views/TankCharacterCtrl.h"
#include "game/battle/views/TankInitCtrl.h"
#include "game/data/GlobalPersistanceData.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"

namespace {

using core::Vector3;

// One run of the system, as its place in the list makes it.
void Pass(CreateCharacterViewSystem& system) {
    // The cast selects Execute as the reactive base declares it. The run works on what the system
    // has collected so far, so the tests build the system first and make their entities
    // afterwards.
    static_cast<ecs::ReactiveSystem<GameEntity>&>(system).Execute();
}

class CharacterViewTest : public battle_test::BattleTest {
protected:
    GameEntity* MakeCharacter(int id, Vector3 at) {
        GameEntity* character = game().CreateEntity();
        character->AddPosition(at);
        character->AddID(id);
        // The flag goes up last, so the entity already has its position and ID when it becomes a
        // character.
        character->isCharacter(true);
        return character;
    }
    static core::GameObject* Body(GameEntity* character) {
        // The component is read only when present, so an entity without a view gives null and the
        // tests can compare the result directly.
        return character->hasViewObject() ? character->viewObject().viewObject.Get() : nullptr;
    }
};

TEST_F(CharacterViewTest, EveryTankOfAMatchGetsOneBodyWithItsIDAtItsPlace) {
    // The player and three computer tanks (slots 1 and 3), as the set-up spawns them.
    GlobalPersistanceData::Instance().tankScenes = 1;
    AIInitConfigure init{};
    init.gameMode = "0";
    init.playerLevel = "1-30";
    init.aiConfig = "c";
    init.aiUpdateConfig = "AI_1";
    tables->_AIInitConfigure = {init};
    AIConfigure counts{};
    counts.config = "c";
    // Each string column except the key is filled: "2" for AI_1, "1" for AI_3 and "0" for the
    // rest, so no count stays blank. get_if gives null for a column whose member is not a string,
    // and that column is skipped. The key keeps "c", the value init.aiConfig refers to.
    for (const auto& column : ConfigSchema<AIConfigure>::Columns())
        if (auto member = std::get_if<std::string AIConfigure::*>(&column.member); member && column.name != "config")
            counts.*(*member) = column.name == "AI_1" ? "2" : column.name == "AI_3" ? "1" : "0";
    tables->_AIConfigure = {counts};
    UseTables();
    RequestBareMap();
    core::GameObject::Create("TankInitCtrl")->AddComponent<TankInitCtrl>();
    Frames(60);

    std::map<int, GameEntity*> characters;
    // The player is 1, the two tanks of AI_1 are 100 and 101, and the single tank of AI_3 is 300.
    for (int id : {1, 100, 101, 300}) {
        SCOPED_TRACE(id);
        GameEntity* tank = Tank(id);
        ASSERT_NE(tank, nullptr);
        // The body hangs on a separate character entity, reached through the tank's characterMove,
        // and not on the tank itself.
        GameEntity* character = tank->characterMove().value.Get();
        ASSERT_NE(character, nullptr);
        characters[id] = character;
        core::GameObject* body = Body(character);
        ASSERT_NE(body, nullptr);
        auto* ctrl = body->GetComponent<TankCharacterCtrl>();
        ASSERT_NE(ctrl, nullptr);
        EXPECT_EQ(ctrl->ID, id);
        EXPECT_EQ(EntityLinkExtension::GetEntity(body), character);
        EXPECT_EQ(body->transform()->position(), character->position().position);
        EXPECT_EQ(body->transform()->position(), tank->position().position);
        EXPECT_EQ(body->transform()->rotation(), core::Quaternion::Identity());
        EXPECT_EQ(body->layer(), core::Layers::NameToLayer("PhysicsMove"));
        // Only the computer tanks' bodies have an agent; the player's, with ID 1, has none.
        EXPECT_EQ(ctrl->agent() != nullptr, id != 1);
    }
    // Four tanks must give exactly four bodies in the scene, so a stray or doubled one shows here
    // even if every link above is right.
    EXPECT_EQ(core::FindObjectsOfType<TankCharacterCtrl>().size(), characters.size());
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(CharacterViewTest, TheBodyIsLinkedThenAnnouncedOnceMore) {
    CreateCharacterViewSystem creator(Contexts::sharedInstance());
    int announced = 0;
    ecs::Group& views = game().GetGroup(GameMatcher::ViewObject());
    // Replacing a component raises the added event again although the entity never left the group,
    // which is why one body counts twice. The handler writes to a local variable by reference.
    const ecs::HandlerId listener =
        views.OnEntityAdded().Subscribe([&](ecs::Group&, ecs::Entity*, int, ecs::IComponent*) { ++announced; });
    GameEntity* character = MakeCharacter(7, {3, 0, -7});
    Pass(creator);
    // This comes before the first ASSERT, which leaves the test on failure and would otherwise
    // keep a handler pointing at the dead counter.
    views.OnEntityAdded().Unsubscribe(listener);  // the shared context outlives this test
    ASSERT_NE(Body(character), nullptr);
    EXPECT_EQ(announced, 2);  // linked, then replaced with the same body
    EXPECT_EQ(Body(character)->transform()->position(), Vector3(3, 0, -7));
    EXPECT_EQ(Body(character)->GetComponent<TankCharacterCtrl>()->ID, 7);
    EXPECT_TRUE(errors().empty()) << errors().front();
}

TEST_F(CharacterViewTest, AnEntityThatAlreadyHasABodyGetsNoSecondOne) {
    CreateCharacterViewSystem creator(Contexts::sharedInstance());
    core::GameObject* old = core::GameObject::Create("old body");
    GameEntity* character = game().CreateEntity();
    character->AddID(8);
    // The old body is attached before the character flag is set, so the entity never appears to
    // the system as a character without one.
    character->AddViewObject(old);
    character->isCharacter(true);
    GameEntity* next = MakeCharacter(9, {1, 0, 1});
    Pass(creator);
    EXPECT_EQ(Body(character), old);
    EXPECT_TRUE(ErrorContains("character of tank 8 already has a body"));
    EXPECT_NE(Body(next), nullptr);  // the others of the pass still get theirs
    // The old body carries no TankCharacterCtrl, so the single one found belongs to tank 9.
    EXPECT_EQ(core::FindObjectsOfType<TankCharacterCtrl>().size(), 1u);
}

TEST_F(CharacterViewTest, AMissingTemplateIsReportedAndMakesNoBody) {
    // The only root left is the test's own folder, which has no such template, and clearing the
    // cache keeps an already loaded copy from answering. Both must happen before the system is
    // built, because the error is expected from its constructor.
    core::SetAssetRoots({assets.path()});
    core::Resources::ClearCache();
    CreateCharacterViewSystem creator(Contexts::sharedInstance());
    EXPECT_TRUE(ErrorContains("no template \"TankCharacter\""));
    GameEntity* character = MakeCharacter(1, {0, 0, 0});
    Pass(creator);
    Frames(1);
    EXPECT_FALSE(character->hasViewObject());
    EXPECT_TRUE(core::FindObjectsOfType<TankCharacterCtrl>().empty());
    // Nothing cached under the narrowed root may carry over into later tests.
    core::Resources::ClearCache();
}

}  // namespace
