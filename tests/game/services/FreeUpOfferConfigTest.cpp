// The free boost offer's chance as the configuration server sends it: with 1 every replay goes
// through the offer, with 0 (or no value) none does and the replay runs at once.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "game/battle/hud/FreeUpPanel.h"
#include "game/data/MyInfoData.h"
#include "game/frame/GameEvent.h"
#include "game/frame/TextViewTypes.h"
#include "game/services/AdMgr.h"
#include "platform/core/AssetPaths.h"
#include "platform/core/GameObject.h"
#include "platform/core/Resources.h"
#include "platform/render/RenderSystem.h"
#include "platform/ui/Ui.h"
#include "platform/ui/Widgets.h"

namespace {

class FreeUpOfferConfigTest : public services_test::ServicesTest {
protected:
    FreeUpOfferConfigTest() {
        core::RegisterCoreTypes();
        render::RegisterTypes();
        ui::RegisterTypes();
        RegisterTextViewTypes();
        RegisterFreeUpPanelType();
        core::SetAssetRoots({assets.path(), TANK_ASSETS_DIR, TANK_GENERATED_DIR});
        MyInfoData::Init();  // the offer's texts
        AdMgr::RequestTimeout = std::chrono::milliseconds(5'000);
        GameEvent::onServerFinishEvt.AddListener(this, [this] { ++finished; });
    }
    ~FreeUpOfferConfigTest() override {
        GameEvent::onServerFinishEvt.RemoveListener(this);
        MyInfoData::Reset();
    }

    // A fresh manager asks the server once; frames run until the answer is in.
    void FetchConfiguration(const std::string& reply) {
        engine->DestroyAllObjects();
        Frames(1);
        server.Reply(200, reply);
        SetSetting("Config_Android.SERVER_URL", server.Url("/advertise/advlist?appid=7"));
        finished = 0;
        core::GameObject::Create("AdMgr")->AddComponent<AdMgr>();
        ASSERT_TRUE(FramesUntil([this] { return finished > 0; }));
    }

    services_test::ReplyServer server;
    int finished = 0;
};

TEST_F(FreeUpOfferConfigTest, TheServersChanceDecidesWhetherTheReplayOffersTheBoost) {
    struct Case {
        const char* what;
        const char* reply;
        float percent;
        bool offered;
    };
    const Case cases[] = {
        {"always", R"({"country": "US", "conf": {"freeUpPercent": 1}})", 1.0f, true},
        {"never", R"({"country": "US", "conf": {"freeUpPercent": 0}})", 0.0f, false},
        {"not sent", R"({"country": "US", "conf": {}})", 0.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FetchConfiguration(c.reply);
        EXPECT_FLOAT_EQ(AdMgr::freeUpPercent, c.percent);
        int replays = 0;
        // Enough replays that the rolls cover low and high numbers alike.
        for (int replay = 1; replay <= 40; ++replay) {
            FreeUpPanel* offer = FreeUpPanel::OfferBeforeReplay([&replays] { ++replays; });
            ASSERT_EQ(offer != nullptr, c.offered) << "replay " << replay;
            if (offer) {
                EXPECT_EQ(replays, replay - 1);  // the offer shows first
                ASSERT_TRUE(offer->noThanksBt);
                offer->noThanksBt->Press();
            }
            EXPECT_EQ(replays, replay);
            Frames(1);
            EXPECT_EQ(core::FindObjectOfType<FreeUpPanel>(), nullptr);
        }
    }
    EXPECT_EQ(server.Hits().size(), 3u);
}

}  // namespace
