// LevelRewardCtrl: the level-rewards panel "UIPrefab/等级奖励": one item per rewarded
// level in a horizontal list, reached and taken states, claims through the reward pop-up.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "game/data/ConfigRecords.h"
#include "game/frame/GameEvent.h"
#include "game/frame/PanelMgr.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

namespace ui {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class ScrollRect;
class Text;
}  // namespace ui

class LevelRewardCtrl : public PanelBase {
public:
    static constexpr const char* kResource = "UIPrefab/等级奖励";
    static constexpr int kRedPointId = 0;  ///< the main menu's entry for level rewards
    static constexpr float kItemStep = 230;

    // The level's saved state; unArrived for a level the profile does not list.
    [[nodiscard]] static ItemState StateOf(int level);
    // Some reached reward of a shown row is still untaken.
    [[nodiscard]] static bool AnyClaimable();

    using PanelBase::Init;
    void OnStart() override;  ///< the first frame: builds the items, then the red point
    void Show() override;
    void Hide() override;

    void Init();
    void UpdateItemShow(core::GameObject* item, const LevelRewardConfig& info);
    void CheckTip();
    void ReFlesh();
    void SetInertia();
    void OnItemClick(core::GameObject* item, const LevelRewardConfig& info);

    core::Ref<ui::CanvasGroup> canvasGroup;
    core::Ref<ui::Button> closeBt;
    core::Ref<ui::RectTransform> content;
    core::Ref<ui::Text> downLableTxt;
    core::Ref<core::GameObject> itemPre;
    core::Ref<ui::ScrollRect> scrollRect;
    core::Ref<ui::Image> tipImg;
    std::vector<LevelRewardConfig> levelRewardConfig;
    core::Ref<core::GameObject> lastItem;
    int showItemNum = 0;
    int arriveItemNum = 0;
    core::Vector2 itemFitScal{160, 120};
    bool isTip = false;
    // Each level label with its text ID and level, for re-localising.
    std::vector<std::pair<core::Ref<ui::Text>, std::vector<std::string>>> textInfo;
    std::vector<core::Ref<core::GameObject>> items;  ///< in table order
};
