// The main menu: mode buttons and match start, the profile strip, side buttons,
// gem videos, red dots, run hooks, and the localised text lookup.
#include "game/menus/MainMenuUICtrl.h"

#include <chrono>
#include <cmath>

#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyAchievementData.h"
#include "game/data/MyInfoData.h"
#include "game/data/PlayerBufferCtrl.h"
#include "game/data/PlayerInfoSystem.h"
#include "game/data/ProfileStore.h"
#include "game/data/RewardManager.h"
#include "game/data/SaveKeys.h"
#include "game/data/TankFreeManager.h"
#include "game/data/TankUpgradeManager.h"
#include "game/data/TaskMgr.h"
#include "game/frame/AudioController.h"
#include "game/frame/GameEvent.h"
#include "game/frame/LoadingScenesCtrl.h"
#include "game/frame/OwnedEvents.h"
#include "game/frame/TextFormat.h"
#include "game/frame/UITweenTool.h"
#include "game/menus/CarouselTypes.h"
#include "game/menus/GemPartical.h"
#include "game/modes/idletd/OfflineRewardMgr.h"
#include "game/services/AdMgr.h"
#include "game/services/FlowAnalytics.h"
#include "game/services/GA_Ctrl.h"
#include "game/services/GameAnalysticCtrl.h"
#include "game/services/IAP_Ad.h"
#include "game/services/PlatformFactory.h"
#include "game/services/TeaAnalystic.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/native/NativeWrapper.h"
#include "platform/render/Camera.h"
#include "platform/render/Drawable.h"
#include "platform/save/Storage.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/InputField.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Widgets.h"

using Mode = GlobalPersistanceData::GameMode;

// The seasonal third mode plays as free-for-all on its own scene.
const std::array<MainMenuUICtrl::ModeButton, 5> MainMenuUICtrl::kModeButtons{{
    {"Endless", Mode::Endless, 1, false},
    {"MidLevel", Mode::MidLevel, 2, false},
    {"HighLevel", Mode::HighLevel, 3, false},
    {"ThirdMode", Mode::Endless, 4, true},
    {"TD", Mode::TD, 6, false},
}};

namespace {

// Runs the menu from the saved profile: subscriptions push coins, level and name into the labels,
// while routines that tick each second handle the two gem-video waits. A tank's ownership and
// trial status pass through ComputeButtonStates, a rule without side effects, into ApplyStates,
// which draws the mode buttons and stores what a tap should do. ArenaTap acts on that stored type
// and leads to a video, an unlock or StartMode. OnCreate has to run before OnStart, since it sizes
// the button lists and sets Instance. The small helpers here skip empty references, so a template
// may lack a part.
void SetShown(const core::Ref<core::GameObject>& object, bool on) {
    if (core::GameObject* go = object.Get()) go->SetActive(on);
}

void SetText(const core::Ref<ui::Text>& label, std::string text) {
    if (ui::Text* t = label.Get()) t->SetText(std::move(text));
}

void Interactable(const core::Ref<ui::Button>& button, bool on) {
    if (ui::Button* b = button.Get()) b->SetInteractable(on);
}

void OnClick(const core::Ref<ui::Button>& button, std::function<void()> action) {
    if (ui::Button* b = button.Get()) b->onClick.AddListener(std::move(action));
}

// The whole seconds between two local date-times, as the rest of the game counts them.
std::int64_t SecondsBetween(save::DateTime from, save::DateTime to) {
    // The cast drops the fraction, so 59.9 s counts as 59. The result is negative when to is
    // earlier than from, and CheckTimming relies on that to notice a clock that was set back.
    return std::chrono::duration_cast<std::chrono::seconds>(to - from).count();
}

std::string TrialBadgeText() {
    // The row is fixed, so the badge reads the same whichever tank is on show; a missing row gives
    // an empty text.
    const FreePlayConfigure* row = MyInfoData::getFreePlayConfigure("1001");
    return row ? MainMenuUICtrl::getContentTxt(row->contentID) : std::string();
}

// A text's "{0}" filled with a number.
std::string FillNumber(std::string_view text, int value) {
    return textformat::Fill(text, {std::to_string(value)});
}

}  // namespace

// ---- pure rules

std::optional<MainMenuUICtrl::ButtonStates> MainMenuUICtrl::ComputeButtonStates(bool isOwn, int freeStatus,
                                                                                bool midUnlocked, int kills,
                                                                                ButtonType limitBefore) {
    // Ownership wins over trial status. For a tank that is not owned, 1 offers a trial and 0, 2
    // and 3 lock it. Another value gives nullopt, and updateBtnState then leaves the buttons as
    // they were.
    const bool trial = !isOwn && freeStatus == 1;
    const bool locked = !isOwn && (freeStatus == 0 || freeStatus == 2 || freeStatus == 3);
    if (!isOwn && !trial && !locked) return std::nullopt;

    ButtonStates s;
    const ModeLook usable{true, true, false, false, false};
    const ModeLook lockedLook{false, false, false, false, false};
    const ButtonType open = trial ? ButtonType::free : ButtonType::playGame;
    if (isOwn || trial) {
        // An owned tank hides the lock icon. A trial keeps it on with the video sprite, and the
        // locked branch below shows it with the lock sprite.
        s.lockIconShown = trial;
        s.lockIconVideo = trial;
        s.limitType = open;
        s.hightType = open;
        // The middle mode is left out because its kill lock is settled further down, for owned,
        // trial and locked tanks alike.
        for (int i : {kLimit, kHight, kChristmas}) {
            s.looks[i] = usable;
            s.looks[i].trialBadge = trial;
        }
    } else {
        s.lockIconShown = true;
        s.limitType = limitBefore;  // not interactable either way
        s.hightType = ButtonType::none;
        s.looks = {lockedLook, lockedLook, lockedLook, lockedLook};
    }

    ModeLook& mid = s.looks[kMid];
    if (midUnlocked) {
        // An unlocked mode does not help a locked tank: the button still needs a tank that is
        // owned or on trial.
        if (locked) {
            mid = lockedLook;
            s.midType = ButtonType::none;
        } else {
            mid = usable;
            mid.trialBadge = trial;
            s.midType = open;
        }
        return s;
    }
    // The kill lock: enough kills offer the unlock, but only on a row that may play.
    mid = lockedLook;
    mid.lockOverlay = true;
    // The count is not capped at midCount, so a player past the goal whose tank is locked sees the
    // full number.
    s.midKillNum = std::to_string(kills) + "/" + std::to_string(midCount);
    // Reaching midCount exactly is enough. The button then offers the unlock and not a match;
    // UnlockMid has to run before the mode can be played.
    if (kills >= midCount && !locked) {
        mid.interactable = true;
        mid.padlockReady = true;
        s.midType = ButtonType::Unlock;
    } else {
        s.midType = ButtonType::none;
    }
    return s;
}

// A start later than now, as after the clock is set back, gives 0, so the wait ends instead of
// stretching. Otherwise the fraction is dropped: a length of 300 with 10.5 s gone gives 289.
int MainMenuUICtrl::CoolDownLeft(double now, double start, int length) {
    const double elapsed = now - start;
    if (elapsed < 0 || elapsed >= length) return 0;
    return static_cast<int>(length - elapsed);
}

std::string MainMenuUICtrl::CoolDownText(int seconds) {
    // 90 gives "1:30"; a negative value is shown as zero and not with a minus sign.
    if (seconds < 0) seconds = 0;
    return std::to_string(seconds / 60) + ":" + std::to_string(seconds % 60);
}

// fivetimes is tried before doubleTimes, so a player holding both cards uses that one. The map
// goes from multiplier to cards held, and an entry of 0 counts as no card. The result 1 means no
// card, which tells PayFreeGem to leave the cards alone.
int MainMenuUICtrl::GemCardMultiplier(const std::map<int, int>& cards) {
    for (int times : {PlayerBufferCtrl::fivetimes, PlayerBufferCtrl::doubleTimes}) {
        auto it = cards.find(times);
        if (it != cards.end() && it->second >= 1) return times;
    }
    return 1;
}

float MainMenuUICtrl::ExpFill(int exp, int need) {
    // Guards the division and shows an empty bar. The casts below keep the fraction, so 50 of 200
    // gives 0.25 where whole-number division would give 0, and exp beyond need is held at 1.
    if (need <= 0) return 0;
    return std::clamp(static_cast<float>(exp) / static_cast<float>(need), 0.0f, 1.0f);
}

// ---- lifecycle

void MainMenuUICtrl::Init(std::vector<std::any> args) {
    PanelBase::Init(std::move(args));
    // BindCarousel fills TankCanvases, so a menu with no carousel bound skips this.
    if (!TankCanvases.empty()) InitCarousel();
}

void MainMenuUICtrl::OnCreate() {
    // OnStart, ApplyStates and ArenaTap use these lists by index without a size check, so they get
    // their full length first; resize keeps entries that are already there. The fifth mode, tower
    // defence, has no label or badge to manage, hence 4 for the other two lists.
    modeBtns.resize(kModeButtons.size());
    modeTexts.resize(4);
    trialBadges.resize(4);
    Instance = core::Ref<MainMenuUICtrl>(this);
    UITweenTool::Instance().isMain = true;
    isChristmasModle = false;
    // The tutorial match is pending until its end writes this key.
    GlobalPersistanceData::isGuidance = !save::Shared().Values().Exists(savekeys::kIsGuidance);
    // The hooks can outlive this menu, so they look for the live one through Instance instead of
    // capturing this.
    IAP_Ad::hooks.FreeCallBack = [] {
        if (MainMenuUICtrl* menu = Instance.Get()) menu->FreeCallBack();
    };
    IAP_Ad::hooks.resetTime = [] {
        if (MainMenuUICtrl* menu = Instance.Get()) menu->resetTime();
    };
    IAP_Ad::hooks.shownTankID = [] {
        MainMenuUICtrl* menu = Instance.Get();
        // Without a menu there is no selection, so the profile's current tank answers.
        return menu ? menu->SelectedTankIDView : GlobalPersistanceData::MyCurrentTankID.Value();
    };
    PlayerInfoSystem::MyHeadSp.Subscribe(this, [this](const std::string& head) {
        if (ui::Image* img = mainHeadImg.Get()) img->sprite = head;
    });
    // Has to come before the routine, which ends at once unless checkTime has found time left and
    // set canCoolDown.
    checkTime();
    StartRoutine(coolDownRotine());

    // Fills the table before a button can be tapped, and before InitCheckIn below, which may open
    // a screen from it.
    RegisterSideScreens();
    OnClick(setttingBt, [this] {
        GA_Ctrl::clickset();
        OpenSideScreen("UIPrefab/设置界面");
    });
    OnClick(playerInfoOpenBt, [this] { OpenSideScreen("UIPrefab/玩家信息"); });
    OnClick(taskOpenBt, [this] {
        GameAnalysticCtrl::Instance().GA_Achievement();
        OpenSideScreen("UIPrefab/成就与任务界面");
    });
    OnClick(skillUpgradeOpenBt, [this] {
        GameAnalysticCtrl::Instance().GA_Skill();
        OpenSideScreen("UIPrefab/技能升级界面");
    });
    OnClick(rankBt, [this] { GCBtnClick(); });
    OnClick(watchAdBt, [this] { WatchFreeGem(); });
    OnClick(UnlockWatchAdBTN, [this] { WatchMainGem(); });
    if (ui::Text* name = nameTxt.Get()) {
        if (auto* rect = name->gameObject()->GetComponent<ui::RectTransform>()) rect->SetAnchoredPosition({20, 0});
    }
    if (ui::InputField* field = InputFieldUI.Get()) {
        // The listener captures nothing: the name goes to PlayerInfoSystem, and the field is
        // refreshed through the subscription made in FollowStrip.
        field->onEndEdit.AddListener([](const std::string& text) {
            PlayerInfoSystem::SetMyName(text);
            GA_Ctrl::EditName();
        });
    }
    // The carousel is bound when the menu's template holds one.
    if (core::Transform* carousel = transform()->FindDeep("坦克轮播")) BindCarousel(carousel);
    InitCheckIn();
    TeaAnalystic::Analystic("gt_log_in", {{"lev", TeaAnalystic::PlayerLevel()}, {"login_day", "1"}});
}

void MainMenuUICtrl::OnStart() {
    AudioController::Instance().BGMPlay(AudioName::mainmenu, 1.0f);
    ShowlockTxt();
    GameEvent::onServerFinishEvt.AddListener(this, [this] { ShowlockTxt(); });
    GlobalPersistanceDataEvents::CurrentLanguageChangeEvent.AddListener(this, [this](Language lg) {
        ShowlockTxt(lg);
        // The trial badge's text is looked up, not a text view: it follows the language here.
        if (trialBadges[kLimit].Get() && trialBadges[kLimit].Get()->activeSelf()) SetText(trialText, TrialBadgeText());
        WriteTrialBadges(TrialBadgeText());
    });
    isHaveShowLockAni = profile::LoadOr<bool>(savekeys::kIsHaveShowLockAni, false);
    FollowStrip();
    const int current = GlobalPersistanceData::MyCurrentTankID.Value();
    // An ID of 0 means no tank is stored yet, so there is nothing to work the buttons out from.
    if (current != 0) {
        updateBtnState(GlobalPersistanceData::GetTankCommodity(current).Owned.Value(),
                       GlobalPersistanceData::getTankFree(current).free.Value());
    }
    OnClick(modeBtns[kLimit], [this] { limitBtnListener(); });
    OnClick(modeBtns[kMid], [this] { midBtnListener(); });
    OnClick(modeBtns[kHight], [this] { hightBtnListener(); });
    OnClick(modeBtns[kChristmas], [this] { christmasModleBtnListener(); });
    OnClick(modeBtns[kTD], [this] { idleTDBtnListener(); });
    OnClick(upgradeOpenBt, [] {
        if (showTankUpgradePage)
            showTankUpgradePage(GlobalPersistanceData::MyCurrentTankID.Value());
        else
            core::Logger::Error("main menu: the tank upgrade page is not there");
        GameAnalysticCtrl::Instance().GA_Upgrade();
    });
    TankUpgradeManager::isShowPoint.Subscribe(this, [this](bool on) { SetShown(upgradePoint, on); });
    SetText(idleTDLvTxt, "Lv." + std::to_string(GlobalPersistanceData::idleTDLevel()));
    OfflineRewardMgr::isGetNewTank.Subscribe(this, [this](bool on) { SetShown(idleTDPoint, on); });
    GameAnalysticCtrl& ga = GameAnalysticCtrl::Instance();
    if (ga.isFirstOpenGame) ga.GA_OpenGame();
    ga.AddOpenGameTimes();
    OnOpenMainGame();
    // isGuidance is true while the tutorial match is pending, so both side lists stay hidden until
    // it has been finished.
    SetShown(list1, !GlobalPersistanceData::isGuidance);
    SetShown(list3, !GlobalPersistanceData::isGuidance);
    if (ui::Button* toggle = menueBt.Get()) {
        if (auto* img = toggle->gameObject()->GetComponent<ui::Image>()) img->sprite = "UI/add";
    }
    ShowLockAni();
    // The height is a divisor, so a screen that reports 0 skips the shift. A 2400 by 1080 screen
    // gives about 2.22.
    if (const int h = render::Screen::height(); h > 0)
        ShiftForWideScreen(static_cast<float>(render::Screen::width()) / static_cast<float>(h));
    // Sets isTimming and lastWatchTime, which the Timming routine reads on its first pass.
    CheckTimming();
    StartRoutine(Timming());
    StartRoutine(Pulse());
    StartRoutine(Refresh());
    PlatformFactory::Instance().showFloat();
    InitRedPoint();
    if (!TankCanvases.empty()) ShowFirstTankPage();
}

void MainMenuUICtrl::OnUpdate() {
    UpdateCarousel();
    // The offer-wall flag is a plain value with no subscription here, so it is polled each frame.
    ShowFreeGemOrOfferWall();
}

void MainMenuUICtrl::OnDisable() {
    StopAllRoutines();
    // Tweens such as the padlock's shake hold raw pointers to parts of the menu, so they are
    // stopped along with the routines and not left to run on.
    for (tween::Tween& t : tweenerLst) t.Kill();
    tweenerLst.clear();
}

void MainMenuUICtrl::KeepTween(tween::Tween t) {
    // Finished tweens are swept out before each add; otherwise the padlock, which adds a new shake
    // every 1.5 s, would make the list grow for as long as the menu is open.
    std::erase_if(tweenerLst, [](const tween::Tween& old) { return !old.IsActive(); });
    tweenerLst.push_back(std::move(t));
}

void MainMenuUICtrl::ShiftForWideScreen(float aspect) {
    // The offsets are added to the present position, so a second run would move the lists again;
    // wideShifted makes it a one-time step.
    if (wideShifted || aspect < kWideScreen) return;
    wideShifted = true;
    auto shift = [](const core::Ref<core::GameObject>& group, core::Vector3 by) {
        if (core::GameObject* go = group.Get())
            go->transform()->SetLocalPosition(go->transform()->localPosition() + by);
    };
    shift(list1, {50, -23.5f, 0});
    shift(list3, {-70, 0, 0});
}

void MainMenuUICtrl::ShowFreeGemOrOfferWall() {
    // One flag drives both buttons in opposite directions, so the free-gem video and the offer
    // wall do not stay on show together.
    const bool offerWall = AdMgr::isShowTajoy == 1;
    if (ui::Button* b = watchAdBt.Get()) b->gameObject()->SetActive(!offerWall);
    if (ui::Button* b = offerWallBt.Get()) b->gameObject()->SetActive(offerWall);
}

void MainMenuUICtrl::HideSplash() {
    // The flag lasts for the whole run, so a menu made again after a match does not ask twice. It
    // is set even when there is no native wrapper, so there is no second attempt.
    static bool asked = false;
    if (asked) return;
    asked = true;
    if (native::NativeWrapper* wrapper = native::CurrentWrapper()) wrapper->HideSplash();
}

void MainMenuUICtrl::OnDestroy() {
    if (UITweenTool::Exists()) UITweenTool::Instance().isMain = false;
    GameEvent::onServerFinishEvt.RemoveListener(this);
    GlobalPersistanceDataEvents::CurrentLanguageChangeEvent.RemoveListener(this);
    PlatformFactory::Instance().hideFloat();
    // A newer menu may already have taken over Instance and the hooks, and clearing them here
    // would cut it off. So the menu clears them just while it is still the registered one.
    if (Instance.Get() == this) {
        Instance = {};
        IAP_Ad::hooks.FreeCallBack = nullptr;
        IAP_Ad::hooks.resetTime = nullptr;
        IAP_Ad::hooks.shownTankID = nullptr;
        IAP_Ad::hooks.SelectTankIDView = nullptr;
    }
}

void MainMenuUICtrl::FollowStrip() {
    GlobalPersistanceData& profile = GlobalPersistanceData::Instance();
    profile.MyCoin.Subscribe(this, [this](int coins) {
        SetText(CoinCountText, std::to_string(coins));
        // More or fewer coins can change what is affordable, so both upgrade dots are worked out
        // again with each new balance.
        ShowUpgradeRedPoint(coins);
        ShowSkillUpgradeRedPoint(coins);
    });
    profile.MyGem.Subscribe(this, [this](int gems) { SetText(GemCountText, std::to_string(gems)); });
    PlayerInfoSystem::MyName.Subscribe(this, [this](const std::string& name) {
        // With an input field the name goes there and nameTxt is left untouched; the label is the
        // fallback for a template without the field.
        if (ui::InputField* field = InputFieldUI.Get())
            field->SetText(name);
        else
            SetText(nameTxt, name);
    });
    PlayerInfoSystem::playerLevel.Subscribe(this, [this](int level) { SetText(levelTxt, std::to_string(level)); });
    PlayerInfoSystem::playerCurrentLevelExp.Subscribe(this, [this](int exp) { UpdateExpFill(exp); });
}

void MainMenuUICtrl::UpdateExpFill(int exp) {
    // playerCurrentFillExp is read at the moment exp changes, so it must already hold the new
    // level's need when that change is announced.
    if (ui::Image* fill = expFillImg.Get()) fill->SetFillAmount(ExpFill(exp, PlayerInfoSystem::playerCurrentFillExp));
}

// ---- mode buttons

void MainMenuUICtrl::updateBtnState(bool isOwn, int freeStatus) {
    // The profile's unlock flag and kill count are gathered here so that the rule itself depends
    // on its arguments alone. limitType goes in because a locked tank keeps the type it had.
    std::optional<ButtonStates> states =
        ComputeButtonStates(isOwn, freeStatus, GlobalPersistanceData::Instance().MidModleUnLock(),
                            MyAchievementData::Instance().MyKillCount().Value(), limitType);
    if (states) ApplyStates(*states);
}

void MainMenuUICtrl::ApplyStates(const ButtonStates& s) {
    // Stored as well as drawn, because a later tap acts on these types and not on how the button
    // looks.
    limitType = s.limitType;
    midType = s.midType;
    hightType = s.hightType;
    const std::string badge = s.looks[kLimit].trialBadge ? TrialBadgeText() : std::string();
    // Covers the four modes that depend on the tank; the tower-defence button at index 4 is left
    // as it is.
    for (int i = 0; i < 4; ++i) {
        const ModeLook& look = s.looks[i];
        if (ui::Button* b = modeBtns[i].Get()) {
            b->SetInteractable(look.interactable);
            if (auto* bg = b->gameObject()->GetComponent<ui::Image>()) bg->color = look.usable ? unLockBg : LockBg;
        }
        if (ui::Text* label = modeTexts[i].Get()) label->color = look.usable ? unLock : Lock;
        SetShown(trialBadges[i], look.trialBadge);
    }
    if (s.looks[kLimit].trialBadge) SetText(trialText, badge);
    // Has to follow the loop: WriteTrialBadges skips badges that are not active, and the loop is
    // what activates them.
    WriteTrialBadges(badge);
    if (ui::Image* icon = lockIcon.Get()) {
        icon->gameObject()->SetActive(s.lockIconShown);
        icon->sprite = s.lockIconVideo ? videoSprite : lockSprite;
    }
    const ModeLook& mid = s.looks[kMid];
    SetShown(midLockTrans, mid.lockOverlay);
    if (mid.lockOverlay) SetText(midKillNumText, s.midKillNum);
    if (ui::Image* pad = midLockIconImg.Get()) pad->sprite = mid.padlockReady ? UnLockBackGroundImg : LockBackGroundImg;
    // midShakeRotine is both the guard against starting a second loop and the stop signal.
    // Clearing it lets ShakeLoop end at its next check, up to 1.5 s later.
    if (mid.padlockReady && !midShakeRotine) {
        midShakeRotine = true;
        StartRoutine(ShakeLoop());
    } else if (!mid.padlockReady) {
        midShakeRotine = false;
    }
}

void MainMenuUICtrl::WriteTrialBadges(const std::string& text) {
    // The wilderness, timed and third-mode badges read as the free-for-all one does.
    for (int i = kMid; i <= kChristmas; ++i) {
        // An inactive badge is passed over, since ApplyStates writes the text again when it shows
        // one.
        core::GameObject* badge = trialBadges[i].Get();
        if (!badge || !badge->activeSelf()) continue;
        if (core::Transform* label = badge->transform()->Find("Text"))
            if (auto* t = label->gameObject()->GetComponent<ui::Text>()) t->SetText(text);
    }
}

core::Routine MainMenuUICtrl::ShakeLoop() {
    // The padlock shakes for 1 s in every 1.5 s while the unlock waits, and settles back
    // where the template put it.
    ui::RectTransform* pad =
        midLockIconImg.Get() ? dynamic_cast<ui::RectTransform*>(midLockIconImg.Get()->transform()) : nullptr;
    if (!pad) co_return;
    // Taken before the first shake. The shake moves this same position, so a later reading could
    // take a displaced spot for home.
    const core::Vector2 home = pad->anchoredPosition();
    while (midShakeRotine) {
        tween::ShakeOptions options;
        options.vibrato = 25;
        options.randomness = 90;
        options.snapping = false;
        options.fadeOut = true;
        // The shake works on three coordinates while the padlock has two, so the getter adds a z
        // of 0 and the setter drops it again.
        KeepTween(tween::Shake(
                      tween::Target::Of(pad),
                      [pad] {
                          const core::Vector2 p = pad->anchoredPosition();
                          return core::Vector3{p.x, p.y, 0};
                      },
                      [pad](const core::Vector3& v) {
                          pad->SetAnchoredPosition({v.x, v.y});
                      },
                      1.0f, {5, 5, 0}, options)
                      .OnComplete([pad, home] { pad->SetAnchoredPosition(home); }));
        co_await core::WaitSeconds{1.5f};
    }
    pad->SetAnchoredPosition(home);
}

void MainMenuUICtrl::ArenaTap(int index, ButtonType state) {
    // In the order of the mode indexes, so index has to be 0 to 3; kTD must not be passed.
    static constexpr WhichButtonType which[] = {WhichButtonType::limit, WhichButtonType::mid, WhichButtonType::hight,
                                                WhichButtonType::Christmas};
    switch (state) {
        case ButtonType::free:
            // Kept because the video ends much later: FreeCallBackRotine reads it to start the
            // mode that was tapped.
            whichBtnType = which[index];
            clickFreeListener();
            return;
        case ButtonType::playGame:
            if (index == kChristmas && trialBadges[kChristmas].Get()) trialBadges[kChristmas].Get()->SetActive(false);
            StartMode(kModeButtons[index]);
            if (index == kChristmas) isChristmasModle = true;
            return;
        case ButtonType::Unlock:
            // Just the middle mode can be unlocked this way. For another index the case falls
            // through to the error log, as a state that should not occur.
            if (index == kMid) {
                UnlockMid();
                return;
            }
            [[fallthrough]];
        default:
            if (index == kLimit)
                core::Logger::Error("limit模式的按钮状态的错了");
            else if (index == kMid)
                core::Logger::Error("mid模式的按钮状态的错了");
            else
                core::Logger::Error("hight模式的按钮状态的错了");
    }
}

void MainMenuUICtrl::limitBtnListener() {
    ArenaTap(kLimit, limitType);
    SendStartPlay(TeaAnalystic::kModeBrawl);
}

void MainMenuUICtrl::midBtnListener() {
    ArenaTap(kMid, midType);
}

void MainMenuUICtrl::hightBtnListener() {
    ArenaTap(kHight, hightType);
    SendStartPlay(TeaAnalystic::kModeTimed);
}

void MainMenuUICtrl::christmasModleBtnListener() {
    const int level = PlayerInfoSystem::playerLevel.Value();
    core::Logger::Error(core::Str("level:", AdMgr::lockLevel, "  ", level));
    // Leaves before the tap is handled, so a player below the level neither starts a match nor
    // sends the start event.
    if (level < AdMgr::lockLevel) return;
    // The third mode has no type of its own and shares hightType, which fits because
    // ComputeButtonStates gives the two modes the same look.
    ArenaTap(kChristmas, hightType);
    SendStartPlay(TeaAnalystic::kModeWilderness);
}

void MainMenuUICtrl::idleTDBtnListener() {
    // No ButtonType is consulted here, so this mode starts whether the tank is owned, on trial or
    // locked.
    StartMode(kModeButtons[kTD]);
    SendStartPlay(TeaAnalystic::kModeTowerDefence, std::to_string(GlobalPersistanceData::idleTDLevel()));
}

void MainMenuUICtrl::UnlockMid() {
    midShakeRotine = false;
    // Stored before updateBtnState, which reads the flag back; the other way round the button
    // would be drawn as still locked.
    GlobalPersistanceData::Instance().MidModleUnLock(true);
    const int shown = SelectedTankIDView;
    updateBtnState(GlobalPersistanceData::GetTankCommodity(shown).Owned.Value(),
                   GlobalPersistanceData::getTankFree(shown).free.Value());
}

void MainMenuUICtrl::SendStartPlay(std::string_view ectypeType, std::string_view ectypeId) {
    TeaAnalystic::Analystic("gt_start_play", {{"lev", TeaAnalystic::PlayerLevel()},
                                              {"ectype_type", std::string(ectypeType)},
                                              {"ectype_id", std::string(ectypeId)}});
}

void MainMenuUICtrl::clickFreeListener() {
    // Returns before the records and the ad, so a tap with no video ready leaves nothing behind.
    if (!IAP_Ad::GetIsVideoADPlayable(3)) return;
    FlowAnalytics::Record("dp");
    GameAnalysticCtrl::Instance().videoId = 3;
    const int shown = SelectedTankIDView;
    // The menu may be gone when the ad ends, so the closure keeps a reference it can test and not
    // this.
    core::Ref<MainMenuUICtrl> self(this);
    auto inputs = [self](bool on) {
        MainMenuUICtrl* menu = self.Get();
        if (!menu) return;
        if (ui::CanvasGroup* group = menu->canvasGroup.Get()) {
            group->interactable = on;
            group->blocksRaycasts = on;
        }
    };
    // One callback switches the menu's input off and the other switches it back on. They have to
    // stay paired, or the menu would no longer answer taps.
    IAP_Ad::ShowAD(std::make_unique<IAP_Ad::AdCallbackFreeTank>(shown, [inputs] { inputs(true); }),
                   [inputs] { inputs(false); });
    TeaAnalystic::Analystic("gt_ad_show", {{"lev", TeaAnalystic::PlayerLevel()},
                                           {"ad_type", std::string(TeaAnalystic::kAdVideo)},
                                           {"ad_position", "试玩"}});
}

void MainMenuUICtrl::FreeCallBack() {
    StartRoutine(FreeCallBackRotine(true));
}

// The common ending of a trial video, with free true, and a purchase, with free false. Both make
// the tank on show the current one; the trial then also starts a mode. With the lock icon visible
// this takes 0.5 s, two frames and another 0.5 s, otherwise one frame and 0.5 s.
core::Routine MainMenuUICtrl::FreeCallBackRotine(bool free) {
    ui::Image* icon = lockIcon.Get();
    if (icon && icon->gameObject()->activeSelf()) {
        co_await core::WaitSeconds{0.5f};
        if (free) {
            for (auto& badge : trialBadges) SetShown(badge, false);
        } else if (ui::Button* unlock = UnlockThisTankBTN.Get()) {
            unlock->gameObject()->SetActive(false);  // the price and its icon go with it
        }
        // Fetched again because the icon may have gone during the wait, which would leave the
        // earlier pointer dangling.
        if (ui::Image* still = lockIcon.Get()) still->gameObject()->SetActive(false);
        co_await core::NextFrame{};
        co_await core::NextFrame{};
    } else {
        co_await core::NextFrame{};
    }
    co_await core::WaitSeconds{0.5f};
    const int shown = SelectedTankIDView;
    TankFreeManager::Instance().UpdateCurrentDemoTankInfo(shown);
    GlobalPersistanceData::SetMyCurrentTankID(shown);
    // A purchase only buys: the mode tapped earlier for a trial is not started with it.
    if (!free) co_return;
    switch (whichBtnType) {
        case WhichButtonType::limit:
            // Raised from free to playGame before the listener runs; with the old type the tap
            // would ask for the video again. The other modes below follow the same order.
            limitType = ButtonType::playGame;
            limitBtnListener();
            break;
        case WhichButtonType::mid:
            midType = ButtonType::playGame;
            midBtnListener();
            break;
        case WhichButtonType::hight:
            hightType = ButtonType::playGame;
            hightBtnListener();
            break;
        case WhichButtonType::Christmas:
            hightType = ButtonType::playGame;
            // The tap that stored this type had already passed the level check, so ArenaTap is
            // called directly.
            ArenaTap(kChristmas, hightType);
            break;
        case WhichButtonType::none:
            break;
    }
}

void MainMenuUICtrl::ShowlockTxt() {
    // The property is used when AdMgr exists and has one; otherwise the static level takes its
    // place.
    const int level = AdMgr::Instance.Get() && AdMgr::Instance.Get()->LockLevelProperty
                          ? AdMgr::Instance.Get()->LockLevelProperty->Value()
                          : AdMgr::lockLevel;
    SetText(lockTxt, FillNumber(getContentTxt("172"), level));
    // The mode opens at the lock level itself: with a lock level of 5, level 4 is locked and level
    // 5 is not.
    const bool below = PlayerInfoSystem::playerLevel.Value() < AdMgr::lockLevel;
    SetShown(christmasModleTrans, below);
    Interactable(modeBtns[kChristmas], !below);
}

void MainMenuUICtrl::ShowlockTxt(Language) {
    SetText(lockTxt, FillNumber(getContentTxt("247"), AdMgr::lockLevel));
}

void MainMenuUICtrl::ShowLockAni() {
    if (!isShowLockAni) {
        SetShown(lockAnimation, false);
        return;
    }
    SetShown(lockAnimation, true);
    isHaveShowLockAni = true;
    // Saved before the animation has run, so closing the game halfway still counts as having shown
    // it.
    profile::Values().Save(savekeys::kIsHaveShowLockAni, true);
    StartRoutine(LockAniRoutine());
}

core::Routine MainMenuUICtrl::LockAniRoutine() {
    co_await core::WaitSeconds{0.2f};
    // This part of the wait is counted in frames, so its length follows the frame rate: 8 frames
    // take about 0.13 s at 60 frames per second.
    for (int frame = 0; frame < 8; ++frame) co_await core::NextFrame{};
    SetShown(lockAnimation, false);
    isShowLockAni = false;
}

core::Routine MainMenuUICtrl::Pulse() {
    // The tower-defence button nods every 2 s so it reads as a different kind of mode.
    core::Transform* button = modeBtns[kTD].Get() ? modeBtns[kTD].Get()->transform() : nullptr;
    if (!button) co_return;
    // With auto-kill off the finished tween stays alive, so the loop can restart this one each
    // time and need not build a new one.
    tween::Tween punch =
        tween::PunchRotation(button, {0, 0, 5}, 1.0f, 20, 1).SetEase(tween::Ease::Linear).SetAutoKill(false);
    KeepTween(punch);
    // The loop has no exit of its own; StopAllRoutines in OnDisable ends it.
    for (;;) {
        co_await core::WaitSeconds{2.0f};
        punch.Restart();
    }
}

core::Routine MainMenuUICtrl::GemBurst() {
    co_await core::WaitSeconds{0.6f};
    // Fetched after the wait, so an effect that has gone by then is skipped.
    GemPartical* burst = gemAni.Get();
    if (!burst) co_return;
    burst->Play();
    core::Transform* t = burst->transform();
    if (t->childCount() > 0)
        if (auto* sparks = t->GetChild(0)->gameObject()->GetComponent<render::ParticleSystem>()) sparks->Play();
}

// ---- match start

void MainMenuUICtrl::SetMode(const ModeButton& button) {
    // Cleared by the other modes, or a later free-for-all match would still count
    // its tanks as the seasonal one.
    isThirdModle = button.thirdMode;
    // The third mode stores Endless here as well, so after this point isThirdModle is what tells
    // the two apart.
    GlobalPersistanceData::CurrentGameMode = button.mode;
}

void MainMenuUICtrl::StartMode(const ModeButton& button) {
    // The mode is set before the loading panel opens, so the match is loaded with it already in
    // place. The switch below chooses analytics calls alone; the scene number itself goes to the
    // panel unchanged.
    SetMode(button);
    const int tank = GlobalPersistanceData::MyCurrentTankID.Value();
    GameAnalysticCtrl& ga = GameAnalysticCtrl::Instance();
    switch (button.scene) {
        case 1:
            GA_Ctrl::clickendless();
            GA_Ctrl::usetankstartgame(tank);
            ga.GA_Mode("Endless");
            FlowAnalytics::Record("b");
            break;
        case 2:
            GA_Ctrl::clickmidlevel();
            GA_Ctrl::usetankstartgame(tank);
            break;
        case 3:
            GA_Ctrl::clickhighlevel();
            ga.GA_Mode("TimeLimit");
            GA_Ctrl::usetankstartgame(tank);
            FlowAnalytics::Record("c");
            break;
        case 4:
            GA_Ctrl::clickhighlevel();
            ga.GA_Mode("christmasModle");
            GA_Ctrl::usetankstartgame(tank);
            break;
        default:
            GA_Ctrl::clickIdleTD();
            ga.GA_IdleTDEnter();
            break;
    }
    // The saved key makes this a one-time event per profile, sent for the first match that is not
    // tower defence.
    if (button.mode != Mode::TD && !profile::Values().Exists(savekeys::kJoinendlesstime)) {
        GA_Ctrl::Joinendlesstime();
        profile::Values().Save(savekeys::kJoinendlesstime, 1);
    }
    PanelMgr::Instance().OpenPanel<LoadingScenesCtrl>("UIPrefab/加载页面", {button.scene});
    if (button.thirdMode) isChristmasModle = true;
}

void MainMenuUICtrl::ShareThirdMode() {
    // Passes a question and not a value, so MyInfoData gets the flag as it stands at each call,
    // even after the mode has changed.
    MyInfoData::SetThirdModeQuery([] { return isThirdModle; });
}

void MainMenuUICtrl::PrepareSceneFromCommandLine(int scene) {
    // Sets up a match from a bare scene number, with no analytics and no loading panel. A number
    // that is not in the table, such as 5, changes nothing.
    for (const ModeButton& button : kModeButtons) {
        if (button.scene != scene) continue;
        SetMode(button);
        if (button.thirdMode) isChristmasModle = true;
        LoadingScenesCtrl::PrepareMap(scene);
        return;
    }
}

// ---- side buttons

void MainMenuUICtrl::OpenSideScreen(std::string_view path) {
    auto it = sideScreens.find(path);
    // A path can be listed with an empty opener, and calling that would fail, so it is logged just
    // like an unknown path.
    if (it == sideScreens.end() || !it->second) {
        core::Logger::Error(core::Str("main menu: no screen opens from ", path, " yet"));
        return;
    }
    it->second();
}

void MainMenuUICtrl::GCBtnClick() {
    if (!isGCEnable) return;
    // Further taps are ignored for 10 s, until the routine below sets the flag again.
    isGCEnable = false;
    core::Ref<MainMenuUICtrl> self(this);
    // The reference is a parameter and not a capture. A coroutine copies its parameters into its
    // own frame, while the captures belong to this temporary lambda, which is gone before the 10 s
    // are over.
    StartRoutine([](core::Ref<MainMenuUICtrl> menu) -> core::Routine {
        co_await core::WaitSeconds{10.0f};
        if (MainMenuUICtrl* m = menu.Get()) m->isGCEnable = true;
    }(self));
    ++rankEvents;
    GameAnalysticCtrl::Instance().GA_Rank();
    FlowAnalytics::Record("vb");
}

// ---- free-gem video (placement 4)

void MainMenuUICtrl::checkTime() {
    // Worked out from the saved start time, so the wait goes on while the game is closed.
    const int left = CoolDownLeft(static_cast<double>(core::Time::UnixSeconds()),
                                  GlobalPersistanceData::Instance().videoCoinTime(), kFreeGemCoolDown);
    if (left <= 0) {
        Interactable(watchAdBt, true);
        SetText(watchAdTxt, "");
        SetShown(watchAdTxtBg, false);
        SetShown(watchWarning, true);
        canCoolDown = false;
        return;
    }
    Interactable(watchAdBt, false);
    coolDown = left;
    SetText(watchAdTxt, CoolDownText(coolDown));
    SetShown(watchAdTxtBg, true);
    SetShown(watchWarning, false);
    // The fields alone do not count down: coolDownRotine has to be started after this, as OnCreate
    // and resetTime do.
    canCoolDown = true;
    core::Logger::Info(core::Str("coolDown:", coolDown));
}

core::Routine MainMenuUICtrl::coolDownRotine() {
    // Two routines at once would take two seconds off per second, so a second one leaves
    // immediately.
    if (!canCoolDown || coolDownRunning_) co_return;
    coolDownRunning_ = true;
    while (canCoolDown) {
        if (coolDown <= 0) {
            Interactable(watchAdBt, true);
            SetText(watchAdTxt, "");
            SetShown(watchAdTxtBg, false);
            SetShown(watchWarning, true);
            canCoolDown = false;
        } else {
            // Counts in its own steps and not by the clock. From 2 the label goes to 1 and then 0,
            // and the pass after that frees the button.
            --coolDown;
            SetText(watchAdTxt, CoolDownText(coolDown));
            SetShown(watchAdTxtBg, true);
        }
        co_await core::WaitSeconds{1.0f};
    }
    coolDownRunning_ = false;
}

void MainMenuUICtrl::resetTime() {
    // Saved first, since checkTime works out the time left from it. If a countdown is still
    // running, the routine started below ends at once and the old one carries on from the new
    // coolDown.
    GlobalPersistanceData::Instance().videoCoinTime(static_cast<double>(core::Time::UnixSeconds()));
    checkTime();
    StartRoutine(coolDownRotine());
}

void MainMenuUICtrl::WatchFreeGem() {
    GameAnalysticCtrl::Instance().videoId = 4;
    if (!IAP_Ad::GetIsVideoADPlayable(4)) return;
    // Settled when the video starts and passed along, so cards gained or used while it plays do
    // not change the pay.
    const int times = GemCardMultiplier(PlayerBufferCtrl::Instance().gemBuffer.Value());
    // The gems are paid by the pop-up's continue, so the video's own count is 0.
    IAP_Ad::ShowAD(std::make_unique<IAP_Ad::AdCallbackGem>(0, "Dam_Freevideowatch", [times] {
        // The menu may have been closed when the video ends. The gems are offered either way; just
        // the record kept by FreeGemPaid needs a menu.
        if (MainMenuUICtrl* menu = Instance.Get())
            menu->FreeGemPaid(times);
        else
            PayFreeGem(times);
    }));
    TeaAnalystic::Analystic("gt_ad_show", {{"lev", TeaAnalystic::PlayerLevel()},
                                           {"ad_type", std::string(TeaAnalystic::kAdVideo)},
                                           {"ad_position", "免费钻石"}});
}

void MainMenuUICtrl::FreeGemPaid(int times) {
    FlowAnalytics::Record("ga");
    PayFreeGem(times);
}

void MainMenuUICtrl::PayFreeGem(int times) {
    RewardManager::Instance().ShowReward(RewardType::WatchAd, RewardGood::gem, times * rewardCount, [times] {
        // The card is used up only when the gems it multiplied are taken.
        if (times > 1) PlayerBufferCtrl::Instance().AddGemBufffer(times, -1);
        // The burst plays on whichever menu is alive when the gems are taken, and is skipped if
        // there is none.
        if (MainMenuUICtrl* menu = Instance.Get()) menu->StartRoutine(menu->GemBurst());
    });
}

// ---- main gem video (placement 12)

void MainMenuUICtrl::CheckTimming() {
    save::SaveFile& file = profile::Values();
    // Starting from false means that a missing or unreadable saved time leaves the button free.
    isTimming = false;
    if (file.Exists(savekeys::kMainGemLastWatchTime_Key)) {
        if (std::optional<save::DateTime> at = file.TryLoad<save::DateTime>(savekeys::kMainGemLastWatchTime_Key)) {
            lastWatchTime = *at;
            const std::int64_t since = SecondsBetween(lastWatchTime, profile::LocalNow());
            // A watch time ahead of the clock (it was set back) does not hold the button.
            isTimming = since >= 0 && since < kMainGemCoolDown;
        }
    }
    ui::Button* button = UnlockWatchAdBTN.Get();
    core::Transform* gemTxt = button ? button->transform()->Find("gemTxt") : nullptr;
    core::Transform* gemImg = button ? button->transform()->Find("gemImg") : nullptr;
    // The timer and the gem amount take turns: one is hidden whenever the other is shown.
    if (ui::Text* t = timmingTxt.Get()) t->gameObject()->SetActive(isTimming);
    Interactable(UnlockWatchAdBTN, !isTimming);
    if (gemTxt) {
        gemTxt->gameObject()->SetActive(!isTimming);
        if (auto* t = gemTxt->gameObject()->GetComponent<ui::Text>()) t->SetText(std::to_string(rewardCount));
    }
    if (gemImg) gemImg->gameObject()->SetActive(!isTimming);
}

core::Routine MainMenuUICtrl::Timming() {
    // first skips the expiry check on the opening pass, because OnStart has just called
    // CheckTimming.
    for (bool first = true;; first = false) {
        if (isTimming) {
            // Taken from the clock on each pass, so late ticks do not add up to an error.
            dis = static_cast<double>(kMainGemCoolDown - SecondsBetween(lastWatchTime, profile::LocalNow()));
            // At 0 or less CheckTimming finds the wait over and clears isTimming, so the next line
            // does not write a leftover number.
            if (!first && dis <= 0) CheckTimming();
            if (isTimming) SetText(timmingTxt, configparse::FormatInt(static_cast<long long>(dis)));
        }
        co_await core::WaitSeconds{1.0f};
    }
}

void MainMenuUICtrl::WatchMainGem() {
    if (!IAP_Ad::GetIsVideoADPlayable(12)) return;
    GameAnalysticCtrl::Instance().videoId = 12;
    core::Ref<MainMenuUICtrl> self(this);
    // The ad callback itself pays 0. The reward pop-up pays rewardCount, and the wait begins when
    // the pop-up's callback runs and not when the video ends.
    IAP_Ad::ShowAD(std::make_unique<IAP_Ad::AdCallbackGem>(0, "MainGem", [self] {
        RewardManager::Instance().ShowReward(RewardType::WatchAd, RewardGood::gem, rewardCount, [self] {
            // Even with this menu gone the time is saved, so the next menu's CheckTimming holds
            // the button for the rest of the wait.
            if (MainMenuUICtrl* menu = self.Get())
                menu->OnWatchAdSuccess();
            else
                profile::Values().Save(savekeys::kMainGemLastWatchTime_Key, profile::LocalNow());
        });
    }));
    TeaAnalystic::Analystic("gt_ad_show", {{"lev", TeaAnalystic::PlayerLevel()},
                                           {"ad_type", std::string(TeaAnalystic::kAdVideo)},
                                           {"ad_position", "主界面钻石视频"}});
}

void MainMenuUICtrl::OnWatchAdSuccess() {
    lastWatchTime = profile::LocalNow();
    // CheckTimming loads the time from the save and does not use the field, so the save has to
    // come first.
    profile::Values().Save(savekeys::kMainGemLastWatchTime_Key, lastWatchTime);
    CheckTimming();
}

// ---- red dots

void MainMenuUICtrl::SetPointDic(int id, bool isPoint) {
    pointDic[id] = isPoint;
    // The menu's dot stands for all IDs together: switching one off hides it when no other is
    // still on.
    bool any = false;
    for (const auto& [key, on] : pointDic) any = any || on;
    SetShown(menuPoint, any);
}

void MainMenuUICtrl::InitRedPoint() {
    // Either source is enough to light the dot: a waiting entry in the task list, or an
    // achievement status of Finished. Recieved and DontFinish do not count.
    bool claimable = !TaskMgr::Instance().unGetStateLis.empty();
    for (const auto& list : MyAchievementData::Instance().buttonStatus) {
        for (ReciveStatuType status : list) claimable = claimable || status == ReciveStatuType::Finished;
    }
    SetShown(achievePointTf, claimable);
    const int coins = GlobalPersistanceData::GetCoinCount();
    ShowUpgradeRedPoint(coins);
    ShowSkillUpgradeRedPoint(coins);
}

void MainMenuUICtrl::ShowUpgradeRedPoint(int coin) {
    // The upgrade manager's own rule, so the menu and the upgrade page agree
    // (a tank at its last level has nothing left to buy).
    SetShown(tankUpPointTf, TankUpgradeManager::Instance().CanAffordAnUpgrade(coin));
}

void MainMenuUICtrl::ShowSkillUpgradeRedPoint(int coin) {
    // Pairs each skill with the prefix of its rows in the cost table.
    static constexpr std::pair<SkillTypeEnum, const char*> kCodes[] = {{SkillTypeEnum::xuliFire, "XvLi"},
                                                                       {SkillTypeEnum::SpeedUp, "JiaSu"},
                                                                       {SkillTypeEnum::Shield, "HuDun"},
                                                                       {SkillTypeEnum::Charge, "ChongFeng"}};
    bool affordable = false;
    for (const auto& [type, skill] : GlobalPersistanceData::Instance().SkillDataDict) {
        for (const auto& [code, name] : kCodes) {
            if (code != type || !skill) continue;
            // The row is the one for the next level: a skill at level 2 with the prefix "XvLi"
            // looks up "XvLi3".
            const SkillLevelUpCostConfig* row = MyInfoData::getSkillLevelUpCostConfig(
                std::string(name) + std::to_string(skill->SkillLevel.Value() + 1));
            // A missing row, as when there is no further level, and an unreadable cost both give
            // no value and light nothing. Having exactly the cost is enough.
            std::optional<int> cost = row ? configparse::ParseInt(row->CoinCost) : std::nullopt;
            if (cost && coin >= *cost) affordable = true;
        }
    }
    SetShown(skillUpPointTf, affordable);
}

core::Routine MainMenuUICtrl::Refresh() {
    for (;;) {
        TankUpgradeManager::Instance().RefleshTankUpgrade();
        co_await core::WaitSeconds{1.0f};
    }
}

// ---- run hooks

void MainMenuUICtrl::InitCheckIn() {
    ++InitMainUICount;
    if (InitMainUICount < 2) return;  // never on the first menu of a run
    std::vector<SignAward>& days = MyAchievementData::Instance().SignAwardList;
    const save::DateTime today = profile::LocalToday();
    auto isToday = [today](const SignAward& day) {
        // Both times are cut down to the day, so 09:00 and 21:00 on one date match, while 23:59
        // and 00:01 two minutes later do not.
        return std::chrono::floor<std::chrono::days>(day.datetime) == std::chrono::floor<std::chrono::days>(today);
    };
    bool dated = false;
    for (const SignAward& day : days) dated = dated || isToday(day);
    // At most one entry is dated per calendar day, so opening the menu again on the same day does
    // not use up the next one.
    if (!dated) {
        for (std::size_t i = 0; i < days.size(); ++i) {
            // The first entry not yet taken gets today's date, whatever its position, so days
            // without play do not cost the player a reward.
            if (days[i].recieveType == ReciveStatuType::Recieved) continue;
            MyAchievementData::SetSignDateTime(static_cast<int>(i), today);
            if (days[i].recieveType == ReciveStatuType::DontFinish || days[i].recieveType == ReciveStatuType::Finished)
                MyAchievementData::SetSignRecieveStatu(static_cast<int>(i), ReciveStatuType::Finished);
            break;
        }
    }
    for (const SignAward& day : days) {
        // The screen opens just while today's entry is still to be taken; once it is Recieved,
        // later menus stay quiet.
        if (isToday(day) && day.recieveType == ReciveStatuType::Finished) {
            OpenSideScreen("UIPrefab/签到界面");
            return;
        }
    }
}

void MainMenuUICtrl::OnOpenMainGame() {
    if (!isShowUpgradePage) return;
    // Cleared before the page is looked for, so one request is served at most once, even when no
    // page is available.
    isShowUpgradePage = false;
    if (!showTankUpgradePage) {
        core::Logger::Error("main menu: the tank upgrade page is not there");
        return;
    }
    const int current = GlobalPersistanceData::MyCurrentTankID.Value();
    // A current tank that is not owned, as during a trial, opens the page without naming a tank.
    if (GlobalPersistanceData::GetTankCommodity(current).Owned.Value())
        showTankUpgradePage(current);
    else
        showTankUpgradePage(std::nullopt);
}

// ---- text lookup

const std::string& MainMenuUICtrl::TextFor(const TextConfig& row, Language language) {
    // Static because the function returns a reference; a local string would be gone by the time
    // the caller read it. The other results point into row, so row has to outlive their use.
    static const std::string none;
    switch (language) {
        case Language::CNSimple:
            return row.CNSimple;
        case Language::CNTrad:
            return row.CNTrad;
        case Language::English:
            return row.English;
        case Language::Japanese:
            return row.Japanese;
        case Language::German:
            return row.German;
        case Language::Swedish:
            return row.Swedish;
        case Language::Korean:
            return row.Korean;
        case Language::Danish:
            return row.Danish;
        case Language::Thai:
            return row.Thai;
        case Language::Arabic:
            return row.Arabic;
        case Language::Portuguese:
            return row.Portuguese;
        case Language::French:
            return row.French;
        case Language::Russian:
            return row.Russian;
        case Language::Vietnames:
            return row.Vietnamese;
        case Language::Turkish:
            return row.Turkish;
        default:
            return none;
    }
}

std::string MainMenuUICtrl::getContentTxt(std::string_view contentID) {
    // Returns a copy, for callers that keep or change the text; ContentText gives a reference into
    // the table row instead.
    return ContentText(contentID);
}

const std::string& MainMenuUICtrl::ContentText(std::string_view contentID) {
    static const std::string none;
    Language language = GlobalPersistanceData::GetCurrentLanguage();
    const TextConfig* row = MyInfoData::getTextConfigure(contentID);
    // An unknown ID is logged and gives an empty text, so one missing row does not stop a screen
    // from being built.
    if (!row) {
        core::Logger::Error(core::Str("contentID:", contentID, "  no text row has this id"));
        return none;
    }
    return TextFor(*row, language);
}

void MainMenuUICtrl::RegisterType() {
    RegisterCarouselTypes();  // the menu's template holds the carousel
    using M = MainMenuUICtrl;
    // The registered names are strings separate from the member pointers, so renaming a member
    // does not rename its field; anything that refers to a field by name depends on the string.
    core::RegisterType<M, PanelBase>("MainMenuUICtrl")
        .Field("modeBtns", &M::modeBtns)
        .Field("modeTexts", &M::modeTexts)
        .Field("trialBadges", &M::trialBadges)
        .Field("trialText", &M::trialText)
        .Field("midLockTrans", &M::midLockTrans)
        .Field("midKillNumText", &M::midKillNumText)
        .Field("midLockIconImg", &M::midLockIconImg)
        .Field("christmasModleTrans", &M::christmasModleTrans)
        .Field("lockTxt", &M::lockTxt)
        .Field("lockIcon", &M::lockIcon)
        .Field("lockAnimation", &M::lockAnimation)
        .Field("idleTDLvTxt", &M::idleTDLvTxt)
        .Field("unLock", &M::unLock)
        .Field("Lock", &M::Lock)
        .Field("unLockBg", &M::unLockBg)
        .Field("LockBg", &M::LockBg)
        .Field("lockSprite", &M::lockSprite)
        .Field("videoSprite", &M::videoSprite)
        .Field("LockBackGroundImg", &M::LockBackGroundImg)
        .Field("UnLockBackGroundImg", &M::UnLockBackGroundImg)
        .Field("canvasGroup", &M::canvasGroup)
        .Field("CoinCountText", &M::CoinCountText)
        .Field("GemCountText", &M::GemCountText)
        .Field("levelTxt", &M::levelTxt)
        .Field("nameTxt", &M::nameTxt)
        .Field("InputFieldUI", &M::InputFieldUI)
        .Field("offerWallBt", &M::offerWallBt)
        .Field("gemAni", &M::gemAni)
        .Field("expFillImg", &M::expFillImg)
        .Field("mainHeadImg", &M::mainHeadImg)
        .Field("setttingBt", &M::setttingBt)
        .Field("playerInfoOpenBt", &M::playerInfoOpenBt)
        .Field("rankBt", &M::rankBt)
        .Field("taskOpenBt", &M::taskOpenBt)
        .Field("skillUpgradeOpenBt", &M::skillUpgradeOpenBt)
        .Field("upgradeOpenBt", &M::upgradeOpenBt)
        .Field("menueBt", &M::menueBt)
        .Field("watchAdBt", &M::watchAdBt)
        .Field("watchAdTxt", &M::watchAdTxt)
        .Field("watchAdTxtBg", &M::watchAdTxtBg)
        .Field("watchWarning", &M::watchWarning)
        .Field("UnlockWatchAdBTN", &M::UnlockWatchAdBTN)
        .Field("timmingTxt", &M::timmingTxt)
        .Field("achievePointTf", &M::achievePointTf)
        .Field("tankUpPointTf", &M::tankUpPointTf)
        .Field("skillUpPointTf", &M::skillUpPointTf)
        .Field("upgradePoint", &M::upgradePoint)
        .Field("idleTDPoint", &M::idleTDPoint)
        .Field("menuPoint", &M::menuPoint)
        .Field("list1", &M::list1)
        .Field("list3", &M::list3);
}
