// The two-source player and its saved volumes.
#include "game/frame/QAudioSingleton.h"

#include "platform/core/Log.h"
#include "platform/save/Storage.h"
#include "platform/tween/Tweens.h"

namespace {

constexpr const char* kMissing = "找不到对应得声音";

save::PlayerPrefs& Prefs() {
    return save::Shared().Prefs();
}

}  // namespace

void QAudioSingleton::Init() {
    // One-time setup: both sources and the clip map are made together, so testing the music source
    // covers all three. A later Init skips this, keeps _volume and just reads the saved volumes
    // again.
    if (!_musicSource) {
        _musicSource = gameObject()->AddComponent<audio::AudioSource>();
        _effectSource = gameObject()->AddComponent<audio::AudioSource>();
        core::Logger::Info("StartInitAllAudioClip");
        _dicAudio = std::make_unique<ClipMap>();
        InitAllAudioClip();
        core::Logger::Info("EndInitAllAudioClip");
        SetVolume(1);
        core::Logger::Info("SetVolume");
    }
    // A key that was never saved yields 1, so a new player starts at full volume.
    musicVolume(Prefs().GetFloat(kMusicVolumeKey, 1));
    effectVolume = Prefs().GetFloat(kEffectVolumeKey, 1);
    if (audio::AudioSource* music = _musicSource.Get()) music->volume = _musicVolume;
    if (audio::AudioSource* effect = _effectSource.Get()) effect->volume = effectVolume;
}

void QAudioSingleton::musicVolume(float value) {
    _musicVolume = value;
    core::Logger::Info(core::Str("music     ", value));
}

void QAudioSingleton::SetVolume(float volume) {
    // Negative values are ignored and there is no upper limit. The value is just stored, so a clip
    // already playing keeps its loudness until the next play call.
    if (volume < 0) return;
    _volume = volume;
}

void QAudioSingleton::SetBkVolume(float value) {
    if (audio::AudioSource* music = _musicSource.Get()) music->volume = value;
}

void QAudioSingleton::SetBkVolume(float value, float setTime, std::function<void()> callBack) {
    audio::AudioSource* music = _musicSource.Get();
    // Without a music source there is no fade, and callBack is not called either.
    if (!music) return;
    // The fade runs over later frames, so its functions hold a reference that can turn empty
    // instead of a raw pointer to the source.
    core::Ref<audio::AudioSource> ref = music;
    tween::To<float>(
        tween::Target::Of(music), [ref] { return ref ? ref->volume : 0.0f; },
        [ref](const float& v) {
            if (audio::AudioSource* s = ref.Get()) s->volume = v;
        },
        value, setTime)
        .OnComplete([callBack = std::move(callBack)] {
            if (callBack) callBack();
        });
}

void QAudioSingleton::SetEffectVolume(float value) {
    if (audio::AudioSource* effect = _effectSource.Get()) effect->volume = value;
}

void QAudioSingleton::MusicPause() {
    if (audio::AudioSource* music = _musicSource.Get()) music->Pause();
}

void QAudioSingleton::MusicContinue() {
    audio::AudioSource* music = _musicSource.Get();
    if (!music || music->isPlaying()) return;
    music->UnPause();
    // UnPause resumes a paused clip where it was. If nothing plays even then, the source was not
    // paused, and Play starts the clip.
    if (!music->isPlaying()) music->Play();
}

audio::AudioSource* QAudioSingleton::PlayerEffectAudio(const std::string& name, float x) {
    audio::AudioSource* effect = _effectSource.Get();
    // The empty iterator stands in when Init has not built the map; the test below checks the map
    // first, so that iterator is never compared.
    const auto it = _dicAudio ? _dicAudio->find(name) : ClipMap::iterator{};
    if (!_dicAudio || it == _dicAudio->end()) {
        core::Logger::Warning(kMissing);
        return effect;
    }
    // Near-silent requests are skipped and leave the source as it was: with _volume 1, an x of
    // 0.01 plays nothing.
    if (effect && _volume * x > 0.01f) {
        effect->SetClip(it->second);
        effect->loop = false;
        // Effects play at half the level of music: _volume 1 and x 0.4 give 0.2 here and 0.4 in
        // PlayeMusicAudio. This replaces whatever SetEffectVolume had put on the source.
        effect->volume = _volume * x * 0.5f;
        effect->Play();
    }
    return effect;
}

audio::AudioSource* QAudioSingleton::PlayeMusicAudio(const std::string& name, float x) {
    if (!_dicAudio) return nullptr;
    audio::AudioSource* music = _musicSource.Get();
    const auto it = _dicAudio->find(name);
    if (it == _dicAudio->end()) {
        core::Logger::Warning(kMissing);
        return music;
    }
    // Too low a product leaves the current track running; it does not stop it. The source is
    // returned in either case, so a non-null result does not mean that the named clip plays.
    if (music && _volume * x > 0.01f) {
        music->Stop();
        music->SetClip(it->second);
        music->loop = true;
        music->volume = _volume * x;
        music->Play();
    }
    return music;
}

void QAudioSingleton::SaveMusic() {
    // Saves the stored settings, not the live volume of the sources, so a fade or a SetBkVolume
    // call does not alter what the next Init reads.
    Prefs().SetFloat(kMusicVolumeKey, _musicVolume);
    Prefs().SetFloat(kEffectVolumeKey, effectVolume);
}
