// The game's sound player: short sounds by name (at most 10 plays of one at a
// time) and one looping background track, silent while the effect volume is
// below 0.1, while a rewarded video plays and while the mute switch is on.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "game/frame/AudioName.h"
#include "game/frame/Singleton.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

class AudioController : public MonoSingleton<AudioController> {
public:
    enum class eResType { AB = 0, CLIP = 1 };

    static constexpr int kMaxPlaysPerSound = 10;
    static constexpr const char* kAudioFolder = "Audio/";

    // ---- short sounds
    void SoundPlay(AudioName sound, float volume);
    void SoundPlay(AudioName sound, core::Vector3 pos, float volume);
    void SoundPlay(const std::string& name, float volume);
    void SoundPlay(const std::string& name, core::Vector3 pos, float volume);
    // The sound after `invokeTime` seconds of game time, at the origin; refused or not then.
    void SoundPlay(AudioName sound, float invokeTime, float volume);

    // A rewarded video starts: the latest short sound pauses and new ones are refused.
    void SoundPause();
    // The video's callback arrived: short sounds play again.
    void SoundContinue();
    // Pauses every audio source of the loaded scenes.
    static void SoundAllPause();
    // Destroys the last sound object under the controller named like the sound.
    void SoundStop(AudioName sound);

    // ---- background track
    void BGMPlay(AudioName sound, float volume);
    void BGMStop();
    void BGMPause();
    void BGMPlay();  ///< the current track again (unless muted)
    void BGMReplay();
    void BGMSetVolume(float volume);

    // An extra looping source that nobody tracks.
    void PlayMusic(AudioName sound, float volume);
    void PlayMusic(const std::shared_ptr<const audio::AudioClip>& clip, float volume);

    // ---- clips
    [[nodiscard]] static std::shared_ptr<const audio::AudioClip> GetResAudioClip(const std::string& name);
    [[nodiscard]] static std::shared_ptr<const audio::AudioClip> GetAudioClip(const std::string& name, eResType type);
    // Bundled clips are not shipped: waits one frame and yields nothing.
    core::Routine GetAbAudioClip(std::string name);

    // ---- sound objects under the controller
    void PlayClip(const std::shared_ptr<const audio::AudioClip>& clip, core::Vector3 pos, float volume,
                  const std::string& name = {});
    void PlayBGMAudioClip(const std::shared_ptr<const audio::AudioClip>& clip, float volume, bool isloop,
                          const std::string& name = {});
    void PlayLoopBGMAudioClip(const std::shared_ptr<const audio::AudioClip>& clip, float volume,
                              const std::string& name = {});
    void PlayOnceBGMAudioClip(const std::shared_ptr<const audio::AudioClip>& clip, float volume,
                              const std::string& name = {});

    // Lowers the sound's count when its clip has had time to end.
    core::Routine PlayClipEnd(std::string name, float clipLength);
    // Destroys a sound's object when its clip has had time to end.
    core::Routine PlayClipEndDestroy(core::Ref<core::GameObject> sound, float clipLength);
    core::Routine InvokeSoundPlay(AudioName sound, float invokeTime, float volume);

    // ---- state
    std::map<std::string, int> AudioDictionary;  ///< per sound name: 1 + its plays in progress
    static inline bool isMute = false;           ///< the mute switch is on; written by MuteSwitchDetector
    core::Ref<audio::AudioSource> BGMAudioSource;
    core::Ref<audio::AudioSource> LastAudioSource;  ///< of the latest short sound
    bool isAdShow = false;                          ///< a rewarded video plays

    // Tests: clears the class-level flag.
    static void ResetForTests() { isMute = false; }

private:
    // A new object under the controller with an audio source on it.
    audio::AudioSource* NewSource(const std::string& name, core::Vector3 pos);
    [[nodiscard]] static bool EffectVolumeTooLow();
};
