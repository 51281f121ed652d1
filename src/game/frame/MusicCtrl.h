// Hosts the audio-manager package (named 3D sound groups and playlists) for the
// whole run and ties its master volumes to the player's effect volume.
#pragma once

#include <string>

#include "platform/audio/AudioSource.h"
#include "platform/core/Behaviour.h"
#include "platform/core/Object.h"

class MusicCtrl : public core::Behaviour {
public:
    std::string soundManagerTemplate;  ///< resource path of the package's main object
    std::string playListCtrl;          ///< resource path of its playlist controller

    static inline core::Ref<MusicCtrl> Instance;
    static inline core::Ref<audio::PlaylistController> playlistController;  ///< the one in use

    static constexpr float kPlaylistVolume = 0.3f;
    static constexpr float kUnmuteDelay = 0.5f;  ///< seconds of game time

    static void PlaylistPlay(const std::string& name);
    // Before a rewarded video: everything of the package at once.
    static void Mute();
    // After the video, whatever its outcome: unmutes 0.5 s later.
    static void UnMute();
    void _unmute();

    void OnStart() override;
    void OnDestroy() override;

    [[nodiscard]] core::GameObject* soundManagerObject() const { return soundManagerObject_.Get(); }

private:
    core::Routine Begin();
    void OnSFXVolume(float volume);
    core::Ref<core::GameObject> soundManagerObject_;
};
