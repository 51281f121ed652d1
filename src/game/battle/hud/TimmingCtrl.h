// Timing: the 3-2-1-GO countdown at the start of a match, the behaviour of the template "Timming"
// that the runner makes on every countdown start.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace core {
class GameObject;
}
namespace ui {
class CanvasGroup;
class Image;
}  // namespace ui

// On the image child of the countdown's root: the image shows the digits as sprites, its child
// "GO" shows text 122. The computer tanks are held from one frame after the first frame until
// GO has shown for a second, 4.5 s in all; the root goes 4 s after that.
class Timing : public core::Behaviour {
public:
    static constexpr float kFirstWait = 0.5f;  ///< from holding the tanks to "3"
    static constexpr float kStep = 1.0f;       ///< each of "3", "2", "1" and "GO"
    static constexpr float kRootLinger = 4.0f;
    static constexpr float kPopStep = 0.15f;

    core::Ref<ui::Image> timmingImg;     ///< this object's image; its own when not set
    core::Ref<core::GameObject> goObj;   ///< the child "GO"
    core::Ref<ui::CanvasGroup> raycast;  ///< the countdown canvas's touch catching
    std::string path = "UI/timing/";

    void OnStart() override;
    core::Routine Countdown();
    // "3", "2", "1" as sprites under `path`, "GO" as the text object; a small pop each time.
    core::Routine ChangeImg(std::string imgName);

    [[nodiscard]] const std::string& shown() const { return shown_; }

private:
    std::string shown_;  ///< the step on display, empty before "3" and after the end
};

void RegisterTimmingTypes();
