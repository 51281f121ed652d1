// Short sounds: the per-sound limit, the refusals, the end routines and the
// placement of each play; the background track and what stops or resumes it.
#include <gtest/gtest.h>

#include "game/frame/AudioFixture.h"

namespace {

using audio_test::AudioFixture;

// Drives the AudioController by frames at 30 per second and reads back its child sound objects and
// AudioDictionary. Once a name has been asked for, its entry stands at 1 and rises by one for each
// running play, so ten plays read as 11 and a further one is refused. An end routine takes the
// play off again after the clip's length. The looping track lives apart in BGMAudioSource, with
// its own pause and resume, though the effect volume and the mute flag also decide whether a new
// one starts.
class AudioControllerTest : public AudioFixture {};

TEST_F(AudioControllerTest, TheEleventhPlayOfASoundIsRefusedUntilOneEnds) {
    AudioController& c = Controller();
    c.SoundPlay(AudioName::shot, 1);  // ends 15 frames from now
    Frames(5);
    // These nine start 5 frames after the first, so the first play can end alone: at frame 16 it
    // is past its 15 frames while these have run 11.
    for (int i = 0; i < 9; ++i) c.SoundPlay(AudioName::shot, 1);
    EXPECT_EQ(PlaysOf("shot"), 10);
    EXPECT_EQ(Count("shot"), 11);
    c.SoundPlay(AudioName::shot, 1);
    EXPECT_EQ(Sounds().size(), 10u);
    // Another sound has its own limit.
    c.SoundPlay(AudioName::button, 1);
    EXPECT_EQ(Count("button"), 2);
    EXPECT_EQ(PlaysOf("button"), 1);

    Frames(11);  // the first play has ended, the other nine still run
    EXPECT_EQ(Count("shot"), 10);
    EXPECT_EQ(PlaysOf("shot"), 9);
    c.SoundPlay(AudioName::shot, 1);
    EXPECT_EQ(Count("shot"), 11);
    EXPECT_EQ(PlaysOf("shot"), 10);

    // When every play has ended the name keeps its entry at 1.
    Frames(20);
    EXPECT_EQ(Count("shot"), 1);
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(AudioControllerTest, EffectVolumeBelowATenthSilencesSoundsButNotTheStopOfATrack) {
    struct Case {
        float volume;
        bool heard;
    };
    // The limit itself is heard: 0.1 plays and 0.09 does not.
    const Case cases[] = {{0.09f, false}, {0.1f, true}, {1.0f, true}, {0.0f, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.volume);
        AudioController& c = Controller();
        // Full volume first, because the level left by the previous case could refuse the starting
        // track.
        GlobalPersistanceData::Instance().SFXVolume(1.0f);
        c.BGMPlay(AudioName::mainmenu, 1);
        ASSERT_TRUE(c.BGMAudioSource);
        audio::AudioSource* before = c.BGMAudioSource.Get();

        GlobalPersistanceData::Instance().SFXVolume(k.volume);
        c.SoundPlay(AudioName::popup, 1);
        EXPECT_EQ(Playing(), k.heard ? 1 : 0);
        c.BGMPlay(AudioName::game, 1);
        // The old track is gone either way; a new one only when heard.
        EXPECT_TRUE(before->gameObject()->DestroyRequested());
        // No frame has run since the replacement, so the old source is only marked for destruction
        // and can still be read.
        EXPECT_FALSE(before->isPlaying());
        EXPECT_EQ(static_cast<bool>(c.BGMAudioSource), k.heard);
        EXPECT_EQ(Playing("LoopSound"), k.heard ? 1 : 0);
        c.BGMStop();
        // Sixteen frames let the 15-frame popup finish, or it would add to the next case's count.
        Frames(16);
    }
}

TEST_F(AudioControllerTest, AnAdvertBlocksShortSoundsButNotTheTrack) {
    AudioController& c = Controller();
    c.SoundPlay(AudioName::shot, 1);
    audio::AudioSource* last = c.LastAudioSource.Get();
    ASSERT_TRUE(last);
    c.SoundPause();
    EXPECT_TRUE(c.isAdShow);
    EXPECT_FALSE(last->isPlaying());  // paused, still there
    EXPECT_EQ(Sounds().size(), 1u);
    c.SoundPlay(AudioName::popup, 1);
    // A refused play makes no entry at all, so the count is 0; the accepted one below goes
    // straight to 2, the base of 1 plus one play.
    EXPECT_EQ(Count("popup"), 0);
    c.BGMPlay(AudioName::game, 1);
    EXPECT_EQ(Playing("LoopSound"), 1);
    c.SoundContinue();
    c.SoundPlay(AudioName::popup, 1);
    EXPECT_EQ(Count("popup"), 2);
}

TEST_F(AudioControllerTest, TheMuteFlagRefusesSoundsAndTracksAlike) {
    AudioController& c = Controller();
    c.BGMPlay(AudioName::game, 1);
    c.BGMPause();
    AudioController::isMute = true;
    c.SoundPlay(AudioName::shot, 1);
    c.PlayMusic(AudioName::game, 1);
    c.BGMPlay();
    EXPECT_EQ(Count("shot"), 0);
    EXPECT_EQ(Playing("LoopSound"), 0);
    EXPECT_EQ(Playing("AudioController"), 0);
    // Muted, BGMPlay leaves even the old track in place.
    c.BGMPlay(AudioName::mainmenu, 1);
    EXPECT_EQ(Sounds("LoopSound").size(), 1u);
    AudioController::isMute = false;
    // The same call that did nothing while muted now resumes the paused track.
    c.BGMPlay();
    EXPECT_EQ(Playing("LoopSound"), 1);
}

TEST_F(AudioControllerTest, ADelayedSoundIsJudgedWhenItsDelayEnds) {
    struct Case {
        const char* name;
        bool muteDuringDelay;
        int plays;
    };
    const Case cases[] = {{"unmuted", false, 1}, {"muted when due", true, 0}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        AudioController& c = Controller();
        c.SoundPlay(AudioName::popup, 0.5f, 1.0f);
        // The second argument is the delay of 0.5 s: after 13 frames (0.43 s) nothing has started,
        // after 16 (0.53 s) it is due.
        Frames(13);
        EXPECT_EQ(Sounds().size(), 0u);
        // The flag changes after SoundPlay was called, so a refusal here has to come from the end
        // of the delay.
        AudioController::isMute = k.muteDuringDelay;
        Frames(3);
        EXPECT_EQ(Playing(), k.plays);
        AudioController::isMute = false;
        Frames(20);
        // Drops the entry left at 1, so that the next case starts with no record of the name.
        c.AudioDictionary.clear();
    }
}

TEST_F(AudioControllerTest, APlayAwayFromTheOriginIsHalfPositional) {
    struct Case {
        core::Vector3 pos;
        float blend;
    };
    // A non-zero value on one axis is enough for a blend of 0.5, as the height of 0.5 in the last
    // case shows.
    const Case cases[] = {{{0, 0, 0}, 0.0f}, {{3, 0, -2}, 0.5f}, {{0, 0.5f, 0}, 0.5f}};
    for (const Case& k : cases) {
        Controller().SoundPlay("shot", k.pos, 0.7f);
        audio::AudioSource* s = Controller().LastAudioSource.Get();
        ASSERT_TRUE(s);
        EXPECT_FLOAT_EQ(s->spatialBlend, k.blend);
        EXPECT_FLOAT_EQ(s->volume, 0.7f);
        EXPECT_FALSE(s->loop);
        EXPECT_TRUE(s->transform()->position() == k.pos);
        EXPECT_EQ(s->transform()->parent(), Controller().transform());
    }
}

TEST_F(AudioControllerTest, ASoundStartedWhileTimeStandsStillIsRemovedOnTheNextFrame) {
    engine->SetTimeScale(0);
    Controller().SoundPlay(AudioName::shot, 1);
    EXPECT_EQ(Count("shot"), 2);
    // The wait is the clip's length times the time scale, here 0.5 s times 0, so it is over at
    // once even though game time does not move.
    Frames(1);
    EXPECT_EQ(Count("shot"), 1);
    EXPECT_TRUE(Sounds().empty());
    // At half speed the wait is half the clip's length in game time: 15 frames of real time.
    engine->SetTimeScale(0.5f);
    Controller().SoundPlay(AudioName::shot, 1);
    Frames(14);
    EXPECT_EQ(Count("shot"), 2);
    Frames(2);
    EXPECT_EQ(Count("shot"), 1);
}

TEST_F(AudioControllerTest, AMissingClipPlaysNothingAndLeavesItsEntryAtOne) {
    Controller().SoundPlay("nothing-here", 1);
    EXPECT_EQ(Count("nothing-here"), 1);
    EXPECT_TRUE(Sounds().empty());
    Controller().SoundPlay("nothing-here", 1);
    // The count has not grown, so repeated misses do not use up the ten plays.
    EXPECT_EQ(Count("nothing-here"), 1);
    // A name reaching outside the clip folder is refused by the resource lookup.
    Controller().SoundPlay("../../settings", 1);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(ErrorContains("refused resource path"));
}

TEST_F(AudioControllerTest, TheTrackIsReplacedPausedAndResumedWhereItWas) {
    AudioController& c = Controller();
    c.BGMPlay(AudioName::mainmenu, 0.4f);
    audio::AudioSource* menu = c.BGMAudioSource.Get();
    ASSERT_TRUE(menu);
    EXPECT_TRUE(menu->loop);
    EXPECT_FLOAT_EQ(menu->volume, 0.4f);
    c.BGMPlay(AudioName::game, 1);
    Frames(1);
    EXPECT_EQ(Sounds("LoopSound").size(), 1u);
    audio::AudioSource* game = c.BGMAudioSource.Get();
    EXPECT_EQ(game->clip()->name, "game");

    // One second moves the position away from the start, so that resuming and restarting give
    // different times below.
    Frames(30);
    c.BGMPause();
    EXPECT_FALSE(game->isPlaying());
    const float at = game->time();
    Frames(10);
    c.BGMReplay();
    EXPECT_TRUE(game->isPlaying());
    EXPECT_FLOAT_EQ(game->time(), at);
    c.BGMSetVolume(0.2f);
    EXPECT_FLOAT_EQ(game->volume, 0.2f);

    c.PlayMusic(AudioName::mainmenu, 0.5f);
    EXPECT_EQ(Playing("AudioController"), 1);
    EXPECT_EQ(c.BGMAudioSource.Get(), game);  // the extra music is not the track
}

TEST_F(AudioControllerTest, SoundStopTakesTheLastObjectOfThatName) {
    AudioController& c = Controller();
    auto clip = AudioController::GetResAudioClip("shot");
    // The fourth argument names the object, which is why Sounds and SoundStop find these as "shot"
    // and not as "SoundClip".
    c.PlayClip(clip, {}, 1, "shot");
    c.PlayClip(clip, {}, 1, "shot");
    std::vector<audio::AudioSource*> both = Sounds("shot");
    ASSERT_EQ(both.size(), 2u);
    c.SoundStop(AudioName::shot);
    EXPECT_FALSE(both[0]->gameObject()->DestroyRequested());
    EXPECT_TRUE(both[1]->gameObject()->DestroyRequested());
    EXPECT_FALSE(AudioController::GetAudioClip("shot", AudioController::eResType::AB));
    EXPECT_TRUE(AudioController::GetAudioClip("shot", AudioController::eResType::CLIP));
}

}  // namespace
