// BuyTankPanel: the tower-defence scene's offer of a tank the player does not own, for
// gems from the price table or as a trial by video.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

namespace ui {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace ui

class BuyTankPanel : public core::Behaviour {
public:
    static constexpr int kDefaultPrice = 300;  ///< gems, for a tank without a price row
    static constexpr int kTrialPlacement = 18;

    // The tank's gem price: its price row's, or the default when the row is missing or
    // its price unreadable.
    [[nodiscard]] static int PriceOf(int tankId);

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void Show(int tankId);
    void Hide();
    void OnBuyBtnClick();
    void OnTryBtnClick();
    void OnBuyTankPiece();
    void OnTryTankPiece();  ///< the trial video was watched

    core::Ref<ui::Button> bgBtn;  ///< the backdrop; closes the panel
    core::Ref<ui::Button> buyBtn;
    core::Ref<ui::Text> buyTxt;  ///< the gem price
    core::Ref<ui::Button> tryBtn;
    core::Ref<ui::Text> tryTxt;
    core::Ref<ui::Text> des;
    core::Ref<ui::CanvasGroup> canvasGroup;
    core::Ref<ui::Image> tankImg;  ///< "content/tankImg": the tank on offer, when the layout has it

    bool isShow = false;
    int selectTankId = -1;  ///< the tank on offer; -1 for none
    int costValue = kDefaultPrice;
};
