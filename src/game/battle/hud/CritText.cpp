// The drifting text's start at the player's tank and its rise, fall and sideways drift.
#include "game/battle/hud/CritText.h"

#include "game/data/MyInfoData.h"
#include "game/menus/MainMenuUICtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

// Plays a drifting text once per enabling. OnEnable arms isPlaying and listens for tanks; TestAdd
// lets only the player's through, disarms, and hands the tank's viewport point to Move, which
// shifts the text frame by frame until its time is up. OnDisable drops the listener, so each
// enabling attaches a fresh one.
void CritText::OnEnable() {
    isPlaying = true;
    if (ui::Text* label = text.Get()) label->SetText(MainMenuUICtrl::getContentTxt("809"));
    if (!Rect.Get()) Rect = GetComponent<ui::RectTransform>();
    GameContext& game = Contexts::sharedInstance().game();
    ecs::Group& tanks =
        game.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::ID(), GameMatcher::Position()}));
    listeners_.Listen(game, tanks, ecs::GroupListeners::On::Added,
                      [this](ecs::Entity* e) { TestAdd(static_cast<GameEntity*>(e)); });
}

void CritText::OnDisable() {
    listeners_.Clear();
}

void CritText::TestAdd(GameEntity* entity) {
    if (!isPlaying || !entity->hasID() || entity->iD().ID != MyInfoData::ID) return;
    const render::Camera* camera = render::Camera::main();
    if (!camera) return;
    // Cleared only after the camera check, so an arrival without a camera leaves the text armed
    // for the next one.
    isPlaying = false;
    // A look, not the match: the cosmetic stream.
    random_X = core::CosmeticRandom().Range(-10, 10);
    const core::Vector3 at = camera->WorldToViewportPoint(entity->position().position);
    StartRoutine(Move(at.x, at.y));
}

core::Routine CritText::Move(float x, float y) {
    float elapsed = 0;
    bool rising = true;
    while (elapsed <= kEndTime) {
        const float dt = core::Time::deltaTime();
        // random_X sets both direction and speed: at the default 5, a value of 4 drifts 20 units a
        // second and -4 the same the other way.
        x += MoveSpeed_x * dt * static_cast<float>(random_X);
        if (elapsed < kRiseTime) {
            y += dt * MoveSpeed_y;
        } else if (rising) {
            rising = false;  // one frame at the top
        } else {
            // Sinks twice as fast as it rose. At the default 50 it climbs about 25 units in half a
            // second, then drops 100 a second and ends roughly 175 below its start.
            y -= dt * MoveSpeed_y * 2;
        }
        if (ui::RectTransform* rect = Rect.Get()) rect->SetAnchoredPosition({x, y});
        co_await core::NextFrame{};
        elapsed += core::Time::deltaTime();
    }
}

void RegisterCritTextType() {
    core::RegisterType<CritText>("CritText")
        .Field("text", &CritText::text)
        .Field("Rect", &CritText::Rect)
        .Field("offset_x", &CritText::offset_x)
        .Field("offset_y_Up", &CritText::offset_y_Up)
        .Field("offset_y_Down", &CritText::offset_y_Down)
        .Field("MoveSpeed_x", &CritText::MoveSpeed_x)
        .Field("MoveSpeed_y", &CritText::MoveSpeed_y);
}
