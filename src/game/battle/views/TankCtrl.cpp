// The tank view: start-up, its group subscriptions in their fixed order, the per-frame
// smoothing and flash, the core display (skin, turret, health, death, visibility, shadows),
// the effects and buffs, and the player's aimed fire, range ring and records.
#include "game/battle/views/TankCtrl.h"

#include <algorithm>

#include "game/battle/hud/AchievementGameCtrl.h"
#include "game/battle/hud/ChartCtrl.h"
#include "game/battle/systems/SkillRows.h"
#include "game/battle/views/UpdateParticalPosition.h"
#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyAchievementData.h"
#include "game/data/MyInfoData.h"
#include "game/ecs/EntityLink.h"
#include "game/ecs/GameEcs.h"
#include "game/frame/AudioController.h"
#include "game/frame/FPSCtrl.h"
#include "game/frame/ParticalManger.h"
#include "game/frame/PathManager.h"
#include "game/services/GA_Ctrl.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/CharacterController.h"
#include "platform/pool/Pool.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"
#include "platform/render/Image.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widgets.h"

namespace {

constexpr float kSnapDegrees = 0.1f;  ///< below this the view takes the entity's rotation exactly

// Keys of the per-renderer property sets. They have to match the shaders' own names letter for
// letter, because values are written and read back purely by these strings.
const char* const kTile = "_Tile";
const char* const kTexture = "_Texture";
const char* const kMove = "_Move";
const char* const kHitColor = "_HitColor";
const char* const kInvincibleColor = "_InvincibleColor";
const char* const kIntensity = "_Intensity";
const char* const kShieldGlow = "_Glow";  ///< what our shield bubble draws of its intensity

// Sound groups of the sound package.
const char* const kChargeGroup = "Charge";
// Each group name is used both to start a sound and to stop it with StopAllOfSound. A start and
// its stop must therefore share the same constant, or the sound would play on.
const char* const kXuliGroup = "xuliFire";
const char* const kMoveGroup = "move";
const char* const kSpeedUpGroup = "speedUp";
const char* const kShieldGroup = "Shield";

// Buff templates.
const char* const kReviveBuff = "buff";
const char* const kBramblesBuff = "bramblesBuff";
const char* const kMoreAttackBuff = "MoreAttackEffect";

// Used by CreatInvincible for the player's tank in place of the ticks left on the entity.
constexpr float kPlayerInvincibleSeconds = 6;
constexpr float kSkillUpSeconds = 0.1f;  ///< how long a released skill button reads Up
constexpr float kRefillSeconds = 1;      ///< the level-up refill effect
constexpr float kAimDegrees = 5;         ///< an aimed shot fires once the turret's yaw is this close
constexpr float kAimCancelSeconds = 1;   ///< an aimed shot not fired by then is dropped
constexpr float kSpawnRingSeconds = 10;  ///< the range ring at spawn
constexpr float kRingShowSeconds = 1;    ///< the range ring after a range change or an aimed shot

// An empty reference is skipped, so callers can pass optional view parts that a template leaves
// unassigned without testing them first.
void SetActive(const core::Ref<core::GameObject>& object, bool active) {
    if (core::GameObject* go = object.Get()) go->SetActive(active);
}

// Lets loops over renderers treat a missing renderer and a missing object alike, with one null
// test.
core::GameObject* ObjectOf(render::Drawable* renderer) {
    return renderer != nullptr ? renderer->gameObject() : nullptr;
}

// Activates an effect object and starts its particles.
void Play(const core::Ref<core::GameObject>& effect) {
    core::GameObject* go = effect.Get();
    if (go == nullptr) return;
    // The object is activated before its particles are started, since particles on an inactive
    // object would not run. An effect without a particle system is still shown.
    go->SetActive(true);
    if (auto* particles = go->GetComponent<render::ParticleSystem>()) particles->Play();
}

void Stop(const core::Ref<core::GameObject>& effect) {
    core::GameObject* go = effect.Get();
    if (go == nullptr) return;
    // The reverse order of Play: the particles end first, then the object that carries them is
    // switched off.
    if (auto* particles = go->GetComponent<render::ParticleSystem>()) particles->Stop();
    go->SetActive(false);
}

}  // namespace

// ---------------------------------------------------------------- start and end

void TankCtrl::OnStart() {
    // The linked tank.
    if (EntityLinkExtension::HasEntity(gameObject())) {
        // Kept for the life of the view. The per-frame code and the skin read this reference,
        // while the group handlers get their entity passed in and compare ids instead.
        gameEntity = EntityLinkExtension::GetEntity(gameObject());
    } else {
        // Start-up goes on after the report. What reads gameEntity later tests it for null, so an
        // unlinked view still runs, only without skin, seeded health or entity rotation.
        core::ErrorChannel::Report(
            core::Str("TankCtrl: \"", gameObject()->name(), "\" (tank ", id, ") is linked to no tank entity"));
    }
    // Shadows.
    SelectShadowType();
    // The contexts.
    Contexts& contexts = Contexts::sharedInstance();
    // Both contexts must be stored before the first subscription, because Listen dereferences
    // live_.ctx and the input groups below come from live_.inputctx.
    live_.ctx = &contexts.game();
    live_.inputctx = &contexts.input();
    // The subscriptions, in their fixed order.
    GameContext& game = *live_.ctx;
    // Membership needs all four components, which is why move can read position, rotation and
    // scale without asking whether they are there.
    live_.game1 = &game.GetGroup(GameMatcher::AllOf(
        {GameMatcher::Tank(), GameMatcher::Position(), GameMatcher::Rotation(), GameMatcher::Scale()}));
    live_.tankPet = &game.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::BattlePetrifaction()}));
    auto tankWith = [&](ecs::Matcher more) -> ecs::Group& {
        return game.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), more}));
    };
    // This group takes in everything that has current health, not just tanks, so updateHealth has
    // to test isTank itself.
    Listen(game.GetGroup(GameMatcher::CurrentHealth()), On::Updated, &TankCtrl::updateHealth);
    // SkillType is part of the match because updateSkillEffect reads it next to the button state
    // without a check of its own.
    Listen(
        game.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::SkillType(), GameMatcher::SkillPutDown()})),
        On::Updated, &TankCtrl::updateSkillEffect);
    Listen(tankWith(GameMatcher::ChargeEffect()), On::Removed, &TankCtrl::stopChargeEffect);
    Listen(tankWith(GameMatcher::Scale()), On::Updated, &TankCtrl::LockUIScaleUpdate);
    Listen(*live_.game1, On::Updated, &TankCtrl::move);
    // The two input groups are only kept, not listened to. updateSkillEffect walks them when the
    // tank's button changes, to find this tank's input and its cooldown.
    live_.xuliFireinput = &live_.inputctx->GetGroup(
        InputMatcher::AllOf({InputMatcher::InputSkill(), InputMatcher::InputID(), InputMatcher::InputxuliFire()}));
    live_.chargeinput = &live_.inputctx->GetGroup(
        InputMatcher::AllOf({InputMatcher::InputSkill(), InputMatcher::InputID(), InputMatcher::InputChargeSkill()}));
    // Subscribed after updateSkillEffect on the same component, so the effect sees Up before the
    // routine started here sets the button back to None.
    Listen(tankWith(GameMatcher::SkillPutDown()), On::Updated, &TankCtrl::ResetSkillPutDown);
    Listen(tankWith(GameMatcher::Render()), On::Updated, &TankCtrl::RenderUpdate);
    Listen(tankWith(GameMatcher::NoHealth()), On::Updated, &TankCtrl::tankIsNoHealth);
    // One group serves both events: Added covers a tank that gets its first shell type, Updated a
    // later change of weapon.
    ecs::Group& shellKind = tankWith(GameMatcher::ShellType());
    Listen(shellKind, On::Updated, &TankCtrl::tankTurretUpdate);
    Listen(shellKind, On::Added, &TankCtrl::tankTurretAdd);
    // These entities are shells, not tanks. A shell carries the id of the tank that the recoil
    // belongs to, so IsMine works on it as on a tank.
    Listen(game.GetGroup(GameMatcher::AllOf({GameMatcher::Shell(), GameMatcher::ID()})), On::Added,
           &TankCtrl::tankFireEffect);
    ecs::Group& shield = tankWith(GameMatcher::DamDown());
    Listen(shield, On::Added, &TankCtrl::startShield);
    Listen(shield, On::Removed, &TankCtrl::stopShield);
    Listen(tankWith(GameMatcher::InvincibleTime()), On::Updated, &TankCtrl::TankInvincibleState);
    Listen(tankWith(GameMatcher::MoveSpeed()), On::Updated, &TankCtrl::moveTankEffect);
    Listen(tankWith(GameMatcher::CurrentSpeed()), On::Updated, &TankCtrl::CurrentMoveSpeed);
    Listen(tankWith(GameMatcher::Attack()), On::Updated, &TankCtrl::AttactEffectUpdate);
    // Kept by reference because the player's tank adds two more handlers to the same group further
    // down, after this one for the range ring.
    ecs::Group& lockFire = tankWith(GameMatcher::LockFire());
    Listen(lockFire, On::Updated, &TankCtrl::ShootRangeFireEffectUpdate);
    Listen(tankWith(GameMatcher::ShootRange()), On::Updated, &TankCtrl::ShootRangeUpdate);
    ecs::Group& speedUp = tankWith(GameMatcher::SpeedUpEffect());
    Listen(speedUp, On::Added, &TankCtrl::useSpeedUpTime);
    Listen(speedUp, On::Removed, &TankCtrl::useSpeedUpTimeOut);
    ecs::Group& brambles = tankWith(GameMatcher::BramblesPropSkill());
    Listen(brambles, On::Added, &TankCtrl::addBramblesBuff);
    Listen(brambles, On::Updated, &TankCtrl::updateBramblesBuff);
    Listen(brambles, On::Removed, &TankCtrl::removeBramblesBuff);
    ecs::Group& moreAttack = tankWith(GameMatcher::MoreAttackPropSkill());
    Listen(moreAttack, On::Added, &TankCtrl::addMoreAttackBuff);
    Listen(moreAttack, On::Updated, &TankCtrl::updateMoreAttackBuff);
    Listen(moreAttack, On::Removed, &TankCtrl::removeMoreAttackBuff);
    Listen(tankWith(GameMatcher::CurrentHealthToFull()), On::Updated, &TankCtrl::updateHealthToFull);
    Listen(*live_.tankPet, On::Added, &TankCtrl::TankPet_OnEntityAdded);
    Listen(*live_.tankPet, On::Removed, &TankCtrl::TankPet_OnEntityRemoved);
    // This event is not an entity group and so is not held by live_.listeners. The flag below
    // records that it needs its own removal in StopListening.
    GameEvent::evtGameGuidance.AddListener(this, &TankCtrl::Guidancehide);
    live_.listeningToGuidance = true;
    // What only the player's tank does.
    if (id == MyInfoData::ID) {
        // For one aimed shot the player's tank thus starts the turn towards the target first and
        // the cancel timer second, both from the same update.
        Listen(lockFire, On::Updated, &TankCtrl::LookToTargetFire);
        Listen(lockFire, On::Updated, &TankCtrl::ResetLockFire);
        // Separate from tankIsNoHealth, which changes the look of any tank. This handler only
        // keeps the player's statistics.
        Listen(tankWith(GameMatcher::NoHealth()), On::Updated, &TankCtrl::MyTankNoHealth);
        ecs::Group& revive = tankWith(GameMatcher::Revive());
        Listen(revive, On::Added, &TankCtrl::addReviveBuff);
        Listen(revive, On::Removed, &TankCtrl::removeReviveBuff);
        StartMatchRecords();
    }
    // The tank's fire input.
    CreatInputFireEntity();
    // Its own collider.
    characterCtrl = GetComponent<physics::CharacterController>();
    // The skin.
    ApplySkin();
    // The magazine panel is the player's alone.
    const bool mine = id == MyInfoData::ID;
    // On other tanks the panel is switched off here, and OnUpdate skips turning it for them.
    SetActive(BagCountPanel, mine);
    // The lock ring's own scale, which the tank's scale multiplies.
    if (core::GameObject* ring = LockRender.Get()) LockUIScale = ring->transform()->localScale();
    // An empty prop slot, and the health the hurt flash compares with.
    if (GameEntity* tank = gameEntity.Get()) {
        // Added only when absent, so a slot that was filled before this view started is not
        // overwritten.
        if (!tank->hasHaveWhichPropType()) tank->AddHaveWhichPropType(PropsModleType::none, true, BattlePropType::none);
        // Seeded so that the first damage after start flashes like any other.
        if (tank->hasCurrentHealth()) health = tank->currentHealth().currentHealth;
    }
    // The flash's colour property is made now, unseen (alpha 0 leaves the colour as it is), so
    // that the first hit of the match only changes a value.
    core::Color unseen = tankHurtColor;
    // Only the copy gets alpha 0. tankHurtColor itself keeps its value, and a property already set
    // by something else is left alone by the Has test.
    unseen.a = 0;
    for (render::Drawable* r : {tankR.Get(), paodanFireR.Get(), sandanFireR.Get(), daodanFireR.Get()})
        if (r != nullptr && !r->properties.Has(kHitColor)) r->properties.SetColor(kHitColor, unseen);
}

void TankCtrl::OnDestroy() {
    // The subscriptions hold a raw pointer to this object, so they have to be gone before it is,
    // or the next component change would call into a destroyed view.
    StopListening();
    // A running recoil would otherwise go on moving the barrel's transform after the view has
    // ended.
    live_.recoil.Kill();
}

void TankCtrl::Listen(ecs::Group& group, On on, void (TankCtrl::*handler)(GameEntity*)) {
    // Wraps a member function as a group callback. The cast relies on the group coming from the
    // game context, which holds GameEntity objects. The callback fires for every entity in the
    // group, not just this tank, so handlers start by filtering with IsMine.
    live_.listeners.Listen(*live_.ctx, group, on,
                           [this, handler](ecs::Entity* e) { (this->*handler)(static_cast<GameEntity*>(e)); });
}

void TankCtrl::StopListening() {
    // May be called more than once: a cleared list stays empty, and the guidance listener is
    // removed only while its flag is set.
    live_.listeners.Clear();
    if (live_.listeningToGuidance) GameEvent::evtGameGuidance.RemoveListener(this, &TankCtrl::Guidancehide);
    live_.listeningToGuidance = false;
}

bool TankCtrl::IsMine(const GameEntity* entity) const {
    // Compares ids rather than pointers, which lets the same test accept shells that carry the
    // tank's id. An entity without an id belongs to no view.
    return entity != nullptr && entity->hasID() && entity->iD().ID == id;
}

bool TankCtrl::IsPlayer() const {
    return id == MyInfoData::ID;
}

// Plays at the tank's present position, with the volume read at each call so that a changed
// setting counts from the next sound on. The mute check comes first, so a muted game starts
// nothing here.
void TankCtrl::PlayGroup(const char* group, float pitch) {
    if (AudioController::isMute) return;
    audio::SoundManager::PlaySound3DAtVector3(group, transform()->position(),
                                              GlobalPersistanceData::Instance().SFXVolume(), pitch);
}

void TankCtrl::CreatInputFireEntity() {
    // Gives each tank one fire input of its own, tied to it by id rather than by reference. It
    // starts with no cooldown and the button not held.
    InputEntity* input = Contexts::sharedInstance().input().CreateEntity();
    input->isInputFire(true);
    input->AddCoolDown(0);
    input->AddInputID(id);
    input->AddPutDownOn(false);
}

// ---------------------------------------------------------------- skin

std::optional<int> TankCtrl::SkinOf(const GameEntity& tank) {
    // A missing component and an unparsable text both come back as no value. Callers choose their
    // own fallback: ApplySkin keeps the template's look, ShowTurretOf takes 0.
    if (!tank.hasTankSkinID()) return std::nullopt;
    return configparse::ParseInt(tank.tankSkinID().tankSkinID);
}

std::vector<render::Drawable*> TankCtrl::SkinnedModels() const {
    // The hull and the three turrets, in a fixed order. Entries can be null, so each loop over the
    // result tests them.
    return {tankR.Get(), paodanFireR.Get(), sandanFireR.Get(), daodanFireR.Get()};
}

void TankCtrl::ApplySkin() {
    GameEntity* tank = gameEntity.Get();
    // No entity and no readable id take the same way out, with one report whose text shows the raw
    // id if there is one.
    const std::optional<int> readable = tank ? SkinOf(*tank) : std::nullopt;
    const std::string who = core::Str("TankCtrl: \"", gameObject()->name(), "\" (tank ", id, ")");
    if (!readable) {
        core::ErrorChannel::Report(core::Str(who, " has no readable skin id \"",
                                             tank && tank->hasTankSkinID() ? tank->tankSkinID().tankSkinID : "",
                                             "\"; it keeps its template's look"));
        // Leaving here keeps the template's own tile and texture; writing a default tile instead
        // would show some other skin.
        return;
    }
    const int skin = readable.value_or(0);
    if (tankR.Get() == nullptr) core::ErrorChannel::Report(core::Str(who, " has no hull renderer to show skin ", skin));
    // Outside 7000 to 7999 the last digit picks the tile, counted from 1 in the id and from 0 in
    // the property: 1001 gives tile 0 and 1004 gives tile 3. The 7000 range swaps the whole
    // texture instead.
    if (skin < 7000 || skin > 7999) {
        const float tile = static_cast<float>(skin % 10 - 1);
        for (render::Drawable* model : SkinnedModels())
            if (model != nullptr) model->properties.SetFloat(kTile, tile);
        return;
    }
    const char* texture = skin == 7001 ? "tank_7_1" : skin == 7002 ? "tank_7_2" : nullptr;
    if (texture == nullptr) return;  // the other skins of type 7 keep the template's look
    // The load only proves that the texture exists. What the models store afterwards is its name,
    // so a missing one has to be caught here.
    if (!core::Resources::Load<render::Sprite>(texture)) {
        core::ErrorChannel::Report(
            core::Str(who, " has no texture \"", texture, "\" for skin ", skin, "; it keeps its template's look"));
        return;
    }
    for (render::Drawable* model : SkinnedModels())
        if (model != nullptr) model->properties.SetTexture(kTexture, texture);
}

// ---------------------------------------------------------------- per frame

void TankCtrl::OnUpdate() {
    // Positions are taken directly in move, but rotation and scale only set targets there and are
    // approached here, frame by frame.
    core::Transform* self = transform();
    // The entity's rotation is where the view turns to.
    if (GameEntity* tank = gameEntity.Get(); tank != nullptr && tank->hasRotation())
        direction = tank->rotation().rotation;
    // Turn smoothly, and land exactly once the rest is too small to see.
    const float lerp = FPSCtrl::lerpValue() * 0.15f;
    // Each frame covers a share of the rest, so the turn slows as it closes. With a lerpValue of 1
    // a gap of 10 degrees shrinks to about 8.5, then 7.2. Such a series never quite arrives, hence
    // the snap on the next line.
    const core::Quaternion turned = core::Quaternion::Lerp(self->rotation(), direction, lerp);
    self->SetRotation(core::Quaternion::Angle(turned, direction) < kSnapDegrees ? direction : turned);
    // Scale smoothly.
    const core::Vector3 scale = self->localScale();
    // The share is clamped to 1, so a long frame lands on targetScale at most and cannot overshoot
    // it.
    self->SetLocalScale(scale + (targetScale - scale) * core::Mathf::Clamp01(lerp));
    // The overhead bars face the camera.
    // The camera is looked up again only once it is gone: the search walks every object.
    if (live_.camera.Get() == nullptr) live_.camera = render::Camera::main();
    if (render::Camera* camera = live_.camera.Get()) {
        // World rotations are written after the tank's own turn above, so a bar that hangs below
        // the tank does not keep the tank's new heading.
        const core::Quaternion facing = camera->transform()->rotation();
        if (ui::Slider* bar = slider.Get()) bar->transform()->SetRotation(facing);
        if (core::GameObject* panel = BagCountPanel.Get(); panel != nullptr && id == MyInfoData::ID)
            panel->transform()->SetRotation(facing);
    }
    FadeShield();
    // The hurt flash fades.
    if (hurtMatValue > 0) {
        // With a lerpValue of 1 the flash loses a tenth per frame: 1, 0.9, 0.81, and drops under
        // 0.05 after 29 frames. The cut to 0 ends a fade that would otherwise never finish.
        hurtMatValue = core::Mathf::Lerp(hurtMatValue, 0.0f, FPSCtrl::lerpValue() * 0.1f);
        if (hurtMatValue < 0.05f) hurtMatValue = 0;
        // Written after the cut, so the last pass stores alpha 0 on the models. From then on the
        // enclosing test skips the whole block until the next hit.
        tankHurtColor.a = hurtMatValue;
        WriteHitColor();
    }
    updateRangeImage();
}

void TankCtrl::WriteHitColor() {
    // An inactive hull is skipped, but the turrets below are written even while inactive, so one
    // that is switched in during a flash already carries the current colour.
    if (render::Drawable* hull = tankR.Get(); hull != nullptr && hull->gameObject()->activeSelf())
        hull->properties.SetColor(kHitColor, tankHurtColor);
    for (render::Drawable* turret : {paodanFireR.Get(), sandanFireR.Get(), daodanFireR.Get()})
        if (turret != nullptr) turret->properties.SetColor(kHitColor, tankHurtColor);
}

// ---------------------------------------------------------------- following the entity

void TankCtrl::move(GameEntity* entity) {
    // Runs when position, rotation or scale of any tank changes. Position is applied at once,
    // while direction and targetScale are left for OnUpdate to approach.
    if (!IsMine(entity)) return;
    direction = entity->rotation().rotation;
    transform()->SetPosition(entity->position().position);
    targetScale = entity->scale().scale;
    // The treads scroll on, except on type 7, whose treads keep their own.
    if (entity->hasViewAsset() && entity->viewAsset().assetName == "tank7") return;
    render::Drawable* hull = tankR.Get();
    if (hull == nullptr) return;
    // The scroll offset is read back from the hull, steps up by a random 0 to 2.2 per update and
    // wraps once it has reached 100. From 99.5 a step of 1.3 gives 100.8, and the next update
    // writes -100.
    _move = hull->properties.GetFloat(kMove);
    moveIndex = core::CosmeticRandom().Range(0.0f, 2.2f);
    hull->properties.SetFloat(kMove, _move < 100 ? _move + moveIndex : -100.0f);
}

void TankCtrl::LockUIScaleUpdate(GameEntity* entity) {
    // The ring takes the entity's scale times the x of its own scale stored at start, so repeated
    // changes do not build on each other. A tank scale of 1.5 with a stored x of 2 gives 3.
    if (!IsMine(entity)) return;
    if (core::GameObject* ring = LockRender.Get())
        ring->transform()->SetLocalScale(entity->scale().scale * LockUIScale.x);
}

void TankCtrl::updateHealth(GameEntity* entity) {
    if (!IsMine(entity) || !entity->isTank()) return;
    // The hurt check below compares this with the value of the previous update, so health must not
    // be overwritten before it.
    const float current = entity->currentHealth().currentHealth;
    // A missing or zero maximum leaves the bar as it stands instead of dividing by zero. With 30
    // of 120 left the bar shows 0.25.
    if (ui::Slider* bar = slider.Get(); bar != nullptr && entity->hasHealth() && entity->health().Health != 0)
        bar->SetValue(current / entity->health().Health);
    // Only a loss flashes. Going from 100 to 80 does, while healing from 80 to 95 or an update
    // with the same value just stores the number.
    if (health > current) {
        // The shield takes the hit visibly.
        if (render::Drawable* bubble = shieldR.Get(); bubble != nullptr && bubble->gameObject()->activeSelf()) {
            // Only raised while the bubble is showing, and written at once; FadeShield brings it
            // down again from the next frame on.
            shieldMatValue = 0.4f;
            WriteShieldGlow();
        }
        // Nothing is drawn here. OnUpdate sees a value above 0, lowers it, puts it in as the
        // colour's alpha and writes it to the models. A new hit during a fade starts again from
        // full.
        hurtMatValue = 1;
        tankHurtColor = hitColor;
    }
    health = current;
    // A dead tank may get no further speed change, so its moving sounds end here. The test on
    // moveSourceStop keeps a tank that was not sounding from silencing the shared group.
    if (current <= 0 && moveSourceStop) StopMoveSounds();
}

// ---------------------------------------------------------------- turret and recoil

void TankCtrl::TurretEnable() {
    // Switches every turret model off, so that ShowTurretOf starts from none and exactly one model
    // can end up active. The shadow objects are left alone.
    for (render::Drawable* turret : {paodanFireR.Get(), daodanFireR.Get(), sandanFireR.Get()})
        if (core::GameObject* go = ObjectOf(turret)) go->SetActive(false);
}

void TankCtrl::ShowTurret(render::Drawable* model, render::Drawable* shadow) {
    if (model == nullptr) {
        // A turret lacking in the template is reported rather than replaced, and the tank then
        // shows none, since the others are already off.
        core::ErrorChannel::Report(
            core::Str("TankCtrl: \"", gameObject()->name(), "\" (tank ", id, ") has no model for its turret"));
        return;
    }
    // Two switches work together here: the object's active state says which turret is in use, the
    // renderer's enabled flag whether the tank can be seen at all.
    model->gameObject()->SetActive(true);
    // A tank hidden in a bush or dead keeps its new turret hidden until it shows again.
    model->SetEnabled(live_.shown);
    // The shadow's object is active only when UseTankMeshShadow turned mesh shadows on, so this
    // sets the visibility of a shadow in use and never brings one back against the setting.
    if (shadow != nullptr && shadow->gameObject()->activeSelf()) shadow->SetEnabled(live_.shown);
}

void TankCtrl::ShowTurretOf(const GameEntity& tank) {
    // Must come first, because the switch below only activates.
    TurretEnable();
    // A skin that cannot be read counts as a type's own skin.
    const bool ownTurrets = SkinOf(tank).value_or(0) <= 4999;
    // Skins up to 4999 have a model for each shell type, while those above use the paodan model
    // throughout. With SanDan, skin 3002 shows the sandan turret and skin 5001 the paodan one.
    switch (tank.shellType().shelltype) {
        case ShellTypeEnum::SanDan:
            if (ownTurrets)
                ShowTurret(sandanFireR.Get(), sandanFireShadowR.Get());
            else
                ShowTurret(paodanFireR.Get(), paodanFireShadowR.Get());
            break;
        case ShellTypeEnum::DaoDan:
            if (ownTurrets)
                ShowTurret(daodanFireR.Get(), daodanFireShadowR.Get());
            else
                ShowTurret(paodanFireR.Get(), paodanFireShadowR.Get());
            break;
        case ShellTypeEnum::PaoDan:
            ShowTurret(paodanFireR.Get(), paodanFireShadowR.Get());
            break;
        // No shell type means no turret: the models were switched off above and none is turned on.
        case ShellTypeEnum::none:
            break;
    }
}

void TankCtrl::tankTurretUpdate(GameEntity* entity) {
    if (IsMine(entity)) ShowTurretOf(*entity);
}

void TankCtrl::tankTurretAdd(GameEntity* entity) {
    if (IsMine(entity)) ShowTurretOf(*entity);
}

void TankCtrl::tankFireEffect(GameEntity* entity) {
    // Called for each new shell in the game, so most calls from other tanks' shells end here.
    if (!IsMine(entity)) return;
    core::Transform* barrel = paota.Get();
    if (barrel == nullptr) return;
    const GameEntity* tank = gameEntity.Get();
    // The barrel returns within half of the attack speed value, so 0.8 gives 0.4 seconds. Without
    // that component the time is 0.
    const float seconds = tank != nullptr && tank->hasAttackSpeed() ? tank->attackSpeed().attackSpeed * 0.5f : 0.0f;
    // Every shell starts the kick again, so the pellets of a spread shot restart it.
    live_.recoil.Kill();
    // The barrel rests at local zero, so the kick is an absolute place: turretFireValue back along
    // its own forward axis. Setting it outright keeps fast shots from pushing the barrel further
    // back each time.
    barrel->SetLocalPosition(barrel->localRotation() * core::Vector3::Forward() * -turretFireValue);
    live_.recoil = tween::LocalMove(barrel, core::Vector3::Zero(), std::max(0.0f, seconds));
}

// ---------------------------------------------------------------- visibility and death

void TankCtrl::Render(bool isRender) {
    // Remembered for parts that appear later: ShowTurret and AttactEffectUpdate read it, so a
    // weapon or aura gained while hidden does not give the tank away.
    live_.shown = isRender;
    // Only renderers of active objects are touched. A turret that is inactive now gets its flag
    // from ShowTurret when its turn comes.
    for (render::Drawable* r : {tankR.Get(), paodanFireR.Get(), paodanFireShadowR.Get(), daodanFireR.Get(),
                                daodanFireShadowR.Get(), sandanFireR.Get(), sandanFireShadowR.Get(), tankShadowR.Get()})
        if (r != nullptr && r->gameObject()->activeSelf()) r->SetEnabled(isRender);
    // The overhead display is faded by alpha rather than switched off, so its parts keep their
    // active states.
    if (ui::CanvasGroup* group = uiCanvasGroup.Get()) group->SetAlpha(isRender ? 1.0f : 0.0f);
    // The aura comes back only if the tank still holds a raised attack, which hasAttactEffect
    // records even while the aura is hidden.
    if (hasAttactEffect) SetActive(AttactEffect, isRender);
    if (GlobalPersistanceData::Instance().TankMeshShow.Value() == TankMeshShadowEnum::low)
        if (render::ShadowProjector* sp = Sp.Get()) sp->SetEnabled(isRender);
}

void TankCtrl::RenderUpdate(GameEntity* entity) {
    if (!IsMine(entity)) return;
    // Without this, a visibility update that arrives during death would show the tank again before
    // it is revived.
    if (entity->hasNoHealth() && entity->noHealth().noHealth) return;  // the death display stands
    const bool isRender = entity->render().isRender;
    Render(isRender);
    if (GlobalPersistanceData::Instance().TankMeshShow.Value() == TankMeshShadowEnum::high) return;
    // The projector follows visibility here only when mesh shadows are not in use; under the high
    // setting it was turned off at start and has to stay off.
    if (render::ShadowProjector* sp = Sp.Get()) sp->SetEnabled(isRender);
    // Finds the effect that CreatInvincible linked to this entity, so the bubble of a hidden tank
    // hides with it.
    if (core::GameObject* effect = ParticalManger::Instance().GetPartical(entity)) effect->SetActive(isRender);
}

void TankCtrl::tankIsNoHealth(GameEntity* entity) {
    if (!IsMine(entity)) return;
    // The component also arrives with false, on a revival, so its value decides and not its mere
    // presence.
    const bool dead = entity->hasNoHealth() && entity->noHealth().noHealth;
    if (dead) {
        Render(false);
        // The trail is not part of Render and needs its own switch. After a revival
        // CurrentMoveSpeed turns it on again once the tank moves.
        SetActive(moveEffect, false);
    } else {
        Render(true);
    }
    // In this mode the body stops colliding while the tank is dead and is given back on revival.
    // In other modes the controller is not touched.
    if (GlobalPersistanceData::CurrentGameMode == GlobalPersistanceData::GameMode::MidLevel)
        if (physics::CharacterController* body = characterCtrl.Get()) body->SetEnabled(!dead);
}

// ---------------------------------------------------------------- shadows

void TankCtrl::SelectShadowType() {
    // A static setting, shared by all projectors, so each tank that starts writes the same value
    // again.
    render::ShadowProjector::cullingMode = render::ShadowProjector::Culling::On;
    render::ShadowProjector* sp = Sp.Get();
    GlobalPersistanceData& settings = GlobalPersistanceData::Instance();
    // The two kinds of shadow exclude each other: high uses the shadow meshes and turns the
    // projector off, any other setting does the reverse.
    if (settings.TankMeshShow.Value() == TankMeshShadowEnum::high) {
        if (sp != nullptr) sp->SetEnabled(false);
        UseTankMeshShadow(true);
        return;
    }
    if (sp != nullptr) sp->SetEnabled(true);
    UseTankMeshShadow(false);
    // The meshes are already off at this point, so a tank without a projector simply has no
    // shadow.
    if (sp == nullptr) return;
    // The steps rise with the effects setting: none 0, low 1, medium 2, high 3. They are chosen
    // once at start, so a later change of the setting does not reach a running tank.
    switch (settings.VFXType.Value()) {
        case VFXEnum::none:
            sp->resolutionStep = 0;
            break;
        case VFXEnum::high:
            sp->resolutionStep = 3;
            break;
        case VFXEnum::medium:
            sp->resolutionStep = 2;
            break;
        case VFXEnum::low:
            sp->resolutionStep = 1;
            break;
    }
}

void TankCtrl::UseTankMeshShadow(bool use) {
    // All four shadow objects are switched together, including those of turrets not in use. The
    // active state stands for the setting, while ShowTurret and Render decide through the enabled
    // flag what is seen.
    for (render::Drawable* shadow :
         {tankShadowR.Get(), paodanFireShadowR.Get(), daodanFireShadowR.Get(), sandanFireShadowR.Get()})
        if (core::GameObject* go = ObjectOf(shadow)) go->SetActive(use);
}

// ---------------------------------------------------------------- diagnostics and the tutorial

void TankCtrl::TankPet_OnEntityAdded(GameEntity* entity) {
    // Goes by the linked entity's id instead of the view's own, so an unlinked view logs nothing.
    const GameEntity* mine = gameEntity.Get();
    if (mine != nullptr && mine->hasID() && entity->hasID() && entity->iD().ID == mine->iD().ID)
        core::Logger::Debug("add");
}

void TankCtrl::TankPet_OnEntityRemoved(GameEntity* entity) {
    const GameEntity* mine = gameEntity.Get();
    if (mine != nullptr && mine->hasID() && entity->hasID() && entity->iD().ID == mine->iD().ID)
        core::Logger::Debug("remove");
}

void TankCtrl::Guidancehide(GuidanceState state) {
    // The lock ring is only ever hidden here, at one step of the tutorial; other states pass
    // without effect.
    if (state == GuidanceState::OnKillAi) SetActive(LockRender, false);
}

// ---------------------------------------------------------------- effects: invincibility and shield

void TankCtrl::TankInvincibleState(GameEntity* entity) {
    // The remaining time changes again and again while a tank is invincible, so the view's own
    // isInvincible flag turns that stream into one start and one end. Without it each tick would
    // spawn an effect and restart the range ring.
    if (!IsMine(entity)) return;
    if (entity->isInvincible()) {
        if (!isInvincible) {
            setTankInvincible(true);
            CreatInvincible(entity);
            initRangeImage();
        }
        isInvincible = true;
    } else {
        if (isInvincible) setTankInvincible(false);
        isInvincible = false;
    }
}

void TankCtrl::setTankInvincible(bool istrue) {
    // Only the alpha changes and the template's colour stays. The overlay goes on at 0.6 and off
    // at 0, for the hull and all turrets, so a weapon change in between does not lose it.
    Invincible.a = istrue ? 0.6f : 0.0f;
    for (render::Drawable* model : SkinnedModels())
        if (model != nullptr) model->properties.SetColor(kInvincibleColor, Invincible);
}

void TankCtrl::CreatInvincible(GameEntity* entity) {
    // isCreat blocks a second bubble while one is out. Without a view object there is nothing to
    // hang it on, and without a pool manager nothing to spawn it from; both cases end quietly.
    if (isCreat || !entity->hasViewObject() || !pool::PoolManager::HasCurrent()) return;
    core::GameObject* view = entity->viewObject().viewObject.Get();
    if (view == nullptr) return;
    const core::Vector3 at = entity->hasPosition() ? entity->position().position : view->transform()->position();
    core::Transform* effect = pool::Pools("p").Spawn(PathManager::invincible, at, core::Quaternion::Identity());
    if (effect == nullptr) return;
    UpdateParticalPosition::SetParent(effect->gameObject(), view->transform());
    // Set once more after the parenting, so the effect stands at the tank's position whatever the
    // change of parent did to it.
    effect->SetPosition(at);
    // Set only after a successful spawn, so a failed attempt does not block the next one.
    isCreat = true;
    // Registered under the entity so that RenderUpdate can find the effect and hide it along with
    // the tank.
    ParticalManger::Instance().SetLink(entity, effect->gameObject());
    // The player always sees the full 6 s; another tank as much as it has left now.
    const float seconds = id == MyInfoData::ID          ? kPlayerInvincibleSeconds
                          : entity->hasInvincibleTime() ? entity->invincibleTime().tick / FPSCtrl::FPS
                                                        : 0.0f;
    // Ticks become seconds through the frame rate: 90 ticks at 30 per second last 3 seconds. A
    // negative rest counts as 0, and the same time is used for the routine below so both end
    // together.
    pool::Pools("p").Despawn(effect, std::max(0.0f, seconds));
    StartRoutine(SetCreatAfter(std::max(0.0f, seconds)));
}

core::Routine TankCtrl::SetCreatAfter(float seconds) {
    // Runs beside the pool's own delayed despawn, which gives no word back to this view.
    co_await core::WaitSeconds{seconds};
    SetCreat();
}

void TankCtrl::startShield(GameEntity* entity) {
    // Only the player hears the shield, but everyone sees the bubble.
    if (!IsMine(entity)) return;
    render::Drawable* bubble = shieldR.Get();
    if (bubble != nullptr && !bubble->gameObject()->activeSelf()) bubble->gameObject()->SetActive(true);
    if (IsPlayer())
        AudioController::Instance().SoundPlay(AudioName::shield, transform()->position(),
                                              GlobalPersistanceData::Instance().SFXVolume());
}

void TankCtrl::stopShield(GameEntity* entity) {
    if (!IsMine(entity)) return;
    render::Drawable* bubble = shieldR.Get();
    if (bubble != nullptr && bubble->gameObject()->activeSelf()) bubble->gameObject()->SetActive(false);
    // Stopping acts on the whole group, so it is left to the player's tank, the only one that
    // starts this sound.
    if (IsPlayer()) audio::SoundManager::StopAllOfSound(kShieldGroup);
}

void TankCtrl::FadeShield() {
    render::Drawable* bubble = shieldR.Get();
    // A hidden bubble keeps its value untouched; fading goes on when it is shown again.
    if (bubble == nullptr || !bubble->gameObject()->activeSelf()) return;
    if (shieldMatValue > 0) {
        // Slower than the hurt flash: from 0.4 with a lerpValue of 1 it loses a twentieth per
        // frame and reaches the cut under 0.05 after 41 frames.
        shieldMatValue = core::Mathf::Lerp(shieldMatValue, 0.0f, FPSCtrl::lerpValue() * 0.05f);
        if (shieldMatValue < 0.05f) shieldMatValue = 0;
    }
    WriteShieldGlow();
}

void TankCtrl::WriteShieldGlow() {
    render::Drawable* bubble = shieldR.Get();
    if (bubble == nullptr) return;
    // Both properties carry the same number, one as a plain intensity and one as the alpha of
    // white. They have to be written together or the glow would not match the intensity.
    bubble->properties.SetFloat(kIntensity, shieldMatValue);
    // Our bubble shows its glow as white blended over its own colour.
    bubble->properties.SetColor(kShieldGlow, core::Color(1, 1, 1, shieldMatValue));
}

// ---------------------------------------------------------------- effects: skills

void TankCtrl::updateSkillEffect(GameEntity* entity) {
    // The two skills react to opposite moves of the button: Charge starts its effect on release,
    // xuliFire on press and ends it on release.
    if (!IsMine(entity)) return;
    const SkillPutDownType button = entity->skillPutDown().skillPutDowntype;
    switch (entity->skillType().skill) {
        case SkillTypeEnum::Charge:
            for (InputEntity* input : live_.chargeinput->GetEntities<InputEntity>()) {
                // The group holds the inputs of all tanks, so the id picks ours. A cooldown still
                // running means the press did nothing, and no effect may suggest otherwise.
                if (input->inputID().id != id || !input->hasCoolDown() || input->coolDown().tick > 0) continue;
                if (button != SkillPutDownType::Up) continue;
                Play(chargingEffect);
                if (IsPlayer()) PlayGroup(kChargeGroup);
            }
            break;
        case SkillTypeEnum::xuliFire:
            for (InputEntity* input : live_.xuliFireinput->GetEntities<InputEntity>()) {
                if (input->inputID().id != id || !input->hasCoolDown() || input->coolDown().tick > 0) continue;
                if (button != SkillPutDownType::Down) continue;
                Play(xuliEffect);
                // The pitch comes from the charge time of the input's level, so the sound is
                // fitted to how long this level takes to load.
                if (IsPlayer()) PlayGroup(kXuliGroup, ChargePitch(ChargeSeconds(*input)));
            }
            // Outside the loop on purpose: the release must end the effect and the sound even if
            // the cooldown has already begun.
            if (button == SkillPutDownType::Up) {
                Stop(xuliEffect);
                if (IsPlayer()) audio::SoundManager::StopAllOfSound(kXuliGroup);
            }
            break;
        default:
            break;
    }
}

float TankCtrl::ChargePitch(float seconds) {
    return SkillRows::ChargeSoundPitch(seconds);
}

float TankCtrl::ChargeSeconds(const InputEntity& input) {
    // No level, no table row or an unreadable time all give 0 seconds, which ChargePitch then
    // receives like any other time.
    const XuliFireConfigure* row = input.hasLevel() ? MyInfoData::getXuliFireConfigure(input.level().level) : nullptr;
    if (row == nullptr) return 0;
    return configparse::ParseFloat(row->time).value_or(0.0f);
}

void TankCtrl::stopChargeEffect(GameEntity* entity) {
    if (!IsMine(entity)) return;
    // The tank's skill is asked again because the removal concerns the component alone; a tank
    // that has another skill by now is left as it is.
    if (!entity->hasSkillType() || entity->skillType().skill != SkillTypeEnum::Charge) return;
    Stop(chargingEffect);
    if (IsPlayer()) audio::SoundManager::StopAllOfSound(kChargeGroup);
}

void TankCtrl::ResetSkillPutDown(GameEntity* entity) {
    if (!IsMine(entity)) return;
    // The wait outlasts this call, so the routine gets a handle and not the pointer.
    if (entity->skillPutDown().skillPutDowntype == SkillPutDownType::Up)
        StartRoutine(ResetSkillputdownSecond(ecs::EntityHandle<GameEntity>(entity)));
}

core::Routine TankCtrl::ResetSkillputdownSecond(ecs::EntityHandle<GameEntity> tank) {
    co_await core::WaitSeconds{kSkillUpSeconds};
    // The tank may have been destroyed or have lost the component during the wait. Writing None
    // raises the same update again, but it is not Up, so no further routine starts.
    if (GameEntity* e = tank.Get(); e != nullptr && e->hasSkillPutDown())
        e->ReplaceSkillPutDown(SkillPutDownType::None);
}

void TankCtrl::useSpeedUpTime(GameEntity* entity) {
    // Only notes the state. The sound itself starts in CurrentMoveSpeed, when the tank next sets
    // off.
    if (IsMine(entity) && IsPlayer()) useSpeedupSkill = true;
}

void TankCtrl::useSpeedUpTimeOut(GameEntity* entity) {
    if (!IsMine(entity) || !IsPlayer()) return;
    useSpeedupSkill = false;
    audio::SoundManager::StopAllOfSound(kSpeedUpGroup);
}

// ---------------------------------------------------------------- effects: trail, sounds, aura

void TankCtrl::moveTankEffect(GameEntity* entity) {
    // Extra speed above 0 earns the tank its trail. The flag is only set here, so a later drop of
    // the extra speed does not take the trail away.
    if (!IsMine(entity) || hasMoveEffect) return;
    if (entity->hasExtraSpeed() && entity->extraSpeed().extraSpeed > 0) hasMoveEffect = true;
}

void TankCtrl::CurrentMoveSpeed(GameEntity* entity) {
    if (!IsMine(entity)) return;
    // Any speed other than 0 counts as moving, so driving backwards with a negative value does
    // too.
    const bool moving = entity->currentSpeed().currentSpeed != 0;
    if (hasMoveEffect)
        if (core::GameObject* trail = moveEffect.Get(); trail != nullptr && trail->activeSelf() != moving)
            trail->SetActive(moving);
    // moveSourcePlay and moveSourceStop are each other's opposite and make the sound start once
    // per drive, however often the speed changes between two stops.
    if (moving && moveSourcePlay) {
        PlayGroup(kMoveGroup);
        moveSourcePlay = false;
        moveSourceStop = true;
        if (useSpeedupSkill) PlayGroup(kSpeedUpGroup);
    } else if (!moving && moveSourceStop) {
        StopMoveSounds();
    }
}

void TankCtrl::StopMoveSounds() {
    // Stopping a group silences it for every tank, as the sound package does.
    audio::SoundManager::StopAllOfSound(kMoveGroup);
    // Arms the next start. Both flags change together here, as they do in CurrentMoveSpeed;
    // otherwise the sound could start twice or never again.
    moveSourcePlay = true;
    moveSourceStop = false;
    if (useSpeedupSkill) audio::SoundManager::StopAllOfSound(kSpeedUpGroup);
}

void TankCtrl::AttactEffectUpdate(GameEntity* entity) {
    if (!IsMine(entity)) return;
    core::GameObject* aura = AttactEffect.Get();
    if (aura == nullptr) return;
    // The aura marks an attack above that of level row 0, so the comparison is with the table and
    // not with the tank's earlier value.
    const LogicData* start = MyInfoData::getLevelData(0);
    const std::optional<float> base = start != nullptr ? configparse::ParseFloat(start->Attack) : std::nullopt;
    if (!base) {
        // Attack can change often and the table will not repair itself in between, so the report
        // is made once per tank.
        if (!live_.reportedNoBase) {
            core::ErrorChannel::Report("TankCtrl: no readable Attack in level row 0; the attack aura stays as it is");
            live_.reportedNoBase = true;
        }
        return;
    }
    const float attack = entity->attack().attack;
    // Strictly above the base: with a base of 100, an attack of 120 shows the aura and exactly 100
    // removes it. The flag is set even while the tank is hidden, so Render can show the aura
    // later.
    if (attack > *base && !aura->activeSelf()) {
        hasAttactEffect = true;
        // Hidden in a bush, the aura waits for the tank to show.
        aura->SetActive(live_.shown);
    } else if (attack <= *base) {
        hasAttactEffect = false;
        aura->SetActive(false);
    }
}

// ---------------------------------------------------------------- effects: prop buffs and the refill

void TankCtrl::ShowBuff(core::Ref<core::GameObject>& buff, const char* resource, core::Transform* parent,
                        core::Vector3 localPosition) {
    // The object is made once and then only shown and hidden. The reference is empty before the
    // first use, and that alone leads to the creation below.
    if (core::GameObject* made = buff.Get()) {
        if (!made->activeSelf()) made->SetActive(true);
        return;
    }
    // Without a parent nothing is made and buff stays empty, so a later call tries again.
    if (parent == nullptr) return;
    std::shared_ptr<const core::TemplateAsset> asset = core::Resources::Load<core::TemplateAsset>(resource);
    if (!asset) {
        core::ErrorChannel::Report(core::Str("TankCtrl: no template \"", resource, "\" for the tank's buff"));
        return;
    }
    core::GameObject* made = core::Instantiate(*asset, parent);
    // Place and rotation are set relative to the parent, so the buff follows the tank or muzzle
    // and ignores any offset in its template.
    made->transform()->SetLocalPosition(localPosition);
    made->transform()->SetLocalRotation(core::Quaternion::Identity());
    buff = made;
}

void TankCtrl::addBramblesBuff(GameEntity* entity) {
    // The component can be present with isOn false, in which case nothing is shown; hiding is left
    // to the removal.
    if (IsMine(entity) && entity->bramblesPropSkill().isOn)
        ShowBuff(bramblesBuff, kBramblesBuff, transform(), core::Vector3::Zero());
}

void TankCtrl::updateBramblesBuff(GameEntity* entity) {
    // An update may be the first time isOn is true. ShowBuff does nothing for a buff already
    // showing, so calling it again costs nothing.
    addBramblesBuff(entity);
}

void TankCtrl::removeBramblesBuff(GameEntity* entity) {
    // Hidden, not destroyed, so the next pickup reuses it through ShowBuff.
    if (IsMine(entity)) SetActive(bramblesBuff, false);
}

void TankCtrl::addMoreAttackBuff(GameEntity* entity) {
    if (!IsMine(entity) || !entity->moreAttackPropSkill().isOn) return;
    core::Transform* muzzle = ShellTransform.Get();
    // Hung on the muzzle and set 0.15 back along its forward axis, so it turns with the turret and
    // not with the hull.
    ShowBuff(MoreAttackBuff, kMoreAttackBuff, muzzle, core::Vector3::Forward() * -0.15f);
}

void TankCtrl::updateMoreAttackBuff(GameEntity* entity) {
    addMoreAttackBuff(entity);
}

void TankCtrl::removeMoreAttackBuff(GameEntity* entity) {
    if (IsMine(entity)) SetActive(MoreAttackBuff, false);
}

void TankCtrl::updateHealthToFull(GameEntity* entity) {
    if (!IsMine(entity)) return;
    // Cleared in place: nothing else needs to hear it.
    entity->mutableCurrentHealthToFull().value = false;
    // The request is cleared on any tank whose view this is, but sound and effect are for the
    // player alone.
    if (!IsPlayer()) return;
    AudioController::Instance().SoundPlay(AudioName::levelup, GlobalPersistanceData::Instance().SFXVolume());
    if (!pool::PoolManager::HasCurrent()) return;
    core::Transform* effect =
        pool::Pools("p").Spawn(PathManager::fullBlood, transform()->position(), core::Quaternion::Identity());
    if (effect == nullptr) return;
    // Parented to the tank so that the effect travels with it for its one second before it returns
    // to the pool.
    UpdateParticalPosition::SetParent(effect->gameObject(), transform());
    pool::Pools("p").Despawn(effect, kRefillSeconds);
}

// ---------------------------------------------------------------- the player: aimed fire

void TankCtrl::LookToTargetFire(GameEntity* entity) {
    if (!IsMine(entity) || !IsPlayer()) return;
    // Updates with fire false, such as the one Resetlockfire makes, start no turn. The target is
    // passed by value, so this routine keeps its own aim even if the component changes meanwhile.
    if (entity->lockFire().fire)
        StartRoutine(LooktargetAndFire(entity->lockFire().position, ecs::EntityHandle<GameEntity>(entity)));
}

float TankCtrl::TurretYawGap(core::Vector3 target, core::Quaternion& look) const {
    // The caller must have checked TankTurret, since it is dereferenced here. Returns the gap in
    // degrees and hands the wanted rotation back through look.
    core::Transform* turret = TankTurret.Get();
    const float a = turret->rotation().EulerAngles().y;
    // The direction is taken from the tank's position, not the turret's. Only yaw enters the gap,
    // so a difference in height does not delay the shot.
    const core::Vector3 toward = target - transform()->position();
    // A target under the tank leaves the turret as it points.
    look = toward.SqrMagnitude() > 0 ? core::Quaternion::LookRotation(toward) : turret->rotation();
    const float b = look.EulerAngles().y;
    // Not wrapped: 359 against 1 reads as 358 degrees, and the turn goes on until both agree.
    return std::fabs(a - b);
}

core::Routine TankCtrl::LooktargetAndFire(core::Vector3 target, ecs::EntityHandle<GameEntity> tank) {
    for (;;) {
        // Fetched anew on every pass, because the turret or the entity can be gone after a frame's
        // wait; the routine then ends without firing.
        core::Transform* turret = TankTurret.Get();
        GameEntity* e = tank.Get();
        if (turret == nullptr || e == nullptr) co_return;
        core::Quaternion look;
        const float gap = TurretYawGap(target, look);
        if (gap > kAimDegrees && e->hasLockFire() && e->lockFire().fire) {
            // The share is 30 times the frame time, at most 1: a frame of 0.02 s covers 0.6 of the
            // rest, one of a thirtieth of a second or longer all of it.
            turret->SetRotation(
                core::Quaternion::Slerp(turret->rotation(), look, std::min(1.0f, core::Time::deltaTime() * 30.0f)));
            co_await core::NextFrame{};
            continue;
        }
        // Takes the last few degrees in one step, so that within the allowed 5 the shot still
        // leaves along the exact aim.
        turret->SetRotation(look);
        // Written only if it is not Down already, so a trigger already held raises no second
        // update.
        if (e->hasFirePutDown() && e->firePutDown().putdown != FirePutDownEnum::Down)
            e->ReplaceFirePutDown(FirePutDownEnum::Down);
        co_await core::NextFrame{};
        co_return;
    }
}

void TankCtrl::ResetLockFire(GameEntity* entity) {
    if (!IsMine(entity) || !IsPlayer()) return;
    // Started for every change of the component, also for those with fire false. Such a timer
    // finds nothing to do at its end.
    StartRoutine(Resetlockfire(ecs::EntityHandle<GameEntity>(entity), entity->lockFire().position));
}

core::Routine TankCtrl::Resetlockfire(ecs::EntityHandle<GameEntity> tank, core::Vector3 position) {
    co_await core::WaitSeconds{kAimCancelSeconds};
    GameEntity* e = tank.Get();
    if (e == nullptr || !e->hasLockFire()) co_return;
    // The position tells this timer's shot from a newer one. Aim at A, then at B 0.4 s later: the
    // first timer finds B after 1 s and leaves it alone, and B's own timer clears it at 1.4 s.
    if (!e->lockFire().fire || e->lockFire().position != position) co_return;
    // This raises the lock-fire update once more, with fire false. The turn and the ring ignore
    // it, and the new timer ends at the check above.
    e->ReplaceLockFire(false, core::Vector3::Zero());
    // Lets go of the trigger that LooktargetAndFire pressed; a trigger not held is left as it is.
    if (e->hasFirePutDown() && e->firePutDown().putdown == FirePutDownEnum::Down)
        e->ReplaceFirePutDown(FirePutDownEnum::Up);
}

// ---------------------------------------------------------------- the player: range ring

void TankCtrl::initRangeImage() {
    ui::Image* ring = rangeImage.Get();
    if (ring == nullptr) return;
    core::GameObject* ringObject = ring->gameObject();
    // Other tanks have the ring in their template too, so it is switched off for them rather than
    // just left alone.
    if (!IsPlayer()) {
        if (ringObject->activeSelf()) ringObject->SetActive(false);
        return;
    }
    const GameEntity* tank = gameEntity.Get();
    // The range is used as the ring's scale directly, so a range of 6 gives a scale of 6, and a
    // missing range gives 0.
    const float range = tank != nullptr && tank->hasShootRange() ? tank->shootRange().shootRange : 0.0f;
    hasRangeImg = true;
    showTime = kSpawnRingSeconds;
    // Start and target are equal, so the ring appears at full size instead of growing.
    currentRangeImgScale = range;
    targetRangeImgScele = range;
    ringObject->transform()->SetLocalScale(core::Vector3::One() * range);
    ringObject->SetActive(true);
    if (ui::CanvasGroup* group = rangeCanvasGroup.Get()) group->SetAlpha(1);
    // While this is set, updateRangeImage leaves alpha and active state to the routine and only
    // follows the scale, so the two do not write against each other.
    startRangeImg = true;
    // A ring already running down from an earlier spawn would otherwise fade the new one too
    // early.
    StopRoutine(live_.spawnRing);
    live_.spawnRing = StartRoutine(RangeImageStartRotine());
}

core::Routine TankCtrl::RangeImageStartRotine() {
    co_await core::NextFrame{};
    co_await core::WaitSeconds{kSpawnRingSeconds};
    for (;;) {
        // Looked up on each pass because the object can vanish between frames. The loop also ends
        // at once if the ring is already transparent.
        ui::CanvasGroup* group = rangeCanvasGroup.Get();
        if (group == nullptr || group->GetAlpha() <= 0) break;
        // With a lerpValue of 1 this loses a twentieth per frame and reaches the cut at 0.05 after
        // 59 frames.
        float alpha = core::Mathf::Lerp(group->GetAlpha(), 0.0f, FPSCtrl::lerpValue() * 0.05f);
        if (alpha <= 0.05f) alpha = 0;
        group->SetAlpha(alpha);
        if (alpha <= 0) break;
        co_await core::NextFrame{};
    }
    // Reached on every way out of the loop, so both flags are cleared even if the canvas group is
    // missing. After that updateRangeImage is in charge again.
    SetActive(RingObject(), false);
    startRangeImg = false;
    hasRangeImg = false;
}

core::Ref<core::GameObject> TankCtrl::RingObject() const {
    // Gives an empty reference when there is no ring, which SetActive accepts.
    ui::Image* ring = rangeImage.Get();
    return core::Ref<core::GameObject>(ring != nullptr ? ring->gameObject() : nullptr);
}

void TankCtrl::ShootRangeUpdate(GameEntity* entity) {
    if (!IsMine(entity) || !IsPlayer()) return;
    ui::Image* ring = rangeImage.Get();
    // Growth starts from the scale drawn right now, not from the last target, so a change during a
    // running growth does not make the ring jump. Drawn at 5 with a new range of 8, the difference
    // is 3.
    currentRangeImgScale = ring != nullptr ? ring->transform()->localScale().x : 0.0f;
    targetRangeImgScele = entity->shootRange().shootRange;
    valueRangeImgScale = targetRangeImgScele - currentRangeImgScale;
    hasRangeImg = true;
    showTime = kRingShowSeconds;
    // Back to 0 so that the show time, and with it the growth, runs in full again.
    currentRangeShowTime = 0;
}

void TankCtrl::ShootRangeFireEffectUpdate(GameEntity* entity) {
    // Only prolongs or restarts the show. The scale values stay, since an aimed shot does not
    // change the range.
    if (!IsMine(entity) || !IsPlayer() || !entity->lockFire().fire) return;
    hasRangeImg = true;
    showTime = kRingShowSeconds;
    currentRangeShowTime = 0;
}

void TankCtrl::updateRangeImage() {
    ui::Image* ring = rangeImage.Get();
    ui::CanvasGroup* group = rangeCanvasGroup.Get();
    if (ring == nullptr || group == nullptr) return;
    core::Transform* t = ring->transform();
    // Handles the short shows after a change or a shot. The long one at spawn is kept out by
    // startRangeImg.
    if (hasRangeImg && !startRangeImg) {
        if (currentRangeShowTime < showTime) {
            group->SetAlpha(1);
            if (!ring->gameObject()->activeSelf()) ring->gameObject()->SetActive(true);
            currentRangeShowTime += core::Time::deltaTime();
            // Grows in line with the time shown: from 5 to 8 within 1 second the ring is at 6.5
            // after half of it.
            if (currentRangeImgScale != targetRangeImgScele) {
                t->SetLocalScale(core::Vector3::One() *
                                 (currentRangeImgScale + valueRangeImgScale * currentRangeShowTime / showTime));
                // A smaller range is taken at once; a larger one grows over the show.
                if (targetRangeImgScele - t->localScale().x <= 0.002f) {
                    // Also catches a last step that runs past the end: at 1.01 of 1 second the
                    // scale would be 8.03, and it is set to 8. Making both values equal ends the
                    // growth for the rest of the show.
                    t->SetLocalScale(core::Vector3::One() * targetRangeImgScele);
                    currentRangeImgScale = targetRangeImgScele;
                }
            }
        } else {
            // The show is over, so the ring fades. A new shot or range change sets the counter to
            // 0 and brings it back to full alpha from any point of the fade.
            float alpha = core::Mathf::Lerp(group->GetAlpha(), 0.0f, FPSCtrl::lerpValue() * 0.05f);
            if (alpha <= 0.05f) {
                alpha = 0;
                // Ends the per-frame work on the ring until one of the handlers sets the flag
                // again.
                hasRangeImg = false;
                ring->gameObject()->SetActive(false);
            }
            group->SetAlpha(alpha);
        }
    }
    if (startRangeImg) {
        // During the spawn show a changed range is approached by a share per frame and not on the
        // timed growth used above.
        const core::Vector3 target = core::Vector3::One() * targetRangeImgScele;
        t->SetLocalScale(
            core::Vector3::Lerp(t->localScale(), target, core::Mathf::Clamp01(FPSCtrl::lerpValue() * 0.05f)));
    }
}

// ---------------------------------------------------------------- the player: records and the revive buff

void TankCtrl::StartMatchRecords() {
    // The start of the life whose length MyTankNoHealth measures.
    startTime = core::Time::time();
    MyAchievementData::AddMyGameCount(1);
    MyAchievementData::AddMyUsedSkinList(GlobalPersistanceData::MyCurrentTankID.Value());
    // Counted after the current tank was entered, so this match is part of the number. Both
    // announcements follow once their values are stored.
    MyAchievementData::SetMyUseSkinCount(static_cast<int>(MyAchievementData::Instance().MyUsedSkinList.size()));
    AchievementGameCtrl::Announce("游戏局数");
    AchievementGameCtrl::Announce("使用不同的皮肤游戏");
}

void TankCtrl::MyTankNoHealth(GameEntity* entity) {
    if (!IsMine(entity) || !IsPlayer()) return;
    // The first branch handles a revival, where nothing is recorded.
    if (!entity->noHealth().noHealth) {
        startTime = core::Time::time();  // a revival: the next death counts from here
        return;
    }
    GA_Ctrl::GameRank(ChartCtrl::MyRanking);
    // Whole seconds, cut and not rounded. timeCount then counts every begun minute: 59 gives 1, 60
    // gives 2 and 125 gives 3.
    const int seconds = static_cast<int>(core::Time::time() - startTime);
    timeCount = seconds / 60 + 1;
    LastRoundDiedGameTime = SurvivalBucket(seconds);
    // A tank without a level is recorded with 0.
    GA_Ctrl::MyTankDied(LastRoundDiedGameTime, entity->hasLevel() ? entity->level().Level : 0);
    // Only a higher count is stored and announced; matching the old best of 7 with 7 kills changes
    // nothing.
    if (ChartCtrl::MyKillCount > MyAchievementData::Instance().MyKillBestValue().Value()) {
        MyAchievementData::SetMyKillBestValue(ChartCtrl::MyKillCount);
        AchievementGameCtrl::Announce("单局杀人数");
    }
}

void TankCtrl::addReviveBuff(GameEntity* entity) {
    // Attached to the tank's root at its origin. Like the other buffs it is made on first use and
    // hidden on removal.
    if (IsMine(entity) && IsPlayer()) ShowBuff(buffGO, kReviveBuff, transform(), core::Vector3::Zero());
}

void TankCtrl::removeReviveBuff(GameEntity* entity) {
    if (IsMine(entity) && IsPlayer()) SetActive(buffGO, false);
}

// ---------------------------------------------------------------- registration

void RegisterTankCtrlType() {
    // Ties each listed member to a text key. The key is independent of the C++ name, so renaming a
    // member alone leaves the key as it was. Members not listed get their values from their
    // defaults or from code.
    core::RegisterType<TankCtrl>("TankCtrl")
        .Field("id", &TankCtrl::id)
        .Field("tankR", &TankCtrl::tankR)
        .Field("tankShadowR", &TankCtrl::tankShadowR)
        .Field("paodanFireR", &TankCtrl::paodanFireR)
        .Field("paodanFireShadowR", &TankCtrl::paodanFireShadowR)
        .Field("daodanFireR", &TankCtrl::daodanFireR)
        .Field("daodanFireShadowR", &TankCtrl::daodanFireShadowR)
        .Field("sandanFireR", &TankCtrl::sandanFireR)
        .Field("sandanFireShadowR", &TankCtrl::sandanFireShadowR)
        .Field("ShellTransform", &TankCtrl::ShellTransform)
        .Field("TankTurret", &TankCtrl::TankTurret)
        .Field("paota", &TankCtrl::paota)
        .Field("slider", &TankCtrl::slider)
        .Field("uiCanvasGroup", &TankCtrl::uiCanvasGroup)
        .Field("BagCountPanel", &TankCtrl::BagCountPanel)
        .Field("LockRender", &TankCtrl::LockRender)
        .Field("Sp", &TankCtrl::Sp)
        .Field("hitColor", &TankCtrl::hitColor)
        .Field("shieldR", &TankCtrl::shieldR)
        .Field("xuliEffect", &TankCtrl::xuliEffect)
        .Field("chargingEffect", &TankCtrl::chargingEffect)
        .Field("moveEffect", &TankCtrl::moveEffect)
        .Field("AttactEffect", &TankCtrl::AttactEffect)
        .Field("Invincible", &TankCtrl::Invincible)
        .Field("rangeImage", &TankCtrl::rangeImage)
        .Field("rangeCanvasGroup", &TankCtrl::rangeCanvasGroup);
}
