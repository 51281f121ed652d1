// The persistent tip box: text ids queued and shown one after another, each for
// 2 s and then faded out.
#pragma once

#include <deque>
#include <string>
#include <string_view>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace ui {
class CanvasGroup;
class Text;
}  // namespace ui

class TipsCtrl : public core::Behaviour {
public:
    // The box, made from the template "Tips" on first use and kept across scene loads.
    // Never null: without the template a bare box (showing nothing) stands in its place.
    static TipsCtrl* instance();

    // Queues `contentID`; shown at once when nothing is on screen.
    void setTips(const std::string& contentID);
    // Shows `contentID` at full opacity and starts its fade-out countdown.
    void fadeIn(const std::string& contentID);
    // The text of `contentID` in the player's language (all fifteen columns); empty for
    // no language or an id without a row.
    [[nodiscard]] static std::string getContentTxt(std::string_view contentID);
    // 2 s, then the fade over `fadeOutTime` in steps of two frames, then the next tip.
    core::Routine fadeOut();

    void OnDestroy() override;

    static inline core::Ref<TipsCtrl> _instance;
    core::Ref<ui::CanvasGroup> _CanvasGroup;  ///< set in the template
    core::Ref<ui::Text> tipsText;             ///< set in the template
    float fadeOutTime = 1.0f;                 ///< seconds
    std::deque<std::string> list;             ///< queued ids; the first is on screen
    float _time = 0;                          ///< seconds of fade left

    static constexpr float kShowSeconds = 2.0f;
    static constexpr const char* kTemplate = "Tips";
};
