// The desktop native wrapper: one report per advert, the pause around it,
// scripting from settings and flags, named events and recorded requests.
#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "platform/core/Behaviour.h"
#include "platform/core/CommandLine.h"
#include "platform/core/Device.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/TypeRegistry.h"
#include "platform/native/DesktopWrapper.h"
#include "support/EngineFixture.h"

namespace {

using native::AdvertKind;
using native::AdvertOutcome;

// Stands where the game's platform object sits, and writes down what reaches it.
class WrapperProbe : public core::Behaviour {
public:
    // Static because AddComponent creates the probe and leaves no place to pass the log in. The
    // methods use the pointer unchecked, so it must be set before anything reaches a probe.
    static inline std::vector<std::string>* log = nullptr;
    void Finish(std::string arg) { Note("finish", arg); }
    void Failed(std::string arg) { Note("failed", arg); }
    void InterFinish(std::string arg) { Note("inter-finish", arg); }
    void InterFailed(std::string arg) { Note("inter-failed", arg); }
    void OnFocus(bool hasFocus) override { log->push_back(hasFocus ? "focus gained" : "focus lost"); }

private:
    // Shortens the JSON argument to one comparable line: request 3, result "finish" and token "41"
    // reported to Finish become "finish #3 finish token 41". Text that does not parse, or lacks
    // request or result, throws and so fails the test.
    void Note(const std::string& what, const std::string& arg) {
        auto j = nlohmann::json::parse(arg);
        std::string line =
            what + " #" + std::to_string(j.at("request").get<int>()) + " " + j.at("result").get<std::string>();
        // A show call with an empty token gets a report without this member, so the line then ends
        // at the result.
        if (j.contains("token")) line += " token " + j.at("token").get<std::string>();
        log->push_back(line);
    }
};

class DesktopWrapperTest : public testing_support::EngineTest {
protected:
    DesktopWrapperTest() {
        // The show calls name their callbacks as plain strings, so the names registered here must
        // match those strings exactly.
        core::RegisterType<WrapperProbe>("WrapperProbe")
            .Method("PlatformCallback_FinishRewardAd", &WrapperProbe::Finish)
            .Method("PlatformCallback_FailedRewardAd", &WrapperProbe::Failed)
            .Method("PlatformCallback_FinishInterAd", &WrapperProbe::InterFinish)
            .Method("PlatformCallback_FailedInterAd", &WrapperProbe::InterFailed);
        // Set before the probe is created, so that whatever reaches it finds a log.
        WrapperProbe::log = &log;
        core::GameObject* go = core::GameObject::Create("AndroidPlatformWrapper");
        go->AddComponent<WrapperProbe>();
        Frames(1);
    }
    ~DesktopWrapperTest() override { WrapperProbe::log = nullptr; }

    void ShowReward(const std::string& tag, const std::string& token = "") {
        wrapper.showJxRewardAd(tag, "PlatformCallback_FinishRewardAd", "PlatformCallback_FailedRewardAd", token);
    }
    // The host's loop: a step of 1/30 s; a game frame only when the advert lets it.
    int HostSteps(int n) {
        int frames = 0;
        for (int i = 0; i < n; ++i)
            if (pause.HostStep(1.0f / 30.0f)) {
                // Reached only when HostStep returns true, so advert time passes in host steps
                // while the engine's frame count stands still.
                engine->RunFrame(1.0f / 30.0f);
                ++frames;
            }
        return frames;
    }

    std::vector<std::string> log;
    native::DesktopWrapper wrapper{native::AdvertSettings{}, *engine};
    // Built from wrapper and so declared after it: members are constructed in this order and
    // destroyed in reverse.
    native::AdvertPause pause{wrapper, *engine};
};

TEST_F(DesktopWrapperTest, EachOutcomeGivesAtMostOneReportAfterTheAdvert) {
    // The mark #R takes the place of the request id, which is known only after ShowReward. NoFill
    // has no focus lines because no advert opens; Never opens and closes one but sends no report.
    struct Case {
        AdvertOutcome outcome;
        std::vector<std::string> expected;
    } cases[] = {
        {AdvertOutcome::Finish, {"focus lost", "focus gained", "finish #R finish"}},
        {AdvertOutcome::Fail, {"focus lost", "focus gained", "failed #R fail"}},
        {AdvertOutcome::Never, {"focus lost", "focus gained"}},
        {AdvertOutcome::NoFill, {"failed #R nofill"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(native::OutcomeName(c.outcome));
        log.clear();
        wrapper.SetOutcome(AdvertKind::Reward, c.outcome);
        // Only NoFill makes an advert count as not loaded; one that will fail or stay silent still
        // looks loaded beforehand.
        EXPECT_EQ(wrapper.isJxRewardLoaded(), c.outcome != AdvertOutcome::NoFill);
        ShowReward("3");
        const std::string id = std::to_string(wrapper.LastRequestId());
        HostSteps(150);  // well past the advert's 2 s
        std::vector<std::string> expected = c.expected;
        // Replaces the two characters of the mark: with id 7, "finish #R finish" becomes "finish
        // #7 finish". Focus lines hold no mark and stay as they are.
        for (auto& e : expected)
            if (auto at = e.find("#R"); at != std::string::npos) e.replace(at, 2, "#" + id);
        EXPECT_EQ(log, expected);
        EXPECT_FALSE(wrapper.IsShowingAdvert());
    }
}

TEST_F(DesktopWrapperTest, NoGameFrameRunsWhileTheAdvertShowsAndTheReportFollowsFocus) {
    wrapper.SetAdvertSeconds(1.0f);
    const int64_t before = engine->frameCount();
    ShowReward("0");
    EXPECT_TRUE(wrapper.IsShowingAdvert());
    EXPECT_EQ(wrapper.ShowingKind(), AdvertKind::Reward);
    EXPECT_EQ(wrapper.ShowingTag(), "0");
    // 15 steps of 1/30 s are half of the 1 s advert, so no game frame runs and about 0.5 s is
    // left.
    EXPECT_EQ(HostSteps(15), 0);
    EXPECT_EQ(engine->frameCount(), before);
    EXPECT_NEAR(wrapper.RemainingSeconds(), 0.5f, 0.02f);
    EXPECT_EQ(log, (std::vector<std::string>{"focus lost"}));
    const int frames = HostSteps(20);  // the advert ends about the 15th step; frames resume in that step
    // If the 15th of these 20 steps ends the advert, that step and the five after it run frames,
    // which makes 6. Float rounding can cost one more step and leave 5.
    EXPECT_GE(frames, 5);
    EXPECT_LE(frames, 6);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1], "focus gained");
    // Searching backwards from position 0 can match only at the start, so this tests the prefix
    // and leaves the request id open.
    EXPECT_EQ(log[2].rfind("finish", 0), 0u);
}

TEST_F(DesktopWrapperTest, ASecondShowDuringAnAdvertIsRefusedAtOnceAndTheFirstStillReports) {
    ShowReward("2");
    const auto first = wrapper.LastRequestId();
    // The refused request still gets an id of its own, which lets the log below tell the two
    // reports apart.
    ShowReward("4");
    const auto second = wrapper.LastRequestId();
    HostSteps(90);
    // Reports wait for the game to run again; both arrive in the same message phase, in order.
    EXPECT_EQ(log,
              (std::vector<std::string>{"focus lost", "focus gained", "failed #" + std::to_string(second) + " busy",
                                        "finish #" + std::to_string(first) + " finish"}));
}

TEST_F(DesktopWrapperTest, ScriptedOutcomesAreTakenInOrderThenTheSettingsApply) {
    wrapper.Script(AdvertKind::Reward, {AdvertOutcome::NoFill, AdvertOutcome::Fail});
    // Asking about loading looks at the next scripted outcome without using it up: NoFill is still
    // there for the show that follows, and only then does Fail come next.
    EXPECT_FALSE(wrapper.isJxRewardLoaded());
    ShowReward("1");
    EXPECT_TRUE(wrapper.isJxRewardLoaded());
    ShowReward("1");
    HostSteps(90);
    ShowReward("1");
    HostSteps(90);
    // The nofill report is made first but waits for a game frame, so the second show's focus lines
    // overtake it. The order is lost, gained, nofill, failed, then lost, gained, finish from the
    // third show.
    ASSERT_EQ(log.size(), 7u);
    EXPECT_NE(log[2].find("nofill"), std::string::npos);
    EXPECT_NE(log[3].find("failed"), std::string::npos);
    EXPECT_NE(log[6].find("finish"), std::string::npos);
}

TEST_F(DesktopWrapperTest, EveryReportGivesTheRequestsTokenBack) {
    ShowReward("2", "41");
    HostSteps(90);
    wrapper.SetOutcome(AdvertKind::Reward, AdvertOutcome::NoFill);
    ShowReward("2", "42");
    wrapper.SendRewardReport(true, "41");  // a repeated report, as a phone may send one
    // Two steps are enough because no advert is open, so both run game frames and the waiting
    // reports arrive.
    HostSteps(2);
    // The first show gives two focus lines and a report; the unfilled one and the repeated report
    // add one line each.
    ASSERT_EQ(log.size(), 5u);
    EXPECT_NE(log[2].find("finish token 41"), std::string::npos) << log[2];
    EXPECT_NE(log[3].find("nofill token 42"), std::string::npos) << log[3];
    EXPECT_NE(log[4].find("finish token 41"), std::string::npos) << log[4];
}

TEST_F(DesktopWrapperTest, NoFillTurnsIntoAVideoOnlyAfterTheFillTime) {
    native::AdvertSettings settings;
    settings.reward = AdvertOutcome::NoFill;
    settings.fillAfter = 1.0f;
    // The fixture's pause belongs to its own wrapper, so for this one HostSteps simply runs engine
    // frames.
    native::DesktopWrapper filling(settings, *engine);
    HostSteps(60);  // time before the first question does not count
    // This first question starts the fill time; the 2 s that have already passed would otherwise
    // have been enough.
    EXPECT_FALSE(filling.isJxRewardLoaded());
    // 27 steps are 0.9 s, just short of the 1 s fill time. The four after them bring it to about
    // 1.03 s, and the answer changes.
    HostSteps(27);
    EXPECT_FALSE(filling.isJxRewardLoaded());
    HostSteps(4);
    EXPECT_TRUE(filling.isJxRewardLoaded());
    filling.showJxRewardAd("4", "PlatformCallback_FinishRewardAd", "PlatformCallback_FailedRewardAd", "7");
    EXPECT_TRUE(filling.IsShowingAdvert());

    native::AdvertSettings empty;
    empty.reward = AdvertOutcome::NoFill;
    native::DesktopWrapper never(empty, *engine);
    EXPECT_FALSE(never.isJxRewardLoaded());
    // With fillAfter left at its default, even 4 s of frames bring no advert.
    HostSteps(120);
    EXPECT_FALSE(never.isJxRewardLoaded());
}

TEST_F(DesktopWrapperTest, InterstitialsReportThroughTheirOwnNames) {
    EXPECT_TRUE(wrapper.isJxInterLoaded());
    wrapper.showJxInterAd("showInterAd", "PlatformCallback_FinishInterAd", "PlatformCallback_FailedInterAd");
    HostSteps(90);
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[2].rfind("inter-finish", 0), 0u);
    // The outcome is kept per kind, so interstitials without fill leave reward adverts loaded.
    wrapper.SetOutcome(AdvertKind::Interstitial, AdvertOutcome::NoFill);
    EXPECT_FALSE(wrapper.isJxInterLoaded());
    EXPECT_TRUE(wrapper.isJxRewardLoaded());
}

TEST_F(DesktopWrapperTest, NamedEventsGoToTheSinkAndTheFile) {
    std::filesystem::path file = assets.path() / "data" / "native-events.jsonl";
    native::AdvertSettings s;
    s.eventLog = file;
    {
        // The block destroys this wrapper before the file is opened for reading, so all its lines
        // must be written by then.
        native::DesktopWrapper logged(s, *engine);
        logged.TAEventPropertie("gt_ad_show", R"({"lev":"3","ad_type":"视频"})");
        logged.TAEventPropertie("gt_log_in", R"({"lev":"3","login_day":"1"})");
        ASSERT_EQ(logged.Events().size(), 2u);
        EXPECT_EQ(logged.Events()[0].name, "gt_ad_show");
    }
    std::ifstream in(file);
    std::string line;
    std::vector<nlohmann::json> lines;
    while (std::getline(in, line)) lines.push_back(nlohmann::json::parse(line));
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["event"], "gt_ad_show");
    EXPECT_EQ(lines[0]["properties"]["ad_type"], "视频");
    EXPECT_EQ(lines[1]["properties"]["login_day"], "1");
    // The raw text is read again because nlohmann::json sorts object members by key, so the parsed
    // lines would put ad_type before lev whatever the file holds.
    std::ifstream again(file);
    std::getline(again, line);
    EXPECT_LT(line.find("\"lev\""), line.find("\"ad_type\""));  // members stay in the order sent

    // Bad properties raise an error, yet the event is still kept with its text unchanged.
    wrapper.TAEventPropertie("gt_guide", "not json");
    EXPECT_TRUE(ErrorContains("not a JSON object"));
    EXPECT_EQ(wrapper.Events().back().properties, "not json");
}

TEST(PropertiesToJsonTest, KeepsTheGivenOrderCompactly) {
    EXPECT_EQ(native::PropertiesToJson({{"lev", "12"}, {"coin_type", "金币"}, {"ad", "a\"b"}}),
              R"({"lev":"12","coin_type":"金币","ad":"a\"b"})");
    EXPECT_EQ(native::PropertiesToJson({}), "{}");
}

TEST_F(DesktopWrapperTest, QuitAndTheOtherRequestsAreRecorded) {
    core::Device& device = core::CurrentDevice();
    std::vector<std::vector<std::string>> spawned;
    // Records the command lines and starts no process. The lambda refers to the local spawned, so
    // it has to be replaced before this test returns.
    device.SetSpawner([&](const std::vector<std::string>& argv) {
        spawned.push_back(argv);
        return core::SpawnResult{true, 0};
    });
    // The device may have vibrated before, so the check below compares against this starting
    // count.
    const int vibrations = device.VibrationCount();
    wrapper.initJxSDK("https://ads.example/conf?app=1");
    wrapper.showJxFloatAd();
    EXPECT_TRUE(wrapper.FloatAdShown());
    wrapper.hideJxFloatAd();
    EXPECT_FALSE(wrapper.FloatAdShown());
    wrapper.Vibrate();
    wrapper.OpenUrl("https://store.example/tank");
    // Both addresses are recorded as requests but only the https one is passed on, hence two
    // openUrl requests against one spawn.
    wrapper.OpenUrl("file:///etc/passwd");
    wrapper.PresentCMPForm();
    EXPECT_FALSE(wrapper.isPrivacySettingsButtonEnabled());
    wrapper.GameQuit();
    EXPECT_TRUE(device.QuitRequested());
    device.ClearQuitRequest();
    device.SetSpawner(core::SpawnDetached);

    EXPECT_TRUE(wrapper.Initialised());
    EXPECT_EQ(wrapper.ConfigAddress(), "https://ads.example/conf?app=1");
    EXPECT_EQ(device.VibrationCount(), vibrations + 1);
    EXPECT_EQ(spawned.size(), 1u);  // only the web address was handed to the opener
    EXPECT_EQ(wrapper.CountRequests("openUrl"), 2);
    EXPECT_EQ(wrapper.CountRequests("GameQuit"), 1);
    EXPECT_EQ(wrapper.CountRequests("PresentCMPForm"), 1);
}

TEST_F(DesktopWrapperTest, TheCurrentWrapperIsClearedWithIt) {
    {
        native::DesktopWrapper w{native::AdvertSettings{}, *engine};
        native::SetCurrentWrapper(&w);
        EXPECT_EQ(native::CurrentWrapper(), &w);
    }
    // SetCurrentWrapper was given the address of a local, so the wrapper's end must clear the
    // pointer or it would dangle.
    EXPECT_EQ(native::CurrentWrapper(), nullptr);
}

TEST(AdvertSettingsTest, ReadFromTheSettings) {
    // A loaded switch set to false gives NoFill for its kind and wins over the outcome, which the
    // two kinds otherwise share: false, true and "fail" give NoFill and Fail. In the last row the
    // unknown outcome and the negative duration fall back to finish and 2 s, with an error
    // reported.
    struct Case {
        const char* json;
        AdvertOutcome reward, inter;
        float seconds;
        bool error;
    } cases[] = {
        {R"({"adSimulation":{"rewardLoaded":true,"interLoaded":true,"outcome":"finish","durationSeconds":2.0}})",
         AdvertOutcome::Finish, AdvertOutcome::Finish, 2.0f, false},
        {R"({"adSimulation":{"rewardLoaded":false,"interLoaded":true,"outcome":"fail","durationSeconds":0.5}})",
         AdvertOutcome::NoFill, AdvertOutcome::Fail, 0.5f, false},
        {R"({"adSimulation":{"rewardLoaded":true,"interLoaded":false,"outcome":"never","durationSeconds":3}})",
         AdvertOutcome::Never, AdvertOutcome::NoFill, 3.0f, false},
        {R"({"adSimulation":{"rewardLoaded":true,"interLoaded":true,"outcome":"sometimes","durationSeconds":-4}})",
         AdvertOutcome::Finish, AdvertOutcome::Finish, 2.0f, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        std::vector<std::string> errors;
        core::ErrorChannel::SetSink([&](std::string_view line) { errors.emplace_back(line); });
        core::Settings settings;
        ASSERT_TRUE(settings.LoadShipped(c.json, "test"));
        native::AdvertSettings s = native::AdvertSettings::FromSettings(settings);
        // The sink refers to errors, which lives for one pass of the loop, so it is taken down
        // before that vector goes.
        core::ErrorChannel::ResetSink();
        EXPECT_EQ(s.reward, c.reward);
        EXPECT_EQ(s.interstitial, c.inter);
        EXPECT_FLOAT_EQ(s.seconds, c.seconds);
        EXPECT_EQ(!errors.empty(), c.error);
    }
}

TEST(NativeFlagsTest, FlagsOverrideTheSettingsAndBadValuesAreRefused) {
    core::FlagRegistry registry;
    native::NativeFlags flags;
    native::RegisterFlags(registry, flags);
    // Values may follow an equals sign or come as the next item. The bare --event-log is followed
    // by another flag, which must not be taken as its value.
    core::ParseResult ok = registry.Parse(
        std::vector<std::string>{"--ads=nofill", "--ad-seconds", "5", "--event-log", "--ad-fill-after", "3"});
    ASSERT_FALSE(ok.ShouldExit()) << ok.error;
    native::AdvertSettings s;
    flags.ApplyTo(s, "/tmp/tank-data");
    // One --ads value sets both kinds, unlike the settings, where each has its own loaded switch.
    EXPECT_EQ(s.reward, AdvertOutcome::NoFill);
    EXPECT_EQ(s.interstitial, AdvertOutcome::NoFill);
    EXPECT_FLOAT_EQ(s.seconds, 5.0f);
    EXPECT_EQ(s.fillAfter, 3.0f);
    // Without a name of its own the event log goes into the data folder given to ApplyTo.
    EXPECT_EQ(s.eventLog, std::filesystem::path("/tmp/tank-data/native-events.jsonl"));

    // An unknown outcome, a negative time and a far too long one are each refused with exit status
    // 2 and an error text, not clamped or ignored.
    for (std::vector<std::string> bad :
         {std::vector<std::string>{"--ads", "maybe"}, std::vector<std::string>{"--ad-seconds", "-1"},
          std::vector<std::string>{"--ad-seconds", "100000"}}) {
        core::ParseResult r = registry.Parse(bad);
        EXPECT_EQ(r.ExitStatus(), 2) << bad[0];
        EXPECT_FALSE(r.error.empty());
    }
}

}  // namespace
