// The sign-in calendar: which day is today's, the claim and its one-per-day guard,
// the bonus video and the pop-up show and hide.
#include "game/menus/SignAwardCtrl.h"

#include <chrono>

#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyAchievementData.h"
#include "game/data/MyInfoData.h"
#include "game/data/ProfileStore.h"
#include "game/data/RewardManager.h"
#include "game/data/SaveKeys.h"
#include "game/frame/AndroidBack.h"
#include "game/frame/AudioController.h"
#include "game/frame/AudioName.h"
#include "game/frame/ParticalManger.h"
#include "game/frame/QvTools.h"
#include "game/frame/UITweenTool.h"
#include "game/menus/MainMenuUICtrl.h"
#include "game/menus/SignAwardItemCtrl.h"
#include "game/services/GA_Ctrl.h"
#include "game/services/GameAnalysticCtrl.h"
#include "game/services/IAP_Ad.h"
#include "game/services/NetWork.h"
#include "game/services/TeaAnalystic.h"
#include "platform/core/Animator.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/tween/Tween.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/Widgets.h"

namespace {

constexpr float kFadeSeconds = 0.5f;
// Used both as the size of a tank skin's picture and as the box every award picture is fitted
// into.
const core::Vector2 kAwardBox{100, 100};

void Shown(core::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}
// Overload for widgets: it switches the whole object the widget sits on, and an empty reference is
// skipped.
template <class T>
void Shown(const core::Ref<T>& widget, bool on) {
    if (T* w = widget.Get()) w->gameObject()->SetActive(on);
}

// Accepts a null root and returns null for a missing child, so lookups can be chained without
// checks between them, as InitGift does.
core::GameObject* Child(core::GameObject* root, const char* path) {
    if (!root) return nullptr;
    core::Transform* t = root->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

// Gives an empty reference both when the child is missing and when it lacks the component.
template <class T>
core::Ref<T> ChildWidget(core::GameObject* root, const char* path) {
    core::GameObject* go = Child(root, path);
    return core::Ref<T>(go ? go->GetComponent<T>() : nullptr);
}

}  // namespace

// ---- the calendar rules

bool SignAwardCtrl::IsOn(const SignAward& day, save::DateTime today) {
    // Cuts both times down to whole days, so 08:00 and 21:00 of one date match, while 23:59 and
    // 00:01 of the next do not.
    return std::chrono::floor<std::chrono::days>(day.datetime) == std::chrono::floor<std::chrono::days>(today);
}

// Gives today's date to at most one day. If a day already carries it, claimed or not, nothing
// changes, so repeated calls on one date are harmless. Otherwise the first unclaimed day gets it:
// with days 0 and 1 received and day 2 still dated yesterday, day 2 is dated today, so missing a
// date does not lose a reward. When all days are received, none is dated.
void SignAwardCtrl::SetDateTime(save::DateTime today) {
    const std::vector<SignAward>& days = MyAchievementData::Instance().SignAwardList;
    for (const SignAward& day : days)
        if (IsOn(day, today)) return;
    for (std::size_t i = 0; i < days.size(); ++i) {
        if (days[i].recieveType == ReciveStatuType::Recieved) continue;
        MyAchievementData::SetSignDateTime(static_cast<int>(i), today);
        return;
    }
}

// Returns the zero-based index of the day dated today and not yet received, or -1. DontFinish
// counts too, because only Init raises it to Finished, and the answer should not depend on whether
// the panel was drawn.
int SignAwardCtrl::ClaimableDay(save::DateTime today) {
    const std::vector<SignAward>& days = MyAchievementData::Instance().SignAwardList;
    for (std::size_t i = 0; i < days.size(); ++i) {
        const ReciveStatuType s = days[i].recieveType;
        if (IsOn(days[i], today) && (s == ReciveStatuType::Finished || s == ReciveStatuType::DontFinish))
            return static_cast<int>(i);
    }
    return -1;
}

// Turns the box row into rewards in the order coin, gem, exp. A cell that does not parse counts as
// 0, and only positive counts are added: coin 200, gem 0 and exp 50 give two entries. A missing
// row gives an empty list, which OnVideoBtClickSuccess handles.
std::vector<RewardInfo> SignAwardCtrl::BonusBox() {
    std::vector<RewardInfo> out;
    const BoxConfig* row = MyInfoData::GetBoxConfig(kBonusBoxId);
    if (!row) {
        core::Logger::Error("sign-in: no bonus box row " + std::to_string(kBonusBoxId));
        return out;
    }
    const std::pair<const std::string*, RewardGood> goods[] = {
        {&row->coin, RewardGood::coin}, {&row->gem, RewardGood::gem}, {&row->exp, RewardGood::exp}};
    for (const auto& [cell, good] : goods) {
        const int count = configparse::ParseInt(*cell).value_or(0);
        if (count > 0) out.emplace_back(RewardType::Extra, good, count);
    }
    return out;
}

// ---- lifecycle

void SignAwardCtrl::OnStart() {
    // The menu opens this panel while it is itself being made, so it lands under the
    // menu in the layer; by the first frame both are placed and it can go on top.
    transform()->SetAsLastSibling();
    core::Logger::Info("InitGift=======111111111");
    // Guards only this instance of the panel; across instances the day's date and status do the
    // job, through ClaimableDay.
    isSignToday = false;
    core::Ref<SignAwardCtrl> self(this);
    if (ui::Button* b = CloseBtn.Get())
        b->onClick.AddListener([self] {
            if (SignAwardCtrl* me = self.Get()) me->Hide();
        });
    // Dating must come before Init, which makes only the day dated today claimable. InitGift runs
    // once, because it adds listeners without removing earlier ones.
    SetDateTime();
    Init();
    InitGift();
}

// Listeners on the day items and in the gift dialog are left in place; they test their Ref before
// touching the panel.
void SignAwardCtrl::OnDestroy() {
    if (ui::Button* b = GetBtn.Get()) b->onClick.RemoveAllListeners();
    if (ui::Button* b = CloseBtn.Get()) b->onClick.RemoveAllListeners();
}

void SignAwardCtrl::SetDateTime() {
    SetDateTime(profile::LocalToday());
}

// Redraws every day from the stored calendar. It runs at start and again after a claim, so each
// step must bear repeating.
void SignAwardCtrl::Init() {
    if (ui::Button* b = GetBtn.Get()) b->interactable = false;
    const save::DateTime today = profile::LocalToday();
    core::Ref<SignAwardCtrl> self(this);
    // Stops at the shorter of the two, so neither a template with too few items nor one with extra
    // items is indexed out of range.
    const int count = std::min<int>(static_cast<int>(signAwardItems.size()), MyAchievementData::kSignDays);
    for (int d = 0; d < count; ++d) {
        SignAwardItemCtrl* item = signAwardItems[d].Get();
        if (!item) continue;
        const SignAward award = MyAchievementData::GetSignAward(d);
        ui::Image* image = item->awardImage.Get();
        ui::Text* text = item->awardText.Get();
        switch (award.awardType) {
            case AwardTypeEnum::TankSkin:
                if (image) {
                    // For a skin awardNum is an id, not an amount: 7 loads the picture
                    // "UI/Resources/TankICON/7".
                    image->SetSprite("UI/Resources/TankICON/" + std::to_string(award.awardNum));
                    if (auto* rect = image->gameObject()->GetComponent<ui::RectTransform>())
                        rect->SetSizeDelta(kAwardBox);
                }
                if (text) text->text = "Vexor";
                item->awardNum = award.awardNum;
                break;
            case AwardTypeEnum::Diamond:
                if (image) image->SetSprite(DiamondSprit);
                if (text) text->text = std::to_string(award.awardNum);
                // Kept on the item because GetBaseReward pays this number when the item exists.
                item->awardNum = award.awardNum;
                break;
            case AwardTypeEnum::Coin:
                if (image) image->SetSprite(CoinSprit);
                if (text) text->text = std::to_string(award.awardNum);
                item->awardNum = award.awardNum;
                break;
            case AwardTypeEnum::none:
                break;
        }
        // Runs after the switch so that it works on the sprite just chosen.
        if (image) QvTools::Instance().SetTextureFit(image, kAwardBox);

        // Today's unclaimed day is raised to Finished and stored. The award is a copy taken before
        // the write, so the new state is also kept in this local for the switch below.
        ReciveStatuType state = award.recieveType;
        if (IsOn(award, today) && (state == ReciveStatuType::DontFinish || state == ReciveStatuType::Finished)) {
            state = ReciveStatuType::Finished;
            MyAchievementData::SetSignRecieveStatu(d, state);
        }
        ui::Button* button = item->button();
        switch (state) {
            case ReciveStatuType::Recieved:
                Shown(item->Bg, false);
                Shown(item->Guo, true);
                if (button) button->onClick.RemoveAllListeners();
                break;
            // The only state with a click listener. Old listeners go first, or a second Init would
            // make one tap call OnBtnClick twice. The index is captured by value, so each item
            // keeps its own day.
            case ReciveStatuType::Finished:
                Shown(item->Bg, true);
                Shown(item->Guo, false);
                if (button) {
                    button->onClick.RemoveAllListeners();
                    button->onClick.AddListener([self, d] {
                        if (SignAwardCtrl* me = self.Get()) me->OnBtnClick(d);
                    });
                }
                break;
            case ReciveStatuType::DontFinish:
                Shown(item->Bg, false);
                Shown(item->Guo, false);
                if (button) button->onClick.RemoveAllListeners();
                break;
            case ReciveStatuType::none:
                break;
        }
    }
}

// Finds the dialog by path inside the panel. If it is missing, every lookup below it gives an
// empty reference and the loops skip them.
void SignAwardCtrl::InitGift() {
    core::GameObject* gift = Child(gameObject(), "BG/checkInGift");
    checkInGift = core::Ref<core::GameObject>(gift);
    giftBg = core::Ref<core::GameObject>(Child(gift, "bg"));
    giftTop = core::Ref<core::GameObject>(Child(gift, "top"));
    giftCloseBtn = ChildWidget<ui::Button>(gift, "closeBtn");
    closeBtn = ChildWidget<ui::Button>(gift, "bg/closeBtn");
    giftBoxBtn = ChildWidget<ui::Button>(gift, "bg/boxBtn");
    giftGetBtn = ChildWidget<ui::Button>(gift, "bg/getBt");
    core::Ref<SignAwardCtrl> self(this);
    // Both close buttons, one on the dialog and one inside its background, claim the plain reward.
    // They are separate from CloseBtn, which only hides the panel.
    for (ui::Button* b : {giftCloseBtn.Get(), closeBtn.Get()})
        if (b)
            b->onClick.AddListener([self] {
                if (SignAwardCtrl* me = self.Get()) me->OnGiftCloseClick();
            });
    // The box and the get button do the same thing: both start the bonus video.
    for (ui::Button* b : {giftBoxBtn.Get(), giftGetBtn.Get()})
        if (b)
            b->onClick.AddListener([self] {
                if (SignAwardCtrl* me = self.Get()) me->OnVideoClick();
            });
    Shown(gift, false);
}

// Pays nothing yet: it remembers the day and opens the dialog, whose buttons lead to GetBaseReward
// directly or by way of the video.
void SignAwardCtrl::OnBtnClick(int i) {
    if (isSignToday) return;
    _dayId = i;
    Shown(checkInGift.Get(), true);
    Shown(giftBg.Get(), true);
    Shown(giftTop.Get(), false);
}

// Closing the dialog is the claim itself, and the video path ends here too. The flag is saved and
// the dialog hidden even when GetBaseReward refuses the day.
void SignAwardCtrl::OnGiftCloseClick() {
    profile::Values().Save(savekeys::kIsShowSigned, true);
    GetBaseReward();
    Shown(checkInGift.Get(), false);
}

void SignAwardCtrl::GetBaseReward() {
    // Only today's claimable day pays, once: a dialog left open over a claim, or a
    // video that ends after it, never pays the day again.
    if (_dayId < 0 || _dayId >= MyAchievementData::kSignDays || _dayId != ClaimableDay(profile::LocalToday())) {
        // The index counts from 0, so the log adds 1: index 2 is reported as day 3.
        core::Logger::Error("sign-in: day " + std::to_string(_dayId + 1) + " is not claimable today");
        return;
    }
    const SignAward award = MyAchievementData::GetSignAward(_dayId);
    // The item may be absent when the template has fewer items than the calendar. The amount then
    // comes from the stored award, and the effect gets a null position.
    SignAwardItemCtrl* item = _dayId < static_cast<int>(signAwardItems.size()) ? signAwardItems[_dayId].Get() : nullptr;
    const int amount = item ? item->awardNum : award.awardNum;
    core::Transform* at = item && item->awardImage ? item->awardImage->transform() : nullptr;
    switch (award.awardType) {
        case AwardTypeEnum::none:
            GA_Ctrl::SignAward(false);
            break;
        case AwardTypeEnum::Coin:
            GA_Ctrl::SignAward(true);
            ParticalManger::Instance().PlayParticalNoPool(0, at);
            GlobalPersistanceData::AddCoin(amount);
            break;
        case AwardTypeEnum::Diamond:
            GA_Ctrl::SignAward(true);
            ParticalManger::Instance().PlayParticalNoPool(1, at);
            GlobalPersistanceData::AddGem(amount);
            break;
        case AwardTypeEnum::TankSkin:
            GA_Ctrl::SignAward(true);
            // Passes the stored awardNum as the skin's id, and no callback, since the claim is
            // completed below without waiting for the pop-up.
            RewardManager::Instance().ShowReward(RewardType::SignIn, RewardGood::tankSkin, award.awardNum, nullptr);
            break;
    }
    // The status is written before Init so that the redraw shows the day as received and drops its
    // listener. The day keeps today's date, so SetDateTime dates no other day and ClaimableDay
    // returns -1 until the date changes.
    isSignToday = true;
    MyAchievementData::SetSignRecieveStatu(_dayId, ReciveStatuType::Recieved);
    Init();
    AudioController::Instance().SoundPlay(AudioName::button, GlobalPersistanceData::Instance().SFXVolume());
}

void SignAwardCtrl::OnVideoClick() {
    // With no video ready nothing happens and the dialog stays open, so the plain reward can still
    // be claimed by closing it.
    if (!IAP_Ad::GetIsVideoADPlayable(kVideoPlacement)) return;
    GameAnalysticCtrl::Instance().videoId = kVideoPlacement;
    if (!IAP_Ad::IsVideoADPlayable.Value()) NetWork::isShowShadow = true;
    core::Ref<SignAwardCtrl> self(this);
    // The bonus is given only from this callback. The analytics event below is sent once ShowAD
    // returns, whatever becomes of the video.
    IAP_Ad::ShowAD(std::make_unique<IAP_Ad::AdCallbackDoubleCoin>(0, [self] {
        if (SignAwardCtrl* me = self.Get()) me->OnVideoBtClickSuccess();
    }));
    TeaAnalystic::Analystic("gt_ad_show", {{"lev", TeaAnalystic::PlayerLevel()},
                                           {"ad_type", std::string(TeaAnalystic::kAdVideo)},
                                           {"ad_position", "签到"}});
}

// Shows the bonus first and leaves the day's own reward to the callback, which goes through
// OnGiftCloseClick like a plain close. The empty check comes before the list is moved into
// ShowReward, as box must not be read afterwards.
void SignAwardCtrl::OnVideoBtClickSuccess() {
    std::vector<RewardInfo> box = BonusBox();
    AudioController::Instance().SoundPlay(AudioName::open, GlobalPersistanceData::Instance().SFXVolume());
    if (box.empty()) {
        // Nothing to show: the day's own reward is still claimed.
        OnGiftCloseClick();
        return;
    }
    core::Ref<SignAwardCtrl> self(this);
    RewardManager::Instance().ShowReward(std::move(box), [self] {
        if (SignAwardCtrl* me = self.Get()) me->OnGiftCloseClick();
    });
}

// ---- showing

void SignAwardCtrl::ShowTexts() {
    if (ui::Text* t = signinTxt.Get()) t->text = MainMenuUICtrl::getContentTxt("148");
    const std::string label = MainMenuUICtrl::getContentTxt("150");
    for (std::size_t i = 0; i < dayTxts.size(); ++i) {
        ui::Text* t = dayTxts[i].Get();
        if (!t) continue;
        // Starts from a fresh copy of the label for each day, so the X is still there to replace:
        // "Day X" becomes "Day 1" at index 0. The search resumes after the replaced position, and
        // digits hold no X, so the loop ends.
        std::string text = label;
        for (std::size_t at = text.find('X'); at != std::string::npos; at = text.find('X', at + 1))
            text.replace(at, 1, std::to_string(i + 1));
        t->text = text;
    }
}

void SignAwardCtrl::Show() {
    transform()->SetAsLastSibling();
    // Held as a Ref because the callback may run after the object is gone; it may also be empty if
    // there is no animation, and then no clip is played.
    core::Ref<core::Animation> anim(gameObject()->GetComponent<core::Animation>());
    UITweenTool::Instance().UIShow(
        transform(),
        [anim] {
            if (core::Animation* a = anim.Get()) UITweenTool::Instance().playAnimation(a, kShowClip, nullptr, 1.0f);
        },
        true);
    // Filled before the group check, so the texts are set even on a panel without a canvas group,
    // which gets no fade and no back-stack entry.
    ShowTexts();
    ui::CanvasGroup* group = cg.Get();
    if (!group) return;
    UITweenTool::FadeInGroup(group, kFadeSeconds);
    core::Ref<SignAwardCtrl> self(this);
    if (AndroidBack* back = AndroidBack::instance.Get())
        back->PushBackStack(group, [self] {
            if (SignAwardCtrl* me = self.Get()) me->Hide();
        });
}

// Claims nothing: if the player leaves without closing the gift dialog, today's day keeps its
// status and can still be claimed.
void SignAwardCtrl::Hide() {
    UITweenTool::FadeOutGroup(transform(), cg.Get());
}
