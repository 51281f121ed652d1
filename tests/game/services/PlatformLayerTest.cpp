// The platform layer: calls reach the native wrapper by its method names, with
// nothing touched before set-up, and the callbacks come back by message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/frame/GameFrameTypes.h"
#include "game/services/AndroidPlatformWrapper.h"
#include "game/services/PlatformFactory.h"
#include "platform/native/NativeWrapper.h"
#include "support/EngineFixture.h"

namespace {

// Records every call; the advert queries answer as scripted.
class RecordingWrapper final : public native::NativeWrapper {
public:
    void initJxSDK(const std::string&) override { calls.push_back("initJxSDK"); }
    // The comma expression records the query first and then returns the scripted answer, so a
    // query leaves a trace whatever it answers.
    bool isJxRewardLoaded() override { return calls.push_back("isJxRewardLoaded"), rewardLoaded; }
    void showJxRewardAd(const std::string& tag, const std::string& ok, const std::string& fail,
                        const std::string& token) override {
        // The arguments are joined in the order received, so swapped callback names or a misplaced
        // token change the recorded text.
        calls.push_back("showJxRewardAd " + tag + " " + ok + " " + fail + " " + token);
    }
    bool isJxInterLoaded() override { return calls.push_back("isJxInterLoaded"), true; }
    void showJxInterAd(const std::string& tag, const std::string& ok, const std::string& fail) override {
        calls.push_back("showJxInterAd " + tag + " " + ok + " " + fail);
    }
    void showJxFloatAd() override { calls.push_back("showJxFloatAd"); }
    void hideJxFloatAd() override { calls.push_back("hideJxFloatAd"); }
    void TAEventPropertie(const std::string& name, const std::string& json) override {
        calls.push_back("TAEventPropertie " + name + " " + json);
    }
    void GameQuit() override { calls.push_back("GameQuit"); }
    bool isPrivacySettingsButtonEnabled() override { return calls.push_back("isPrivacySettingsButtonEnabled"), true; }
    void PresentCMPForm() override { calls.push_back("PresentCMPForm"); }

    // Kept in call order; the tests compare the whole list, so an extra call fails as well as a
    // missing one.
    std::vector<std::string> calls;
    // Starts as true, so a false seen by a test cannot have come from this wrapper.
    bool rewardLoaded = true;
};

// Puts the recording wrapper under a platform that has not been set up yet. Each test calls
// initSDK() itself, because what happens before that call is part of what is checked.
class PlatformLayerTest : public testing_support::EngineTest {
protected:
    PlatformLayerTest() {
        RegisterGameFrameTypes();
        engine->CreateScene("menu", 0);
        native::SetCurrentWrapper(&wrapper);
        // Clearing the instance makes the next Instance() call build the default platform afresh,
        // without the set-up state of an earlier test.
        PlatformFactory::SetInstance(nullptr);
    }
    ~PlatformLayerTest() override {
        // The platform goes before the wrapper it calls, and both before the wrapper member is
        // destroyed.
        PlatformFactory::SetInstance(nullptr);
        native::SetCurrentWrapper(nullptr);
    }
    RecordingWrapper wrapper;
};

// The wrapper would answer true to each of these queries, so the false results come from the
// platform holding the calls back. The empty list at the end confirms that neither queries nor
// commands got through.
TEST_F(PlatformLayerTest, BeforeSetUpQueriesAreFalseAndNothingIsCalled) {
    PlatformFactory& platform = PlatformFactory::Instance();
    // With no instance given, the factory chooses the Android variant.
    EXPECT_NE(dynamic_cast<AndroidPlatform*>(&platform), nullptr);
    EXPECT_FALSE(platform.isRewardLoaded());
    EXPECT_FALSE(platform.isInterLoaded());
    EXPECT_FALSE(platform.isPrivacySettingsButtonEnabled());
    platform.showRewardedVideo("3", "1");
    platform.GameQuit();
    EXPECT_TRUE(wrapper.calls.empty());
}

TEST_F(PlatformLayerTest, CallsReachTheWrapperByItsOwnNames) {
    PlatformFactory& platform = PlatformFactory::Instance();
    platform.initSDK();
    EXPECT_TRUE(platform.isRewardLoaded());
    // The two arguments end up apart: "9" goes first as the tag and "12" last as the token, with
    // the two callback names between them.
    platform.showRewardedVideo("9", "12");
    // Takes no tag from its caller; the platform sends the text showInterAd in its place.
    platform.showInterAd();
    platform.showFloat();
    platform.hideFloat();
    platform.TAEventPropertie("gt_ad_show", EventProperties{{"ad_position", "离线奖励"}, {"b", "2"}});
    // No properties must still give a valid JSON object, {}, and not an empty text.
    platform.TAEventPropertie("empty", EventProperties{});
    platform.GameQuit();
    platform.PresentCMPForm();
    platform.loadRewardedVideo();  // no native counterpart
    const std::vector<std::string> expected = {
        "initJxSDK",
        "isJxRewardLoaded",
        "showJxRewardAd 9 PlatformCallback_FinishRewardAd PlatformCallback_FailedRewardAd 12",
        "showJxInterAd showInterAd PlatformCallback_FinishInterAd PlatformCallback_FailedInterAd",
        "showJxFloatAd",
        "hideJxFloatAd",
        R"(TAEventPropertie gt_ad_show {"ad_position":"离线奖励","b":"2"})",
        "TAEventPropertie empty {}",
        "GameQuit",
        "PresentCMPForm",
    };
    EXPECT_EQ(wrapper.calls, expected);
    // Messages from the native side find their receiver by this object name, so renaming the
    // object would cut off the callbacks.
    EXPECT_EQ(AndroidPlatformWrapper::Instance().gameObject()->name(), "AndroidPlatformWrapper");
}

TEST_F(PlatformLayerTest, EditorVariantNeverTouchesTheWrapper) {
    PlatformFactory::SetInstance(std::make_unique<EditorPlatform>());
    PlatformFactory& platform = PlatformFactory::Instance();
    // On the Android variant this call opens the way to the wrapper; here it must change nothing.
    platform.initSDK();
    EXPECT_FALSE(platform.isRewardLoaded());
    platform.showInterAd();
    EXPECT_TRUE(wrapper.calls.empty());
}

TEST_F(PlatformLayerTest, CallbacksArriveByMessageWhateverTheirText) {
    // Set-up comes before the messages, as it does in the running game.
    PlatformFactory::Instance().initSDK();
    const char* names[] = {"PlatformCallback_FinishRewardAd", "PlatformCallback_FailedRewardAd",
                           "PlatformCallback_FinishInterAd", "PlatformCallback_FailedInterAd"};
    for (const char* name : names) {
        // Each callback is tried with an empty body and with a JSON one, and both must arrive
        // under the same name.
        for (const char* body : {"", "{\"x\":1}"}) {
            // Without clearing, the name left by the first body would let the second pass even if
            // its message were lost.
            AndroidPlatformWrapper::Instance().lastCallback.clear();
            engine->SendMessage("AndroidPlatformWrapper", name, std::string(body));
            Frames(1);
            EXPECT_EQ(AndroidPlatformWrapper::Instance().lastCallback, name) << body;
        }
    }
    // The text after << is evaluated only when the check fails, so front() is not called on an
    // empty list.
    EXPECT_TRUE(errors().empty()) << errors().front();
}

}  // namespace
