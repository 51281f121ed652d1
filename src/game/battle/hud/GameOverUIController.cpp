// The result screen: the entry from the battle, the figures and texts, replay and home.
#include "game/battle/hud/GameOverUIController.h"

#include "game/battle/hud/GameCanvasGroupCtrl.h"
#include "game/battle/systems/TestCtrl.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/TankFreeManager.h"
#include "game/frame/AndroidBack.h"
#include "game/frame/GameEvent.h"
#include "game/menus/MainMenuUICtrl.h"
#include "game/services/IAP_Ad.h"
#include "game/services/TeaAnalystic.h"
#include "game/services/VibratorCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/core/TypeRegistry.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace {

using Mode = GlobalPersistanceData::GameMode;

void SetText(const core::Ref<ui::Text>& text, std::string value) {
    if (ui::Text* t = text.Get()) t->SetText(std::move(value));
}

std::string ReplaceAll(std::string text, std::string_view what, std::string_view with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

}  // namespace

// ---------------------------------------------------------------- entry and exit

void GameOverUIController::ShowGameOverUI(int _killCount, int level, int task, int goldCount,
                                          const std::string& killByWho, int rank) {
    if (!instance) {
        auto asset = core::Resources::Load<core::TemplateAsset>(kResource);
        if (!asset) {
            core::ErrorChannel::Report(
                core::Str("GameOverUIController: no result screen template \"", kResource, "\""));
            return;
        }
        core::Instantiate(*asset);  // its creation hook registers it
        if (!instance) {
            core::ErrorChannel::Report(
                core::Str("GameOverUIController: the template \"", kResource, "\" holds no GameOverUIController"));
            return;
        }
    }
    GameOverUIController& screen = *instance.Get();
    screen.inGameOver = true;
    screen.goldCount = goldCount;
    screen.level = level;
    screen.task = task;
    screen.killByWho = killByWho;
    killCount = _killCount;
    if (screen.istrue) return;
    VibratorCtrl::instance().playVibrator();
    screen.istrue = true;
    screen.show();
    TankFreeManager& trials = TankFreeManager::Instance();
    if (trials.isFreePlay && trials.IsFreePlayFinish()) trials.isFreePlay = false;
    screen.setMessage(_killCount, level, task, goldCount, killByWho, rank);
    IAP_Ad::OnMatchEnd();  // an interstitial at every match end but the installation's first
    TeaAnalystic::Analystic("gt_ad_show", {{"lev", TeaAnalystic::PlayerLevel()},
                                           {"ad_type", std::string(TeaAnalystic::kAdInterstitial)},
                                           {"ad_position", "结算界面"},
                                           {"ad_reason", TeaAnalystic::ModeLabel()}});
    // The clock has run out: the computer tanks stand while the result shows.
    if (GlobalPersistanceData::CurrentGameMode == Mode::HighLevel) TestCtrl::SwitchBoth(false);
}

void GameOverUIController::HideGameOverUI() {
    GameOverUIController* screen = instance.Get();
    if (!screen || !screen->istrue) return;
    screen->inGameOver = false;
    screen->istrue = false;
    screen->hide();
}

void GameOverUIController::show() {
    if (ui::CanvasGroup* group = canvasGroup.Get()) {
        group->SetAlpha(1.0f);
        group->interactable = true;
        group->blocksRaycasts = true;
    }
}

void GameOverUIController::hide() {
    if (ui::CanvasGroup* group = canvasGroup.Get()) {
        group->SetAlpha(0.0f);
        group->interactable = false;
        group->blocksRaycasts = false;
    }
}

// ---------------------------------------------------------------- figures and texts

void GameOverUIController::setMessage(int kills, int level, int /*task*/, int goldCount, const std::string& killByWho,
                                      int rank) {
    _killCount = kills;
    _rank = rank;
    _goldCount = goldCount;
    SetText(killCountText, std::to_string(kills));
    SetText(rankText, std::to_string(rank));
    SetText(levelText, ReplaceAll(MainMenuUICtrl::getContentTxt("175"), "{0}", std::to_string(level)));
    SetText(goldCountText, std::to_string(goldCount));
    if (ui::Image* badge = rankImg.Get()) badge->SetSprite(RankSprite(rank));
    SetText(killTip, KillTip(killByWho, rank));
    setNameText();
    // The back key on the result goes home.
    AndroidBack* back = AndroidBack::instance.Get();
    if (back && canvasGroup)
        back->PushBackStack(canvasGroup.Get(), [screen = core::Ref<GameOverUIController>(this)] {
            if (GameOverUIController* s = screen.Get()) s->OnBackToMainUi();
        });
}

void GameOverUIController::setNameText() {
    SetText(rankNameText, MainMenuUICtrl::getContentTxt("116"));
    SetText(killNameText, MainMenuUICtrl::getContentTxt("117"));
    SetText(goldNameCountText, MainMenuUICtrl::getContentTxt("51"));
    SetText(replayNameText, MainMenuUICtrl::getContentTxt("65"));
    if (!MainMenuUICtrl::isThirdModle) {
        SetText(titleText, MainMenuUICtrl::getContentTxt("123"));
    } else if (_rank == 1) {
        SetText(titleText, MainMenuUICtrl::getContentTxt("310"));
    } else {
        SetText(titleText, MainMenuUICtrl::getContentTxt("311") + std::to_string(_rank));
    }
}

const char* GameOverUIController::RankSprite(int rank) {
    if (rank == 1) return "UI/第一";
    if (rank == 2) return "UI/第二";
    return "UI/第三";
}

std::string GameOverUIController::KillTip(const std::string& killByWho, int rank) {
    const bool byClock = killByWho.empty() || killByWho == "GameOver";
    const bool lastStanding = GlobalPersistanceData::CurrentGameMode == Mode::MidLevel && rank == 1;
    if (byClock || lastStanding) return {};
    return ReplaceAll(MainMenuUICtrl::getContentTxt("61"), "XXX",
                      core::Str("<color=#FF0000FF> ", killByWho, " </color>"));
}

// ---------------------------------------------------------------- buttons

void GameOverUIController::RePlayGame() {
    ++reGameCount;
    if (ui::Button* button = replayBtn.Get()) button->SetInteractable(false);
    TestCtrl::SwitchBoth(true);
    GameEvent::evtGameOver.Raise(GameOverOperationType::restart);
    HideGameOverUI();
    if (GameCanvasGroupCtrl* hud = GameCanvasGroupCtrl::instance.Get()) hud->Show();
    if (ui::Button* button = replayBtn.Get()) button->SetInteractable(true);
}

void GameOverUIController::OnBackToMainUi() {
    if (ui::Button* button = backtoMainUIBtn.Get()) button->SetInteractable(false);
    if (ui::CanvasGroup* group = canvasGroup.Get()) group->interactable = false;
    GameEvent::evtGameOver.Raise(GameOverOperationType::gotoMainUI);
    const int seconds = static_cast<int>(core::Time::realtimeSinceStartup() - startTime);
    TeaAnalystic::Analystic("gt_end_play", {{"lev", TeaAnalystic::PlayerLevel()},
                                            {"ectype_type", TeaAnalystic::ModeLabel()},
                                            {"ectype_id", "0"},
                                            {"score", std::to_string(level)},
                                            {"duration", std::to_string(seconds)},
                                            {"kill_num", std::to_string(killCount)},
                                            {"passed", "no"},
                                            {"count", std::to_string(reGameCount)}});
}

// ---------------------------------------------------------------- life

void GameOverUIController::OnCreate() {
    instance = this;
    startTime = core::Time::realtimeSinceStartup();
    // Buttons work from the moment the screen exists: the entry shows it in the same frame.
    if (ui::Button* button = replayBtn.Get()) replayListener_ = button->onClick.AddListener([this] { RePlayGame(); });
    if (ui::Button* button = backtoMainUIBtn.Get())
        homeListener_ = button->onClick.AddListener([this] { OnBackToMainUi(); });
    hide();
}

void GameOverUIController::OnDestroy() {
    if (ui::Button* button = replayBtn.Get()) button->onClick.RemoveListener(replayListener_);
    if (ui::Button* button = backtoMainUIBtn.Get()) button->onClick.RemoveListener(homeListener_);
    if (instance == this) instance.Reset();
}

void RegisterGameOverUIControllerType() {
    static bool done = false;
    if (done) return;
    done = true;
    core::RegisterType<GameOverUIController>("GameOverUIController")
        .Field("canvasGroup", &GameOverUIController::canvasGroup)
        .Field("titleText", &GameOverUIController::titleText)
        .Field("killCountText", &GameOverUIController::killCountText)
        .Field("rankText", &GameOverUIController::rankText)
        .Field("levelText", &GameOverUIController::levelText)
        .Field("goldCountText", &GameOverUIController::goldCountText)
        .Field("killNameText", &GameOverUIController::killNameText)
        .Field("rankNameText", &GameOverUIController::rankNameText)
        .Field("goldNameCountText", &GameOverUIController::goldNameCountText)
        .Field("replayNameText", &GameOverUIController::replayNameText)
        .Field("killTip", &GameOverUIController::killTip)
        .Field("rankImg", &GameOverUIController::rankImg)
        .Field("replayBtn", &GameOverUIController::replayBtn)
        .Field("backtoMainUIBtn", &GameOverUIController::backtoMainUIBtn);
}
