// AchievementCtrl: the achievements screen "UIPrefab/成就与任务界面": seven lifetime
// achievements claimed one tier at a time, the daily-tasks tab and the menu's red point.
#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/data/MyAchievementData.h"
#include "game/frame/PanelMgr.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace ui {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class ScrollRect;
class Toggle;
class Text;
}  // namespace ui

class AchievementItemCtrl;
class TaskPanel;

class AchievementCtrl : public PanelBase {
public:
    static constexpr const char* kResource = "UIPrefab/成就与任务界面";
    static constexpr int kPointEntry = 1;  ///< the menu's red-point entry for this screen

    // ---- the seven kinds, by row of the screen
    struct Kind {
        const char* key;      ///< the row's `name`
        const char* textKey;  ///< the key its description is looked up by in TextDic
        MyAchievementData::Achievement counter;
    };
    static const std::array<Kind, 7> kKinds;
    [[nodiscard]] static std::optional<int> RowOf(std::string_view key);

    // One tier row of a kind's table, as the table writes it.
    struct TierRow {
        std::string Target, Award_Diamond, Award_Coin, Award_TankID;
    };
    [[nodiscard]] static std::vector<TierRow> TierTable(MyAchievementData::Achievement which);
    // A table cell as a whole number; 0 when it is not one.
    [[nodiscard]] static int Number(const std::string& cell);

    // ---- the rules, worked out without the screen
    // Leading tiers whose target the counter has reached.
    [[nodiscard]] static int ReachedCount(const std::vector<TierRow>& table, int counter);
    // The first tier still DontFinish or Finished; the last tier when every one is
    // claimed. Only the first `tiers` states count (a longer saved list is cut to its
    // table); -1 when there is no tier at all.
    [[nodiscard]] static int CurrentTier(const std::vector<ReciveStatuType>& states, std::size_t tiers);
    // "金币", "宝石", "坦克" or empty: coins win over gems over a tank.
    [[nodiscard]] static std::string AwardKind(const TierRow& row);
    [[nodiscard]] static std::string GetAwardType(std::string_view name, int level);
    // Any tier claimable, or any daily task with an unclaimed stage.
    [[nodiscard]] static bool ComputeShowPoint();

    // ---- the panel
    void Show() override;
    void Hide() override;
    void OnStart() override;  ///< the first-frame set-up
    void OnDestroy() override;
    void CloseClick() { Hide(); }

    void Init();  ///< builds every row, then the red point
    void ButtonOnclick(const std::string& type, int level);
    void ShowPointUI();
    void RecieveAwardAnim(AwardTypeEnum type, ui::RectTransform* startPos, ui::RectTransform* targetPos,
                          ui::RectTransform* parentRect, float scale);
    void ShowTankIcon(AchievementItemCtrl& item, bool isShow);
    void AchieveShow();
    void AchieveHide();
    [[nodiscard]] static std::string getContentTxt(int contentID);

    // ---- template fields
    std::vector<core::Ref<AchievementItemCtrl>> AchievementItems;
    core::Ref<ui::CanvasGroup> cg, achieveCg;
    core::Ref<ui::ScrollRect> scrollRect;
    core::Ref<TaskPanel> taskPanel;
    core::Ref<ui::Toggle> achieveToggle, taskToggle;
    core::Ref<ui::Image> toggleImg;
    std::string Sprite_ShootCount, Sprite_KillCount, Sprite_RecieveCoinCount, Sprite_GameCount, Sprite_KillBestCount,
        Sprite_AccLoginCount, Sprite_UsedSkinCount;
    std::string Start_Heigh, Start_Low;
    std::string CoinSprit, DiamondSprit;
    std::string ButtonCanClick, ButtonCannotClick;
    core::Ref<ui::RectTransform> Content, rect, awardIconTemplate;
    core::Ref<ui::RectTransform> CoinPos, GemPos;  ///< the menu's counter icons, set on the first frame
    core::Ref<ui::Image> pointImage;               ///< the menu's red point, set on the first frame
    core::Ref<ui::Button> closeBtn;
    core::Ref<ui::Text> btnName;

    std::map<std::string, int> TextDic;
    bool showPoint = false;

    static void RegisterTypes();

private:
    void FillRow(AchievementItemCtrl& item, int row);
    void OnAchieveToggle(bool on);
    void OnTaskToggle(bool on);
    [[nodiscard]] const std::string& KindSprite(int row) const;
    core::Routine AwardDestroy(core::Ref<core::GameObject> copy);
    bool wired_ = false;
};
