// The level-up chooser: the chain of choosers, the cards' slides, the pick and the number keys.
#include "game/battle/hud/UpSkillCtrl.h"

#include <algorithm>

#include "game/battle/hud/GameOverUIController.h"
#include "game/battle/hud/SkillToggleItem.h"
#include "game/battle/systems/JoystickInputSystem.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/frame/SceneCtrl.h"
#include "game/services/GA_Ctrl.h"
#include "game/services/GameAnalysticCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/ui/Layout.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/UiTweens.h"
#include "platform/ui/Widgets.h"

// Turns level changes of the player's tank into a queue of upgrade choices, shown one at a time. A
// Level update reaches UpLevel, which opens the offer only when it is next in line; a chosen card
// comes back through the skill event, becomes an input entity and starts a routine that hides the
// cards and opens the next offer still due. currentSkillLevel (last level settled) and myLevel
// (level reached) drive this chain, while shownLevel_ gates the number keys. Both slides first
// cancel whatever still runs, so a late switch-off cannot close a newer offer.
bool core::FieldTraits<UpSkillImageClass>::Parse(const Json& j, UpSkillImageClass& out, std::string& err) {
    if (!j.is_object()) return err = "expected {\"skillName\", \"upSkillImage\", \"id\"}", false;
    // A missing key is no error and leaves the field as it was; only a value that fails to parse
    // stops the read, with the key put in front of the message.
    const auto text = [&](const char* key, std::string& to) {
        const auto it = j.find(key);
        if (it == j.end()) return true;
        if (FieldTraits<std::string>::Parse(*it, to, err)) return true;
        err = std::string(key) + ": " + err;
        return false;
    };
    return text("skillName", out.skillName) && text("upSkillImage", out.upSkillImage) && text("id", out.id);
}

namespace {

bool LeftHanded() {
    return GlobalPersistanceData::Instance().UseLeftHanded();
}

// Null in gives null out, so the slides can skip an empty toggle slot with one check.
ui::RectTransform* RectOf(core::Component* c) {
    return c ? c->gameObject()->GetComponent<ui::RectTransform>() : nullptr;
}

}  // namespace

void UpSkillCtrl::OnStart() {
    const bool onTablet = SceneCtrl::instance().ipad();
    // Tablet and phone layouts are told apart by phoneType: on a tablet only an instance set to
    // ipad stays active, elsewhere only the others do.
    active_ = onTablet == tablet();
    // Added before the active_ test, so an instance that switches itself off still hears this
    // event; GuidanceSkill therefore checks active_ itself.
    GameEvent::evtGameGuidance.AddListener(this, &UpSkillCtrl::GuidanceSkill);
    listening_ = true;
    if (!active_) {
        gameObject()->SetActive(false);
        return;
    }
    if (tablet()) {
        if (auto* rect = gameObject()->GetComponent<ui::RectTransform>()) {
            const bool left = LeftHanded();
            setThisPosition(rect);
            // Anchors and pivot share the same side, so the offsets below count from the left edge
            // for left-handed players and from the right edge otherwise.
            rect->SetAnchorMin({left ? 0.0f : 1.0f, 1});
            rect->SetAnchorMax({left ? 0.0f : 1.0f, 1});
            rect->SetPivot({left ? 0.0f : 1.0f, 0.5f});
            rect->SetAnchoredPosition({x(), y()});
            if (auto* column = toggleGroup ? toggleGroup->GetComponent<ui::RectTransform>() : nullptr) {
                column->SetAnchorMin({left ? 0.0f : 1.0f, 0.5f});
                column->SetAnchorMax({left ? 0.0f : 1.0f, 0.5f});
                column->SetPivot({left ? 0.0f : 1.0f, 0.5f});
                // With the pivot on the anchored edge, this puts the column moveX outside that
                // edge: x is -260 on the left or 260 on the right by default.
                column->SetAnchoredPosition({left ? -moveX : moveX, 0});
            }
        }
    }
    TankUIEvent::evtCelectSkill.AddListener(this, &UpSkillCtrl::celectSkillEvent);
    GameContext& game = Contexts::sharedInstance().game();
    ecs::Group& levels = game.GetGroup(GameMatcher::Level());
    listeners_.Listen(game, levels, ecs::GroupListeners::On::Updated,
                      [this](ecs::Entity* e) { UpLevel(static_cast<GameEntity*>(e)); });
    if (core::GameObject* cards = toggleGroup.Get()) cards->SetActive(false);
}

void UpSkillCtrl::OnDestroy() {
    // An instance that never started has nothing to remove. StopSlides must run in either case,
    // since the delayed call made in SlideIn holds a plain pointer to a card's rect.
    if (listening_) {
        GameEvent::evtGameGuidance.RemoveListener(this, &UpSkillCtrl::GuidanceSkill);
        TankUIEvent::evtCelectSkill.RemoveListener(this, &UpSkillCtrl::celectSkillEvent);
    }
    listening_ = false;
    listeners_.Clear();
    StopSlides();
}

void UpSkillCtrl::OnUpdate() {
    if (!shownLevel_ || JoystickInputSystem::noMove) return;
    if (const GameOverUIController* screen = GameOverUIController::instance.Get(); screen && screen->inGameOver) return;
    // Returning after the first key found means one pick a frame, the lowest number winning when
    // several go down together.
    for (std::size_t i = 0; i < kPickKeys.size(); ++i)
        if (input::Input::GetKeyDown(kPickKeys[i])) {
            Pick(i);
            return;
        }
}

bool UpSkillCtrl::Pick(std::size_t index) {
    if (!shownLevel_ || index >= toggles.size()) return false;
    ui::Toggle* card = toggles[index].Get();
    // Slots beyond the offer are inactive, so with two cards shown key 3 (index 2) is refused. A
    // card already on is refused too, which keeps a repeated key from choosing twice.
    if (!card || !card->gameObject()->activeInHierarchy() || !card->IsInteractable() || card->isOn()) return false;
    card->SetIsOn(true);
    return true;
}

void UpSkillCtrl::UpLevel(GameEntity* entity) {
    // The listener hears Level updates of other tanks as well; only the one carrying the player's
    // ID may touch the chain.
    if (!entity->hasID() || entity->iD().ID != MyInfoData::ID || !entity->hasLevel()) return;
    const int level = entity->level().Level;
    if (level == 1) currentSkillLevel = 0;
    myLevel = level;
    // Only the next level in line opens at once. If level 2 arrives while level 1 is unpicked, 2
    // is not 0 + 1, so just myLevel moves on and FollowUp opens level 2 after the pick. In the
    // tutorial, GuidanceSkill does the opening instead.
    if (level == currentSkillLevel + 1 && !GlobalPersistanceData::isGuidance) UpSkillLevelView(level);
}

// Returns the first match, pointing into upSkillImage, so the result holds only while that list is
// unchanged. Without a match the card is still offered, with an empty picture path and ID.
const UpSkillImageClass* UpSkillCtrl::getUpSkillSprite(const std::string& skillName) const {
    for (const UpSkillImageClass& entry : upSkillImage)
        if (entry.skillName == skillName) return &entry;
    return nullptr;
}

void UpSkillCtrl::UpSkillLevelView(int level) {
    // A level with no card to show is passed over so that the levels after it still come.
    for (;; ++level) {
        skillList.clear();
        for (std::string& name : MyInfoData::getRandomSkill(level)) {
            if (SkillTypeFromName(name)) {
                skillList.push_back(std::move(name));
            } else {
                core::ErrorChannel::Report(core::Str("UpSkillCtrl: \"", name, "\" offered for level ", level,
                                                     " is no upgrade; its card is left out"));
            }
        }
        // Never more names than toggle slots, which is what lets the loops below index toggles by
        // the position in skillList.
        skillList.resize(std::min(skillList.size(), toggles.size()));
        if (!skillList.empty()) break;
        core::ErrorChannel::Report(core::Str("UpSkillCtrl: no upgrade offered for level ", level, "; skipped"));
        // A skipped level counts as settled. With currentSkillLevel 2, myLevel 4 and nothing for
        // level 3, it becomes 3 and the loop tries 4; had myLevel been 3, the chain would rest
        // here until the next level-up.
        currentSkillLevel = std::max(currentSkillLevel, level);
        if (myLevel <= level) {
            shownLevel_ = 0;
            return;
        }
    }
    for (std::size_t j = 0; j < toggles.size(); ++j)
        if (ui::Toggle* card = toggles[j].Get()) {
            // A chooser opening within a second of the last one finds its container never
            // switched off, so the card tapped then would still be on.
            card->SetIsOnWithoutNotify(false);
            card->gameObject()->SetActive(j < skillList.size());
        }
    for (std::size_t j = 0; j < skillList.size(); ++j) {
        ui::Toggle* card = toggles[j].Get();
        auto* item = card ? card->gameObject()->GetComponent<SkillToggleItem>() : nullptr;
        if (!item) continue;
        const UpSkillImageClass* art = getUpSkillSprite(skillList[j]);
        item->setSkillInfo(skillList[j], art ? art->upSkillImage : std::string(), level, art ? art->id : std::string());
    }
    shownLevel_ = level;
    Show();
}

// Settles the level, files the upgrade request and schedules the next offer. The name is checked
// before any state changes, so an unknown one leaves the chain where it was.
void UpSkillCtrl::celectSkillEvent(const std::string& skill, int level) {
    if (!gameObject()->activeInHierarchy()) return;
    const std::optional<SkillType> kind = SkillTypeFromName(skill);
    if (!kind) {
        core::ErrorChannel::Report(core::Str("UpSkillCtrl: \"", skill, "\" is no upgrade"));
        return;
    }
    if (GlobalPersistanceData::isGuidance) {
        // The tutorial settles every level reached so far, leaving FollowUp nothing to open unless
        // the tank levels up again meanwhile. The raise also reaches GuidanceSkill here, which
        // ignores this state.
        currentSkillLevel = myLevel;
        GameEvent::evtGameGuidance.Raise(GuidanceState::OnUpSkill);
    } else {
        currentSkillLevel = level;
    }
    using Mode = GlobalPersistanceData::GameMode;
    if (GlobalPersistanceData::CurrentGameMode == Mode::Endless)
        GameAnalysticCtrl::Instance().GA_EndlessTimeSkill(level, skill);
    else if (GlobalPersistanceData::CurrentGameMode == Mode::HighLevel)
        GameAnalysticCtrl::Instance().GA_TimeLimitSkill(level, skill);
    InputEntity* request = Contexts::sharedInstance().input().CreateEntity();
    request->isUpSkill(true);
    request->AddSkill(level, MyInfoData::ID, *kind);
    // A newer pick replaces the pending follow-up, so two timers cannot both hide the cards and
    // open an offer.
    StopRoutine(followUp_);
    followUp_ = StartRoutine(FollowUp());
    GA_Ctrl::Gameskillchoose(level, skill);
}

core::Routine UpSkillCtrl::FollowUp() {
    co_await core::WaitSeconds{0.2f};
    Hide();
    co_await core::WaitSeconds{1.0f};
    // Compared after both waits, so levels gained in the meantime count. The offer is for the
    // level after the last settled one, not for myLevel, which keeps the picks in order.
    if (myLevel > currentSkillLevel) UpSkillLevelView(currentSkillLevel + 1);
}

void UpSkillCtrl::GuidanceSkill(GuidanceState state) {
    if (state == GuidanceState::OnEatEXP && active_) UpSkillLevelView(myLevel);
}

// Needed at the start of both slides: each then places the cards at fixed starting points, so an
// interrupted slide leaves no offset behind.
void UpSkillCtrl::StopSlides() {
    for (tween::Tween& t : tweens_) t.Kill();
    tweens_.clear();
    switchOff_.Kill();
}

void UpSkillCtrl::Show() {
    if (!gameObject()->activeInHierarchy()) return;
    SlideIn();
}

void UpSkillCtrl::Hide() {
    // Cleared before the activity check, so the number keys stop picking even when there is
    // nothing to slide out.
    shownLevel_ = 0;
    if (!gameObject()->activeInHierarchy()) return;
    SlideOut();
}

void UpSkillCtrl::SlideIn() {
    StopSlides();
    core::GameObject* cards = toggleGroup.Get();
    if (!cards) return;
    cards->SetActive(true);
    // Off before any card is placed by hand, so that the layout does not compete with the slides
    // for the positions.
    if (ui::LayoutGroup* layout = layoutGroup.Get()) layout->SetEnabled(false);
    const bool left = LeftHanded();
    if (auto* box = cards->GetComponent<ui::RectTransform>(); box && !tablet())
        box->SetAnchoredPosition({skillList.size() >= 4 ? -75.0f : 0.0f, 0});
    // The main move and the 0.05 s settling move add up to time, which must therefore stay above
    // 0.05.
    const float slide = time - 0.05f;
    for (std::size_t i = 0; i < toggles.size(); ++i) {
        ui::RectTransform* rect = RectOf(toggles[i].Get());
        if (!rect) continue;
        const float fi = static_cast<float>(i);
        tween::Sequence s = tween::NewSequence();
        // Cards start 0.08 s apart: with four toggles and time 0.25 the last one starts at 0.24 s
        // and rests at 0.49 s.
        s.AppendInterval(0.08f * fi);
        if (tablet()) {
            rect->SetAnchoredPosition({left ? -118.0f : 360.0f, -142.5f - 230 * fi});
            s.Append(ui::TweenAnchorPosX(rect, left ? -68.0f : 0.0f, slide));
            s.Append(ui::TweenAnchorPosX(rect, 110, 0.05f));
        } else {
            rect->SetAnchoredPosition({207.5f + 230 * fi, -150});
            // Phone cards rise past their resting height of 60 to 150 and drop back; slot 2, for
            // example, stays at x = 207.5 + 460 = 667.5.
            s.Append(ui::TweenAnchorPosY(rect, 150, slide));
            s.Append(ui::TweenAnchorPosY(rect, 60, 0.05f));
        }
        tweens_.push_back(s);
    }
    if (!tablet() && !toggles.empty())
        if (ui::RectTransform* first = RectOf(toggles[0].Get()))
            tweens_.push_back(tween::DelayedCall(0.08f * static_cast<float>(toggles.size() - 1) + time, [first] {
                first->SetAnchoredPosition({first->anchoredPosition().x, 60});
            }));
    TankUIEvent::evtSetToggleInteractable.Raise(true);
}

void UpSkillCtrl::SlideOut() {
    StopSlides();
    core::GameObject* cards = toggleGroup.Get();
    if (!cards) return;
    if (ui::LayoutGroup* layout = layoutGroup.Get()) layout->SetEnabled(false);
    const bool left = LeftHanded();
    if (auto* box = cards->GetComponent<ui::RectTransform>())
        box->SetAnchoredPosition({!tablet() && skillList.size() >= 4 ? -75.0f : 0.0f, 0});
    const float slide = time - 0.05f;
    for (std::size_t i = 0; i < toggles.size(); ++i) {
        ui::RectTransform* rect = RectOf(toggles[i].Get());
        if (!rect) continue;
        const float fi = static_cast<float>(i);
        tween::Sequence s = tween::NewSequence();
        if (tablet()) {
            // Starts from the resting place SlideIn ends at, even if that slide was cut short.
            // There is no stagger here: all cards leave together, after a short move the other way
            // on phones.
            rect->SetAnchoredPosition({110, -142.5f - 230 * fi});
            s.Append(ui::TweenAnchorPosX(rect, left ? 230.0f : 0.0f, slide));
            s.Append(ui::TweenAnchorPosX(rect, left ? -118.0f : 360.0f, 0.1f));
        } else {
            rect->SetAnchoredPosition({207.5f + 230 * fi, 60});
            s.Append(ui::TweenAnchorPosY(rect, 100, slide));
            s.Append(ui::TweenAnchorPosY(rect, -500, 0.1f));
        }
        tweens_.push_back(s);
    }
    // Killed by the next slide-in, so a chooser opening within the second stays up.
    core::Ref<core::GameObject> container = cards;
    // One second outlasts the exit slide, 0.3 s with the default time. The container is held by
    // Ref and looked up again because it may be gone by then.
    switchOff_ = tween::DelayedCall(1.0f, [container] {
        if (core::GameObject* go = container.Get()) go->SetActive(false);
    });
}

void RegisterUpSkillCtrlType() {
    // Only the scene-set fields are registered; the level counters and skillList are run-time
    // state.
    core::RegisterType<UpSkillCtrl, UIBase>("UpSkillCtrl")
        .Field("toggleGroup", &UpSkillCtrl::toggleGroup)
        .Field("toggles", &UpSkillCtrl::toggles)
        .Field("upSkillImage", &UpSkillCtrl::upSkillImage)
        .Field("layoutGroup", &UpSkillCtrl::layoutGroup)
        .Field("phoneType", &UpSkillCtrl::phoneType)
        .Field("time", &UpSkillCtrl::time)
        .Field("moveX", &UpSkillCtrl::moveX);
}
