// Mute switch: parsing the platform's message and silencing every source.
#include "game/frame/MuteSwitchDetector.h"

#include "game/data/ConfigParse.h"
#include "game/frame/AudioController.h"
#include "game/services/FirebaseLogEvent.h"
#include "platform/audio/AudioSource.h"

std::optional<bool> MuteSwitchDetector::ParseFlag(std::string_view text) {
    return configparse::ParseBool(text);
}

void MuteSwitchDetector::Init() {
    if (!onMuteSwitchChanged) onMuteSwitchChanged = std::make_unique<MuteSwitchChangedEvent>();
    soundManagerObject = core::GameObject::FindWithTag(audio::SoundManager::kTag);
    onMuteSwitchChanged->AddListener(this, &MuteSwitchDetector::MuteEvent);
    MuteEvent(false);
}

void MuteSwitchDetector::OnMuteStateChanged(std::string message) {
    const std::optional<bool> isMute = ParseFlag(message);
    if (!isMute || !onMuteSwitchChanged) return;
    onMuteSwitchChanged->Raise(*isMute);
}

void MuteSwitchDetector::MuteEvent(bool isMute) {
    // With headphones in, the switch does not silence the game.
    if (FirebaseLogEvent::IsHeadSetPlugging()) return;
    // The package's host makes it on its first frame, after start-up has run Init.
    if (!soundManagerObject) soundManagerObject = core::GameObject::FindWithTag(audio::SoundManager::kTag);
    if (core::GameObject* main = soundManagerObject.Get()) main->SetActive(!isMute);
    audio::AudioSource::EnableAll(!isMute);
    AudioController::isMute = isMute;
}

void MuteSwitchDetector::OnDestroy() {
    if (onMuteSwitchChanged) onMuteSwitchChanged->RemoveListener(this, &MuteSwitchDetector::MuteEvent);
}
