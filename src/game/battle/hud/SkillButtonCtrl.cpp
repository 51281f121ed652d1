// The active-skill button: its record entity, press and release, and the J key.
#include "game/battle/hud/SkillButtonCtrl.h"

#include "game/battle/hud/GameOverUIController.h"
#include "game/battle/systems/JoystickInputSystem.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/frame/AudioController.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"

void SkillButtonCtrl::OnStart() {
    GameEvent::evtGameOver.AddListener(this, &SkillButtonCtrl::GameOver);
    listening_ = true;
    Contexts& contexts = Contexts::sharedInstance();
    GameContext& game = contexts.game();
    InputContext& input = contexts.input();
    gameEntity = &game.GetGroup(
        GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::SkillType(), GameMatcher::SkillPutDown()}));
    ecs::Group& skills = game.GetGroup(GameMatcher::AllOf({GameMatcher::SkillType(), GameMatcher::Tank()}));
    // A replace raises "added" as well, so these hear every new value.
    gameListeners_.Listen(game, skills, ecs::GroupListeners::On::Added,
                          [this](ecs::Entity* e) { updateSkill(static_cast<GameEntity*>(e)); });
    ecs::Group& count = input.GetGroup(InputMatcher::AllOf({InputMatcher::SkillButton(), InputMatcher::InputCount()}));
    inputListeners_.Listen(input, count, ecs::GroupListeners::On::Added,
                           [this](ecs::Entity* e) { updateCount(static_cast<InputEntity*>(e)); });
    ecs::Group& cooldowns = input.GetGroup(
        InputMatcher::AllOf({InputMatcher::InputSkill(), InputMatcher::CoolDown(), InputMatcher::InputID()}));
    inputListeners_.Listen(input, cooldowns, ecs::GroupListeners::On::Added,
                           [this](ecs::Entity* e) { updateCD(static_cast<InputEntity*>(e)); });

    input.isSkillButton(true);
    InputEntity* button = input.skillButtonEntity();
    SkillButtonEntity = button;
    if (!button->hasInputCount()) button->AddInputCount(0);
    if (!button->hasCoolDown()) button->AddCoolDown(0);
    if (ui::EventTrigger* trigger = skillBtn.Get()) {
        downListener_ =
            trigger->Add(ui::EventTrigger::Type::PointerDown, [this](ui::PointerEventData&) { OnButtonDown(); });
        upListener_ = trigger->Add(ui::EventTrigger::Type::PointerUp, [this](ui::PointerEventData&) { OnButtonUp(); });
    }
    Hide();
    // A tank that chose its skill before the button started.
    if (GameEntity* tank = MyTank()) updateSkill(tank);
}

void SkillButtonCtrl::OnUpdate() {
    if (keyPressed_ && input::Input::GetKeyUp(kSkillKey)) {
        keyPressed_ = false;
        OnButtonUp();
    }
    if (!shown_ || !input::Input::GetKeyDown(kSkillKey)) return;
    // A pointer could not reach the button under the back-confirm dialog or the result screen.
    if (JoystickInputSystem::noMove) return;
    if (const GameOverUIController* screen = GameOverUIController::instance.Get(); screen && screen->inGameOver) return;
    keyPressed_ = true;
    OnButtonDown();
}

void SkillButtonCtrl::OnDestroy() {
    if (listening_) GameEvent::evtGameOver.RemoveListener(this, &SkillButtonCtrl::GameOver);
    listening_ = false;
    gameListeners_.Clear();
    inputListeners_.Clear();
    gameEntity = nullptr;
    if (ui::EventTrigger* trigger = skillBtn.Get()) {
        if (downListener_) trigger->Remove(ui::EventTrigger::Type::PointerDown, downListener_);
        if (upListener_) trigger->Remove(ui::EventTrigger::Type::PointerUp, upListener_);
    }
    downListener_ = upListener_ = 0;
}

GameEntity* SkillButtonCtrl::MyTank() const {
    if (!gameEntity) return nullptr;
    GameEntity* mine = nullptr;
    for (GameEntity* tank : gameEntity->GetEntities<GameEntity>())
        if (tank->hasID() && tank->iD().ID == MyInfoData::ID && !tank->isDestroy()) mine = tank;
    return mine;
}

void SkillButtonCtrl::OnButtonDown() {
    InputEntity* button = SkillButtonEntity.Get();
    if (!button || !gameEntity || !button->hasInputCount()) return;
    AudioController::Instance().SoundPlay(AudioName::skinbutton, GlobalPersistanceData::Instance().SFXVolume());
    button->ReplaceInputCount(1);
    if (GameEntity* tank = MyTank()) tank->ReplaceSkillPutDown(SkillPutDownType::Down);
}

void SkillButtonCtrl::OnButtonUp() {
    InputEntity* button = SkillButtonEntity.Get();
    if (!button || !gameEntity || !button->hasInputCount()) return;
    button->ReplaceInputCount(2);
    if (GameEntity* tank = MyTank()) tank->ReplaceSkillPutDown(SkillPutDownType::Up);
}

void SkillButtonCtrl::updateSkill(GameEntity* tank) {
    if (!tank->hasID() || tank->iD().ID != MyInfoData::ID || !tank->hasSkillType()) return;
    if (tank->skillType().skill == SkillTypeEnum::none) {
        Hide();
    } else {
        Show();
    }
}

void SkillButtonCtrl::updateCount(InputEntity* button) {
    if (!button->hasInputCount() || button->inputCount().value != 2) return;
    StopRoutine(backToNone_);
    backToNone_ = StartRoutine(BackToNone());
}

core::Routine SkillButtonCtrl::BackToNone() {
    co_await core::WaitSeconds{kBackToNone};
    if (InputEntity* button = SkillButtonEntity.Get(); button && button->hasInputCount()) button->ReplaceInputCount(0);
    if (GameEntity* tank = MyTank()) tank->ReplaceSkillPutDown(SkillPutDownType::None);
}

void SkillButtonCtrl::updateCD(InputEntity* skillInput) {
    if (!skillInput->hasInputID() || skillInput->inputID().id != MyInfoData::ID || !skillInput->hasCoolDown()) return;
    if (skillInput->isInputDestroy()) return;
    if (InputEntity* button = SkillButtonEntity.Get()) button->ReplaceCoolDown(skillInput->coolDown().tick);
}

void SkillButtonCtrl::GameOver(GameOverOperationType type) {
    if (type == GameOverOperationType::restart) Hide();
}

void SkillButtonCtrl::Show() {
    shown_ = true;
    if (ui::CanvasGroup* group = canvasGroup.Get()) {
        group->SetAlpha(1);
        group->interactable = true;
        group->blocksRaycasts = true;
    }
}

void SkillButtonCtrl::Hide() {
    shown_ = false;
    if (ui::CanvasGroup* group = canvasGroup.Get()) {
        group->SetAlpha(0);
        group->interactable = false;
        group->blocksRaycasts = false;
    }
}

void RegisterSkillButtonCtrlType() {
    core::RegisterType<SkillButtonCtrl, UIBase>("SkillButtonCtrl")
        .Field("skillBtn", &SkillButtonCtrl::skillBtn)
        .Field("canvasGroup", &SkillButtonCtrl::canvasGroup);
}
