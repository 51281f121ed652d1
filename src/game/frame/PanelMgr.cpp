/*
 * Keeps one live panel per class name and drives its hooks. A first open loads the template, runs
 * Init, registers and parents the panel, then calls OnShowing, OnShowed and Show; opening it again
 * reuses the object and runs just Init and Show. Panels close or hide themselves by asking the
 * manager for their own class name, so both sides must derive the key through PanelClassName.
 */
#include "game/frame/PanelMgr.h"

#include "game/frame/Singleton.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"

const char* PanelLayerName(PanelLayer layer) {
    return layer == PanelLayer::Tips ? "Tips" : "Panel";
}

std::string PanelClassName(const std::type_info& type) {
    return singleton_detail::ClassName(type);
}

// ---- panel side ----

void PanelBase::Init(std::vector<std::any> newArgs) {
    // The arguments are stored before OnActive, so an override of that hook can read them from
    // args.
    args = std::move(newArgs);
    OnActive();
}

void PanelBase::Active() {
    PanelMgr::Instance().ActivePanel(className());
}
void PanelBase::Disable() {
    PanelMgr::Instance().DisablePanel(className());
}
void PanelBase::Close() {
    PanelMgr::Instance().ClosePanel(className());
}
void PanelBase::Close(float t) {
    Invoke("Close", t);
}
void PanelBase::Close(std::string_view name) {
    PanelMgr::Instance().ClosePanel(std::string(name));
}

// ---- manager ----

PanelMgr& PanelMgr::Instance() {
    // The reference empties when the manager is destroyed, and the next call then builds a new one
    // with fresh layers.
    if (PanelMgr* held = instance.Get()) return *held;
    core::GameObject* go = core::GameObject::Create("PanelMgr");
    PanelMgr* mgr = go->AddComponent<PanelMgr>();
    instance = mgr;
    mgr->InitLayer();
    mgr->dict.clear();
    return *mgr;
}

void PanelMgr::InitLayer() {
    canvas = core::GameObject::Find("Canvas");
    if (!canvas) core::Logger::Error("panelMgr.InitLayer fail, canvas is null");
    layerDict.clear();
    for (PanelLayer layer : {PanelLayer::Panel, PanelLayer::Tips}) {
        // A missing canvas or child is stored as null, and panels of that layer are then left
        // unparented.
        core::Transform* parent = canvas ? canvas->transform()->Find(PanelLayerName(layer)) : nullptr;
        layerDict[layer] = parent;
    }
}

namespace {
// A panel counts as gone once its object is destroyed, even before the end of the frame.
PanelBase* Live(const core::Ref<PanelBase>& ref) {
    PanelBase* panel = ref.Get();
    // Destroy takes effect later, so a panel closed and opened again in one frame must not be
    // found here; Open makes a new one instead.
    if (!panel || !panel->gameObject() || panel->gameObject()->DestroyRequested()) return nullptr;
    return panel;
}
}  // namespace

PanelBase* PanelMgr::Registered(const std::string& name) const {
    auto it = dict.find(name);
    return it == dict.end() ? nullptr : Live(it->second);
}

PanelBase* PanelMgr::Open(const std::string& key, std::string_view skinPath, std::vector<std::any> openArgs,
                          Finder find) {
    auto it = dict.find(key);
    core::Logger::Info(core::Str("panelName:", key, " isContains:", it != dict.end() ? "True" : "False"));
    if (it != dict.end()) {
        if (PanelBase* panel = Live(it->second)) {
            // Covers a panel switched off since its last open; it is active again before Init
            // runs.
            if (!panel->gameObject()->activeSelf()) panel->gameObject()->SetActive(true);
            panel->Init(std::move(openArgs));
            panel->Show();
            return panel;
        }
        dict.erase(it);  // its object was destroyed elsewhere
    }

    auto skin = core::Resources::Load<core::TemplateAsset>(skinPath);
    if (!skin) return nullptr;
    core::GameObject* go = core::Instantiate(*skin);
    if (!go) return nullptr;
    PanelBase* panel = find(*go);
    if (!panel) {
        // A template without its panel behaviour would otherwise linger unmanaged.
        core::ErrorChannel::Report(core::Str("panel template \"", skinPath, "\" has no ", key, " on its root"));
        core::DestroyImmediate(go);
        return nullptr;
    }
    // Init is the panel's own code and may destroy it, so the raw pointer is checked through this
    // reference afterwards.
    core::Ref<PanelBase> held = panel;
    panel->Init(std::move(openArgs));
    if (!Live(held)) return nullptr;  // its own Init destroyed it
    // Registration follows Init, so while a first Init runs, the panel cannot yet be found by name
    // and its own Close does nothing.
    dict[key] = panel;
    panel->panelObj = go;
    panel->skinPath = std::string(skinPath);
    go->SetName(key);
    // The layer is read after Init, which may therefore still change it.
    auto layerIt = layerDict.find(panel->panelLayer());
    if (layerIt != layerDict.end() && layerIt->second) go->transform()->SetParent(layerIt->second.Get(), false);
    panel->OnShowing();
    panel->OnShowed();
    panel->Show();
    return panel;
}

void PanelMgr::ClosePanel(const std::string& name) {
    PanelBase* panel = Registered(name);
    if (!panel) return;
    panel->OnClosing();
    // Erased between the two hooks: OnClosing still finds the panel registered, while OnClosed may
    // open the same class again and gets a new object.
    dict.erase(name);
    panel->OnClosed();
    core::Destroy(panel->gameObject());  // the behaviour goes with its object
}

void PanelMgr::ActivePanel(const std::string& name) {
    if (PanelBase* panel = Registered(name)) panel->gameObject()->SetActive(true);
}

void PanelMgr::DisablePanel(const std::string& name) {
    // Calls the Hide hook and leaves the object active, whereas ActivePanel switches the object on
    // itself.
    if (PanelBase* panel = Registered(name)) panel->Hide();
}
