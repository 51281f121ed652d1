// A second loading screen with illustrated tips in seven layouts and the start
// signal of the match systems. Nothing in the game opens it; it is kept whole
// and small so that a screen can use it.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "game/frame/OwnedEvents.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace render {
class Sprite;
}
namespace ui {
class CanvasGroup;
class Image;
class Slider;
class Text;
}  // namespace ui

class LoadingUICtrl : public core::Behaviour, public LoadingUICtrlEvents {
public:
    static constexpr int kStyles = 7;
    // Text slots per layout, "1" to "7".
    static constexpr std::array<int, kStyles> kSlots{1, 3, 4, 2, 1, 1, 4};

    static inline core::Ref<LoadingUICtrl> instance;

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    // Picks the tip (the ordered tips on the first showings, then random ones) and
    // starts the screen's run for `sceneIndex`.
    void show(int sceneIndex);
    core::Routine TipsRotine(int index);

    // The layout a tip row's style names, 0-based; -1 for any other style.
    [[nodiscard]] static int StyleIndex(const std::string& style);
    // The localised content split for a layout: style "1" takes it whole, the others
    // split it at "_".
    [[nodiscard]] static std::vector<std::string> SlotTexts(int styleIndex, const std::string& content);

    core::Ref<ui::CanvasGroup> canvasGroup;
    std::vector<core::Ref<ui::CanvasGroup>> styleGroup;  ///< one per layout, in style order
    std::vector<core::Ref<ui::Image>> styleImage;        ///< one per layout, in style order
    // The text slots of each layout, in order.
    std::vector<core::Ref<ui::Text>> style1_content, style2_content, style3_content, style4_content, style5_content,
        style6_content, style7_content;
    core::Ref<ui::Slider> slider;
    std::shared_ptr<render::Sprite> sprite;  ///< the tip picture of this showing
    float time = 0;                          ///< seconds into the current phase
    float holdTime = 0;                      ///< seconds of the hold, from the tips-time table

private:
    [[nodiscard]] std::vector<core::Ref<ui::Text>>& Slots(int styleIndex);
    void ShowRow(const std::string& style, const std::string& spritePath, const std::string& content);
    void SetAlpha(float alpha);
    core::RoutineHandle tips_;
};

namespace LevelLoadMgr {
// The build index of the scene file named `scene`; -1 when none is.
[[nodiscard]] int SceneIndexByName(const std::string& scene);
void LoadLevelSync(const std::string& scene);
// Null, with an error line, when no scene has that name.
std::shared_ptr<core::AsyncOperation> LoadLevelAsync(const std::string& scene);
}  // namespace LevelLoadMgr

void RegisterLoadingUICtrlType();
