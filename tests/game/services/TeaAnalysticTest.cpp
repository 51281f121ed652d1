// Named events: the property order and the compact JSON the wrapper receives.
#include <gtest/gtest.h>

#include "game/services/AnalyticsCtrl.h"
#include "game/services/PlatformFactory.h"
#include "game/services/TeaAnalystic.h"
#include "platform/core/Log.h"
#include "platform/native/DesktopWrapper.h"
#include "support/EngineFixture.h"

namespace {

// Events are read back from a desktop wrapper that keeps them in memory, so no server is needed.
// An event gets there through the current platform object, which exists only after SetUpPlatform;
// a test chooses whether to call it.
class TeaAnalysticTest : public testing_support::EngineTest {
protected:
    TeaAnalysticTest() : wrapper(native::AdvertSettings{}, *engine) {
        // The wrapper is registered by pointer, so the destructor has to withdraw it before the
        // member is destroyed.
        native::SetCurrentWrapper(&wrapper);
        core::Logger::SetSink([](core::LogLevel, std::string_view) {});
        engine->CreateScene("menu", 0);
        // Clears the instance an earlier test may have left, so each test starts with the platform
        // not set up.
        PlatformFactory::SetInstance(nullptr);
    }
    // Kept out of the constructor so that one test can send an event before the set-up.
    static void SetUpPlatform() { PlatformFactory::Instance().initSDK(); }
    ~TeaAnalysticTest() override {
        PlatformFactory::SetInstance(nullptr);
        native::SetCurrentWrapper(nullptr);
        core::Logger::ResetSink();
    }
    native::DesktopWrapper wrapper;
};

// Comparing the whole text checks several things at once: the pairs stay in the order given, no
// spaces are added, numbers remain quoted strings, and non-ASCII text goes through without
// escapes.
TEST_F(TeaAnalysticTest, PropertiesKeepTheirOrderAsCompactJson) {
    SetUpPlatform();
    TeaAnalystic::Analystic("gt_end_play", {{"lev", "7"},
                                            {"ectype_type", std::string(TeaAnalystic::kModeTimed)},
                                            {"ectype_id", "0"},
                                            {"score", "12"},
                                            {"duration", "95"},
                                            {"kill_num", "4"},
                                            {"passed", "no"},
                                            {"count", "1"}});
    ASSERT_EQ(wrapper.Events().size(), 1u);
    EXPECT_EQ(wrapper.Events()[0].name, "gt_end_play");
    EXPECT_EQ(wrapper.Events()[0].properties,
              R"({"lev":"7","ectype_type":"限时战场","ectype_id":"0","score":"12","duration":"95",)"
              R"("kill_num":"4","passed":"no","count":"1"})");
}

// The value holds a quote, a backslash and a real line break. In the expected raw string the break
// is the two characters backslash and n.
TEST_F(TeaAnalysticTest, TextIsEscapedNotSpliced) {
    SetUpPlatform();
    TeaAnalystic::Analystic("gt_guide", {{"lev", "1"}, {"guide_name", "a\"b\\c\n"}});
    ASSERT_EQ(wrapper.Events().size(), 1u);
    EXPECT_EQ(wrapper.Events()[0].properties, R"({"lev":"1","guide_name":"a\"b\\c\n"})");
}

// The platform is set up here, so the missing event can only be due to the empty map.
TEST_F(TeaAnalysticTest, AnEmptyMapSendsNothing) {
    SetUpPlatform();
    TeaAnalystic::Analystic("gt_log_in", {});
    EXPECT_TRUE(wrapper.Events().empty());
}

// SetUpPlatform is left out on purpose; the properties are filled in, so an empty map is not the
// reason for the drop.
TEST_F(TeaAnalysticTest, BeforeThePlatformIsSetUpTheEventIsDropped) {
    TeaAnalystic::Analystic("gt_log_in", {{"lev", "1"}, {"login_day", "1"}});
    EXPECT_TRUE(wrapper.Events().empty());
}

// Outer spaces and letter case do not matter, and three letters decide: iPa is enough for iPad, ip
// is too short, and iPod matches neither kind.
TEST(AnalyticsCtrlTest, DeviceKindByTheModelsFirstLetters) {
    const std::pair<const char*, const char*> cases[] = {
        {"iPhone12,1", "iPhone"}, {"  IPAD8,1 ", "iPad"}, {"iPa", "iPad"},      {"ip", "other"},
        {"Pixel 7", "other"},     {"", "other"},          {"iPod9,1", "other"},
    };
    for (const auto& [model, kind] : cases) EXPECT_EQ(AnalyticsCtrl::DeviceKind(model), kind) << model;
    // The device part is normalised as well: ipad goes in and iPad comes out, after an underscore.
    EXPECT_EQ(AnalyticsCtrl::AttributionLabel("UPLTV", "_Inter", "ipad"), "UPLTV_Inter_iPad");
}

}  // namespace
