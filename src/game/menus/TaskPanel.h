// TaskPanel: the daily-tasks tab of the achievements screen: five tasks with three
// paid stages each, the day's total-progress bar with its milestones and the chest.
#pragma once

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/ConfigRecords.h"
#include "game/data/SaveKeys.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/tween/Tween.h"

namespace ui {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class ScrollRect;
class Slider;
}  // namespace ui

class TaskPanel : public core::Behaviour {
public:
    static constexpr const char* kRecordKey = savekeys::kGetRewardStateTaskPanel;
    static constexpr const char* kDrawKey = savekeys::kGetRewardStateTaskPanelDraw;  ///< the draw it belongs to
    static constexpr const char* kMilestoneKey = "-1";
    static constexpr int kStagesForFullBar = 10;
    static constexpr int kMilestones = 5;  ///< the fifth is the chest

    // ---- the rules, worked out without the panel
    struct Reward {
        int type = -1;  ///< 0 coins, 1 gems
        int count = 0;
    };
    // "type|count"; a type or count that is not a number reads as -1 or 0.
    [[nodiscard]] static Reward ParseReward(std::string_view text);
    [[nodiscard]] static Reward StageReward(const TaskConfig& cfg, int stage);  ///< stage 1 to 3
    // The stage a counter value has reached, 0 to 3.
    [[nodiscard]] static int GetSamllTaskNum(int current, const TaskConfig& cfg);
    // Coins and gems a claim up to `stage` pays when `claimed` stages were already
    // paid: every stage not yet paid, each in its own currency.
    struct Payment {
        int coins = 0;
        int gems = 0;
    };
    [[nodiscard]] static Payment ClaimPayment(const TaskConfig& cfg, int claimed, int stage);
    // The record of a fresh draw: "-1" and one entry per task table row, all 0.
    [[nodiscard]] static std::map<std::string, int> NewRecord(std::size_t taskRows);
    // Stages claimed today: every entry but the milestone count.
    [[nodiscard]] static int ClaimedStages(const std::map<std::string, int>& record);
    // Milestones the claimed stages reach: one per two stages, at most five.
    [[nodiscard]] static int ReachedMilestones(int claimedStages);
    // The chest: a good and a count, and after "、" an optional good and tank ids.
    struct Chest {
        int good = -1;
        int count = 0;
        std::optional<int> tankGood;
        std::vector<int> tanks;
    };
    [[nodiscard]] static Chest ParseChest(std::string_view reward5);
    // The first listed tank the player does not own; nothing without one.
    [[nodiscard]] static std::optional<int> ChestCandidate(const Chest& chest, const std::function<bool(int)>& owned);

    // Uniform integer in [min, max): the chest's coin flip (empty: the cosmetic stream).
    using RandomSource = std::function<int(int, int)>;
    static void SetRandomSource(RandomSource source);

    // ---- the panel
    void OnStart() override;  ///< loads or starts the record, takes the menu's counter icons
    void OnDestroy() override;
    void Show();
    void Hide();
    void Reflesh();
    void SaveGetRewardState();
    // Saves a fresh record that no claim has written yet (the screen's hide).
    void SaveIfUnsaved() {
        if (unsaved_) SaveGetRewardState();
    }
    // Loads the record of the task manager's current draw, or starts a new one.
    void LoadRecord();
    void ClaimStage(int row, int stage);
    void ShowAni(ui::RectTransform* traget, int typeId, int count);
    void ShowTotalTaskAni(ui::RectTransform* traget, int level);
    void GrantChest();

    [[nodiscard]] int Claimed(int taskId) const;

    // ---- template fields
    core::Ref<core::GameObject> itemBar, totalTask;
    core::Ref<ui::CanvasGroup> cg;
    core::Ref<ui::RectTransform> content;
    core::Ref<ui::ScrollRect> scrollRect;
    core::Ref<ui::Image> toggleImg;
    core::Ref<ui::Button> totalTaskRewardBt;
    core::Ref<ui::RectTransform> coinPos, gemPos;  ///< the menu's counter icons, set on the first frame
    tween::Tween totalTaskTween;

    static inline bool init = false;
    std::map<std::string, int> getRewardState;
    std::string getRewardStateKey = kRecordKey;
    bool loaded = false;

    // The chest's grant once armed: the good and count the pop-up shows.
    struct ChestGrant {
        int good = -1;
        int count = 0;
    };
    std::optional<ChestGrant> armedChest;

private:
    void FillRow(core::GameObject* row, const TaskConfig& cfg, int rowIndex);
    void RefleshTotal();
    void EvaluateMilestones();
    void ArmChest();
    [[nodiscard]] ui::Slider* TotalSlider() const;
    tween::Tween barTween_;
    bool unsaved_ = false;
};
