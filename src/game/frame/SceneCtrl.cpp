/*
 * Builds a single SceneCtrl on demand, on an object kept across scene loads, and answers layout
 * questions from its state. Callers go through instance(), which remembers the component it made.
 */
#include "game/frame/SceneCtrl.h"

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/render/Camera.h"

SceneCtrl& SceneCtrl::instance() {
    if (SceneCtrl* held = _instance.Get()) return *held;
    core::GameObject* go = core::GameObject::Create("SceneCtrl");
    SceneCtrl* ctrl = go->AddComponent<SceneCtrl>();
    core::DontDestroyOnLoad(go);
    _instance = ctrl;
    return *ctrl;
}

bool SceneCtrl::ipad() {
    // An empty id also resets the stored flag, so a later call cannot return an older answer.
    if (deviceID.empty()) {
        _ipad = false;
        return false;
    }
    return _ipad;
}

void SceneCtrl::loadGameScene() const {
    // The main camera draws the whole logical screen; without one there is nothing to size.
    const bool hasCamera = render::Camera::main() != nullptr;
    // Without a main camera both sizes are logged as 0.
    const int width = hasCamera ? render::Screen::width() : 0;
    const int height = hasCamera ? render::Screen::height() : 0;
    core::Logger::Error(core::Str("宽：", width));
    core::Logger::Error(core::Str("高：", height));
}
