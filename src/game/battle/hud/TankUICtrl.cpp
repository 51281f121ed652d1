// The overhead overlay: making, reusing, hiding and placing the bars, labels and the magazine
// panel, the invincibility countdown, the camera fit and the space key's time scale.
#include "game/battle/hud/TankUICtrl.h"

#include <cmath>

#include "game/battle/views/HealthCtrl.h"
#include "game/battle/views/TankNameCtrl.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/frame/FPSCtrl.h"
#include "game/frame/SceneCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace {

// FitCamera and AddUI both branch on this: in TD the camera keeps its own field of view and tanks
// get no name labels.
bool InTD() {
    return GlobalPersistanceData::CurrentGameMode == GlobalPersistanceData::GameMode::TD;
}

// A unit that has no NoHealth component yet counts as alive; only the component with its flag set
// means dead.
bool UnitAlive(const GameEntity& e) {
    return !e.hasNoHealth() || !e.noHealth().noHealth;
}

// Accepts null, so the result of ViewOf can be passed straight in, and leaves a view alone that is
// already in the wanted state.
void SetActive(ui::RectTransform* view, bool on) {
    if (view && view->gameObject()->activeSelf() != on) view->gameObject()->SetActive(on);
}

// Null both for an ID without an entry and for an entry whose view is gone. It uses find, not the
// index operator, so that asking for an ID does not add an empty entry.
ui::RectTransform* ViewOf(const std::map<int, core::Ref<ui::RectTransform>>& dic, int id) {
    auto it = dic.find(id);
    return it == dic.end() ? nullptr : it->second.Get();
}

// Local z 0, no turn, one scale: how the overlay holds every view it places.
void Settle(core::Transform* t, float scale) {
    const core::Vector3 at = t->localPosition();
    t->SetLocalPosition({at.x, at.y, 0});
    t->SetLocalRotation(core::Quaternion::Identity());
    t->SetLocalScale({scale, scale, scale});
}

// A copy of the template at `path` under `parent`, or null (reported) when it does not load.
core::GameObject* Make(const std::string& path, ui::RectTransform* parent, float scale) {
    std::shared_ptr<core::TemplateAsset> asset = core::Resources::Load<core::TemplateAsset>(path);
    if (!asset) {
        core::ErrorChannel::Report("TankUICtrl: the template \"" + path + "\" cannot be loaded");
        return nullptr;
    }
    core::GameObject* view = core::Instantiate(*asset, parent);
    Settle(view->transform(), scale);
    return view;
}

// Null when the label has no such child or the child carries no Text; the tank then simply gets no
// countdown.
ui::Text* TimeText(ui::RectTransform& label) {
    core::Transform* t = label.transform()->Find(TankUICtrl::kTimeText);
    return t ? t->gameObject()->GetComponent<ui::Text>() : nullptr;
}

}  // namespace

// Compares the screen's shape with 1280x720 and returns the side that sticks out, scaled to the
// reference and rounded to whole units, over its reference length. For 1024x768 the height becomes
// 1280 / 1024 * 768 = 960, and 960 / 720 gives about 1.33; for 2400x1080 the width becomes 1600,
// and 1600 / 1280 gives 1.25. A size of zero or less gives 1, which also keeps the divisions below
// valid.
float TankUICtrl::FovFactor(int width, int height) {
    if (width <= 0 || height <= 0) return 1;
    const float w = static_cast<float>(width);
    const float h = static_cast<float>(height);
    if (h / w > kReferenceHeight / kReferenceWidth) return std::nearbyint(kReferenceWidth / w * h) / kReferenceHeight;
    if (w / h > kReferenceWidth / kReferenceHeight) return std::nearbyint(kReferenceHeight / h * w) / kReferenceWidth;
    return 1;
}

void TankUICtrl::OnCreate() {
    FitCamera();
    GameEvent::eventTimming.AddListener(this, &TankUICtrl::TimingEvent);
    listening_ = true;

    GameContext& game = Contexts::sharedInstance().game();
    using On = ecs::GroupListeners::On;
    // Place needs both an ID and a position, so a unit enters these groups only once it has both.
    auto unitsOf = [&game](const ecs::Matcher& kind) -> ecs::Group& {
        return game.GetGroup(GameMatcher::AllOf({kind, GameMatcher::ID(), GameMatcher::Position()}));
    };
    // No ID is asked for here, which is why SetMyHealthPanel checks for one itself.
    auto deathsOf = [&game](const ecs::Matcher& kind) -> ecs::Group& {
        return game.GetGroup(GameMatcher::AllOf({kind, GameMatcher::NoHealth()}));
    };
    auto asGame = [](ecs::Entity* e) { return static_cast<GameEntity*>(e); };
    // The order matters: AddUI makes the views and stores mytank, and UpdateUIPos reads both.
    // AddUI does not place the player's own tank, so the second call does that.
    listeners_.Listen(game, unitsOf(GameMatcher::Tank()), On::Added, [this, asGame](ecs::Entity* e) {
        AddUI(asGame(e));
        UpdateUIPos(asGame(e));
    });
    listeners_.Listen(game, unitsOf(GameMatcher::Zombie()), On::Added,
                      [this, asGame](ecs::Entity* e) { AddUI(asGame(e)); });
    listeners_.Listen(game, unitsOf(GameMatcher::TankBase()), On::Added,
                      [this, asGame](ecs::Entity* e) { AddUI(asGame(e)); });
    listeners_.Listen(game, deathsOf(GameMatcher::Tank()), On::Updated,
                      [this, asGame](ecs::Entity* e) { SetMyHealthPanel(asGame(e)); });
    listeners_.Listen(game, game.GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::Destroy()})), On::Added,
                      [this, asGame](ecs::Entity* e) { OnTankDestryOnGuidance(asGame(e)); });
    listeners_.Listen(game, deathsOf(GameMatcher::Zombie()), On::Updated,
                      [this, asGame](ecs::Entity* e) { SetMyHealthPanel(asGame(e)); });
    listeners_.Listen(game, deathsOf(GameMatcher::TankBase()), On::Updated,
                      [this, asGame](ecs::Entity* e) { SetMyHealthPanel(asGame(e)); });
    // Each event listener added in this method needs its matching removal in OnDestroy.
    GameEvent::evtGameHealthUI.AddListener(this, &TankUICtrl::setHealthUIState);
    GameEvent::updateHpPos.AddListener(this, &TankUICtrl::UpdateHpPos);
    GameEvent::evtGameRebuildTank.AddListener(this, &TankUICtrl::rebuildTank);
}

// A scene whose camera comes after the overlay still gets its fit, on the first frame.
void TankUICtrl::OnStart() {
    // The fit multiplies the field of view in place, so fitted_ must keep it from being applied
    // twice.
    if (!fitted_) FitCamera();
}

void TankUICtrl::FitCamera() {
    const int w = render::Screen::width();
    const int h = render::Screen::height();
    // Width decides on an iPad and height elsewhere: 2048 pixels across give 2048 / 1280 = 1.6,
    // and 1080 pixels down give 1080 / 720 = 1.5. It is set before the camera is looked up, so
    // placing has a scale even when the fit has to wait.
    adjustFloat = SceneCtrl::instance().ipad() ? static_cast<float>(w) / kReferenceWidth
                                               : static_cast<float>(h) / kReferenceHeight;
    render::Camera* main = render::Camera::main();
    // Leaving fitted_ false here is what lets OnStart try once more.
    if (!main) return;
    fitted_ = true;
    if (!InTD()) main->fieldOfView *= FovFactor(w, h);
    camera = main;
}

// Entries left behind would look like running countdowns to StartInvincibleCountdown, which would
// then never start a new one for those IDs.
void TankUICtrl::OnDisable() {
    // Deactivation ends the routines; what they were doing is over.
    countdowns_.clear();
}

void TankUICtrl::OnDestroy() {
    // Set only by OnCreate, so an overlay that never got that far has nothing to remove.
    if (listening_) {
        GameEvent::eventTimming.RemoveListener(this, &TankUICtrl::TimingEvent);
        GameEvent::evtGameHealthUI.RemoveListener(this, &TankUICtrl::setHealthUIState);
        GameEvent::updateHpPos.RemoveListener(this, &TankUICtrl::UpdateHpPos);
        GameEvent::evtGameRebuildTank.RemoveListener(this, &TankUICtrl::rebuildTank);
    }
    listening_ = false;
    listeners_.Clear();
    StopAllRoutines();
    countdowns_.clear();
    units_.clear();
    mytank = {};
    // Both maps are static and outlive this object, so they are emptied by hand or the next
    // overlay would begin with this one's entries.
    HealthDic.clear();
    NameDic.clear();
}

void TankUICtrl::OnUpdate() {
    if (input::Input::GetKeyDown(input::KeyCode::Space)) core::Time::SetTimeScale(1);
}

// Placing waits for the late pass so that it works from where the frame's updates left the units
// and the camera.
void TankUICtrl::OnLateUpdate() {
    PlaceAll();
}

// The stored camera wins, so a choice made by UpdateHpPos holds for all later placing; the main
// camera serves when none is stored or the stored one is gone.
render::Camera* TankUICtrl::ViewCamera() const {
    if (render::Camera* c = camera.Get()) return c;
    return render::Camera::main();
}

bool TankUICtrl::IsMine(const GameEntity& entity) const {
    return entity.hasID() && entity.iD().ID == MyInfoData::ID;
}

// Runs again each time a unit is announced, so it must be repeatable: it makes only the views that
// are missing and otherwise just shows or hides the existing ones. A later unit with the same ID
// replaces the earlier one in units_.
void TankUICtrl::AddUI(GameEntity* entity) {
    if (!entity->hasID()) return;
    const int id = entity->iD().ID;
    units_[id] = entity;
    const bool alive = UnitAlive(*entity);

    // An entry whose view has been destroyed reads as null here, so a new bar is made and
    // overwrites it.
    if (ui::RectTransform* bar = ViewOf(HealthDic, id)) {
        SetActive(bar, alive);
    } else if (core::GameObject* view = Make(TankUIPrefab, HealthRect.Get(), kBarScale)) {
        // Set once, when the bar is made; it stays right on reuse because a bar is only ever
        // reused for the same ID.
        if (HealthCtrl* health = view->GetComponent<HealthCtrl>()) health->id = id;
        HealthDic[id] = view->GetComponent<ui::RectTransform>();
    }

    if (!InTD() && entity->isTank()) {
        ui::RectTransform* label = ViewOf(NameDic, id);
        if (label) {
            SetActive(label, alive);
        } else if (core::GameObject* view = Make(TankNamePrefab, NameRect.Get(), kNameScale)) {
            if (TankNameCtrl* name = view->GetComponent<TankNameCtrl>()) {
                name->tank = entity;
                name->id = id;
            }
            label = view->GetComponent<ui::RectTransform>();
            NameDic[id] = label;
        }
        // Called for reused labels as well, so that a tank whose invincibility has ended gets its
        // digits taken down.
        if (label) StartInvincibleCountdown(*entity, *label);
    }

    // Other units are placed at once, so a new bar does not stand at its template's position. The
    // player's tank is remembered instead, and the magazine panel gets its scale and upright pose.
    if (!IsMine(*entity)) {
        Place(*entity);
    } else {
        mytank = entity;
        if (ui::RectTransform* bag = BagPanel.Get()) Settle(bag->transform(), kBagScale);
    }
}

// With the camera on the player's tank, a move of it shifts every unit on the screen.
void TankUICtrl::UpdateUIPos(GameEntity* entity) {
    if (IsMine(*entity)) {
        PlaceBag();
        for (GameEntity* tank :
             Contexts::sharedInstance()
                 .game()
                 .GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::ID(), GameMatcher::Position()}))
                 .GetEntities<GameEntity>()) {
            // Other tanks on the move are skipped, since their own position changes announce them
            // and PlaceAll covers them in the late pass anyway. Those standing still, or without a
            // speed, would otherwise be left behind by the camera.
            if (!IsMine(*tank) && tank->hasCurrentSpeed() && tank->currentSpeed().currentSpeed > 0) continue;
            Place(*tank);
        }
        return;
    }
    // Another tank is placed from here only while the player's tank is known and standing; while
    // that one moves, the late pass does it.
    GameEntity* mine = mytank.Get();
    if (mine && mine->hasCurrentSpeed() && mine->currentSpeed().currentSpeed <= 0) Place(*entity);
}

// Serves tanks, zombies and bases alike. Units without a name label need no special case, because
// ViewOf gives null and SetActive ignores it.
void TankUICtrl::SetMyHealthPanel(GameEntity* entity) {
    if (!entity->hasID()) return;
    const int id = entity->iD().ID;
    const bool alive = UnitAlive(*entity);
    if (IsMine(*entity)) SetActive(BagPanel.Get(), alive);
    SetActive(ViewOf(HealthDic, id), alive);
    SetActive(ViewOf(NameDic, id), alive);
}

// The tutorial makes its tanks again with the IDs of destroyed ones; those get new views. The
// old ones are hidden, since nothing places them any more.
void TankUICtrl::OnTankDestryOnGuidance(GameEntity* entity) {
    if (!GlobalPersistanceData::isGuidance || !entity->hasID()) return;
    const int id = entity->iD().ID;
    SetActive(ViewOf(HealthDic, id), false);
    SetActive(ViewOf(NameDic, id), false);
    HealthDic.erase(id);
    NameDic.erase(id);
    // The entry goes only if it still points to this tank: a new one with the same ID may already
    // have been stored by AddUI, and it must stay.
    if (auto it = units_.find(id); it != units_.end() && it->second.Get() == entity) units_.erase(it);
    if (auto it = countdowns_.find(id); it != countdowns_.end()) {
        // Stopped as well as forgotten: left running, the routine would at its end erase the entry
        // of a newer countdown under the same ID.
        StopRoutine(it->second);
        countdowns_.erase(it);
    }
}

// A restart (the old units go, before the new ones come) takes every view away, so a replayed
// match starts with the views a fresh one has: the new units may bring other IDs, and views kept
// for the old ones would pile up replay after replay.
void TankUICtrl::rebuildTank(bool rebuilt) {
    // Only the call with false clears; the one with true leaves the views of the new units alone.
    if (rebuilt) return;
    for (auto* dic : {&HealthDic, &NameDic}) {
        for (auto& [id, view] : *dic)
            if (ui::RectTransform* v = view.Get()) core::Destroy(v->gameObject());
        dic->clear();
    }
    // Same rule as for a single tank: a routine that outlived its entry could later remove one
    // belonging to a new tank with that ID.
    for (auto& [id, routine] : countdowns_) StopRoutine(routine);
    countdowns_.clear();
    units_.clear();
    mytank = {};
}

// A restart hides every view a moment later; the rebuilt units show theirs again.
void TankUICtrl::setHealthUIState(bool istrue) {
    if (!istrue) {
        // A repeated call restarts the delay, so at most one hide is pending.
        StopRoutine(hiding_);
        hiding_ = StartRoutine(HideAllAfter(kHideDelay));
        return;
    }
    // During the start countdown the overlay stays transparent; TimingEvent brings it back at the
    // end.
    if (!isTiming)
        if (ui::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(1);
    GameEntity* mine = nullptr;
    for (GameEntity* tank :
         Contexts::sharedInstance()
             .game()
             .GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::ID(), GameMatcher::Position()}))
             .GetEntities<GameEntity>())
        if (IsMine(*tank)) mine = tank;
    // Without a tank of the player's there is nothing to show or follow, so the views stay as they
    // are.
    if (!mine) return;
    SetActive(BagPanel.Get(), true);
    SetActive(ViewOf(HealthDic, MyInfoData::ID), true);
    SetActive(ViewOf(NameDic, MyInfoData::ID), true);
    // The follow routine is started only while the object is active, and an earlier one is stopped
    // first so that two do not place the same views.
    if (gameObject()->activeInHierarchy()) {
        StopRoutine(replacing_);
        replacing_ = StartRoutine(ReplaceFor(kReplaceTime));
    }
}

core::Routine TankUICtrl::HideAllAfter(float seconds) {
    co_await core::WaitSeconds{seconds};
    // Goes through the children of both parents, not through the maps, so it also hides views that
    // the maps no longer hold, such as those dropped by OnTankDestryOnGuidance.
    for (ui::RectTransform* parent : {HealthRect.Get(), NameRect.Get()}) {
        if (!parent) continue;
        for (int i = 0; i < parent->childCount(); ++i) parent->GetChild(i)->gameObject()->SetActive(false);
    }
}

// The spawn's camera flight moves everything on the screen; follow it for a moment.
core::Routine TankUICtrl::ReplaceFor(float seconds) {
    // Adds up frame times and stops on the first frame past the limit. With 0.8 s and frames of
    // 0.25 s it places at 0.25, 0.5 and 0.75, then ends at 1.0.
    float sum = 0;
    while (true) {
        co_await core::NextFrame{};
        sum += core::Time::deltaTime();
        if (sum > seconds) co_return;
        PlaceBag();
        // The same choice as in UpdateUIPos: the player's tank and the tanks that stand still or
        // have no speed.
        for (GameEntity* tank :
             Contexts::sharedInstance()
                 .game()
                 .GetGroup(GameMatcher::AllOf({GameMatcher::Tank(), GameMatcher::ID(), GameMatcher::Position()}))
                 .GetEntities<GameEntity>())
            if (IsMine(*tank) || !tank->hasCurrentSpeed() || tank->currentSpeed().currentSpeed <= 0) Place(*tank);
    }
}

// Works through the group's alpha, not by deactivating objects, so each view keeps the shown or
// hidden state its unit gave it. States other than Start and End change nothing.
void TankUICtrl::TimingEvent(TimingState state) {
    ui::CanvasGroup* group = canvasGroup.Get();
    if (state == TimingState::Start) {
        isTiming = true;
        if (group) group->SetAlpha(0);
    } else if (state == TimingState::End) {
        isTiming = false;
        if (group) group->SetAlpha(1);
    }
}

// The developer's camera switch: the bars of the tanks, then of the bases, through the chosen
// camera, up to the first unit without a bar.
void TankUICtrl::UpdateHpPos(bool isMain) {
    core::GameObject* found = core::GameObject::Find(isMain ? "Main Camera" : "Camera2");
    // The second name is tried only for the main camera. If neither is found, the camera in use
    // stays.
    if (!found && isMain) found = core::GameObject::Find("Camera.main");
    if (found)
        if (render::Camera* c = found->GetComponent<render::Camera>()) camera = c;
    GameContext& game = Contexts::sharedInstance().game();
    for (const ecs::Matcher& kind : {GameMatcher::Tank(), GameMatcher::TankBase()}) {
        for (GameEntity* unit : game.GetGroup(GameMatcher::AllOf({kind, GameMatcher::ID(), GameMatcher::Position()}))
                                    .GetEntities<GameEntity>()) {
            // This ends the whole method, not just the loop: a tank without a bar also leaves the
            // bases unplaced.
            if (!ViewOf(HealthDic, unit->iD().ID)) return;
            Place(*unit);
        }
    }
}

void TankUICtrl::PlaceAll() {
    PlaceBag();
    // An entry can outlast its unit; the handle then gives null and the entry is passed over.
    for (auto& [id, handle] : units_)
        if (GameEntity* unit = handle.Get()) Place(*unit);
}

// The unit's point through the camera, in overlay units from the bottom-left, lifted.
void TankUICtrl::Place(GameEntity& entity) {
    if (!entity.hasPosition() || !entity.hasID()) return;
    const int id = entity.iD().ID;
    ui::RectTransform* barView = ViewOf(HealthDic, id);
    // The bar is the condition for the label too: a unit without a bar gets neither placed.
    if (!barView) return;
    const render::Camera* cam = ViewCamera();
    if (!cam) return;
    const core::Vector3 screen = cam->WorldToScreenPoint(entity.position().position);
    // Guards the divisions below against a scale of zero, which a screen size of zero would
    // produce.
    const float a = adjustFloat > 0 ? adjustFloat : 1;
    // With a scale of 1.5, a unit at pixel (960, 540) lies at (640, 360) in overlay units, so its
    // bar goes to (640, 420) and its label to (640, 450).
    barView->SetAnchoredPosition({screen.x / a, screen.y / a + kBarLift});
    // Settle makes every new bar upright, so the turn of a base's bar has to be applied here.
    if (entity.isTankBase()) barView->SetLocalRotation(core::Quaternion::Euler(0, 0, kBaseBarTurn));
    if (ui::RectTransform* nameView = ViewOf(NameDic, id))
        nameView->SetAnchoredPosition({screen.x / a, screen.y / a + kNameLift});
}

// Same projection as Place, but from mytank and with its own lift: pixel (960, 540) at a scale of
// 1.5 puts the panel at (640, 400).
void TankUICtrl::PlaceBag() {
    ui::RectTransform* bag = BagPanel.Get();
    GameEntity* mine = mytank.Get();
    if (!bag || !mine || !mine->hasPosition()) return;
    const render::Camera* cam = ViewCamera();
    if (!cam) return;
    const core::Vector3 screen = cam->WorldToScreenPoint(mine->position().position);
    const float a = adjustFloat > 0 ? adjustFloat : 1;
    bag->SetAnchoredPosition({screen.x / a, screen.y / a + kBagLift});
}

// 3, 2, 1 over another tank while it cannot be hurt, each a third of what is left of that time.
// A countdown already running for the tank runs on: every move announces the tank again.
void TankUICtrl::StartInvincibleCountdown(GameEntity& entity, ui::RectTransform& label) {
    ui::Text* text = TimeText(label);
    if (!text) return;
    const int id = entity.iD().ID;
    // The player's own tank never counts down, and a tank needs both the invincible flag and a
    // time to count from.
    const bool counts = !IsMine(entity) && entity.isInvincible() && entity.hasInvincibleTime();
    auto running = countdowns_.find(id);
    // Also the way a countdown is cut short: when the tank is announced again without its
    // invincibility, the routine stops and the digits disappear.
    if (!counts) {
        if (running != countdowns_.end()) {
            StopRoutine(running->second);
            countdowns_.erase(running);
        }
        text->gameObject()->SetActive(false);
        return;
    }
    if (running != countdowns_.end()) return;
    text->gameObject()->SetActive(true);
    // An inactive overlay starts no routine. No entry is stored either, so the next time the tank
    // is announced the countdown is tried again.
    if (!gameObject()->activeInHierarchy()) return;
    const float fps = FPSCtrl::FPS > 0 ? static_cast<float>(FPSCtrl::FPS) : 30.0f;
    // Ticks over passes per second gives seconds, split over three digits: 90 ticks at 30 passes a
    // second last 3 s, so each digit shows for 1 s.
    const float step = entity.invincibleTime().tick / fps / 3;
    // The handle is stored before the routine's first wait can end.
    countdowns_[id] = StartRoutine(Countdown(id, text, step));
}

// The text is held as a reference and looked up again after each wait, because the label may be
// destroyed while the routine sleeps.
core::Routine TankUICtrl::Countdown(int id, core::Ref<ui::Text> text, float step) {
    static constexpr const char* kDigits[] = {"3", "2", "1"};
    for (const char* digit : kDigits) {
        if (ui::Text* t = text.Get()) t->SetText(digit);
        co_await core::WaitSeconds{step};
    }
    if (ui::Text* t = text.Get()) t->gameObject()->SetActive(false);
    // Dropping its own entry is what allows a later invincibility of the same ID to start a new
    // countdown.
    countdowns_.erase(id);
}

// Only the fields set from outside are registered; camera and adjustFloat come from FitCamera,
// mytank from AddUI and isTiming from TimingEvent.
void RegisterTankUICtrlType() {
    core::RegisterType<TankUICtrl>("TankUICtrl")
        .Field("TankUIPrefab", &TankUICtrl::TankUIPrefab)
        .Field("TankNamePrefab", &TankUICtrl::TankNamePrefab)
        .Field("BagPanel", &TankUICtrl::BagPanel)
        .Field("HealthRect", &TankUICtrl::HealthRect)
        .Field("NameRect", &TankUICtrl::NameRect)
        .Field("canvasGroup", &TankUICtrl::canvasGroup);
}
