// The usage-step log: recording, chunking, the launch counter and the post.
#include "game/services/FlowAnalytics.h"

#include <random>

#include "game/data/PlatformRecord.h"
#include "game/data/SaveKeys.h"
#include "game/services/AdMgr.h"
#include "game/services/LocalNow.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/core/Time.h"
#include "platform/json/Json.h"
#include "platform/net/Address.h"
#include "platform/net/WebClient.h"
#include "platform/save/Storage.h"

namespace {

constexpr double kDaySeconds = 86'400.0;

// The event server's form endpoint, or nothing when posting is off.
std::optional<std::string> PostAddress() {
    std::string base = core::AppSettings().GetString("flowLog.eventServerUrl");
    if (base.empty()) return std::nullopt;
    if (!net::IsAllowedAddress(base)) {
        core::ErrorChannel::Report("FlowAnalytics: the event server address is not https; nothing is posted");
        return std::nullopt;
    }
    // A base with or without a closing slash gives the same address. back() relies on the empty
    // base having been turned away above.
    if (base.back() != '/') base += '/';
    return base + "event/user_behavior";
}

}  // namespace

// The first object stays Instance for as long as it lives, and a later one destroys itself.
void FlowAnalytics::OnCreate() {
    // One per run: a second would post the same log again at every focus loss.
    if (FlowAnalytics* kept = Instance.Get(); kept && kept != this) {
        core::Logger::Info("FlowAnalytics: the run's log object is kept; this one goes");
        core::Destroy(this);
        return;
    }
    Instance = this;
}

void FlowAnalytics::OnDestroy() {
    // The test keeps a surplus object, on its way out, from clearing the reference to the one that
    // was kept.
    if (Instance == this) Instance = nullptr;
}

// With no Instance the step is silently lost; it is not queued.
void FlowAnalytics::Record(const std::string& flow) {
    if (FlowAnalytics* f = Instance.Get()) f->GA_EVENT_GAME_FLOW(flow);
}

// The list and both chunk counters must be reset together, because archivedChunks_ minus
// droppedChunks_ equals the number of chunks in flowList. Stored preferences are left alone.
void FlowAnalytics::ResetLog() {
    flowList.reset();
    lastVaule.clear();
    launchTimes = 0;
    lastTimeSec = 0;
    archivedChunks_ = 0;
    droppedChunks_ = 0;
}

// Dropping the time of day and counting the date as UTC keeps neighbouring days exactly 86400
// apart, even when the clocks change.
std::int64_t FlowAnalytics::TodayValue() {
    core::LocalDateTime today = core::Time::Now();
    today.hour = today.minute = today.second = today.millisecond = 0;
    return core::SecondsAsIfUtc(today);
}

void FlowAnalytics::GA_EVENT_GAME_FLOW(const std::string& flow) {
    if (AdMgr::GA_Flow_Switch == 0) return;
    AddFlowData(flow);
}

// Runs once per process log, when AddFlowData creates flowList. The stored day is that of the last
// restart, not of the last launch: a difference of 86400 still counts up, 172800 restarts at 0. A
// missing or unreadable day also restarts it.
void FlowAnalytics::StartLaunchCounter() {
    save::PlayerPrefs& prefs = save::Shared().Prefs();
    const std::int64_t today = TodayValue();
    const std::optional<long long> stored = json::ParseLongText(prefs.GetString(savekeys::kLaunchTimesDay));
    // Subtracting as doubles avoids integer overflow when the stored number is extreme.
    if (!stored || static_cast<double>(today) - static_cast<double>(*stored) > kDaySeconds) {
        launchTimes = 0;
        prefs.SetString(savekeys::kLaunchTimesDay, std::to_string(today));
    } else {
        launchTimes = prefs.GetInt(savekeys::kFlowlaunchTimes, 0) + 1;
    }
    prefs.SetInt(savekeys::kFlowlaunchTimes, launchTimes);
}

// Each step becomes "<flow>|<seconds since the previous step>_": a first "ra" gives "ra|0_", and
// another 12 seconds later "ra|12_".
void FlowAnalytics::AddFlowData(const std::string& flow) {
    if (!flowList) {
        flowList.emplace();
        StartLaunchCounter();
    }

    const std::int64_t now = core::Time::UnixSeconds();
    const std::int64_t elapsed = lastTimeSec != 0 ? now - lastTimeSec : 0;
    lastTimeSec = now;

    std::string piece = flow + "|" + std::to_string(elapsed) + "_";
    // With the limit at 200, 194 + 5 characters still fit but 195 + 5 do not, and the piece then
    // opens a new chunk. The number Archive puts in front is not counted.
    if (lastVaule.size() + piece.size() < static_cast<std::size_t>(maxVauleLen)) {
        lastVaule += piece;
    } else {
        Archive();
        lastVaule = std::move(piece);
    }
}

// Needs flowList to exist, which AddFlowData ensures. Numbers start at 0 and are not reused after
// chunks are dropped, so lost chunks show as a gap.
void FlowAnalytics::Archive() {
    flowList->push_back(std::to_string(archivedChunks_) + "_" + lastVaule);
    ++archivedChunks_;
    // A log that is never delivered must not grow without end.
    while (flowList->size() > kMaxKeptChunks) {
        flowList->pop_front();
        ++droppedChunks_;
    }
}

// Joins the archived chunks with commas and adds the growing chunk last, without a number, as in
// "0_ra|0_,ra|12_". Nothing is removed here; LogEventProcess does that once the post has
// succeeded.
void FlowAnalytics::PostEventFlow() {
    if (!flowList || (flowList->empty() && lastVaule.empty())) return;
    const std::optional<std::string> address = PostAddress();
    if (!address) return;

    save::PlayerPrefs& prefs = save::Shared().Prefs();
    std::string deviceId = prefs.GetString(savekeys::kStepLogUserId);
    if (deviceId.empty()) {
        std::random_device seed;
        std::mt19937 draw(seed());
        // A nine-digit random id, drawn once and stored so that later posts carry the same one.
        deviceId = std::to_string(std::uniform_int_distribution<int>(100'000'000, 999'999'999)(draw));
        prefs.SetString(savekeys::kStepLogUserId, deviceId);
    }
    const std::int64_t today = TodayValue();
    std::optional<long long> loginDay = json::ParseLongText(prefs.GetString(savekeys::kLoginDayTime));
    if (!loginDay) {
        loginDay = today;
        prefs.SetString(savekeys::kLoginDayTime, std::to_string(today));
    }
    // The first post stores today as the login day and so sends 0; two days later 172800 / 86400
    // gives 2.
    const int dayCount = static_cast<std::int32_t>(today - *loginDay) / 86'400;

    std::string parameters;
    for (const std::string& chunk : *flowList) parameters += chunk + ",";
    parameters += lastVaule;
    // archivedChunks_ is captured together with the text, because more chunks can be archived
    // while the request is under way.
    StartRoutine(LogEventProcess(deviceId, dayCount, launchTimes, std::move(parameters), archivedChunks_));
}

// The texts are taken by value since the routine outlives PostEventFlow's locals. The open count
// sent is the static launchTimes, not the parameter.
core::Routine FlowAnalytics::LogEventProcess(std::string deviceid, int daycount, int /*opencount*/, std::string data,
                                             std::int64_t sentUpTo) {
    const std::optional<std::string> address = PostAddress();
    if (!address) co_return;
    const PlatformRecord ios = ReadPlatformRecord(core::AppSettings(), "Config_IOS");
    net::FormFields fields = {
        {"device_id", std::move(deviceid)},          {"day_count", std::to_string(daycount)}, {"app_id", ios.APP_ID},
        {"open_count", std::to_string(launchTimes)}, {"parameters", std::move(data)},
    };
    net::RequestHandle handle = net::Shared().PostForm(*address, std::move(fields));
    co_await core::WaitUntil([&handle] { return handle.IsDone(); });

    // Chunks the server has taken are not sent again; the growing chunk is.
    if (handle.Result().Succeeded() && flowList) {
        // droppedChunks_ is also the number of the front chunk. With sentUpTo 3 and nothing
        // dropped, chunks 0 to 2 go and a chunk 3 archived meanwhile stays. Chunks that Archive
        // discarded during the request are already counted, so none is removed in their place.
        // After a failed post everything stays for the next one.
        while (droppedChunks_ < sentUpTo && !flowList->empty()) {
            flowList->pop_front();
            ++droppedChunks_;
        }
    }
}

// Gaining focus starts the clock; losing it posts the log only after at least 5 seconds in front,
// so brief switches send nothing. While the switch is 0, startTime is not updated either.
void FlowAnalytics::OnFocus(bool hasFocus) {
    if (AdMgr::GA_Flow_Switch == 0) return;
    const save::DateTime now = services::LocalNow();
    if (hasFocus) {
        startTime = now;
        core::Logger::Debug("切到前台");
        return;
    }
    const double foreground = std::chrono::duration<double>(now - startTime).count();
    if (foreground >= 5.0) {
        core::Logger::Error("OnApplicationPause:1111");
        PostEventFlow();
    }
    core::Logger::Debug("切到后台");
}
