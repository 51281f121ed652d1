/*
 * Flips the activity of two camera objects on a click and raises an event with the new state of
 * the first. The two are flipped independently, so they take turns when the scene starts with one
 * on and the other off.
 */
#include "game/devtools/TestButton.h"

#include "game/ecs/GameEcs.h"
#include "game/frame/GameEvent.h"
#include "platform/core/GameObject.h"
#include "platform/render/Camera.h"

void TestButton::OnCreate() {
    // Formed but never read: only the camera switch matters here.
    GameContext& game = Contexts::sharedInstance().game();
    (void)game.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::ID()}));
    (void)game.GetGroup(GameMatcher::AllOf({GameMatcher::Zombie(), GameMatcher::ID()}));
    (void)game.GetGroup(GameMatcher::AllOf({GameMatcher::TankBase(), GameMatcher::ID()}));
}

void TestButton::OnTestButtonClick() {
    // Stays false when camera1 is not set; otherwise it is read back after the flip.
    bool mainOn = false;
    if (render::Camera* c = camera1.Get()) {
        core::GameObject* go = c->gameObject();
        go->SetActive(!go->activeSelf());
        mainOn = go->activeSelf();
    }
    if (render::Camera* c = camera2.Get()) {
        core::GameObject* go = c->gameObject();
        go->SetActive(!go->activeSelf());
    }
    GameEvent::updateHpPos.Raise(mainOn);
}
