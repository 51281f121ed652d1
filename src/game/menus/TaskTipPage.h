// The task tip: a small pop-up page shown for two seconds wherever the player
// is when a daily task reaches a new stage, with the task kind's text and picture.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "game/frame/TTUIPage.h"
#include "platform/core/Object.h"

namespace ui {
class Text;
class Image;
}  // namespace ui

class TaskTipPage : public TTUIPage {
public:
    static constexpr float kShowSeconds = 2.0f;  ///< game seconds until the page closes itself

    // A pop-up that never enters the back stack, made from the template "taskTipPanel".
    TaskTipPage();

    // Takes the widgets from the children "tipTxt" and "tipImg".
    void Awake(core::GameObject* go) override;
    // After the framework's activation: the text and picture of the data's "id",
    // then a close after kShowSeconds (every show schedules one more close).
    void Active() override;

    core::Ref<ui::Text> tipText;
    core::Ref<ui::Image> tipImg;

    // ---- the task kinds, shared with the task panel
    // The text id of a kind; kind 2 names today's target model ("tank1" to
    // "tank7"), and nothing means "leave the text as it was".
    [[nodiscard]] static std::optional<int> KindTextId(int kind, std::string_view tankModle);
    // The picture's resource path of a kind 0 to 7; nothing for any other kind.
    [[nodiscard]] static std::optional<std::string> KindPicture(int kind);
};
