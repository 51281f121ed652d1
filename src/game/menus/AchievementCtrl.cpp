// The achievements screen: the tier rows, one claim at a time, the tabs and the red point.
#include "game/menus/AchievementCtrl.h"

#include <climits>

#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/data/RewardManager.h"
#include "game/data/TaskMgr.h"
#include "game/frame/AndroidBack.h"
#include "game/frame/AudioController.h"
#include "game/frame/GameEvent.h"
#include "game/frame/ParticalManger.h"
#include "game/frame/UITweenTool.h"
#include "game/menus/AchievementItemCtrl.h"
#include "game/menus/MainMenuUICtrl.h"
#include "game/menus/TaskPanel.h"
#include "game/services/FlowAnalytics.h"
#include "game/services/GameAnalysticCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/core/TypeRegistry.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "platform/ui/Widgets.h"

namespace {

// Fills a screen of achievement rows, each tied to a counter and a table of tiers, and pays out a
// tier once when it is claimed. A row's key leads through kKinds to its counter, its table and its
// saved claim states. Init fills the rows with FillRow, which turns a reached tier to Finished and
// hooks up ButtonOnclick; a claim marks the tier, pays it and runs Init again, so the next tier
// appears. ShowPointUI comes after the rows because it reads the states they may have changed.
// Show and Hide handle the pop-up itself, and the two toggles switch between this list and the
// task panel.
constexpr float kFadeSeconds = 0.5f;
// AwardDestroy starts fading the icon 1.2 s after the start, so the icon fades during the last
// part of this flight. Change the two times together.
constexpr float kFlySeconds = 1.5f;
constexpr float kIconScale = 0.55f;

// The configuration tables have different row types that share these four field names; copying
// them into TierRow lets the rest of the code handle one type.
template <typename Row>
std::vector<AchievementCtrl::TierRow> Copy(const std::vector<Row>& rows) {
    std::vector<AchievementCtrl::TierRow> out;
    out.reserve(rows.size());
    for (const Row& r : rows) out.push_back({r.Target, r.Award_Diamond, r.Award_Coin, r.Award_TankID});
    return out;
}

void SetShown(core::GameObject* go, bool on) {
    if (go) go->SetActive(on);
}

float SFX() {
    return GlobalPersistanceData::Instance().SFXVolume();
}

}  // namespace

// Rows in screen order; the text keys of the coins and login rows differ from their row keys.
const std::array<AchievementCtrl::Kind, 7> AchievementCtrl::kKinds{{
    {"一共发射炮弹", "一共发射炮弹", MyAchievementData::ShootShell},
    {"击杀坦克总数", "击杀坦克总数", MyAchievementData::KillCount},
    {"累积获得金币", "积累金币", MyAchievementData::ReciveCoin},
    {"游戏局数", "游戏局数", MyAchievementData::GameCount},
    {"单局杀人数", "单局杀人数", MyAchievementData::KillBest},
    {"连续登陆", "连续登录", MyAchievementData::AccLoginDay},
    {"使用不同的皮肤游戏", "使用不同的皮肤游戏", MyAchievementData::UsedSkin},
}};

// The index found here also selects the sprite in KindSprite and the entry of AchievementItems
// where a claimed award starts its flight. The key must match exactly.
std::optional<int> AchievementCtrl::RowOf(std::string_view key) {
    for (std::size_t i = 0; i < kKinds.size(); ++i)
        if (key == kKinds[i].key) return static_cast<int>(i);
    return std::nullopt;
}

// Returns a copy, so callers may keep references into it while they hold it. Without game data the
// table is empty, which callers treat as a row with no tiers.
std::vector<AchievementCtrl::TierRow> AchievementCtrl::TierTable(MyAchievementData::Achievement which) {
    const TankGameData* t = MyInfoData::gameData();
    if (!t) return {};
    switch (which) {
        case MyAchievementData::KillCount:
            return Copy(t->_AchievementKillCountConfigure);
        case MyAchievementData::GameCount:
            return Copy(t->_AchievementGameCountConfigure);
        case MyAchievementData::KillBest:
            return Copy(t->_AchievementKillBestCountConfigure);
        case MyAchievementData::AccLoginDay:
            return Copy(t->_AchievementAccLoginDayConfigure);
        case MyAchievementData::UsedSkin:
            return Copy(t->_AchievementUsedSkinCountConfigure);
        case MyAchievementData::ShootShell:
            return Copy(t->_AchievementShootShellCountConfigure);
        // ReciveCoin has no case of its own and is served here.
        default:
            return Copy(t->_AchievementReciveCoinCountConfigure);
    }
}

// For award amounts: a cell that is not a number counts as 0 and so pays nothing.
int AchievementCtrl::Number(const std::string& cell) {
    return configparse::ParseInt(cell).value_or(0);
}

// Counting stops at the first target above the counter, so the table must be in ascending order.
// Targets 10, 50, 100 with a counter of 60 give 2.
int AchievementCtrl::ReachedCount(const std::vector<TierRow>& table, int counter) {
    int reached = 0;
    for (const TierRow& row : table) {
        // A target that is not a number becomes the largest int, so a broken cell reads as out of
        // reach and not as already reached.
        if (configparse::ParseInt(row.Target).value_or(INT_MAX) > counter) break;
        ++reached;
    }
    return reached;
}

// The tier a row displays: the first one not yet claimed, or the last one when all are claimed.
// Recieved, Finished, DontFinish gives 1; three times Recieved gives 2; no tiers gives -1.
int AchievementCtrl::CurrentTier(const std::vector<ReciveStatuType>& states, std::size_t tiers) {
    // The saved states and the configured table can differ in length; the shorter one bounds the
    // result so that it is a valid index into both.
    const std::size_t n = std::min(states.size(), tiers);
    if (n == 0) return -1;
    for (std::size_t i = 0; i < n; ++i)
        if (states[i] == ReciveStatuType::Finished || states[i] == ReciveStatuType::DontFinish)
            return static_cast<int>(i);
    return static_cast<int>(n - 1);
}

// Names one award for display, with coins before gems before the tank, even when a tier holds
// several. Cells are compared as text, so only exactly "0" means no award: coin "0" and gem "5"
// give "宝石".
std::string AchievementCtrl::AwardKind(const TierRow& row) {
    if (row.Award_Coin != "0") return "金币";
    if (row.Award_Diamond != "0") return "宝石";
    if (row.Award_TankID != "0") return "坦克";
    return {};
}

// The level counts from 0. An unknown name, a level outside the table and a tier without an award
// all give an empty string.
std::string AchievementCtrl::GetAwardType(std::string_view name, int level) {
    const std::optional<int> row = RowOf(name);
    if (!row) return {};
    const std::vector<TierRow> table = TierTable(kKinds[static_cast<std::size_t>(*row)].counter);
    if (level < 0 || level >= static_cast<int>(table.size())) return {};
    return AwardKind(table[static_cast<std::size_t>(level)]);
}

// True when a stored tier state is Finished or the task list of unclaimed rewards is not empty.
// Counters are not compared here; FillRow does that and stores the result, so the rows must be
// filled first for a fresh answer.
bool AchievementCtrl::ComputeShowPoint() {
    MyAchievementData& data = MyAchievementData::Instance();
    for (const Kind& kind : kKinds) {
        const std::vector<ReciveStatuType>& states = data.buttonStatus[kind.counter];
        const std::size_t tiers = std::min(states.size(), TierTable(kind.counter).size());
        for (std::size_t i = 0; i < tiers; ++i)
            if (states[i] == ReciveStatuType::Finished) return true;
    }
    return !TaskMgr::Instance().unGetStateLis.empty();
}

std::string AchievementCtrl::getContentTxt(int contentID) {
    return MainMenuUICtrl::getContentTxt(std::to_string(contentID));
}

// ---- lifecycle --------------------------------------------------------------------------

void AchievementCtrl::Show() {
    // Before the first frame the tab handlers are not there yet, so the first
    // opening stays on the achievements tab and every later one shows the tasks.
    if (ui::Toggle* t = taskToggle.Get()) {
        // Switched off first so that switching on is a change even if the tab was already
        // selected, and its handler runs.
        t->SetIsOn(false);
        t->SetIsOn(true);
    }
    UITweenTool::Instance().UIShow(transform(), nullptr, true);
    if (ui::RectTransform* c = Content.Get()) c->SetAnchoredPosition({0, 0});
    ui::CanvasGroup* group = cg.Get();
    // Without a group there is no fade and no back-stack entry either, as the entry is tied to the
    // group.
    if (!group) return;
    UITweenTool::FadeInGroup(group, kFadeSeconds);
    // The entry can outlive this panel, so it holds a reference that is checked on use and not a
    // bare pointer.
    core::Ref<AchievementCtrl> self(this);
    if (AndroidBack* back = AndroidBack::instance.Get())
        back->PushBackStack(group, [self] {
            if (AchievementCtrl* me = self.Get()) me->Hide();
        });
}

// Also the action of the back-stack entry pushed in Show, so whatever must happen on closing
// belongs here.
void AchievementCtrl::Hide() {
    UITweenTool::FadeOutGroup(transform(), cg.Get());
    if (TaskPanel* panel = taskPanel.Get()) panel->SaveIfUnsaved();
}

void AchievementCtrl::OnStart() {
    // Without a menu page these references stay empty: the red point is then not drawn from here,
    // and award icons have no target to fly to.
    if (MainMenuUICtrl* menu = PanelMgr::GetPage<MainMenuUICtrl>()) {
        if (core::GameObject* point = menu->achievePointTf.Get()) pointImage = point->GetComponent<ui::Image>();
        if (core::Transform* t = menu->transform()->Find("strip/coinIcon"))
            CoinPos = dynamic_cast<ui::RectTransform*>(t);
        if (core::Transform* t = menu->transform()->Find("strip/gemIcon")) GemPos = dynamic_cast<ui::RectTransform*>(t);
    }
    // Keyed by the text key of kKinds, not the row key: the coins row is looked up as "积累金币"
    // although its row key is "累积获得金币". Must be filled before Init, which reads it through
    // FillRow.
    TextDic = {{"一共发射炮弹", 91}, {"使用不同的皮肤游戏", 92}, {"击杀坦克总数", 93}, {"单局杀人数", 94},
               {"游戏局数", 95},     {"积累金币", 96},           {"连续登录", 97}};
    if (const AchievementNameConfigure* title = MyInfoData::getAchievementNameConfigure())
        if (ui::Text* t = btnName.Get()) t->SetText(getContentTxt(Number(title->contentID)));
    if (ui::CanvasGroup* g = cg.Get()) g->SetAlpha(0);
    if (ui::RectTransform* c = Content.Get()) c->SetAnchoredPosition({0, 0});
    Init();
    core::Ref<AchievementCtrl> self(this);
    if (ui::Button* b = closeBtn.Get())
        b->onClick.AddListener([self] {
            if (AchievementCtrl* me = self.Get()) me->CloseClick();
        });
    if (ui::Toggle* t = achieveToggle.Get())
        t->onValueChanged.AddListener([self](bool on) {
            if (AchievementCtrl* me = self.Get()) me->OnAchieveToggle(on);
        });
    if (ui::Toggle* t = taskToggle.Get())
        t->onValueChanged.AddListener([self](bool on) {
            if (AchievementCtrl* me = self.Get()) me->OnTaskToggle(on);
        });
    wired_ = true;
    if (ui::Toggle* t = achieveToggle.Get()) {
        // Switched off silently so that the next line is a change and runs OnAchieveToggle,
        // whatever state the scene was saved in.
        t->SetIsOnWithoutNotify(false);
        t->SetIsOn(true);
    }
    GameEvent::onTaskUnGetEvent.AddListener(this, &AchievementCtrl::ShowPointUI);
}

void AchievementCtrl::OnDestroy() {
    for (const core::Ref<AchievementItemCtrl>& item : AchievementItems)
        if (AchievementItemCtrl* row = item.Get())
            if (ui::Button* b = row->reciveButton.Get()) b->onClick.RemoveAllListeners();
    if (ui::Button* b = closeBtn.Get()) b->onClick.RemoveAllListeners();
    // The event does not belong to this panel, so a listener left behind would be called on a
    // destroyed object.
    GameEvent::onTaskUnGetEvent.RemoveListener(this, &AchievementCtrl::ShowPointUI);
}

// ---- tabs -------------------------------------------------------------------------------

void AchievementCtrl::OnAchieveToggle(bool on) {
    // The tab being switched on updates both sides, so the event of the one switched off has
    // nothing to do.
    if (!on) return;
    AchieveShow();
    // The selected tab takes no clicks, so it cannot be switched off by clicking it again.
    if (ui::Toggle* t = achieveToggle.Get()) t->SetInteractable(false);
    if (ui::Toggle* t = taskToggle.Get()) t->SetInteractable(true);
    if (TaskPanel* panel = taskPanel.Get()) panel->Hide();
}

void AchievementCtrl::OnTaskToggle(bool on) {
    if (!on) return;
    if (ui::Toggle* t = achieveToggle.Get()) t->SetInteractable(true);
    if (ui::Toggle* t = taskToggle.Get()) t->SetInteractable(false);
    AchieveHide();
    if (TaskPanel* panel = taskPanel.Get()) panel->Show();
    GameAnalysticCtrl::Instance().GA_Task();
}

void AchievementCtrl::AchieveShow() {
    if (ui::CanvasGroup* g = achieveCg.Get()) {
        g->SetAlpha(1);
        g->interactable = true;
        g->blocksRaycasts = true;
    }
    if (ui::ScrollRect* s = scrollRect.Get()) {
        s->SetEnabled(false);
        if (ui::RectTransform* list = s->content.Get()) list->SetAnchoredPosition({0, 0});
        s->SetEnabled(true);
    }
    if (ui::Image* img = toggleImg.Get()) img->SetSprite("UI/shopping/当前选项");
}

// Transparency alone would leave the hidden list catching clicks meant for the task panel, so both
// input flags go off as well.
void AchievementCtrl::AchieveHide() {
    if (ui::CanvasGroup* g = achieveCg.Get()) {
        g->SetAlpha(0);
        g->interactable = false;
        g->blocksRaycasts = false;
    }
    if (ui::Image* img = toggleImg.Get()) img->SetSprite("UI/shopping/未选项");
}

// ---- the list ---------------------------------------------------------------------------

const std::string& AchievementCtrl::KindSprite(int row) const {
    // The order must match kKinds entry by entry. The row is not range-checked; it has to come
    // from RowOf, which gives 0 to 6.
    const std::array<const std::string*, 7> sprites = {
        &Sprite_ShootCount,    &Sprite_KillCount,     &Sprite_RecieveCoinCount, &Sprite_GameCount,
        &Sprite_KillBestCount, &Sprite_AccLoginCount, &Sprite_UsedSkinCount};
    return *sprites[static_cast<std::size_t>(row)];
}

// Rows are matched by the item's name, not its position, and an item with an unknown name is left
// as it is. Can be run again at any time and is, after each claim.
void AchievementCtrl::Init() {
    for (const core::Ref<AchievementItemCtrl>& held : AchievementItems) {
        AchievementItemCtrl* item = held.Get();
        if (!item) continue;
        if (const std::optional<int> row = RowOf(item->name)) FillRow(*item, *row);
    }
    // Comes last, because filling the rows may have turned tiers to Finished.
    ShowPointUI();
}

// Brings one row in line with its counter and claim states. It also writes: a current tier whose
// target is reached is stored as Finished here, which is what makes it claimable.
void AchievementCtrl::FillRow(AchievementItemCtrl& item, int row) {
    const Kind& kind = kKinds[static_cast<std::size_t>(row)];
    MyAchievementData& data = MyAchievementData::Instance();
    const int counter = data.counters[kind.counter].Value();
    const std::vector<TierRow> table = TierTable(kind.counter);

    if (ui::Image* img = item.Imagetype.Get()) img->SetSprite(KindSprite(row));
    if (const auto text = TextDic.find(kind.textKey); text != TextDic.end())
        if (ui::Text* t = item.DescriptText.Get()) t->SetText(getContentTxt(text->second));

    const int reached = ReachedCount(table, counter);
    for (std::size_t i = 0; i < item.StarsImages.size(); ++i) {
        ui::Image* star = item.StarsImages[i].Get();
        if (!star) continue;
        // Star images beyond the number of tiers are hidden. With five images, three tiers and two
        // reached, the first two are bright, the third dim and the last two hidden.
        SetShown(star->gameObject(), i < table.size());
        star->SetSprite(static_cast<int>(i) < reached ? Start_Heigh : Start_Low);
    }

    const int level = CurrentTier(data.buttonStatus[kind.counter], table.size());
    // With no tier to show, the bar, the button and the award keep what they had.
    if (level < 0) return;
    const TierRow& tier = table[static_cast<std::size_t>(level)];
    const int target = configparse::ParseInt(tier.Target).value_or(INT_MAX);
    // Only the displayed tier is promoted, and only from DontFinish, so a claimed tier never
    // becomes claimable again. With targets 10 and 50 and a counter of 60, the second tier turns
    // Finished in the refill after the first is claimed.
    if (counter >= target &&
        data.buttonStatus[kind.counter][static_cast<std::size_t>(level)] == ReciveStatuType::DontFinish)
        MyAchievementData::SetButtonStatus(kind.counter, level, ReciveStatuType::Finished);

    if (ui::Text* t = item.sliderText.Get()) t->SetText(core::Str(counter, "/", target));
    // 30 of 50 gives 0.6. A target of zero or less shows a full bar and avoids the division.
    if (ui::Slider* s = item.slider.Get())
        s->SetValue(target > 0 ? static_cast<float>(counter) / static_cast<float>(target) : 1.0f);

    // Read again and not remembered from above, because the promotion may just have changed it.
    const bool claimable =
        data.buttonStatus[kind.counter][static_cast<std::size_t>(level)] == ReciveStatuType::Finished;
    if (ui::Button* b = item.reciveButton.Get()) {
        if (auto* img = b->gameObject()->GetComponent<ui::Image>())
            img->SetSprite(claimable ? ButtonCanClick : ButtonCannotClick);
        b->SetInteractable(claimable);
        // The row is filled many times; without this, listeners would pile up and a single click
        // would run several claims.
        b->onClick.RemoveAllListeners();
        if (claimable) {
            // The listener carries its own copy of the key and the level of this fill.
            // ButtonOnclick checks the tier's state again, so a listener from an earlier fill
            // cannot pay twice.
            core::Ref<AchievementCtrl> self(this);
            const std::string key = kind.key;
            b->onClick.AddListener([self, key, level] {
                if (AchievementCtrl* me = self.Get()) me->ButtonOnclick(key, level);
            });
        }
    }

    const std::string award = AwardKind(tier);
    if (award == "金币" || award == "宝石") {
        ShowTankIcon(item, false);
        const bool coin = award == "金币";
        if (ui::Image* img = item.reciveImage.Get()) {
            img->SetSprite(coin ? CoinSprit : DiamondSprit);
            img->SetNativeSize();
        }
        if (ui::Text* t = item.recieveText.Get()) t->SetText(coin ? tier.Award_Coin : tier.Award_Diamond);
    } else if (award == "坦克") {
        ShowTankIcon(item, true);
        // The tank's id is the last part of the sprite path: id "3" loads
        // "UI/Resources/TankICON/3".
        if (ui::Image* img = item.tankIcon.Get()) img->SetSprite("UI/Resources/TankICON/" + tier.Award_TankID);
    }
}

// The tank icon and the pair of currency icon and amount share the award area; one is hidden
// whenever the other is shown.
void AchievementCtrl::ShowTankIcon(AchievementItemCtrl& item, bool isShow) {
    if (ui::Image* img = item.tankIcon.Get()) SetShown(img->gameObject(), isShow);
    if (ui::Image* img = item.reciveImage.Get()) SetShown(img->gameObject(), !isShow);
    if (ui::Text* t = item.recieveText.Get()) SetShown(t->gameObject(), !isShow);
}

// Pays one tier: check, mark, pay, animate, refill. The level comes from the listener made by
// FillRow, and a key or level that no longer fits ends the call without effect.
void AchievementCtrl::ButtonOnclick(const std::string& type, int level) {
    const std::optional<int> row = RowOf(type);
    if (!row) return;
    const Kind& kind = kKinds[static_cast<std::size_t>(*row)];
    const std::vector<TierRow> table = TierTable(kind.counter);
    std::vector<ReciveStatuType>& states = MyAchievementData::Instance().buttonStatus[kind.counter];
    // Only a claimable tier pays, and it is marked claimed before anything is paid.
    if (level < 0 || level >= static_cast<int>(std::min(states.size(), table.size())) ||
        states[static_cast<std::size_t>(level)] != ReciveStatuType::Finished)
        return;
    FlowAnalytics::Record("r");
    AudioController::Instance().SoundPlay(AudioName::button, SFX());
    MyAchievementData::SetButtonStatus(kind.counter, level, ReciveStatuType::Recieved);

    const TierRow& tier = table[static_cast<std::size_t>(level)];
    // Pays each award the tier lists, although the row displays only the one AwardKind picks. A
    // "0" cell adds nothing.
    GlobalPersistanceData::AddGem(Number(tier.Award_Diamond));
    GlobalPersistanceData::AddCoin(Number(tier.Award_Coin));
    if (const int tank = Number(tier.Award_TankID); tank != 0)
        RewardManager::Instance().ShowReward(RewardType::Achievement, RewardGood::tankSkin, tank, nullptr);

    // Taken by position, while Init matches by name, so AchievementItems has to be in the order of
    // kKinds for the icon to start from the right row.
    AchievementItemCtrl* item = *row < static_cast<int>(AchievementItems.size())
                                    ? AchievementItems[static_cast<std::size_t>(*row)].Get()
                                    : nullptr;
    ui::RectTransform* from = item ? item->AwardPos.Get() : nullptr;
    const std::string award = AwardKind(tier);
    // Only coins and gems fly to the menu strip; a tank is presented by the reward call above.
    if (award == "金币" || award == "宝石") {
        const bool coin = award == "金币";
        RecieveAwardAnim(coin ? AwardTypeEnum::Coin : AwardTypeEnum::Diamond, from, (coin ? CoinPos : GemPos).Get(),
                         rect.Get(), kIconScale);
        if (from) ParticalManger::Instance().PlayParticalNoPool(coin ? 0 : 1, from);
    }
    // Clears rows that FillRow may pass over too. `type` refers to the key held by the listener
    // now running, which may go away here, so do not read it from this point on.
    for (const core::Ref<AchievementItemCtrl>& held : AchievementItems)
        if (AchievementItemCtrl* r = held.Get())
            if (ui::Button* b = r->reciveButton.Get()) b->onClick.RemoveAllListeners();
    Init();
}

// Runs after each fill and whenever onTaskUnGetEvent fires, so both claimable tiers and waiting
// task rewards keep the point up to date.
void AchievementCtrl::ShowPointUI() {
    showPoint = ComputeShowPoint();
    if (ui::Image* img = pointImage.Get()) {
        img->SetEnabled(showPoint);
        // An enabled image on an inactive object stays invisible, so the object is switched on as
        // well. When the point goes out, only the image is disabled.
        if (showPoint) img->gameObject()->SetActive(true);
    }
    if (MainMenuUICtrl* menu = PanelMgr::GetPage<MainMenuUICtrl>()) menu->SetPointDic(kPointEntry, showPoint);
}

// ---- flying award icons -----------------------------------------------------------------

void AchievementCtrl::RecieveAwardAnim(AwardTypeEnum type, ui::RectTransform* startPos, ui::RectTransform* targetPos,
                                       ui::RectTransform* parentRect, float scale) {
    ui::RectTransform* templ = awardIconTemplate.Get();
    // A template, a start and a parent are required; a missing target is allowed and handled
    // below.
    if (!templ || !startPos || !parentRect) return;
    core::GameObject* copy = core::Instantiate(*templ->gameObject(), parentRect);
    copy->SetActive(true);
    if (auto* img = copy->GetComponent<ui::Image>()) {
        img->SetSprite(type == AwardTypeEnum::Diamond ? DiamondSprit : CoinSprit);
        img->SetNativeSize();
    }
    // World positions are used because the start and the target sit under different parents.
    copy->transform()->SetPosition(startPos->position());
    copy->transform()->SetLocalScale({scale, scale, scale});
    const AudioName sound = type == AwardTypeEnum::Diamond ? AudioName::getgems : AudioName::coinsget;
    // Without a target the icon stays where it started, and the sound and the clean-up still
    // follow.
    const core::Vector3 to = targetPos ? targetPos->position() : startPos->position();
    // Captures only the sound, so it does not depend on this panel still existing.
    tween::Move(copy->transform(), to, kFlySeconds).OnComplete([sound] {
        AudioController::Instance().SoundPlay(sound, SFX());
    });
    StartRoutine(AwardDestroy(core::Ref<core::GameObject>(copy)));
}

// Removes the flying icon: 1.2 s of waiting, then a fade of 0.5 s that is cut off once the alpha
// is down to 0.1, so the icon is gone by about 1.7 s.
core::Routine AchievementCtrl::AwardDestroy(core::Ref<core::GameObject> copy) {
    co_await core::WaitSeconds{1.2f};
    tween::Tween fade;
    // Checked again after each frame, as the icon may have been destroyed elsewhere in the
    // meantime.
    while (copy) {
        ui::CanvasGroup* group = copy->GetComponent<ui::CanvasGroup>();
        // An icon without a group cannot fade and is destroyed right after the wait.
        if (!group || group->alpha <= 0.1f) break;
        // The loop passes here every frame; the test keeps one fade running and does not start it
        // over each time.
        if (!fade.IsActive()) fade = tween::Fade(group, 0.0f, 0.5f);
        co_await core::NextFrame{};
    }
    if (copy) core::Destroy(copy.Get());
}

// ---- registration -----------------------------------------------------------------------

void AchievementCtrl::RegisterTypes() {
    using A = AchievementCtrl;
    // Ties each field name to its member. The strings are separate from the members, so renaming a
    // member leaves the registered name as it was.
    core::RegisterType<A, PanelBase>("AchievementCtrl")
        .Field("AchievementItems", &A::AchievementItems)
        .Field("cg", &A::cg)
        .Field("achieveCg", &A::achieveCg)
        .Field("scrollRect", &A::scrollRect)
        .Field("taskPanel", &A::taskPanel)
        .Field("achieveToggle", &A::achieveToggle)
        .Field("taskToggle", &A::taskToggle)
        .Field("toggleImg", &A::toggleImg)
        .Field("Sprite_ShootCount", &A::Sprite_ShootCount)
        .Field("Sprite_KillCount", &A::Sprite_KillCount)
        .Field("Sprite_RecieveCoinCount", &A::Sprite_RecieveCoinCount)
        .Field("Sprite_GameCount", &A::Sprite_GameCount)
        .Field("Sprite_KillBestCount", &A::Sprite_KillBestCount)
        .Field("Sprite_AccLoginCount", &A::Sprite_AccLoginCount)
        .Field("Sprite_UsedSkinCount", &A::Sprite_UsedSkinCount)
        .Field("Start_Heigh", &A::Start_Heigh)
        .Field("Start_Low", &A::Start_Low)
        .Field("CoinSprit", &A::CoinSprit)
        .Field("DiamondSprit", &A::DiamondSprit)
        .Field("ButtonCanClick", &A::ButtonCanClick)
        .Field("ButtonCannotClick", &A::ButtonCannotClick)
        .Field("Content", &A::Content)
        .Field("rect", &A::rect)
        .Field("awardIconTemplate", &A::awardIconTemplate)
        .Field("closeBtn", &A::closeBtn)
        .Field("btnName", &A::btnName);
    using I = AchievementItemCtrl;
    // The registered "name" is what Init hands to RowOf, so its value must equal one of the row
    // keys in kKinds or the row stays unfilled.
    core::RegisterType<I>("AchievementItemCtrl")
        .Field("name", &I::name)
        .Field("Imagetype", &I::Imagetype)
        .Field("DescriptText", &I::DescriptText)
        .Field("StarsImages", &I::StarsImages)
        .Field("slider", &I::slider)
        .Field("sliderText", &I::sliderText)
        .Field("reciveButton", &I::reciveButton)
        .Field("reciveImage", &I::reciveImage)
        .Field("recieveText", &I::recieveText)
        .Field("tankIcon", &I::tankIcon)
        .Field("FillRct", &I::FillRct)
        .Field("AwardPos", &I::AwardPos);
    using T = TaskPanel;
    // The task panel's fields are registered here together with the screen that holds it, so a new
    // field of that class has to be added in this place.
    core::RegisterType<T>("TaskPanel")
        .Field("itemBar", &T::itemBar)
        .Field("totalTask", &T::totalTask)
        .Field("cg", &T::cg)
        .Field("content", &T::content)
        .Field("scrollRect", &T::scrollRect)
        .Field("toggleImg", &T::toggleImg)
        .Field("totalTaskRewardBt", &T::totalTaskRewardBt);
}
