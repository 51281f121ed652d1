// The services are registered by name: a template can place the advertising
// manager and the flow object like any other behaviour.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "game/frame/GameEvent.h"
#include "game/services/AdMgr.h"
#include "game/services/FlowAnalytics.h"
#include "game/services/GameAnalysticCtrl.h"
#include "game/services/ServiceTypes.h"
#include "platform/core/Template.h"

namespace {

using ServiceTypesTest = services_test::ServicesTest;

TEST_F(ServiceTypesTest, ATemplatePlacesTheManagers) {
    RegisterServiceTypes();
    RegisterServiceTypes();  // a second call changes nothing
    GameAnalysticCtrl::ResetForTests();
    FlowAnalytics::ResetLog();
    int finished = 0;
    GameEvent::onServerFinishEvt.AddListener(this, [&finished] { ++finished; });

    std::string error;
    auto asset = core::TemplateAsset::Parse(
        "services.json", R"({"name": "Services", "components": [{"type": "AdMgr"}, {"type": "FlowAnalytics"}]})",
        error);
    ASSERT_TRUE(asset) << error;
    core::GameObject* go = core::Instantiate(*asset);
    ASSERT_NE(go, nullptr);
    EXPECT_EQ(AdMgr::Instance.Get(), go->GetComponent<AdMgr>());
    EXPECT_EQ(FlowAnalytics::Instance.Get(), go->GetComponent<FlowAnalytics>());
    EXPECT_EQ(finished, 1);  // no address configured: the defaults stand at once
    EXPECT_EQ(go->scene(), engine->persistentScene());

    GameEvent::onServerFinishEvt.RemoveListener(this);
    FlowAnalytics::ResetLog();
    GameAnalysticCtrl::ResetForTests();
}

}  // namespace
