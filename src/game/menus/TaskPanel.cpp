// The daily-tasks tab: rows, stage claims, the total-progress bar, milestones and the chest.
#include "game/menus/TaskPanel.h"

#include <algorithm>
#include <climits>

#include "game/data/ConfigParse.h"
#include "game/data/GlobalPersistanceData.h"
#include "game/data/MyInfoData.h"
#include "game/data/ProfileStore.h"
#include "game/data/RewardManager.h"
#include "game/data/SaveTypeSerializers.h"
#include "game/data/TaskMgr.h"
#include "game/frame/AudioController.h"
#include "game/frame/PathManager.h"
#include "game/frame/QvTools.h"
#include "game/menus/MainMenuUICtrl.h"
#include "game/menus/TaskTipPage.h"
#include "game/services/GameAnalysticCtrl.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiTweens.h"
#include "platform/ui/Widgets.h"

namespace {

constexpr core::Color kGrey{0.6f, 0.6f, 0.6f, 1};
constexpr float kBarSeconds = 0.6f;
constexpr float kFlySeconds = 1.0f;

// A function-local static is built on first use and shared by all panels, so SetRandomSource and
// Flip work on the same object.
TaskPanel::RandomSource& Source() {
    static TaskPanel::RandomSource source;
    return source;
}

// Yields 0 or 1, because the upper bound of 2 is exclusive. ArmChest takes 1 as the tank side of
// the chest.
int Flip() {
    if (Source()) return Source()(0, 2);
    return core::CosmeticRandom().Range(0, 2);
}

// The result has at least one part, even when the separator does not occur, so callers may read
// index 0 unchecked. "0|100" gives "0" and "100", and a trailing separator adds an empty last
// part. The parts are views into `text`, which must outlive them.
std::vector<std::string_view> Split(std::string_view text, std::string_view sep) {
    std::vector<std::string_view> parts;
    std::size_t start = 0;
    while (true) {
        const std::size_t at = text.find(sep, start);
        parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
        if (at == std::string_view::npos) break;
        // Moves on by the separator's full byte length, which lets the multi-byte "、" of the chest
        // cell work like the one-byte "|".
        start = at + sep.size();
    }
    return parts;
}

int IntOr(std::string_view cell, int fallback) {
    return configparse::ParseInt(std::string(cell)).value_or(fallback);
}

// Widens to long long before adding, so the sum itself cannot overflow, and then clamps: INT_MAX
// plus 1 stays INT_MAX instead of wrapping to a negative payment.
int SaturatingAdd(int a, int b) {
    return static_cast<int>(std::clamp<long long>(static_cast<long long>(a) + b, INT_MIN, INT_MAX));
}

// Gives null for a null root, a missing path or a missing component. Callers can therefore chain
// lookups, as FillRow does with the button object and its children, and test only the last result.
template <typename T>
T* Child(core::GameObject* root, std::string_view path) {
    if (!root) return nullptr;
    core::Transform* t = root->transform()->Find(path);
    return t ? t->gameObject()->GetComponent<T>() : nullptr;
}

core::GameObject* ChildObject(core::GameObject* root, std::string_view path) {
    if (!root) return nullptr;
    core::Transform* t = root->transform()->Find(path);
    return t ? t->gameObject() : nullptr;
}

void SetText(ui::Text* text, const std::string& value) {
    if (text) text->SetText(value);
}

// The coin or gem picture of a reward type, fitted into the box of its kind.
void ShowRewardIcon(ui::Image* icon, int type, float coinSide, float gemSide) {
    if (!icon) return;
    // A type other than 0 or 1 matches neither branch, and the image keeps the picture it had.
    if (type == 0) {
        icon->SetSprite(PathManager::coinPath1);
        QvTools::Instance().SetTextureFit(icon, {coinSide, coinSide});
    } else if (type == 1) {
        icon->SetSprite(PathManager::gemPath1);
        QvTools::Instance().SetTextureFit(icon, {gemSide, gemSide});
    }
}

// Null while the main menu page does not exist or lacks the path. ShowAni copes with that by
// dropping the flight and still paying.
ui::RectTransform* MenuIcon(const char* path) {
    MainMenuUICtrl* menu = PanelMgr::GetPage<MainMenuUICtrl>();
    if (!menu) return nullptr;
    core::Transform* t = menu->transform()->Find(path);
    return t ? dynamic_cast<ui::RectTransform*>(t) : nullptr;
}

}  // namespace

// ---- rules ------------------------------------------------------------------------------

void TaskPanel::SetRandomSource(RandomSource source) {
    Source() = std::move(source);
}

// Reads "1|25" as 25 gems. A cell without "|" keeps its type and gets count 0, and a type that is
// not a number becomes -1, which ClaimPayment and ShowAni both pass over.
TaskPanel::Reward TaskPanel::ParseReward(std::string_view text) {
    const std::vector<std::string_view> parts = Split(text, "|");
    Reward reward;
    reward.type = IntOr(parts[0], -1);
    reward.count = parts.size() > 1 ? IntOr(parts[1], 0) : 0;
    return reward;
}

// A stage outside 1 to 3 yields the default reward, type -1 and count 0, which pays nothing.
TaskPanel::Reward TaskPanel::StageReward(const TaskConfig& cfg, int stage) {
    switch (stage) {
        case 1:
            return ParseReward(cfg.reward1);
        case 2:
            return ParseReward(cfg.reward2);
        case 3:
            return ParseReward(cfg.reward3);
        default:
            return {};
    }
}

// Tests the thresholds from the lowest up, so they have to ascend. With 5, 10 and 20, a counter of
// 4 gives 0, 12 gives 2 and 20 gives 3. A threshold that is not a number reads as INT_MAX, which
// keeps its stage out of reach.
int TaskPanel::GetSamllTaskNum(int current, const TaskConfig& cfg) {
    if (current < IntOr(cfg.level1, INT_MAX)) return 0;
    if (current < IntOr(cfg.level2, INT_MAX)) return 1;
    if (current < IntOr(cfg.level3, INT_MAX)) return 2;
    return 3;
}

TaskPanel::Payment TaskPanel::ClaimPayment(const TaskConfig& cfg, int claimed, int stage) {
    Payment pay;
    // Starts one above the last paid stage and stops at 3. With claimed 1 and stage 3 it adds the
    // rewards of stages 2 and 3; with claimed equal to stage the loop does not run and the payment
    // stays 0.
    for (int s = std::max(claimed, 0) + 1; s <= std::min(stage, 3); ++s) {
        const Reward r = StageReward(cfg, s);
        if (r.type == 0) pay.coins = SaturatingAdd(pay.coins, r.count);
        if (r.type == 1) pay.gems = SaturatingAdd(pay.gems, r.count);
    }
    return pay;
}

// The keys are row numbers as text, while claims are looked up by task id. An id without an entry
// is no problem: Claimed reads it as 0 and ClaimStage adds it.
std::map<std::string, int> TaskPanel::NewRecord(std::size_t taskRows) {
    std::map<std::string, int> record{{kMilestoneKey, 0}};
    for (std::size_t i = 0; i < taskRows; ++i) record[std::to_string(i)] = 0;
    return record;
}

int TaskPanel::ClaimedStages(const std::map<std::string, int>& record) {
    int sum = 0;
    // The milestone entry shares the map but counts something else, so adding it would push the
    // bar ahead. {"-1": 2, "0": 3, "4": 1} gives 4. Negative values count as 0.
    for (const auto& [key, value] : record)
        if (key != kMilestoneKey) sum = SaturatingAdd(sum, std::max(value, 0));
    return sum;
}

int TaskPanel::ReachedMilestones(int claimedStages) {
    // Integer division drops the odd stage: 7 claimed stages reach milestone 3. The clamp comes
    // first, so 13 stages count as 10 and give 5, the number of the chest.
    return std::clamp(claimedStages, 0, kStagesForFullBar) / 2;
}

// "1|50、3|12|15" becomes good 1 with count 50, tankGood 3 and tanks 12 and 15. Without the second
// half tankGood stays empty, which ChestCandidate takes as no tank offer.
TaskPanel::Chest TaskPanel::ParseChest(std::string_view reward5) {
    Chest chest;
    const std::vector<std::string_view> halves = Split(reward5, "、");
    const std::vector<std::string_view> first = Split(halves[0], "|");
    chest.good = IntOr(first[0], -1);
    chest.count = first.size() > 1 ? IntOr(first[1], 0) : 0;
    if (halves.size() > 1) {
        const std::vector<std::string_view> second = Split(halves[1], "|");
        chest.tankGood = IntOr(second[0], -1);
        // Starts at 1 because the first cell of this half is the good. Ids that are not numbers
        // are skipped, and the rest keep their order, which decides which tank is offered first.
        for (std::size_t i = 1; i < second.size(); ++i)
            if (auto id = configparse::ParseInt(std::string(second[i]))) chest.tanks.push_back(*id);
    }
    return chest;
}

// Ownership comes in as a function, so the rule can run without the player's data. With tanks 12
// and 15 and 12 owned, the result is 15; once all are owned it is empty and the chest falls back
// to its plain good.
std::optional<int> TaskPanel::ChestCandidate(const Chest& chest, const std::function<bool(int)>& owned) {
    if (!chest.tankGood) return std::nullopt;
    for (int id : chest.tanks)
        if (!owned(id)) return id;
    return std::nullopt;
}

// ---- the record -------------------------------------------------------------------------

void TaskPanel::LoadRecord() {
    // Registration comes before the first access to the record, which is stored as a map.
    RegisterSaveTypes();
    save::SaveFile& values = profile::Values();
    const std::string& draw = TaskMgr::Instance().drawStamp;
    // The record belongs to one draw of the day's tasks: claims of another draw
    // (yesterday's, or a redraw) say nothing about the tasks shown now.
    const bool sameDraw = values.Exists(kRecordKey) && profile::LoadOr<std::string>(kDrawKey, std::string()) == draw;
    // A fresh record exists only in memory at first. It reaches the profile with the first claim
    // or milestone, or through SaveIfUnsaved, which looks at unsaved_.
    getRewardState = sameDraw ? profile::LoadOr<std::map<std::string, int>>(kRecordKey, {})
                              : NewRecord(MyInfoData::getTaskConfig().size());
    // A stored record may lack the milestone entry or hold a value out of range. Afterwards it
    // lies between 0 and 5, which the comparisons in EvaluateMilestones and GrantChest rely on.
    if (!getRewardState.contains(kMilestoneKey)) getRewardState[kMilestoneKey] = 0;
    getRewardState[kMilestoneKey] = std::clamp(getRewardState[kMilestoneKey], 0, kMilestones);
    unsaved_ = !sameDraw;
    loaded = true;
    init = true;
}

void TaskPanel::SaveGetRewardState() {
    // Before LoadRecord has run the map is empty, and saving it would overwrite the claims in the
    // profile.
    if (!loaded) return;
    unsaved_ = false;
    save::SaveFile& values = profile::Values();
    // The batch lives until the function returns, so it spans both saves and the OnCloseGame call
    // below. Ending it earlier would split the record from the draw it names.
    save::Database::Batch together(values.Db());
    values.Save(kRecordKey, getRewardState);
    values.Save(kDrawKey, TaskMgr::Instance().drawStamp);
    // The draw the record names is committed with it, so a crash can never pair
    // these claims with another draw.
    TaskMgr::Instance().OnCloseGame();
}

// Limited to 0 to 3, so a damaged entry cannot lead ClaimPayment outside the three stages. An
// absent entry means nothing was claimed.
int TaskPanel::Claimed(int taskId) const {
    const auto found = getRewardState.find(std::to_string(taskId));
    return found == getRewardState.end() ? 0 : std::clamp(found->second, 0, 3);
}

// ---- lifecycle --------------------------------------------------------------------------

void TaskPanel::OnStart() {
    // Show may come before OnStart. Whichever runs first loads the record, and the other leaves it
    // alone, so claims made in between are kept.
    if (!loaded) LoadRecord();
    coinPos = MenuIcon("strip/coinIcon");
    gemPos = MenuIcon("strip/gemIcon");
}

// The chest's pulse loops without end and the bar's tween may be in mid-run, so both are stopped
// before the widgets they move go away.
void TaskPanel::OnDestroy() {
    // Every change was saved when it was made; nothing is left to write here.
    totalTaskTween.Kill();
    barTween_.Kill();
}

ui::Slider* TaskPanel::TotalSlider() const {
    return Child<ui::Slider>(totalTask.Get(), "Slider");
}

// Resets the tab to its starting look and then refreshes it. The bar restarts at 0 so that
// RefleshTotal sees a difference and plays the fill, whose end triggers EvaluateMilestones. That
// is how milestones still open from an earlier visit get paid.
void TaskPanel::Show() {
    if (!loaded) LoadRecord();
    if (ui::Image* img = toggleImg.Get()) img->SetSprite("UI/shopping/当前选项");
    if (ui::CanvasGroup* g = cg.Get()) {
        g->SetAlpha(1);
        g->interactable = true;
        g->blocksRaycasts = true;
    }
    // Scrolling is off while the content returns to its origin, and is turned on again only after
    // the move.
    if (ui::ScrollRect* s = scrollRect.Get()) s->SetEnabled(false);
    if (ui::RectTransform* c = content.Get()) c->SetAnchoredPosition({0, 0});
    if (ui::ScrollRect* s = scrollRect.Get()) s->SetEnabled(true);
    // The old fill has to stop first, or it would go on writing its own values over the 0 set
    // here.
    barTween_.Kill();
    if (ui::Slider* bar = TotalSlider()) bar->SetValue(0);
    // The chest looks unearned until the fill ends; EvaluateMilestones then sets its colour and
    // its finish mark from the record.
    if (ui::Button* chest = totalTaskRewardBt.Get()) {
        if (ui::Image* pic = Child<ui::Image>(chest->gameObject(), "rewardImg")) pic->color = kGrey;
        if (core::GameObject* finish = ChildObject(chest->gameObject(), "finish")) finish->SetActive(false);
    }
    Reflesh();
}

// Only visibility and input change. The panel stays active and its tweens run on, so a fill that
// was under way can still end and pay its milestones.
void TaskPanel::Hide() {
    if (ui::CanvasGroup* g = cg.Get()) {
        g->SetAlpha(0);
        g->interactable = false;
        g->blocksRaycasts = false;
    }
    if (ui::Image* img = toggleImg.Get()) img->SetSprite("UI/shopping/未选项");
}

// ---- the rows ---------------------------------------------------------------------------

void TaskPanel::Reflesh() {
    // The rows are existing children of the item bar and are reused. Those beyond the task list
    // are hidden, and tasks beyond the last child get no row.
    const std::vector<TaskConfig>& tasks = TaskMgr::Instance().taskInfo();
    core::GameObject* bar = itemBar.Get();
    if (bar) {
        const int rows = bar->transform()->childCount();
        for (int i = 0; i < rows; ++i) {
            core::GameObject* row = bar->transform()->GetChild(i)->gameObject();
            const bool has = i < static_cast<int>(tasks.size());
            row->SetActive(has);
            if (has) FillRow(row, tasks[static_cast<std::size_t>(i)], i);
        }
    }
    RefleshTotal();
}

void TaskPanel::FillRow(core::GameObject* row, const TaskConfig& cfg, int rowIndex) {
    // The config id serves as the task's kind as well: it selects the counter, the text and
    // picture, and the entry in the record.
    const int kind = IntOr(cfg.id, -1);
    const int counter = TaskMgr::Instance().Counter(kind);
    const int level3 = IntOr(cfg.level3, 0);
    // A missing or zero last threshold shows a full bar, which avoids a division by zero.
    if (ui::Slider* s = Child<ui::Slider>(row, "Slider"))
        s->SetValue(level3 > 0 ? static_cast<float>(counter) / static_cast<float>(level3) : 1.0f);
    // The text stops at the goal: a counter of 23 against 20 reads "20/20".
    SetText(Child<ui::Text>(row, "progressTxt"),
            counter < level3 ? core::Str(counter, "/", level3) : core::Str(level3, "/", level3));
    if (auto textId = TaskTipPage::KindTextId(kind, TaskMgr::Instance().tankModle))
        SetText(Child<ui::Text>(row, "taskTxt"), MainMenuUICtrl::getContentTxt(std::to_string(*textId)));
    if (auto picture = TaskTipPage::KindPicture(kind))
        if (ui::Image* img = Child<ui::Image>(row, "taskImg")) img->SetSprite(*picture);

    const int stage = GetSamllTaskNum(counter, cfg);
    const int claimed = Claimed(kind);
    core::GameObject* buttonObject = ChildObject(row, "rewardBt");
    if (core::GameObject* finish = ChildObject(buttonObject, "finish")) finish->SetActive(claimed > 2);

    // A claim is open when the counter has passed more stages than were paid. Otherwise the button
    // previews the next stage. Reached 0 shows 1; reached 2 with 2 paid shows 3; reached 3 with 3
    // paid stays at 3. Reached 2 with none paid shows stage 2, while the claim pays stages 1 and 2
    // together.
    const bool clickable = stage > 0 && claimed < stage;
    const int shown = stage == 0 ? 1 : clickable ? stage : std::min(stage + 1, 3);
    const Reward reward = StageReward(cfg, shown);
    // Types other than 0 are passed as 1, so ShowRewardIcon sets either the coin or the gem
    // picture here.
    if (ui::Image* icon = Child<ui::Image>(buttonObject, "Image"))
        ShowRewardIcon(icon, reward.type == 0 ? 0 : 1, 80, 120);
    SetText(Child<ui::Text>(buttonObject, "num"), std::to_string(reward.count));
    if (ui::Button* button = buttonObject ? buttonObject->GetComponent<ui::Button>() : nullptr) {
        // FillRow runs on every refresh with the same button. Without this, old claim listeners
        // would pile up and one press would run them all.
        button->onClick.RemoveAllListeners();
        button->onClick.AddListener([] {
            AudioController::Instance().SoundPlay(AudioName::button, GlobalPersistanceData::Instance().SFXVolume());
        });
        button->SetInteractable(clickable);
        if (ui::Image* img = buttonObject->GetComponent<ui::Image>()) {
            img->raycastTarget = clickable;
            img->SetSprite(clickable ? "UI/task/达成按钮" : "UI/task/未达成按钮");
        }
        if (clickable) {
            // The listener holds a weak reference and plain numbers, not `this` or the config,
            // since panel and task list may have changed by the time of the press. ClaimStage
            // looks the task up again by its row.
            core::Ref<TaskPanel> self(this);
            button->onClick.AddListener([self, rowIndex, stage] {
                if (TaskPanel* me = self.Get()) me->ClaimStage(rowIndex, stage);
            });
        }
    }

    static constexpr std::array<const char*, 3> kMarkers = {"level1", "level2", "level3"};
    // Unlike the button, the three markers show the reward of each stage whatever was claimed. The
    // first marker has smaller boxes, 40 for coins and 70 for gems against 50 and 80.
    for (int s = 1; s <= 3; ++s) {
        core::GameObject* marker = ChildObject(row, kMarkers[static_cast<std::size_t>(s - 1)]);
        const Reward r = StageReward(cfg, s);
        SetText(Child<ui::Text>(marker, "rewardTxt"), std::to_string(r.count));
        const float coinSide = s == 1 ? 40.0f : 50.0f;
        const float gemSide = s == 1 ? 70.0f : 80.0f;
        ShowRewardIcon(Child<ui::Image>(marker, "rewardTxt/Image"), r.type, coinSide, gemSide);
    }
}

// Pays all open stages up to `stage` in one go. The order matters: check, work out the payment,
// record and save, then refresh and pay. An index outside the current task list does nothing.
void TaskPanel::ClaimStage(int row, int stage) {
    const std::vector<TaskConfig>& tasks = TaskMgr::Instance().taskInfo();
    if (row < 0 || row >= static_cast<int>(tasks.size())) return;
    const TaskConfig& cfg = tasks[static_cast<std::size_t>(row)];
    const int taskId = IntOr(cfg.id, -1);
    const int claimed = Claimed(taskId);
    // The reached stage is checked again: a second press on a stale button pays nothing.
    if (stage <= claimed || stage > GetSamllTaskNum(TaskMgr::Instance().Counter(taskId), cfg)) return;
    // Worked out from the count read above, before the record is raised to `stage`; reading it
    // afterwards would leave nothing to pay.
    const Payment pay = ClaimPayment(cfg, claimed, stage);

    // The record is written and saved before any currency is added, so an interruption between the
    // two cannot make the same stage payable again.
    getRewardState[std::to_string(taskId)] = stage;
    SaveGetRewardState();
    std::vector<int>& unclaimed = TaskMgr::Instance().unGetStateLis;
    if (std::find(unclaimed.begin(), unclaimed.end(), taskId) != unclaimed.end())
        TaskMgr::Instance().RemoveUnGetTask(taskId);
    GameAnalysticCtrl::Instance().GA_Task(taskId, stage);

    // The reward icon is only the starting point of the flight. If it is not found, `from` stays
    // null and ShowAni pays without an animation.
    ui::RectTransform* from = nullptr;
    if (core::GameObject* bar = itemBar.Get(); bar && row < bar->transform()->childCount())
        if (core::Transform* icon = bar->transform()->GetChild(row)->Find("rewardBt/Image"))
            from = dynamic_cast<ui::RectTransform*>(icon);
    Reflesh();
    // These calls make the payment as well as the animation. Coins and gems go separately, since a
    // claim over several stages can hold both.
    if (pay.coins > 0) ShowAni(from, 0, pay.coins);
    if (pay.gems > 0) ShowAni(from, 1, pay.gems);
}

// ---- flying icons -----------------------------------------------------------------------

void TaskPanel::ShowAni(ui::RectTransform* traget, int typeId, int count) {
    if (typeId != 0 && typeId != 1) return;  // nothing to pay in an unknown currency
    if (typeId == 0)
        GlobalPersistanceData::AddCoin(count);
    else
        GlobalPersistanceData::AddGem(count);
    // The currency is already added at this point, so a missing start or target icon costs only
    // the animation.
    ui::RectTransform* to = (typeId == 0 ? coinPos : gemPos).Get();
    if (!traget) return;
    // A copy flies, so the original icon stays in its row. It is placed at the icon's world
    // position because its parent is now the panel.
    core::GameObject* copy = core::Instantiate(*traget->gameObject(), transform());
    auto* rect = dynamic_cast<ui::RectTransform*>(copy->transform());
    copy->transform()->SetPosition(traget->position());
    if (rect) rect->SetPivot({0.5f, 0.5f});
    const AudioName sound = typeId == 1 ? AudioName::getgems : AudioName::coinsget;
    // The copy can be destroyed before the flight ends. The reference then reads null, and only
    // the sound is played.
    core::Ref<core::GameObject> held(copy);
    const auto arrive = [held, sound] {
        AudioController::Instance().SoundPlay(sound, GlobalPersistanceData::Instance().SFXVolume());
        if (core::GameObject* c = held.Get()) core::Destroy(c);
    };
    // Without a counter icon to fly to, the copy is removed and the sound played at once;
    // otherwise it would stay on the panel.
    if (!to) {
        arrive();
        return;
    }
    if (rect) ui::TweenSizeDelta(rect, to->sizeDelta() / 0.67f, kFlySeconds);
    tween::Move(copy->transform(), to->position(), kFlySeconds).OnComplete(arrive);
}

// ---- total progress ---------------------------------------------------------------------

void TaskPanel::RefleshTotal() {
    ui::Slider* bar = TotalSlider();
    const int stages = ClaimedStages(getRewardState);
    // Capped at ten stages: 4 claimed give 0.4, and 13 give 1. One operand is a float, so the
    // fraction survives the division.
    const float target = static_cast<float>(std::min(stages, kStagesForFullBar)) / kStagesForFullBar;
    core::GameObject* area = totalTask.Get();
    const TotalTaskConfig* day = TaskMgr::Instance().totlTaskConfig();
    if (bar) {
        auto* barRect = dynamic_cast<ui::RectTransform*>(bar->transform());
        const float w = barRect ? barRect->rect().width : 0.0f;
        const std::array<const std::string*, 4> rewards = {day ? &day->reward1 : nullptr, day ? &day->reward2 : nullptr,
                                                           day ? &day->reward3 : nullptr,
                                                           day ? &day->reward4 : nullptr};
        for (int k = 1; k <= kMilestones; ++k) {
            core::GameObject* marker = ChildObject(area, core::Str("Slider/level", k));
            if (!marker) continue;
            // Spreads the markers evenly from the bar's centre. At a width of 500 the first sits
            // at -150 and the fifth at 250, the right end, matching the fill at 2 and at 10
            // stages.
            marker->transform()->SetLocalPosition({-w / 2 + static_cast<float>(k) * w / kMilestones, 65, 0});
            // The fifth marker is positioned but gets no number or icon, because its reward is the
            // chest and `rewards` holds only four cells.
            if (k > 4 || !rewards[static_cast<std::size_t>(k - 1)]) continue;
            const Reward r = ParseReward(*rewards[static_cast<std::size_t>(k - 1)]);
            SetText(Child<ui::Text>(marker, "num"), std::to_string(r.count));
            ShowRewardIcon(Child<ui::Image>(marker, "Image"), r.type, 50, 80);
        }
    }
    // Stopping the pulse midway leaves the parent somewhere between 1 and 1.1, so its scale is put
    // back to 1.
    totalTaskTween.Kill();
    if (core::GameObject* chestParent =
            totalTaskRewardBt ? totalTaskRewardBt->transform()->parent()->gameObject() : nullptr)
        chestParent->transform()->SetLocalScale({1, 1, 1});
    // The chest is locked on every refresh, and ArmChest opens it again once the milestones have
    // been evaluated.
    if (ui::Button* chest = totalTaskRewardBt.Get()) chest->SetInteractable(false);
    // With the bar already at its target there is no fill, and therefore no call to
    // EvaluateMilestones.
    if (!bar || bar->value() == target) return;
    barTween_.Kill();
    core::Ref<TaskPanel> self(this);
    // Milestones are handled when the fill ends, so the payment appears once the bar has reached
    // its marks. The weak reference covers a panel destroyed during the fill.
    barTween_ = ui::TweenSliderValue(bar, target, kBarSeconds).OnComplete([self] {
        if (TaskPanel* me = self.Get()) me->EvaluateMilestones();
    });
}

void TaskPanel::EvaluateMilestones() {
    ui::Slider* bar = TotalSlider();
    if (!bar) return;
    // Whole milestones from the record, not from the bar's float value.
    const int reached = ReachedMilestones(ClaimedStages(getRewardState));
    // Goes through all reached milestones, so several can be caught up at once. With 6 stages
    // claimed and milestone 1 recorded, reached is 3 and milestones 2 and 3 are paid in turn. The
    // entry is read anew each round because ShowTotalTaskAni raises it.
    for (int k = 1; k <= reached; ++k) {
        if (getRewardState[kMilestoneKey] >= k) continue;
        ui::RectTransform* icon = nullptr;
        if (core::Transform* t =
                totalTask ? totalTask->transform()->Find(core::Str("Slider/level", k, "/Image")) : nullptr)
            icon = dynamic_cast<ui::RectTransform*>(t);
        ShowTotalTaskAni(icon, k);
    }
    if (ui::Button* chest = totalTaskRewardBt.Get()) {
        const bool full = reached == kMilestones;
        if (ui::Image* pic = Child<ui::Image>(chest->gameObject(), "rewardImg"))
            pic->color = full ? core::Color::White() : kGrey;
        // The chest is marked as taken only when the record stands at 5, which GrantChest writes;
        // reaching the milestone brings just the white colour.
        if (core::GameObject* finish = ChildObject(chest->gameObject(), "finish"))
            finish->SetActive(full && getRewardState[kMilestoneKey] > 4);
    }
}

void TaskPanel::ShowTotalTaskAni(ui::RectTransform* traget, int level) {
    // The fifth milestone is not recorded here. It stays open until the player takes the chest, so
    // an unopened chest can be armed again on a later visit.
    if (level == kMilestones) {
        ArmChest();
        return;
    }
    if (level < 1 || level > 4 || getRewardState[kMilestoneKey] >= level) return;
    const TotalTaskConfig* day = TaskMgr::Instance().totlTaskConfig();
    // Recorded and saved before the payment, so a milestone is never paid twice.
    getRewardState[kMilestoneKey] = level;
    SaveGetRewardState();
    if (!day) return;
    const std::string& cell = level == 1   ? day->reward1
                              : level == 2 ? day->reward2
                              : level == 3 ? day->reward3
                                           : day->reward4;
    const Reward r = ParseReward(cell);
    // This makes the payment too; a null `traget` only drops the flight.
    ShowAni(traget, r.type, r.count);
}

void TaskPanel::ArmChest() {
    if (getRewardState[kMilestoneKey] >= kMilestones) return;
    const TotalTaskConfig* day = TaskMgr::Instance().totlTaskConfig();
    if (!day) return;
    const Chest chest = ParseChest(day->reward5);
    const std::optional<int> tank =
        ChestCandidate(chest, [](int id) { return GlobalPersistanceData::GetTankCommodity(id).Owned.Value(); });
    // The content is settled when the chest is armed, not when it is pressed. For "1|50、3|12|15"
    // with tank 12 owned, a flip of 1 gives good 3 with count 15, and 0 gives good 1 with count
    // 50. For a tank the count field carries its id. Without a candidate no flip is made.
    armedChest = tank && Flip() == 1 ? ChestGrant{*chest.tankGood, *tank} : ChestGrant{chest.good, chest.count};
    ui::Button* button = totalTaskRewardBt.Get();
    if (!button) return;
    button->SetInteractable(true);
    // The parent is scaled, so everything under it pulses along. The loop count of -1 runs until
    // RefleshTotal, GrantChest or OnDestroy kills the tween.
    if (core::Transform* parent = button->transform()->parent()) {
        totalTaskTween.Kill();
        totalTaskTween = tween::Scale(parent, 1.1f, 0.6f).SetLoops(-1, tween::LoopType::Yoyo);
    }
    // The chest can be armed several times before it is taken, and one press must lead to a single
    // GrantChest call.
    button->onClick.RemoveAllListeners();
    core::Ref<TaskPanel> self(this);
    button->onClick.AddListener([self] {
        if (TaskPanel* me = self.Get()) me->GrantChest();
    });
}

void TaskPanel::GrantChest() {
    // One chest a day: the record says whether it was taken, whatever the button shows.
    if (!armedChest || getRewardState[kMilestoneKey] >= kMilestones) return;
    // The grant is copied before the reset, since the pop-up below still needs it. Clearing it
    // makes a second press stop at the check above.
    const ChestGrant grant = *armedChest;
    armedChest.reset();
    // Recorded and saved before the reward is shown, so a restart in between finds the chest
    // taken.
    getRewardState[kMilestoneKey] = kMilestones;
    SaveGetRewardState();
    totalTaskTween.Kill();
    if (ui::Button* button = totalTaskRewardBt.Get()) {
        button->SetInteractable(false);
        if (core::GameObject* finish = ChildObject(button->gameObject(), "finish")) finish->SetActive(true);
    }
    RewardManager::Instance().ShowReward(RewardType::Task, static_cast<RewardGood>(grant.good), grant.count, nullptr);
    Reflesh();
}
