// The desktop stand-in for the phone's native wrapper: simulated adverts that
// pause the game while they show and then call back by name, named events to
// a sink, and a record of every other request.
//
// Hosting: after each frame the host asks IsShowingAdvert(); while it is true
// it runs no game frames and calls HostStep (or Advance) with the real time
// that passed, drawing the advert over the last frame. AdvertPause does the
// focus part: focus lost when an advert starts, focus gained when it ends; the
// callback then arrives in the next frame's message phase.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/CommandLine.h"
#include "platform/core/Engine.h"
#include "platform/core/Settings.h"
#include "platform/native/NativeWrapper.h"

namespace native {

enum class AdvertKind { Reward, Interstitial };

// What a simulated advert does when asked to show.
enum class AdvertOutcome {
    Finish,  ///< plays its time, then the finish callback
    Fail,    ///< plays its time, then the failure callback
    Never,   ///< plays its time, then closes without any callback
    NoFill,  ///< not loaded: the loaded query answers false; a show fails at once
};

[[nodiscard]] const char* OutcomeName(AdvertOutcome outcome);
// "finish"/"succeed", "fail", "never", "nofill"; nothing for anything else.
[[nodiscard]] std::optional<AdvertOutcome> ParseOutcome(std::string_view text);

struct AdvertSettings {
    AdvertOutcome reward = AdvertOutcome::Finish;
    AdvertOutcome interstitial = AdvertOutcome::Finish;
    float seconds = 2.0f;  ///< real seconds an advert shows
    // With no fill: real seconds from the first empty answer until a rewarded
    // video is loaded (it then finishes); none: it stays empty.
    std::optional<float> fillAfter;
    bool privacyButton = false;
    std::filesystem::path eventLog;  ///< JSON lines of the named events; empty: none

    // From the settings "adSimulation.rewardLoaded", ".interLoaded", ".outcome" and ".durationSeconds".
    [[nodiscard]] static AdvertSettings FromSettings(const core::Settings& settings);
};

// What the command line can change; registered with core's flag registry.
struct NativeFlags {
    std::optional<std::string> ads;         ///< --ads succeed|fail|never|nofill
    std::optional<std::int64_t> adSeconds;  ///< --ad-seconds N
    std::optional<std::int64_t> fillAfter;  ///< --ad-fill-after N
    bool eventLog = false;                  ///< --event-log: named events to the data folder
    // Applies what was given over `settings`; the event log goes to `dataDir`.
    void ApplyTo(AdvertSettings& settings, const std::filesystem::path& dataDir) const;
};
void RegisterFlags(core::FlagRegistry& registry, NativeFlags& flags);

// One named event as the wrapper received it.
struct NamedEvent {
    std::string name;
    std::string properties;  ///< the JSON object text as given
    int64_t frame = 0;
};

// Every request that has no effect on a desktop, in order.
struct Request {
    std::string what;    ///< "initJxSDK", "showJxFloatAd", "vibrate", "openUrl", ...
    std::string detail;  ///< the argument, when there is one
};

class DesktopWrapper final : public NativeWrapper {
public:
    explicit DesktopWrapper(AdvertSettings settings, core::Engine& engine = core::Engine::Current());
    ~DesktopWrapper() override;

    // ---- the wrapper ----
    void initJxSDK(const std::string& configAddress) override;
    [[nodiscard]] bool isJxRewardLoaded() override;
    void showJxRewardAd(const std::string& tag, const std::string& finishCallback, const std::string& failCallback,
                        const std::string& requestToken) override;
    [[nodiscard]] bool isJxInterLoaded() override;
    void showJxInterAd(const std::string& tag, const std::string& finishCallback,
                       const std::string& failCallback) override;
    void showJxFloatAd() override;
    void hideJxFloatAd() override;
    void TAEventPropertie(const std::string& name, const std::string& jsonProperties) override;
    void GameQuit() override;
    [[nodiscard]] bool isPrivacySettingsButtonEnabled() override;
    void PresentCMPForm() override;

    // ---- the phone services the game reaches outside the wrapper ----
    void Vibrate();
    void RequestReview();
    void Share(const std::string& text) override;
    void HideSplash() override;
    void OpenUrl(const std::string& url);

    // ---- scripting ----
    // The next shows of that kind take these outcomes, first first; then the settings apply.
    void Script(AdvertKind kind, std::vector<AdvertOutcome> outcomes);
    // Sends a rewarded-video report by hand, as a late or repeated one from the phone would come.
    void SendRewardReport(bool finished, const std::string& requestToken);
    void SetOutcome(AdvertKind kind, AdvertOutcome outcome);
    void SetAdvertSeconds(float seconds);

    // ---- what the host and the overlay read ----
    [[nodiscard]] bool IsShowingAdvert() const { return showing_.has_value(); }
    [[nodiscard]] float RemainingSeconds() const { return showing_ ? showing_->remaining : 0.0f; }
    [[nodiscard]] std::optional<AdvertKind> ShowingKind() const;
    [[nodiscard]] std::string ShowingTag() const { return showing_ ? showing_->tag : std::string(); }
    // Lets real time pass for a showing advert; reports through the callback when it ends.
    void Advance(float realSeconds);

    // The number carried by the last request's callback text (0 before any).
    [[nodiscard]] uint64_t LastRequestId() const { return nextRequest_ - 1; }
    [[nodiscard]] bool FloatAdShown() const { return floatShown_; }
    [[nodiscard]] bool Initialised() const { return initialised_; }
    [[nodiscard]] const std::string& ConfigAddress() const { return configAddress_; }
    [[nodiscard]] const std::vector<NamedEvent>& Events() const { return events_; }
    [[nodiscard]] const std::vector<Request>& Requests() const { return requests_; }
    [[nodiscard]] int CountRequests(std::string_view what) const;

private:
    struct Showing {
        AdvertKind kind;
        AdvertOutcome outcome;
        std::string tag, finishCallback, failCallback, token;
        uint64_t request;
        float remaining;
    };

    [[nodiscard]] AdvertOutcome Peek(AdvertKind kind) const;
    AdvertOutcome Take(AdvertKind kind);
    void Show(AdvertKind kind, const std::string& tag, const std::string& finishCallback,
              const std::string& failCallback, const std::string& token);
    void Report(const std::string& callback, uint64_t request, AdvertKind kind, const std::string& tag,
                const std::string& token, const char* result);
    // The outcome a rewarded video would have now, with the fill that may have arrived.
    [[nodiscard]] AdvertOutcome RewardOutcomeNow() const;
    void Record(std::string what, std::string detail = {});
    void WriteEventLine(const NamedEvent& e);

    core::Engine& engine_;
    AdvertSettings settings_;
    std::deque<AdvertOutcome> script_[2];
    std::optional<Showing> showing_;
    uint64_t nextRequest_ = 1;
    std::optional<double> emptySince_;  ///< real time of the first empty reward answer
    bool initialised_ = false;
    bool floatShown_ = false;
    std::string configAddress_;
    std::vector<NamedEvent> events_;
    std::vector<Request> requests_;
    std::ofstream eventFile_;
    bool eventFileFailed_ = false;
};

// The phone's pause around an advert, for the host's loop.
class AdvertPause {
public:
    explicit AdvertPause(DesktopWrapper& wrapper, core::Engine& engine = core::Engine::Current())
        : wrapper_(wrapper), engine_(engine) {}

    // Call once per host step with the real time since the last step. True when
    // the game may run a frame now; false while an advert holds the game.
    bool HostStep(float realSeconds);
    [[nodiscard]] bool Paused() const { return paused_; }

private:
    DesktopWrapper& wrapper_;
    core::Engine& engine_;
    bool paused_ = false;
};

}  // namespace native
