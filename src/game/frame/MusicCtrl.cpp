// The audio-manager host: one copy for the run, its templates, volumes and mute.
#include "game/frame/MusicCtrl.h"

#include "game/data/GlobalPersistanceData.h"
#include "platform/core/GameObject.h"
#include "platform/core/Log.h"
#include "platform/core/Template.h"

namespace {

// Returns null for an empty path without reporting anything, so an unset template field just
// switches that part off. A path that fails to load is reported with the loader's own error, or a
// generic one naming the path.
core::GameObject* Build(const std::string& path, core::Transform* parent) {
    if (path.empty()) return nullptr;
    std::string error;
    auto asset = core::TemplateAsset::Load(path, error);
    if (!asset) {
        core::ErrorChannel::Report(error.empty() ? core::Str("MusicCtrl: no template \"", path, "\"") : error);
        return nullptr;
    }
    return core::Instantiate(*asset, parent);
}

}  // namespace

void MusicCtrl::PlaylistPlay(const std::string& name) {
    if (audio::PlaylistController* playlists = playlistController.Get()) playlists->StartPlaylist(name);
}

void MusicCtrl::Mute() {
    audio::SoundManager::MuteEverything();
}

void MusicCtrl::UnMute() {
    // Invoke finds its target by text, so renaming _unmute means changing this string too.
    if (MusicCtrl* self = Instance.Get()) self->Invoke("_unmute", kUnmuteDelay);
}

void MusicCtrl::_unmute() {
    audio::SoundManager::UnmuteEverything();
}

void MusicCtrl::OnStart() {
    StartRoutine(Begin());
}

core::Routine MusicCtrl::Begin() {
    // A second host destroys itself before it builds anything, so one package exists at a time.
    if (MusicCtrl* first = Instance.Get(); first && first != this) {
        core::Destroy(gameObject());
        co_return;
    }
    Instance = this;
    core::DontDestroyOnLoad(gameObject());
    // The package lives as long as its host; a scene load would otherwise take it
    // while the host stays, and later hosts give way to this one.
    if (core::GameObject* main = Build(soundManagerTemplate, nullptr)) {
        core::DontDestroyOnLoad(main);
        soundManagerObject_ = main;
    }
    if (core::GameObject* go = Build(playListCtrl, transform())) {
        playlistController = go->GetComponent<audio::PlaylistController>();
        // This level belongs to the controller alone; the master volumes set in OnSFXVolume are
        // separate.
        if (audio::PlaylistController* playlists = playlistController.Get())
            playlists->SetPlaylistVolume(kPlaylistVolume);
    }
    co_await core::NextFrame{};
    GlobalPersistanceData::SFXVolumeEvent.AddListener(this, &MusicCtrl::OnSFXVolume);
    // The listener hears later changes; the volume already in force has to be applied by hand.
    OnSFXVolume(GlobalPersistanceData::Instance().SFXVolume());
}

void MusicCtrl::OnSFXVolume(float volume) {
    audio::SoundManager::SetMasterVolumeLevel(volume);
    audio::SoundManager::SetPlaylistMasterVolume(volume);
}

void MusicCtrl::OnDestroy() {
    GlobalPersistanceData::SFXVolumeEvent.RemoveListener(this, &MusicCtrl::OnSFXVolume);
    // A surplus host is destroyed too. Without this test its end would clear the references of the
    // host that stays.
    if (Instance.Get() == this) {
        Instance = nullptr;
        playlistController = nullptr;
    }
}
