// Fitter that follows the skill-upgrade chooser.
#include "game/frame/TextFit.h"

#include "game/frame/GameEvent.h"

void TextFit::OnCreate() {
    // The base call finds the text and rectangle; without it both handles stay null and OnUpdate
    // does nothing.
    TextAutoFit::OnCreate();
    GameEvent::evtUpSkillShow.AddListener(this, &TextFit::EventUpSkillShow);
}

void TextFit::OnDestroy() {
    // Hiding does not unsubscribe, so an inactive fitter can still be shown by the event.
    GameEvent::evtUpSkillShow.RemoveListener(this, &TextFit::EventUpSkillShow);
}

void TextFit::EventUpSkillShow(bool shown) {
    if (shown)
        Show();
    else
        Hide();
}

void TextFit::Show() {
    gameObject()->SetActive(true);
}

void TextFit::Hide() {
    gameObject()->SetActive(false);
}
