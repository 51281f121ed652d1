// The two-way link between game entities and their view objects.
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "game/ecs/GameEcs.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/core/TypeRegistry.h"
#include "support/EngineFixture.h"

namespace {

// View objects and game entities are linked, destroyed, reused and copied, and each side is then
// asked for the other. LinkEntity leaves an EntityLink on the view and a ViewObject component on
// the entity, so HasEntity and GetEntity answer from the view while the entity answers through
// viewObject. Both directions are checked references that read empty once their target is gone.
// The fixture registers the component types before a test makes its objects, and collects the log
// lines in logged.
class EntityLinkTest : public testing_support::EngineTest {
protected:
    EntityLinkTest() {
        RegisterEcsTypes();
        // The sink writes into this fixture through the captured this, so the destructor has to
        // take it off before logged is destroyed.
        core::Logger::SetSink([this](core::LogLevel, std::string_view line) { logged.emplace_back(line); });
    }
    ~EntityLinkTest() override { core::Logger::ResetSink(); }

    static int LinkCount(const core::GameObject& object) {
        // Counts all links on the object, so that a relink which added a second one instead of
        // reusing the first would be seen.
        return static_cast<int>(object.GetComponents<EntityLink>().size());
    }

    std::vector<std::string> logged;
    Contexts contexts;
    GameContext& game = contexts.game();
};

TEST_F(EntityLinkTest, LinksBothWays) {
    core::GameObject* view = core::GameObject::Create("tank1");
    GameEntity* tank = game.CreateEntity();
    EXPECT_FALSE(EntityLinkExtension::HasEntity(view));

    EntityLinkExtension::LinkEntity(view, tank);
    EXPECT_TRUE(EntityLinkExtension::HasEntity(view));
    EXPECT_EQ(EntityLinkExtension::GetEntity(view), tank);
    ASSERT_TRUE(tank->hasViewObject());
    EXPECT_EQ(tank->viewObject().viewObject.Get(), view);
    EXPECT_EQ(LinkCount(*view), 1);
    EXPECT_TRUE(logged.empty());
}

TEST_F(EntityLinkTest, AMissingViewLinksNothing) {
    core::GameObject* gone = core::GameObject::Create("gone");
    core::Ref<core::GameObject> goneRef(gone);
    core::DestroyImmediate(gone);
    // Two kinds of missing view: a reference that never had a target and one whose target was
    // destroyed. Both have to be treated alike.
    const core::Ref<core::GameObject> missing[] = {core::Ref<core::GameObject>(), goneRef};
    for (const auto& view : missing) {
        logged.clear();
        GameEntity* e = game.CreateEntity();
        EntityLinkExtension::LinkEntity(view, e);
        EXPECT_EQ(logged, (std::vector<std::string>{"ViewObject NULL:"}));
        EXPECT_FALSE(e->hasViewObject());
        EXPECT_FALSE(EntityLinkExtension::HasEntity(view));
        // An absent view is an error here, unlike a linked view whose entity has gone, which gives
        // null.
        EXPECT_THROW((void)EntityLinkExtension::GetEntity(view), std::logic_error);
    }
}

TEST_F(EntityLinkTest, APooledViewRelinkedNamesOnlyItsNewEntity) {
    core::GameObject* shellView = core::GameObject::Create("PaoDanShell");
    GameEntity* first = game.CreateEntity();
    EntityLinkExtension::LinkEntity(shellView, first);
    first->isDestroy(true);
    first->Destroy();
    // The view waits in the pool: still linked, to an entity that is gone.
    EXPECT_TRUE(EntityLinkExtension::HasEntity(shellView));
    EXPECT_EQ(EntityLinkExtension::GetEntity(shellView), nullptr);

    GameEntity* second = game.CreateEntity();  // reuses the first one's slot
    // Same address as the first entity, so the null that follows cannot come from comparing
    // pointers; the link must know that its entity ended.
    ASSERT_EQ(second, first);
    EXPECT_EQ(EntityLinkExtension::GetEntity(shellView), nullptr);  // never the newcomer by accident
    EntityLinkExtension::LinkEntity(shellView, second);
    EXPECT_EQ(EntityLinkExtension::GetEntity(shellView), second);
    EXPECT_EQ(LinkCount(*shellView), 1);
}

TEST_F(EntityLinkTest, LinkingAnEntityTwiceIsAnError) {
    core::GameObject* a = core::GameObject::Create("a");
    core::GameObject* b = core::GameObject::Create("b");
    GameEntity* e = game.CreateEntity();
    EntityLinkExtension::LinkEntity(a, e);
    try {
        // The entity already has a ViewObject, so adding a second is refused and the first view
        // stays the one it names.
        EntityLinkExtension::LinkEntity(b, e);
        FAIL() << "expected an error";
    } catch (const ecs::Error& error) {
        EXPECT_EQ(error.Kind(), ecs::ErrorKind::ComponentPresent);
        EXPECT_NE(std::string(error.what()).find("ViewObject"), std::string::npos);
    }
    EXPECT_EQ(e->viewObject().viewObject.Get(), a);
}

TEST_F(EntityLinkTest, GettingTheEntityOfAnUnlinkedViewIsAnError) {
    core::GameObject* plain = core::GameObject::Create("scenery");
    EXPECT_THROW((void)EntityLinkExtension::GetEntity(plain), std::logic_error);
}

TEST_F(EntityLinkTest, ADestroyedViewReadsEmptyFromItsEntity) {
    core::GameObject* view = core::GameObject::Create("effect");
    GameEntity* e = game.CreateEntity();
    EntityLinkExtension::LinkEntity(view, e);
    core::Destroy(view);
    Frames(1);  // destroys are carried out at the end of the frame
    EXPECT_EQ(e->viewObject().viewObject.Get(), nullptr);
    EXPECT_FALSE(EntityLinkExtension::HasEntity(e->viewObject().viewObject));
}

TEST_F(EntityLinkTest, HandlesToPartsOfAViewReadEmptyOnceItIsGone) {
    core::GameObject* zombieView = core::GameObject::Create("Zombie");
    core::GameObject* marker = core::GameObject::Create("101target");
    GameEntity* zombie = game.CreateEntity();
    // The components belong to the view and the transform to the marker; the entity only refers to
    // them. Destroying the view empties two of the handles and destroying the marker the third.
    zombie->AddNavAgent(zombieView->AddComponent<nav::NavMeshAgent>());
    zombie->AddAnimator(zombieView->AddComponent<core::Animator>());
    zombie->AddAITarget(marker->transform());
    EXPECT_NE(zombie->navAgent().navAgent.Get(), nullptr);
    EXPECT_EQ(zombie->aITarget().targetT.Get(), marker->transform());

    core::DestroyImmediate(zombieView);
    core::DestroyImmediate(marker);
    EXPECT_EQ(zombie->navAgent().navAgent.Get(), nullptr);
    EXPECT_EQ(zombie->animator().animator.Get(), nullptr);
    EXPECT_EQ(zombie->aITarget().targetT.Get(), nullptr);
}

TEST_F(EntityLinkTest, ACopiedViewStartsUnlinked) {
    core::GameObject* original = core::GameObject::Create("tank2");
    GameEntity* e = game.CreateEntity();
    EntityLinkExtension::LinkEntity(original, e);
    core::GameObject* copy = core::Instantiate(*original);
    ASSERT_NE(copy, nullptr);
    // Null and not an exception: the copy has its own EntityLink, but one that names no entity.
    // Compare the scenery object, which has no link and throws.
    EXPECT_EQ(EntityLinkExtension::GetEntity(copy), nullptr);
    EXPECT_NE(core::TypeRegistry::Find("EntityLink"), nullptr);
}

}  // namespace
