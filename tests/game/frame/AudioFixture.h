// A profile test with the sound back end attached and clips of known lengths
// written as "Audio/<name>"; the controller's class-level flag is cleared around it.
#pragma once

#include <cstdint>
#include <string>

#include "game/data/ProfileFixture.h"
#include "game/frame/AudioController.h"
#include "platform/audio/AudioSource.h"
#include "platform/audio/Mixer.h"
#include "platform/core/Resources.h"
#include "support/Wav.h"

namespace audio_test {

class AudioFixture : public profile_test::ProfileTest {
protected:
    AudioFixture() {
        audio::RegisterTypes();
        audio::Mixer::Instance().Reset();
        audio::Attach(*engine);
        AudioController::ResetForTests();
        // 15 frames long; the tracks are long enough to outlast any test.
        for (const char* name : {"button", "shot", "popup", "ButtonClickback"}) Clip(name, 0.5f);
        for (const char* name : {"game", "mainmenu"}) Clip(name, 20.0f);
    }
    ~AudioFixture() override {
        AudioController::ResetForTests();
        audio::Mixer::Instance().Reset();
        core::Resources::ClearCache();
    }

    void Clip(const std::string& name, float seconds) {
        assets.Write("resources/Audio/" + name + ".wav", testing_support::SilentWav(seconds));
    }

    static AudioController& Controller() { return AudioController::Instance(); }

    // Sound objects under the controller named `name` that are not on their way out.
    static std::vector<audio::AudioSource*> Sounds(const std::string& name = "SoundClip") {
        std::vector<audio::AudioSource*> out;
        core::Transform* self = Controller().transform();
        for (int i = 0; i < self->childCount(); ++i) {
            core::GameObject* child = self->GetChild(i)->gameObject();
            if (child->name() == name && !child->DestroyRequested())
                if (auto* s = child->GetComponent<audio::AudioSource>()) out.push_back(s);
        }
        return out;
    }
    static int Playing(const std::string& name = "SoundClip") {
        int n = 0;
        for (audio::AudioSource* s : Sounds(name)) n += s->isPlaying() ? 1 : 0;
        return n;
    }
    // Short sounds of one clip that are playing.
    static int PlaysOf(const std::string& clip) {
        int n = 0;
        for (audio::AudioSource* s : Sounds()) n += s->isPlaying() && s->clip() && s->clip()->name == clip ? 1 : 0;
        return n;
    }
    static int Count(const std::string& sound) {
        auto it = Controller().AudioDictionary.find(sound);
        return it == Controller().AudioDictionary.end() ? 0 : it->second;
    }
};

}  // namespace audio_test
