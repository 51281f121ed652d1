/*
 * Builds the world the menu screen tests run in and takes it down again. The constructor registers
 * the component types, then points the assets and the save folder to their places and pins the
 * clock, and only then loads the profile, which depends on those settings. Last it installs a
 * platform that writes the named events into the fixture's own vector. Most of this state is
 * static and shared by the whole process, so whatever is set here must be undone in the
 * destructor, or the next test starts with it.
 */
#include "MenuScreenTest.h"

#include <memory>

#include "game/data/GlobalPersistanceData.h"
#include "game/data/LogicAccDayCtrl.h"
#include "game/data/MyAchievementData.h"
#include "game/data/MyInfoData.h"
#include "game/data/PlayerInfoSystem.h"
#include "game/data/RewardRegistration.h"
#include "game/frame/AudioTypes.h"
#include "game/frame/GameFrameTypes.h"
#include "game/frame/Init.h"
#include "game/frame/LayerCtrl.h"
#include "game/frame/LoadingScenesCtrl.h"
#include "game/frame/PopupTypes.h"
#include "game/frame/TextViewTypes.h"
#include "game/services/GameAnalysticCtrl.h"
#include "game/services/IAP_Ad.h"
#include "game/services/PlatformFactory.h"
#include "game/services/ServiceTypes.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Animator.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/Resources.h"
#include "platform/core/Template.h"
#include "platform/input/Input.h"
#include "platform/render/RenderSystem.h"
#include "platform/save/Storage.h"
#include "platform/ui/Ui.h"

namespace {

class RecordingPlatform final : public PlatformFactory {
public:
    RecordingPlatform(std::vector<std::string>* events, bool videosLoaded)
        : events_(events), videosLoaded_(videosLoaded) {}
    // Without the flag the base class decides, so a plain fixture keeps the default answer.
    bool isRewardLoaded() override { return videosLoaded_ || PlatformFactory::isRewardLoaded(); }
    // Joins the key and its properties with spaces: a key "a" with the property b = c is kept as
    // "a b=c". The pairs follow the container's order.
    void TAEventPropertie(const std::string& key, const EventProperties& dic) override {
        std::string line = key;
        for (const auto& [k, v] : dic) line += " " + k + "=" + v;
        events_->push_back(line);
    }

private:
    // Borrowed from the fixture, which has to drop this platform before the vector goes away.
    std::vector<std::string>* events_;
    bool videosLoaded_;
};

}  // namespace

MenuScreenTest::MenuScreenTest(bool videosLoaded) {
    core::RegisterCoreTypes();
    render::RegisterTypes();
    ui::RegisterTypes();
    audio::RegisterTypes();
    core::RegisterAnimationTypes();
    RegisterGameFrameTypes();
    RegisterServiceTypes();
    RegisterPopupTypes();
    RegisterTextViewTypes();
    RegisterAudioTypes();
    RegisterLayerCtrlType();
    RegisterLogicAccDayCtrlType();
    RegisterLoadingTypes();
    RegisterRewardTypes();
    core::SetAssetRoots({TANK_ASSETS_DIR, TANK_GENERATED_DIR});
    core::Layers::SetNames({});
    save::SetDataFolder(assets.path() / "data");
    engine->SetWallClock(&clock);
    // With no offset, the local day is the same as the UTC day on any machine.
    clock.SetUtcOffset(0);
    clock.Set(1'780'000'000.0);
    input::Input::Attach(*engine);
    Init::isInit = true;
    // An ASSERT can't be used in a constructor, so a failed load is reported with its reason and
    // the setup carries on.
    EXPECT_TRUE(MyInfoData::Init()) << MyInfoData::loadError();
    PlatformFactory::SetInstance(std::make_unique<RecordingPlatform>(&events, videosLoaded));
}

MenuScreenTest::~MenuScreenTest() {
    // The objects go first, while the platform, the input and the profile that their teardown may
    // reach are still in place.
    engine->DestroyAllObjects();
    PlatformFactory::SetInstance(nullptr);
    input::Input::Reset();
    Init::ResetForTests();
    IAP_Ad::ResetForTests();
    GameAnalysticCtrl::ResetForTests();
    MyAchievementData::ResetForTests();
    PlayerInfoSystem::ResetForTests();
    GlobalPersistanceData::ResetForTests();
    MyInfoData::Reset();
    core::Resources::ClearCache();
    save::ResetDataFolder();
}
