// BattleFPXCtrl: the top-rank overlay "BattleNo1", shown for a few seconds and then gone.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace ui

// Removes its own object `holdOnTime` seconds after its first frame. `init` shows it for a top
// rank of the mode (1 in the wilderness brawl, 1 to 3 in the timed battlefield) and hides it for
// any other rank there; in the other modes it leaves the overlay as it is.
class BattleFPXCtrl : public core::Behaviour {
public:
    static constexpr const char* kResource = "BattleNo1";

    float holdOnTime = 3;
    core::Ref<ui::CanvasGroup> canvasGroup;
    core::Ref<ui::Image> image;
    core::Ref<ui::Text> rankText;
    std::string rank1, rank2, rank3;  ///< sprites of the three ranks

    // Creates the overlay; null when its template cannot be had (reported).
    static BattleFPXCtrl* show();
    void init(int rank);

    void OnStart() override;

private:
    core::Routine HoldThenGo();
};

void RegisterBattleFPXCtrlType();
