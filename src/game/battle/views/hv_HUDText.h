// hv_HUDText: the battle scene's layer of floating numbers (critical damage over the tank hit),
// a pool of hv_Text items placed over their targets once per frame.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/battle/views/hv_Text.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

enum class GameOverOperationType;
namespace render {
class Camera;
}
namespace ui {
class RectTransform;
}

class hv_HUDText : public core::Behaviour {
public:
    // The engine this layer was designed for ran its placement at every immediate-mode GUI
    // event, two a frame here (layout and repaint). We place once, on the repaint, and scale
    // each step's time by this, so fade, drift and speed-up per second stay as they were.
    static constexpr float kGuiEventsPerFrame = 2.0f;

    // The scene's layer; empty while none exists.
    static inline core::Ref<hv_HUDText> instance;
    // Every item made since the layer was created, active and retired, in creation order.
    static inline std::vector<core::Ref<hv_Text>> images;

    core::Ref<ui::RectTransform> CanvasParent;  ///< parent of every item
    std::string ImagePrefab;                    ///< template path of one item (carries an hv_Text)
    std::vector<std::string> numSprits;         ///< sprite paths of the signs and digits, found by name
    float FadeSpeed = 50;                       ///< hundredths of alpha lost per second, at each GUI event
    float FloatingSpeed = 1;                    ///< drift speed factor
    float HideDistance = 300;                   ///< world units; farther anchors keep their screen place
    float MaxViewAngle = 90;                    ///< degrees off the camera's forward
    bool DestroyTextOnDeath = true;             ///< retire an item whose target is gone
    core::Ref<render::Camera> MCamera;          ///< placement camera, found on first use
    core::Vector3 screenPosition;               ///< screen point of the last target isInScreen tested

    // Shows `text` ("-" or "+" then digits) as sprites over `trans`. `size` and `speed` are kept
    // with the item only.
    void NewImage(const std::string& text, const core::Ref<core::Transform>& trans, const core::Color& color, int size,
                  float speed, float yAcceleration, float yAccelerationScaleFactor, hv_Guidance movement);

    // Whether the main camera sees the point strictly inside the screen.
    bool isInScreen(core::Vector3 position);
    // Path of the first sprite of numSprits whose name (last path segment) is `numName`; empty if none.
    [[nodiscard]] const std::string& GetNumImage(std::string_view numName) const;
    // On-screen height of the target's collider, whole pixels toward zero; 0 without a collider.
    int ScreenPosition(const core::Transform& t);
    // Both drift offsets zero and the item back on its anchors.
    static void ResetXYcountervail(hv_Text& text);
    // MCamera, else the main camera; remembered once found.
    render::Camera* PlacementCamera();

    // Fades, drifts and places every active item; `dt` is the time this placement stands for.
    void Place(float dt);

    void OnGameOver(GameOverOperationType type);

    void OnCreate() override;
    void OnDestroy() override;
    void OnGui(const core::GuiEvent& event) override;

private:
    // An inactive item, or a new one from the template; null when none can be made.
    hv_Text* TakeItem();
};

void RegisterHudTextTypes();
