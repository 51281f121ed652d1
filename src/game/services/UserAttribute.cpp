// User attributes: creation, the country code and the event client.
#include "game/services/UserAttribute.h"

#include "game/data/PlatformRecord.h"
#include "game/data/SaveKeys.h"
#include "game/services/JxConst.h"
#include "game/services/LocalNow.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Time.h"
#include "platform/net/Address.h"
#include "platform/net/WebClient.h"
#include "platform/save/Storage.h"

// Creates the object on first use and marks it to survive scene loads; later calls return the held
// reference.
UserAttribute* UserAttribute::_instance() {
    if (UserAttribute* held = instance.Get()) return held;
    core::GameObject* go = core::GameObject::Create("UserAttribute");
    UserAttribute* made = go->AddComponent<UserAttribute>();
    core::DontDestroyOnLoad(go);
    instance = made;
    return made;
}

void UserAttribute::OnCreate() {
    // The first instance created keeps the reference; a later duplicate does not replace it.
    if (!instance) instance = this;
    const PlatformRecord record = ReadPlatformRecord(core::AppSettings(), "Config_Android");
    appid = record.APP_ID;
    appkey = record.APP_KEY;
    startTime = services::LocalNow();

    isInit = true;
    core::Logger::Error("jxanalytics country = " + Attributes());

    save::PlayerPrefs& prefs = save::Shared().Prefs();
    device_id = prefs.GetString(savekeys::kJxAnalyticsID);
    if (device_id.empty()) prefs.SetString(savekeys::kJxAnalyticsID, device_id);
}

void UserAttribute::OnDestroy() {
    // Only the registered instance clears the reference, so destroying a duplicate leaves the real
    // one reachable.
    if (instance == this) instance = nullptr;
}

std::string UserAttribute::Attributes() const {
    return country + ",app_version = " + app_version + ",device_type = " + device_type +
           ",device_size = " + device_size + ",device_model = " + device_model +
           ",platform_version = " + platform_version + ",language = " + language + ",device_id = " + device_id;
}

void UserAttribute::LogEvent(int eventType, const std::string& category, const std::string& action,
                             const std::string& label) {
    // The members are filled in declaration order, which puts eventType last although it is the
    // first parameter.
    AnalyitcData data{category, action, label, eventType};
    // Sending needs a reachable network, a non-empty device_id and a finished OnCreate. If one is
    // lacking, the event goes to the held list instead.
    if (net::Shared().IsReachable() && !device_id.empty() && isInit)
        StartRoutine(SendEvent(std::move(data)));
    else
        Hold(std::move(data));
}

void UserAttribute::Hold(AnalyitcData data) {
    // Room is made before the append, so the list stays at 100 entries at most: the 101st event
    // pushes out the oldest one.
    if (analyitcDatas.size() >= kMaxHeldEvents) analyitcDatas.erase(analyitcDatas.begin());
    analyitcDatas.push_back(std::move(data));
}

core::Routine UserAttribute::SendEvent(AnalyitcData data) {
    const std::string address = JxConst::BaseAnalyticsUrl();
    // An unset address holds the event quietly, while a refused one is reported as well. Either
    // way the routine ends before a form is built, so the app key is not put into a request.
    if (address.empty() || !net::IsAllowedAddress(address)) {
        if (!address.empty()) core::ErrorChannel::Report("UserAttribute: the event server address is not https");
        Hold(std::move(data));
        co_return;
    }
    save::PlayerPrefs& prefs = save::Shared().Prefs();
    // The form copies the event's strings, which leaves data intact for Hold if the request fails.
    // The stored country code is used only when country is empty; the initial "-1" counts as a
    // value and is sent as it is. Without a stored install channel the form says "NO".
    net::FormFields fields = {
        {"country", country.empty() ? prefs.GetString(savekeys::kJx_CountryCode) : country},
        {"app_version", app_version},
        {"device_type", device_type},
        {"device_size", device_size},
        {"device_model", device_model},
        {"platform_version", platform_version},
        {"language", language},
        {"device_id", device_id},
        {"key", appkey.Reveal()},
        {"app_id", appid},
        {"category", data.category},
        {"action", data.action},
        {"label", data.label},
        {"channel", prefs.HasKey(savekeys::kChannel) ? prefs.GetString(savekeys::kChannel) : std::string("NO")},
    };
    core::Logger::Info("jxanalytics country logevent = " + Attributes() + ",category=" + data.category +
                       ",action=" + data.action + ",label=" + data.label);
    net::RequestHandle handle = net::Shared().PostForm(address, std::move(fields));
    // The lambda refers to handle by reference, which works because handle lives in the
    // coroutine's frame across the wait. Code after this line may run in a later frame.
    co_await core::WaitUntil([&handle] { return handle.IsDone(); });

    const net::Response& reply = handle.Result();
    // An HTTP error status means the server did answer, so it does not count as a transport error.
    // A lost connection with eventType 0 puts the event back on the held list; with eventType 1,
    // or after a status such as 500, it is not held again.
    const bool transportError = reply.failure != net::Failure::None && reply.failure != net::Failure::HttpStatus;
    if (transportError && data.eventType == 0) {
        core::Logger::Info("jxanalytics country logerror:" + reply.error);
        Hold(std::move(data));
    }
    core::Logger::Error("analytic content:" + reply.body);
}

void UserAttribute::OnFocus(bool hasFocus) {
    if (!isInit) return;
    const save::DateTime now = services::LocalNow();
    // The first gain of focus passes whatever the time, because the flag is still false. If that
    // happens at 10:00:05, a return at 10:04:00 is 235 s later and leaves startTime alone, while
    // one at 10:05:05 reaches 300 s and restarts it. Losing focus updates usertime only.
    if (hasFocus && (std::chrono::duration<double>(now - startTime).count() >= 300.0 || !isSendLanuchEvent)) {
        isSendLanuchEvent = true;
        startTime = now;
    }
    usertime = now;
}
