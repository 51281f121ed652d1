// SkillUpgradeUICtrl: the skill upgrade screen "UIPrefab/技能升级界面" (the four active
// skills raised with coins up to level 10, the free-coin video on the cooldown shared
// with the tank upgrade page, the main menu's skill marker), and its cooldown data.
#pragma once

#include <array>
#include <optional>
#include <set>
#include <string>
#include <string_view>

#include "game/data/SaveKeys.h"
#include "game/ecs/ComponentTypes.h"
#include "game/frame/PanelMgr.h"
#include "game/frame/TTUIPage.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"
#include "platform/save/DateTime.h"

namespace core {
class Animation;
}
namespace ui {
class Button;
class CanvasGroup;
class Image;
class Text;
class Toggle;
}  // namespace ui
class TextView;

// The free-coin video's cooldown. The key is the tank upgrade page's, so a video watched
// on either screen holds both.
class SkillUpgradeUICtrlDate : public UIDate {
public:
    static constexpr int adTimming = 120;  ///< seconds
    static constexpr const char* lastWatchTime_Key = savekeys::kLastWatchTime_TankUpgradePageDate;

    bool isTimming = false;
    save::DateTime lastWatchTime = save::MakeDateTime(1, 1, 1);

    void Reflesh() override {}
    void ClearDate() override {}

    // Seconds of cooldown left at `now` for a video watched at `last`: 0 without a watch,
    // once the time is over, and for a watch time ahead of the clock (it was set back).
    [[nodiscard]] static int SecondsLeft(std::optional<save::DateTime> last, save::DateTime now);
    // The saved watch time; nothing when the key is absent or unreadable.
    [[nodiscard]] static std::optional<save::DateTime> LoadLastWatch();
    static void SaveLastWatch(save::DateTime at);
};

class SkillUpgradeUICtrl : public PanelBase {
public:
    static constexpr const char* kResource = "UIPrefab/技能升级界面";
    static constexpr int kMarkerSlot = 3;  ///< the main menu's red-point entry of this screen

    // One skill of the screen: its type, the name its price rows and save key start
    // with, and the usage step of an upgrade.
    struct Skill {
        SkillTypeEnum type;
        const char* name;
        const char* step;
    };
    // In tab order: speed, shield, charge, charged shot.
    static const std::array<Skill, 4> kSkills;
    [[nodiscard]] static const Skill* Find(SkillTypeEnum type);

    // The coin price of going from `level` to `level` + 1: the row keyed by the skill's
    // name and `level` + 1. Nothing when the row is missing or its price unreadable, or
    // at the last level; such a skill cannot be upgraded.
    [[nodiscard]] static std::optional<int> NextPrice(SkillTypeEnum type, int level);
    // Whether any skill's next level is affordable with `coins` (the marker's rule).
    [[nodiscard]] static bool AnyAffordable(int coins);

    void OnCreate() override;
    void OnStart() override;  ///< the first-frame wiring
    void OnDestroy() override;
    void Show() override;
    void Hide() override;

    void UpGrade();
    void OnVideoBtClick();
    void CheckTimming();
    void ShowDescrip();
    void SetSkillTextViewID(SkillTypeEnum skill, int level);
    void updateRedImg(SkillTypeEnum skill, int level);
    void RefreshUpGradeMaskImg();
    void DetectCurrentSkillLevelDisableBTN();
    void SelectSkill(SkillTypeEnum skill);  ///< what a tab does when switched on
    // The free-coin video paid: the reward pop-up, whose continue starts the cooldown.
    void OnVideoDone();

    core::Ref<ui::Toggle> JiaSuBTN, HuDunBTN, ChongFengBTN, XvLiBTN;
    core::Ref<ui::CanvasGroup> JiaSuGRP, HuDunGRP, ChongFengGRP, XvLiGRP;
    core::Ref<TextView> JiaSuDescribe, HuDunDescribe, ChongFengDescribe, XvLiDescribe;  ///< a text id per level
    core::Ref<ui::Text> JiaSuLevelText, HuDunLevelText, ChongFengLevelText, XvLiLevelText;
    core::Ref<ui::Button> UpGradeBTN;
    core::Ref<ui::Text> LevelUpText, LevelUpCostText;
    core::Ref<ui::Image> LevelUpCostIcon, lvUpMaskImg;  ///< the mask shows at the last level
    core::Ref<core::Animation> upgradeBtnAnim;          ///< enabled while the next level is affordable
    core::Ref<ui::Image> UpImage, coinImg, CurrentTankImage;
    core::Ref<ui::Button> CloseSkillUpgradeUIBTN, videoBtn;
    core::Ref<ui::Text> adTimingTxt;
    core::Ref<ui::CanvasGroup> canvasGroup;  ///< the panel's own

    core::Ref<ui::CanvasGroup> CurrentGRP;  ///< the shown skill page
    SkillTypeEnum CurrentSkillIndex = SkillTypeEnum::SpeedUp;
    int adRewardCoinCount = 1000;
    core::Ref<core::GameObject> redImg;  ///< the main menu's skill marker, when a menu is open
    SkillUpgradeUICtrlDate data;

private:
    struct Views {
        core::Ref<ui::Toggle>* tab;
        core::Ref<ui::CanvasGroup>* page;
        core::Ref<TextView>* describe;
        core::Ref<ui::Text>* level;
    };
    [[nodiscard]] Views ViewsOf(SkillTypeEnum type);
    void ShowMarker(bool on);
    void ApplyLevelState(int level);
    core::Routine CoolDown(int seconds);

    std::set<SkillTypeEnum> watchedForButton_;  ///< skills whose level drives the button
    bool watchingForMarker_ = false;            ///< the after-upgrade marker watch is set
    core::RoutineHandle coolDown_;
};
