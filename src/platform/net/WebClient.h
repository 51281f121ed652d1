// Web requests on a worker thread, with results handed back on the main loop.
#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <unordered_map>
#include <vector>

#include "platform/net/WebRequest.h"

namespace core {
class FlagRegistry;
}

namespace net {

struct RequestState;

// The caller's view of one request. It reads as done only once the result
// has been delivered by DeliverCompleted (or the request was cancelled), so a
// routine polling it sees the result in the messages phase of a later frame.
class RequestHandle {
public:
    RequestHandle() = default;

    [[nodiscard]] bool Valid() const { return state_ != nullptr; }
    [[nodiscard]] bool IsDone() const;
    [[nodiscard]] const Response& Result() const;  ///< meaningful once done
    // Main thread. The callback will not run; the handle reads done with
    // Failure::Cancelled at once.
    void Cancel();

private:
    friend class WebClient;
    explicit RequestHandle(std::shared_ptr<RequestState> state) : state_(std::move(state)) {}
    std::shared_ptr<RequestState> state_;
};

// Reachability: reachable unless set offline (--offline), or a request failed
// to connect within the last ConnectionFailureHold (default 5 s). The hold
// runs out on its own, so a caller that waits for the network and retries
// gets to try again; any reply from a server clears it at once.
class WebClient {
public:
    using Callback = std::function<void(const Response&)>;
    using Clock = std::function<std::chrono::steady_clock::time_point()>;

    WebClient();
    // Cancels what is in flight and joins the worker; no callback runs.
    ~WebClient();
    WebClient(const WebClient&) = delete;
    WebClient& operator=(const WebClient&) = delete;

    // Main thread. Starts the request; the callback (may be empty) runs inside
    // a later DeliverCompleted, never inside Send, even for requests refused
    // before sending (bad address, offline).
    RequestHandle Send(Request request, Callback onDone = {});
    RequestHandle Get(std::string url, Callback onDone = {});
    RequestHandle PostForm(std::string url, FormFields fields, Callback onDone = {});

    // Runs the callbacks of every request finished since the last call, on the
    // calling thread, in finishing order. A callback that throws is reported
    // on the error channel and ends only itself. Returns how many ran.
    int DeliverCompleted();
    // Results finished on the worker and waiting for DeliverCompleted.
    [[nodiscard]] std::size_t ReadyToDeliver() const;
    // Requests sent and not yet delivered or cancelled.
    [[nodiscard]] std::size_t InFlight() const { return inFlight_.size(); }

    // Stops the worker and cancels everything not yet delivered. Later sends
    // fail as Cancelled. Also done by the destructor.
    void Shutdown();

    [[nodiscard]] bool IsReachable() const;
    void SetOffline(bool offline) { offline_ = offline; }
    [[nodiscard]] bool Offline() const { return offline_; }
    void SetConnectionFailureHold(std::chrono::milliseconds hold) { failureHold_ = hold; }
    void SetClock(Clock clock) { clock_ = std::move(clock); }  // tests

private:
    struct Job;
    void Worker();
    void StartWorker();
    void Finish(std::unique_ptr<Job> job);  // main or worker thread: queue for delivery
    RequestHandle Refuse(Request request, Callback onDone, Failure failure, std::string error);
    std::chrono::steady_clock::time_point Now() const { return clock_ ? clock_() : std::chrono::steady_clock::now(); }

    // Shared with the worker, under mutex_.
    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Job>> incoming_;
    std::vector<std::unique_ptr<Job>> completed_;
    bool stopping_ = false;
    void* multi_ = nullptr;  ///< CURLM*, owned by the worker; wakeups from any thread
    std::thread worker_;

    // Main thread only.
    std::unordered_map<std::uint64_t, std::shared_ptr<RequestState>> inFlight_;
    std::uint64_t nextId_ = 1;
    bool shutDown_ = false;
    bool delivering_ = false;
    bool offline_ = false;
    std::optional<std::chrono::steady_clock::time_point> lastConnectFailure_;
    std::chrono::milliseconds failureHold_{5'000};
    Clock clock_;
};

// The run's client, made on first use. The engine calls DeliverCompleted once
// per frame in its messages phase, and ShutdownShared at quit.
[[nodiscard]] WebClient& Shared();
int DeliverCompleted();
void ShutdownShared();

// Adds --offline: the shared client sends nothing and reports unreachable.
void RegisterFlags(core::FlagRegistry& registry);

}  // namespace net
