// The burst of gem pictures that fly to the gem counter.
#include "game/menus/GemPartical.h"

#include "game/data/GlobalPersistanceData.h"
#include "game/frame/AudioController.h"
#include "platform/core/GameObject.h"
#include "platform/core/Random.h"
#include "platform/core/Template.h"
#include "platform/core/Transform.h"
#include "platform/tween/Tweens.h"

// Scatters copies of a gem picture around this object, then sends them one after another to a
// target. Play spawns them all at once and starts one Fly routine per copy, which waits, moves its
// gem and destroys it. Without a picture only the sound plays.
void GemPartical::Play() {
    AudioController::Instance().SoundPlay(AudioName::getgems, GlobalPersistanceData::Instance().SFXVolume());
    if (!_obj) return;
    core::Random& random = core::SimulationRandom();
    for (int i = 0; i < kGems; ++i) {
        core::GameObject* gem = core::Instantiate(*_obj, transform());
        gem->SetActive(true);
        gem->transform()->SetLocalScale({scal, scal, scal});
        gem->transform()->SetLocalPosition({0, 0, 0});
        const float x = random.Range(-dis, dis);
        const float y = random.Range(-dis, dis);
        tween::LocalMove(gem->transform(), {x, y, 0}, sanTimmer);
        StartRoutine(Fly(core::Ref<core::GameObject>(gem), i));
    }
}

core::Routine GemPartical::Fly(core::Ref<core::GameObject> gem, int i) {
    // The wait covers the scatter, then staggers by index: with sanTimmer 0.5 and disTimer 0.1,
    // gem 3 leaves after 0.8 seconds.
    co_await core::WaitSeconds{sanTimmer + disTimer * static_cast<float>(i)};
    if (!gem) co_return;
    // Without a target the gem stays where it is until destroyed.
    const core::Vector3 to = traget ? traget->transform()->position() : gem->transform()->position();
    tween::Move(gem->transform(), to, quTimmer);
    core::Destroy(gem.Get(), quTimmer + 1.0f);
}
