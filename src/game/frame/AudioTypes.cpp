// Template names, fields and methods of the sound and music behaviours.
#include "game/frame/AudioTypes.h"

#include "game/frame/AudioController.h"
#include "game/frame/AudioCtrl.h"
#include "game/frame/MusicCtrl.h"
#include "game/frame/MuteSwitchDetector.h"
#include "game/frame/QAudioSingleton.h"
#include "game/frame/UIAudio.h"
#include "platform/core/TypeRegistry.h"

// The static flag is set on the first call, so later calls return at once and no type is
// registered twice.
void RegisterAudioTypes() {
    static bool done = false;
    if (done) return;
    done = true;
    core::RegisterType<AudioController>("AudioController");
    core::RegisterType<MuteSwitchDetector>("MuteSwitchDetector")
        .Method("OnMuteStateChanged", &MuteSwitchDetector::OnMuteStateChanged);
    // Only members listed here can be reached by name through the registry; a new field or method
    // of these classes needs its own line. The strings are separate from the C++ names, so
    // renaming a member does not change them.
    core::RegisterType<MusicCtrl>("MusicCtrl")
        .Field("soundManagerTemplate", &MusicCtrl::soundManagerTemplate)
        .Field("playListCtrl", &MusicCtrl::playListCtrl)
        .Method("_unmute", &MusicCtrl::_unmute);
    core::RegisterType<UIAudio>("UIAudio")
        .Field("TapAudio", &UIAudio::TapAudio)
        .Method("PlayAudio", &UIAudio::PlayAudio);
    core::RegisterType<QAudioSingleton>("QAudioSingleton");
    core::RegisterType<AudioCtrl>("AudioCtrl");
}
