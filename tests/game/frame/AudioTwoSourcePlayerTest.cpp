// The two-source player (QAudioSingleton): volumes from and to the preferences,
// the volume floor of a play, and the music fade.
#include <gtest/gtest.h>

#include "game/frame/AudioFixture.h"
#include "game/frame/QAudioSingleton.h"
#include "platform/save/Storage.h"
#include "platform/tween/Tween.h"

namespace {

using audio_test::AudioFixture;

// Exercises QAudioSingleton, which plays through two audio sources, one for music and one for
// effects. Init sets up the sources and reads their volumes from the preferences, and SaveMusic
// writes them back. Plays look the clip up in _dicAudio and multiply the caller's volume by
// _volume. The tween engine is a member here because the music fade runs on it.
class AudioTwoSourcePlayerTest : public AudioFixture {
protected:
    static QAudioSingleton& Player() { return QAudioSingleton::Instance(); }
    static save::PlayerPrefs& Prefs() { return save::Shared().Prefs(); }
    tween::TweenEngine tweens{*engine};
};

TEST_F(AudioTwoSourcePlayerTest, InitReadsTheVolumesOrOneAndSaveWritesThemBack) {
    QAudioSingleton& p = Player();
    EXPECT_FALSE(p.PlayeMusicAudio("game", 1));  // no clip map before Init
    p.Init();
    EXPECT_FLOAT_EQ(p.musicVolume(), 1.0f);
    EXPECT_FLOAT_EQ(p._musicSource->volume, 1.0f);
    EXPECT_FLOAT_EQ(p._effectSource->volume, 1.0f);
    EXPECT_TRUE(Logged("StartInitAllAudioClip"));
    EXPECT_TRUE(Logged("music     1"));

    Prefs().SetFloat("musicVolume", 0.25f);
    Prefs().SetFloat("effectVolume", 0.75f);
    p.Init();  // again: the same two sources, volumes read afresh
    EXPECT_EQ(p.gameObject()->GetComponents<audio::AudioSource>().size(), 2u);
    EXPECT_FLOAT_EQ(p._musicSource->volume, 0.25f);
    EXPECT_FLOAT_EQ(p._effectSource->volume, 0.75f);

    p.musicVolume(0.5f);
    p.effectVolume = 0.125f;
    p.SaveMusic();
    EXPECT_FLOAT_EQ(Prefs().GetFloat("musicVolume"), 0.5f);
    EXPECT_FLOAT_EQ(Prefs().GetFloat("effectVolume"), 0.125f);
}

TEST_F(AudioTwoSourcePlayerTest, PlaysOnlyKnownClipsAboveTheFloor) {
    QAudioSingleton& p = Player();
    p.Init();
    // An unknown clip still returns the effect source; the log line below is the sign that nothing
    // was found.
    EXPECT_EQ(p.PlayerEffectAudio("shot", 1), p._effectSource.Get());
    EXPECT_TRUE(Logged("找不到对应得声音"));
    (*p._dicAudio)["shot"] = AudioController::GetResAudioClip("shot");
    (*p._dicAudio)["game"] = AudioController::GetResAudioClip("game");

    struct Case {
        float volume;
        float x;
        bool plays;
    };
    // Volume times x gives 0.8, 0.005 and 0.02, and just the middle one stays silent. For the
    // first case the effect source then stands at 0.4 and the music at 0.8.
    const Case cases[] = {{1, 0.8f, true}, {0.5f, 0.01f, false}, {0.1f, 0.2f, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.x);
        // Both sources are stopped first, otherwise a play from an earlier case would hide a
        // refusal.
        p._effectSource->Stop();
        p._musicSource->Stop();
        p.SetVolume(k.volume);
        p.PlayerEffectAudio("shot", k.x);
        p.PlayeMusicAudio("game", k.x);
        EXPECT_EQ(p._effectSource->isPlaying(), k.plays);
        EXPECT_EQ(p._musicSource->isPlaying(), k.plays);
        if (!k.plays) continue;
        EXPECT_FLOAT_EQ(p._effectSource->volume, k.volume * k.x * 0.5f);
        EXPECT_FLOAT_EQ(p._musicSource->volume, k.volume * k.x);
        EXPECT_TRUE(p._musicSource->loop);
    }
    p.SetVolume(-1);  // ignored
    // Still the 0.1 set by the last case.
    EXPECT_FLOAT_EQ(p._volume, 0.1f);
    p.MusicPause();
    EXPECT_FALSE(p._musicSource->isPlaying());
    p.MusicContinue();
    EXPECT_TRUE(p._musicSource->isPlaying());
}

TEST_F(AudioTwoSourcePlayerTest, TheMusicFadesToItsVolumeThenCallsBack) {
    QAudioSingleton& p = Player();
    p.Init();
    bool done = false;
    p.SetBkVolume(0.2f, 0.5f, [&] { done = true; });
    // Eight frames are 0.27 s of the 0.5 s fade from 1 to 0.2, so the volume is in between; after
    // 18 frames, 0.6 s, it has arrived.
    Frames(8);
    EXPECT_GT(p._musicSource->volume, 0.2f);
    EXPECT_LT(p._musicSource->volume, 1.0f);
    EXPECT_FALSE(done);
    Frames(10);
    EXPECT_FLOAT_EQ(p._musicSource->volume, 0.2f);
    EXPECT_TRUE(done);
}

}  // namespace
