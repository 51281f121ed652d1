// User attributes: one persistent object, the stored empty identity, the empty
// country code, and the event client's form with its key kept out of the log.
#include <gtest/gtest.h>

#include "ServicesFixture.h"
#include "game/services/AdMgr.h"
#include "game/services/GameAnalysticCtrl.h"
#include "game/services/UserAttribute.h"

namespace {

// The tests follow an event from LogEvent to one of two ends: a form on the reply server, or the
// analyitcDatas list where it is held. The stored identity, the address and the event's type
// decide which. Preferences and settings are therefore filled in before the first call to
// _instance, which makes the object.
class UserAttributeTest : public services_test::ServicesTest {
protected:
    // The analytics state is static and would carry over from one test to the next, so it is
    // cleared on both sides.
    UserAttributeTest() { GameAnalysticCtrl::ResetForTests(); }
    ~UserAttributeTest() override { GameAnalysticCtrl::ResetForTests(); }

    services_test::ReplyServer server;
};

TEST_F(UserAttributeTest, OneObjectKeptAcrossLoadsAndAnEmptyIdentityStored) {
    UserAttribute* first = UserAttribute::_instance();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(UserAttribute::_instance(), first);
    EXPECT_EQ(engine->FindObjectsOfType<UserAttribute>().size(), 1u);
    EXPECT_EQ(first->gameObject()->name(), "UserAttribute");
    EXPECT_EQ(first->gameObject()->scene(), engine->persistentScene());
    EXPECT_TRUE(Prefs().HasKey("JxAnalyticsID"));
    // The fallback differs from the expected value, so a stored empty string can be told from a
    // missing key.
    EXPECT_EQ(Prefs().GetString("JxAnalyticsID", "unset"), "");
    EXPECT_TRUE(first->isInit);
    // One line after two calls shows that the set-up ran once.
    EXPECT_EQ(CountLog("jxanalytics country = -1,app_version = ,device_type = "), 1);
}

TEST_F(UserAttributeTest, TheCountryCodeStaysEmptyWhateverTheAdvertisingReplySaid) {
    server.Reply(200, R"({"country": "US", "conf": {}})");
    SetSetting("Config_Android.SERVER_URL", server.Url("/advertise/advlist?appid=7"));
    int finished = 0;
    GameEvent::onServerFinishEvt.AddListener(this, [&finished] { ++finished; });
    AdMgr* mgr = core::GameObject::Create("AdMgr")->AddComponent<AdMgr>();
    // EXPECT, not ASSERT, so that a timeout still reaches the RemoveListener below; the listener
    // refers to a local variable that is gone when the test returns.
    EXPECT_TRUE(FramesUntil([&] { return finished > 0; }));
    GameEvent::onServerFinishEvt.RemoveListener(this);

    // No country was stored when the request went out, so the parameter is empty. The reply then
    // stores US, yet GetCountryCode goes on returning an empty string.
    EXPECT_EQ(mgr->url, server.Url("/advertise/advlist?appid=7") + "&country=");
    EXPECT_EQ(CountLog("init countryCode:"), 1);
    EXPECT_EQ(Prefs().GetString("Jx_CountryCode"), "US");
    EXPECT_EQ(UserAttribute::_instance()->GetCountryCode(), "");
}

TEST_F(UserAttributeTest, TheEventFormCarriesTheKeyButTheLogNever) {
    SetSetting("JxConst.BaseAnalyticsUrl", server.Url(""));
    // Stored before the object is made, because making it without an identity stores an empty one.
    Prefs().SetString("JxAnalyticsID", "dev-1");
    Prefs().SetString("Jx_CountryCode", "FR");
    UserAttribute* ua = UserAttribute::_instance();
    // The field is emptied, yet the form below says FR, so the form's country comes from the
    // stored preference.
    ua->country = "";
    ua->LogEvent(0, "UIScene", "click", "set");
    // Waits for the reply as well as the hit, so that lines logged on completion are in the list
    // when it is searched for the key.
    EXPECT_TRUE(FramesUntil([&] { return !server.Hits().empty() && net::Shared().InFlight() == 0; }));
    Frames(2);

    auto hits = server.Hits();
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].path, "/v1/event");
    const std::string& body = hits[0].body;
    // A search from the back limited to position 0 tests whether the body starts with this text.
    EXPECT_EQ(body.rfind("country=FR&app_version=&", 0), 0u) << body;
    const std::string key = core::AppSettings().GetSecret("Config_Android.APP_KEY").Reveal();
    // An empty key would be found in any line, so the log check below means something only if the
    // key has text.
    ASSERT_FALSE(key.empty());
    EXPECT_NE(body.find("&device_id=dev-1&key=" + key + "&app_id="), std::string::npos) << body;
    EXPECT_NE(body.find("&category=UIScene&action=click&label=set&channel=NO"), std::string::npos) << body;
    for (const std::string& line : logLines) EXPECT_EQ(line.find(key), std::string::npos) << line;
    EXPECT_EQ(CountLog("analytic content:"), 1);
}

// Labels run from 0 to the limit plus 4. Five events are too many and the oldest give way, so
// labels 0 to 4 are gone and 5 is at the front.
TEST_F(UserAttributeTest, WithoutAnIdentityEventsAreHeldBackWithinABound) {
    SetSetting("JxConst.BaseAnalyticsUrl", server.Url(""));
    UserAttribute* ua = UserAttribute::_instance();
    for (std::size_t i = 0; i < UserAttribute::kMaxHeldEvents + 5; ++i) ua->LogEvent(0, "c", "a", std::to_string(i));
    Frames(3);
    EXPECT_TRUE(server.Hits().empty());
    ASSERT_EQ(ua->analyitcDatas.size(), UserAttribute::kMaxHeldEvents);
    EXPECT_EQ(ua->analyitcDatas.front().label, "5");
}

// The address would reach the running server, so an empty hit list shows that the request was
// refused before it was sent. The event stays in the list and is not lost.
TEST_F(UserAttributeTest, PlainHttpIsNotSentAndTheEventIsHeld) {
    SetSetting("JxConst.BaseAnalyticsUrl", server.PlainHttpUrl(""));
    Prefs().SetString("JxAnalyticsID", "dev-1");
    UserAttribute* ua = UserAttribute::_instance();
    ua->LogEvent(0, "c", "a", "held");
    Frames(30);
    EXPECT_TRUE(server.Hits().empty());
    EXPECT_TRUE(ErrorContains("https"));
    ASSERT_EQ(ua->analyitcDatas.size(), 1u);
    EXPECT_EQ(ua->analyitcDatas[0].label, "held");
}

TEST_F(UserAttributeTest, AFailedTransportHoldsOnlyEventsOfType0) {
    // Nothing is expected to listen on port 1, so the connection itself fails. The address names
    // this machine, so it is the transport that fails and not the address check.
    SetSetting("JxConst.BaseAnalyticsUrl", "http://127.0.0.1:1/");
    Prefs().SetString("JxAnalyticsID", "dev-1");
    UserAttribute* ua = UserAttribute::_instance();
    ua->LogEvent(0, "c", "a", "kept");
    ua->LogEvent(1, "c", "a", "dropped");
    EXPECT_TRUE(FramesUntil([] { return net::Shared().InFlight() == 0; }));
    Frames(2);
    ASSERT_EQ(ua->analyitcDatas.size(), 1u);
    EXPECT_EQ(ua->analyitcDatas[0].label, "kept");
}

}  // namespace
