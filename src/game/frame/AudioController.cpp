// Short sounds, their per-name play counts and end routines, and the background track.
#include "game/frame/AudioController.h"

#include "game/data/GlobalPersistanceData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Time.h"
#include "platform/core/Transform.h"

namespace {

// The enum's text is both the play-count key and the clip name under "Audio/", so calls by enum
// and by string share one count.
std::string NameOf(AudioName sound) {
    return std::string(AudioNameText(sound));
}

// Play resumes a paused source, as the background track expects after an advert.
void Resume(audio::AudioSource& source) {
    // A source already playing is left alone. One still silent after UnPause was not paused, so
    // Play has to start it.
    if (source.isPlaying()) return;
    source.UnPause();
    if (!source.isPlaying()) source.Play();
}

}  // namespace

// Exactly 0.1 still passes. It is read only when a sound or track is about to start, so a later
// drop of the setting does not cut what already plays. BGMPlay asks it too, which ties the
// background track to the effect volume.
bool AudioController::EffectVolumeTooLow() {
    return GlobalPersistanceData::Instance().SFXVolume() < 0.1f;
}

// ---- short sounds -------------------------------------------------------------

void AudioController::SoundPlay(AudioName sound, float volume) {
    SoundPlay(NameOf(sound), core::Vector3::Zero(), volume);
}

void AudioController::SoundPlay(AudioName sound, core::Vector3 pos, float volume) {
    SoundPlay(NameOf(sound), pos, volume);
}

void AudioController::SoundPlay(const std::string& name, float volume) {
    SoundPlay(name, core::Vector3::Zero(), volume);
}

// The other short-sound overloads end here, the delayed one after its wait. Advert, mute and
// volume are therefore tested at the moment of playing, and a refused sound is dropped, not
// queued.
void AudioController::SoundPlay(const std::string& name, core::Vector3 pos, float volume) {
    if (EffectVolumeTooLow() || isAdShow || isMute) return;
    auto it = AudioDictionary.find(name);
    // The count runs one ahead of the plays. The first play enters 1 and leaves 2; a tenth
    // overlapping play finds 10, which is not above the limit, and leaves 11; the next is refused
    // until a PlayClipEnd brings the count back to 10.
    if (it == AudioDictionary.end()) {
        AudioDictionary.emplace(name, 1);
    } else if (it->second > kMaxPlaysPerSound) {
        return;
    }
    auto clip = GetResAudioClip(name);
    // A missing clip leaves before the count is raised, so a new name stays at 1, which means no
    // plays in progress.
    if (!clip) return;
    // Pairs with the increment below: each raise needs one routine to lower it again, or the name
    // would climb to the limit and stay refused.
    StartRoutine(PlayClipEnd(name, clip->length()));
    PlayClip(clip, pos, volume);
    ++AudioDictionary[name];
}

void AudioController::SoundPlay(AudioName sound, float invokeTime, float volume) {
    StartRoutine(InvokeSoundPlay(sound, invokeTime, volume));
}

core::Routine AudioController::InvokeSoundPlay(AudioName sound, float invokeTime, float volume) {
    co_await core::WaitSeconds{invokeTime};
    SoundPlay(NameOf(sound), core::Vector3::Zero(), volume);
}

void AudioController::SoundPause() {
    // Only the newest short sound is held, so older ones still running play on. The reference can
    // be empty, since a sound's object is destroyed once its clip has had time to end.
    if (audio::AudioSource* last = LastAudioSource.Get()) last->Pause();
    isAdShow = true;
}

void AudioController::SoundContinue() {
    isAdShow = false;
}

void AudioController::SoundAllPause() {
    audio::AudioSource::PauseAll();
}

void AudioController::SoundStop(AudioName sound) {
    const std::string name = NameOf(sound);
    core::Transform* self = transform();
    for (int i = self->childCount() - 1; i >= 0; --i) {
        core::GameObject* child = self->GetChild(i)->gameObject();
        if (child->name() != name || child->DestroyRequested()) continue;
        core::Destroy(child);
        return;
    }
}

// ---- background track -----------------------------------------------------------

void AudioController::BGMPlay(AudioName sound, float volume) {
    // While muted the call ends before BGMStop, so the current track object is kept. With the
    // volume too low or the clip missing, the old track is already gone and none replaces it.
    if (isMute) return;
    BGMStop();
    if (EffectVolumeTooLow()) return;
    if (auto clip = GetResAudioClip(NameOf(sound))) PlayLoopBGMAudioClip(clip, volume);
}

void AudioController::BGMStop() {
    if (audio::AudioSource* track = BGMAudioSource.Get()) {
        // Silent now, not at the end of the frame.
        track->Stop();
        core::Destroy(track->gameObject());
    }
    // Cleared at once because the object lasts until the end of the frame; a BGMPlay() in that
    // same frame would otherwise start the stopped track again.
    BGMAudioSource = nullptr;
}

void AudioController::BGMPause() {
    if (audio::AudioSource* track = BGMAudioSource.Get()) track->Pause();
}

void AudioController::BGMPlay() {
    if (isMute) return;
    if (audio::AudioSource* track = BGMAudioSource.Get()) Resume(*track);
}

void AudioController::BGMReplay() {
    BGMPlay();
}

void AudioController::BGMSetVolume(float volume) {
    if (audio::AudioSource* track = BGMAudioSource.Get()) track->volume = volume;
}

void AudioController::PlayMusic(AudioName sound, float volume) {
    PlayMusic(GetResAudioClip(NameOf(sound)), volume);
}

void AudioController::PlayMusic(const std::shared_ptr<const audio::AudioClip>& clip, float volume) {
    // The source is not stored in BGMAudioSource, so BGMStop, BGMPause and BGMSetVolume do not
    // reach it, and each call adds one more loop. The effect volume is not asked here.
    if (isMute || !clip) return;
    audio::AudioSource* source = NewSource(gameObject()->name(), transform()->position());
    source->SetClip(clip);
    source->volume = volume;
    source->loop = true;
    source->pitch = 1;
    source->Play();
}

// ---- clips ------------------------------------------------------------------------

std::shared_ptr<const audio::AudioClip> AudioController::GetResAudioClip(const std::string& name) {
    return core::Resources::Load<audio::AudioClip>(kAudioFolder + name);
}

std::shared_ptr<const audio::AudioClip> AudioController::GetAudioClip(const std::string& name, eResType type) {
    return type == eResType::CLIP ? GetResAudioClip(name) : nullptr;
}

core::Routine AudioController::GetAbAudioClip(std::string name) {
    (void)name;
    // Besides waiting, the co_await is what makes this function a coroutine.
    co_await core::NextFrame{};
}

// ---- sound objects ------------------------------------------------------------------

audio::AudioSource* AudioController::NewSource(const std::string& name, core::Vector3 pos) {
    core::GameObject* go = core::GameObject::Create(name, transform());
    go->transform()->SetPosition(pos);
    return go->AddComponent<audio::AudioSource>();
}

void AudioController::PlayClip(const std::shared_ptr<const audio::AudioClip>& clip, core::Vector3 pos, float volume,
                               const std::string& name) {
    if (!clip || isMute) return;
    audio::AudioSource* source = NewSource(name.empty() ? "SoundClip" : name, pos);
    // The routine gets a reference to the object, not to the source, because the whole object has
    // to go when the clip is over.
    StartRoutine(PlayClipEndDestroy(source->gameObject(), clip->length()));
    source->SetClip(clip);
    source->pitch = 1;
    // The zero vector stands for "no position": such a sound keeps the source's default blend, and
    // any other place makes it half positional.
    if (!(pos == core::Vector3::Zero())) source->spatialBlend = 0.5f;
    source->volume = volume;
    source->loop = false;
    source->Play();
    LastAudioSource = source;
}

void AudioController::PlayBGMAudioClip(const std::shared_ptr<const audio::AudioClip>& clip, float volume, bool isloop,
                                       const std::string& name) {
    (void)isloop;  // the background track always loops
    // Does not stop a track that is already held. Callers must run BGMStop first, as BGMPlay does,
    // or the older source loops on with no reference to it.
    if (!clip || isMute) return;
    audio::AudioSource* source = NewSource(name.empty() ? "BGMSound" : name, transform()->position());
    source->SetClip(clip);
    source->volume = volume;
    source->loop = true;
    source->pitch = 1;
    // Re-enabled after the mute switch, the track starts again.
    source->playOnAwake = true;
    source->Play();
    BGMAudioSource = source;
}

void AudioController::PlayLoopBGMAudioClip(const std::shared_ptr<const audio::AudioClip>& clip, float volume,
                                           const std::string& name) {
    PlayBGMAudioClip(clip, volume, false, name.empty() ? "LoopSound" : name);
}

// Differs from PlayLoopBGMAudioClip only in the default object name; the track loops here too.
void AudioController::PlayOnceBGMAudioClip(const std::shared_ptr<const audio::AudioClip>& clip, float volume,
                                           const std::string& name) {
    PlayBGMAudioClip(clip, volume, false, name.empty() ? "BGMSound" : name);
}

// The wait is fixed when it begins: a sound started while time stands still ends
// its count on the next frame.
core::Routine AudioController::PlayClipEnd(std::string name, float clipLength) {
    // WaitSeconds counts game time, so the factor turns the clip's real length into it: a 2 second
    // clip at time scale 0.5 waits 1 game second, which lasts 2 real ones. The name is taken by
    // value because the routine outlives the caller's string.
    co_await core::WaitSeconds{clipLength * core::Time::timeScale()};
    auto it = AudioDictionary.find(name);
    if (it == AudioDictionary.end()) co_return;
    // When the last play ends the count goes from 2 to 1, so the entry stays and the next play
    // carries on from it.
    if (--it->second <= 0) AudioDictionary.erase(it);
}

core::Routine AudioController::PlayClipEndDestroy(core::Ref<core::GameObject> sound, float clipLength) {
    co_await core::WaitSeconds{clipLength * core::Time::timeScale()};
    // The object may have been destroyed earlier, by SoundStop for instance; the reference is then
    // empty and nothing is left to do.
    if (core::GameObject* go = sound.Get()) core::Destroy(go);
}
