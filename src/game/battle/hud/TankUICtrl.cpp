// The overhead overlay: making, reusing, hiding and placing the bars and labels.
#include "game/battle/hud/TankUICtrl.h"

#include "game/battle/views/HealthCtrl.h"
#include "game/battle/views/TankNameCtrl.h"
#include "game/data/GlobalPersistanceData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"

namespace {

bool InTD() {
    return GlobalPersistanceData::CurrentGameMode == GlobalPersistanceData::GameMode::TD;
}

bool UnitAlive(const GameEntity& e) {
    return !e.hasNoHealth() || !e.noHealth().noHealth;
}

void SetActive(ui::RectTransform* view, bool on) {
    if (view && view->gameObject()->activeSelf() != on) view->gameObject()->SetActive(on);
}

// A copy of the template at `path` under `parent`, or null (reported) when it does not load.
core::GameObject* Make(const std::string& path, ui::RectTransform* parent, float scale) {
    std::shared_ptr<core::TemplateAsset> asset = core::Resources::Load<core::TemplateAsset>(path);
    if (!asset) {
        core::ErrorChannel::Report("TankUICtrl: the template \"" + path + "\" cannot be loaded");
        return nullptr;
    }
    core::GameObject* view = core::Instantiate(*asset, parent);
    core::Transform* t = view->transform();
    const core::Vector3 at = t->localPosition();
    t->SetLocalPosition({at.x, at.y, 0});
    t->SetLocalRotation(core::Quaternion::Identity());
    t->SetLocalScale({scale, scale, scale});
    return view;
}

}  // namespace

void TankUICtrl::OnCreate() {
    adjustFloat = static_cast<float>(render::Screen::height()) / kReferenceHeight;
    GameEvent::eventTimming.AddListener(this, &TankUICtrl::TimingEvent);
    GameEvent::evtGameHealthUI.AddListener(this, &TankUICtrl::setHealthUIState);
    listening_ = true;

    GameContext& game = Contexts::sharedInstance().game();
    using On = ecs::GroupListeners::On;
    const ecs::Matcher kinds[] = {GameMatcher::Tank(), GameMatcher::Zombie(), GameMatcher::TankBase()};
    for (const ecs::Matcher& kind : kinds) {
        ecs::Group& units = game.GetGroup(GameMatcher::AllOf({kind, GameMatcher::ID(), GameMatcher::Position()}));
        listeners_.Listen(game, units, On::Added, [this](ecs::Entity* e) { AddUI(static_cast<GameEntity*>(e)); });
    }
    for (const ecs::Matcher& kind : kinds) {
        ecs::Group& deaths = game.GetGroup(GameMatcher::AllOf({kind, GameMatcher::NoHealth()}));
        listeners_.Listen(game, deaths, On::Updated,
                          [this](ecs::Entity* e) { SetMyHealthPanel(static_cast<GameEntity*>(e)); });
    }
}

void TankUICtrl::OnDestroy() {
    if (listening_) {
        GameEvent::eventTimming.RemoveListener(this, &TankUICtrl::TimingEvent);
        GameEvent::evtGameHealthUI.RemoveListener(this, &TankUICtrl::setHealthUIState);
    }
    listening_ = false;
    listeners_.Clear();
    units_.clear();
    HealthDic.clear();
    NameDic.clear();
}

void TankUICtrl::OnLateUpdate() {
    PlaceAll();
}

void TankUICtrl::AddUI(GameEntity* entity) {
    if (!entity->hasID()) return;
    const int id = entity->iD().ID;
    units_[id] = entity;
    const bool alive = UnitAlive(*entity);

    if (auto bar = HealthDic.find(id); bar != HealthDic.end() && bar->second.Get()) {
        SetActive(bar->second.Get(), alive);
    } else if (core::GameObject* view = Make(TankUIPrefab, HealthRect.Get(), kBarScale)) {
        if (HealthCtrl* health = view->GetComponent<HealthCtrl>()) health->id = id;
        HealthDic[id] = view->GetComponent<ui::RectTransform>();
    }

    if (!InTD() && entity->isTank()) {
        if (auto label = NameDic.find(id); label != NameDic.end() && label->second.Get()) {
            SetActive(label->second.Get(), alive);
        } else if (core::GameObject* view = Make(TankNamePrefab, NameRect.Get(), kNameScale)) {
            if (TankNameCtrl* name = view->GetComponent<TankNameCtrl>()) {
                name->tank = entity;
                name->id = id;
            }
            NameDic[id] = view->GetComponent<ui::RectTransform>();
        }
    }
    Place(*entity);
}

void TankUICtrl::SetMyHealthPanel(GameEntity* entity) {
    if (!entity->hasID()) return;
    const int id = entity->iD().ID;
    const bool alive = UnitAlive(*entity);
    if (auto bar = HealthDic.find(id); bar != HealthDic.end()) SetActive(bar->second.Get(), alive);
    if (auto label = NameDic.find(id); label != NameDic.end()) SetActive(label->second.Get(), alive);
}

// A restart hides every view a moment later; the rebuilt units show theirs again.
void TankUICtrl::setHealthUIState(bool istrue) {
    if (!istrue) {
        StopRoutine(hiding_);
        hiding_ = StartRoutine(HideAllAfter(0.1f));
        return;
    }
    if (!isTiming)
        if (ui::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(1);
}

core::Routine TankUICtrl::HideAllAfter(float seconds) {
    co_await core::WaitSeconds{seconds};
    for (ui::RectTransform* parent : {HealthRect.Get(), NameRect.Get()}) {
        if (!parent) continue;
        for (int i = 0; i < parent->childCount(); ++i) parent->GetChild(i)->gameObject()->SetActive(false);
    }
}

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

void TankUICtrl::PlaceAll() {
    for (auto& [id, handle] : units_)
        if (GameEntity* unit = handle.Get()) Place(*unit);
}

// The unit's point through the main camera, in overlay units from the bottom-left, lifted.
void TankUICtrl::Place(GameEntity& entity) {
    if (!entity.hasPosition() || !entity.hasID()) return;
    const render::Camera* camera = render::Camera::main();
    if (!camera) return;
    const core::Vector3 screen = camera->WorldToScreenPoint(entity.position().position);
    const float a = adjustFloat > 0 ? adjustFloat : 1;
    const int id = entity.iD().ID;
    auto bar = HealthDic.find(id);
    ui::RectTransform* barView = bar != HealthDic.end() ? bar->second.Get() : nullptr;
    if (!barView) return;
    barView->SetAnchoredPosition({screen.x / a, screen.y / a + kBarLift});
    if (entity.isTankBase()) barView->SetLocalRotation(core::Quaternion::Euler(0, 0, kBaseBarTurn));
    if (auto label = NameDic.find(id); label != NameDic.end())
        if (ui::RectTransform* nameView = label->second.Get())
            nameView->SetAnchoredPosition({screen.x / a, screen.y / a + kNameLift});
}

void RegisterTankUICtrlType() {
    core::RegisterType<TankUICtrl>("TankUICtrl")
        .Field("TankUIPrefab", &TankUICtrl::TankUIPrefab)
        .Field("TankNamePrefab", &TankUICtrl::TankNamePrefab)
        .Field("HealthRect", &TankUICtrl::HealthRect)
        .Field("NameRect", &TankUICtrl::NameRect)
        .Field("canvasGroup", &TankUICtrl::canvasGroup);
}
