// OfflineUI, the offline idle scene's interface: a rate label over each shown tank, the coin and
// gem counters, the tip over the base building, and the way home to the menu.
#pragma once

#include "game/frame/GameEvent.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace render {
class Camera;
}
namespace ui {
class Button;
class Text;
}  // namespace ui

class OfflineSceneMono;

class OfflineUI : public core::Behaviour {
public:
    core::Ref<core::GameObject> gridObj, gridBar;
    core::Ref<ui::Button> goMainBt, tipBt, closeTipBt;
    core::Ref<core::GameObject> tipObj;
    core::Ref<ui::Text> coinText, gemText;
    core::Ref<core::GameObject> build;
    core::Ref<render::Camera> uiCamera;
    core::Ref<OfflineSceneMono> sceneMono;
    core::Vector3 officePos{0, 100, 0};

    void OnStart() override;
    void OnDestroy() override;

    // One label per model with a rate, over the model's spot, reading "+rate".
    void Show();
    void OnTankUpdateSuccess(int tankId, TankUpgradeState state);
    void OnTipbtClick();
    void OnCloseTipBtClick();
    void OnGoMainBtClick();

private:
    // The canvas-local point over a world point, `lift` units higher.
    void PlaceOver(core::Transform* what, core::Vector3 world, float lift);
};
