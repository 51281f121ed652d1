// Debug showcase of the pop-ups: two placeholder pop-ups tween in one after the
// other, the backdrop sits behind the top one, Escape closes it, and the language
// button (or the L key) relabels every text view.
#pragma once

#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

namespace ui {
class Button;
class CanvasGroup;
}  // namespace ui

class PopupShowcase : public core::Behaviour {
public:
    void OnStart() override;
    void OnUpdate() override;

    // Opens a pop-up the way the game's pop-ups open: animation, fade, back stack.
    static void OpenPopup(ui::CanvasGroup* popup);
    // Simplified Chinese and English by turns.
    void NextLanguage();

    std::vector<core::Ref<ui::CanvasGroup>> popups;  ///< opened in this order; set in the template
    core::Ref<ui::Button> languageBt;
    float openInterval = 0.6f;  ///< seconds between the pop-ups

    static constexpr const char* kTemplate = "Debug/PopupShowcase";

private:
    core::Routine OpenAll();
    // The pop-ups join the scene's "shadowBar" as siblings, so the backdrop can sit
    // between them; the showcase's own bar serves when the scene has none.
    void JoinShadowBar();
};

// The showcase's type and its switch "--popup-showcase".
void RegisterPopupShowcase();
// Opens the showcase when the switch was given; the program calls it once start-up has run.
void OpenPopupShowcaseIfAsked();
