// The held-prop button: showing it when the player picks something up, and using the prop.
#include "game/battle/hud/PropBtnCtrl.h"

#include <string>

#include "game/battle/hud/GameOverUIController.h"
#include "game/battle/systems/JoystickInputSystem.h"
#include "game/battle/systems/PropUse.h"
#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/frame/AudioController.h"
#include "game/frame/FPSCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

namespace {

// Shows a button while the player's tank carries a prop and spends the prop on a tap or key press.
// Updates of the tank group lead through updatePropBtnIcon to show; a use goes through
// clickPropBtn, which finds the tank, hands the prop to PropUse, then hides the button and empties
// the slot. shown_ gates the key, while the canvas group gates the tap, so show and hide must
// change both together. The tank is cached in myEntity until a restart sets istrue.
const GlobalPersistanceData& Profile() {
    return GlobalPersistanceData::Instance();
}
bool ModeHasProps() {
    using Mode = GlobalPersistanceData::GameMode;
    return GlobalPersistanceData::CurrentGameMode == Mode::HighLevel ||
           GlobalPersistanceData::CurrentGameMode == Mode::MidLevel;
}

}  // namespace

void PropBtnCtrl::OnStart() {
    hide();
    Layout();
    // Added before the mode check, so it is registered in every mode; listening_ tells OnDestroy
    // to take it off again.
    GameEvent::evtGameOver.AddListener(this, &PropBtnCtrl::resetHide);
    listening_ = true;
    // Leaving here keeps tanks null and the group listeners empty, which MyTank and OnDestroy both
    // cope with.
    if (!ModeHasProps()) {
        gameObject()->SetActive(false);
        return;
    }
    GameContext& game = Contexts::sharedInstance().game();
    tanks = &game.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::HaveWhichPropType()}));
    ecs::Group& deaths = game.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::NoHealth()}));
    // The groups hold every tank in the match, so both handlers compare the tank's ID with the
    // player's before they act.
    listeners_.Listen(game, *tanks, ecs::GroupListeners::On::Updated,
                      [this](ecs::Entity* e) { updatePropBtnIcon(static_cast<GameEntity*>(e)); });
    listeners_.Listen(game, deaths, ecs::GroupListeners::On::Updated,
                      [this](ecs::Entity* e) { updateNoHealth(static_cast<GameEntity*>(e)); });
    if (ui::Button* button = propBtn.Get()) clickListener_ = button->onClick.AddListener([this] { clickPropBtn(); });
}

void PropBtnCtrl::OnUpdate() {
    if (!shown_ || !input::Input::GetKeyDown(kUseKey)) return;
    // A tap could not reach the button under the back-confirm dialog or the result screen.
    if (JoystickInputSystem::noMove) return;
    if (const GameOverUIController* screen = GameOverUIController::instance.Get(); screen && screen->inGameOver) return;
    if (ui::Button* button = propBtn.Get()) {
        // Pressing the button sends the key down the same path as a tap, through its click
        // listeners; without a button the use is called directly.
        button->Press();
    } else {
        clickPropBtn();
    }
}

void PropBtnCtrl::OnDestroy() {
    if (listening_) GameEvent::evtGameOver.RemoveListener(this, &PropBtnCtrl::resetHide);
    listening_ = false;
    listeners_.Clear();
    tanks = nullptr;
    // An id of 0 means no click listener was added, as in a mode without props.
    if (ui::Button* button = propBtn.Get(); button && clickListener_) button->onClick.RemoveListener(clickListener_);
    clickListener_ = 0;
}

void PropBtnCtrl::updatePropBtnIcon(GameEntity* tank) {
    if (!tank->hasID() || tank->iD().ID != MyInfoData::ID || !tank->hasHaveWhichPropType()) return;
    const HaveWhichPropTypeComponent& held = tank->haveWhichPropType();
    show(held.type, held.propsType, held.battlePropType);
}

void PropBtnCtrl::updateNoHealth(GameEntity* tank) {
    // An update whose value is false marks a revive and hides the button; one whose value is true
    // leaves it as it is.
    if (tank->hasID() && tank->iD().ID == MyInfoData::ID && tank->hasNoHealth() && !tank->noHealth().noHealth) hide();
}

void PropBtnCtrl::resetHide(GameOverOperationType type) {
    if (type != GameOverOperationType::restart) return;
    // The cached handle may still lead to the tank of the finished round, so the next use has to
    // search again.
    istrue = true;
    hide();
}

void PropBtnCtrl::Layout() {
    PosX = x();
    PosY = y();
    ui::Button* button = propBtn.Get();
    auto* rect = button ? button->gameObject()->GetComponent<ui::RectTransform>() : nullptr;
    if (!rect) return;
    setThisPosition(rect);
    const bool left = Profile().UseLeftHanded();
    // The button sits at the bottom right, or mirrored at the bottom left for left-handed play: a
    // PosX of -497 becomes +497 there, the same distance in from the edge.
    const core::Vector2 corner = left ? core::Vector2{0, 0} : core::Vector2{1, 0};
    rect->SetAnchorMin(corner);
    rect->SetAnchorMax(corner);
    rect->SetAnchoredPosition({left ? -PosX : PosX, PosY});
}

const std::string* PropBtnCtrl::IconFor(bool type, PropsModleType kind, BattlePropType propType) const {
    // type says which of the two kinds counts, and the other is ignored. Health, grass and extra
    // attack share their sprites across both families.
    if (type) {
        switch (kind) {
            case PropsModleType::Health:
                return &healthSprite;
            case PropsModleType::Grass:
                return &grassSprite;
            case PropsModleType::Mine:
                return &mineSprite;
            case PropsModleType::Brambles:
                return &bramblesSprite;
            case PropsModleType::MoreAttack:
                return &moreAttackSprite;
            default:
                return nullptr;
        }
    }
    switch (propType) {
        case BattlePropType::grass:
            return &grassSprite;
        case BattlePropType::blood:
            return &healthSprite;
        case BattlePropType::moreAttack:
            return &moreAttackSprite;
        case BattlePropType::petrifaction:
            return &petrifactionSprite;
        default:
            return nullptr;
    }
}

void PropBtnCtrl::show(bool type, PropsModleType kind, BattlePropType propType) {
    if (!type) core::Logger::Debug(core::Str("PropBtnCtrl battle prop: ", static_cast<int>(propType)));
    // A kind without an icon leaves the previous sprite in place, yet the button still shows.
    if (const std::string* icon = IconFor(type, kind, propType))
        if (ui::Image* image = propIconImg.Get()) image->SetSprite(*icon);
    shown_ = true;
    if (ui::CanvasGroup* group = canvasGroup.Get()) {
        group->SetAlpha(1);
        group->interactable = true;
        group->blocksRaycasts = true;
    }
}

void PropBtnCtrl::hide() {
    shown_ = false;
    if (ui::CanvasGroup* group = canvasGroup.Get()) {
        group->SetAlpha(0);
        group->interactable = false;
        group->blocksRaycasts = false;
    }
}

GameEntity* PropBtnCtrl::MyTank() {
    GameEntity* cached = myEntity.Get();
    // The cache serves only while the handle resolves and no restart has come; otherwise the group
    // is searched anew.
    if (cached && !istrue) return cached;
    istrue = false;
    myEntity = {};
    if (!tanks) return nullptr;
    // Tanks marked for destruction are skipped, so one still in the group cannot be taken for the
    // player's current tank. With no match the handle stays empty and the next use searches again.
    for (GameEntity* tank : tanks->GetEntities<GameEntity>())
        if (tank->hasID() && tank->iD().ID == MyInfoData::ID && !tank->isDestroy()) myEntity = tank;
    return myEntity.Get();
}

void PropBtnCtrl::clickPropBtn() {
    GameEntity* tank = MyTank();
    if (!tank || !tank->hasHaveWhichPropType()) return;
    // A copy, so the branches below work on what was carried at the tap even if the use changes
    // the component.
    const HaveWhichPropTypeComponent held = tank->haveWhichPropType();
    if (held.type) {
        AudioController::Instance().SoundPlay(AudioName::skinbutton, Profile().SFXVolume());
        // Returning here skips both the hide and the emptying, so the same item can be used again.
        if (!UseModle(tank, held.propsType)) return;  // a mine with more to lay: the button stays
    } else {
        UseBattleProp(tank, held.battlePropType);
    }
    hide();
    // Emptied without an announcement, or the button would show again at once.
    HaveWhichPropTypeComponent& slot = tank->mutableHaveWhichPropType();
    // Both kinds are cleared whichever was used; the guard in clickPropBtn tests only that the
    // component exists, so it is the hidden button that stops a second use.
    slot.propsType = PropsModleType::none;
    slot.battlePropType = BattlePropType::none;
}

bool PropBtnCtrl::UseModle(GameEntity* tank, PropsModleType kind) {
    return PropUse::Model(*tank, kind);
}

void PropBtnCtrl::UseBattleProp(GameEntity* tank, BattlePropType kind) {
    PropUse::BattleProp(*tank, kind);
}

void RegisterPropBtnCtrlType() {
    core::RegisterType<PropBtnCtrl, UIBase>("PropBtnCtrl")
        .Field("propBtn", &PropBtnCtrl::propBtn)
        .Field("canvasGroup", &PropBtnCtrl::canvasGroup)
        .Field("propIconImg", &PropBtnCtrl::propIconImg)
        .Field("healthSprite", &PropBtnCtrl::healthSprite)
        .Field("grassSprite", &PropBtnCtrl::grassSprite)
        .Field("mineSprite", &PropBtnCtrl::mineSprite)
        .Field("bramblesSprite", &PropBtnCtrl::bramblesSprite)
        .Field("moreAttackSprite", &PropBtnCtrl::moreAttackSprite)
        .Field("petrifactionSprite", &PropBtnCtrl::petrifactionSprite)
        .Field("PosX", &PropBtnCtrl::PosX)
        .Field("PosY", &PropBtnCtrl::PosY);
}
