// Sound in the scene: sources on objects, the listener, and the audio-manager
// package (named sound groups, playlists, master volumes, mute all).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/audio/Mixer.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Engine.h"
#include "platform/core/Math.h"
#include "platform/core/TypeRegistry.h"

namespace audio {

// Where the ears are: panning and distance are taken from the first enabled one.
class AudioListener : public core::Behaviour {
public:
    AudioListener();
    AudioListener(const AudioListener& other);
    AudioListener& operator=(const AudioListener&) = default;
    ~AudioListener() override;

    [[nodiscard]] static AudioListener* main();
};

class AudioSource : public core::Behaviour {
public:
    std::string clipName;  ///< a resource path such as "Audio/shot"; loaded on the first play
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool playOnAwake = false;
    bool mute = false;
    float spatialBlend = 0;  ///< 0 flat, 1 fully positional
    float minDistance = 1;   ///< world units: full volume within
    float maxDistance = 50;  ///< world units: silent beyond (when fully positional)

    void SetClip(std::shared_ptr<const AudioClip> clip);
    [[nodiscard]] const std::shared_ptr<const AudioClip>& clip() const { return clip_; }
    [[nodiscard]] float clipLength() const { return clip_ ? clip_->length() : 0; }

    void Play();
    void Pause();
    void UnPause();
    void Stop();
    [[nodiscard]] bool isPlaying() const;  ///< playing and not paused
    [[nodiscard]] float time() const;

    // Every source of the loaded scenes at once.
    static void EnableAll(bool enabled);
    static void PauseAll();

    void OnEnable() override;
    void OnDisable() override;
    void OnLateUpdate() override;  ///< follows volume, pitch and position changes
    void OnDestroy() override;

    AudioSource() = default;
    AudioSource(const AudioSource& other);

private:
    [[nodiscard]] VoiceParams Params() const;
    std::shared_ptr<const AudioClip> clip_;
    VoiceId voice_ = 0;
    bool paused_ = false;
};

// Pan and distance gain for a sound at `position`, as heard by the listener.
void SpatialParams(core::Vector3 position, float spatialBlend, float minDistance, float maxDistance, float& pan,
                   float& gain);

struct SoundGroup {
    std::string name;
    std::vector<std::string> clips;  ///< resource paths; one is picked per play, in turn
    float volume = 1;
    int maxVoices = 10;  ///< plays beyond this are refused
};

struct Playlist {
    std::string name;
    std::vector<std::string> clips;
    bool loop = true;  ///< start again after the last clip
};

// The package's main object: named sound groups and the volumes over them.
class SoundManager : public core::Behaviour {
public:
    static constexpr const char* kTag = "SoundManager";

    std::vector<SoundGroup> groups;
    std::vector<Playlist> playlists;
    float masterVolumeLevel = 1;
    float playlistMasterVolume = 1;

    [[nodiscard]] static SoundManager* Instance();  ///< the first active object with kTag
    [[nodiscard]] static core::GameObject* MainObject();

    // Plays one clip of `group` once at `position`; false when the group is
    // unknown, full, muted-out or has no loadable clip.
    static bool PlaySound3DAtVector3(const std::string& group, core::Vector3 position, float volume = 1,
                                     float pitch = 1);
    static void StopAllOfSound(const std::string& group);
    static void SetMasterVolumeLevel(float volume);
    static void SetPlaylistMasterVolume(float volume);
    static void MuteEverything();
    static void UnmuteEverything();
    [[nodiscard]] static bool everythingMuted();
    [[nodiscard]] static int PlayingCount(const std::string& group);

    [[nodiscard]] const Playlist* FindPlaylist(const std::string& name) const;

    void OnEnable() override;
    void OnUpdate() override;
    void OnDisable() override;  ///< a deactivated package falls silent, as its sources would
    void OnDestroy() override;

private:
    struct Playing {
        std::string group;
        VoiceId voice;
    };
    void Apply() const;
    std::vector<Playing> playing_;
    std::vector<size_t> nextClip_;
    bool muted_ = false;
};

// Plays a playlist of the sound manager by name, one clip after the other.
class PlaylistController : public core::Behaviour {
public:
    float playlistVolume = 1;

    bool StartPlaylist(const std::string& name);
    void StopPlaylist();
    [[nodiscard]] const std::string& currentPlaylist() const { return playlist_; }
    [[nodiscard]] int currentClipIndex() const { return clip_; }
    [[nodiscard]] bool isPlaying() const;
    void SetPlaylistVolume(float volume);

    void OnUpdate() override;
    void OnDisable() override { StopPlaylist(); }

private:
    void PlayClip();
    std::string playlist_;
    int clip_ = -1;
    VoiceId voice_ = 0;
};

// Registers the types and the clip loader.
void RegisterTypes();
// Adds the null back end's clock to the frame when no device is open.
core::Engine::HandlerId Attach(core::Engine& engine);

}  // namespace audio

namespace core {
template <>
struct FieldTraits<audio::SoundGroup> {
    static bool Parse(const Json& j, audio::SoundGroup& out, std::string& err);
};
template <>
struct FieldTraits<audio::Playlist> {
    static bool Parse(const Json& j, audio::Playlist& out, std::string& err);
};
}  // namespace core
