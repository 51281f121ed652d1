// SkillTip: the kill-streak banner of the in-match HUD (template "skillTip").
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "game/frame/AudioName.h"
#include "game/frame/GameEvent.h"
#include "platform/core/Behaviour.h"
#include "platform/core/GameObject.h"
#include "platform/core/Object.h"

namespace ui {
class Text;
}

// The streak systems push a tip number per kill. In its next frame the banner shows the newest
// pending tip with its text and voice for 2 s of game time, replacing the one shown; the tips
// left pending follow one at a time, newest first, 2 s each. So a tip is never cut short by an
// older one's timer: the banner hides 2 s after the last tip came up. Any match-over operation
// drops what is pending and hides the banner.
class SkillTip : public core::Behaviour {
public:
    static constexpr float kShowSeconds = 2.0f;

    // The banner of the running match; empty without one.
    static inline core::Ref<SkillTip> Instance;

    // Set in the template.
    core::Ref<core::GameObject> ani;  ///< the visible banner
    core::Ref<ui::Text> tipTxt;       ///< its line of text

    void Push(int tipNum);
    void ClearStack(GameOverOperationType operate);

    // What a tip number shows and plays: 1 to 7 texts 159 to 165 with kill1 to kill7, -1 text 127
    // with its "{0}" left empty and no sound, anything else text 166 with kill8.
    [[nodiscard]] static std::string TextIdFor(int tipNum);
    [[nodiscard]] static std::optional<AudioName> SoundFor(int tipNum);
    [[nodiscard]] static std::string TextFor(int tipNum);

    // The tip on display, if any.
    [[nodiscard]] std::optional<int> shown() const { return shown_; }
    [[nodiscard]] std::size_t pending() const { return tipStack_.size(); }

    void OnCreate() override;
    void OnUpdate() override;
    void OnDestroy() override;

private:
    void ShowNext();
    void Hide();

    std::vector<int> tipStack_;  ///< pushed, not shown yet; the back is the newest
    bool newTip_ = false;        ///< a push came since the banner's last frame: it replaces the one shown
    std::optional<int> shown_;
    float left_ = 0.0f;  ///< seconds the shown tip stays
};

void RegisterSkillTipType();
