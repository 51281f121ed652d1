// AchievementGameCtrl: the battle scene's pop-up that announces a new achievement tier once.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace ui {
class Image;
class RectTransform;
class Text;
}  // namespace ui

// Callers that change an achievement counter in a match call ShowTip with the achievement's
// name. The newest tier reached is announced when it never was: the pop-up marks it announced
// (saved) and slides in with the icon, the title and the tier's stars, then slides out.
class AchievementGameCtrl : public core::Behaviour {
public:
    static constexpr float kSlideSeconds = 1.5f;
    static constexpr float kShownSeconds = 3.0f;  ///< from the start of the slide-in to the slide-out

    // The pop-up of the loaded battle scene; empty outside one.
    static inline core::Ref<AchievementGameCtrl> instance;
    // Announces through `instance` when there is one; false otherwise.
    static bool Announce(std::string_view name);

    // Set in the template.
    std::vector<std::string> iconSprits;             ///< one icon per achievement, its last path segment the name
    std::vector<core::Ref<ui::Image>> StartsImages;  ///< the tier stars, left to right
    std::string StartNull, StartHave;                ///< an unreached and a reached star
    core::Ref<ui::RectTransform> rect;               ///< the sliding pop-up
    core::Ref<ui::Image> AchieveImage;
    core::Ref<ui::Text> AchieveText;

    std::map<std::string, int, std::less<>> TextDic;  ///< achievement name → text id
    float pos_y = 0;                                  ///< the pop-up's resting anchored y

    // True when the pop-up plays (a new tier, never announced, now marked announced).
    bool ShowTip(std::string_view name);

    void OnCreate() override;
    void OnStart() override;
    void OnDestroy() override;

    [[nodiscard]] const std::string& shownName() const { return shownName_; }

private:
    void Fill(std::string_view name, int tier, int stars);
    core::Routine Play();

    core::RoutineHandle playing_{};
    std::string shownName_;
};

void RegisterAchievementGameCtrlType();
