// The results tip card: its two fillings and what its button does.
#include "game/battle/hud/GameOverTip.h"

#include <initializer_list>
#include <string>
#include <string_view>

#include "game/data/PlayerInfoSystem.h"
#include "game/frame/GameEvent.h"
#include "game/frame/TextFormat.h"
#include "game/menus/MainMenuUICtrl.h"
#include "game/services/FlowAnalytics.h"
#include "platform/core/GameObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace {

// A part the template leaves unset is skipped, so a card without a tank or a tip line still fills
// its other parts.
void SetActive(core::Component* c, bool on) {
    if (c) c->gameObject()->SetActive(on);
}

// The string is taken by value and moved on, so callers can pass a temporary without a further
// copy here.
void SetText(ui::Text* text, std::string value) {
    if (text) text->SetText(std::move(value));
}

// The text of `id` with {0}, {1}, ... replaced in order by `args`.
std::string Format(std::string_view id, std::initializer_list<std::string_view> args) {
    return textformat::Fill(MainMenuUICtrl::getContentTxt(id), args);
}

}  // namespace

// Sets each part that Show3 also sets, the hidden ones included, so either filling can follow the
// other on the same card.
void GameOverTip::Show2() {
    SetActive(tipTxt.Get(), true);
    SetActive(tipTxtGoOffline.Get(), false);
    if (ui::Image* head = headImg.Get()) head->SetSprite(PlayerInfoSystem::MyHeadSp.Value());
    if (ui::Image* tank = tankImg.Get()) {
        SetActive(tank, true);
        tank->SetSprite(std::string("UI/Resources/TankICON/") + kTankIcon);
    }
    constexpr std::string_view red = "<color=#FF0000FF>", end = "</color>";
    // Text 244 takes two red spans: {0} and {2} open the colour, {1} and {3} close it.
    SetText(tipTxt.Get(), Format("244", {red, end, red, end}));
    SetText(gobtTxt.Get(), MainMenuUICtrl::getContentTxt("243"));
    if (ui::Button* button = goBt.Get()) {
        // Listeners pile up on the button, so the old one goes first; otherwise a press after two
        // fillings would run OnButton twice, perhaps with different answers.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { OnButton(false); });
    }
}

void GameOverTip::Show3() {
    SetActive(tipTxt.Get(), false);
    SetActive(tipTxtGoOffline.Get(), true);
    if (ui::Image* head = headImg.Get()) head->SetSprite(PlayerInfoSystem::MyHeadSp.Value());
    SetActive(tankImg.Get(), false);
    SetText(tipTxtGoOffline.Get(), MainMenuUICtrl::getContentTxt("245"));
    SetText(gobtTxt.Get(), MainMenuUICtrl::getContentTxt("250"));
    if (ui::Button* button = goBt.Get()) {
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([this] { OnButton(true); });
    }
}

void GameOverTip::OnButton(bool goOffline) {
    // The card closes for both answers and before the event is raised, so it is already off when
    // the listeners of evtGameOver run.
    gameObject()->SetActive(false);
    if (!goOffline) return;
    FlowAnalytics::Record("m");
    // The runner clears the match and loads the offline scene itself; loading it here as well
    // would load it twice.
    GameEvent::evtGameOver.Raise(GameOverOperationType::gotoOffline);
}

void RegisterGameOverTipType() {
    core::RegisterType<GameOverTip>("GameOverTip")
        .Field("headImg", &GameOverTip::headImg)
        .Field("tankImg", &GameOverTip::tankImg)
        .Field("tipTxt", &GameOverTip::tipTxt)
        .Field("tipTxtGoOffline", &GameOverTip::tipTxtGoOffline)
        .Field("goBt", &GameOverTip::goBt)
        .Field("gobtTxt", &GameOverTip::gobtTxt)
        .Field("rewardLevelObj", &GameOverTip::rewardLevelObj);
}
