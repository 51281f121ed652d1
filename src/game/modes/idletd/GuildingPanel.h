// The tower-defence tutorial overlay: the hand dragging the first card onto box 2, the five
// seconds that follow the first placement, and the pointer at the first affordable upgrade.
#pragma once

#include "platform/core/Behaviour.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/rx/Disposable.h"
#include "platform/tween/Tween.h"

namespace ecs {
class Group;
}
namespace ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace ui

class GuildingPanel : public core::Behaviour {
public:
    static constexpr float kHandSeconds = 1.5f;
    static constexpr float kHandRepeatSeconds = 2.2f;
    static constexpr float kPulseScale = 1.1f;
    static constexpr float kStepTwoSeconds = 5.0f;
    static constexpr float kFadeSeconds = 0.5f;
    static constexpr float kHandRise = 70.0f;

    core::Ref<core::GameObject> guildHand, guildTxtContent;
    core::Ref<ui::Image> tipBoxImg, tipBoxImg2, tipBoxImg3;
    core::Ref<ui::Text> guildTxt;
    core::Ref<ui::CanvasGroup> canvasGroup;
    tween::Tween tweener1, tweener2, tweener3, tweener4;
    ecs::Group* zombieSpawnPoints = nullptr;
    core::Vector3 targetPos;  ///< screen point of the card to upgrade; zero when none

    // Screen pixels -> the overlay's units (1280 x 720 reference; width on a tablet).
    [[nodiscard]] static float UnitScale();

    void OnCreate() override;
    void OnUpdate() override;
    void OnDisable() override;
    void OnDestroy() override;

    void ShowIdleTDGuilding1(core::Vector3 startPos, core::Vector3 endPos);
    // Runs once per overlay: the placements made during its five seconds start nothing more.
    void ShowIdleTDGuilding2();
    void ShowIdleTDGuilding3(core::Vector3 target);
    void OnGuildingComplete();

    [[nodiscard]] bool stepTwoStarted() const { return stepTwoStarted_; }

private:
    void StopTweens();
    void EndStepTwo();
    void SetAlpha(float alpha);
    void FadeOut();
    void SayText(const char* textId);

    rx::Disposable handRepeat_;
    rx::Disposable stepTwoTimer_;
    bool stepTwoStarted_ = false;
};

void RegisterGuildingPanelType();
