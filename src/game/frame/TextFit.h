// The font-size fitter of the skill-upgrade chooser's texts, shown and hidden with the chooser.
#pragma once

#include "game/frame/TextAutoFit.h"

class TextFit : public TextAutoFit {
public:
    void OnCreate() override;
    void OnDestroy() override;

    void EventUpSkillShow(bool shown);
    void Show();  ///< activates the text's object
    void Hide();
};
