// LevelPanel, the level strip and banner of the tower-defence scene: a bar from the current
// level to the next that fills as its three waves pass, a banner at each wave and at a level
// won or lost, and the back button that asks before leaving.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace ui {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace ui

class LevelPanel : public core::Behaviour {
public:
    core::Ref<core::GameObject> progressBg, successTxtContent, faildTxtContent, levelTxtContent;
    core::Ref<ui::Text> curLvTxt, nextLvTxt, countTxt, levelDesTxt, successTxt, faildTxt, levelTxt;
    core::Ref<ui::CanvasGroup> curLvPopBg;
    core::Ref<ui::RectTransform> curLvPopBgRect;
    core::Ref<ui::Image> lvProSliderImg;
    core::Ref<ui::Button> backBtn;
    int maxWaveNum = 3;
    int curLevel = 0;
    core::Vector3 oriPos;

    // The bar's target after (level, wave) while the bar belongs to `curLevel`.
    [[nodiscard]] static float TargetFill(int curLevel, int level, int wave);
    // The wave's text id (329, 330, 331), 0 for any other wave.
    [[nodiscard]] static int WaveTextId(int wave);

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    void OnLevelChange(int level, int wave);
    void OnLevelSuccess(bool isSuccess);

private:
    void RebuildBanner();
    core::Routine FadeOutAfter(float seconds);
};

void RegisterLevelPanelType();
