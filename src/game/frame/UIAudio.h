// The click sound of a button or toggle: its own clip, or the default button sound.
#pragma once

#include <string>

#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"
#include "platform/ui/Widgets.h"

class UIAudio : public core::Behaviour {
public:
    core::Ref<ui::Button> BTN;
    core::Ref<ui::Toggle> TOG;
    std::string TapAudio;  ///< the clip's name under "Audio/"; empty: the default click

    void OnStart() override;
    void OnDestroy() override;
    void PlayAudio();

private:
    ui::ListenerId clickListener_ = 0;
    ui::ListenerId toggleListener_ = 0;
};
