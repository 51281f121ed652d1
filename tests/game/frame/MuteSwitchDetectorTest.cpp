// The mute switch: which messages count, what a mute silences and what an
// unmute brings back, and the headset that overrides the switch.
#include <gtest/gtest.h>

#include <optional>

#include "game/frame/AudioFixture.h"
#include "game/frame/AudioTypes.h"
#include "game/frame/MuteSwitchDetector.h"
#include "platform/native/Headset.h"

namespace {

using audio_test::AudioFixture;

// Sets up one tagged sound package and one plain looping speaker, the two kinds of source a mute
// has to reach besides the controller's own track.
class MuteSwitchDetectorTest : public AudioFixture {
protected:
    MuteSwitchDetectorTest() {
        RegisterAudioTypes();
        package = core::GameObject::Create("SoundManager");
        package->SetTag(audio::SoundManager::kTag);
        package->AddComponent<audio::SoundManager>();
        speaker = core::GameObject::Create("speaker")->AddComponent<audio::AudioSource>();
        speaker->clipName = "Audio/game";
        // Looping keeps the clip from running out, so a speaker found silent was stopped by the
        // mute.
        speaker->loop = true;
    }
    // The headset state is global and overrides the switch, so a test that plugs one in must not
    // leave it set for the next.
    ~MuteSwitchDetectorTest() override { native::SetHeadSetPlugging(false); }

    static MuteSwitchDetector& Detector() { return MuteSwitchDetector::Instance(); }

    core::GameObject* package = nullptr;
    audio::AudioSource* speaker = nullptr;
};

// Outer whitespace and case are ignored, but the rest must be exactly one word: "true false" is no
// flag. No flag is kept apart from false, since false would unmute.
TEST(MuteSwitchFlagTest, OnlyTrueAndFalseCountInAnyCaseAndSpacing) {
    struct Case {
        const char* message;
        std::optional<bool> flag;
    };
    const Case cases[] = {
        {"  TRUE ", true},     {"false", false},   {"yes", std::nullopt},        {"True\n", true},
        {"\tFaLsE", false},    {"", std::nullopt}, {"true false", std::nullopt}, {"1", std::nullopt},
        {"tru", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(MuteSwitchDetector::ParseFlag(c.message), c.flag) << '"' << c.message << '"';
}

TEST_F(MuteSwitchDetectorTest, TrueSilencesEverythingAndFalseBringsItBack) {
    Detector().Init();
    // Init finds the package by its tag, which is why the fixture tags it beforehand.
    EXPECT_EQ(Detector().soundManagerObject.Get(), package);
    speaker->Play();
    Controller().BGMPlay(AudioName::game, 1);
    // Kept from before the mute, so the later check proves that this same source plays again.
    audio::AudioSource* track = Controller().BGMAudioSource.Get();

    Detector().OnMuteStateChanged("  TRUE ");
    EXPECT_TRUE(AudioController::isMute);
    EXPECT_FALSE(package->activeSelf());
    EXPECT_FALSE(speaker->enabled());
    EXPECT_FALSE(speaker->isPlaying());
    EXPECT_FALSE(track->isPlaying());
    // A sound asked for during the mute is dropped, not queued: after the unmute, the count of
    // shots is 1 and not 2.
    Controller().SoundPlay(AudioName::shot, 1);
    EXPECT_TRUE(Sounds().empty());
    EXPECT_FALSE(audio::SoundManager::PlaySound3DAtVector3("anything", {}));

    // A text that is not a flag changes nothing.
    Detector().OnMuteStateChanged("yes");
    EXPECT_TRUE(AudioController::isMute);

    Detector().OnMuteStateChanged("false");
    EXPECT_FALSE(AudioController::isMute);
    EXPECT_TRUE(package->activeSelf());
    EXPECT_TRUE(speaker->enabled());
    EXPECT_TRUE(track->isPlaying());  // the background track starts again
    Controller().SoundPlay(AudioName::shot, 1);
    EXPECT_EQ(PlaysOf("shot"), 1);
}

// The message finds its target by object name and method name, both plain strings, so renaming
// either breaks the link without a compile error. Each check waits a frame for delivery.
TEST_F(MuteSwitchDetectorTest, ThePlatformReachesTheDetectorByMessage) {
    Detector().Init();
    engine->SendMessage("MuteSwitchDetector", "OnMuteStateChanged", std::string("true"));
    Frames(1);
    EXPECT_TRUE(AudioController::isMute);
    engine->SendMessage("MuteSwitchDetector", "OnMuteStateChanged", std::string("False"));
    Frames(1);
    EXPECT_FALSE(AudioController::isMute);
}

TEST_F(MuteSwitchDetectorTest, WithAHeadsetPluggedInTheSwitchChangesNothing) {
    Detector().Init();
    // Plugged in after Init, so the headset state has to be read when the message arrives, not
    // once at start.
    native::SetHeadSetPlugging(true);
    Detector().OnMuteStateChanged("true");
    EXPECT_FALSE(AudioController::isMute);
    EXPECT_TRUE(package->activeSelf());
    EXPECT_TRUE(speaker->enabled());
}

// Init finds no package here, so the detector must look for it again when the mute comes. The
// unmute then has to reach the same object while it is inactive.
TEST_F(MuteSwitchDetectorTest, APackageMadeAfterStartUpIsStillSilenced) {
    core::DestroyImmediate(package);
    Detector().Init();
    EXPECT_FALSE(Detector().soundManagerObject);
    // The host of the package makes it on its first frame, after start-up.
    core::GameObject* later = core::GameObject::Create("SoundManager");
    later->SetTag(audio::SoundManager::kTag);
    later->AddComponent<audio::SoundManager>();
    Detector().OnMuteStateChanged("true");
    EXPECT_FALSE(later->activeSelf());
    Detector().OnMuteStateChanged("false");
    EXPECT_TRUE(later->activeSelf());
}

// Without Init, even a valid flag leaves the state alone.
TEST_F(MuteSwitchDetectorTest, BeforeInitAMessageIsIgnored) {
    Detector().OnMuteStateChanged("true");
    EXPECT_FALSE(AudioController::isMute);
    // Init confirms the unmuted state even when a mute was set before it.
    AudioController::isMute = true;
    // Init writes the unmuted state itself, so a mute left over in the static flag does not last
    // past start-up.
    Detector().Init();
    EXPECT_FALSE(AudioController::isMute);
}

}  // namespace
