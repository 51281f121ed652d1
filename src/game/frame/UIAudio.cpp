// Click sounds of buttons and toggles.
#include "game/frame/UIAudio.h"

#include "game/data/GlobalPersistanceData.h"
#include "game/frame/AudioController.h"

void UIAudio::OnStart() {
    BTN = GetComponent<ui::Button>();
    TOG = GetComponent<ui::Toggle>();
    // The widget may outlive this behaviour: the listeners hold a handle, not the pointer.
    core::Ref<UIAudio> self = this;
    // Either lookup may come back null; a listener is added only for a widget that is there.
    if (ui::Button* button = BTN.Get())
        clickListener_ = button->onClick.AddListener([self] {
            if (UIAudio* audio = self.Get()) audio->PlayAudio();
        });
    if (ui::Toggle* toggle = TOG.Get())
        toggleListener_ = toggle->onValueChanged.AddListener([self](bool on) {
            UIAudio* audio = self.Get();
            // Only switching on makes a sound, so when one toggle of a group replaces another, the
            // two changes give one click.
            if (audio && on) audio->PlayAudio();
        });
}

void UIAudio::OnDestroy() {
    // A widget may be destroyed before this behaviour, so each handle is tested before its
    // listener is removed.
    if (ui::Button* button = BTN.Get()) button->onClick.RemoveListener(clickListener_);
    if (ui::Toggle* toggle = TOG.Get()) toggle->onValueChanged.RemoveListener(toggleListener_);
}

void UIAudio::PlayAudio() {
    // Read at every click, so a changed volume setting counts from the next sound.
    const float volume = GlobalPersistanceData::Instance().SFXVolume();
    if (!TapAudio.empty())
        AudioController::Instance().SoundPlay(TapAudio, volume);
    else
        AudioController::Instance().SoundPlay(AudioName::button, volume);
}
