/*
 * Creates a game entity for the scene object and keeps a slider in step with its health. OnStart
 * builds the entity and then listens for updates of current health; OnHealth picks out its own
 * entity by ID and sets the slider. The slider is turned to the camera's rotation once, at start.
 */
#include "game/devtools/TestwoodCtrl.h"

#include "game/ecs/EntityLink.h"
#include "game/ecs/GameEcs.h"
#include "platform/core/GameObject.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Widgets.h"

void TestwoodCtrl::OnStart() {
    GameContext& game = Contexts::sharedInstance().game();
    GameEntity* e = game.CreateEntity();
    EntityLinkExtension::LinkEntity(core::Ref<core::GameObject>(gameObject()), e);
    e->AddHealth(kHealth);
    e->AddID(id);
    e->AddViewAsset("wood");
    e->AddRotation(core::Quaternion::Identity());
    e->AddPosition(transform()->position());
    e->AddCurrentHealth(kHealth);
    entity_ = ecs::EntityHandle<GameEntity>(e);
    // Listening starts after the components are added, so building this entity does not call
    // OnHealth.
    listeners_.Listen(game, game.GetGroup(GameMatcher::CurrentHealth()), ecs::GroupListeners::On::Updated,
                      [this](ecs::Entity* changed) { OnHealth(static_cast<GameEntity*>(changed)); });
    if (ui::Slider* slider = healthSlider.Get())
        if (render::Camera* camera = render::Camera::main())
            slider->transform()->SetRotation(camera->transform()->rotation());
}

void TestwoodCtrl::OnDestroy() {
    // The listener captures `this`, so it has to be gone before the object is.
    listeners_.Clear();
}

float TestwoodCtrl::Fill(float current, float maximum) {
    // 250 of 1000 gives 0.25; the test avoids a division by zero.
    return maximum > 0 ? current / maximum : 0.0f;
}

void TestwoodCtrl::OnHealth(GameEntity* e) {
    // The group covers every entity with current health, so others are turned away by ID. Health
    // is tested as well because the maximum is read below.
    if (!e || !e->hasID() || e->iD().ID != id || !e->hasHealth()) return;
    if (ui::Slider* slider = healthSlider.Get())
        slider->SetValue(Fill(e->currentHealth().currentHealth, e->health().Health));
}
