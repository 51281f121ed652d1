// The skill upgrade screen: prices per level, the upgrade with its effect, the skill
// marker of the main menu, and the free-coin video on its shared cooldown.
#include "game/menus/SkillUpgradeUICtrl.h"

#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/data/ProfileStore.h"
#include "game/data/RewardManager.h"
#include "game/frame/AndroidBack.h"
#include "game/frame/GameEvent.h"
#include "game/frame/MonoCtl.h"
#include "game/frame/ParticalManger.h"
#include "game/frame/QvTools.h"
#include "game/frame/TextView.h"
#include "game/frame/UITweenTool.h"
#include "game/menus/MainMenuUICtrl.h"
#include "game/services/FlowAnalytics.h"
#include "game/services/GameAnalysticCtrl.h"
#include "game/services/IAP_Ad.h"
#include "game/services/NetWork.h"
#include "game/services/TeaAnalystic.h"
#include "platform/core/Animator.h"
#include "platform/core/Log.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tween.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "platform/ui/Widgets.h"

namespace {
constexpr float kFadeSeconds = 0.5f;
constexpr int kFreeCoinPlacement = 14;
constexpr float kTankPictureSide = 260.0f;  // the picture's square in the layout
const core::Vector3 kUpImageRest{111, 94, 0};
const core::Vector3 kSkillBurstOffset{0, -188, 0};

// Works for any widget type that has a gameObject(); an unset reference is skipped, so a template
// may leave the widget out.
template <typename T>
void Shown(const core::Ref<T>& widget, bool on) {
    if (T* w = widget.Get()) w->gameObject()->SetActive(on);
}
void SetText(const core::Ref<ui::Text>& text, const std::string& value) {
    if (ui::Text* t = text.Get()) t->SetText(value);
}
}  // namespace

// ---- cooldown data

int SkillUpgradeUICtrlDate::SecondsLeft(std::optional<save::DateTime> last, save::DateTime now) {
    // A watch 50 seconds before now leaves 70 of the 120 seconds.
    return last ? QvTools::Instance().CoolDownLeft(*last, now, adTimming) : 0;
}

// Both failures come back as nullopt, which SecondsLeft turns into 0, so a lost or unreadable time
// leaves the video available.
std::optional<save::DateTime> SkillUpgradeUICtrlDate::LoadLastWatch() {
    save::SaveFile& file = profile::Values();
    if (!file.Exists(lastWatchTime_Key)) return std::nullopt;
    return file.TryLoad<save::DateTime>(lastWatchTime_Key);
}

void SkillUpgradeUICtrlDate::SaveLastWatch(save::DateTime at) {
    profile::Values().Save(lastWatchTime_Key, at);
}

// ---- prices

const std::array<SkillUpgradeUICtrl::Skill, 4> SkillUpgradeUICtrl::kSkills{{
    {SkillTypeEnum::SpeedUp, "JiaSu", "qc"},
    {SkillTypeEnum::Shield, "HuDun", "qb"},
    {SkillTypeEnum::Charge, "ChongFeng", "qa"},
    {SkillTypeEnum::xuliFire, "XvLi", "qd"},
}};

// The pointer leads into the static table and stays valid for the whole run; a type outside the
// four skills gives null.
const SkillUpgradeUICtrl::Skill* SkillUpgradeUICtrl::Find(SkillTypeEnum type) {
    for (const Skill& s : kSkills)
        if (s.type == type) return &s;
    return nullptr;
}

// Going from level 3 to 4 of the speed skill looks up the row "JiaSu4". Every failure ends in
// nullopt, so callers have a single case to handle: no upgrade can be sold.
std::optional<int> SkillUpgradeUICtrl::NextPrice(SkillTypeEnum type, int level) {
    const Skill* skill = Find(type);
    if (!skill || level >= GlobalPersistanceData::kMaxSkillLevel) return std::nullopt;
    const SkillLevelUpCostConfig* row =
        MyInfoData::getSkillLevelUpCostConfig(std::string(skill->name) + std::to_string(level + 1));
    if (!row) return std::nullopt;
    std::optional<int> price = configparse::ParseInt(row->CoinCost);
    // A negative price would pass every affordability check, so it counts as unreadable; a price
    // of 0 is accepted.
    if (!price || *price < 0) return std::nullopt;
    return price;
}

// The coins come from the caller but the levels are read from the profile. A skill without a next
// price is passed over and can't light the marker.
bool SkillUpgradeUICtrl::AnyAffordable(int coins) {
    for (const Skill& s : kSkills) {
        std::optional<int> price = NextPrice(s.type, GlobalPersistanceData::GetSkillLevel(s.type));
        if (price && coins >= *price) return true;
    }
    return false;
}

// ---- lifecycle

SkillUpgradeUICtrl::Views SkillUpgradeUICtrl::ViewsOf(SkillTypeEnum type) {
    // The result points at the member references, not at the widgets, so each use resolves the
    // widget anew and must allow for null. The speed skill has no case of its own: it shares the
    // default with any type outside the table.
    switch (type) {
        case SkillTypeEnum::Shield:
            return {&HuDunBTN, &HuDunGRP, &HuDunDescribe, &HuDunLevelText};
        case SkillTypeEnum::Charge:
            return {&ChongFengBTN, &ChongFengGRP, &ChongFengDescribe, &ChongFengLevelText};
        case SkillTypeEnum::xuliFire:
            return {&XvLiBTN, &XvLiGRP, &XvLiDescribe, &XvLiLevelText};
        default:
            return {&JiaSuBTN, &JiaSuGRP, &JiaSuDescribe, &JiaSuLevelText};
    }
}

void SkillUpgradeUICtrl::OnCreate() {
    // The menu's marker is picked up once, here; without an open menu redImg stays empty and
    // ShowMarker skips it.
    if (MainMenuUICtrl* menu = MainMenuUICtrl::Instance.Get()) redImg = menu->skillUpPointTf;
    ShowMarker(false);
}

void SkillUpgradeUICtrl::OnStart() {
    // Widget callbacks hold this reference instead of a bare pointer and test it on each call, so
    // a click that arrives after the panel is gone does nothing.
    core::Ref<SkillUpgradeUICtrl> self(this);
    // Has to be set before the subscriptions below, because they reach ShowDescrip, which hides
    // the page held here when another one is selected.
    CurrentGRP = JiaSuGRP;
    for (const Skill& s : kSkills) {
        if (ui::Toggle* tab = ViewsOf(s.type).tab->Get()) {
            const SkillTypeEnum type = s.type;
            // Switching tabs also notifies the tab that goes off; that call is ignored so that
            // only the newly chosen skill is selected.
            tab->onValueChanged.AddListener([self, type](bool on) {
                if (SkillUpgradeUICtrl* me = self.Get(); me && on) me->SelectSkill(type);
            });
        }
    }
    if (ui::Button* b = UpGradeBTN.Get()) {
        b->SetInteractable(true);
        b->onClick.AddListener([self] {
            if (SkillUpgradeUICtrl* me = self.Get()) me->UpGrade();
        });
    }
    Shown(lvUpMaskImg, false);
    // This first call also sets up the level watch for the initially selected skill.
    DetectCurrentSkillLevelDisableBTN();

    GlobalPersistanceData& profile = GlobalPersistanceData::Instance();
    for (const Skill& s : kSkills) {
        auto it = profile.SkillDataDict.find(s.type);
        if (it == profile.SkillDataDict.end() || !it->second) continue;
        const SkillTypeEnum type = s.type;
        // Subscribing delivers the current level at once, so this loop also fills in the level
        // labels and descriptions for the first time.
        it->second->SkillLevel.Subscribe(this, [this, type](int level) { SetSkillTextViewID(type, level); });
    }
    // The picture follows the current tank for as long as the panel lives, and each new sprite is
    // fitted again into the 260 by 260 square.
    GlobalPersistanceData::MyCurrentTankID.Subscribe(this, [this](int id) {
        ui::Image* image = CurrentTankImage.Get();
        if (!image) return;
        image->SetSprite("UI/Resources/TankICON/" + std::to_string(id));
        QvTools::Instance().SetTextureFit(image, {kTankPictureSide, kTankPictureSide});
    });

    if (ui::Button* b = CloseSkillUpgradeUIBTN.Get())
        b->onClick.AddListener([self] {
            if (SkillUpgradeUICtrl* me = self.Get()) me->Hide();
        });
    if (ui::Button* b = videoBtn.Get())
        b->onClick.AddListener([self] {
            if (SkillUpgradeUICtrl* me = self.Get()) me->OnVideoBtClick();
        });
    // Picks up a cooldown that is still running from an earlier visit or from the tank upgrade
    // page, since both save the time under one key.
    CheckTimming();
}

void SkillUpgradeUICtrl::OnDestroy() {
    // The handle is empty while no countdown runs, so there may be nothing to stop.
    if (coolDown_) StopRoutine(coolDown_);
}

// ---- the selected skill

void SkillUpgradeUICtrl::SelectSkill(SkillTypeEnum skill) {
    // The index must change first: ShowDescrip and all it calls read the selected skill from it.
    CurrentSkillIndex = skill;
    ShowDescrip();
}

void SkillUpgradeUICtrl::SetSkillTextViewID(SkillTypeEnum skill, int level) {
    Views views = ViewsOf(skill);
    if (TextView* describe = views.describe->Get()) {
        // A level can arrive before the text view has set itself up, and Ids is read just below.
        if (!describe->isInit) describe->Init();
        // Levels count from 1 and text ids from 0, so level 4 shows entry 3. A level with no entry
        // keeps the text already shown.
        const int entry = level - 1;
        if (entry >= 0 && entry < static_cast<int>(describe->Ids.size())) describe->SetCurrentID(entry);
    }
    SetText(*views.level, "LV. " + std::to_string(level));
    // The skill that changed need not be the selected one. Its price is written here for a moment,
    // and ShowDescrip below replaces it with the selected skill's price.
    if (std::optional<int> price = NextPrice(skill, level)) {
        SetText(LevelUpCostText, std::to_string(*price));
        if (GlobalPersistanceData::CheckCoinIsEnough(*price)) ShowMarker(true);
    }
    ShowDescrip();
}

void SkillUpgradeUICtrl::ShowDescrip() {
    // Button state, price, pulse and page are all worked out again from the selected skill and its
    // saved level, so calling this repeatedly is harmless.
    DetectCurrentSkillLevelDisableBTN();
    const std::optional<int> price =
        NextPrice(CurrentSkillIndex, GlobalPersistanceData::GetSkillLevel(CurrentSkillIndex));
    // A level without a price row shows no price rather than a free upgrade.
    SetText(LevelUpCostText, price ? std::to_string(*price) : std::string("--"));
    RefreshUpGradeMaskImg();
    ui::CanvasGroup* page = ViewsOf(CurrentSkillIndex).page->Get();
    // The old page is made transparent before the new one is shown; when the same skill is
    // selected again there is nothing to hide.
    if (ui::CanvasGroup* shown = CurrentGRP.Get(); shown && shown != page) shown->SetAlpha(0.0f);
    if (page) page->SetAlpha(1.0f);
    CurrentGRP = page;
}

void SkillUpgradeUICtrl::DetectCurrentSkillLevelDisableBTN() {
    const SkillTypeEnum skill = CurrentSkillIndex;
    GlobalPersistanceData& profile = GlobalPersistanceData::Instance();
    auto it = profile.SkillDataDict.find(skill);
    if (it == profile.SkillDataDict.end() || !it->second) {
        // A skill without data is treated as fully raised: the button is off, the mask is on and
        // the price is hidden.
        ApplyLevelState(GlobalPersistanceData::kMaxSkillLevel);  // nothing to raise
        return;
    }
    // One watch per skill for the screen's life; it acts while that skill is selected.
    if (watchedForButton_.insert(skill).second) {
        // The watch is called at once with the current level, so the button is right after either
        // branch. It compares the captured skill with the selected one, since watches of skills
        // chosen earlier stay active.
        it->second->SkillLevel.Subscribe(this, [this, skill](int level) {
            if (CurrentSkillIndex == skill) ApplyLevelState(level);
        });
    } else {
        ApplyLevelState(it->second->SkillLevel.Value());
    }
}

// Two cases switch the button off. At the last level the mask replaces the price, icon and label;
// below it, a missing price row only disables the button, and the labels stay with "--" as the
// price.
void SkillUpgradeUICtrl::ApplyLevelState(int level) {
    const bool atTop = level >= GlobalPersistanceData::kMaxSkillLevel;
    const bool priced = NextPrice(CurrentSkillIndex, level).has_value();
    if (ui::Button* b = UpGradeBTN.Get()) b->SetInteractable(!atTop && priced);
    Shown(lvUpMaskImg, atTop);
    Shown(LevelUpCostText, !atTop);
    Shown(LevelUpCostIcon, !atTop);
    Shown(LevelUpText, !atTop);
}

void SkillUpgradeUICtrl::RefreshUpGradeMaskImg() {
    const std::optional<int> price =
        NextPrice(CurrentSkillIndex, GlobalPersistanceData::GetSkillLevel(CurrentSkillIndex));
    // A missing price counts as not affordable, so a skill at the last level doesn't pulse.
    const bool affordable = price && GlobalPersistanceData::CheckCoinIsEnough(*price);
    core::Animation* anim = upgradeBtnAnim.Get();
    // Leaving early when the state already fits avoids touching an animation that is running.
    if (!anim || anim->enabled() == affordable) return;
    anim->SetEnabled(affordable);
    // A pulse stopped midway would leave the button swollen.
    if (!affordable) anim->transform()->SetLocalScale({1, 1, 1});
}

// The marker object and the menu's own entry for this screen are switched together so that they
// agree; either may be absent.
void SkillUpgradeUICtrl::ShowMarker(bool on) {
    if (core::GameObject* marker = redImg.Get()) marker->SetActive(on);
    if (MainMenuUICtrl* menu = MainMenuUICtrl::Instance.Get()) menu->SetPointDic(kMarkerSlot, on);
}

// This can only switch the marker on. A level that is too expensive leaves it as it was, because
// another skill may have lit it.
void SkillUpgradeUICtrl::updateRedImg(SkillTypeEnum skill, int level) {
    std::optional<int> price = NextPrice(skill, level);
    if (price && GlobalPersistanceData::CheckCoinIsEnough(*price)) ShowMarker(true);
}

// ---- upgrade

void SkillUpgradeUICtrl::UpGrade() {
    const Skill* skill = Find(CurrentSkillIndex);
    GlobalPersistanceData& profile = GlobalPersistanceData::Instance();
    auto it = profile.SkillDataDict.find(CurrentSkillIndex);
    // Everything the upgrade needs is checked before any record is sent or any coin is taken.
    if (!skill || it == profile.SkillDataDict.end() || !it->second) return;
    GlobalPersistanceData::SkillData& data = *it->second;
    const int next = data.SkillLevel.Value() + 1;
    // Both records go out ahead of the price and coin checks, so they count attempts, including
    // refused ones.
    FlowAnalytics::Record(skill->step);
    GameAnalysticCtrl::Instance().GA_UpgradeSkill(skill->name, next);
    const std::optional<int> price = NextPrice(CurrentSkillIndex, data.SkillLevel.Value());
    if (!price) {
        // Never a free level: without a price (or at the top) nothing is raised.
        core::Logger::Error(core::Str("skill upgrade: no price for ", skill->name, next));
        return;
    }
    // Payment comes before the level is raised: when CostCoin fails, the method leaves with the
    // level unchanged and asks for the not-enough prompt.
    if (!GlobalPersistanceData::CostCoin(*price)) {
        if (MainMenuUICtrl::notEnoughPrompt)
            MainMenuUICtrl::notEnoughPrompt(CostType::Coin);
        else
            core::ErrorChannel::Report("skill upgrade: coins are short and no not-enough prompt is there");
        return;
    }
    // Sent after the payment, so coin_left is the balance without the price just paid.
    TeaAnalystic::Analystic("gt_cost_coins", {{"lev", TeaAnalystic::PlayerLevel()},
                                              {"coin_type", "金币"},
                                              {"method", "技能升级"},
                                              {"coin_num", std::to_string(*price)},
                                              {"coin_left", std::to_string(GlobalPersistanceData::GetCoinCount())}});
    // A change of SkillLevel reaches the subscriptions made in OnStart, which rewrite the level
    // label, description and price; no refresh is called from here.
    data.UpGradeLevel();

    if (ui::Image* up = UpImage.Get()) {
        core::Transform* t = up->transform();
        // The fade runs on the image and the move on its transform, so both are ended. Otherwise a
        // quick second upgrade would have old and new tweens pulling at the same arrow.
        tween::Kill(up);
        tween::Kill(t);
        t->SetLocalPosition(kUpImageRest);
        up->color = core::Color{1, 1, 1, 1};
        tween::ColorTo(up, core::Color{1, 1, 1, 0}, 1.0f);
        // The tween may finish after the arrow is gone, so its end looks the transform up again.
        core::Ref<core::Transform> held(t);
        tween::LocalMoveY(t, 100.0f, 1.0f).OnComplete([held] {
            if (core::Transform* back = held.Get()) back->SetLocalPosition(kUpImageRest);
        });
    }
    ShowMarker(false);
    // The watches are set up at the first successful upgrade only; the flag keeps later upgrades
    // from adding a second set.
    if (!watchingForMarker_) {
        watchingForMarker_ = true;
        for (const Skill& s : kSkills) {
            auto found = profile.SkillDataDict.find(s.type);
            if (found == profile.SkillDataDict.end() || !found->second) continue;
            const SkillTypeEnum type = s.type;
            // Subscribing calls back at once with the present level, which is no change. Each
            // lambda is mutable and owns its copy of the flag, so each skill swallows exactly its
            // own first call.
            bool first = true;  // later changes only
            found->second->SkillLevel.Subscribe(this, [this, type, first](int level) mutable {
                if (first) {
                    first = false;
                    return;
                }
                updateRedImg(type, level);
            });
        }
    }
    // The instance is asked for only when a manager exists, so the upgrade also works without
    // effects.
    if (ParticalManger::Exists()) {
        if (ui::Image* coin = coinImg.Get()) ParticalManger::Instance().PlayParticalNoPool(0, coin->transform());
        if (ui::Image* tank = CurrentTankImage.Get())
            ParticalManger::Instance().PlayParticalNoPool(2, tank->transform(), {kSkillBurstOffset});
    }
}

// ---- free-coin video

void SkillUpgradeUICtrl::OnVideoBtClick() {
    if (!IAP_Ad::GetIsVideoADPlayable(kFreeCoinPlacement)) return;
    // Tells the analytics object which placement is about to play, so it is set before the ad is
    // requested.
    GameAnalysticCtrl::Instance().videoId = kFreeCoinPlacement;
    if (!IAP_Ad::IsVideoADPlayable.Value()) NetWork::isShowShadow = true;
    core::Ref<SkillUpgradeUICtrl> self(this);
    // The callback is handed over to the ad service and may run after this screen has closed,
    // hence the tested reference.
    IAP_Ad::ShowAD(std::make_unique<IAP_Ad::AdCallbackDoubleCoin>(0, [self] {
        if (SkillUpgradeUICtrl* me = self.Get()) me->OnVideoDone();
    }));
    TeaAnalystic::Analystic("gt_ad_show", {{"lev", TeaAnalystic::PlayerLevel()},
                                           {"ad_type", std::string(TeaAnalystic::kAdVideo)},
                                           {"ad_position", "技能升级"}});
}

void SkillUpgradeUICtrl::OnVideoDone() {
    core::Ref<SkillUpgradeUICtrl> self(this);
    // The cooldown starts inside the pop-up's callback, not when the video ends, so until the
    // player continues the video button keeps its state.
    RewardManager::Instance().ShowReward(RewardType::WatchAd, RewardGood::coin, adRewardCoinCount, [self] {
        const save::DateTime now = profile::LocalNow();
        // Saved before the panel is tested, so the cooldown holds even if the screen was closed
        // while the pop-up was up.
        SkillUpgradeUICtrlDate::SaveLastWatch(now);
        if (SkillUpgradeUICtrl* me = self.Get()) {
            me->data.lastWatchTime = now;
            me->CheckTimming();
        }
    });
}

// The saved time is the one source for the cooldown: every call rebuilds the label, button and
// countdown from it. It runs at start, after a reward and at the end of each countdown.
void SkillUpgradeUICtrl::CheckTimming() {
    const std::optional<save::DateTime> last = SkillUpgradeUICtrlDate::LoadLastWatch();
    if (last) {
        data.lastWatchTime = *last;
        core::Logger::Info(core::Str("CheckTimming:", QvTools::Instance().GetSeconds(*last, profile::LocalNow())));
    }
    const int left = SkillUpgradeUICtrlDate::SecondsLeft(last, profile::LocalNow());
    data.isTimming = left > 0;
    // The old countdown is stopped before a new one may start, so two routines never write to the
    // same label.
    if (coolDown_) StopRoutine(coolDown_);
    coolDown_ = {};
    Shown(adTimingTxt, data.isTimming);
    // The label and the button are opposites: while the time is shown the video can't be started.
    if (ui::Button* b = videoBtn.Get()) b->SetInteractable(!data.isTimming);
    if (data.isTimming) coolDown_ = StartRoutine(CoolDown(left));
}

// With 3 seconds left the label shows 3, 2 and 1, one second each. The count is only for display;
// at its end CheckTimming compares the saved time with the clock and starts another countdown if
// time remains.
core::Routine SkillUpgradeUICtrl::CoolDown(int seconds) {
    for (; seconds > 0; --seconds) {
        SetText(adTimingTxt, MonoCtl::FormatCountdown(seconds));
        co_await core::WaitSeconds{1.0f};
    }
    coolDown_ = {};  // this routine ends here; the check must not stop it
    CheckTimming();
}

// ---- show and hide

void SkillUpgradeUICtrl::Show() {
    // Every opening starts on the speed skill, also when its tab was already on.
    if (ui::Toggle* tab = JiaSuBTN.Get()) tab->SetIsOn(true);
    SelectSkill(SkillTypeEnum::SpeedUp);
    core::Ref<SkillUpgradeUICtrl> self(this);
    UITweenTool::Instance().UIShow(
        transform(),
        [self] {
            SkillUpgradeUICtrl* me = self.Get();
            if (!me) return;
            if (auto* anim = me->gameObject()->GetComponent<core::Animation>()) anim->Play("ji_neng_sheng_ji");
        },
        true);
    if (ui::CanvasGroup* group = canvasGroup.Get()) UITweenTool::FadeInGroup(group, kFadeSeconds);
    FlowAnalytics::Record("q");
    // Paired with the false raised in Hide, so listeners can follow whether this screen is open.
    GameEvent::evtUpSkillShow.Raise(true);
    // The back key gets the same closing path as the close button. The entry is tied to the canvas
    // group, so without one none is pushed.
    if (ui::CanvasGroup* group = canvasGroup.Get()) {
        if (AndroidBack* back = AndroidBack::instance.Get())
            back->PushBackStack(group, [self] {
                if (SkillUpgradeUICtrl* me = self.Get()) me->Hide();
            });
    }
}

void SkillUpgradeUICtrl::Hide() {
    // Hiding leaves the countdown and the subscriptions running; the routine is stopped in
    // OnDestroy.
    UITweenTool::FadeOutGroup(transform(), canvasGroup.Get());
    GameEvent::evtUpSkillShow.Raise(false);
}
