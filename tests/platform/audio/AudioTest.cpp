// Sound timing in the null back end, sources, and the audio manager's volumes and mute.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>

#include "platform/audio/AudioSource.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "support/EngineFixture.h"
#include "support/Wav.h"

namespace {

using audio::AudioClip;
using audio::AudioSource;
using audio::Mixer;
using audio::SoundManager;

// Clips are short silent files written to the test's asset folder, and time passes by running
// frames of 1/30 s, so how long a sound lasts can be worked out in frames: 0.5 s is 15 frames and
// 0.1 s is 3.
class AudioTest : public testing_support::EngineTest {
protected:
    AudioTest() {
        audio::RegisterTypes();
        // The mixer is shared by the whole process. Starting it afresh drops voices left by
        // earlier tests and lets a test count on its first voice having id 1.
        Mixer::Instance().Reset();
        audio::Attach(*engine);
        // Clips are loaded by their path below resources, without the extension, so this one is
        // Audio/half.
        assets.Write("resources/Audio/half.wav", testing_support::SilentWav(0.5f));
        assets.Write("resources/Audio/tenth.wav", testing_support::SilentWav(0.1f));
    }
    // Voices are dropped before the cache that holds their clips is cleared.
    ~AudioTest() override {
        Mixer::Instance().Reset();
        core::Resources::ClearCache();
    }

    // Only sets the source up; nothing sounds until the test calls Play, which leaves room to
    // change pitch or loop first.
    AudioSource* Source(const char* clip, core::Vector3 at = {}) {
        core::GameObject* go = core::GameObject::Create("speaker");
        go->transform()->SetPosition(at);
        auto* s = go->AddComponent<AudioSource>();
        s->clipName = clip;
        return s;
    }
};

TEST_F(AudioTest, ClipLoadsByNameWithItsLength) {
    auto clip = core::Resources::Load<AudioClip>("Audio/half");
    ASSERT_TRUE(clip);
    // The clip is named after the last part of its path.
    EXPECT_EQ(clip->name, "half");
    EXPECT_NEAR(clip->length(), 0.5f, 1e-4f);
    EXPECT_FALSE(core::Resources::Load<AudioClip>("Audio/absent"));
    EXPECT_TRUE(ErrorContains("Audio/absent"));
    // A file that exists but does not parse gives an empty result, as a missing one does.
    assets.Write("resources/Audio/broken.wav", "RIFF nonsense");
    EXPECT_FALSE(core::Resources::Load<AudioClip>("Audio/broken"));
}

TEST_F(AudioTest, NullBackEndEndsASoundAfterItsLength) {
    struct Case {
        const char* name;
        float pitch;
        bool loop;
        int framesStillPlaying;  ///< at 1/30 s
    };
    // The clip lasts 15 frames at normal speed, 7.5 at double and 30 at half. Each case checks
    // just before the end and two frames later, so the exact frame of the end, where rounding
    // matters, is left open.
    const Case cases[] = {
        {"normal", 1, false, 14},
        {"double speed", 2, false, 7},
        {"half speed", 0.5f, false, 29},
    };
    for (const Case& c : cases) {
        AudioSource* s = Source("Audio/half");
        s->pitch = c.pitch;
        s->Play();
        Frames(c.framesStillPlaying);
        EXPECT_TRUE(s->isPlaying()) << c.name;
        Frames(2);
        EXPECT_FALSE(s->isPlaying()) << c.name;
        EXPECT_NEAR(s->clipLength(), 0.5f, 1e-4f);
    }
}

TEST_F(AudioTest, PauseHoldsLoopNeverEndsAndTimeStopDoesNotStopSound) {
    AudioSource* s = Source("Audio/tenth");
    s->loop = true;
    s->Play();
    // Ten times the length of the clip, so a source that did not loop would have ended long
    // before.
    Frames(30);
    EXPECT_TRUE(s->isPlaying());
    AudioSource* once = Source("Audio/half");
    once->Play();
    Frames(6);
    once->Pause();
    EXPECT_FALSE(once->isPlaying());
    // The position is read after the pause and must be the same a full second later.
    float at = once->time();
    Frames(30);
    EXPECT_FLOAT_EQ(once->time(), at);
    once->UnPause();
    // Sound runs in real time: a stopped game clock does not hold it.
    engine->SetTimeScale(0);
    // Six of the 15 frames were played before the pause, so nine remain: the sound is still on
    // after eight more and over after ten.
    Frames(8);
    EXPECT_TRUE(once->isPlaying());
    Frames(2);
    EXPECT_FALSE(once->isPlaying());
    s->Stop();
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioTest, DisablingEverySourceStopsThemAndADisabledSourceRefusesToPlay) {
    AudioSource* a = Source("Audio/half");
    AudioSource* b = Source("Audio/half");
    a->Play();
    b->Play();
    AudioSource::EnableAll(false);
    EXPECT_FALSE(a->isPlaying());
    EXPECT_FALSE(b->isPlaying());
    // Disabling ends the voices outright; paused ones would still be counted.
    EXPECT_EQ(Mixer::Instance().voiceCount(), 0u);
    a->Play();
    EXPECT_FALSE(a->isPlaying());
    EXPECT_TRUE(ErrorContains("disabled audio source"));
    AudioSource::EnableAll(true);
    a->Play();
    AudioSource::PauseAll();
    EXPECT_FALSE(a->isPlaying());
}

// The arguments are the offset, the spatial blend, the near and far distances, and the two
// results. A half blend halves the pan, to -0.5. At 100, beyond the far distance of 50, a full
// blend is silent, while a blend of 0 ignores position and keeps gain 1 and pan 0.
TEST_F(AudioTest, PositionalSourcePansTowardsItsSide) {
    core::GameObject* ears = core::GameObject::Create("ears");
    ears->AddComponent<audio::AudioListener>();
    float pan = 0, gain = 0;
    audio::SpatialParams({10, 0, 0}, 1, 1, 50, pan, gain);
    EXPECT_GT(pan, 0.9f);
    EXPECT_LT(gain, 1.0f);
    audio::SpatialParams({-10, 0, 0}, 0.5f, 1, 50, pan, gain);
    EXPECT_NEAR(pan, -0.5f, 1e-4f);
    audio::SpatialParams({0, 0, 100}, 1, 1, 50, pan, gain);
    EXPECT_FLOAT_EQ(gain, 0);
    audio::SpatialParams({100, 0, 0}, 0, 1, 50, pan, gain);
    EXPECT_FLOAT_EQ(gain, 1);
    EXPECT_FLOAT_EQ(pan, 0);
}

// Builds the sound manager from a template, as a scene would, with one group limited to three
// voices and one playlist of two clips. The tests work out their volumes and frame counts from the
// numbers in this template.
class SoundManagerTest : public AudioTest {
protected:
    SoundManagerTest() {
        assets.Write("resources/Test/sounds.json", R"({
          "name": "SoundManager", "tag": "SoundManager",
          "components": [
            { "type": "SoundManager", "masterVolumeLevel": 0.8, "playlistMasterVolume": 0.5,
              "groups": [ { "name": "shot", "clips": ["Audio/tenth"], "volume": 0.5, "maxVoices": 3 } ],
              "playlists": [ { "name": "battle", "clips": ["Audio/tenth", "Audio/half"] } ] },
            { "type": "PlaylistController", "playlistVolume": 0.3 }
          ]
        })");
        std::string error;
        auto asset = core::TemplateAsset::Load("Test/sounds", error);
        EXPECT_TRUE(asset) << error;
        root = core::Instantiate(*asset);
    }
    core::GameObject* root = nullptr;
};

TEST_F(SoundManagerTest, GroupsPlayOnceUpToTheirLimit) {
    EXPECT_EQ(SoundManager::MainObject(), root);
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(SoundManager::PlaySound3DAtVector3("shot", {}, 1, 1.2f));
    EXPECT_FALSE(SoundManager::PlaySound3DAtVector3("shot", {}));  // a fourth is refused
    EXPECT_FALSE(SoundManager::PlaySound3DAtVector3("unknown", {}));
    EXPECT_EQ(SoundManager::PlayingCount("shot"), 3);
    // At pitch 1.2 the 0.1 s clip lasts about 0.083 s, or 2.5 frames, so four frames are enough
    // for all three to end and free their places.
    Frames(4);  // 0.1 s at pitch 1.2 has ended
    EXPECT_EQ(SoundManager::PlayingCount("shot"), 0);
    EXPECT_TRUE(SoundManager::PlaySound3DAtVector3("shot", {}));
    SoundManager::StopAllOfSound("shot");
    EXPECT_EQ(SoundManager::PlayingCount("shot"), 0);
}

// The order of the calls fixes the voice ids: the playlist's clip is 1, the shot is 2 and the
// plain source is 3. The levels are changed before the mute and must be back after it.
TEST_F(SoundManagerTest, MasterVolumesAndMuteReachPlayingSounds) {
    auto* playlists = root->GetComponent<audio::PlaylistController>();
    ASSERT_TRUE(playlists->StartPlaylist("battle"));
    ASSERT_TRUE(SoundManager::PlaySound3DAtVector3("shot", {}));
    Mixer& m = Mixer::Instance();
    EXPECT_FLOAT_EQ(m.BusVolume(audio::Bus::Groups), 0.8f);
    EXPECT_FLOAT_EQ(m.BusVolume(audio::Bus::Playlists), 0.5f);
    SoundManager::SetMasterVolumeLevel(0.25f);
    SoundManager::SetPlaylistMasterVolume(1.0f);
    playlists->SetPlaylistVolume(0.6f);
    EXPECT_FLOAT_EQ(m.BusVolume(audio::Bus::Groups), 0.25f);
    SoundManager::MuteEverything();
    EXPECT_TRUE(SoundManager::everythingMuted());
    AudioSource* plain = Source("Audio/half");
    plain->Play();
    EXPECT_EQ(m.voiceCount(), 3u);
    int muted = 0;
    // Ids start at 1, and the range is wider than the three voices in use; ids that are not
    // playing are skipped.
    for (audio::VoiceId id = 1; id < 10; ++id)
        if (m.IsPlaying(id) && m.EffectiveVolume(id) == 0) ++muted;
    EXPECT_EQ(muted, 2);  // the package's sounds, not the plain source
    EXPECT_GT(m.EffectiveVolume(3), 0.0f);
    SoundManager::UnmuteEverything();
    EXPECT_FLOAT_EQ(m.EffectiveVolume(1), 0.6f);    // playlist: its volume times its master
    EXPECT_FLOAT_EQ(m.EffectiveVolume(2), 0.125f);  // group 0.5 times master 0.25
}

TEST_F(SoundManagerTest, PlaylistPlaysItsClipsInTurnAndLoops) {
    auto* playlists = root->GetComponent<audio::PlaylistController>();
    EXPECT_FALSE(playlists->StartPlaylist("absent"));
    ASSERT_TRUE(playlists->StartPlaylist("battle"));
    EXPECT_EQ(playlists->currentClipIndex(), 0);
    // The first clip lasts 3 frames, so the second is on by frame 4.
    Frames(4);
    EXPECT_EQ(playlists->currentClipIndex(), 1);
    // One round takes 3 + 15 = 18 frames. Frame 20 falls within the first clip of the second
    // round, so the index is 0 again and the playlist is still playing.
    Frames(16);
    EXPECT_EQ(playlists->currentClipIndex(), 0);
    EXPECT_TRUE(playlists->isPlaying());
    playlists->StopPlaylist();
    EXPECT_FALSE(playlists->isPlaying());
}

// Deactivating ends the voices and does not pause them: the count is still 0 after the object is
// active again, and a sound has to be asked for anew.
TEST_F(SoundManagerTest, ADeactivatedPackageFallsSilentAndPlaysAgainOnceActive) {
    ASSERT_TRUE(SoundManager::PlaySound3DAtVector3("shot", {}));
    ASSERT_TRUE(SoundManager::PlaySound3DAtVector3("shot", {}));
    root->SetActive(false);
    EXPECT_EQ(Mixer::Instance().voiceCount(), 0u);
    EXPECT_FALSE(SoundManager::PlaySound3DAtVector3("shot", {}));
    root->SetActive(true);
    EXPECT_EQ(SoundManager::PlayingCount("shot"), 0);
    EXPECT_TRUE(SoundManager::PlaySound3DAtVector3("shot", {}));
    EXPECT_EQ(SoundManager::PlayingCount("shot"), 1);
}

TEST(MixerTest, MixesPitchedAndPannedVoices) {
    Mixer& m = Mixer::Instance();
    m.Reset();
    // Four samples at 100 per second, so the clip lasts 0.04 s.
    auto clip = AudioClip::FromMono("ramp", 100, {0.0f, 1.0f, 0.0f, 1.0f});
    audio::VoiceParams p;
    p.pan = 1;  // all right
    p.volume = 0.5f;
    audio::VoiceId id = m.Play(clip, p);
    // Four stereo frames, interleaved: even indexes are left and odd ones are right.
    float out[8];
    // Each output frame moves half a sample, so the positions are 0, 0.5, 1 and 1.5. On the right
    // at half volume that gives 0, 0.25 and 0.5 for the first three frames.
    m.Mix(out, 4, 200);             // twice the clip's rate: every other output frame is between samples
    EXPECT_FLOAT_EQ(out[0], 0.0f);  // left silent
    EXPECT_FLOAT_EQ(out[1], 0.0f);
    EXPECT_FLOAT_EQ(out[3], 0.25f);  // halfway from 0 to 1, at half volume
    EXPECT_FLOAT_EQ(out[5], 0.5f);
    EXPECT_TRUE(m.IsPlaying(id));
    // The next four frames take the position from 2 to 4, the end of the clip, and the voice ends.
    m.Mix(out, 4, 200);
    EXPECT_FALSE(m.IsPlaying(id));
    // A negative pitch holds the voice instead of reading before the clip.
    p.pitch = -1;
    id = m.Play(clip, p);
    m.Mix(out, 4, 200);
    // A second is far longer than the clip, yet the voice neither ends nor moves from 0.
    m.Advance(1.0);
    EXPECT_TRUE(m.IsPlaying(id));
    EXPECT_FLOAT_EQ(m.Time(id), 0.0f);
    // This test has no fixture to clean up after it, and the held voice would not end by itself.
    m.Reset();
}

// The listener in use is kept in a list of live listeners: it must be the one a scan of every
// object would find, whatever was switched off, destroyed or made since.
TEST_F(AudioTest, MainListenerIsTheFirstLiveEnabledOneInCreationOrder) {
    EXPECT_EQ(audio::AudioListener::main(), nullptr);
    core::GameObject* a = core::GameObject::Create("a");
    core::GameObject* b = core::GameObject::Create("b");
    // The younger object gets its listener first, so the order of adding and the order of the
    // objects disagree; the older object has to win.
    auto* onB = b->AddComponent<audio::AudioListener>();
    auto* onA = a->AddComponent<audio::AudioListener>();  // added later, on the older object
    EXPECT_EQ(audio::AudioListener::main(), onA);
    onA->SetEnabled(false);
    EXPECT_EQ(audio::AudioListener::main(), onB);
    onA->SetEnabled(true);
    // Switching off the object takes its listener out just as disabling the component did.
    a->SetActive(false);
    EXPECT_EQ(audio::AudioListener::main(), onB);
    a->SetActive(true);
    core::Destroy(onA);
    EXPECT_EQ(audio::AudioListener::main(), onB);  // at once, before the destroy is carried out
    Frames(1);
    EXPECT_EQ(audio::AudioListener::main(), onB);
    // The copy is made while b still lives and has a listener of its own, which takes over once b
    // is gone.
    core::GameObject* copy = core::Instantiate(*b);
    core::Destroy(b);
    Frames(1);
    ASSERT_NE(audio::AudioListener::main(), nullptr);
    EXPECT_EQ(audio::AudioListener::main()->gameObject(), copy);
    core::Destroy(copy);
    Frames(1);
    EXPECT_EQ(audio::AudioListener::main(), nullptr);
}

}  // namespace
