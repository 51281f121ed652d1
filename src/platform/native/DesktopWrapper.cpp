// The desktop stand-in for the native wrapper.
#include "platform/native/DesktopWrapper.h"

#include <algorithm>
#include <nlohmann/json.hpp>
#include <system_error>

#include "platform/core/Device.h"
#include "platform/core/Json.h"
#include "platform/core/Log.h"

namespace native {

// Simulates the phone's adverts, named events and service requests. A show takes its outcome from
// the script or the settings; it is either answered at once with a failure report or becomes
// showing_, which Advance counts down in real seconds until it ends. Reports go out as engine
// messages with a JSON argument, so the game receives them in a later frame and not inside the
// show call. AdvertPause drives Advance and tells the engine when focus is lost and regained.
// Requests and events are also kept in memory in the order they came.
const char* OutcomeName(AdvertOutcome outcome) {
    switch (outcome) {
        case AdvertOutcome::Finish:
            return "finish";
        case AdvertOutcome::Fail:
            return "fail";
        case AdvertOutcome::Never:
            return "never";
        case AdvertOutcome::NoFill:
            return "nofill";
    }
    return "?";
}

// Matching is exact and case-sensitive, so "Fail" gives nothing. "succeed" is a second word for
// Finish, which OutcomeName writes back as "finish".
std::optional<AdvertOutcome> ParseOutcome(std::string_view text) {
    if (text == "finish" || text == "succeed") return AdvertOutcome::Finish;
    if (text == "fail") return AdvertOutcome::Fail;
    if (text == "never") return AdvertOutcome::Never;
    if (text == "nofill") return AdvertOutcome::NoFill;
    return std::nullopt;
}

namespace {
constexpr float kMaxAdvertSeconds = 600.0f;

float SaneSeconds(float s, float fallback) {
    // Written as a negated >= so that NaN, which fails the comparison, is refused as well; a plain
    // s < 0 would let it through. Both ends, 0 and 600, are accepted.
    if (!(s >= 0.0f) || s > kMaxAdvertSeconds) {
        core::ErrorChannel::Report(core::Str("native: an advert length of ", s, " s is out of range (0 to ",
                                             kMaxAdvertSeconds, "); using ", fallback, " s"));
        return fallback;
    }
    return s;
}
}  // namespace

AdvertSettings AdvertSettings::FromSettings(const core::Settings& settings) {
    AdvertSettings out;
    std::string outcomeText = settings.GetString("adSimulation.outcome", "finish");
    AdvertOutcome outcome = AdvertOutcome::Finish;
    // "nofill" parses but isn't accepted from this setting, because an empty advert is chosen per
    // kind by the two loaded switches below.
    if (auto parsed = ParseOutcome(outcomeText); parsed && *parsed != AdvertOutcome::NoFill) {
        outcome = *parsed;
    } else {
        core::ErrorChannel::Report(
            core::Str("native: adSimulation.outcome \"", outcomeText, "\" is not finish, fail or never; using finish"));
    }
    // A switch set to false overrides the outcome for its kind only: with outcome "fail" and
    // rewardLoaded false, rewarded videos are NoFill while interstitials still fail after playing.
    out.reward = settings.GetBool("adSimulation.rewardLoaded", true) ? outcome : AdvertOutcome::NoFill;
    out.interstitial = settings.GetBool("adSimulation.interLoaded", true) ? outcome : AdvertOutcome::NoFill;
    out.seconds = SaneSeconds(settings.GetFloat("adSimulation.durationSeconds", 2.0f), 2.0f);
    return out;
}

void NativeFlags::ApplyTo(AdvertSettings& settings, const std::filesystem::path& dataDir) const {
    if (ads) {
        // One word sets both kinds. A word that doesn't parse leaves the settings as they were.
        if (auto outcome = ParseOutcome(*ads)) settings.reward = settings.interstitial = *outcome;
    }
    if (adSeconds) settings.seconds = static_cast<float>(*adSeconds);
    if (fillAfter) settings.fillAfter = static_cast<float>(*fillAfter);
    if (eventLog) settings.eventLog = dataDir / "native-events.jsonl";
}

void RegisterFlags(core::FlagRegistry& registry, NativeFlags& flags) {
    core::FlagSpec ads;
    ads.name = "--ads";
    ads.kind = core::FlagKind::String;
    ads.valueName = "succeed|fail|never|nofill";
    ads.help = "what every simulated advert does";
    // Returns the error text, or nothing when the word is good. It uses the same ParseOutcome as
    // ApplyTo, so a word accepted here also takes effect there.
    ads.check = [](const core::FlagValue& v) -> std::optional<std::string> {
        const auto* text = std::get_if<std::string>(&v);
        if (text && ParseOutcome(*text)) return std::nullopt;
        return std::string("--ads takes succeed, fail, never or nofill");
    };
    // Captures flags by reference, so flags must still exist when the registry applies the values.
    ads.apply = [&flags](const core::FlagValue& v) { flags.ads = std::get<std::string>(v); };
    registry.Add(std::move(ads));
    registry.AddInt("--ad-seconds", "N", "how long a simulated advert shows, in real seconds", 0,
                    static_cast<std::int64_t>(kMaxAdvertSeconds), &flags.adSeconds);
    registry.AddInt("--ad-fill-after", "N",
                    "with --ads nofill: a rewarded video is loaded N real seconds after the first empty answer", 0,
                    static_cast<std::int64_t>(kMaxAdvertSeconds), &flags.fillAfter);
    registry.AddSwitch("--event-log", "also write the named events to native-events.jsonl in the data folder",
                       &flags.eventLog);
}

// ---------------------------------------------------------------- wrapper

DesktopWrapper::DesktopWrapper(AdvertSettings settings, core::Engine& engine)
    : engine_(engine), settings_(std::move(settings)) {
    // Settings may be built without FromSettings or changed by ApplyTo, so the length is checked
    // again here.
    settings_.seconds = SaneSeconds(settings_.seconds, 2.0f);
    if (!settings_.eventLog.empty()) {
        // With an error code create_directories doesn't throw; a folder that could not be made
        // shows up as a failed open just below. The file is opened for appending, so lines from
        // earlier runs stay.
        std::error_code ec;
        std::filesystem::create_directories(settings_.eventLog.parent_path(), ec);
        eventFile_.open(settings_.eventLog, std::ios::app);
        if (!eventFile_) {
            core::ErrorChannel::Report(core::Str("native: cannot write the event log ", settings_.eventLog.string(),
                                                 "; events stay in memory"));
            eventFileFailed_ = true;
        }
    }
}

DesktopWrapper::~DesktopWrapper() {
    // Unregisters only itself: if another wrapper has become current in the meantime, that one
    // stays.
    if (CurrentWrapper() == this) SetCurrentWrapper(nullptr);
}

void DesktopWrapper::Record(std::string what, std::string detail) {
    // Logged first, because the next line moves both strings away.
    core::Logger::Debug(core::Str("native: ", what, detail.empty() ? "" : " ", detail));
    requests_.push_back({std::move(what), std::move(detail)});
}

int DesktopWrapper::CountRequests(std::string_view what) const {
    return static_cast<int>(
        std::count_if(requests_.begin(), requests_.end(), [&](const Request& r) { return r.what == what; }));
}

void DesktopWrapper::initJxSDK(const std::string& configAddress) {
    initialised_ = true;
    configAddress_ = configAddress;
    Record("initJxSDK", configAddress);
}

// Tells what the next show would do without using it up, so loaded queries can be repeated freely.
// A waiting script entry wins over the settings and over the fill timer.
AdvertOutcome DesktopWrapper::Peek(AdvertKind kind) const {
    const auto& script = script_[static_cast<int>(kind)];
    if (!script.empty()) return script.front();
    return kind == AdvertKind::Reward ? RewardOutcomeNow() : settings_.interstitial;
}

AdvertOutcome DesktopWrapper::RewardOutcomeNow() const {
    // The timer counts only when rewards are NoFill, a delay is set and an empty answer has
    // started the clock. With fillAfter 10 and the first empty answer at 30 s, the outcome is
    // NoFill until 40 s and Finish from then on.
    if (settings_.reward != AdvertOutcome::NoFill || !settings_.fillAfter || !emptySince_) return settings_.reward;
    const double waited = engine_.realtimeSinceStartup() - *emptySince_;
    return waited >= *settings_.fillAfter ? AdvertOutcome::Finish : AdvertOutcome::NoFill;
}

AdvertOutcome DesktopWrapper::Take(AdvertKind kind) {
    AdvertOutcome o = Peek(kind);
    auto& script = script_[static_cast<int>(kind)];
    if (!script.empty()) script.pop_front();
    return o;
}

bool DesktopWrapper::isJxRewardLoaded() {
    const bool loaded = Peek(AdvertKind::Reward) != AdvertOutcome::NoFill;
    // Only the first empty answer starts the clock. Restarting it on each query would let a game
    // that keeps asking push the fill away forever.
    if (!loaded && !emptySince_) emptySince_ = engine_.realtimeSinceStartup();
    return loaded;
}
bool DesktopWrapper::isJxInterLoaded() {
    return Peek(AdvertKind::Interstitial) != AdvertOutcome::NoFill;
}

void DesktopWrapper::showJxRewardAd(const std::string& tag, const std::string& finishCallback,
                                    const std::string& failCallback, const std::string& requestToken) {
    Show(AdvertKind::Reward, tag, finishCallback, failCallback, requestToken);
}

void DesktopWrapper::showJxInterAd(const std::string& tag, const std::string& finishCallback,
                                   const std::string& failCallback) {
    Show(AdvertKind::Interstitial, tag, finishCallback, failCallback, {});
}

void DesktopWrapper::Show(AdvertKind kind, const std::string& tag, const std::string& finishCallback,
                          const std::string& failCallback, const std::string& token) {
    // The number is taken before any check, so a show refused as busy or unfilled also has its own
    // number in its report.
    const uint64_t request = nextRequest_++;
    Record(kind == AdvertKind::Reward ? "showJxRewardAd" : "showJxInterAd", tag);
    // Tested before Take, so a refused show uses up no script entry: after Script with a single
    // Fail, the next accepted show still fails.
    if (showing_) {
        // One advert at a time; the newcomer is answered at once so that every show gets its one report.
        Report(failCallback, request, kind, tag, token, "busy");
        return;
    }
    // A show without an earlier loaded query counts as an empty answer too. This has to run before
    // Take, which may remove the very script entry that makes Peek answer NoFill.
    if (kind == AdvertKind::Reward && Peek(kind) == AdvertOutcome::NoFill && !emptySince_)
        emptySince_ = engine_.realtimeSinceStartup();
    const AdvertOutcome outcome = Take(kind);
    if (outcome == AdvertOutcome::NoFill) {
        Report(failCallback, request, kind, tag, token, "nofill");
        return;
    }
    // The length is copied in, so SetAdvertSeconds affects later adverts and not the one showing.
    showing_ = Showing{kind, outcome, tag, finishCallback, failCallback, token, request, settings_.seconds};
}

void DesktopWrapper::SendRewardReport(bool finished, const std::string& requestToken) {
    // Goes straight to Report under a fresh number and leaves showing_ and the script alone, so it
    // works with or without an advert on screen.
    Report(finished ? "PlatformCallback_FinishRewardAd" : "PlatformCallback_FailedRewardAd", nextRequest_++,
           AdvertKind::Reward, "", requestToken, finished ? "finish" : "fail");
}

void DesktopWrapper::Advance(float realSeconds) {
    if (!showing_) return;
    // A negative step can't lengthen the advert. With 2 s left, steps of 1.5 and 0.5 bring it to
    // exactly 0, which ends it.
    if (realSeconds > 0) showing_->remaining -= realSeconds;
    if (showing_->remaining > 0) return;
    // Moved out and reset before reporting, so IsShowingAdvert is already false when the report is
    // sent, while done keeps the names and the token alive.
    Showing done = std::move(*showing_);
    showing_.reset();
    switch (done.outcome) {
        case AdvertOutcome::Finish:
            Report(done.finishCallback, done.request, done.kind, done.tag, done.token, "finish");
            break;
        case AdvertOutcome::Fail:
            Report(done.failCallback, done.request, done.kind, done.tag, done.token, "fail");
            break;
        // Never leaves only this record. NoFill doesn't reach this point, since Show answers it
        // before setting showing_.
        case AdvertOutcome::Never:
        case AdvertOutcome::NoFill:
            Record("advertClosedWithoutReport", done.tag);
            break;
    }
}

void DesktopWrapper::Report(const std::string& callback, uint64_t request, AdvertKind kind, const std::string& tag,
                            const std::string& token, const char* result) {
    // A request without a callback name sends no message, though its number is still spent.
    if (callback.empty()) return;
    nlohmann::json arg = {{"request", request},
                          {"kind", kind == AdvertKind::Reward ? "reward" : "interstitial"},
                          {"tag", tag},
                          {"result", result}};
    // The member is left out when there is no token, as for interstitials, instead of being sent
    // as an empty text.
    if (!token.empty()) arg["token"] = token;
    // Queued: the engine delivers it at the start of the next frame, as the phone's callbacks arrive.
    engine_.SendMessage(std::string(kCallbackObject), callback, core::Value(arg.dump()));
}

std::optional<AdvertKind> DesktopWrapper::ShowingKind() const {
    if (!showing_) return std::nullopt;
    return showing_->kind;
}

void DesktopWrapper::Script(AdvertKind kind, std::vector<AdvertOutcome> outcomes) {
    auto& script = script_[static_cast<int>(kind)];
    // Added behind entries still waiting from earlier calls, which are used first.
    for (AdvertOutcome o : outcomes) script.push_back(o);
}

// Changes the settings only: waiting script entries still come first, and an advert already
// showing keeps its outcome.
void DesktopWrapper::SetOutcome(AdvertKind kind, AdvertOutcome outcome) {
    (kind == AdvertKind::Reward ? settings_.reward : settings_.interstitial) = outcome;
}

void DesktopWrapper::SetAdvertSeconds(float seconds) {
    // A length out of range keeps the current one instead of going back to 2 s.
    settings_.seconds = SaneSeconds(seconds, settings_.seconds);
}

void DesktopWrapper::showJxFloatAd() {
    floatShown_ = true;
    Record("showJxFloatAd");
}

void DesktopWrapper::hideJxFloatAd() {
    floatShown_ = false;
    Record("hideJxFloatAd");
}

void DesktopWrapper::TAEventPropertie(const std::string& name, const std::string& jsonProperties) {
    // Parsed only to report bad properties; the event is stored and logged either way, with its
    // text as given.
    auto parsed = core::ParseJson(jsonProperties);
    if (!parsed.Ok() || !parsed.tree->is_object())
        core::ErrorChannel::Report(
            core::Str("native: named event \"", name, "\" carries properties that are not a JSON object"));
    NamedEvent e{name, jsonProperties, engine_.frameCount()};
    // Written before the next line moves the event into the list.
    WriteEventLine(e);
    events_.push_back(std::move(e));
}

void DesktopWrapper::WriteEventLine(const NamedEvent& e) {
    if (!eventFile_.is_open() || eventFileFailed_) return;
    nlohmann::ordered_json line = {{"frame", e.frame}, {"event", e.name}};
    auto parsed = core::ParseJson<nlohmann::ordered_json>(e.properties);  // keeps the members' order
    // Text that doesn't parse is written as a JSON string, so the line itself remains valid JSON.
    line["properties"] = parsed.Ok() ? std::move(*parsed.tree) : nlohmann::ordered_json(e.properties);
    eventFile_ << line.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace) << '\n';
    // Flushing after each line makes a write error show in the test right below, instead of at
    // some later event.
    eventFile_.flush();
    if (!eventFile_) {
        core::ErrorChannel::Report(
            core::Str("native: writing the event log ", settings_.eventLog.string(), " failed; events stay in memory"));
        // Stops further writes, so a failing disk is reported once and not for each event.
        eventFileFailed_ = true;
    }
}

void DesktopWrapper::GameQuit() {
    Record("GameQuit");
    // An orderly quit: the host leaves its loop and the quit hooks still run (and save).
    core::CurrentDevice().RequestQuit();
}

bool DesktopWrapper::isPrivacySettingsButtonEnabled() {
    return settings_.privacyButton;
}

void DesktopWrapper::PresentCMPForm() {
    Record("PresentCMPForm");
}

void DesktopWrapper::Vibrate() {
    Record("vibrate");
    core::CurrentDevice().Vibrate();
}

void DesktopWrapper::RequestReview() {
    Record("requestReview");
}

void DesktopWrapper::Share(const std::string& text) {
    Record("share", text);
}

void DesktopWrapper::HideSplash() {
    Record("HideSplash");
}

void DesktopWrapper::OpenUrl(const std::string& url) {
    // The device's answer is dropped; the request is on record whether or not the address opened.
    Record("openUrl", url);
    (void)core::CurrentDevice().OpenUrl(url);
}

// ---------------------------------------------------------------- pause

bool AdvertPause::HostStep(float realSeconds) {
    if (wrapper_.IsShowingAdvert()) {
        // Focus loss is delivered once per pause, on the first step that sees the advert and
        // before its time starts to run.
        if (!paused_) {
            paused_ = true;
            engine_.DeliverFocus(false);
        }
        wrapper_.Advance(realSeconds);
        // If the advert ended in this step, control falls through: focus returns and the same call
        // lets the game run. Advance has queued the report by then, so it is waiting for that
        // frame.
        if (wrapper_.IsShowingAdvert()) return false;
    }
    if (paused_) {
        paused_ = false;
        engine_.DeliverFocus(true);
    }
    return true;
}

}  // namespace native
