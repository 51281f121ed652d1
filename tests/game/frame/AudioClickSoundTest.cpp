// Click sounds of buttons and toggles (UIAudio).
#include <gtest/gtest.h>

#include "game/frame/AudioFixture.h"
#include "game/frame/UIAudio.h"
#include "platform/ui/Widgets.h"

namespace {

using audio_test::AudioFixture;

// Checks that pressing a ui::Button or turning on a ui::Toggle reaches the AudioController through
// a UIAudio on the same object. Each test adds the widget, then UIAudio, and runs one frame so the
// two are connected before the input. The fixture then looks at the sources playing under the
// controller.
class AudioClickSoundTest : public AudioFixture {};

TEST_F(AudioClickSoundTest, AButtonClicksWithItsOwnClipOrTheDefaultAtTheEffectVolume) {
    struct Case {
        const char* tapAudio;
        const char* heard;
    };
    const Case cases[] = {{"", "button"}, {"popup", "popup"}};
    GlobalPersistanceData::Instance().SFXVolume(0.5f);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.heard);
        core::GameObject* go = core::GameObject::Create("btn");
        auto* button = go->AddComponent<ui::Button>();
        auto* click = go->AddComponent<UIAudio>();
        click->TapAudio = k.tapAudio;
        Frames(1);
        EXPECT_EQ(click->BTN.Get(), button);
        EXPECT_FALSE(click->TOG);
        button->Press();
        ASSERT_EQ(PlaysOf(k.heard), 1);
        EXPECT_FLOAT_EQ(Controller().LastAudioSource->volume, 0.5f);
        // Twenty frames outlast the 15-frame clip, so this play is over before the next case.
        Frames(20);
    }
}

TEST_F(AudioClickSoundTest, AToggleClicksOnlyWhenItTurnsOn) {
    core::GameObject* go = core::GameObject::Create("tog");
    auto* toggle = go->AddComponent<ui::Toggle>();
    go->AddComponent<UIAudio>();
    Frames(1);
    toggle->SetIsOn(true);
    EXPECT_EQ(PlaysOf("button"), 1);
    toggle->SetIsOn(false);
    EXPECT_EQ(PlaysOf("button"), 1);
    toggle->SetIsOn(true);
    // No frame runs between these calls, so the first click is still playing and the count adds up
    // to 2.
    EXPECT_EQ(PlaysOf("button"), 2);
}

TEST_F(AudioClickSoundTest, AButtonThatOutlivesItsClickSoundStaysQuiet) {
    core::GameObject* go = core::GameObject::Create("btn");
    auto* button = go->AddComponent<ui::Button>();
    auto* click = go->AddComponent<UIAudio>();
    Frames(1);
    core::DestroyImmediate(click);
    // The button itself is still alive, so silence here means the click sound no longer answers
    // its press.
    button->Press();
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(errors().empty());
}

}  // namespace
