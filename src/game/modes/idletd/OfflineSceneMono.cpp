// The offline idle scene's tanks.
#include "game/modes/idletd/OfflineSceneMono.h"

#include <string>

#include "game/data/GlobalPersistanceData.h"
#include "game/frame/AudioController.h"
#include "game/frame/AudioName.h"
#include "game/frame/TTUIPage.h"
#include "game/menus/TankUpgradePage.h"
#include "game/modes/idletd/OfflineRewardMgr.h"
#include "game/modes/idletd/OfflineRewardPage.h"
#include "game/modes/idletd/OfflineUI.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/input/Input.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"
#include "platform/ui/EventSystem.h"

namespace {

// The renderer of a tank's object, when it has one.
void SetTile(core::Transform* t, float tile) {
    // Null and a missing renderer are both accepted, so ShowTank can pass the end of a child chain
    // without checking it.
    if (!t) return;
    if (auto* drawable = t->gameObject()->GetComponent<render::Drawable>())
        drawable->properties.SetFloat("_Tile", tile);
}

// Null in gives null out, which lets calls be nested down a hierarchy of unknown depth.
core::Transform* FirstChild(core::Transform* t) {
    return t && t->childCount() > 0 ? t->GetChild(0) : nullptr;
}

}  // namespace

void OfflineSceneMono::OnCreate() {
    // OfflineUI takes this reference in its OnStart, so it has to be set by then.
    instance = core::Ref<OfflineSceneMono>(this);
    // Nine spots in three rows of three: models 1 to 3 at z 7.73, 4 to 6 at 2.74 and 7 to 9 at
    // -2.5.
    tankPosDic = {{1, {5, 0.5f, 7.73f}},     {2, {0, 0.5f, 7.73f}}, {3, {-5, 0.5f, 7.73f}},
                  {4, {5, 0.5f, 2.74f}},     {5, {0, 0.5f, 2.74f}}, {6, {-5, 0.5f, 2.74f}},
                  {7, {4.96f, 0.5f, -2.5f}}, {8, {0, 0.5f, -2.5f}}, {9, {-4.8f, 0.5f, -2.5f}}};
    // The maps must be filled first, because ShowTank walks tankNumDic and takes the identifiers
    // from tankIdDic.
    ReflshData();
    ShowTank();
    // Changed in memory only; OfflineRewardMgr::OnCloseGame writes it to the save file.
    OfflineRewardMgr::isGetNewTank.SetValue(false);
    GameEvent::eventTankUpgradeSuccess.AddListener(
        this, [this](int tankId, TankUpgradeState state) { OnTankUpdateSuccess(tankId, state); });
}

void OfflineSceneMono::OnDestroy() {
    GameEvent::eventTankUpgradeSuccess.RemoveListener(this);
    // Cleared only when it still points here, so a showroom destroyed late cannot wipe the
    // reference of its successor.
    if (instance.Get() == this) instance = {};
}

void OfflineSceneMono::ReflshData() {
    OfflineRates rates = OfflineRates::FromProfile();
    tankOfflineRewardDic = std::move(rates.tankOfflineRewardDic);
    tankNumDic = std::move(rates.tankNumDic);
    tankIdDic = std::move(rates.tankIdDic);
}

// Walks the owned models rather than the rates, so a model without an earning rate still gets its
// tank. A template that fails to load skips that one model.
void OfflineSceneMono::ShowTank() {
    for (const auto& [model, extra] : tankNumDic) {
        const std::string path = "Tank_" + std::to_string(model);
        auto asset = core::Resources::Load<core::TemplateAsset>(path);
        if (!asset) {
            core::ErrorChannel::Report("offline scene: no tank template \"" + path + "\"");
            continue;
        }
        core::GameObject* tank = core::Instantiate(*asset);
        if (!tank) continue;
        // The first owned variant stands for the whole model, both for its skin and for the
        // upgrade page a tap opens.
        const int id = tankIdDic[model];
        tankObjDic.emplace_back(core::Ref<core::GameObject>(tank), id);
        // The variant's skin: variant 1 is column 0.
        const float tile = static_cast<float>(id % 10 - 1);
        core::Transform* first = FirstChild(tank->transform());
        SetTile(first, tile);
        // The skin is also set on a second part, three levels of first children below the first
        // one; a shorter hierarchy is left as it is.
        SetTile(FirstChild(FirstChild(FirstChild(first))), tile);
        tank->transform()->SetPosition(GetTankPos(model));
        // The tap needs a collider tagged "Player" on the root; a template shared with the drag
        // ghost may come without one, so it gets one the size of a hull.
        if (!tank->GetComponent<physics::Collider>()) {
            // The centre is at half the height of 1.5, so the box stands on the tank's origin. The
            // tag is set only in this branch; a template with its own collider keeps its own tag,
            // which TapAt tests.
            auto* box = tank->AddComponent<physics::BoxCollider>();
            box->SetSize({2.6f, 1.5f, 3.25f});
            box->SetCenter({0, 0.75f, 0});
            tank->SetTag("Player");
        }
    }
}

core::Vector3 OfflineSceneMono::GetTankPos(int model) const {
    const auto at = tankPosDic.find(model);
    return at == tankPosDic.end() ? core::Vector3{} : at->second;
}

// Only the maps are refreshed and the standing tanks are kept. OfflineUI redraws its labels from
// these maps on the same event, so this has to run before it for the new rates to appear.
void OfflineSceneMono::OnTankUpdateSuccess(int /*tankId*/, TankUpgradeState state) {
    if (state == TankUpgradeState::UpgradeSuccess && gameObject()->activeInHierarchy()) ReflshData();
}

void OfflineSceneMono::OnUpdate() {
    // Reacts to the press itself, not to the button being held, so one press gives at most one
    // tap.
    if (!input::Input::GetMouseButtonDown(0)) return;
    // A press on the interface (the home button, the tip) is not a tap on the ground behind it.
    if (ui::EventSystem* events = ui::EventSystem::current(); events && events->IsPointerOverGameObject()) return;
    const core::Vector3 at = input::Input::mousePosition();
    TapAt({at.x, at.y});
}

void OfflineSceneMono::TapAt(core::Vector2 screen) {
    render::Camera* camera = render::Camera::main();
    if (!camera) return;
    const render::Ray ray = camera->ScreenPointToRay(screen);
    physics::RaycastHit hit;
    // Only the one hit returned is looked at, so a tap that lands on an object with another tag
    // opens nothing.
    if (!physics::Physics::Raycast(ray.origin, ray.direction, hit, 2147483648.0f, physics::kDefaultRaycastLayers))
        return;
    core::GameObject* go = hit.gameObject();
    if (!go) return;
    core::Logger::Info("检测到物体:" + go->name());
    if (go->tag() != "Player") return;
    AudioController::Instance().SoundPlay(AudioName::button, GlobalPersistanceData::Instance().SFXVolume());
    // The comparison is with each tank's root object. Anything else tagged "Player" plays the
    // sound but opens no page.
    for (const auto& [object, id] : tankObjDic)
        if (object.Get() == go) return TTUIPage::ShowPage<TankUpgradePage>(id);
}

void RegisterOfflineSceneTypes() {
    core::RegisterType<OfflineSceneMono>("OfflineSceneMono");
    core::RegisterType<OfflineUI>("OfflineUI");
}
