// The tank view: follows one tank entity and shows its hull, skin, turret, health bar, hurt
// flash, death, bush visibility, effects and buffs; on the player's tank also the aimed fire,
// the range ring and the match records.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "game/frame/GameEvent.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Routine.h"
#include "platform/ecs/Entity.h"
#include "platform/ecs/Group.h"
#include "platform/ecs/GroupListeners.h"
#include "platform/tween/Tween.h"

class Contexts;
class GameContext;
class GameEntity;
class InputEntity;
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

    // Effects and buffs.
    bool isInvincible = false;                   ///< the last invincibility the view saw
    bool isCreat = false;                        ///< an invincibility effect is running
    float shieldMatValue = 0;                    ///< shield glow, "_Intensity"
    bool hasMoveEffect = false;                  ///< trail armed; never cleared
    bool moveSourcePlay = true;                  ///< the "move" sound may start
    bool moveSourceStop = false;                 ///< the "move" sound plays
    bool useSpeedupSkill = false;                ///< speed-up runs on the player's tank
    core::Ref<core::GameObject> bramblesBuff;    ///< made on first use
    core::Ref<core::GameObject> MoreAttackBuff;  ///< made on first use, under the muzzle

    // The player's aim, ring and records.
    float startTime = 0;                          ///< game seconds at which the current survival began
    int timeCount = 0;                            ///< survival bucket of the last death
    static inline int LastRoundDiedGameTime = 0;  ///< the player's last survival bucket in this run
    bool hasRangeImg = false;                     ///< a show-and-fade of the ring runs
    bool startRangeImg = false;                   ///< the 10 s spawn display runs
    float showTime = 0;                           ///< seconds
    float currentRangeShowTime = 0;               ///< seconds shown so far
    float currentRangeImgScale = 0;
    float targetRangeImgScele = 0;
    float valueRangeImgScale = 0;
    core::Ref<core::GameObject> buffGO;  ///< revive buff, made on first use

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

    // Effects and buffs.
    void updateSkillEffect(GameEntity* entity);
    void stopChargeEffect(GameEntity* entity);
    void ResetSkillPutDown(GameEntity* entity);
    void startShield(GameEntity* entity);
    void stopShield(GameEntity* entity);
    void TankInvincibleState(GameEntity* entity);
    void moveTankEffect(GameEntity* entity);
    void CurrentMoveSpeed(GameEntity* entity);
    void AttactEffectUpdate(GameEntity* entity);
    void useSpeedUpTime(GameEntity* entity);
    void useSpeedUpTimeOut(GameEntity* entity);
    void addBramblesBuff(GameEntity* entity);
    void updateBramblesBuff(GameEntity* entity);
    void removeBramblesBuff(GameEntity* entity);
    void addMoreAttackBuff(GameEntity* entity);
    void updateMoreAttackBuff(GameEntity* entity);
    void removeMoreAttackBuff(GameEntity* entity);
    void updateHealthToFull(GameEntity* entity);
    void setTankInvincible(bool istrue);
    void CreatInvincible(GameEntity* entity);
    void SetCreat() { isCreat = false; }

    // The player's aim, ring and records.
    void ShootRangeFireEffectUpdate(GameEntity* entity);
    void ShootRangeUpdate(GameEntity* entity);
    void LookToTargetFire(GameEntity* entity);
    void ResetLockFire(GameEntity* entity);
    void MyTankNoHealth(GameEntity* entity);
    void addReviveBuff(GameEntity* entity);
    void removeReviveBuff(GameEntity* entity);
    void initRangeImage();
    void updateRangeImage();

    // The bucket a survival of `seconds` (whole, truncated) is recorded under: one per started
    // minute, 11 from ten minutes on.
    [[nodiscard]] static int SurvivalBucket(int seconds) { return seconds >= 600 ? 11 : seconds / 60 + 1; }
    // Pitch of the charged-shot sound for a charge time in seconds; 1 when the time is 0 or less.
    [[nodiscard]] static float ChargePitch(float seconds);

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
    [[nodiscard]] bool IsPlayer() const;
    void StopMoveSounds();
    void ShowBuff(core::Ref<core::GameObject>& buff, const char* resource, core::Transform* parent,
                  core::Vector3 localPosition);
    // Plays a sound group once at the tank, at the effect volume, unless muted.
    void PlayGroup(const char* group, float pitch = 1);
    void FadeShield();
    void WriteShieldGlow();
    void StartMatchRecords();
    // The charge time of the charged-shot row of an input's level; 0 when there is none.
    [[nodiscard]] static float ChargeSeconds(const InputEntity& input);
    // Degrees between the turret's yaw and the yaw toward `target` (the look rotation goes to `look`).
    [[nodiscard]] float TurretYawGap(core::Vector3 target, core::Quaternion& look) const;
    [[nodiscard]] core::Ref<core::GameObject> RingObject() const;

    core::Routine LooktargetAndFire(core::Vector3 target, ecs::EntityHandle<GameEntity> tank);
    core::Routine Resetlockfire(ecs::EntityHandle<GameEntity> tank, core::Vector3 position);
    core::Routine ResetSkillputdownSecond(ecs::EntityHandle<GameEntity> tank);
    core::Routine RangeImageStartRotine();
    core::Routine SetCreatAfter(float seconds);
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
        core::RoutineHandle spawnRing;
        bool reportedNoBase = false;       ///< the attack aura's missing base is reported once
        core::Ref<render::Camera> camera;  ///< the main camera the bars face
    };
    Live live_;
};

void RegisterTankCtrlType();
