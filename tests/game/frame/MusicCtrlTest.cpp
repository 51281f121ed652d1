// The audio-manager host: one copy for the run with its package, the playlist
// volume, master volumes that follow the effect volume, and the delayed unmute.
#include <gtest/gtest.h>

#include "game/frame/AudioFixture.h"
#include "game/frame/AudioTypes.h"
#include "game/frame/MusicCtrl.h"

namespace {

using audio::Bus;
using audio::Mixer;
using audio::SoundManager;
using audio_test::AudioFixture;

// Both scenes embed this same host, so loading the second one brings in a rival to the first. The
// two paths are resource names, without the resources folder or the file extension.
constexpr const char* kHost = R"({"name": "MusicCtrl", "components": [{"type": "MusicCtrl",
    "soundManagerTemplate": "AudioManager/SoundManager", "playListCtrl": "AudioManager/PlaylistController"}]})";

class MusicCtrlTest : public AudioFixture {
protected:
    // Types and files must be in place before the scene loads, because the scene names its
    // components by type and the host names its templates by path.
    MusicCtrlTest() {
        RegisterAudioTypes();
        assets.Write("resources/AudioManager/SoundManager.json", R"({
          "name": "SoundManager", "tag": "SoundManager",
          "components": [{ "type": "SoundManager",
            "groups": [{ "name": "Shield", "clips": ["Audio/shot"] }],
            "playlists": [{ "name": "battle", "clips": ["Audio/game"] }] }]
        })");
        assets.Write("resources/AudioManager/PlaylistController.json",
                     R"({"name": "PlaylistController", "components": [{"type": "PlaylistController"}]})");
        assets.Write("scenes/0.json", std::string(R"({"name": "Menu", "objects": [)") + kHost + "]}");
        assets.Write("scenes/1.json", std::string(R"({"name": "Arena", "objects": [)") + kHost + "]}");
        engine->LoadScene(0);
    }
    // Both references are static. Left set, they would carry this test's host over, and the next
    // test's first host could be taken for a later one.
    ~MusicCtrlTest() override {
        MusicCtrl::Instance = nullptr;
        MusicCtrl::playlistController = nullptr;
    }
};

TEST_F(MusicCtrlTest, TheFirstHostKeepsItsPackageAcrossLoadsAndLaterHostsGiveWay) {
    // The host needs a frame before its package can be looked up.
    Frames(1);
    MusicCtrl* first = MusicCtrl::Instance.Get();
    ASSERT_TRUE(first);
    ASSERT_TRUE(SoundManager::Instance());
    audio::PlaylistController* playlists = MusicCtrl::playlistController.Get();
    ASSERT_TRUE(playlists);
    // As a child of the host, the playlist controller survives a scene load together with it.
    EXPECT_EQ(playlists->transform()->parent(), first->transform());
    EXPECT_FLOAT_EQ(playlists->playlistVolume, 0.3f);

    engine->LoadScene(1);
    // Gives the second scene's host time to start and be removed before the counts are taken.
    Frames(2);
    EXPECT_EQ(MusicCtrl::Instance.Get(), first);
    EXPECT_EQ(core::FindObjectsOfType<MusicCtrl>().size(), 1u);
    // The later host must leave no second package behind either, so the tagged objects are counted
    // as well as the hosts.
    EXPECT_EQ(core::GameObject::FindGameObjectsWithTag(SoundManager::kTag).size(), 1u);
    // The package still plays after the load.
    EXPECT_TRUE(SoundManager::PlaySound3DAtVector3("Shield", {}));
    MusicCtrl::PlaylistPlay("battle");
    EXPECT_EQ(playlists->currentPlaylist(), "battle");
    EXPECT_TRUE(playlists->isPlaying());
}

// The volume is set before the first frame, yet the master level is still 1.0 after it; the saved
// 0.6 arrives on the second. The playlist bus takes the effect volume too.
TEST_F(MusicCtrlTest, MasterVolumesFollowTheEffectVolumeFromTheSecondFrame) {
    GlobalPersistanceData::Instance().SFXVolume(0.6f);
    Frames(1);
    ASSERT_TRUE(SoundManager::Instance());
    EXPECT_FLOAT_EQ(SoundManager::Instance()->masterVolumeLevel, 1.0f);
    Frames(1);
    EXPECT_FLOAT_EQ(Mixer::Instance().BusVolume(Bus::Groups), 0.6f);
    EXPECT_FLOAT_EQ(Mixer::Instance().BusVolume(Bus::Playlists), 0.6f);
    GlobalPersistanceData::Instance().SFXVolume(0.25f);
    // No frame runs between the change and this check: once the host is set up, a new volume
    // reaches both buses at once.
    EXPECT_FLOAT_EQ(Mixer::Instance().BusVolume(Bus::Groups), 0.25f);
    EXPECT_FLOAT_EQ(Mixer::Instance().BusVolume(Bus::Playlists), 0.25f);
    Frames(1);  // the package's own frame keeps the values
    EXPECT_FLOAT_EQ(Mixer::Instance().BusVolume(Bus::Groups), 0.25f);
}

// The half second is about 15 frames, so the state is checked after 14 and again after 16. The
// later mute does not cancel the pending unmute, which wins in the end.
TEST_F(MusicCtrlTest, UnmuteComesHalfASecondLaterEvenWhenAMuteFollowsAtOnce) {
    Frames(2);
    MusicCtrl::Mute();
    EXPECT_TRUE(SoundManager::everythingMuted());
    MusicCtrl::UnMute();
    MusicCtrl::Mute();
    Frames(14);
    EXPECT_TRUE(SoundManager::everythingMuted());
    Frames(2);
    EXPECT_FALSE(SoundManager::everythingMuted());
}

TEST_F(MusicCtrlTest, UnmuteWaitsInGameTime) {
    Frames(2);
    MusicCtrl::Mute();
    MusicCtrl::UnMute();
    engine->SetTimeScale(0);  // as while a video plays
    // Thirty frames are twice the delay at normal speed, so only the stopped clock can keep the
    // sound muted here.
    Frames(30);
    EXPECT_TRUE(SoundManager::everythingMuted());
    engine->SetTimeScale(1);
    // The wait resumes in full: no part of it was used up while time stood still, so it takes 16
    // frames to be past it.
    Frames(16);
    EXPECT_FALSE(SoundManager::everythingMuted());
}

}  // namespace
