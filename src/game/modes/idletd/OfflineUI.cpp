// The offline idle scene's interface.
#include "game/modes/idletd/OfflineUI.h"

#include <string>

#include "game/data/GlobalPersistanceData.h"
#include "game/modes/idletd/OfflineSceneMono.h"
#include "game/services/FlowAnalytics.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace {

// The root must not be null. A missing element is reported and gives an empty Ref, which the later
// code tests before each use.
template <typename W>
core::Ref<W> FindWidget(core::Transform* root, std::string_view path) {
    core::Transform* t = root->Find(path);
    W* widget = t ? t->gameObject()->GetComponent<W>() : nullptr;
    if (!widget) core::ErrorChannel::Report(core::Str("OfflineUI: no element \"", path, "\""));
    return core::Ref<W>(widget);
}

core::Ref<core::GameObject> FindObject(core::Transform* root, std::string_view path) {
    core::Transform* t = root->Find(path);
    if (!t) core::ErrorChannel::Report(core::Str("OfflineUI: no element \"", path, "\""));
    return core::Ref<core::GameObject>(t ? t->gameObject() : nullptr);
}

}  // namespace

// The references are gathered first because Show places and fills the elements through them; a
// showroom or element not found makes Show skip the part that needs it.
void OfflineUI::OnStart() {
    core::Transform* t = transform();
    gridObj = FindObject(t, "gridBar/grid");
    gridBar = FindObject(t, "gridBar");
    goMainBt = FindWidget<ui::Button>(t, "goMainBt");
    tipBt = FindWidget<ui::Button>(t, "tipBt");
    closeTipBt = FindWidget<ui::Button>(t, "tip/closeBt");
    tipObj = FindObject(t, "tip");
    coinText = FindWidget<ui::Text>(t, "coin/coinText");
    gemText = FindWidget<ui::Text>(t, "gem/gemText");
    build = core::Ref<core::GameObject>(core::GameObject::Find("jidi"));
    if (core::GameObject* cam = core::GameObject::Find("uiCamera"))
        uiCamera = core::Ref<render::Camera>(cam->GetComponent<render::Camera>());
    // Set by OfflineSceneMono::OnCreate. If it is empty here it stays empty, and Show never fills
    // the earning labels.
    sceneMono = OfflineSceneMono::instance;
    Show();

    GlobalPersistanceData& profile = GlobalPersistanceData::Instance();
    profile.MyCoin.Subscribe(this, [this](int coins) {
        if (ui::Text* c = coinText.Get()) c->SetText(std::to_string(coins));
    });
    profile.MyGem.Subscribe(this, [this](int gems) {
        if (ui::Text* g = gemText.Get()) g->SetText(std::to_string(gems));
    });
    core::Ref<OfflineUI> self(this);
    // The listeners hold a Ref to this interface and test it at each click, so a button that
    // outlives it does nothing.
    auto bind = [self](const core::Ref<ui::Button>& button, void (OfflineUI::*method)()) {
        if (ui::Button* b = button.Get())
            b->onClick.AddListener([self, method] {
                if (OfflineUI* ui = self.Get()) (ui->*method)();
            });
    };
    bind(closeTipBt, &OfflineUI::OnCloseTipBtClick);
    bind(tipBt, &OfflineUI::OnTipbtClick);
    bind(goMainBt, &OfflineUI::OnGoMainBtClick);
    GameEvent::eventTankUpgradeSuccess.AddListener(
        this, [this](int tankId, TankUpgradeState state) { OnTankUpdateSuccess(tankId, state); });
}

void OfflineUI::OnDestroy() {
    // The listener captured a bare this, so it has to be removed before the object goes.
    GameEvent::eventTankUpgradeSuccess.RemoveListener(this);
}

// Carries a world point to the screen through the main camera, from there into the root canvas's
// rectangle, and back to a position for the element. Without a main camera, a parent or a canvas
// the element stays where it was.
void OfflineUI::PlaceOver(core::Transform* what, core::Vector3 world, float lift) {
    render::Camera* main = render::Camera::main();
    core::Transform* parent = what ? what->parent() : nullptr;
    const ui::Canvas* canvas = parent ? parent->gameObject()->GetComponentInParent<ui::Canvas>() : nullptr;
    if (canvas) canvas = canvas->rootCanvas();
    if (!main || !canvas) return;
    auto* canvasRect = dynamic_cast<ui::RectTransform*>(canvas->transform());
    if (!canvasRect) return;
    const core::Vector3 screen = main->WorldToScreenPoint(world);
    // An overlay canvas is passed no camera; in the other modes the screen point is read through
    // uiCamera.
    const render::Camera* camera = canvas->mode() == ui::RenderMode::ScreenSpaceOverlay ? nullptr : uiCamera.Get();
    core::Vector2 local;
    if (!ui::ScreenPointToLocalPointInRectangle(*canvasRect, {screen.x, screen.y}, camera, local)) return;
    what->SetPosition(canvasRect->TransformPoint({local.x, local.y, 0}));
    // The lift is added in local space after the position is set, so it counts in the parent's
    // units and not in world units.
    what->SetLocalPosition(what->localPosition() + core::Vector3{0, lift, 0});
}

void OfflineUI::Show() {
    OfflineSceneMono* mono = sceneMono.Get();
    core::GameObject* bar = gridBar.Get();
    core::GameObject* first = gridObj.Get();
    if (mono && bar && first) {
        const int n = static_cast<int>(mono->tankOfflineRewardDic.size());
        // With one label and three rates, i takes 1 and 2 and adds two copies. The next call finds
        // three children and adds none, so repeated refreshes do not pile up labels.
        if (n >= 2 && bar->transform()->childCount() < n)
            for (int i = 1; i < n; ++i) {
                core::GameObject* copy = core::Instantiate(*first, bar->transform());
                copy->transform()->SetLocalScale(core::Vector3::One());
            }
        core::Transform* labels = bar->transform();
        int i = 0;
        // The map runs in ascending model order, so with rates for models 2 and 5 the first label
        // goes to 2 and the second to 5. Labels are not tied to a model and are assigned again on
        // each call.
        for (const auto& [model, rate] : mono->tankOfflineRewardDic) {
            if (i >= labels->childCount()) break;
            core::Transform* label = labels->GetChild(i++);
            label->gameObject()->SetActive(true);
            PlaceOver(label, mono->GetTankPos(model), 0);
            // PlaceOver has just set the position afresh, so this offset does not add up over
            // repeated calls.
            label->SetLocalPosition(label->localPosition() + officePos);
            // Models 1 to 3, the row at z 7.73 in the showroom, keep the plain size; the others
            // are enlarged by a fifth.
            const float scale = model <= 3 ? 1.0f : 1.2f;
            label->SetLocalScale({scale, scale, scale});
            if (core::Transform* text = label->Find("coinCountText"))
                if (auto* coins = text->gameObject()->GetComponent<ui::Text>())
                    coins->SetText("+" + std::to_string(rate));
        }
        // No model with a rate leaves the first label empty rather than showing a stale "+0".
        for (; i < labels->childCount(); ++i) labels->GetChild(i)->gameObject()->SetActive(false);
    }
    if (ui::Button* tip = tipBt.Get()) {
        // The button must be placed before the panel, since the panel takes its position from the
        // button and then drops 200 local units below it.
        if (core::GameObject* base = build.Get()) PlaceOver(tip->transform(), base->transform()->position(), 200);
        if (core::GameObject* panel = tipObj.Get()) {
            panel->SetActive(false);
            panel->transform()->SetPosition(tip->transform()->position());
            panel->transform()->SetLocalPosition(panel->transform()->localPosition() - core::Vector3{0, 200, 0});
        }
    }
}

// Show reads the rates from the showroom and computes none itself. An interface that is not active
// in the scene is left alone.
void OfflineUI::OnTankUpdateSuccess(int /*tankId*/, TankUpgradeState state) {
    if (state == TankUpgradeState::UpgradeSuccess && gameObject()->activeInHierarchy()) Show();
}

// The button and its panel take turns: opening the panel hides the button, and OnCloseTipBtClick
// swaps them back.
void OfflineUI::OnTipbtClick() {
    if (ui::Button* tip = tipBt.Get()) tip->gameObject()->SetActive(false);
    if (core::GameObject* panel = tipObj.Get()) panel->SetActive(true);
}

void OfflineUI::OnCloseTipBtClick() {
    if (core::GameObject* panel = tipObj.Get()) panel->SetActive(false);
    if (ui::Button* tip = tipBt.Get()) tip->gameObject()->SetActive(true);
}

void OfflineUI::OnGoMainBtClick() {
    // The load is asynchronous, so the call returns and the record below is still made.
    core::SceneManager::LoadSceneAsync(0);
    FlowAnalytics::Record("m");
}
