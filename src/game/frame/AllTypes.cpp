// Every module's template types, loaders and serializers, registered once for a whole program.
#include "game/frame/AllTypes.h"

#include "game/battle/systems/BattleSystemTypes.h"
#include "game/data/LogicAccDayCtrl.h"
#include "game/data/RewardRegistration.h"
#include "game/data/SaveTypeSerializers.h"
#include "game/devtools/DevtoolTypes.h"
#include "game/devtools/PopupShowcase.h"
#include "game/ecs/EntityLink.h"
#include "game/frame/AudioTypes.h"
#include "game/frame/GameFrameTypes.h"
#include "game/frame/LayerCtrl.h"
#include "game/frame/LoadingScenesCtrl.h"
#include "game/frame/PopupTypes.h"
#include "game/frame/TextViewTypes.h"
#include "game/menus/CarouselTypes.h"
#include "game/services/ServiceTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Animator.h"
#include "platform/core/Resources.h"
#include "platform/nav/NavMeshSurface.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Ui.h"

// The calls run from the engine's modules to the game's own, so engine types are in place before
// the first game type. Registration is by explicit call: a module that gains its own register
// function needs a line here.
void RegisterAllTypes() {
    // The flag has no lock, so calls must not overlap on two threads.
    static bool done = false;
    if (done) return;
    // Set before the work rather than after it, so a call made from inside one of the
    // registrations returns at once instead of starting the list again.
    done = true;
    core::RegisterCoreTypes();
    core::RegisterAnimationTypes();
    physics::RegisterTypes();
    nav::RegisterTypes();
    render::RegisterTypes();
    ui::RegisterTypes();
    audio::RegisterTypes();
    // The game's own behaviours, by subsystem.
    RegisterEcsTypes();
    RegisterLayerCtrlType();
    RegisterGameFrameTypes();
    RegisterAudioTypes();
    RegisterLoadingTypes();
    RegisterTextViewTypes();
    RegisterServiceTypes();
    RegisterLogicAccDayCtrlType();
    RegisterSaveTypes();
    RegisterPopupTypes();
    RegisterBattleSystemTypes();
    RegisterPopupShowcase();
    RegisterDevtoolTypes();
    RegisterCarouselTypes();
    RegisterRewardTypes();
}
