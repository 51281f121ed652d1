// A self-contained two-source player (music and effects) with its volumes in the
// preferences "musicVolume" and "effectVolume". Nothing in the game initialises it.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>

#include "game/data/SaveKeys.h"
#include "game/frame/Singleton.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Object.h"

class QAudioSingleton : public MonoSingleton<QAudioSingleton> {
public:
    static constexpr const char* kMusicVolumeKey = savekeys::kMusicVolume;
    static constexpr const char* kEffectVolumeKey = savekeys::kEffectVolume;

    void Init();
    // Ignored when negative.
    void SetVolume(float volume);
    void SetBkVolume(float value);
    // Fades the music to `value` over `setTime` seconds, then runs `callBack`.
    void SetBkVolume(float value, float setTime, std::function<void()> callBack);
    void SetEffectVolume(float value);
    void MusicPause();
    void MusicContinue();
    audio::AudioSource* PlayerEffectAudio(const std::string& name, float x);
    audio::AudioSource* PlayeMusicAudio(const std::string& name, float x);
    // Writes both volumes to their preferences.
    void SaveMusic();
    void InitAllAudioClip() {}

    [[nodiscard]] float musicVolume() const { return _musicVolume; }
    void musicVolume(float value);

    using ClipMap = std::map<std::string, std::shared_ptr<const audio::AudioClip>>;
    std::unique_ptr<ClipMap> _dicAudio;  ///< made by Init; nothing fills it
    core::Ref<audio::AudioSource> _musicSource;
    core::Ref<audio::AudioSource> _effectSource;
    float _volume = 1;
    float effectVolume = 1;

private:
    float _musicVolume = 1;
};
