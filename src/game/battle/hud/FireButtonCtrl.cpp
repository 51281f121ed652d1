// The fire button: corner layout, press and release as FirePutDown, the reload fill.
#include "game/battle/hud/FireButtonCtrl.h"

#include <cmath>

#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/frame/FPSCtrl.h"
#include "platform/core/Device.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace {

// Places the fire button in its corner, turns its press and release into FirePutDown on the
// player's tank, and draws the reload as a fill. OnStart must run first: it lays out the button,
// fetches the groups and hooks the listeners. From then on pointer events travel out to the tank
// through SetPutDown, while cooldown changes travel back in through CDViewUpdate. A separate path
// watches skill releases and returns them to None after a short wait.
constexpr float kSkillBackToNone = 0.1f;

double Round2(double value) {
    // Scales by 100, rounds to a whole number and scales back, so 1.7786 becomes 1.78.
    return std::nearbyint(value * 100.0) / 100.0;
}

}  // namespace

bool FireButtonCtrl::IsWideScreen(int width, int height) {
    if (width <= 0 || height <= 0) return false;
    // Both sides are rounded, so near-16:9 screens count as 16:9: 1366x768 gives 1.78 and is not
    // wide, while 2160x1080 gives 2.00 and is.
    return Round2(static_cast<double>(width) / height) > Round2(16.0 / 9.0);
}

bool FireButtonCtrl::IsWideScreen() {
    const core::ScreenSize screen = core::CurrentDevice().LogicalScreen();
    return IsWideScreen(screen.width, screen.height);
}

HudPlacement FireButtonCtrl::Placement(bool leftHanded, bool wide, float x, float y) {
    if (!leftHanded) return {{1, 0}, {x, y}};
    // x is measured from the right edge and so is negative there; negating it mirrors the button.
    // With x = -211 the left-handed offset is 211, or 200 + 211 = 411 on a wide screen.
    return {{0, 0}, {wide ? kWideInset - x : -x, y}};
}

float FireButtonCtrl::ReloadFill(int tick, float attackSpeed) {
    // The reload's length in ticks: at an attack speed of 2 it is 2 * FPS, so a tick equal to FPS
    // gives a fill of 0.5.
    const float full = attackSpeed * static_cast<float>(FPSCtrl::FPS);
    // A zero, negative or unreadable speed has no reload to show.
    if (!(full > 0) || !std::isfinite(full)) return 0;
    const float fill = static_cast<float>(tick) / full;
    return std::isfinite(fill) ? fill : 0;
}

void FireButtonCtrl::OnStart() {
    Layout();
    Contexts& contexts = Contexts::sharedInstance();
    gamectx = &contexts.game();
    inputctx = &contexts.input();
    gameEntities = &gamectx->GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::AttackSpeed()}));
    skillPutDown = &gamectx->GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::SkillPutDown()}));
    ecs::Group& cooldowns =
        inputctx->GetGroup(InputMatcher::AllOf({InputMatcher::CoolDown(), InputMatcher::InputFire()}));
    // A replace raises "added" too, so this hears every new cooldown value.
    inputListeners_.Listen(*inputctx, cooldowns, ecs::GroupListeners::On::Added,
                           [this](ecs::Entity* e) { CDViewUpdate(static_cast<InputEntity*>(e)); });
    gameListeners_.Listen(*gamectx, *skillPutDown, ecs::GroupListeners::On::Added,
                          [this](ecs::Entity* e) { SkillPutDownReset(static_cast<GameEntity*>(e)); });
    if (!fireBtn) fireBtn = gameObject()->GetComponent<ui::Button>();
    ui::EventTrigger* trigger = gameObject()->GetComponent<ui::EventTrigger>();
    if (!trigger) trigger = gameObject()->AddComponent<ui::EventTrigger>();
    downListener_ =
        trigger->Add(ui::EventTrigger::Type::PointerDown, [this](ui::PointerEventData&) { OnButtonDown(); });
    upListener_ = trigger->Add(ui::EventTrigger::Type::PointerUp, [this](ui::PointerEventData&) { OnButtonUp(); });
    // The button looks ready until the first cooldown value arrives.
    if (ui::Image* fill = cdImg.Get()) fill->SetFillAmount(0);
    started_ = true;
}

void FireButtonCtrl::Layout() {
    ui::RectTransform* rect = rectTrans.Get();
    if (!rect) rect = dynamic_cast<ui::RectTransform*>(transform());
    rectTrans = rect;
    setThisPosition(rect);
    // Stored before the null check, so both fields are set even when there is no rectangle to
    // move.
    PosX = x();
    PosY = y();
    if (!rect) return;
    const HudPlacement at = Placement(GlobalPersistanceData::Instance().UseLeftHanded(), IsWideScreen(), PosX, PosY);
    // Equal anchors pin the button to a single point, which makes the position an offset from that
    // corner.
    rect->SetAnchorMin(at.anchor);
    rect->SetAnchorMax(at.anchor);
    rect->SetAnchoredPosition(at.position);
}

void FireButtonCtrl::OnDisable() {
    inputListeners_.Clear();
    gameListeners_.Clear();
}

void FireButtonCtrl::OnDestroy() {
    inputListeners_.Clear();
    gameListeners_.Clear();
    if (ui::EventTrigger* trigger = gameObject()->GetComponent<ui::EventTrigger>()) {
        // An id of 0 means the listener was not added, as when OnStart has not run.
        if (downListener_) trigger->Remove(ui::EventTrigger::Type::PointerDown, downListener_);
        if (upListener_) trigger->Remove(ui::EventTrigger::Type::PointerUp, upListener_);
    }
    downListener_ = upListener_ = 0;
    gameEntities = skillPutDown = nullptr;
}

void FireButtonCtrl::SetPutDown(FirePutDownEnum state) {
    // Null before OnStart and after OnDestroy, when a press has no tank to reach.
    if (!gameEntities) return;
    // FirePutDown is not part of this group's matcher, so replacing it does not change which tanks
    // belong to the group.
    for (GameEntity* tank : gameEntities->GetEntities<GameEntity>())
        if (tank->hasID() && tank->iD().ID == MyInfoData::ID) tank->ReplaceFirePutDown(state);
}

void FireButtonCtrl::OnButtonDown() {
    SetPutDown(FirePutDownEnum::Down);
}

void FireButtonCtrl::OnButtonUp() {
    SetPutDown(FirePutDownEnum::Up);
}

void FireButtonCtrl::CDViewUpdate(InputEntity* fireInput) {
    // Cooldowns of other players' inputs raise this too and are dropped here.
    if (!gameEntities || !fireInput->hasInputID() || fireInput->inputID().id != MyInfoData::ID) return;
    if (!fireInput->hasCoolDown()) return;
    ui::Image* fill = cdImg.Get();
    if (!fill) return;
    for (GameEntity* tank : gameEntities->GetEntities<GameEntity>()) {
        if (!tank->hasID() || tank->iD().ID != MyInfoData::ID) continue;
        // The tick comes from the input entity but the reload length from the tank, hence the
        // search by ID. With no matching tank the fill keeps its last value.
        fill->SetFillAmount(ReloadFill(fireInput->coolDown().tick, tank->attackSpeed().attackSpeed));
        return;
    }
}

void FireButtonCtrl::SkillPutDownReset(GameEntity* tank) {
    if (tank->isAI() || !tank->hasSkillPutDown()) return;
    // BackToNone's own replace brings the tank back here with None, and this check ends the cycle.
    if (tank->skillPutDown().skillPutDowntype != SkillPutDownType::Up) return;
    StartRoutine(BackToNone(tank));
}

// Takes a handle because the tank may be gone by the time the wait ends.
core::Routine FireButtonCtrl::BackToNone(ecs::EntityHandle<GameEntity> handle) {
    co_await core::WaitSeconds{kSkillBackToNone};
    GameEntity* tank = handle.Get();
    // A new press inside the wait is the player's and stays.
    if (tank && tank->hasSkillPutDown() && tank->skillPutDown().skillPutDowntype == SkillPutDownType::Up)
        tank->ReplaceSkillPutDown(SkillPutDownType::None);
}

void RegisterFireButtonCtrlType() {
    static bool done = false;
    // Repeated calls register the type only once.
    if (done) return;
    done = true;
    core::RegisterType<FireButtonCtrl, UIBase>("FireButtonCtrl")
        .Field("cdImg", &FireButtonCtrl::cdImg)
        .Field("fireBtn", &FireButtonCtrl::fireBtn)
        .Field("rectTrans", &FireButtonCtrl::rectTrans)
        .Field("PosX", &FireButtonCtrl::PosX)
        .Field("PosY", &FireButtonCtrl::PosY);
}
