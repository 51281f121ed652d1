// The end-of-match screen: entry and guard, the per-mode timeline, the revive offer, the chest,
// the results with the match reward, the level-up panel, the trial offer and the buttons.
#include "game/battle/hud/GameOverUIController.h"

#include <algorithm>

#include "game/battle/hud/BattleFPXCtrl.h"
#include "game/battle/hud/ChartCtrl.h"
#include "game/battle/hud/FreeUpPanel.h"
#include "game/battle/hud/GameCanvasGroupCtrl.h"
#include "game/battle/hud/GameOverReward.h"
#include "game/battle/hud/GameOverTip.h"
#include "game/battle/hud/GetTip.h"
#include "game/battle/systems/GameCtrl.h"
#include "game/battle/systems/TestCtrl.h"
#include "game/battle/views/BattleMonoCtrl.h"
#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/data/PlayerBufferCtrl.h"
#include "game/data/PlayerInfoSystem.h"
#include "game/data/ProfileStore.h"
#include "game/data/RewardManager.h"
#include "game/data/SaveKeys.h"
#include "game/data/TankFreeManager.h"
#include "game/data/TaskMgr.h"
#include "game/frame/AndroidBack.h"
#include "game/frame/AudioController.h"
#include "game/frame/GameEvent.h"
#include "game/frame/PathManager.h"
#include "game/frame/QvTools.h"
#include "game/frame/TextFormat.h"
#include "game/menus/MainMenuUICtrl.h"
#include "game/services/AdMgr.h"
#include "game/services/AnalyzeLogic.h"
#include "game/services/FlowAnalytics.h"
#include "game/services/GA_Ctrl.h"
#include "game/services/GameAnalysticCtrl.h"
#include "game/services/IAP_Ad.h"
#include "game/services/TeaAnalystic.h"
#include "game/services/VibratorCtrl.h"
#include "platform/core/Engine.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/Drawable.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "platform/ui/Widgets.h"

// The tip line, the tip card and the power-up offer are their own screens' classes.

namespace {

using Mode = GlobalPersistanceData::GameMode;
using Step = GameOverUIController::Step;

Mode CurrentMode() {
    return GlobalPersistanceData::CurrentGameMode;
}

float Volume() {
    return GlobalPersistanceData::Instance().SFXVolume();
}

std::string Txt(std::string_view id) {
    return MainMenuUICtrl::getContentTxt(id);
}

void SetText(const core::Ref<ui::Text>& text, std::string value) {
    if (ui::Text* t = text.Get()) t->SetText(std::move(value));
}

// The search goes on behind the inserted text, so a replacement that itself holds `what` is not
// replaced again: a killer named "XXX" goes in once and the loop ends. `what` must not be empty,
// since an empty string is found at every position.
std::string ReplaceAll(std::string text, std::string_view what, std::string_view with) {
    for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
        text.replace(at, what.size(), with);
    return text;
}

std::string Format(std::string_view text, std::string_view value) {
    return textformat::Fill(text, {value});
}

void SetActive(const core::Ref<core::GameObject>& object, bool on) {
    if (core::GameObject* o = object.Get()) o->SetActive(on);
}

// For references to a component: it switches the whole object that carries the component, not the
// component alone.
template <typename T>
void SetActiveOf(const core::Ref<T>& part, bool on) {
    if (T* p = part.Get()) p->gameObject()->SetActive(on);
}

void Enable(const core::Ref<ui::Button>& button) {
    if (ui::Button* b = button.Get()) b->SetInteractable(true);
}

// Every text at or under `root`.
void SetTextsUnder(core::GameObject* root, const std::string& value) {
    if (!root) return;
    for (ui::Text* t : root->GetComponentsInChildren<ui::Text>(true)) t->SetText(value);
}

void Record(const char* step) {
    FlowAnalytics::Record(step);
}

void AdShow(std::string_view type, std::string_view position) {
    TeaAnalystic::Analystic("gt_ad_show", {{"lev", TeaAnalystic::PlayerLevel()},
                                           {"ad_type", std::string(type)},
                                           {"ad_position", std::string(position)},
                                           {"ad_reason", TeaAnalystic::ModeLabel()}});
}

ChartCtrl* Chart() {
    return core::FindObjectOfType<ChartCtrl>();
}

void FadeGroup(ui::CanvasGroup* group, float to, float seconds) {
    if (!group) return;
    // An earlier fade on the same group is dropped first, so two tweens do not pull its alpha in
    // different directions.
    tween::Kill(group);
    tween::Fade(group, to, seconds);
}

}  // namespace

// ---------------------------------------------------------------- entry and exit

GameOverUIController* GameOverUIController::Build() {
    // Later calls return the live screen, so there is one at a time. The template is loaded when
    // none exists yet or the last one was destroyed.
    if (GameOverUIController* screen = instance.Get()) return screen;
    auto asset = core::Resources::Load<core::TemplateAsset>(kResource);
    if (!asset) {
        core::ErrorChannel::Report(core::Str("GameOverUIController: no result screen template \"", kResource, "\""));
        return nullptr;
    }
    core::Instantiate(*asset);  // its creation hook registers it and hides it
    // OnCreate sets `instance` while the template is being instantiated, so an empty reference
    // here means that the hook did not run on such a component. The caller then gets null, and
    // ShowGameOverUI gives up quietly.
    if (!instance) {
        core::ErrorChannel::Report(
            core::Str("GameOverUIController: the template \"", kResource, "\" holds no GameOverUIController"));
        return nullptr;
    }
    return instance.Get();
}

// Entry to the screen. The figures are stored on every call, but what follows the `istrue` check
// runs once per entry: a second call while the screen is up refreshes the fields without
// restarting the timeline or resetting the reward guard.
void GameOverUIController::ShowGameOverUI(int _killCount, int level, int task, int goldCount,
                                          const std::string& killByWho, int rank) {
    if (!Build()) return;
    GameOverUIController& screen = *instance.Get();
    // The clock restarts on the first entry and is left alone afterwards, so the duration
    // OnBackToMainUi reports spans the replays in between.
    if (!screen.entered_) {
        screen.entered_ = true;
        screen.startTime = core::Time::realtimeSinceStartup();
    }
    screen.inGameOver = true;
    screen.goldCount = goldCount;
    screen.level = level;
    screen.task = task;
    screen.killByWho = killByWho;
    killCount = _killCount;
    if (screen.istrue) return;
    VibratorCtrl::instance().playVibrator();
    screen.istrue = true;
    // Opens the payout guard for this entry. _gameOverShow sets it again before it pays, so
    // without this reset a replayed match would end without results or reward.
    screen.resultsDone_ = false;
    screen.replayPending_ = false;
    screen.boxId = 0;
    screen.coinCount = screen.gemCount = 0;
    screen.show();
    TankFreeManager& trials = TankFreeManager::Instance();
    // A trial that has run out is ended before the screen is filled.
    if (trials.isFreePlay && trials.IsFreePlayFinish()) trials.isFreePlay = false;
    screen.setMessage(_killCount, level, task, goldCount, killByWho, rank);
    // HideGameOverUI switches the crown back on, so the two calls must stay paired.
    if (ChartCtrl* chart = Chart()) chart->SetIsShowCrown(false);
}

// Closes the screen from any step. The `istrue` check makes a repeated call harmless, which
// matters because the replay, the revive video and others may each ask for it.
void GameOverUIController::HideGameOverUI() {
    GameOverUIController* screen = instance.Get();
    if (!screen || !screen->istrue) return;
    screen->inGameOver = false;
    screen->istrue = false;
    // Late callbacks test `step_` or `istrue`, so clearing both here turns an answer that arrives
    // after closing into a no-op. A chest video finishing now, for example, finds Hidden instead
    // of Chest and pays nothing.
    screen->step_ = Step::Hidden;
    screen->StopAllRoutines();  // a closed screen runs none of its waits on
    screen->CancelInvoke();
    screen->hide();
    screen->gameOverHide();
    SetActive(screen->top, false);
    SetActiveOf(screen->thirdTipText, false);
    SetActive(screen->gameoverRankAni, false);
    SetActive(screen->reviveRankAni, false);
    SetActive(screen->upgradeObj, false);
    if (ChartCtrl* chart = Chart()) chart->SetIsShowCrown(true);
}

void GameOverUIController::show() {
    if (ui::CanvasGroup* group = canvasGroup.Get()) group->SetShown(true);
}

// Switches off input as well as alpha: a group that is merely transparent could still swallow taps
// meant for the match.
void GameOverUIController::hide() {
    reviveHide();
    if (ui::CanvasGroup* group = canvasGroup.Get()) {
        group->interactable = false;
        group->blocksRaycasts = false;
        group->SetAlpha(0.0f);  // nothing of a closed screen stays on top of the match
    }
}

// Reached through the hook that OnCreate gives to IAP_Ad. It resumes at the tip and rank steps
// with the figures of the last entry, and it leaves `resultsDone_` alone, so an entry that has
// already paid does not pay again.
void GameOverUIController::gameOverShow(bool isCloseRevive) {
    istrue = true;
    inGameOver = true;
    show();
    StartRoutine(showBox(isCloseRevive));
}

// Input stops at once while the picture fades for a second. A panel that is already invisible gets
// no tween, which is the case when reviveShow calls this on a fresh entry.
void GameOverUIController::gameOverHide() {
    if (ui::CanvasGroup* group = gameOverCanvasGroup.Get()) {
        tween::Kill(group);
        if (group->alpha > 0) tween::Fade(group, 0.0f, 1.0f);
        group->interactable = false;
        group->blocksRaycasts = false;
    }
    SetActive(guangPtclObj, false);
}

// ---------------------------------------------------------------- figures and the dispatch

void GameOverUIController::setMessage(int kills, int level, int task, int goldCount, const std::string& killByWho,
                                      int rank) {
    // Counts entries, not calls: setMessage runs behind the `istrue` guard of ShowGameOverUI.
    ++AdMgr::interCout;
    SetText(killCountText, std::to_string(kills));
    SetText(rankText, std::to_string(rank));
    // Snapshot for this entry. The payout, the experience and the rank displays read these
    // underscored copies, while the plain fields can still change if ShowGameOverUI is called
    // again.
    _killCount = kills;
    _rank = rank;
    _goldCount = goldCount;
    if (ui::Image* badge = rankImg.Get()) badge->SetSprite(RankSprite(rank));
    const Mode mode = CurrentMode();
    // A win in MidLevel or a place from 1 to 3 in HighLevel gets the overlay first. Rank 4 in
    // HighLevel, or rank 2 in MidLevel, goes straight to initUI.
    const bool overlay = (mode == Mode::MidLevel && rank == 1) || (mode == Mode::HighLevel && rank >= 1 && rank <= 3);
    BattleFPXCtrl* fpx = nullptr;
    if (overlay) {
        if (mode == Mode::HighLevel) Record("h");
        fpx = BattleFPXCtrl::show();
        if (fpx) fpx->init(mode == Mode::MidLevel ? 1 : rank);
    } else {
        Record("e");
    }
    if (fpx) {
        step_ = Step::Overlay;
        StartRoutine(waitinitUI(fpx->holdOnTime));
    } else {
        initUI(kills, level, task);  // no overlay to wait for (a missing template is reported)
    }
    (void)killByWho;
    // Comes after the rank, the kills and `killByWho` are stored, because the kill tip and the
    // headline are built from them.
    setNameText();
}

core::Routine GameOverUIController::waitinitUI(float time) {
    co_await core::WaitSeconds{time};
    // The literal level 1 and task 0 decide nothing here: the overlay belongs to MidLevel and
    // HighLevel, and initUI compares level and task with limits for Endless alone.
    initUI(killCount, 1, 0);
}

// Two separate rules. With isThirdModle a player who did not come first gets one revive. Otherwise
// only Endless offers one, and it needs a good enough match, a revive left under `reviveCount` and
// a video ready to play. `reviveTimes` goes back to 0 when the results open.
bool GameOverUIController::OffersRevive(int kills, int level, int task) {
    if (MainMenuUICtrl::isThirdModle) return reviveTimes == 0 && (!instance || instance->_rank != 1);
    if (CurrentMode() != Mode::Endless) return false;
    // Reaching a single limit is enough. With limits of 10 kills, level 5 and 3 tasks, a match
    // with 10 kills at level 1 and no task is not below them and qualifies.
    const bool belowThresholds =
        kills < AdMgr::Bigrevivekill && level < AdMgr::Bigrevivelevel && task < AdMgr::Bigrevivetask;
    return !belowThresholds && reviveTimes < AdMgr::reviveCount && IAP_Ad::GetIsVideoADPlayable(0);
}

// Chooses the road to the results: the revive offer, the fading HighLevel notice, or showBox
// directly. The roads meet again in showBox, which leads through the chest to _gameOverShow.
void GameOverUIController::initUI(int kills, int level, int task) {
    // Forgets the chest video of the last entry; left set, it would suppress the interstitial in
    // _gameOverShow.
    isShowBoxAd = false;
    const Mode mode = CurrentMode();
    if (MainMenuUICtrl::isThirdModle || mode == Mode::Endless) {
        if (OffersRevive(kills, level, task)) {
            // The revive road shows the rank in its own display, in OnDeadHide, so showBox is told
            // to skip the second one.
            isShowRankAnied = true;
            reviveShow();
            HeartAnimPlay(true);
        } else {
            isShowRankAnied = false;
            reviveHide();
            HeartAnimPlay(false);
            StartRoutine(showBox(false));
        }
        return;
    }
    if (mode == Mode::HighLevel) {
        GameAnalysticCtrl::Instance().interId = 1;
        reviveHide();
        SetActive(rankGo, true);
        isShowRankAnied = false;
        step_ = Step::Tip;
        core::GameObject* over = nullptr;
        if (auto asset = core::Resources::Load<core::TemplateAsset>(kTimeOverResource))
            over = core::Instantiate(*asset, transform());
        ui::CanvasGroup* group = over ? over->GetComponent<ui::CanvasGroup>() : nullptr;
        // Without a canvas group there is nothing to fade and no completion to wait for, so the
        // half-made object is removed and the sequence goes on at once instead of stopping here.
        if (!group) {
            core::ErrorChannel::Report(
                core::Str("GameOverUIController: \"", kTimeOverResource, "\" has no canvas group"));
            if (over) core::Destroy(over);
            StartRoutine(showBox(false));
            return;
        }
        group->SetAlpha(0.0f);
        SetTextsUnder(over, Txt("723"));
        // Both objects are held by reference, because the screen or the notice may be gone when
        // the one-second fade ends.
        core::Ref<GameOverUIController> self(this);
        core::Ref<core::GameObject> shown(over);
        tween::Fade(group, 1.0f, 1.0f).OnComplete([self, shown] {
            // A screen closed during the fade starts nothing more, but the notice is destroyed in
            // either case.
            if (GameOverUIController* s = self.Get(); s && s->istrue) s->StartRoutine(s->showBox(false));
            if (core::GameObject* o = shown.Get()) core::Destroy(o);
        });
        return;
    }
    if (mode == Mode::MidLevel) {
        reviveHide();
        StartRoutine(showBox(false));
        SetActive(rankGo, true);
    }
}

// Looks up the fixed labels on each entry, along with the lines that depend on rank, kills and
// killer.
void GameOverUIController::setNameText() {
    SetText(expNameTxt, Txt("179"));
    SetText(rankNameText, Txt("116"));
    SetText(killNameText, Txt("117"));
    SetText(goldNameCountText, Txt("51"));
    SetText(replayNameText, Txt("65"));
    SetText(reviveNameText, Txt("62"));
    SetText(reviveTxt, Txt("62"));
    SetText(rewardsNameText, Txt("118"));
    SetText(rewardsCountText, Txt("119"));
    SetText(killTip, KillTip(killByWho, _rank));
    SetText(tiptxt, GetTip::GetOGameOverTip(_rank, _killCount));
    std::string headline = Txt("123");
    // First place has a text of its own; other places append the number, so rank 4 reads text 311
    // followed by "4".
    if (MainMenuUICtrl::isThirdModle) headline = _rank == 1 ? Txt("310") : Txt("311") + std::to_string(_rank);
    if (ui::Text* title = titleText.Get()) SetTextsUnder(title->gameObject(), headline);
    if (ui::CanvasGroup* banner = deadShowCanvaGroup.Get()) SetTextsUnder(banner->gameObject(), Txt("124"));
    // Text and id are paired by index, and the shorter list ends the loop, so lists of unequal
    // length leave the extra entries untouched.
    for (std::size_t i = 0; i < labelTexts.size() && i < labelIds.size(); ++i) SetText(labelTexts[i], Txt(labelIds[i]));
}

// Anything other than 1 or 2 gets the third badge, so rank 7 and an unset rank of 0 look like rank
// 3.
const std::string& GameOverUIController::RankSprite(int rank) {
    if (rank == 1) return PathManager::firstRank;
    if (rank == 2) return PathManager::secondRank;
    return PathManager::thirdRank;
}

std::string GameOverUIController::KillTip(const std::string& killByWho, int rank) {
    // The name comes from the kill itself in every mode; a won match or the clock names nobody.
    const bool byClock = killByWho.empty() || killByWho == "GameOver";
    const bool won = rank == 1 && CurrentMode() == Mode::MidLevel;
    // An empty result still reaches the label and blanks it, so a killer from the previous match
    // does not linger.
    if (byClock || won) return {};
    return ReplaceAll(Txt("61"), "XXX", core::Str("<color=#FF0000FF> ", killByWho, " </color>"));
}

// ---------------------------------------------------------------- the chest sequence

core::Routine GameOverUIController::showBox(bool isCloseRevived) {
    step_ = Step::Tip;
    co_await core::NextFrame{};
    const Mode mode = CurrentMode();
    const bool third = MainMenuUICtrl::isThirdModle;
    const int box = GameOverReward::BoxFor(_rank);
    // HighLevel has had its own notice, so it skips the headline. Elsewhere the winner always sees
    // it, and others see it unless they have just closed the revive offer: rank 5 in Endless gets
    // it after a plain defeat but not after declining.
    const bool tip = _rank == 1 ? mode != Mode::HighLevel : !(isCloseRevived || mode == Mode::HighLevel);
    if (tip) {
        core::Logger::Info(core::Str("showRankAni:", isCloseRevived ? "True" : "False"));
        if (ui::Text* headline = thirdTipText.Get()) {
            headline->gameObject()->SetActive(true);
            SetTextsUnder(headline->gameObject(), Txt(_rank == 1 && third ? "310" : "123"));
        }
        co_await core::WaitSeconds{2.0f};
        SetActiveOf(thirdTipText, false);
    }
    // Skipped when the revive offer has already shown the rank in this entry.
    if (!isShowRankAnied) {
        step_ = Step::Rank;
        SetActive(gameoverRankAni, true);
        SetGameoverRankAni();
        co_await core::WaitSeconds{2.5f};
        SetActive(gameoverRankAni, false);
    }
    ShowBox(box);
}

// Shared by both rank displays, which therefore need the same child names: "tip", "rankImg" and
// "rankImg/rankTxt". A child that is absent is passed over and the others are still filled.
void GameOverUIController::FillRank(core::GameObject* display) {
    if (!display) return;
    if (core::Transform* tip = display->transform()->Find("tip"))
        SetTextsUnder(tip->gameObject(), Format(Txt("315"), std::to_string(_rank)));
    if (core::Transform* number = display->transform()->Find("rankImg/rankTxt"))
        if (auto* t = number->GetComponent<ui::Text>()) t->SetText(std::to_string(_rank));
    if (core::Transform* badge = display->transform()->Find("rankImg"))
        if (auto* image = badge->GetComponent<ui::Image>()) image->SetSprite(RankSprite(_rank));
}

void GameOverUIController::SetGameoverRankAni() {
    FillRank(gameoverRankAni.Get());
}

void GameOverUIController::SetReviveRankAni() {
    FillRank(reviveRankAni.Get());
}

// ---------------------------------------------------------------- revive offer

void GameOverUIController::reviveShow() {
    step_ = Step::Revive;
    // White with zero alpha keeps the line in place but invisible.
    if (ui::Text* tip = reviveTip.Get()) tip->color = core::Color(1, 1, 1, 0);
    GameAnalysticCtrl::Instance().GA_ReviveShow();
    gameOverHide();
    SetActive(bigRevive, false);
    if (ui::CanvasGroup* banner = deadShowCanvaGroup.Get()) banner->SetAlpha(0.0f);
    // An earlier offer leaves the pressed buttons locked, so each offer has to unlock them again.
    for (const core::Ref<ui::Button>* b : {&reviveUIBtnCircle, &reviveUIBtn, &contineBtn}) Enable(*b);
    SetActiveOf(contineBtn, false);
    // The way out may be held back for a configured time; for any setting other than 1 it shows at
    // once. reviveHide cancels the timer, so it cannot bring the button up after the offer has
    // closed.
    if (AdMgr::isInvokeShowGiveup == 1)
        Invoke("ShowGiveUpBt", AdMgr::invokeShowGiveUpTime);
    else
        ShowGiveUpBt();
    SetText(reviveKillText, std::to_string(killCount));
    if (ui::CanvasGroup* offer = reviveCanvasGroup.Get()) {
        FadeGroup(offer, 1.0f, 0.5f);
        offer->interactable = true;
        offer->blocksRaycasts = true;
        // The back key declines the offer just as the button does; the step check in
        // OnContinueShow lets one of them through.
        if (AndroidBack* back = AndroidBack::instance.Get())
            back->PushBackStack(offer, [self = core::Ref<GameOverUIController>(this)] {
                if (GameOverUIController* s = self.Get()) s->OnContinueShow();
            });
    }
    if (ui::CanvasGroup* banner = deadShowCanvaGroup.Get()) {
        tween::Kill(banner);
        tween::Fade(banner, 1.0f, 1.5f).OnComplete([self = core::Ref<GameOverUIController>(this)] {
            // The offer may be declined during the banner's fade. Without the step check the rank
            // display and the big panel would then come up over the chest sequence.
            if (GameOverUIController* s = self.Get(); s && s->step_ == Step::Revive) s->StartRoutine(s->OnDeadHide());
        });
    } else {
        StartRoutine(OnDeadHide());
    }
    AudioController::Instance().SoundPlay(AudioName::fly, 1.5f, Volume());
}

void GameOverUIController::reviveHide() {
    if (ui::CanvasGroup* offer = reviveCanvasGroup.Get()) {
        // The fade-in has to be killed before hiding, or it would go on raising the alpha of a
        // group that was just hidden.
        tween::Kill(offer);
        offer->SetShown(false);
    }
    CancelInvoke("ShowGiveUpBt");
}

void GameOverUIController::ShowGiveUpBt() {
    SetActiveOf(contineBtn, true);
}

// Stops the old pulse in both cases, so a repeated start does not stack tweens. The new one grows
// for 0.7 seconds and shrinks for 0.7, without end, until this is called with false.
void GameOverUIController::HeartAnimPlay(bool isPlay) {
    ui::Image* heart = Heart.Get();
    if (!heart) return;
    core::Transform* rect = heart->transform();
    tween::Kill(rect);
    if (!isPlay) return;
    tween::Scale(rect, 1.4f, 0.7f).SetLoops(-1, tween::LoopType::Yoyo);
}

// Second half of the offer: the rank takes the banner's place for 2.5 seconds, then gives way to
// the big panel with the revive choice.
core::Routine GameOverUIController::OnDeadHide() {
    SetActive(reviveRankAni, true);
    SetReviveRankAni();
    if (ui::CanvasGroup* banner = deadShowCanvaGroup.Get()) banner->SetAlpha(0.0f);
    co_await core::WaitSeconds{2.5f};
    SetActive(reviveRankAni, false);
    SetActive(bigRevive, true);
    if (core::GameObject* panel = bigRevive.Get()) {
        // The big panel pops in.
        panel->transform()->SetLocalScale(core::Vector3(0.8f, 0.8f, 0.8f));
        // OutBack runs slightly past full size and settles, which gives the pop from 0.8 to 1.
        tween::Scale(panel->transform(), 1.0f, 0.3f).SetEase(tween::Ease::OutBack);
    }
}

// Asks for the revive video. The screen stays open while the video runs; the callback locks the
// button, uses up the runner's permission to revive and closes the screen.
void GameOverUIController::OnReviveClick(ui::Button* pressed) {
    if (step_ != Step::Revive) return;
    GameAnalysticCtrl::Instance().videoId = 0;
    GlobalPersistanceData::Instance().reviveVideo(ReviveType::clickNotDone);
    if (GlobalPersistanceData::Instance().reviveVideo() == ReviveType::clickNotDone &&
        IAP_Ad::GetIsVideoADPlayable(0)) {
        // Held by reference, since the button may no longer exist when the video reports back.
        core::Ref<ui::Button> button(pressed);
        // A watched video always revives: the callback carries the one answer that does.
        IAP_Ad::ShowAD(std::make_unique<IAP_Ad::AdCallbackRevive>(ReviveType::clickNotDone), [button] {
            if (ui::Button* b = button.Get()) b->SetInteractable(false);
            if (GameCtrl* runner = GameCtrl::instance.Get()) runner->canRevice(false);
            HideGameOverUI();
        });
        AdShow(TeaAnalystic::kAdVideo, "复活");
    }
    // Sent on each press made during the offer, including one for which no video was ready.
    TeaAnalystic::Analystic("gt_revive", {{"lev", TeaAnalystic::PlayerLevel()},
                                          {"ectype_type", TeaAnalystic::ModeLabel()},
                                          {"ectype_id", "0"},
                                          {"method", "视频"}});
}

void GameOverUIController::OnContinueShow() {
    if (step_ != Step::Revive) return;  // the button and the back key may both ask
    GameAnalysticCtrl::Instance().GA_NoReviveWatchVedio(killCount);
    if (ui::Button* b = contineBtn.Get()) b->SetInteractable(false);
    reviveHide();
    HeartAnimPlay(false);
    // Passing true marks the offer as declined, which makes showBox leave out the headline for
    // everyone but first place.
    StartRoutine(showBox(true));
}

// ---------------------------------------------------------------- chest

void GameOverUIController::ShowBox(int box) {
    step_ = Step::Chest;
    boxId = box;
    const BoxConfig* row = MyInfoData::GetBoxConfig(box);
    chestCoins_ = row ? configparse::ParseInt(row->coin).value_or(0) : 0;
    chestGems_ = row ? configparse::ParseInt(row->gem).value_or(0) : 0;
    chestExp_ = row ? configparse::ParseInt(row->exp).value_or(0) : 0;
    if (chestCoins_ <= 0 && chestGems_ <= 0 && chestExp_ <= 0) {
        // Nothing to open it for: straight on to the results.
        CloseBox();
        return;
    }
    SetActive(top, true);
    SetActiveOf(getRewardBt, true);
    SetText(boxTitleTxt, Txt("300"));
    if (core::GameObject* bar = goodBar.Get()) {
        // Whatever the bar showed before is switched off piece by piece, then the bar itself.
        for (core::Transform* child : bar->transform()->children()) child->gameObject()->SetActive(false);
        bar->SetActive(false);
    }
    SetActiveOf(boxTipTxt, true);
    SetBoxLook(box);
    for (const core::Ref<ui::Button>* b : {&getRewardBt, &continueBt}) Enable(*b);
    // Plays one second after the chest appears; CloseBox cancels it, so a chest closed sooner
    // stays silent.
    Invoke("SoundBoxMusic", 1.0f);
}

void GameOverUIController::SetBoxLook(int box) {
    struct Look {
        const char* picture;
        const char* caption;
        core::Color main, other;
    };
    static const Look looks[] = {
        {"UI/top/宝箱1", "318", {1, 0.953f, 0.792f, 0.271f}, {1, 1, 1, 0.196f}},
        {"UI/top/宝箱2", "317", {0.055f, 0.667f, 1, 0.435f}, {0.471f, 0.604f, 1, 0.459f}},
        {"UI/top/宝箱3", "316", {1, 0.765f, 0, 0.408f}, {1, 0.584f, 0.141f, 0.396f}},
    };
    // Boxes count from 1 and the table from 0, so box 3 reads looks[2]. Any other number leaves
    // the previous look in place instead of reading outside the table.
    if (box < 1 || box > 3) return;
    const Look& look = looks[box - 1];
    if (ui::Image* picture = topRewardImg.Get()) picture->SetSprite(look.picture);
    SetText(boxTipTxt, Txt(look.caption));
    // The glows behind the chest are particles or plain pictures; each takes its tint.
    const auto tint = [](const core::Ref<core::GameObject>& part, const core::Color& colour) {
        core::GameObject* o = part.Get();
        if (!o) return;
        if (auto* p = o->GetComponent<render::ParticleSystem>()) p->startColor = colour;
        if (auto* glow = o->GetComponent<ui::Image>()) glow->color = colour;
    };
    tint(boxMainPart, look.main);
    tint(boxOtherPart, look.other);
}

void GameOverUIController::SoundBoxMusic() {
    AudioController::Instance().SoundPlay(AudioName::comeout, Volume());
}

// Both the button and the chest picture lead here. Outside the chest step, or with no video ready,
// the press does nothing and the chest stays open for another try.
void GameOverUIController::ChestRequest() {
    if (step_ != Step::Chest) return;
    if (!IAP_Ad::GetIsVideoADPlayable(1)) return;
    core::Logger::Info("Box ad");
    // Noted before the outcome is known: having asked for this video, the player is spared the
    // interstitial on the results, even if the video fails.
    isShowBoxAd = true;
    GameAnalysticCtrl::Instance().videoId = 2;
    core::Ref<GameOverUIController> self(this);
    // The amounts travel with the callback, so the reward is what the chest held at the press and
    // not what the fields hold later.
    const int coins = chestCoins_, gems = chestGems_, exp = chestExp_;
    IAP_Ad::ShowAD(std::make_unique<IAP_Ad::AdCallBackCommon>(
        [self, coins, gems, exp] {
            if (GameOverUIController* s = self.Get()) s->OnBoxAdFinihSuccess(coins, gems, exp);
        },
        [self] {
            if (GameOverUIController* s = self.Get()) s->OnBoxAdFinihFailed();
        }));
    AdShow(TeaAnalystic::kAdVideo, "开宝箱");
}

// Pays the chest through the reward pop-up. If the chest was left while the video ran, the step
// has moved on and nothing is given.
void GameOverUIController::OnBoxAdFinihSuccess(int coins, int gems, int exp) {
    if (step_ != Step::Chest) return;
    SetActiveOf(boxTipTxt, false);
    SetActive(top, false);
    std::vector<RewardInfo> list;
    // Amounts of 0 get no slot: 50 coins, 0 gems and 20 experience make a list of two.
    if (coins > 0) list.emplace_back(RewardType::Extra, RewardGood::coin, coins);
    if (gems > 0) list.emplace_back(RewardType::Extra, RewardGood::gem, gems);
    if (exp > 0) {
        list.emplace_back(RewardType::Extra, RewardGood::exp, exp);
        TeaAnalystic::Analystic("gt_levelup", {{"belev", TeaAnalystic::PlayerLevel()},
                                               {"get_exp", std::to_string(exp)},
                                               {"method", TeaAnalystic::ModeLabel()}});
    }
    if (list.empty()) {
        CloseBox();
        return;
    }
    // The results wait for the pop-up's callback, so they do not open beneath it.
    RewardManager::Instance().ShowReward(std::move(list), [self = core::Ref<GameOverUIController>(this)] {
        if (GameOverUIController* s = self.Get()) s->CloseBox();
    });
    AudioController::Instance().SoundPlay(AudioName::open, Volume());
}

// Without a reward the player still has to reach the results, so a failed video closes the chest
// like the continue button.
void GameOverUIController::OnBoxAdFinihFailed() {
    core::Logger::Error("OnBoxAdFinihFailed");
    CloseBox();
}

// The chest exits meet here: nothing to open, continue, failed video and reward shown. There is no
// step check at this point; the guard in _gameOverShow keeps a second call from paying twice.
void GameOverUIController::CloseBox() {
    CancelInvoke("SoundBoxMusic");
    SetActive(top, false);
    _gameOverShow(killCount, level, task);
}

// ---------------------------------------------------------------- results

void GameOverUIController::_gameOverShow(int kills, int /*level*/, int /*task*/) {
    if (resultsDone_ || !istrue) return;  // once per entry, whichever way the chest closed
    // Set before anything is paid or raised, so a call that comes back in during the work below
    // stops at the check.
    resultsDone_ = true;
    step_ = Step::Results;
    TaskMgr::Instance().SetPlayTimes(1);
    save::SaveFile& values = profile::Values();
    // The presence of the key is what counts, not its value: the flag is true for the first
    // results this profile reaches and false from then on.
    if (values.Exists(IAP_Ad::IsFirstDiedNewuserKey)) {
        IAP_Ad::IsFirstDiedNewuser = false;
    } else {
        IAP_Ad::IsFirstDiedNewuser = true;
        values.Save(IAP_Ad::IsFirstDiedNewuserKey, true);
    }
    const Mode mode = CurrentMode();
    if (mode == Mode::Endless) AnalyzeLogic::LogEvent("SettlementScreen", "click", "Settlement_EndLess_time");
    if (mode == Mode::HighLevel) AnalyzeLogic::LogEvent("SettlementScreen", "click", "Settlement_Time_time");
    if (mode == Mode::MidLevel) AnalyzeLogic::LogEvent("SettlementScreen", "click", "Settlement_Battle_time");
    GameAnalysticCtrl::Instance().interId = 0;
    for (const core::Ref<ui::Button>* b : {&replayBtn, &reviveBtn, &doubleBtn, &shareBtn, &backtoMainUIBtn}) Enable(*b);
    // Has to precede GameOverShowAni. The experience may raise a level, and UpdateIsShowUpgrade
    // then sets the flags that ShowTip and Upgrade read there.
    UpdateExp(_killCount, _rank);
    if (!isShowBoxAd) {
        IAP_Ad::ShowInterAd();
        AdShow(TeaAnalystic::kAdInterstitial, "结算界面");
    }
    // SetReward works out and shows the amount but does not credit it; that happens just below.
    // Both sides must agree that HighLevel pays gems and the other modes coins.
    const int amount = SetReward();
    if (mode == Mode::HighLevel)
        GlobalPersistanceData::AddGem(amount);
    else
        GlobalPersistanceData::AddCoin(amount);
    bool second = false;
    if (mode == Mode::Endless) {
        // The second revive needs one limit reached, not all: enough kills alone will do, provided
        // the runner still allows a revive.
        const bool below = kills < AdMgr::settlementrevivekill && this->level < AdMgr::settlementrevivelevel &&
                           task < AdMgr::settlementrevivetask;
        const GameCtrl* runner = GameCtrl::instance.Get();
        second = runner && runner->canRevice() && !below;
    } else if (mode == Mode::HighLevel) {
        // Replay switches both back on.
        TestCtrl::SwitchBoth(false);
    }
    SetActiveOf(reviveBtn, second);
    GameOverShowAni(0);
    if (!IAP_Ad::IsVideoADPlayable.Value()) SetActive(box_startPartical, false);
    if (ui::CanvasGroup* results = gameOverCanvasGroup.Get()) {
        results->interactable = true;
        results->blocksRaycasts = true;
        // From here the back key leaves for the main menu, like the button.
        if (AndroidBack* back = AndroidBack::instance.Get())
            back->PushBackStack(results, [self = core::Ref<GameOverUIController>(this)] {
                if (GameOverUIController* s = self.Get()) s->OnBackToMainUi();
            });
    }
    // Kept in memory for now; OnDestroy writes it to the profile.
    isFirstGameOver = false;
}

// Credits the match experience, multiplied by what SpendBuffer returns: a match worth 30 with a
// factor of 2 adds 60. The label gets both the total and the factor.
int GameOverUIController::UpdateExp(int skillCount, int rank) {
    const int m = PlayerBufferCtrl::Instance().SpendBuffer(BufferType::exp);
    const int result =
        m * GameOverReward::MatchExp(MyInfoData::getLevelExpSkillConfig(), MyInfoData::getLevelRankSkillConfig(),
                                     skillCount, rank, PlayerInfoSystem::Instance().baseExp);
    PlayerInfoSystem::AddplayerExp(result);  // a rise raises eventUpgrade, heard here
    SetText(expTxt, GameOverReward::FigureText(result, m));
    return result;
}

// Returns the amount for the caller to credit. The calculation uses the gold stored at entry, and
// the buffer spent is the one for the currency this mode pays.
int GameOverUIController::SetReward() {
    const bool gems = CurrentMode() == Mode::HighLevel;
    const int m = PlayerBufferCtrl::Instance().SpendBuffer(gems ? BufferType::gem : BufferType::coin);
    const GameOverReward::Payout pay = GameOverReward::MatchPayout(CurrentMode(), _goldCount, m);
    // The icon keeps the box the layout gives it, so it never runs into the figure.
    if (ui::Image* icon = coinImg.Get()) icon->SetSprite(gems ? gemsp : coinsp);
    // The id list holds the gem caption first and the coin caption second; with a shorter list the
    // caption stays as it was.
    const std::size_t which = gems ? 0 : 1;
    if (which < coinTexViewIds.size()) SetText(coinTexView, Txt(coinTexViewIds[which]));
    SetText(goldCountText, GameOverReward::FigureText(pay.amount, m));
    return pay.amount;
}

void GameOverUIController::GameOverShowAni(int /*index*/) {
    GameAnalysticCtrl& analytics = GameAnalysticCtrl::Instance();
    const Mode mode = CurrentMode();
    const bool third = MainMenuUICtrl::isThirdModle;
    // Revived and unrevived matches report to different counters, and isThirdModle takes
    // precedence over the mode. MidLevel without it reports neither.
    if (analytics.isRevive) {
        if (third)
            analytics.GA_ChristmasRevive(killCount);
        else if (mode == Mode::Endless)
            analytics.GA_EndlessTimeRevive(killCount);
        else if (mode == Mode::HighLevel)
            analytics.GA_TimelimitTimeRevive(killCount);
    } else {
        if (third)
            analytics.GA_ThirdModleTime(killCount);
        else if (mode == Mode::Endless)
            analytics.GA_EndlseeTime(killCount);
        else if (mode == Mode::HighLevel)
            analytics.GA_TimeLimitTime(killCount);
    }
    static const char* const names[] = {"Endless", "HighLevel", "MidLevel", "TD"};
    const int m = static_cast<int>(mode);
    // The mode's number picks the name, so the table must follow the order of the enumeration: 1
    // sends "HighLevel". Values outside 0 to 3 send "None" instead of reading past the table.
    analytics.GA_SettlementScreen(m >= 0 && m < 4 ? names[m] : "None");
    // Revives are counted up to the results; clearing the count here gives the next match its full
    // allowance.
    reviveTimes = 0;
    if (ui::CanvasGroup* group = canvasGroup.Get()) group->SetAlpha(1.0f);
    if (ui::CanvasGroup* results = gameOverCanvasGroup.Get()) {
        tween::Kill(results);
        results->SetShown(true);
        // The panel drops in from a little above ("isStart").
        core::Transform* panel = results->transform();
        // Starts at 85 percent and grows to full size in 0.35 seconds. The old tween was killed
        // above, so a fade-out still running from gameOverHide cannot dim the panel.
        panel->SetLocalScale(core::Vector3(0.85f, 0.85f, 0.85f));
        tween::Scale(panel, 1.0f, 0.35f).SetEase(tween::Ease::OutBack);
    }
    ShowNativeAd();
    SetRewardShow();
    if (AdMgr* manager = AdMgr::Instance.Get()) manager->setGameCount();
    ShowTip();
    StartRoutine(Upgrade());
    StartRoutine(PlayMusic());
}

// Four quick sounds at 0.8, 1.0, 1.2 and 1.4 seconds after the results open, then the closing one
// at 2.8.
core::Routine GameOverUIController::PlayMusic() {
    co_await core::WaitSeconds{0.6f};
    for (int i = 0; i < 4; ++i) {
        co_await core::WaitSeconds{0.2f};
        AudioController::Instance().SoundPlay(AudioName::fly, Volume());
    }
    co_await core::WaitSeconds{1.4f};
    AudioController::Instance().SoundPlay(AudioName::demo, Volume());
}

// Puts the trial offer in the card's place: the native group goes transparent and its button is
// switched off, while the offer group becomes visible and usable.
void GameOverUIController::ShowNativeAd() {
    if (ui::CanvasGroup* native = nativeadGroup.Get()) {
        native->SetAlpha(0.0f);
        native->interactable = false;
    }
    if (ui::CanvasGroup* offer = rewardAdGroup.Get()) {
        offer->gameObject()->SetActive(true);
        offer->SetAlpha(1.0f);
        offer->interactable = true;
    }
    SetActiveOf(rewardNativeBt, false);
}

// The card belongs to a rise that ends at exactly level 2; a jump from 1 to 3 shows none. Clearing
// the level keeps the next results from repeating the card.
void GameOverUIController::ShowTip() {
    if (upgradeLevel == 2) StartRoutine(ShowTip2());
    upgradeLevel = 0;
}

core::Routine GameOverUIController::ShowTip2() {
    // Outlasts the level-up panel, which Upgrade takes away after 0.1 + 3.5 + 2.0 = 5.6 seconds,
    // so the card does not cover it.
    co_await core::WaitSeconds{6.0f};
    SetActive(gameOverTip, true);
    if (core::GameObject* card = gameOverTip.Get())
        if (auto* tip = card->GetComponent<GameOverTip>()) tip->Show2();
    SetActive(guangPtclObj, false);
}

// ---------------------------------------------------------------- level-up

void GameOverUIController::UpdateIsShowUpgrade(int newLevel) {
    isShowUpgrade = true;
    core::Logger::Error(core::Str("UpdateIsShowUpgrade:", newLevel));
    Record("k");
    // The lock animation is requested from `lockLevel` upwards, and only as long as it has not
    // been shown.
    if (newLevel >= AdMgr::lockLevel && !MainMenuUICtrl::isHaveShowLockAni) MainMenuUICtrl::isShowLockAni = true;
    upgradeLevel = newLevel;
    const int before = PlayerInfoSystem::lastLevel;
    // Several rises in one entry merge into one panel: going 3 to 4 and then 4 to 5 keeps 3 as the
    // start, so the panel reads 3 to 5. With the screen closed, each rise starts afresh.
    if (fromLevel == 0 || !istrue) fromLevel = before;
    const GameOverReward::LevelUpReward reward =
        GameOverReward::LevelUp(MyInfoData::getLevelRewardConfigure(), before, newLevel);
    // Coins and gems of every level gained are paid here, so leaving during the panel's wait
    // loses nothing; the items are marked taken only once the pop-up hands them over.
    coinCount += reward.coins;
    // Running totals for the panel text; the payment itself is made from this rise's own reward,
    // so an earlier rise is not paid twice.
    gemCount += reward.gems;
    if (reward.coins > 0) GlobalPersistanceData::AddCoin(reward.coins);
    if (reward.gems > 0) GlobalPersistanceData::AddGem(reward.gems);
    for (int claimable : reward.claimable)
        GameEvent::eventUpdateLevelRewardItemState.Raise(claimable, ItemState::unGet);
    for (const GameOverReward::LevelUpReward::Item& item : reward.items) {
        GameEvent::eventUpdateLevelRewardItemState.Raise(item.level, ItemState::unGet);
        // The two lists grow together: entry i of one gives the level that entry i of the other
        // came from, and ShowLevelUpItems depends on that.
        levelUpItems.emplace_back(RewardType::LevelUp, item.good, item.count);
        levelUpItemLevels.push_back(item.level);
        isGetUpgradeReward = true;
    }
}

// Presents what UpdateIsShowUpgrade left behind. With a rise the panel appears after 3.6 seconds
// and stays for 2; without one the routine just waits 2.1 seconds and hides a panel that is
// already off.
core::Routine GameOverUIController::Upgrade() {
    co_await core::WaitSeconds{0.1f};
    core::Logger::Info(core::Str("isShowUpgrade:", isShowUpgrade ? "True" : "False"));
    if (isShowUpgrade) {
        // Taps are ignored until the panel is up, so the player does not leave in the middle of
        // the wait.
        if (ui::CanvasGroup* group = canvasGroup.Get()) group->blocksRaycasts = false;
        co_await core::WaitSeconds{3.5f};
        if (ui::CanvasGroup* group = canvasGroup.Get()) group->blocksRaycasts = true;
        SetActive(upgradeObj, true);
        ShowUpgrade();
        isShowUpgrade = false;
    }
    co_await core::WaitSeconds{2.0f};
    SetActive(upgradeObj, false);
    // Item pop-ups start once the panel is gone. The flag is lowered first, so the same items are
    // not presented again.
    if (isGetUpgradeReward) {
        isGetUpgradeReward = false;
        ShowLevelUpItems(0);
    }
}

// Fills the panel from the merged rise, with gems in the first figure and coins in the second, and
// then clears the totals. A `fromLevel` of 0 means that no rise is pending.
void GameOverUIController::ShowUpgrade() {
    SetText(lastLevelTxt, Format(Txt("175"), std::to_string(fromLevel)));
    SetText(nowLevelTxt, Format(Txt("175"), std::to_string(PlayerInfoSystem::playerLevel.Value())));
    SetText(firstTxt, std::to_string(gemCount));
    SetText(secondTxt, std::to_string(coinCount));
    AudioController::Instance().SoundPlay(AudioName::levelup, Volume());
    fromLevel = 0;
    coinCount = gemCount = 0;
}

// Hands out the items in groups of three by calling itself with the next start. Seven items give
// pop-ups for 0 to 2, 3 to 5 and 6; at the last group `next` is 7, the lists are cleared and the
// recursion ends.
void GameOverUIController::ShowLevelUpItems(std::size_t from) {
    // The pop-up holds three slots; more items follow in further pop-ups.
    std::vector<RewardInfo> items;
    std::vector<int> levels;
    for (std::size_t i = from; i < levelUpItems.size() && items.size() < 3; ++i) {
        items.push_back(levelUpItems[i]);
        levels.push_back(levelUpItemLevels[i]);
    }
    const std::size_t next = from + items.size();
    if (items.empty()) {
        levelUpItems.clear();
        levelUpItemLevels.clear();
        return;
    }
    if (next >= levelUpItems.size()) {
        levelUpItems.clear();
        levelUpItemLevels.clear();
    }
    // The levels are copied into the callback because the lists may be cleared by then. They count
    // as taken when the pop-up answers, not when it is requested.
    RewardManager::Instance().ShowReward(std::move(items), [levels] {
        for (int l : levels) GameEvent::eventUpdateLevelRewardItemState.Raise(l, ItemState::Get);
    });
    if (next < levelUpItems.size()) ShowLevelUpItems(next);
}

// ---------------------------------------------------------------- trial offer

void GameOverUIController::SetRewardShow() {
    if (ui::CanvasGroup* tip = noadTipCanvasGroup.Get()) tip->SetAlpha(0.0f);
    SetActive(hasRewardObj, false);
    std::vector<int> candidates;
    TankFreeManager& trials = TankFreeManager::Instance();
    for (int id : GameOverReward::DemoIds())
        if (GlobalPersistanceData::getTankFree(id).free.Value() == 1 && trials.isFreeTank(id)) candidates.push_back(id);
    // A number is drawn only when there is something to choose from. With no candidate the draw is
    // 0 and TrialPick gets the empty list.
    const int draw = candidates.empty() ? 0 : core::CosmeticRandom().Range(0, static_cast<int>(candidates.size()));
    const int tank = GameOverReward::TrialPick(candidates, draw);
    // Serves twice: as the picture's name, so tank 2005 loads "UI/Resources/TankICON/2005", and as
    // the id that TrialRequest parses back.
    demoPlayPath = std::to_string(tank);
    const Mode mode = CurrentMode();
    const bool offers = mode == Mode::Endless || mode == Mode::HighLevel;
    SetActive(guangPtclObj, true);
    if (ui::Image* picture = rewardImg.Get()) {
        picture->SetSprite("UI/Resources/TankICON/" + demoPlayPath);
        // Fitted into the card of our layout, the tank a little larger where it can be tried.
        QvTools::Instance().SetTextureFit(picture, offers ? core::Vector2(190, 120) : core::Vector2(160, 100));
    }
    SetText(rewardBtTxt, Txt("111"));
    core::Logger::Info(core::Str("随机到的奖励：", 3));
    if (ui::Button* button = rewardBt.Get()) {
        button->gameObject()->SetActive(true);
        // This button is wired on every showing instead of once in OnStart, so the earlier
        // listener must go first; otherwise one tap after two matches would ask for two videos.
        button->onClick.RemoveAllListeners();
        // The wilderness brawl has no offer items: its card shows the tank and does nothing.
        if (offers) {
            SetText(rewardTxt, Txt("111"));
            button->onClick.AddListener([this] { TrialRequest(); });
        }
    }
}

// Plays the video that unlocks the trial. If none is ready the player gets a short notice, and a
// video that fails changes nothing, as no failure action is passed.
void GameOverUIController::TrialRequest() {
    if (!IAP_Ad::GetIsVideoADPlayable(3)) {
        NoAdTip();
        return;
    }
    GameAnalysticCtrl::Instance().videoId = 3;
    // The id is fixed at the press, so the trial is for the tank the player saw.
    const int id = configparse::ParseInt(demoPlayPath).value_or(GameOverReward::kFallbackTrialTank);
    core::Ref<GameOverUIController> self(this);
    IAP_Ad::ShowAD(std::make_unique<IAP_Ad::AdCallBackCommon>(
        [self, id] {
            if (GameOverUIController* s = self.Get()) s->StartTrial(id);
        },
        nullptr));
    TeaAnalystic::Analystic("gt_ad_show", {{"lev", TeaAnalystic::PlayerLevel()},
                                           {"ad_type", std::string(TeaAnalystic::kAdVideo)},
                                           {"ad_position", "试玩"},
                                           {"ad_reason", TeaAnalystic::ModeLabel()}});
}

// State 2 takes the tank out of the next draws, since SetRewardShow looks for 1. A tank off the
// trial list is not marked but is still selected and played.
void GameOverUIController::StartTrial(int id) {
    if (TankFreeManager::Instance().isFreeTank(id)) {
        TankFreeManager::Instance().UpdateCurrentDemoTankInfo(id);
        GlobalPersistanceData::setTankFree(id, 2);
    }
    // The tank has to be current before the replay is asked for, because the offer may replay at
    // once.
    GlobalPersistanceData::SetMyCurrentTankID(id);
    RePlayGame();
}

void GameOverUIController::NoAdTip() {
    StartRoutine(NoAdTipFade());
}

core::Routine GameOverUIController::NoAdTipFade() {
    ui::CanvasGroup* tip = noadTipCanvasGroup.Get();
    if (!tip) co_return;
    // A second press during the fade starts over at full visibility: one second shown, one second
    // fading.
    tween::Kill(tip);
    tip->SetAlpha(1.0f);
    co_await core::WaitSeconds{1.0f};
    if (ui::CanvasGroup* still = noadTipCanvasGroup.Get()) tween::Fade(still, 0.0f, 1.0f);
}

void GameOverUIController::OnGetRewardSuccess() {
    SetActiveOf(rewardBt, false);
    SetActive(hasRewardObj, true);
}

// Changes the displayed figure alone, 150 becoming 300; no coins are credited here.
void GameOverUIController::doubleText() {
    SetText(goldCountText, std::to_string(goldCount * 2));
}

// ---------------------------------------------------------------- buttons

void GameOverUIController::RePlayGame() {
    if (replayPending_) return;  // a second tap while the power-up offer shows
    // Stays set until Replay finishes or a new entry clears it.
    replayPending_ = true;
    // The offer rolls against `AdMgr::freeUpPercent` and runs the replay once it closes, or
    // replays at once when it is not offered.
    FreeUpPanel::OfferBeforeReplay([self = core::Ref<GameOverUIController>(this)] {
        if (GameOverUIController* s = self.Get()) s->Replay();
    });
}

// Restarts the match. The restart is raised while the screen still counts as open, and then the
// screen closes, the HUD returns and the ground's material is reset.
void GameOverUIController::Replay() {
    GameAnalysticCtrl::Instance().GA_RestartBtn();
    // Reported as "count" when the player finally leaves for the main menu.
    ++reGameCount;
    if (ui::Button* button = replayBtn.Get()) button->SetInteractable(false);
    TestCtrl::SwitchBoth(true);
    GameEvent::evtGameOver.Raise(GameOverOperationType::restart);
    HideGameOverUI();
    if (GameCanvasGroupCtrl* hud = GameCanvasGroupCtrl::instance.Get()) hud->Show();
    // Unlocked again at the end, as the same screen serves the next match; the lock covers the
    // restart in between.
    if (ui::Button* button = replayBtn.Get()) button->SetInteractable(true);
    if (BattleMonoCtrl* ground = BattleMonoCtrl::instance) ground->resetMat();
    SetActive(box_startPartical, false);
    GameAnalysticCtrl::Instance().AddPlayTimes();
    GameAnalysticCtrl::Instance().UpdateStartGameTime();
    Record("l");
    replayPending_ = false;
}

// Leaves for the main menu. The button and then the whole group are locked first, so no second
// choice can be made while the event is handled. The screen does not hide itself here.
void GameOverUIController::OnBackToMainUi() {
    GameAnalysticCtrl::Instance().GA_HomeBtn();
    if (ui::Button* button = backtoMainUIBtn.Get()) button->SetInteractable(false);
    if (ui::CanvasGroup* group = canvasGroup.Get()) group->interactable = false;
    Record("m");
    GameEvent::evtGameOver.Raise(GameOverOperationType::gotoMainUI);
    // The fraction is cut off, so 95.8 seconds are reported as 95.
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

// Leaves by the same road as the main menu button, so the home counter and gt_end_play are sent
// for this press too.
void GameOverUIController::OnUpgrade() {
    OnBackToMainUi();
    GameAnalysticCtrl::Instance().GA_SettlementUpgrade();
    MainMenuUICtrl::isShowUpgradePage = true;
}

void GameOverUIController::OnShare() {
    GameAnalysticCtrl::Instance().GA_ShareSettlement(100);
    GA_Ctrl::ShareCount(true);
    if (ui::Button* button = shareBtn.Get()) {
        // The button is locked and hidden after one press, so a second tap cannot count another
        // share.
        button->SetInteractable(false);
        button->gameObject()->SetActive(false);
    }
}

// ---------------------------------------------------------------- life

void GameOverUIController::OnCreate() {
    instance = this;
    if (ui::CanvasGroup* results = gameOverCanvasGroup.Get()) results->SetShown(false);
    isShowUpgrade = isGetUpgradeReward = false;
    upgradeLevel = 0;
    level = 0;
    isShowRankAnied = false;
    isFirstGameOver = profile::LoadOr<bool>(savekeys::kIsFirstGameOverGameOverUIController, true);
    // These parts are switched on step by step later, so whatever state the template was saved in
    // is overridden here.
    for (const core::Ref<core::GameObject>* part : {&upgradeObj, &top, &gameoverRankAni, &reviveRankAni, &gameOverTip})
        SetActive(*part, false);
    SetActiveOf(thirdTipText, false);
    reviveTimes = 0;
    startTime = core::Time::realtimeSinceStartup();  // until the first entry, which restarts it
    GlobalPersistanceData& profile = GlobalPersistanceData::Instance();
    profile.MyCoin.Subscribe(this, [this](const int& coins) { SetText(CoinCountText, std::to_string(coins)); });
    profile.MyGem.Subscribe(this, [this](const int& gems) { SetText(GemCountText, std::to_string(gems)); });
    hide();
    gameOverHide();
    GameEvent::eventUpgrade.AddListener(this, &GameOverUIController::UpdateIsShowUpgrade);
    // The video callbacks reach this screen while it lives.
    IAP_Ad::hooks.reviveTimesUp = [] { ++reviveTimes; };
    // The hooks look the screen up at each call instead of capturing it, so a video that ends
    // after the screen is gone finds nothing to act on.
    IAP_Ad::hooks.gameOverShow = [](bool closeRevive) {
        if (GameOverUIController* s = instance.Get()) s->gameOverShow(closeRevive);
    };
    IAP_Ad::hooks.doubleText = [] {
        if (GameOverUIController* s = instance.Get()) s->doubleText();
    };
}

void GameOverUIController::OnStart() {
    // Buttons are wired on the first frame; an entry in the frame the screen was made still
    // works, as every listener reads the state when pressed.
    const auto wire = [this](const core::Ref<ui::Button>& ref, std::function<void()> action) {
        // Button and listener id are kept together, because OnDestroy needs both to take the
        // listener off again.
        if (ui::Button* b = ref.Get()) listeners_.emplace_back(b, b->onClick.AddListener(std::move(action)));
    };
    wire(replayBtn, [this] { RePlayGame(); });
    wire(backtoMainUIBtn, [this] { OnBackToMainUi(); });
    wire(upgradeBtn, [this] { OnUpgrade(); });
    wire(shareBtn, [this] { OnShare(); });
    wire(reviveUIBtnCircle, [this] { OnReviveClick(reviveUIBtnCircle.Get()); });
    wire(reviveUIBtn, [this] { OnReviveClick(reviveUIBtn.Get()); });
    wire(contineBtn, [this] { OnContinueShow(); });
    wire(getRewardBt, [this] { ChestRequest(); });
    wire(continueBt, [this] {
        // CloseBox does not check the step itself, so a tap outside the chest step has to be
        // stopped here.
        if (step_ == Step::Chest) CloseBox();
    });
    if (ui::Image* chest = topRewardImg.Get())
        if (auto* b = chest->GetComponent<ui::Button>())
            listeners_.emplace_back(b, b->onClick.AddListener([this] { ChestRequest(); }));
}

// Undoes what OnCreate and OnStart connected, so no listener is left calling into a destroyed
// screen.
void GameOverUIController::OnDestroy() {
    for (auto& [button, id] : listeners_) button->onClick.RemoveListener(id);
    listeners_.clear();
    profile::Values().Save(savekeys::kIsFirstGameOverGameOverUIController, isFirstGameOver);
    GameEvent::eventUpgrade.RemoveListener(this, &GameOverUIController::UpdateIsShowUpgrade);
    // Only the registered screen clears the reference and the hooks; if another has taken its
    // place, they belong to that one and must stay.
    if (instance == this) {
        instance.Reset();
        IAP_Ad::hooks.reviveTimesUp = nullptr;
        IAP_Ad::hooks.gameOverShow = nullptr;
        IAP_Ad::hooks.doubleText = nullptr;
    }
}

void RegisterGameOverUIControllerType() {
    static bool done = false;
    // Repeated calls register the type once.
    if (done) return;
    done = true;
    using C = GameOverUIController;
    // The strings are the names under which the template's values reach the members, so a renamed
    // member must keep its string. The two methods at the end are the ones started by name through
    // Invoke.
    core::RegisterType<C>("GameOverUIController")
        .Field("canvasGroup", &C::canvasGroup)
        .Field("reviveCanvasGroup", &C::reviveCanvasGroup)
        .Field("deadShowCanvaGroup", &C::deadShowCanvaGroup)
        .Field("gameOverCanvasGroup", &C::gameOverCanvasGroup)
        .Field("top", &C::top)
        .Field("thirdTipText", &C::thirdTipText)
        .Field("gameoverRankAni", &C::gameoverRankAni)
        .Field("reviveRankAni", &C::reviveRankAni)
        .Field("rankGo", &C::rankGo)
        .Field("guangPtclObj", &C::guangPtclObj)
        .Field("box_startPartical", &C::box_startPartical)
        .Field("titleText", &C::titleText)
        .Field("killCountText", &C::killCountText)
        .Field("rankText", &C::rankText)
        .Field("killTip", &C::killTip)
        .Field("tiptxt", &C::tiptxt)
        .Field("expTxt", &C::expTxt)
        .Field("goldCountText", &C::goldCountText)
        .Field("expNameTxt", &C::expNameTxt)
        .Field("rankNameText", &C::rankNameText)
        .Field("killNameText", &C::killNameText)
        .Field("goldNameCountText", &C::goldNameCountText)
        .Field("replayNameText", &C::replayNameText)
        .Field("reviveNameText", &C::reviveNameText)
        .Field("reviveTxt", &C::reviveTxt)
        .Field("rewardsNameText", &C::rewardsNameText)
        .Field("rewardsCountText", &C::rewardsCountText)
        .Field("rankImg", &C::rankImg)
        .Field("coinImg", &C::coinImg)
        .Field("gemsp", &C::gemsp)
        .Field("coinsp", &C::coinsp)
        .Field("coinTexView", &C::coinTexView)
        .Field("coinTexViewIds", &C::coinTexViewIds)
        .Field("replayBtn", &C::replayBtn)
        .Field("backtoMainUIBtn", &C::backtoMainUIBtn)
        .Field("upgradeBtn", &C::upgradeBtn)
        .Field("shareBtn", &C::shareBtn)
        .Field("reviveBtn", &C::reviveBtn)
        .Field("doubleBtn", &C::doubleBtn)
        .Field("CoinCountText", &C::CoinCountText)
        .Field("GemCountText", &C::GemCountText)
        .Field("gameOverTip", &C::gameOverTip)
        .Field("bigRevive", &C::bigRevive)
        .Field("Heart", &C::Heart)
        .Field("reviveUIBtnCircle", &C::reviveUIBtnCircle)
        .Field("reviveUIBtn", &C::reviveUIBtn)
        .Field("contineBtn", &C::contineBtn)
        .Field("reviveKillText", &C::reviveKillText)
        .Field("reviveTip", &C::reviveTip)
        .Field("boxTitleTxt", &C::boxTitleTxt)
        .Field("boxTipTxt", &C::boxTipTxt)
        .Field("topRewardImg", &C::topRewardImg)
        .Field("getRewardBt", &C::getRewardBt)
        .Field("continueBt", &C::continueBt)
        .Field("goodBar", &C::goodBar)
        .Field("boxMainPart", &C::boxMainPart)
        .Field("boxOtherPart", &C::boxOtherPart)
        .Field("rewardAdGroup", &C::rewardAdGroup)
        .Field("nativeadGroup", &C::nativeadGroup)
        .Field("noadTipCanvasGroup", &C::noadTipCanvasGroup)
        .Field("rewardBt", &C::rewardBt)
        .Field("rewardNativeBt", &C::rewardNativeBt)
        .Field("rewardImg", &C::rewardImg)
        .Field("rewardTxt", &C::rewardTxt)
        .Field("rewardBtTxt", &C::rewardBtTxt)
        .Field("hasRewardObj", &C::hasRewardObj)
        .Field("upgradeObj", &C::upgradeObj)
        .Field("lastLevelTxt", &C::lastLevelTxt)
        .Field("nowLevelTxt", &C::nowLevelTxt)
        .Field("firstTxt", &C::firstTxt)
        .Field("secondTxt", &C::secondTxt)
        .Field("labelTexts", &C::labelTexts)
        .Field("labelIds", &C::labelIds)
        .Method("ShowGiveUpBt", &C::ShowGiveUpBt)
        .Method("SoundBoxMusic", &C::SoundBoxMusic);
}
