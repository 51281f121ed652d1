// The active-skill button: its record entity, icon, cooldown fill, press and release, and the J key.
#include "game/battle/hud/SkillButtonCtrl.h"

#include "game/battle/hud/GameOverUIController.h"
#include "game/battle/systems/JoystickInputSystem.h"
#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/frame/AudioController.h"
#include "game/frame/FPSCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"

// Links one on-screen button to the local player's tank through components on entities. OnStart
// registers group listeners, creates the button's record entity and hides the button until
// updateSkill finds a skill it can show. A press or release, by pointer or key, changes the phase
// on the record and SkillPutDown on the tank; the released phase comes back through updateCount,
// which times the return to idle. Cooldowns travel from a skill input through mirrorCD to the
// record, whose change makes updateCD redraw the fill. OnDestroy detaches the listeners and drops
// the group pointers, after which MyTank and MySkillInput return null.
bool core::FieldTraits<SkillImageClass>::Parse(const Json& j, SkillImageClass& out, std::string& err) {
    if (!j.is_object()) return err = "expected {\"skillType\": N, \"img\": \"sprite\"}", false;
    // A missing key is no error: the field keeps the value it had. A key that is present but
    // unreadable fails the parse, and its name is put before the inner message.
    if (const auto it = j.find("skillType");
        it != j.end() && !FieldTraits<SkillTypeEnum>::Parse(*it, out.skillType, err))
        return err = "skillType: " + err, false;
    if (const auto it = j.find("img"); it != j.end() && !FieldTraits<std::string>::Parse(*it, out.img, err))
        return err = "img: " + err, false;
    return true;
}

namespace {

// The position in this table is also the index into skillInputs_, so the matcher list in OnStart
// must keep the same order: xuliFire is 0 and Charge is 3 in both.
constexpr SkillTypeEnum kKinds[4] = {SkillTypeEnum::xuliFire, SkillTypeEnum::SpeedUp, SkillTypeEnum::Shield,
                                     SkillTypeEnum::Charge};

int KindIndex(SkillTypeEnum skill) {
    for (int i = 0; i < 4; ++i)
        if (kKinds[i] == skill) return i;
    return -1;
}

}  // namespace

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
    ecs::Group& cd = input.GetGroup(InputMatcher::AllOf({InputMatcher::SkillButton(), InputMatcher::CoolDown()}));
    inputListeners_.Listen(input, cd, ecs::GroupListeners::On::Added,
                           [this](ecs::Entity* e) { updateCD(static_cast<InputEntity*>(e)); });
    ecs::Group& count = input.GetGroup(InputMatcher::AllOf({InputMatcher::SkillButton(), InputMatcher::InputCount()}));
    inputListeners_.Listen(input, count, ecs::GroupListeners::On::Added,
                           [this](ecs::Entity* e) { updateCount(static_cast<InputEntity*>(e)); });
    const ecs::Matcher* kinds[4] = {&InputMatcher::InputxuliFire(), &InputMatcher::InputSpeedUpSkill(),
                                    &InputMatcher::InputShieldSkill(), &InputMatcher::InputChargeSkill()};
    for (int i = 0; i < 4; ++i) {
        skillInputs_[i] = &input.GetGroup(InputMatcher::AllOf(
            {*kinds[i], InputMatcher::InputSkill(), InputMatcher::CoolDown(), InputMatcher::InputID()}));
        inputListeners_.Listen(input, *skillInputs_[i], ecs::GroupListeners::On::Added,
                               [this](ecs::Entity* e) { mirrorCD(static_cast<InputEntity*>(e)); });
    }
    if (ui::Image* panel = SkillDescription.Get()) {
        descriptionGroup_ = panel->gameObject()->GetComponent<ui::CanvasGroup>();
        if (!descriptionGroup_) descriptionGroup_ = panel->gameObject()->AddComponent<ui::CanvasGroup>();
        descriptionGroup_->SetAlpha(0);
    }
    Layout();

    // The flag is set first because skillButtonEntity() is used right away without a null check.
    // The handle is stored before the components are added, since adding them can already fire the
    // listeners registered above. A record that has the components keeps them.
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
    if (ui::Image* fill = CDImage.Get()) fill->SetFillAmount(0);
    Hide();
    // A tank that chose its skill before the button started.
    if (GameEntity* tank = MyTank()) updateSkill(tank);
}

void SkillButtonCtrl::Layout() {
    ui::EventTrigger* trigger = skillBtn.Get();
    auto* rect = trigger ? trigger->gameObject()->GetComponent<ui::RectTransform>() : nullptr;
    PosX = x();
    PosY = y();
    if (!rect) return;
    setThisPosition(rect);
    // No wide-screen inset here, unlike the fire button.
    const bool left = GlobalPersistanceData::Instance().UseLeftHanded();
    // Left-handed play mirrors the button: a PosX of -397 puts it 397 to the left of the
    // right-hand corner, and negated it puts it 397 to the right of the left-hand one. The anchors
    // go first because the position is measured from them.
    const core::Vector2 corner = left ? core::Vector2{0, 0} : core::Vector2{1, 0};
    rect->SetAnchorMin(corner);
    rect->SetAnchorMax(corner);
    rect->SetAnchoredPosition({left ? -PosX : PosX, PosY});
}

void SkillButtonCtrl::OnUpdate() {
    // The release is handled before the gates below, so an accepted press still gets its release
    // when the button hides or a dialog opens meanwhile. keyPressed_ keeps a key that was refused
    // on the way down from sending a release.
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
    for (ecs::Group*& group : skillInputs_) group = nullptr;
    if (ui::EventTrigger* trigger = skillBtn.Get()) {
        if (downListener_) trigger->Remove(ui::EventTrigger::Type::PointerDown, downListener_);
        if (upListener_) trigger->Remove(ui::EventTrigger::Type::PointerUp, upListener_);
    }
    downListener_ = upListener_ = 0;
}

// Finds the local player's tank by ID, skipping those flagged for destruction; if several match,
// the last in the group's order wins. It is looked up anew on each call, so no tank pointer is
// held between events.
GameEntity* SkillButtonCtrl::MyTank() const {
    if (!gameEntity) return nullptr;
    GameEntity* mine = nullptr;
    for (GameEntity* tank : gameEntity->GetEntities<GameEntity>())
        if (tank->hasID() && tank->iD().ID == MyInfoData::ID && !tank->isDestroy()) mine = tank;
    return mine;
}

// The skill picks one of the four groups and the owner's id then picks the entity. Null means an
// unserved skill, a group not set up, or no live input of this player.
InputEntity* SkillButtonCtrl::MySkillInput(SkillTypeEnum skill) const {
    const int k = KindIndex(skill);
    if (k < 0 || !skillInputs_[k]) return nullptr;
    InputEntity* mine = nullptr;
    for (InputEntity* in : skillInputs_[k]->GetEntities<InputEntity>())
        if (in->inputID().id == MyInfoData::ID && !in->isInputDestroy()) mine = in;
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
    // Writing 2 makes updateCount start the return to idle, which is why nothing here resets the
    // phase.
    button->ReplaceInputCount(2);
    if (GameEntity* tank = MyTank()) tank->ReplaceSkillPutDown(SkillPutDownType::Up);
}

void SkillButtonCtrl::updateSkill(GameEntity* tank) {
    // The group behind this listener holds the tanks of other players too, so those are dropped
    // here.
    if (!tank->hasID() || tank->iD().ID != MyInfoData::ID || !tank->hasSkillType()) return;
    const SkillTypeEnum skill = tank->skillType().skill;
    if (KindIndex(skill) < 0) {
        Hide();
        return;
    }
    Show();
    ui::Image* icon = SkillImage.Get();
    if (!icon) return;
    // With several entries for one skill the last one wins.
    for (const SkillImageClass& entry : SkillSprites)
        if (entry.skillType == skill) {
            icon->SetSprite(entry.img);
            icon->SetNativeSize();
        }
}

void SkillButtonCtrl::updateCount(InputEntity* button) {
    if (!button->hasInputCount() || button->inputCount().value != 2) return;
    StopRoutine(backToNone_);
    backToNone_ = StartRoutine(BackToNone());
}

core::Routine SkillButtonCtrl::BackToNone() {
    co_await core::WaitSeconds{kBackToNone};
    // Both entities are looked up after the wait, as either may have gone by then. The 0 written
    // here comes back to updateCount, which acts on 2 alone, so the cycle ends.
    if (InputEntity* button = SkillButtonEntity.Get(); button && button->hasInputCount()) button->ReplaceInputCount(0);
    if (GameEntity* tank = MyTank()) tank->ReplaceSkillPutDown(SkillPutDownType::None);
}

// All four skill groups report here, whoever owns the input, so owner and destroy flag are checked
// first. Replacing the record's CoolDown is what triggers updateCD.
void SkillButtonCtrl::mirrorCD(InputEntity* skillInput) {
    if (!skillInput->hasInputID() || skillInput->inputID().id != MyInfoData::ID || !skillInput->hasCoolDown()) return;
    if (skillInput->isInputDestroy()) return;
    if (InputEntity* button = SkillButtonEntity.Get()) button->ReplaceCoolDown(skillInput->coolDown().tick);
}

// The result points into the configuration row and is not a copy. A skill outside the four and a
// level without a row both give null, which Fill turns into an empty overlay.
const std::string* SkillButtonCtrl::CdCell(SkillTypeEnum skill, int level) {
    switch (skill) {
        case SkillTypeEnum::xuliFire:
            if (const XuliFireConfigure* row = MyInfoData::getXuliFireConfigure(level)) return &row->cd;
            return nullptr;
        case SkillTypeEnum::SpeedUp:
            if (const SpeedUpConfigure* row = MyInfoData::getSpeedUpConfigure(level)) return &row->cd;
            return nullptr;
        case SkillTypeEnum::Shield:
            if (const ShieldConfigure* row = MyInfoData::getShieldConfigure(level)) return &row->cd;
            return nullptr;
        case SkillTypeEnum::Charge:
            if (const ChargeConfigure* row = MyInfoData::getChargeConfigure(level)) return &row->cd;
            return nullptr;
        default:
            return nullptr;
    }
}

float SkillButtonCtrl::Fill(int tick, const std::string* cd) {
    if (!cd) return 0.0f;
    const std::optional<int> seconds = configparse::ParseInt(*cd);
    if (!seconds || *seconds <= 0) return 0.0f;
    // The configured seconds become ticks before the division: with a cell of "10", 5 * FPS ticks
    // left give 0.5. The casts keep the fraction, and the check above keeps zero out of the
    // divisor. The result is not clamped here.
    return static_cast<float>(tick) / static_cast<float>(*seconds * FPSCtrl::FPS);
}

void SkillButtonCtrl::updateCD(InputEntity* button) {
    ui::Image* fill = CDImage.Get();
    if (!fill || !button->hasCoolDown()) return;
    GameEntity* tank = MyTank();
    if (!tank) return fill->SetFillAmount(0);
    // skillType() needs no check because the group MyTank searches requires that component. The
    // ticks come from the record but the level from the skill input, so without that input or its
    // level the fill is empty.
    const SkillTypeEnum skill = tank->skillType().skill;
    InputEntity* in = MySkillInput(skill);
    const std::string* cd = in && in->hasLevel() ? CdCell(skill, in->level().level) : nullptr;
    fill->SetFillAmount(Fill(button->coolDown().tick, cd));
}

void SkillButtonCtrl::GameOver(GameOverOperationType type) {
    // Other operations, a revive among them, leave the button as it is. After a restart it stays
    // hidden until updateSkill shows it.
    if (type == GameOverOperationType::restart) Hide();
}

void SkillButtonCtrl::Show() {
    shown_ = true;
    if (ui::EventTrigger* trigger = skillBtn.Get(); trigger && !trigger->gameObject()->activeSelf())
        trigger->gameObject()->SetActive(true);
}

void SkillButtonCtrl::Hide() {
    shown_ = false;
    if (ui::EventTrigger* trigger = skillBtn.Get(); trigger && trigger->gameObject()->activeSelf())
        trigger->gameObject()->SetActive(false);
}

// PosX and PosY are registered, but Layout overwrites them with x() and y() at start.
void RegisterSkillButtonCtrlType() {
    core::RegisterType<SkillButtonCtrl, UIBase>("SkillButtonCtrl")
        .Field("skillBtn", &SkillButtonCtrl::skillBtn)
        .Field("SkillImage", &SkillButtonCtrl::SkillImage)
        .Field("CDImage", &SkillButtonCtrl::CDImage)
        .Field("SkillDescription", &SkillButtonCtrl::SkillDescription)
        .Field("SkillSprites", &SkillButtonCtrl::SkillSprites)
        .Field("PosX", &SkillButtonCtrl::PosX)
        .Field("PosY", &SkillButtonCtrl::PosY);
}
