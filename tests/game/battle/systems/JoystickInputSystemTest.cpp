// The steering requests: the stick "Move" driven by the mouse as a touch, the W, S, A, D keys,
// the left-edge continue rule, key release, the drops, the tutorial step and the listeners that
// must stay single across match starts.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "game/battle/BattleFixture.h"
#include "game/battle/hud/GameOverUIController.h"
#include "game/battle/systems/JoystickInputSystem.h"
#include "platform/core/Resources.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Joystick.h"

namespace {

using core::Vector2;
using input::KeyCode;

class JoystickInputTest : public battle_test::BattleTest {
protected:
    JoystickInputTest() {
        render::Screen::SetSize(1280, 720);
        input::Input::Reset();
        input::Input::Attach(*engine);
        core::GameObject::Create("EventSystem")->AddComponent<ui::EventSystem>();
        system = std::make_unique<JoystickInputSystem>(Contexts::sharedInstance());
        JoystickInputSystem::noMove = false;
    }
    ~JoystickInputTest() override {
        system.reset();
        // A stick still held ends its move when the engine goes; the counters are gone by then.
        for (const core::Ref<ui::Joystick>& stick : sticks) {
            if (ui::Joystick* s = stick.Get()) {
                s->onMoveStart.RemoveAllListeners();
                s->onMoveEnd.RemoveAllListeners();
            }
        }
        input::Input::Reset();
        JoystickInputSystem::noMove = false;
    }

    // The scene's stick: the template, its picture in the bottom-left corner, the knob "Move".
    ui::Joystick* Stick() {
        auto asset = core::Resources::Load<core::TemplateAsset>("Scene/Joystick");
        EXPECT_TRUE(asset);
        auto* stick = core::Instantiate(*asset)->GetComponentInChildren<ui::Joystick>();
        EXPECT_EQ(stick->name(), "Move");
        stick->onMoveStart.AddListener([this] { ++stickStarts; });
        stick->onMoveEnd.AddListener([this](Vector2) { ++stickEnds; });
        sticks.emplace_back(stick);
        return stick;
    }

    // One frame (input, the stick) and then one pass of the system, as the runner does.
    void Pass() {
        Frames(1);
        system->Execute();
    }
    void Key(KeyCode key, bool down) { input::Input::QueueKey(key, down); }
    // The mouse pressed at `from`, dragged to `to` and released there, a pass per step.
    void DragAndRelease(Vector2 from, Vector2 to) {
        input::Input::QueueMouseButton(0, true, from);
        Pass();
        input::Input::QueueMouseMove(to);
        Pass();
        input::Input::QueueMouseButton(0, false, to);
        Pass();
    }

    InputEntity* Joystick() { return input().joystickInputMoveEntity(); }
    bool Steering() { return Joystick()->putDownOn().isTrue; }
    Vector2 Direction() { return Joystick()->joyStickDirection().direction; }

    std::unique_ptr<JoystickInputSystem> system;
    std::vector<core::Ref<ui::Joystick>> sticks;
    int stickStarts = 0;
    int stickEnds = 0;
};

TEST_F(JoystickInputTest, AMatchStartsWithTheJoystickEntityAtRest) {
    JoystickInputSystem::noMove = true;
    system->isContinueMove = true;
    system->Initialize();
    ASSERT_NE(Joystick(), nullptr);
    EXPECT_FALSE(Steering());
    EXPECT_EQ(Direction(), Vector2(0, 0));
    EXPECT_FALSE(JoystickInputSystem::noMove);
    EXPECT_FALSE(system->isContinueMove);
    // A second start without leaving the match keeps the one entity.
    system->Initialize();
    EXPECT_EQ(input().GetGroup(InputMatcher::JoystickInputMove()).Count(), 1);
}

// A release left of 30 pixels while steering left keeps the tank going every pass; at 30 it stops.
TEST_F(JoystickInputTest, ReleasingAtTheLeftEdgeWhileSteeringLeftKeepsMoving) {
    struct Case {
        float releaseX;
        bool keepsMoving;
    };
    for (const Case& c : {Case{29, true}, Case{30, false}}) {
        SCOPED_TRACE(c.releaseX);
        ui::Joystick* stick = Stick();
        system->Initialize();
        auto moves = input().CreateCollector(
            InputMatcher::AllOf({InputMatcher::JoystickInputMove(), InputMatcher::PutDownOn()}));
        DragAndRelease({210, 190}, {c.releaseX, 190});  // from the knob
        EXPECT_EQ(system->isContinueMove, c.keepsMoving);
        for (int pass = 0; pass < 3; ++pass) {
            moves->ClearCollectedEntities();
            Pass();
            EXPECT_EQ(Steering(), c.keepsMoving);
            EXPECT_EQ(moves->Count(), c.keepsMoving ? 1 : 0) << "a request every pass while continuing";
            if (c.keepsMoving) {
                EXPECT_EQ(Direction(), Vector2(-1, 0));
            }
        }
        // The next release of the stick ends the continued move.
        if (c.keepsMoving) {
            DragAndRelease({300, 300}, {400, 300});
            EXPECT_FALSE(system->isContinueMove);
            EXPECT_FALSE(Steering());
        }
        core::DestroyImmediate(stick->transform()->root()->gameObject());
    }
}

TEST_F(JoystickInputTest, TheFirstHeldKeyOfWSADSteers) {
    struct Case {
        std::vector<KeyCode> held;
        Vector2 direction;
    };
    const Case cases[] = {
        {{KeyCode::W, KeyCode::D}, {0, 1}},
        {{KeyCode::A, KeyCode::S}, {0, -1}},
        {{KeyCode::D, KeyCode::A}, {-1, 0}},
        {{KeyCode::D}, {1, 0}},
    };
    system->Initialize();
    for (const Case& c : cases) {
        for (KeyCode k : c.held) Key(k, true);
        Pass();
        EXPECT_TRUE(Steering());
        EXPECT_EQ(Direction(), c.direction);
        EXPECT_EQ(system->lastDir, c.direction);
        for (KeyCode k : c.held) Key(k, false);
        Pass();
    }
}

// Keys call Move directly: the stick never hears of them, so its move-start cannot be taken
// for a touch; and letting go of the last key ends the move, continued move included.
TEST_F(JoystickInputTest, ReleasingTheLastKeyEndsTheMoveWithoutTheSticksEvents) {
    ui::Joystick* stick = Stick();
    system->Initialize();
    Key(KeyCode::W, true);
    Key(KeyCode::D, true);
    Pass();
    Key(KeyCode::W, false);  // D still held: steering on to the right
    Pass();
    EXPECT_TRUE(Steering());
    EXPECT_EQ(Direction(), Vector2(1, 0));
    system->isContinueMove = true;
    Key(KeyCode::D, false);
    Pass();
    EXPECT_FALSE(Steering());
    EXPECT_FALSE(system->isContinueMove);
    EXPECT_FALSE(stick->isMoving());
    EXPECT_EQ(stickStarts, 0);
    EXPECT_EQ(stickEnds, 0);
}

// A key let go while the finger still holds the stick off centre leaves the stick steering.
TEST_F(JoystickInputTest, AKeyLetGoWhileTheStickIsHeldKeepsSteering) {
    Stick();
    system->Initialize();
    Key(KeyCode::W, true);
    input::Input::QueueMouseButton(0, true, {130, 190});  // on the ring, off the knob
    Pass();
    input::Input::QueueMouseMove({30, 190});
    Key(KeyCode::W, false);
    Pass();
    EXPECT_TRUE(Steering());
    EXPECT_EQ(Direction(), Vector2(-1, 0));
}

TEST_F(JoystickInputTest, MovesAreDroppedWhileNoMoveOrTheResultScreenShows) {
    enum class Hold { noMove, resultScreen };
    for (Hold hold : {Hold::noMove, Hold::resultScreen}) {
        SCOPED_TRACE(static_cast<int>(hold));
        ui::Joystick* stick = Stick();
        system->Initialize();
        GameOverUIController* screen = nullptr;
        if (hold == Hold::noMove) JoystickInputSystem::noMove = true;
        if (hold == Hold::resultScreen) {
            screen = core::GameObject::Create("GameOverUI")->AddComponent<GameOverUIController>();
            screen->inGameOver = true;
        }
        Key(KeyCode::W, true);
        Pass();
        input::Input::QueueMouseButton(0, true, {200, 300});
        Pass();
        input::Input::QueueMouseMove({300, 300});
        Pass();
        EXPECT_FALSE(Steering());
        EXPECT_EQ(Direction(), Vector2(0, 0));
        EXPECT_EQ(system->lastDir, Vector2(0, 0));
        // Let go again: once the hold ends the same key steers.
        JoystickInputSystem::noMove = false;
        if (screen) screen->inGameOver = false;
        Pass();
        EXPECT_TRUE(Steering());
        Key(KeyCode::W, false);
        input::Input::QueueMouseButton(0, false, {300, 300});
        Pass();
        if (screen) core::DestroyImmediate(screen->gameObject());
        core::DestroyImmediate(stick->transform()->root()->gameObject());
        system->lastDir = {};
    }
}

TEST_F(JoystickInputTest, TheTutorialsStartMoveIsRaisedOncePerSystemList) {
    GlobalPersistanceData::isGuidance = true;
    int startMoves = 0;
    auto count = [&](GuidanceState s) { startMoves += s == GuidanceState::StartMove ? 1 : 0; };
    GameEvent::evtGameGuidance.AddListener(this, count);
    for (int match = 0; match < 2; ++match) {
        system->Initialize();
        Key(KeyCode::A, true);
        Pass();
        Pass();
        Key(KeyCode::A, false);
        Pass();
    }
    GameEvent::evtGameGuidance.RemoveListener(this);
    EXPECT_EQ(startMoves, 1);
    EXPECT_TRUE(system->isMove);
}

TEST_F(JoystickInputTest, TheGameOverListenerIsAddedOnceAndEndsAContinuedMove) {
    const size_t before = GameEvent::evtGameOver.ListenerCount();
    system->Initialize();
    system->Initialize();
    EXPECT_EQ(GameEvent::evtGameOver.ListenerCount(), before + 1);

    Key(KeyCode::A, true);
    Pass();
    system->isContinueMove = true;
    GameEvent::evtGameOver.Raise(GameOverOperationType::revive);
    EXPECT_FALSE(system->isContinueMove);
    EXPECT_FALSE(Steering());
    Key(KeyCode::A, false);
    Pass();

    system.reset();
    EXPECT_EQ(GameEvent::evtGameOver.ListenerCount(), before);
}

// The stick's events reach the system once per match: a second start on the same stick does
// not add a second listener, and a new scene's stick takes over from the old one.
TEST_F(JoystickInputTest, TheSticksEventsReachTheSystemOnce) {
    ui::Joystick* first = Stick();
    system->Initialize();
    system->Initialize();
    EXPECT_EQ(first->onMove.listenerCount(), 1u);
    EXPECT_EQ(first->onMoveEnd.listenerCount(), 2u);  // the test's counter and the system

    first->gameObject()->SetActive(false);  // the old scene's stick, on its way out
    ui::Joystick* second = Stick();
    system->Initialize();
    EXPECT_EQ(first->onMove.listenerCount(), 0u);
    EXPECT_EQ(second->onMove.listenerCount(), 1u);

    system.reset();
    EXPECT_EQ(second->onMove.listenerCount(), 0u);
}

// Left-handed players steer on the right half, with the stick's picture in the right corner.
TEST_F(JoystickInputTest, TheTouchHalfAndThePictureFollowHandedness) {
    struct Case {
        bool leftHanded;
        float areaX;
        float anchorX;
        float pictureX;
    };
    ui::Joystick* stick = Stick();
    auto* picture = static_cast<ui::RectTransform*>(stick->transform()->parent());
    for (const Case& c : {Case{true, 640, 1, -210}, Case{true, 640, 1, -210}, Case{false, 0, 0, 210}}) {
        SCOPED_TRACE(c.leftHanded);
        GlobalPersistanceData::Instance().UseLeftHanded(c.leftHanded);
        system->Initialize();
        EXPECT_FLOAT_EQ(stick->touchArea().x, c.areaX);
        EXPECT_FLOAT_EQ(stick->touchArea().width, 640);
        EXPECT_FLOAT_EQ(picture->anchorMin().x, c.anchorX);
        EXPECT_FLOAT_EQ(picture->anchorMax().x, c.anchorX);
        EXPECT_FLOAT_EQ(picture->anchoredPosition().x, c.pictureX);
    }
}

}  // namespace
