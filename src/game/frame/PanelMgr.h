// Screens built as panels: one open panel per class, parented under the
// canvas's "Panel" or "Tips" layer, with their lifecycle hooks.
#pragma once

#include <any>
#include <map>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

// Each value's name is also the name of the canvas child that parents it.
enum class PanelLayer { Panel = 0, Tips = 1 };
[[nodiscard]] const char* PanelLayerName(PanelLayer layer);

// The bare class name of a run-time type, as panels are registered by.
[[nodiscard]] std::string PanelClassName(const std::type_info& type);

class PanelBase : public core::Behaviour {
public:
    core::Ref<core::GameObject> panelObj;  ///< set by the manager when it creates the panel
    std::string skinPath;                  ///< the template it was made from, set with `panelObj`
    int layer = static_cast<int>(PanelLayer::Panel);
    std::vector<std::any> args;  ///< of the most recent open

    virtual void Init(std::vector<std::any> args);
    virtual void OnActive() {}
    virtual void Show() {}
    virtual void Hide() {}
    virtual void OnShowing() {}
    virtual void OnShowed() {}
    virtual void OnClosing() {}
    virtual void OnClosed() {}
    virtual void Active();
    virtual void Disable();
    virtual void Close();
    // Closes after `t` seconds of game time.
    virtual void Close(float t);

    void Close(std::string_view name);

    [[nodiscard]] PanelLayer panelLayer() const { return static_cast<PanelLayer>(layer); }
    [[nodiscard]] std::string className() const { return PanelClassName(typeid(*this)); }

    // The delayed close goes through this name.
    void CloseInvoked() { Close(); }
};

class PanelMgr : public core::Behaviour {
public:
    // The manager of the current scene, made on first use.
    static PanelMgr& Instance();

    template <typename T>
    T* OpenPanel(std::string_view skinPath, std::vector<std::any> args = {}) {
        return dynamic_cast<T*>(Open(PanelClassName(typeid(T)), skinPath, std::move(args),
                                     [](core::GameObject& go) -> PanelBase* { return go.GetComponent<T>(); }));
    }
    template <typename T>
    [[nodiscard]] static T* GetPage() {
        return dynamic_cast<T*>(Instance().Registered(PanelClassName(typeid(T))));
    }
    template <typename T>
    void DisablePanel() {
        DisablePanel(PanelClassName(typeid(T)));
    }

    void ClosePanel(const std::string& name);
    void ActivePanel(const std::string& name);
    void DisablePanel(const std::string& name);

    core::Ref<core::GameObject> canvas;
    std::map<std::string, core::Ref<PanelBase>> dict;
    std::map<PanelLayer, core::Ref<core::Transform>> layerDict;

private:
    using Finder = PanelBase* (*)(core::GameObject&);
    PanelBase* Open(const std::string& key, std::string_view skinPath, std::vector<std::any> args, Finder find);
    // The live panel under `name`, or null.
    [[nodiscard]] PanelBase* Registered(const std::string& name) const;
    void InitLayer();

    static inline core::Ref<PanelMgr> instance;
};
