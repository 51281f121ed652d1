// Sources, listener and the audio-manager package over the mixer.
#include "platform/audio/AudioSource.h"

#include <algorithm>

#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Resources.h"
#include "platform/core/Transform.h"

namespace audio {

using core::Vector3;

// ---------------------------------------------------------------- listener

namespace {
// Live listeners, so finding the one in use (asked by every positional sound each pass) does not
// scan every object of the scene.
std::vector<AudioListener*>& Listeners() {
    // Being a function-local static, the list is built on first use, so it exists before the first
    // constructor pushes into it, whatever order static objects are initialised in.
    static std::vector<AudioListener*> all;
    return all;
}

// Where a scan of every object would meet it: objects in creation order, then component order.
bool MetBefore(const AudioListener& a, const AudioListener& b) {
    // Different objects are ordered by creation serial. On a shared object the component walk
    // decides, and whichever of the two turns up first wins.
    const core::GameObject* ga = a.gameObject();
    const core::GameObject* gb = b.gameObject();
    if (ga != gb) return ga->CreationSerial() < gb->CreationSerial();
    for (const auto& c : ga->components()) {
        if (c.get() == &a) return true;
        if (c.get() == &b) return false;
    }
    return false;
}
}  // namespace

AudioListener::AudioListener() {
    Listeners().push_back(this);
}

// The copy has its own address and must register it. A defaulted copy constructor would leave a
// cloned listener out of the list, and main() could not find it.
AudioListener::AudioListener(const AudioListener& other) : core::Behaviour(other) {
    Listeners().push_back(this);
}

AudioListener::~AudioListener() {
    // Without this the list would keep a dangling pointer, which main() would dereference on its
    // next pass.
    std::erase(Listeners(), this);
}

// Keeps the earliest usable listener in one pass. The list is in construction order, which need
// not match the scan order, so the first usable entry cannot simply be returned. The result is
// null when there is no current engine or no listener qualifies.
AudioListener* AudioListener::main() {
    if (!core::Engine::HasCurrent()) return nullptr;
    AudioListener* first = nullptr;
    for (AudioListener* l : Listeners()) {
        // The owner is tested for null first because the checks that follow, and MetBefore,
        // dereference it.
        const core::GameObject* go = l->gameObject();
        if (!go || !l->enabled() || !l->Alive() || l->DestroyRequested()) continue;
        if (!go->Alive() || go->DestroyRequested() || !go->activeInHierarchy()) continue;
        if (!first || MetBefore(*l, *first)) first = l;
    }
    return first;
}

// With distances 1 and 50, a sound 25.5 units away has a fall-off of 1 - 24.5 / 49 = 0.5. At blend
// 1 the gain is 0.5, at blend 0.5 it is 0.75. Both outputs are set before anything can return, so
// callers get a centred, full-gain sound when there is no listener.
void SpatialParams(Vector3 position, float spatialBlend, float minDistance, float maxDistance, float& pan,
                   float& gain) {
    pan = 0;
    gain = 1;
    float blend = core::Mathf::Clamp01(spatialBlend);
    // A flat sound skips the search for a listener altogether.
    AudioListener* listener = blend > 0 ? AudioListener::main() : nullptr;
    if (!listener) return;
    core::Transform* t = listener->transform();
    Vector3 offset = position - t->position();
    float distance = offset.Magnitude();
    // The dot of the unit direction with the listener's right axis is positive to the right,
    // negative to the left and zero straight ahead or behind. A sound practically on top of the
    // listener has no usable direction, so it stays centred and the division by a tiny distance is
    // avoided.
    float side = distance > 1e-4f ? Vector3::Dot(offset / distance, t->right()) : 0.0f;
    // Linear fall-off between the near and far distance.
    float fall = 1.0f;
    // When the far distance is not beyond the near one there is no range to fade over: the sound
    // cuts to silence just past the near distance, and the division by zero is avoided.
    if (distance > minDistance)
        fall = maxDistance > minDistance
                   ? core::Mathf::Clamp01(1.0f - (distance - minDistance) / (maxDistance - minDistance))
                   : 0.0f;
    pan = side * blend;
    gain = core::Mathf::LerpUnclamped(1.0f, fall, blend);
}

// ---------------------------------------------------------------- source

AudioSource::AudioSource(const AudioSource& other)
    : core::Behaviour(other),
      clipName(other.clipName),
      volume(other.volume),
      pitch(other.pitch),
      loop(other.loop),
      playOnAwake(other.playOnAwake),
      mute(other.mute),
      spatialBlend(other.spatialBlend),
      minDistance(other.minDistance),
      maxDistance(other.maxDistance),
      clip_(other.clip_) {}

// The old voice holds its own reference to the old clip and would go on playing it, so it is
// stopped first. A clip set here takes precedence over clipName, which Play() consults only while
// clip_ is null.
void AudioSource::SetClip(std::shared_ptr<const AudioClip> clip) {
    Stop();
    clip_ = std::move(clip);
}

VoiceParams AudioSource::Params() const {
    VoiceParams p;
    float pan = 0, gain = 1;
    SpatialParams(transform()->position(), spatialBlend, minDistance, maxDistance, pan, gain);
    // Muting sends zero volume instead of pausing, so the voice keeps advancing and is heard
    // further along when unmuted.
    p.volume = mute ? 0.0f : volume * gain;
    p.pitch = pitch;
    p.pan = pan;
    p.loop = loop;
    p.bus = Bus::Sources;
    return p;
}

// Starts from the beginning each time: any earlier voice is dropped and a new one takes its place,
// so a source owns at most one voice.
void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        core::ErrorChannel::Report(core::Str("cannot play a disabled audio source on \"", name(), "\""));
        return;
    }
    // The loaded clip is kept in clip_, so later plays skip the lookup, and changing clipName has
    // no effect while a clip is held.
    if (!clip_ && !clipName.empty()) clip_ = core::Resources::Load<AudioClip>(clipName);
    // No check for zero is needed, as mixer ids start at 1 and stopping an unknown id does
    // nothing.
    Mixer::Instance().Stop(voice_);
    voice_ = clip_ ? Mixer::Instance().Play(clip_, Params()) : 0;
    paused_ = false;
}

// The voice stays in the mixer with its position held. The flag is kept here as well because the
// mixer still reports a paused voice as playing.
void AudioSource::Pause() {
    if (!voice_) return;
    Mixer::Instance().SetPaused(voice_, true);
    paused_ = true;
}

void AudioSource::UnPause() {
    if (!voice_) return;
    Mixer::Instance().SetPaused(voice_, false);
    paused_ = false;
}

// Can be called repeatedly, which matters because SetClip(), OnDisable() and OnDestroy() all go
// through it whether or not something is playing.
void AudioSource::Stop() {
    if (voice_) Mixer::Instance().Stop(voice_);
    voice_ = 0;
    paused_ = false;
}

bool AudioSource::isPlaying() const {
    return voice_ && !paused_ && Mixer::Instance().IsPlaying(voice_);
}
float AudioSource::time() const {
    return voice_ ? Mixer::Instance().Time(voice_) : 0.0f;
}

void AudioSource::EnableAll(bool enabled) {
    for (AudioSource* s : core::FindObjectsOfType<AudioSource>(true)) s->SetEnabled(enabled);
}

void AudioSource::PauseAll() {
    // Sources without a voice are unaffected, since Pause() returns early for them.
    for (AudioSource* s : core::FindObjectsOfType<AudioSource>(true)) s->Pause();
}

void AudioSource::OnEnable() {
    // Applies to every enable, not just the first, and starts the clip over because OnDisable()
    // gave up the voice.
    if (playOnAwake) Play();
}
void AudioSource::OnDisable() {
    Stop();
}
void AudioSource::OnDestroy() {
    Stop();
}

void AudioSource::OnLateUpdate() {
    if (!voice_) return;
    // The mixer discards a voice when its clip runs out, so the stale id is dropped here. A paused
    // voice still counts as playing and keeps receiving parameters.
    if (!Mixer::Instance().IsPlaying(voice_)) {
        voice_ = 0;
        paused_ = false;
        return;
    }
    // The whole set is recomputed and sent, including pan and distance gain, so movement of either
    // the source or the listener is heard.
    Mixer::Instance().SetParams(voice_, Params());
}

// ---------------------------------------------------------------- sound manager

SoundManager* SoundManager::Instance() {
    // The tag search is attempted only with a current engine. Callers must handle null, which also
    // results when the tagged object lacks this component.
    if (!core::Engine::HasCurrent()) return nullptr;
    core::GameObject* go = MainObject();
    return go ? go->GetComponent<SoundManager>() : nullptr;
}

core::GameObject* SoundManager::MainObject() {
    return core::GameObject::FindWithTag(kTag);
}

// Copies the fields to the Groups and Playlists buses. The Sources bus is not touched, so
// AudioSource voices follow neither these volumes nor the mute.
void SoundManager::Apply() const {
    Mixer& m = Mixer::Instance();
    m.SetBusVolume(Bus::Groups, masterVolumeLevel);
    m.SetBusVolume(Bus::Playlists, playlistMasterVolume);
    m.SetBusMuted(Bus::Groups, muted_);
    m.SetBusMuted(Bus::Playlists, muted_);
}

bool SoundManager::PlaySound3DAtVector3(const std::string& group, Vector3 position, float volume, float pitch) {
    SoundManager* sm = Instance();
    if (!sm || !sm->isActiveAndEnabled()) return false;
    auto it = std::find_if(sm->groups.begin(), sm->groups.end(), [&](const SoundGroup& g) { return g.name == group; });
    if (it == sm->groups.end() || it->clips.empty()) return false;
    // The position in groups doubles as the index into nextClip_, so the two vectors must stay in
    // step.
    size_t index = static_cast<size_t>(it - sm->groups.begin());
    // PlayingCount() first drops finished voices, so only live ones use up the limit: with
    // maxVoices 10, the tenth play succeeds and an eleventh is refused.
    if (PlayingCount(group) >= it->maxVoices) return false;
    // Groups is a public field that can be filled at any time, so the counters grow on demand.
    // Existing counters keep their values.
    if (sm->nextClip_.size() < sm->groups.size()) sm->nextClip_.resize(sm->groups.size(), 0);
    // The counter only rises and the remainder picks the clip: three clips give 0, 1, 2, 0. It
    // moves on even if loading fails, so the next call tries another clip.
    const std::string& path = it->clips[sm->nextClip_[index]++ % it->clips.size()];
    auto clip = core::Resources::Load<AudioClip>(path);
    if (!clip) return false;
    VoiceParams p;
    float gain = 1;
    // Fully positional with a fixed range of 1 to 50 units. This is worked out once at the start,
    // so the sound does not follow later movement of the listener.
    SpatialParams(position, 1.0f, 1.0f, 50.0f, p.pan, gain);
    p.volume = it->volume * volume * gain;
    p.pitch = pitch;
    p.bus = Bus::Groups;
    VoiceId id = Mixer::Instance().Play(clip, p);
    // The mixer returns 0 for a clip without frames, and such a play must not be recorded as a
    // voice.
    if (!id) return false;
    sm->playing_.push_back({group, id});
    return true;
}

int SoundManager::PlayingCount(const std::string& group) {
    SoundManager* sm = Instance();
    if (!sm) return 0;
    // Finished voices are removed only here, so counting also keeps the list from growing with
    // every play.
    std::erase_if(sm->playing_, [](const Playing& p) { return !Mixer::Instance().IsPlaying(p.voice); });
    return static_cast<int>(
        std::count_if(sm->playing_.begin(), sm->playing_.end(), [&](const Playing& p) { return p.group == group; }));
}

void SoundManager::StopAllOfSound(const std::string& group) {
    SoundManager* sm = Instance();
    if (!sm) return;
    for (const Playing& p : sm->playing_)
        if (p.group == group) Mixer::Instance().Stop(p.voice);
    std::erase_if(sm->playing_, [&](const Playing& p) { return p.group == group; });
}

// The field is changed as well as the mixer, because OnUpdate() reapplies the fields and would
// undo a change made to the bus alone.
void SoundManager::SetMasterVolumeLevel(float volume) {
    if (SoundManager* sm = Instance()) {
        sm->masterVolumeLevel = volume;
        sm->Apply();
    }
}

void SoundManager::SetPlaylistMasterVolume(float volume) {
    if (SoundManager* sm = Instance()) {
        sm->playlistMasterVolume = volume;
        sm->Apply();
    }
}

// The mute is held apart from the volumes, so unmuting brings back the levels that were set,
// including any changed meanwhile.
void SoundManager::MuteEverything() {
    if (SoundManager* sm = Instance()) {
        sm->muted_ = true;
        sm->Apply();
    }
}

void SoundManager::UnmuteEverything() {
    if (SoundManager* sm = Instance()) {
        sm->muted_ = false;
        sm->Apply();
    }
}

bool SoundManager::everythingMuted() {
    SoundManager* sm = Instance();
    return sm && sm->muted_;
}

// The first match wins if names repeat. The pointer refers into playlists and is invalid once that
// vector is reallocated, so callers look it up again instead of storing it.
const Playlist* SoundManager::FindPlaylist(const std::string& name) const {
    for (const Playlist& p : playlists)
        if (p.name == name) return &p;
    return nullptr;
}

void SoundManager::OnEnable() {
    Apply();
}
// Volumes set as fields (templates, other code) take effect within the frame.
void SoundManager::OnUpdate() {
    Apply();
}
void SoundManager::OnDisable() {
    // The voices live in the mixer, not in this object, and would otherwise play on to their end.
    for (const Playing& p : playing_) Mixer::Instance().Stop(p.voice);
    playing_.clear();
}
void SoundManager::OnDestroy() {
    OnDisable();
}

// ---------------------------------------------------------------- playlists

bool PlaylistController::StartPlaylist(const std::string& name) {
    SoundManager* sm = SoundManager::Instance();
    const Playlist* list = sm ? sm->FindPlaylist(name) : nullptr;
    // Checked before anything is stopped, so a wrong name or an empty list leaves the current
    // playlist running.
    if (!list || list->clips.empty()) {
        core::ErrorChannel::Report(core::Str("no playlist \"", name, "\""));
        return false;
    }
    // Must come before the assignments, since it clears the name and sets the index to -1.
    StopPlaylist();
    playlist_ = name;
    clip_ = 0;
    PlayClip();
    return true;
}

// Leaves voice_ at 0 when the clip cannot be loaded, and OnUpdate() then moves on to the next one.
// The voice never loops, because its ending is what advances the list.
void PlaylistController::PlayClip() {
    SoundManager* sm = SoundManager::Instance();
    const Playlist* list = sm ? sm->FindPlaylist(playlist_) : nullptr;
    if (!list || clip_ < 0 || clip_ >= static_cast<int>(list->clips.size())) return;
    auto clip = core::Resources::Load<AudioClip>(list->clips[static_cast<size_t>(clip_)]);
    VoiceParams p;
    p.volume = playlistVolume;
    p.bus = Bus::Playlists;
    voice_ = clip ? Mixer::Instance().Play(clip, p) : 0;
}

void PlaylistController::StopPlaylist() {
    if (voice_) Mixer::Instance().Stop(voice_);
    voice_ = 0;
    clip_ = -1;
    // An empty name is how OnUpdate() recognises that nothing should be played.
    playlist_.clear();
}

bool PlaylistController::isPlaying() const {
    return voice_ && Mixer::Instance().IsPlaying(voice_);
}

void PlaylistController::SetPlaylistVolume(float volume) {
    playlistVolume = volume;
    if (voice_) {
        // SetParams() replaces every parameter, so the bus has to be given again; otherwise the
        // voice would move to the default Sources bus.
        VoiceParams p;
        p.volume = volume;
        p.bus = Bus::Playlists;
        Mixer::Instance().SetParams(voice_, p);
    }
}

void PlaylistController::OnUpdate() {
    if (playlist_.empty() || isPlaying()) return;
    SoundManager* sm = SoundManager::Instance();
    const Playlist* list = sm ? sm->FindPlaylist(playlist_) : nullptr;
    // The list is looked up by name each time a clip ends, so a playlist or manager that has gone
    // ends playback.
    if (!list) return StopPlaylist();
    // The clip ended (or never loaded): the next one, round again when the list loops.
    ++clip_;
    // With three clips, index 2 becomes 3, which either wraps to 0 or stops the controller.
    if (clip_ >= static_cast<int>(list->clips.size())) {
        if (!list->loop) return StopPlaylist();
        clip_ = 0;
    }
    PlayClip();
}

// ---------------------------------------------------------------- registration

void RegisterTypes() {
    RegisterClipLoader();
    core::RegisterType<AudioListener>("AudioListener");
    // The "clip" field is bound to the path in clipName; the clip itself is loaded by Play().
    core::RegisterType<AudioSource>("AudioSource")
        .Field("clip", &AudioSource::clipName)
        .Field("volume", &AudioSource::volume)
        .Field("pitch", &AudioSource::pitch)
        .Field("loop", &AudioSource::loop)
        .Field("playOnAwake", &AudioSource::playOnAwake)
        .Field("mute", &AudioSource::mute)
        .Field("spatialBlend", &AudioSource::spatialBlend)
        .Field("minDistance", &AudioSource::minDistance)
        .Field("maxDistance", &AudioSource::maxDistance);
    core::RegisterType<SoundManager>("SoundManager")
        .Field("groups", &SoundManager::groups)
        .Field("playlists", &SoundManager::playlists)
        .Field("masterVolumeLevel", &SoundManager::masterVolumeLevel)
        .Field("playlistMasterVolume", &SoundManager::playlistMasterVolume);
    core::RegisterType<PlaylistController>("PlaylistController")
        .Field("playlistVolume", &PlaylistController::playlistVolume);
}

core::Engine::HandlerId Attach(core::Engine& engine) {
    // Real time, as a phone keeps playing sound while the game's time stands still.
    return engine.AddPhaseHandler(core::Phase::Render, "audio clock", [&engine] {
        // With a device open, Mix() already moves the voices, and advancing them here too would
        // run them at double speed. The test is made every frame, so opening or closing the output
        // switches the clock. The engine is captured by reference and must outlive the handler.
        if (OutputIsNull()) Mixer::Instance().Advance(engine.unscaledDeltaTime());
    });
}

}  // namespace audio

namespace core {

namespace {
bool ParseClipList(const Json& j, std::vector<std::string>& out, std::string& err) {
    return FieldTraits<std::vector<std::string>>::Parse(j, out, err);
}
}  // namespace

// Only the name is required. Absent keys leave the values already in out, and a failure may leave
// it partly filled. The comma expressions set the message and then yield false.
bool FieldTraits<audio::SoundGroup>::Parse(const Json& j, audio::SoundGroup& out, std::string& err) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string())
        return err = "expected a sound group {\"name\": ..., \"clips\": [...]}", false;
    out.name = j["name"].get<std::string>();
    if (j.contains("clips") && !ParseClipList(j["clips"], out.clips, err)) return err = "clips: " + err, false;
    if (j.contains("volume") && !FieldTraits<float>::Parse(j["volume"], out.volume, err)) return false;
    if (j.contains("maxVoices") && !FieldTraits<int>::Parse(j["maxVoices"], out.maxVoices, err)) return false;
    return true;
}

bool FieldTraits<audio::Playlist>::Parse(const Json& j, audio::Playlist& out, std::string& err) {
    if (!j.is_object() || !j.contains("name") || !j["name"].is_string())
        return err = "expected a playlist {\"name\": ..., \"clips\": [...]}", false;
    out.name = j["name"].get<std::string>();
    if (j.contains("clips") && !ParseClipList(j["clips"], out.clips, err)) return err = "clips: " + err, false;
    if (j.contains("loop") && !FieldTraits<bool>::Parse(j["loop"], out.loop, err)) return false;
    return true;
}

}  // namespace core
