// The advertising manager: defaults, the configuration request and its reply.
#include "game/services/AdMgr.h"

#include <cmath>
#include <cstdint>
#include <variant>

#include "game/data/PlatformRecord.h"
#include "game/data/SaveKeys.h"
#include "game/frame/AudioController.h"
#include "game/frame/GameEvent.h"
#include "game/services/GameAnalysticCtrl.h"
#include "game/services/IAP_Ad.h"
#include "game/services/JxAdsCtrl.h"
#include "game/services/PlatformFactory.h"
#include "game/services/UserAttribute.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/net/Address.h"
#include "platform/net/WebClient.h"
#include "platform/save/Storage.h"

namespace {

// One tunable value: where it lives, its reply key, its default and the range
// a reply may set. A value outside the range, missing or not a number keeps
// the default: a 0 s timed match or no revives must not follow from a bad reply.
struct IntValue {
    // Points at a static member of AdMgr, so a write through it is what the screens read next.
    int* value;
    int fallback;
    // Both limits belong to the range.
    int min;
    int max;
};
struct FloatValue {
    float* value;
    float fallback;
    float min;
    float max;
};
struct ConfValue {
    std::string_view key;
    // The alternative held here decides which LoadJson overload reads the key and which range
    // check applies.
    std::variant<IntValue, FloatValue> target;
};

constexpr int kDay = 86'400;

// SetDefaults, ApplyReply and Describe all walk this one table, so a setting added here is reset,
// read and logged without further code. The defaults repeat the initialisers in the class, which
// are what readers see before OnCreate; keep the two in step.
const std::vector<ConfValue>& Values() {
    static const std::vector<ConfValue> values = {
        {"noadtime", IntValue{&AdMgr::NewUserNoAdTime, 0, 0, 30 * kDay}},
        {"noadday", IntValue{&AdMgr::NewUserNoAdDayTime, 0, 0, 3650}},
        {"interadsinteral", IntValue{&AdMgr::InterAdsInteral, 30, 0, kDay}},
        {"interadscount", IntValue{&AdMgr::InterAdsCount, 3, 0, 1000}},
        {"gift_time", IntValue{&AdMgr::Gift_Time, 60, 0, kDay}},
        {"AdBreak", IntValue{&AdMgr::AdBreak_Switch, 0, 0, 1}},
        {"AdBreak_time", FloatValue{&AdMgr::AdBreak_Time, 0.0f, 0.0f, static_cast<float>(kDay)}},
        {"Banner_Switch", IntValue{&AdMgr::GetBanner, 0, 0, 1}},
        {"banneradsinteral", IntValue{&AdMgr::BannerStartShow, 0, 0, kDay}},
        {"settlementrevivekill", IntValue{&AdMgr::settlementrevivekill, 0, 0, 10'000}},
        {"settlementrevivetask", IntValue{&AdMgr::settlementrevivetask, 100, 0, 10'000}},
        {"settlementrevivelevel", IntValue{&AdMgr::settlementrevivelevel, 1, 0, 10'000}},
        {"Bigrevivekill", IntValue{&AdMgr::Bigrevivekill, 0, 0, 10'000}},
        {"Bigrevivetask", IntValue{&AdMgr::Bigrevivetask, 100, 0, 10'000}},
        {"Bigrevivelevel", IntValue{&AdMgr::Bigrevivelevel, 1, 0, 10'000}},
        {"PorpTimeConfig", IntValue{&AdMgr::PorpTimeConfig, 120, 30, 3600}},
        {"reviveCount", IntValue{&AdMgr::reviveCount, 2, 0, 10}},
        {"isShowNativeAdNew", IntValue{&AdMgr::isShowNativeAd, 0, 0, 1}},
        {"lastVedioWatchDis", FloatValue{&AdMgr::lastVedioWatchDis, 3.0f, 0.0f, 1440.0f}},
        {"interChangeToVideoCount", IntValue{&AdMgr::interChangeToVedioTimes, 0, 0, 1000}},
        {"altAdChannel", IntValue{&AdMgr::AltAdChannel_Switch, 1, 0, 1}},
        {"lockLevel", IntValue{&AdMgr::lockLevel, 2, 1, 30}},
        {"Flow_Switch_Self", IntValue{&AdMgr::GA_Flow_Switch, 1, 0, 1}},
        {"isShowInterOnFirstEnd", IntValue{&AdMgr::isShowInterOnFirstEnd, 0, 0, 1}},
        {"notification1", IntValue{&AdMgr::notification1, 1, 0, 1}},
        {"notification2", IntValue{&AdMgr::notification2, 1, 0, 1}},
        {"notification3", IntValue{&AdMgr::notification3, 1, 0, 1}},
        {"notification4", IntValue{&AdMgr::notification4, 1, 0, 1}},
        {"invokeShowGiveUpTime", FloatValue{&AdMgr::invokeShowGiveUpTime, 3.0f, 0.0f, 600.0f}},
        {"isInvokeShowGiveup", IntValue{&AdMgr::isInvokeShowGiveup, 0, 0, 1}},
        {"freeUpPercent", FloatValue{&AdMgr::freeUpPercent, 0.0f, 0.0f, 1.0f}},
    };
    return values;
}

// A country code is two capital letters; anything else in the reply is ignored.
bool IsCountryCode(std::string_view code) {
    // The length is tested first, which makes the two index reads valid. "US" passes; "us" and
    // "USA" do not.
    return code.size() == 2 && code[0] >= 'A' && code[0] <= 'Z' && code[1] >= 'A' && code[1] <= 'Z';
}

std::string Describe() {
    std::string out;
    for (const ConfValue& v : Values()) {
        out += std::string(v.key) + "=";
        if (const auto* i = std::get_if<IntValue>(&v.target))
            out += std::to_string(*i->value);
        else
            out += core::Str(*std::get<FloatValue>(v.target).value);
        out += " ";
    }
    return out;
}

}  // namespace

void AdMgr::OnCreate() {
    // One per run: another would ask again and put every value back to its default.
    if (AdMgr* kept = Instance.Get(); kept && kept != this) {
        core::Logger::Info("AdMgr: the run's manager is kept; this one goes");
        core::Destroy(this);
        return;
    }
    // OnFocus, OnUpdate and OnDestroy compare themselves with this reference, so a surplus manager
    // does nothing in the time before it is destroyed.
    Instance = this;
    core::DontDestroyOnLoad(gameObject());
    isShowAd = false;
    GetBanner = 0;
    IAP_Ad::SetIsVideoADPlayable(false);

    // Needed before the address is built below, because the code becomes part of it.
    jxCountryCode = CountryForRequest();
    Jx_First_Start = save::FromCalendar(core::Time::Now()).value_or(save::DateTime{});
    save::PlayerPrefs& prefs = save::Shared().Prefs();
    prefs.SetInt(savekeys::kJx_Current_Awake, 1);

    // Runs before the property is created, so LockLevelProperty starts at the default level 2, and
    // before the request, so a failed one leaves the defaults standing.
    SetDefaults();
    LockLevelProperty = std::make_unique<rx::ReactiveProperty<int>>(lockLevel);

    // Written only when the key is missing, so later launches keep the first time.
    if (!prefs.HasKey(savekeys::kJx_InstallTime))
        prefs.SetString(savekeys::kJx_InstallTime, std::to_string(GetSecondsByCurrentTime()));

    // The address comes from the settings each time: an empty one means the
    // request is off and the defaults stand.
    const PlatformRecord record = ReadPlatformRecord(core::AppSettings(), "Config_Android");
    _bannerAdUnits = {record.BANNER_ID_MOPUB};
    _interstitialAdUnits = {record.INTER_ID_MOPUB};
    _rewardedVideoAdUnits = {record.REWARD_ID_MOPUB};
    // The country is appended with "&", so the configured address has to carry a query already.
    // The code is URL-encoded, since it comes from outside this class.
    url = record.SERVER_URL.empty() ? std::string() : record.SERVER_URL + "&country=" + net::UrlEncode(jxCountryCode);

    // Stays last: with an empty or refused address it calls Finish at once, which uses
    // LockLevelProperty and raises the finish event.
    GetServerConfig();
}

void AdMgr::OnDestroy() {
    // A surplus manager is destroyed too; without the comparison it would clear the reference to
    // the one that was kept.
    if (Instance == this) Instance = nullptr;
}

void AdMgr::ShowReward(const std::string& tag, const std::string& requestToken) {
    PlatformFactory::Instance().showRewardedVideo(tag, requestToken);
    // The platform has been asked by now in either case; the flag only keeps the pause and
    // OnAdPlayed from happening twice. AdCallback::Done clears it, for failed videos as well.
    if (isShowAd) return;  // the previous video has not reported yet
    isShowAd = true;
    AudioController::Instance().BGMPause();
    IAP_Ad::OnAdPlayed();
}

void AdMgr::ShowInterstitial() {
    adPlayClosedCallBack = nullptr;
    JxAdsCtrl::ShowInterstitial(nullptr);
}

void AdMgr::setGameCount() {
    ++playedGameCount;
}

void AdMgr::setLastShowAdTime() {
    lastShowAdTime = save::FromCalendar(core::Time::Now()).value_or(save::DateTime{});
}

void AdMgr::OnFocus(bool hasFocus) {
    if (hasFocus && Instance == this) IAP_Ad::OnFocusRegained();
}

void AdMgr::OnUpdate() {
    if (Instance == this) IAP_Ad::CheckPendingVideo();
}

// Ends in one of three ways: no usable address finishes at once with the defaults, a reachable
// network starts the request, and an unreachable one waits and comes back here. The finish event
// is not raised while it is still waiting for the network.
void AdMgr::GetServerConfig() {
    if (url.empty()) {
        core::Logger::Info("AdMgr: no configuration address; the defaults stand");
        Finish();
        return;
    }
    if (!net::IsAllowedAddress(url)) {
        core::ErrorChannel::Report("AdMgr: the configuration address is not https; not requested");
        Finish();
        return;
    }
    if (net::Shared().IsReachable()) {
        GameAnalysticCtrl::Instance().GA_NetOk();
        StartRoutine(RequestRoutine(url));
    } else {
        core::Logger::Info("网络不可用，等待1秒");
        StartRoutine(RetryLater());
    }
}

core::Routine AdMgr::RetryLater() {
    co_await core::WaitSeconds{1.0f};
    // Goes through all the checks again, so the waiting repeats about once a second until the
    // network is reachable.
    GetServerConfig();
}

// The address is taken by value, so the routine owns its copy while it is suspended. It is logged
// before it is moved into the request.
core::Routine AdMgr::RequestRoutine(std::string address) {
    core::Logger::Info("请求服务器信息:" + address);
    net::Request request;
    request.url = std::move(address);
    request.connectTimeout = RequestTimeout;
    request.totalTimeout = RequestTimeout;
    // 1 shifted left by 20 is 1,048,576 bytes, the upper limit for the reply.
    request.maxReplyBytes = 1u << 20;
    net::RequestHandle handle = net::Shared().Send(std::move(request));
    // The lambda refers to handle, which lives in the routine's frame and so outlasts the wait.
    co_await core::WaitUntil([&handle] { return handle.IsDone(); });

    const net::Response& response = handle.Result();
    // A failed request becomes an empty text, which is not valid JSON, so ApplyReply treats it
    // like a broken reply.
    const std::string text = response.Succeeded() ? response.body : std::string();
    core::Logger::Info("AD Config content:" + text);
    ApplyReply(text, jxCountryCode);
    // Reached whether or not the reply was usable, so those waiting for the finish event are
    // released either way.
    Finish();
}

bool AdMgr::ApplyReply(const std::string& text, std::string& countryCode) {
    json::ParseResult parsed = json::Parse(text);
    // Leaves before any value or the country is touched.
    if (!parsed.Ok()) {
        core::Logger::Info("Server Error:" + parsed.error);
        GameAnalysticCtrl::Instance().GA_GetServersDateFailed();
        return false;
    }
    const json::Reader root(*parsed.tree);
    const json::Reader conf = root[App_Config_KEY];
    for (const ConfValue& v : Values()) {
        if (const auto* i = std::get_if<IntValue>(&v.target)) {
            // The current value is passed as the default, so a missing key changes nothing, while
            // a number outside the range returns to the fallback. For PorpTimeConfig, with 30 to
            // 3600 and fallback 120, a reply of 300 gives 300 and a reply of 10 gives 120.
            const int read = LoadJson(conf, v.key, *i->value);
            *i->value = read >= i->min && read <= i->max ? read : i->fallback;
        } else {
            const auto& f = std::get<FloatValue>(v.target);
            // Same rule for floats, with infinities and NaN refused as well: for freeUpPercent
            // 0.25 is taken, while 25 lies above 1 and gives 0.
            const float read = LoadJson(conf, v.key, *f.value);
            *f.value = std::isfinite(read) && read >= f.min && read <= f.max ? read : f.fallback;
        }
    }

    if (std::optional<std::string> country = root["country"].Text(); country && !country->empty()) {
        // Quote marks inside the text are removed first, so a code that arrives wrapped in an
        // extra pair still passes the two-letter test.
        std::erase(*country, '"');
        if (IsCountryCode(*country)) {
            save::Shared().Prefs().SetString(savekeys::kJx_CountryCode, *country);
            // In RequestRoutine this is jxCountryCode itself, so the member and the stored
            // preference change together.
            countryCode = *country;
        } else {
            core::Logger::Info("AdMgr: the reply's country is not a two-letter code; ignored");
        }
    }
    GameAnalysticCtrl::Instance().GA_GetServersDateSuccess();
    core::Logger::Info("AdMgr values: " + Describe());
    return true;
}

int AdMgr::LoadJson(const json::Reader& jsonNode, std::string_view key, int defaultValue) {
    // Asked once per table row, so a reply without the settings object logs one line for each key
    // and keeps every value.
    if (!jsonNode.IsObject()) {
        core::Logger::Info(core::Str("服务端读取数值有问题：", key));
        return defaultValue;
    }
    return jsonNode[key].Int(defaultValue);
}

float AdMgr::LoadJson(const json::Reader& jsonNode, std::string_view key, float defaultValue) {
    if (!jsonNode.IsObject()) {
        core::Logger::Info(core::Str("服务端读取数值有问题：", key));
        return defaultValue;
    }
    const json::Reader value = jsonNode[key];
    // Texts are read in the invariant form: '.' as the decimal mark only.
    return value.Float(defaultValue);
}

void AdMgr::SetDefaults() {
    for (const ConfValue& v : Values()) {
        if (const auto* i = std::get_if<IntValue>(&v.target))
            *i->value = i->fallback;
        else
            *std::get<FloatValue>(v.target).value = std::get<FloatValue>(v.target).fallback;
    }
    // These two have no row in the table, so they are reset by hand.
    NoAdsInterval = 0;
    isShowTajoy = 0;
}

long long AdMgr::GetSecondsByCurrentTime() {
    // The inner cast keeps the low 32 bits and the outer one widens with the sign: 2,147,483,647
    // stays as it is, and one second more comes out as -2,147,483,648.
    return static_cast<long long>(static_cast<std::int32_t>(core::Time::UnixSeconds()));
}

void AdMgr::Finish() {
    // The property is updated before the event is raised, so a listener that reads it sees the
    // final level. The test covers a call made before OnCreate has built the property.
    if (LockLevelProperty) LockLevelProperty->SetValue(lockLevel);
    RaiseServerFinish();
    core::Logger::Info(" init finish");
}

void AdMgr::RaiseServerFinish() {
    GameEvent::onServerFinishEvt.Raise();
}

// The user-attribute object reports no country; the request then carries
// "&country=" with nothing after it.
std::string AdMgr::CountryForRequest() {
    std::string code = UserAttribute::_instance()->GetCountryCode();
    core::Logger::Info("init countryCode:" + code);
    return code;
}
