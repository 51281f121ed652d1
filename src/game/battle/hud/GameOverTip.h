// GameOverTip: the small card on the results that suggests the garage (or the offline scene).
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace ui {
class Button;
class Image;
class Text;
}  // namespace ui

// Filled by one of its variants and switched on by the result screen; its button acts and the
// card goes away.
class GameOverTip : public core::Behaviour {
public:
    static constexpr const char* kTankIcon = "2005";  ///< the tank the garage card pictures

    // The level-2 card: the player's head, a tank, the garage suggestion; the button closes it.
    void Show2();
    // The offline card: the offline earnings suggestion; the button leaves for the offline scene.
    void Show3();

    // Set in the template.
    core::Ref<ui::Image> headImg, tankImg;
    core::Ref<ui::Text> tipTxt, tipTxtGoOffline, gobtTxt;
    core::Ref<ui::Button> goBt;
    core::Ref<core::GameObject> rewardLevelObj;  ///< not used by code

private:
    void OnButton(bool goOffline);
};

void RegisterGameOverTipType();
