// SkillPanel, the two video boosts of the tower-defence scene (double damage, double coins):
// their time left on the buttons, the match-wide factors they switch, and the tips inviting a watch.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace ui {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace ui

class SkillPanel : public core::Behaviour {
public:
    static constexpr int kDamagePlacement = 16;
    static constexpr int kCoinPlacement = 17;

    core::Ref<ui::Button> skillItemBtn1, skillItemBtn2;
    core::Ref<ui::Image> progress1, progress2;
    core::Ref<ui::Text> timeTxt1, timeTxt2;
    core::Ref<core::GameObject> timeBg1, timeBg2;
    core::Ref<ui::CanvasGroup> skillTipBg1, skillTipBg2;
    core::Ref<ui::Text> tipTxt1, tipTxt2;
    float noSkillTime1 = 60, noSkillTime2 = 60;
    float noSkillTipInterval = 60;
    float showTipTime = 30;
    float tipShowTimer = 0;
    float addRemainTime = 300;
    float timeLimit = 1200;
    bool isShowTip = false;

    // The time left as "MM : SS", each part the whole part of the left seconds.
    [[nodiscard]] static std::string FormatLeft(float left);

    void OnCreate() override;
    void OnStart() override;

    void OnSkillItem1Click();
    void OnSkillItem2Click();
    // Once a second: the time left of each running boost, its end, and the tips.
    void UpdateSkillUI();
    void HideAllTip();

private:
    struct Boost;
    [[nodiscard]] Boost Of(int n);
    void OnSkillItemClick(int n);
    void StartBoost(int n);
    // A running boost with time left works at 2 and shows its time; one used up ends. True while it runs.
    bool ShowBoost(int n, float frame);
    void ShowTip(int n);
    core::Routine Ticker();
};

void RegisterSkillPanelType();
