// The HUD root: one switch for the controls and the joystick, the tank counter, the tutorial steps.
#include "game/battle/hud/GameCanvasGroupCtrl.h"

#include <algorithm>

#include "game/battle/views/TankInitCtrl.h"
#include "game/data/MyInfoData.h"
#include "game/frame/PathManager.h"
#include "game/frame/SceneCtrl.h"
#include "game/menus/GuidanceSettingDate.h"
#include "game/menus/MainMenuUICtrl.h"
#include "game/services/TeaAnalystic.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Text.h"

namespace {

// Runs the root of the match HUD: it shows or hides the controls, counts the tanks left and walks
// the player through the tutorial. OnCreate subscribes to guidance events, game-over events and
// the NoHealth group, and OnDestroy undoes this. Health changes reach UpdateTankTxt, which keeps
// the total and the list of ids already subtracted. Guidance events reach GuidanceUIShow, whose
// steps share one hand object that is made, hidden, moved and finally destroyed. The last steps
// lead to the GuidFinish routine, which plays two banners and then raises the timing event that
// starts play.
constexpr float kPopUp = 0.2f;
constexpr float kPopSettle = 0.15f;

std::string Txt(const char* id) {
    return MainMenuUICtrl::getContentTxt(id);
}

// Accepts a null object and returns null. The other helpers accept null as well, so lookups can be
// chained without checks at each step.
core::Transform* Child(core::GameObject* go, std::string_view path) {
    return go ? go->transform()->Find(path) : nullptr;
}

void SetActive(core::Transform* tf, bool on) {
    if (tf) tf->gameObject()->SetActive(on);
}

void SetText(core::GameObject* go, std::string_view path, const std::string& text) {
    // A missing child or a child without a text is passed over silently.
    if (core::Transform* tf = Child(go, path))
        if (ui::Text* label = tf->gameObject()->GetComponent<ui::Text>()) label->SetText(text);
}

void SetText(ui::Text* label, const std::string& text) {
    if (label) label->SetText(text);
}

// Every text at or under `root`.
void SetTexts(core::Transform* root, const std::string& text) {
    if (!root) return;
    for (ui::Text* label : root->gameObject()->GetComponentsInChildren<ui::Text>(true)) label->SetText(text);
}

core::GameObject* Load(const std::string& name, core::Transform* parent) {
    auto asset = core::Resources::Load<core::TemplateAsset>(name);
    if (!asset) {
        // Failure is reported here, so callers need only test for null.
        core::ErrorChannel::Report("GameCanvasGroupCtrl: no template \"" + name + "\"");
        return nullptr;
    }
    return core::Instantiate(*asset, parent);
}

// Activates the element and pops it in.
void ShowElement(core::Transform* tf) {
    if (!tf) return;
    // Activated before the pop; UiShow sets the scale to zero when it animates, so the element
    // grows from nothing.
    tf->gameObject()->SetActive(true);
    GameCanvasGroupCtrl::UiShow(tf);
}

}  // namespace

void GameCanvasGroupCtrl::OnCreate() {
    // Set before the listeners are hooked, so code they reach can already find the HUD.
    instance = this;
    if (core::Transform* icon = transform()->FindDeep("JoystickIcon")) joystickIcon = icon->gameObject();
    GameEvent::evtGameGuidance.AddListener(this, &GameCanvasGroupCtrl::GuidanceUIShow);
    // Tells OnDestroy that there are listeners to remove.
    listening_ = true;
    SetText(leadBorderTxt.Get(), Txt("151"));
    // The kill-streak banner lives under the HUD.
    if (core::GameObject* tip = Load("skillTip", transform())) tip->transform()->SetAsLastSibling();
    GameContext& game = Contexts::sharedInstance().game();
    tanklGroup = &game.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::NoHealth()}));
    // A replace raises "added" too, so this hears every new NoHealth.
    tankListeners_.Listen(game, *tanklGroup, ecs::GroupListeners::On::Added,
                          [this](ecs::Entity* e) { UpdateTankTxt(static_cast<GameEntity*>(e)); });
    if (render::Camera* camera = render::Camera::main()) camera->gameObject()->SetName("Camera.main");
    const int computers = TankInitCtrl::GetTankNum();
    // The extra one is the player: 5 computer tanks give 6. A negative number becomes -1, which
    // stands for no counter.
    totalTank = computers < 0 ? -1 : computers + 1;
    WriteCounter();
    const bool third = MainMenuUICtrl::isThirdModle;
    // The counter and the rank border exclude each other: the third mode shows the first, other
    // modes the second.
    if (ui::Text* counter = tankNumTxt.Get()) counter->gameObject()->SetActive(third);
    if (core::GameObject* rank = rankBorder.Get()) rank->SetActive(!third);
    GameEvent::evtGameOver.AddListener(this, &GameCanvasGroupCtrl::OnReGame);
}

void GameCanvasGroupCtrl::OnDestroy() {
    if (listening_) {
        GameEvent::evtGameGuidance.RemoveListener(this, &GameCanvasGroupCtrl::GuidanceUIShow);
        GameEvent::evtGameOver.RemoveListener(this, &GameCanvasGroupCtrl::OnReGame);
    }
    listening_ = false;
    tankListeners_.Clear();
    tanklGroup = nullptr;
    // Cleared only if it still points here, so a newer HUD that has taken the place is kept.
    if (instance == this) instance.Reset();
}

// ---------------------------------------------------------------- the counter

std::string GameCanvasGroupCtrl::CounterText(int total) {
    // A total of -1 empties the label, while 0 is still written as a number.
    if (total < 0) return {};
    return Txt("309") + ":" + std::to_string(total);
}

void GameCanvasGroupCtrl::WriteCounter() {
    SetText(tankNumTxt.Get(), CounterText(totalTank));
}

void GameCanvasGroupCtrl::UpdateTankTxt(GameEntity* tank) {
    if (!tank->hasNoHealth() || !tank->hasID()) return;
    const int id = tank->iD().ID;
    // The player's own death does not lower the counter.
    if (id == MyInfoData::ID) return;
    if (!tank->noHealth().noHealth) {
        // With the id forgotten, a later death of this tank is counted again.
        std::erase(counted_, id);  // back in the match
        return;
    }
    // A dead tank's health may be written again; it left the match once.
    if (std::find(counted_.begin(), counted_.end(), id) != counted_.end()) return;
    counted_.push_back(id);
    // Stops at 0 and leaves -1 alone. From 6, the death of tank 4 gives 5, and a second NoHealth
    // write for the same death is stopped by the list above.
    if (totalTank > 0) --totalTank;
    WriteCounter();
}

void GameCanvasGroupCtrl::OnReGame(GameOverOperationType type) {
    // A restart rebuilds the total as OnCreate does and forgets the counted ids, since the same
    // ids may die again. A revive only rewrites the current number, and other operations change
    // nothing.
    if (type == GameOverOperationType::restart) {
        const int computers = TankInitCtrl::GetTankNum();
        totalTank = computers < 0 ? -1 : computers + 1;
        counted_.clear();
        WriteCounter();
    } else if (type == GameOverOperationType::revive) {
        WriteCounter();
    }
}

// ---------------------------------------------------------------- groups and pops

void GameCanvasGroupCtrl::Show() {
    // Both groups are switched together, here and in Hide, so the joystick does not stay behind
    // without the other controls.
    ui::SetShown(MainGameCG.Get(), true);
    ui::SetShown(joystickCanvasGroup.Get(), true);
}

void GameCanvasGroupCtrl::Hide() {
    ui::SetShown(MainGameCG.Get(), false);
    ui::SetShown(joystickCanvasGroup.Get(), false);
}

void GameCanvasGroupCtrl::UiShow(core::Transform* tf, std::function<void()> callBack) {
    // A null transform returns without running the callback, so a caller must not count on it for
    // an element that may be missing.
    if (!tf) return;
    if (!tween::TweenEngine::HasCurrent()) {  // nothing animates: straight to the end
        tf->SetLocalScale(core::Vector3::One());
        if (callBack) callBack();
        return;
    }
    // Ends earlier tweens on this transform, which would otherwise fight over its scale.
    tween::Kill(tf);
    tf->SetLocalScale(core::Vector3::Zero());
    core::Ref<core::Transform> at = tf;
    // Grows from 0 to 1.2 in 0.2 s and then settles to 1 in 0.15 s. The callback runs at the 1.2
    // peak, as the settling starts, and not at the end of the whole pop.
    tween::Scale(tf, 1.2f, kPopUp).OnComplete([at, callBack = std::move(callBack)] {
        // The element may have been destroyed during the first tween; the callback runs either
        // way.
        if (core::Transform* t = at.Get()) tween::Scale(t, 1.0f, kPopSettle);
        if (callBack) callBack();
    });
}

void GameCanvasGroupCtrl::UiHide(core::Transform* tf, std::function<void()> callBack) {
    if (!tf) return;
    // With no engine the hidden scale is set directly and the callback runs before this returns.
    if (!tween::TweenEngine::HasCurrent()) {
        tf->SetLocalScale(core::Vector3::Zero());
        if (callBack) callBack();
        return;
    }
    tween::Kill(tf);
    tf->SetLocalScale(core::Vector3::One());
    core::Ref<core::Transform> at = tf;
    // The mirror of UiShow: 1 to 1.2 in 0.15 s, then down to 0 in 0.2 s. Here too the callback
    // runs at the peak, when the shrinking begins.
    tween::Scale(tf, 1.2f, kPopSettle).OnComplete([at, callBack = std::move(callBack)] {
        if (core::Transform* t = at.Get()) tween::Scale(t, 0.0f, kPopUp);
        if (callBack) callBack();
    });
}

void GameCanvasGroupCtrl::setPos() {
    if (core::GameObject* effect = upskillPartical.Get()) effect->transform()->SetLocalPosition(core::Vector3::Zero());
}

// ---------------------------------------------------------------- the tutorial

const char* GameCanvasGroupCtrl::GuideName(GuidanceState state) {
    switch (state) {
        case GuidanceState::Start:
            return "Start";
        case GuidanceState::CreatDestination:
            return "CreatDestination";
        case GuidanceState::StartMove:
            return "StartMove";
        case GuidanceState::OnEatEXP:
            return "OnEatEXP";
        case GuidanceState::OnUpSkill:
            return "OnUpSkill";
        case GuidanceState::OnKillAi:
            return "OnKillAi";
        case GuidanceState::OnGuidFinish:
            return "OnGuidFinish";
    }
    // Reached only by a value outside the named states; the analytics event then carries an empty
    // name.
    return "";
}

void GameCanvasGroupCtrl::MakeHand() {
    core::GameObject* hand = Load(PathManager::guideLeadFrame, transform());
    // On failure particalObj keeps what it held, and the steps that use the hand skip it.
    if (!hand) return;
    particalObj = hand;
    hand->transform()->SetLocalScale(core::Vector3::One());
}

core::GameObject* GameCanvasGroupCtrl::Marker() const {
    // The scene carries one marker for each screen layout, and the steps that show and hide it
    // must pick the same one.
    return SceneCtrl::instance().ipad() ? ipadUpSkill.Get() : notIpadUpskill.Get();
}

void GameCanvasGroupCtrl::GuidanceUIShow(GuidanceState state) {
    // Sent for each state before the switch, so a step is logged even when its objects are
    // missing.
    TeaAnalystic::Analystic("gt_guide", {{"lev", TeaAnalystic::PlayerLevel()},
                                         {"guide_id", std::to_string(static_cast<int>(state))},
                                         {"guide_name", GuideName(state)}});
    core::GameObject* hand = particalObj.Get();
    switch (state) {
        case GuidanceState::Start: {
            if (core::GameObject* rank = rankBorder.Get()) rank->SetActive(false);
            render::Camera* camera = render::Camera::main();
            // Moves the camera's parent rather than the camera, which keeps its own offset within
            // the rig. Without a parent nothing moves.
            if (core::Transform* rig = camera ? camera->transform()->parent() : nullptr)
                rig->SetPosition(GuidanceSettingDate::cameraPos());
            break;
        }
        case GuidanceState::CreatDestination: {
            if (core::GameObject* tip = guidTip.Get()) tip->SetActive(true);
            SetText(guidTipTxt.Get(), Txt("139"));
            MakeHand();
            // Read again because `hand` was taken before MakeHand replaced the object.
            if ((hand = particalObj.Get())) {
                if (core::GameObject* icon = joystickIcon.Get())
                    hand->transform()->SetLocalPosition(icon->transform()->localPosition());
                SetText(hand, "tip/Text", Txt("138"));
                ShowElement(Child(hand, "tip"));
            }
            if (core::GameObject* scenes = core::GameObject::FindWithTag("scenes1"))
                SetActive(scenes->transform()->Find("P_stop"), true);
            break;
        }
        case GuidanceState::StartMove:
            if (hand) {
                SetActive(Child(hand, "glow"), false);
                // The callback runs after this function has returned, when the hand may be gone,
                // so it holds a reference and checks it.
                core::Ref<core::GameObject> kept = hand;
                UiHide(Child(hand, "tip"), [kept] {
                    // Only deactivated: OnUpSkill brings the same hand back.
                    if (core::GameObject* h = kept.Get()) h->SetActive(false);
                });
            }
            break;
        case GuidanceState::OnEatEXP:
            SetText(guidTipTxt.Get(), Txt("140"));
            // OnEatEXP opens the marker that OnUpSkill closes again.
            if (core::GameObject* marker = Marker()) {
                marker->SetActive(true);
                SetText(marker, "tip/Text", Txt("141"));
                ShowElement(Child(marker, "tip"));
            }
            break;
        case GuidanceState::OnUpSkill: {
            SetText(guidTipTxt.Get(), Txt("142"));
            if (core::GameObject* marker = Marker()) {
                SetActive(Child(marker, "glow"), false);
                core::Ref<core::GameObject> kept = marker;
                UiHide(Child(marker, "tip"), [kept] {
                    if (core::GameObject* m = kept.Get()) m->SetActive(false);
                });
            }
            // Normally the hand from CreatDestination is reused; a new one is made only if that is
            // missing.
            if (!hand) MakeHand();
            hand = particalObj.Get();
            if (!hand) break;
            // Undoes the deactivation done in StartMove.
            hand->SetActive(true);
            SetText(hand, "tip/Text", Txt("143"));
            SetActive(Child(hand, "glow"), true);
            ShowElement(Child(hand, "tip"));
            // Uses world position, so the hand lands on the fire button whatever parent that
            // button has.
            if (core::GameObject* fire = fireTf.Get()) hand->transform()->SetPosition(fire->transform()->position());
            break;
        }
        case GuidanceState::OnKillAi:
            if (hand) {
                if (core::GameObject* tip = guidTip.Get()) tip->SetActive(false);
                SetActive(Child(hand, "glow"), false);
                core::Ref<core::GameObject> kept = hand;
                UiHide(Child(hand, "tip"), [kept] {
                    if (core::GameObject* h = kept.Get()) core::Destroy(h);
                });
                // Emptied at once while the callback's own reference keeps track of the hand, so
                // no later step picks up an object about to be destroyed.
                particalObj.Reset();
            }
            // Outside the hand check, so the tutorial can finish even without a hand.
            ShowGuidFinish();
            break;
        case GuidanceState::OnGuidFinish:
            // Restores the border that the Start step hid.
            if (core::GameObject* rank = rankBorder.Get()) rank->SetActive(true);
            break;
    }
}

void GameCanvasGroupCtrl::ShowGuidFinish() {
    // Every blast hit of the tutorial asks; the first one's banner is the only one.
    if (guidFinishRunning_ || isShowGuidFinish) return;
    // Raised before the routine starts, so further requests during the opening delay are refused.
    // After the banners isShowGuidFinish takes over as the lasting block.
    guidFinishRunning_ = true;
    StartRoutine(GuidFinish());
}

void GameCanvasGroupCtrl::SetLanguage(core::GameObject* finishObj) {
    // Covers the whole branch under each name, so nested labels get the same text.
    SetTexts(Child(finishObj, "guidpassed"), Txt("144"));
    SetTexts(Child(finishObj, "startGame"), Txt("122"));
}

core::Routine GameCanvasGroupCtrl::GuidFinish() {
    // Nothing is loaded until this delay has passed; afterwards each banner phase is one
    // kBannerStep apart.
    co_await core::WaitSeconds{kBannerDelay};
    core::GameObject* banner = Load("guidFinish", transform());
    if (!banner) {
        // isShowGuidFinish is still false here, so a later request may try the template again.
        guidFinishRunning_ = false;
        co_return;
    }
    core::Ref<core::GameObject> kept = banner;
    SetLanguage(banner);
    ShowElement(Child(banner, "guidpassed"));
    co_await core::WaitSeconds{kBannerStep};
    // The banner can vanish during a wait. Child and UiHide both accept null, so the routine
    // simply goes on to its next step.
    UiHide(Child(kept.Get(), "guidpassed"));
    co_await core::WaitSeconds{kBannerStep};
    ShowElement(Child(kept.Get(), "startGame"));
    co_await core::WaitSeconds{kBannerStep};
    // Set before the running flag drops, so there is no moment when both are false and a second
    // banner could start.
    isShowGuidFinish = true;
    guidFinishRunning_ = false;
    UiHide(Child(kept.Get(), "startGame"), [kept] {
        if (core::GameObject* b = kept.Get()) core::Destroy(b);
        // Raised outside the check above, so play starts even if the banner was destroyed during
        // the tween.
        GameEvent::eventTimming.Raise(TimingState::Start);
    });
}

void RegisterGameCanvasGroupCtrlType() {
    static bool done = false;
    if (done) return;
    done = true;
    // The names are the strings by which fields and setPos are reached, so renaming a member does
    // not change them.
    core::RegisterType<GameCanvasGroupCtrl>("GameCanvasGroupCtrl")
        .Field("MainGameCG", &GameCanvasGroupCtrl::MainGameCG)
        .Field("joystickCanvasGroup", &GameCanvasGroupCtrl::joystickCanvasGroup)
        .Field("guidTip", &GameCanvasGroupCtrl::guidTip)
        .Field("guidTipTxt", &GameCanvasGroupCtrl::guidTipTxt)
        .Field("ipadUpSkill", &GameCanvasGroupCtrl::ipadUpSkill)
        .Field("notIpadUpskill", &GameCanvasGroupCtrl::notIpadUpskill)
        .Field("fireTf", &GameCanvasGroupCtrl::fireTf)
        .Field("rankBorder", &GameCanvasGroupCtrl::rankBorder)
        .Field("leadBorderTxt", &GameCanvasGroupCtrl::leadBorderTxt)
        .Field("upskillPartical", &GameCanvasGroupCtrl::upskillPartical)
        .Field("tankNumTxt", &GameCanvasGroupCtrl::tankNumTxt)
        .Method("setPos", &GameCanvasGroupCtrl::setPos);
}
