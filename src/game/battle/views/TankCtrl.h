// The tank view: follows one tank entity and shows its hull, skin, turret, health bar, hurt
// flash, death and bush visibility, and picks the shadow technique.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/frame/GameEvent.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Group.h"
#include "platform/ecs/GroupListeners.h"
#include "platform/tween/Tween.h"

class Contexts;
class GameContext;
class GameEntity;
class InputContext;

namespace render {
class Camera;
class Drawable;
class ShadowProjector;
}  // namespace render
namespace ui {
class CanvasGroup;
class Image;
class Slider;
}  // namespace ui
namespace physics {
class CharacterController;
}

class TankCtrl : public core::Behaviour {
public:
    int id = 0;                                ///< the tank's ID, written by the view's creator before the view starts
    ecs::EntityHandle<GameEntity> gameEntity;  ///< the linked tank, looked up once at start

    // References set in the template.
    core::Ref<render::Drawable> tankR;  ///< the hull
    core::Ref<render::Drawable> tankShadowR;
    core::Ref<render::Drawable> paodanFireR;  ///< cannon turret
    core::Ref<render::Drawable> paodanFireShadowR;
    core::Ref<render::Drawable> daodanFireR;  ///< missile turret
    core::Ref<render::Drawable> daodanFireShadowR;
    core::Ref<render::Drawable> sandanFireR;  ///< spread-gun turret
    core::Ref<render::Drawable> sandanFireShadowR;
    core::Ref<core::Transform> ShellTransform;  ///< the muzzle
    core::Ref<core::Transform> TankTurret;      ///< turned by locking and aimed fire
    core::Ref<core::Transform> paota;           ///< the barrel that recoils; rests at its local origin
    core::Ref<ui::Slider> slider;               ///< world-space health bar
    core::Ref<ui::CanvasGroup> uiCanvasGroup;   ///< the overhead interface
    core::Ref<core::GameObject> BagCountPanel;  ///< magazine panel, the player's tank only
    core::Ref<core::GameObject> LockRender;     ///< lock ring under the tank
    core::Ref<render::ShadowProjector> Sp;
    core::Color hitColor = core::Color::Red();
    core::Ref<render::Drawable> shieldR;
    core::Ref<core::GameObject> xuliEffect;
    core::Ref<core::GameObject> chargingEffect;
    core::Ref<core::GameObject> moveEffect;  ///< movement trail
    core::Ref<core::GameObject> AttactEffect;
    core::Color Invincible = core::Color::White();  ///< tint while invincible
    core::Ref<ui::Image> rangeImage;
    core::Ref<ui::CanvasGroup> rangeCanvasGroup;

    // State.
    core::Quaternion direction = core::Quaternion::Identity();  ///< the rotation the view turns toward
    core::Vector3 targetScale = core::Vector3::One();
    float health = 0;                                     ///< the last current health the view saw
    float hurtMatValue = 0;                               ///< strength of the hurt flash, 0 to 1
    core::Color tankHurtColor = core::Color(1, 0, 0, 0);  ///< "_HitColor"; its alpha is the flash
    float turretFireValue = 0.2f;                         ///< recoil distance, world units
    core::Vector3 LockUIScale = core::Vector3::One();
    float moveIndex = 0;
    float _move = 0;  ///< tread scroll, "_Move"
    core::Ref<physics::CharacterController> characterCtrl;
    bool hasAttactEffect = false;

    void OnStart() override;
    void OnUpdate() override;
    void OnDestroy() override;

    void Render(bool isRender);
    void SelectShadowType();
    void UseTankMeshShadow(bool use);
    void CreatInputFireEntity();
    void TurretEnable();

    // Group-event handlers; each does nothing for another tank's entity.
    void updateHealth(GameEntity* entity);
    void LockUIScaleUpdate(GameEntity* entity);
    void move(GameEntity* entity);
    void RenderUpdate(GameEntity* entity);
    void tankIsNoHealth(GameEntity* entity);
    void tankTurretUpdate(GameEntity* entity);
    void tankTurretAdd(GameEntity* entity);
    void tankFireEffect(GameEntity* entity);
    void TankPet_OnEntityAdded(GameEntity* entity);
    void TankPet_OnEntityRemoved(GameEntity* entity);
    void Guidancehide(GuidanceState state);

    // The skin id of a tank as a number; nothing when it has none or it is not a number.
    [[nodiscard]] static std::optional<int> SkinOf(const GameEntity& tank);
    // How many group handlers the view holds now (0 before start and after destroy).
    [[nodiscard]] std::size_t subscriptionCount() const { return live_.listeners.size(); }

private:
    using On = ecs::GroupListeners::On;
    void Listen(ecs::Group& group, On on, void (TankCtrl::*handler)(GameEntity*));
    void StopListening();

    [[nodiscard]] bool IsMine(const GameEntity* entity) const;
    void ApplySkin();
    void ShowTurret(render::Drawable* model, render::Drawable* shadow);
    void ShowTurretOf(const GameEntity& tank);
    void WriteHitColor();
    // The hull and the three turret models: the ones that carry the skin and the flash.
    [[nodiscard]] std::vector<render::Drawable*> SkinnedModels() const;

    // What a started view holds; a copy of the view starts without it.
    struct Live {
        Live() = default;
        Live(const Live&) {}
        Live& operator=(const Live&) { return *this; }
        GameContext* ctx = nullptr;
        InputContext* inputctx = nullptr;
        ecs::Group* game1 = nullptr;          ///< Tank, Position, Rotation, Scale
        ecs::Group* xuliFireinput = nullptr;  ///< InputSkill, InputID, InputxuliFire
        ecs::Group* chargeinput = nullptr;    ///< InputSkill, InputID, InputChargeSkill
        ecs::Group* tankPet = nullptr;        ///< Tank, BattlePetrifaction
        ecs::GroupListeners listeners;
        bool listeningToGuidance = false;
        bool shown = true;  ///< the last Render: a turret shown meanwhile follows it
        tween::Tween recoil;
        core::Ref<render::Camera> camera;  ///< the main camera the bars face
    };
    Live live_;
};

void RegisterTankCtrlType();
