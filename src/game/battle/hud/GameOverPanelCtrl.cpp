// The small result panel: the chart's figures for the player, and its two buttons.
#include "game/battle/hud/GameOverPanelCtrl.h"

#include <memory>
#include <string>

#include "game/battle/hud/ChartCtrl.h"
#include "game/frame/GameEvent.h"
#include "game/services/IAP_Ad.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

void GameOverPanelCtrl::OnCreate() {
    instance = this;
    // A "play again" that did nothing and a doubling that paid nothing would lie to the player:
    // the restart replays, and the doubling is a video paying the chart's coins once more.
    if (ui::Button* b = RestartButton.Get())
        restartListener_ = b->onClick.AddListener([] { GameEvent::evtGameOver.Raise(GameOverOperationType::restart); });
    if (ui::Button* b = x2Button.Get())
        x2Listener_ = b->onClick.AddListener([this] {
            ui::Button* self = x2Button.Get();
            if (!self || !self->IsInteractable()) return;
            self->SetInteractable(false);
            IAP_Ad::ShowAD(std::make_unique<IAP_Ad::AdCallbackDoubleCoin>(coinCount, nullptr));
        });
    if (core::GameObject* badge = mvp.Get()) badge->SetActive(ChartCtrl::MyRanking == 1);
    coinCount = ChartCtrl::MyCoinCount;
    killCount = ChartCtrl::MyKillCount;
    if (ui::Text* t = CoinCount.Get()) t->SetText(std::to_string(coinCount));
    if (ui::Text* t = X2CoinCount.Get()) t->SetText("+" + std::to_string(2 * coinCount));
    if (ui::Text* t = KillCount.Get()) t->SetText(std::to_string(killCount));
}

void GameOverPanelCtrl::OnDestroy() {
    if (ui::Button* b = RestartButton.Get()) b->onClick.RemoveListener(restartListener_);
    if (ui::Button* b = x2Button.Get()) b->onClick.RemoveListener(x2Listener_);
    if (instance == this) instance.Reset();
}

void RegisterGameOverPanelCtrlType() {
    static bool done = false;
    if (done) return;
    done = true;
    core::RegisterType<GameOverPanelCtrl>("GameOverPanelCtrl")
        .Field("mvp", &GameOverPanelCtrl::mvp)
        .Field("x2Button", &GameOverPanelCtrl::x2Button)
        .Field("RestartButton", &GameOverPanelCtrl::RestartButton)
        .Field("KillCount", &GameOverPanelCtrl::KillCount)
        .Field("CoinCount", &GameOverPanelCtrl::CoinCount)
        .Field("X2CoinCount", &GameOverPanelCtrl::X2CoinCount);
}
