// BattleFPXCtrl: the top-rank overlay "BattleNo1", shown for a few seconds and then gone.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace ui {
class Canvas;
class CanvasGroup;
class Image;
class Text;
}  // namespace ui

// Drawn in front of the main camera; removes its own object `holdOnTime` seconds after its first
// frame. `init` shows it for a top rank of the mode (1 in the wilderness brawl, 1 to 3 in the
// timed battlefield, with that rank's medal) and hides it for any other rank there; in the other
// modes it leaves the overlay as it is.
class BattleFPXCtrl : public core::Behaviour {
public:
    static constexpr const char* kResource = "BattleNo1";

    static constexpr float kPlaneDistance = 3;  ///< world units in front of the camera

    core::Ref<ui::Canvas> canvas;
    float holdOnTime = 3;  ///< seconds; the result screen waits as long before it goes on
    core::Ref<ui::CanvasGroup> canvasGroup;
    core::Ref<ui::Image> image;
    core::Ref<ui::Text> rankText;
    core::Ref<ui::Text> title;        ///< not used by code
    std::string rank1, rank2, rank3;  ///< sprites of the three ranks

    // Creates the overlay; null when its template cannot be had (reported).
    static BattleFPXCtrl* show();
    void init(int rank);

    void OnCreate() override;
    void OnStart() override;

private:
    core::Routine HoldThenGo();
};

void RegisterBattleFPXCtrlType();
