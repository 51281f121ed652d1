// TokenNotEnoghUICtrl: the prompt "UIPrefab/钱不够弹窗" that says which currency is
// short and offers a rewarded video for coins or gems, on a cooldown of its own.
#pragma once

#include <optional>
#include <string>

#include "game/frame/PanelMgr.h"
#include "game/menus/CostType.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/save/DateTime.h"

class TextView;
namespace ui {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace ui

class TokenNotEnoghUICtrl : public PanelBase {
public:
    static constexpr const char* kResource = "UIPrefab/钱不够弹窗";
    static constexpr int kCoolDown = 60;      ///< seconds between paid-out videos
    static constexpr int kCoinReward = 1000;  ///< coins of the coin video
    static constexpr int kGemReward = 25;     ///< gems of the gem video
    static constexpr int kPlacement = 1;      ///< asked for availability
    static constexpr int kVideoId = 2;        ///< the placement number the analytics record

    // What the prompt shows for a short currency; nothing for the other cost types.
    struct Look {
        int textId;
        const char* amount;
        const char* icon;  ///< resource path
        float box;         ///< side of the square the icon is fitted into
    };
    [[nodiscard]] static std::optional<Look> LookFor(CostType type);
    // Seconds of cooldown left after a payout at `last`, seen at `now`; 0 when over.
    // A payout in the future (the clock was set back) holds nothing.
    [[nodiscard]] static int CoolDownLeft(save::DateTime last, save::DateTime now);

    void OnStart() override;  ///< binds the backdrop and the close button
    // The short currency is the first argument; `Coin` without one.
    void OnActive() override;
    void Hide() override;

    void TokenNotEnoughShowWindow(CostType ct);
    void CheckTimming();
    void WatchCoinVideo();
    void WatchGemVideo();
    void OnWatchAdSuccess();

    core::Ref<ui::CanvasGroup> CanvasGrp;
    core::Ref<ui::Button> BGBTN, CloseBTN, watchAdBt;
    core::Ref<TextView> TokenNotEnoghText;
    core::Ref<ui::Text> countTXT;
    core::Ref<ui::Image> rewardImg;
    core::Ref<ui::Text> timmingTxt;

    bool isTimming = false;
    save::DateTime lastWatchTime{};  ///< saved under "lastWatchTime_TokenNotEnoghUICtrl"
    float dis = 0;                   ///< seconds of cooldown left
    core::WaitSeconds waitFor{1.0f};
    CostType shown = CostType::none;  ///< the currency of the latest opening

private:
    core::Routine Timming();
    core::RoutineHandle timming_;
};
