// Layer numbers by name and the scene's layer masks.
#include "game/frame/LayerCtrl.h"

#include "platform/core/Engine.h"
#include "platform/core/Template.h"
#include "platform/core/TypeRegistry.h"

// Keeps a shared LayerCtrl component that holds layer numbers and masks. init makes one unless the
// scene already has it, and OnCreate publishes it as instance and looks the numbers up by name.
// The masks are not computed from those numbers; they are exposed as fields for scene data to
// fill.
void LayerCtrl::init() {
    if (core::FindObjectOfType<LayerCtrl>(true)) return;
    core::GameObject::Create("LayerCtrl")->AddComponent<LayerCtrl>();
}

void LayerCtrl::OnCreate() {
    instance = this;
    using core::Layers::NameToLayer;
    TankLayer = NameToLayer("Tank");
    ShellLayer = NameToLayer("Shell");
    SceneLayer = NameToLayer("Scene");
    PropLayer = NameToLayer("Prop");
    DefaultLayer = NameToLayer("Default");
    IgnoreRaycastLayer = NameToLayer("Ignore Raycast");
    MagnetLayer = NameToLayer("Magnet");
    PhysicsMoveLayer = NameToLayer("PhysicsMove");
    GrassLayer = NameToLayer("Grass");
    SpikeweedLayer = NameToLayer("Spikeweed");
    WoodLayer = NameToLayer("Wood");
    PropModleLayer = NameToLayer("PropModle");
    MineLayer = NameToLayer("Mine");
    AirDropLayer = NameToLayer("AirDrop");
    ZombieLayer = NameToLayer("Zombie");
    // The lookup text has a capital C in RayCast, unlike the member's name; it has to match the
    // engine's layer name, not the member.
    MCameraRaycastLayer = NameToLayer("MCameraRayCast");
}

void LayerCtrl::OnDestroy() {
    // If a second component was created after this one, instance already points to that one and
    // must survive this one's end.
    if (instance == this) instance = nullptr;
}

void RegisterLayerCtrlType() {
    // PropModle, Mine and AirDrop are keys without the Mask ending, distinct from the Layer
    // numbers set in OnCreate.
    core::RegisterType<LayerCtrl>("LayerCtrl")
        .Field("TankMask", &LayerCtrl::TankMask)
        .Field("ShellMask", &LayerCtrl::ShellMask)
        .Field("SceneMask", &LayerCtrl::SceneMask)
        .Field("PropMask", &LayerCtrl::PropMask)
        .Field("DefaultMask", &LayerCtrl::DefaultMask)
        .Field("IgnoreRaycastLayerMask", &LayerCtrl::IgnoreRaycastLayerMask)
        .Field("MagnetMask", &LayerCtrl::MagnetMask)
        .Field("PhysicsMoveMask", &LayerCtrl::PhysicsMoveMask)
        .Field("GrassMask", &LayerCtrl::GrassMask)
        .Field("SpikeweedMask", &LayerCtrl::SpikeweedMask)
        .Field("WoodMask", &LayerCtrl::WoodMask)
        .Field("PropModle", &LayerCtrl::PropModle)
        .Field("Mine", &LayerCtrl::Mine)
        .Field("AirDrop", &LayerCtrl::AirDrop);
}
