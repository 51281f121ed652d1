// The tank view: start-up, its group subscriptions in their fixed order, the per-frame
// smoothing and flash, and the core display (skin, turret, health, death, visibility, shadows).
#include "game/battle/views/TankCtrl.h"

#include <algorithm>

#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/ecs/EntityLink.h"
#include "game/ecs/GameEcs.h"
#include "game/frame/FPSCtrl.h"
#include "game/frame/ParticalManger.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/physics/CharacterController.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"
#include "platform/render/Image.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Widgets.h"

namespace {

constexpr float kSnapDegrees = 0.1f;  ///< below this the view takes the entity's rotation exactly

const char* const kTile = "_Tile";
const char* const kTexture = "_Texture";
const char* const kMove = "_Move";
const char* const kHitColor = "_HitColor";

void SetActive(const core::Ref<core::GameObject>& object, bool active) {
    if (core::GameObject* go = object.Get()) go->SetActive(active);
}

core::GameObject* ObjectOf(render::Drawable* renderer) {
    return renderer != nullptr ? renderer->gameObject() : nullptr;
}

}  // namespace

// ---------------------------------------------------------------- start and end

void TankCtrl::OnStart() {
    // The linked tank.
    if (EntityLinkExtension::HasEntity(gameObject())) {
        gameEntity = EntityLinkExtension::GetEntity(gameObject());
    } else {
        core::ErrorChannel::Report(
            core::Str("TankCtrl: \"", gameObject()->name(), "\" (tank ", id, ") is linked to no tank entity"));
    }
    // Shadows.
    SelectShadowType();
    // The contexts.
    Contexts& contexts = Contexts::sharedInstance();
    live_.ctx = &contexts.game();
    live_.inputctx = &contexts.input();
    // The subscriptions, in their fixed order.
    GameContext& game = *live_.ctx;
    live_.game1 = &game.GetGroup(GameMatcher::AllOf(
        {GameMatcher::Tank(), GameMatcher::Position(), GameMatcher::Rotation(), GameMatcher::Scale()}));
    live_.tankPet = &game.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::BattlePetrifaction()}));
    Listen(game.GetGroup(GameMatcher::CurrentHealth()), On::Updated, &TankCtrl::updateHealth);
    Listen(game.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::Scale()})), On::Updated,
           &TankCtrl::LockUIScaleUpdate);
    Listen(*live_.game1, On::Updated, &TankCtrl::move);
    live_.xuliFireinput = &live_.inputctx->GetGroup(
        InputMatcher::AllOf({InputMatcher::InputSkill(), InputMatcher::InputID(), InputMatcher::InputxuliFire()}));
    live_.chargeinput = &live_.inputctx->GetGroup(
        InputMatcher::AllOf({InputMatcher::InputSkill(), InputMatcher::InputID(), InputMatcher::InputChargeSkill()}));
    Listen(game.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::Render()})), On::Updated,
           &TankCtrl::RenderUpdate);
    Listen(game.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::NoHealth()})), On::Updated,
           &TankCtrl::tankIsNoHealth);
    ecs::Group& shellKind = game.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::ShellType()}));
    Listen(shellKind, On::Updated, &TankCtrl::tankTurretUpdate);
    Listen(shellKind, On::Added, &TankCtrl::tankTurretAdd);
    Listen(game.GetGroup(GameMatcher::AllOf({GameMatcher::Shell(), GameMatcher::ID()})), On::Added,
           &TankCtrl::tankFireEffect);
    Listen(*live_.tankPet, On::Added, &TankCtrl::TankPet_OnEntityAdded);
    Listen(*live_.tankPet, On::Removed, &TankCtrl::TankPet_OnEntityRemoved);
    GameEvent::evtGameGuidance.AddListener(this, &TankCtrl::Guidancehide);
    live_.listeningToGuidance = true;
    // The tank's fire input.
    CreatInputFireEntity();
    // Its own collider.
    characterCtrl = GetComponent<physics::CharacterController>();
    // The skin.
    ApplySkin();
    // The magazine panel is the player's alone.
    const bool mine = id == MyInfoData::ID;
    SetActive(BagCountPanel, mine);
    // The lock ring's own scale, which the tank's scale multiplies.
    if (core::GameObject* ring = LockRender.Get()) LockUIScale = ring->transform()->localScale();
    // An empty prop slot, and the health the hurt flash compares with.
    if (GameEntity* tank = gameEntity.Get()) {
        if (!tank->hasHaveWhichPropType()) tank->AddHaveWhichPropType(PropsModleType::none, true, BattlePropType::none);
        // Seeded so that the first damage after start flashes like any other.
        if (tank->hasCurrentHealth()) health = tank->currentHealth().currentHealth;
    }
}

void TankCtrl::OnDestroy() {
    StopListening();
    live_.recoil.Kill();
}

void TankCtrl::Listen(ecs::Group& group, On on, void (TankCtrl::*handler)(GameEntity*)) {
    live_.listeners.Listen(*live_.ctx, group, on,
                           [this, handler](ecs::Entity* e) { (this->*handler)(static_cast<GameEntity*>(e)); });
}

void TankCtrl::StopListening() {
    live_.listeners.Clear();
    if (live_.listeningToGuidance) GameEvent::evtGameGuidance.RemoveListener(this, &TankCtrl::Guidancehide);
    live_.listeningToGuidance = false;
}

bool TankCtrl::IsMine(const GameEntity* entity) const {
    return entity != nullptr && entity->hasID() && entity->iD().ID == id;
}

void TankCtrl::CreatInputFireEntity() {
    InputEntity* input = Contexts::sharedInstance().input().CreateEntity();
    input->isInputFire(true);
    input->AddCoolDown(0);
    input->AddInputID(id);
    input->AddPutDownOn(false);
}

// ---------------------------------------------------------------- skin

std::optional<int> TankCtrl::SkinOf(const GameEntity& tank) {
    if (!tank.hasTankSkinID()) return std::nullopt;
    return configparse::ParseInt(tank.tankSkinID().tankSkinID);
}

std::vector<render::Drawable*> TankCtrl::SkinnedModels() const {
    return {tankR.Get(), paodanFireR.Get(), sandanFireR.Get(), daodanFireR.Get()};
}

void TankCtrl::ApplySkin() {
    GameEntity* tank = gameEntity.Get();
    const std::optional<int> readable = tank ? SkinOf(*tank) : std::nullopt;
    const std::string who = core::Str("TankCtrl: \"", gameObject()->name(), "\" (tank ", id, ")");
    if (!readable) {
        core::ErrorChannel::Report(core::Str(who, " has no readable skin id \"",
                                             tank && tank->hasTankSkinID() ? tank->tankSkinID().tankSkinID : "",
                                             "\"; it keeps its template's look"));
        return;
    }
    const int skin = readable.value_or(0);
    if (tankR.Get() == nullptr) core::ErrorChannel::Report(core::Str(who, " has no hull renderer to show skin ", skin));
    if (skin < 7000 || skin > 7999) {
        const float tile = static_cast<float>(skin % 10 - 1);
        for (render::Drawable* model : SkinnedModels())
            if (model != nullptr) model->properties.SetFloat(kTile, tile);
        return;
    }
    const char* texture = skin == 7001 ? "tank_7_1" : skin == 7002 ? "tank_7_2" : nullptr;
    if (texture == nullptr) return;  // the other skins of type 7 keep the template's look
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
    core::Transform* self = transform();
    // The entity's rotation is where the view turns to.
    if (GameEntity* tank = gameEntity.Get(); tank != nullptr && tank->hasRotation())
        direction = tank->rotation().rotation;
    // Turn smoothly, and land exactly once the rest is too small to see.
    const float lerp = FPSCtrl::lerpValue() * 0.15f;
    const core::Quaternion turned = core::Quaternion::Lerp(self->rotation(), direction, lerp);
    self->SetRotation(core::Quaternion::Angle(turned, direction) < kSnapDegrees ? direction : turned);
    // Scale smoothly.
    const core::Vector3 scale = self->localScale();
    self->SetLocalScale(scale + (targetScale - scale) * core::Mathf::Clamp01(lerp));
    // The overhead bars face the camera.
    // The camera is looked up again only once it is gone: the search walks every object.
    if (live_.camera.Get() == nullptr) live_.camera = render::Camera::main();
    if (render::Camera* camera = live_.camera.Get()) {
        const core::Quaternion facing = camera->transform()->rotation();
        if (ui::Slider* bar = slider.Get()) bar->transform()->SetRotation(facing);
        if (core::GameObject* panel = BagCountPanel.Get(); panel != nullptr && id == MyInfoData::ID)
            panel->transform()->SetRotation(facing);
    }
    // The hurt flash fades.
    if (hurtMatValue > 0) {
        hurtMatValue = core::Mathf::Lerp(hurtMatValue, 0.0f, FPSCtrl::lerpValue() * 0.1f);
        if (hurtMatValue < 0.05f) hurtMatValue = 0;
        tankHurtColor.a = hurtMatValue;
        WriteHitColor();
    }
}

void TankCtrl::WriteHitColor() {
    if (render::Drawable* hull = tankR.Get(); hull != nullptr && hull->gameObject()->activeSelf())
        hull->properties.SetColor(kHitColor, tankHurtColor);
    for (render::Drawable* turret : {paodanFireR.Get(), sandanFireR.Get(), daodanFireR.Get()})
        if (turret != nullptr) turret->properties.SetColor(kHitColor, tankHurtColor);
}

// ---------------------------------------------------------------- following the entity

void TankCtrl::move(GameEntity* entity) {
    if (!IsMine(entity)) return;
    direction = entity->rotation().rotation;
    transform()->SetPosition(entity->position().position);
    targetScale = entity->scale().scale;
    // The treads scroll on, except on type 7, whose treads keep their own.
    if (entity->hasViewAsset() && entity->viewAsset().assetName == "tank7") return;
    render::Drawable* hull = tankR.Get();
    if (hull == nullptr) return;
    _move = hull->properties.GetFloat(kMove);
    moveIndex = core::CosmeticRandom().Range(0.0f, 2.2f);
    hull->properties.SetFloat(kMove, _move < 100 ? _move + moveIndex : -100.0f);
}

void TankCtrl::LockUIScaleUpdate(GameEntity* entity) {
    if (!IsMine(entity)) return;
    if (core::GameObject* ring = LockRender.Get())
        ring->transform()->SetLocalScale(entity->scale().scale * LockUIScale.x);
}

void TankCtrl::updateHealth(GameEntity* entity) {
    if (!IsMine(entity) || !entity->isTank()) return;
    const float current = entity->currentHealth().currentHealth;
    if (ui::Slider* bar = slider.Get(); bar != nullptr && entity->hasHealth() && entity->health().Health != 0)
        bar->SetValue(current / entity->health().Health);
    if (health > current) {
        hurtMatValue = 1;
        tankHurtColor = hitColor;
    }
    health = current;
}

// ---------------------------------------------------------------- turret and recoil

void TankCtrl::TurretEnable() {
    for (render::Drawable* turret : {paodanFireR.Get(), daodanFireR.Get(), sandanFireR.Get()})
        if (core::GameObject* go = ObjectOf(turret)) go->SetActive(false);
}

void TankCtrl::ShowTurret(render::Drawable* model, render::Drawable* shadow) {
    if (model == nullptr) {
        core::ErrorChannel::Report(
            core::Str("TankCtrl: \"", gameObject()->name(), "\" (tank ", id, ") has no model for its turret"));
        return;
    }
    model->gameObject()->SetActive(true);
    // A tank hidden in a bush or dead keeps its new turret hidden until it shows again.
    model->SetEnabled(live_.shown);
    if (shadow != nullptr && shadow->gameObject()->activeSelf()) shadow->SetEnabled(live_.shown);
}

void TankCtrl::ShowTurretOf(const GameEntity& tank) {
    TurretEnable();
    // A skin that cannot be read counts as a type's own skin.
    const bool ownTurrets = SkinOf(tank).value_or(0) <= 4999;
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
    if (!IsMine(entity)) return;
    core::Transform* barrel = paota.Get();
    if (barrel == nullptr) return;
    const GameEntity* tank = gameEntity.Get();
    const float seconds = tank != nullptr && tank->hasAttackSpeed() ? tank->attackSpeed().attackSpeed * 0.5f : 0.0f;
    // Every shell starts the kick again, so the pellets of a spread shot restart it.
    live_.recoil.Kill();
    barrel->SetLocalPosition(barrel->localRotation() * core::Vector3::Forward() * -turretFireValue);
    live_.recoil = tween::LocalMove(barrel, core::Vector3::Zero(), std::max(0.0f, seconds));
}

// ---------------------------------------------------------------- visibility and death

void TankCtrl::Render(bool isRender) {
    live_.shown = isRender;
    for (render::Drawable* r : {tankR.Get(), paodanFireR.Get(), paodanFireShadowR.Get(), daodanFireR.Get(),
                                daodanFireShadowR.Get(), sandanFireR.Get(), sandanFireShadowR.Get(), tankShadowR.Get()})
        if (r != nullptr && r->gameObject()->activeSelf()) r->SetEnabled(isRender);
    if (ui::CanvasGroup* group = uiCanvasGroup.Get()) group->SetAlpha(isRender ? 1.0f : 0.0f);
    if (hasAttactEffect) SetActive(AttactEffect, isRender);
    if (GlobalPersistanceData::Instance().TankMeshShow.Value() == TankMeshShadowEnum::low)
        if (render::ShadowProjector* sp = Sp.Get()) sp->SetEnabled(isRender);
}

void TankCtrl::RenderUpdate(GameEntity* entity) {
    if (!IsMine(entity)) return;
    if (entity->hasNoHealth() && entity->noHealth().noHealth) return;  // the death display stands
    const bool isRender = entity->render().isRender;
    Render(isRender);
    if (GlobalPersistanceData::Instance().TankMeshShow.Value() == TankMeshShadowEnum::high) return;
    if (render::ShadowProjector* sp = Sp.Get()) sp->SetEnabled(isRender);
    if (core::GameObject* effect = ParticalManger::Instance().GetPartical(entity)) effect->SetActive(isRender);
}

void TankCtrl::tankIsNoHealth(GameEntity* entity) {
    if (!IsMine(entity)) return;
    const bool dead = entity->hasNoHealth() && entity->noHealth().noHealth;
    if (dead) {
        Render(false);
        SetActive(moveEffect, false);
    } else {
        Render(true);
    }
    if (GlobalPersistanceData::CurrentGameMode == GlobalPersistanceData::GameMode::MidLevel)
        if (physics::CharacterController* body = characterCtrl.Get()) body->SetEnabled(!dead);
}

// ---------------------------------------------------------------- shadows

void TankCtrl::SelectShadowType() {
    render::ShadowProjector::cullingMode = render::ShadowProjector::Culling::On;
    render::ShadowProjector* sp = Sp.Get();
    GlobalPersistanceData& settings = GlobalPersistanceData::Instance();
    if (settings.TankMeshShow.Value() == TankMeshShadowEnum::high) {
        if (sp != nullptr) sp->SetEnabled(false);
        UseTankMeshShadow(true);
        return;
    }
    if (sp != nullptr) sp->SetEnabled(true);
    UseTankMeshShadow(false);
    if (sp == nullptr) return;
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
    for (render::Drawable* shadow :
         {tankShadowR.Get(), paodanFireShadowR.Get(), daodanFireShadowR.Get(), sandanFireShadowR.Get()})
        if (core::GameObject* go = ObjectOf(shadow)) go->SetActive(use);
}

// ---------------------------------------------------------------- diagnostics and the tutorial

void TankCtrl::TankPet_OnEntityAdded(GameEntity* entity) {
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
    if (state == GuidanceState::OnKillAi) SetActive(LockRender, false);
}

// ---------------------------------------------------------------- registration

void RegisterTankCtrlType() {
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
