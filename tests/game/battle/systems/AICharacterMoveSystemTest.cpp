// The body-to-tank copy of computer tanks (a move under 0.025 is not copied, height always 0,
// the player's body never), and the action watcher that hears only real actions.
#include <gtest/gtest.h>

#include "game/battle/BattleFixture.h"
#include "game/battle/systems/AICharacterMoveSystem.h"
#include "game/battle/systems/AISystem.h"
#include "game/ecs/EntityLink.h"
#include "platform/core/Transform.h"

namespace {

using core::Quaternion;
using core::Vector3;

// These tests run two systems on hand-built entities: one brings a tank to where its body's view
// stands, the other counts the tanks whose action it handled. Tank and body are separate entities
// that share an ID, and the view is linked to the body alone. A test moves the view, runs Execute
// and reads the tank's components, so a change there can only come from the system.
class AICharacterMoveSystemTest : public battle_test::BattleTest {
protected:
    AICharacterMoveSystemTest() { copy.Initialize(); }

    // A tank at the origin and its body's view object.
    core::GameObject* Pair(int id, bool ai) {
        GameEntity* tank = game().CreateEntity();
        tank->AddID(id);
        tank->isTank(true);
        tank->AddPosition({0, 0, 0});
        tank->AddRotation(Quaternion::Identity());
        GameEntity* body = game().CreateEntity();
        body->AddID(id);
        body->isCharacter(true);
        core::GameObject* view = core::GameObject::Create("body");
        EntityLinkExtension::LinkEntity(view, body);
        if (ai) {
            tank->isAI(true);
            body->isAI(true);
        }
        return view;
    }

    AICharacterMoveSystem copy{Contexts::sharedInstance()};
};

TEST_F(AICharacterMoveSystemTest, CopiesMovesFromAQuarterOfATenthOnAtGroundHeight) {
    core::GameObject* view = Pair(100, true);
    GameEntity* tank = Tank(100);
    const Quaternion turned = Quaternion::Euler(0, 90, 0);
    struct Case {
        Vector3 body;
        bool copied;
    };
    const Case cases[] = {
        {{0.02f, 3, 0}, false}, {{0.025f, 3, 0}, true}, {{0.025f, 0, 0.02f}, false}, {{0, 7, 4}, true}};
    // All rows share one tank, so a move is measured from the last copied place. Row three goes
    // from (0.025, 0) to (0.025, 0.02), a step of 0.02, and is refused. Row one is refused despite
    // a height of 3, so height does not count as movement.
    Vector3 expected{0, 0, 0};
    for (const Case& c : cases) {
        view->transform()->SetPosition(c.body);
        view->transform()->SetRotation(turned);
        // Without this reset the turn copied in row two would still be there in row three and pass
        // for a fresh copy.
        tank->ReplaceRotation(Quaternion::Identity());
        copy.Execute();
        if (c.copied) expected = {c.body.x, 0, c.body.z};
        EXPECT_EQ(tank->position().position, expected) << c.body.x << "," << c.body.y << "," << c.body.z;
        EXPECT_EQ(tank->rotation().rotation == turned, c.copied) << c.body.x << "," << c.body.z;
    }
}

TEST_F(AICharacterMoveSystemTest, ThePlayersBodyIsNotCopied) {
    core::GameObject* view = Pair(MyInfoData::ID, false);
    view->transform()->SetPosition({5, 0, 5});
    copy.Execute();
    EXPECT_EQ(Tank(MyInfoData::ID)->position().position, (Vector3{0, 0, 0}));
}

TEST_F(AICharacterMoveSystemTest, TheActionWatcherHearsComputerTanksWithAnAction) {
    AISystem watcher(Contexts::sharedInstance());
    ecs::IExecuteSystem& run = watcher;
    GameEntity* ai = game().CreateEntity();
    ai->isAI(true);
    GameEntity* player = game().CreateEntity();
    // Each tank meets one condition only: this one has an action but no AI flag, the other the
    // flag but the action none. Neither may be counted.
    player->AddAIActionType(AIActionType::escape);
    ai->AddAIActionType(AIActionType::none);
    run.Execute();
    EXPECT_EQ(watcher.lastHandled(), 0);
    ai->ReplaceAIActionType(AIActionType::findExp);
    run.Execute();
    EXPECT_EQ(watcher.lastHandled(), 1);
}

}  // namespace
