// HeadCtrl: the player-information panel "UIPrefab/玩家信息": the editable name, the
// head picture and the bar of head skins with their unlock levels, level and
// experience, and the way to the level rewards.
#pragma once

#include <map>
#include <string>

#include "game/frame/PanelMgr.h"
#include "platform/core/Object.h"

namespace ui {
class Button;
class CanvasGroup;
class Image;
class InputField;
class Text;
}  // namespace ui

class HeadCtrl : public PanelBase {
public:
    static constexpr const char* kResource = "UIPrefab/玩家信息";
    static constexpr int kFirstHead = 10001;
    static constexpr int kNoLevel = -1;  ///< unlocked by something other than a level

    // Head ID to the level that unlocks it (kNoLevel: a fixed hint instead).
    [[nodiscard]] static std::map<int, int> LockLevels();
    // The lock hint of a head: empty when it is unlocked (or has no hint).
    [[nodiscard]] static std::string LockHint(int headId, bool locked);
    // The head is locked in the profile; a head it does not list is not.
    [[nodiscard]] static bool IsLocked(int headId);
    // The experience bar: full at a level that needs nothing.
    [[nodiscard]] static float ExpFill(int exp, int need);

    using PanelBase::Init;
    void OnStart() override;  ///< the first frame (`Init`)
    void Show() override;
    void Hide() override;

    void Init();
    void UpdateHeadState();
    void Updateleve(int level);
    void UpdateExp(int exp);
    void OnUseClick();
    void OnHeadSelected(int child);

    core::Ref<ui::CanvasGroup> canvasGroup;
    core::Ref<ui::InputField> nameInputFile;
    core::Ref<ui::Button> closeBt, openLevelRewardBt, useBt;
    core::Ref<ui::Image> headImg;
    core::Ref<core::GameObject> headBar;  ///< child j stands for head kFirstHead + j
    core::Ref<ui::Image> expFillImg;
    core::Ref<ui::Text> expTxt, levelTxt, nameTxt, lockTxt;
    core::Ref<core::GameObject> selectTraget;
    int selectID = kFirstHead;
    std::map<int, int> lockTipDic;
};
