// libcurl's multi interface on one worker thread; results queue up for the
// main loop.
#include "platform/net/WebClient.h"

#include <curl/curl.h>

#include <exception>

#include "platform/core/CommandLine.h"
#include "platform/core/Log.h"
#include "platform/net/Address.h"

namespace net {

// Sends web requests through one worker thread and hands the results back on the main thread. Send
// puts a Job in incoming_; the worker runs it on a libcurl multi handle and moves it to
// completed_, from which DeliverCompleted copies the outcome into this state and runs the
// callback. The state is shared by the caller's handle, the Job and inFlight_, so it outlives
// whichever goes first. Both queues and the multi pointer are guarded by mutex_, while
// cancellation crosses threads through the atomic flag. Shutdown must join the worker before it
// empties the queues.
struct RequestState {
    std::atomic<bool> cancelled{false};  ///< set on the main thread, read by the worker
    bool done = false;                   ///< main thread only
    Response response;                   ///< main thread only, once done
};

namespace {

// Where the worker's write callback puts a reply.
struct Sink {
    // Points into the Job's own response, so the Job must outlive the transfer.
    std::string* body;
    std::size_t cap;
    // Tells a write error caused by the size limit from other write errors.
    bool overCap = false;
};

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user);

}  // namespace

// One request on its way through the client. A single owner holds it at a time: incoming_, the
// worker's active map, completed_, or the batch being delivered. It stays at one heap address
// throughout, which the pointers given to libcurl rely on.
struct WebClient::Job {
    std::uint64_t id = 0;
    Request request;
    Callback callback;
    std::shared_ptr<RequestState> state;
    Response response;
    bool localHttp = false;  ///< plain http to this machine, which only tests allow
    // Worker side.
    CURL* easy = nullptr;
    // Kept here because libcurl does not copy CURLOPT_POSTFIELDS data; it has to last until the
    // transfer ends.
    std::string postBody;
    Sink sink{nullptr, 0};
    char errorText[CURL_ERROR_SIZE] = {};
};

namespace {

// Global setup has to come before other libcurl use and should happen once, however many clients
// are made.
void GlobalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

}  // namespace

bool RequestHandle::IsDone() const {
    return state_ && state_->done;
}

// An empty or unfinished handle gives a shared default Response, so the reference is valid in
// every case.
const Response& RequestHandle::Result() const {
    static const Response kNone;
    return state_ && state_->done ? state_->response : kNone;
}

void RequestHandle::Cancel() {
    // A result already delivered is left as it is; cancelling late changes nothing.
    if (!state_ || state_->done) return;
    // The worker reads only this flag. It drops the transfer on a later pass, and DeliverCompleted
    // skips the job if it had already finished.
    state_->cancelled = true;
    state_->done = true;
    state_->response = Response{0, {}, "cancelled", Failure::Cancelled};
}

WebClient::WebClient() {
    GlobalInit();
}

WebClient::~WebClient() {
    Shutdown();
}

RequestHandle WebClient::Get(std::string url, Callback onDone) {
    Request r;
    r.url = std::move(url);
    return Send(std::move(r), std::move(onDone));
}

RequestHandle WebClient::PostForm(std::string url, FormFields fields, Callback onDone) {
    Request r;
    r.url = std::move(url);
    r.method = Method::Post;
    r.form = std::move(fields);
    return Send(std::move(r), std::move(onDone));
}

// Queues a ready-made failure as if the worker had produced it, so the callback still waits for
// DeliverCompleted. The worker is neither needed nor started.
RequestHandle WebClient::Refuse(Request request, Callback onDone, Failure failure, std::string error) {
    auto job = std::make_unique<Job>();
    job->id = nextId_++;
    job->request = std::move(request);
    job->callback = std::move(onDone);
    job->state = std::make_shared<RequestState>();
    job->response = Response{0, {}, std::move(error), failure};
    RequestHandle handle(job->state);
    inFlight_.emplace(job->id, job->state);
    Finish(std::move(job));
    return handle;
}

RequestHandle WebClient::Send(Request request, Callback onDone) {
    // After shutdown nothing will deliver again, so the handle is returned already done and the
    // callback is dropped.
    if (shutDown_) {
        auto state = std::make_shared<RequestState>();
        state->cancelled = true;
        state->done = true;
        state->response = Response{0, {}, "web client shut down", Failure::Cancelled};
        return RequestHandle(state);
    }
    // Tested before the address, so a malformed address sent while offline reports Offline.
    if (offline_) return Refuse(std::move(request), std::move(onDone), Failure::Offline, "offline");
    bool localHttp = false;
    if (auto problem = AddressProblem(request.url, &localHttp))
        return Refuse(std::move(request), std::move(onDone), Failure::MalformedUrl, *problem);

    auto job = std::make_unique<Job>();
    job->id = nextId_++;
    job->request = std::move(request);
    job->callback = std::move(onDone);
    job->state = std::make_shared<RequestState>();
    job->localHttp = localHttp;
    RequestHandle handle(job->state);
    // Recorded before the job is queued: from then on the worker may own it, and Shutdown finds
    // unfinished requests through this map.
    inFlight_.emplace(job->id, job->state);
    StartWorker();
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(std::move(job));
        // Null until the worker has made its multi handle. No wakeup is needed then, as its first
        // pass reads incoming_ anyway.
        if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    }
    return handle;
}

void WebClient::StartWorker() {
    // The thread starts with the first accepted request and is reused; a client that sends nothing
    // has none.
    if (worker_.joinable()) return;
    worker_ = std::thread([this] { Worker(); });
}

void WebClient::Finish(std::unique_ptr<Job> job) {
    std::lock_guard lock(mutex_);
    completed_.push_back(std::move(job));
}

std::size_t WebClient::ReadyToDeliver() const {
    std::lock_guard lock(mutex_);
    return completed_.size();
}

// The worker's loop: take new jobs, drop cancelled ones, advance the transfers, hand over finished
// ones, then wait. The easy and multi handles are used on this thread, except for the wakeup call,
// which libcurl allows from others.
void WebClient::Worker() {
    CURLM* multi = curl_multi_init();
    {
        std::lock_guard lock(mutex_);
        multi_ = multi;
    }
    std::unordered_map<CURL*, std::unique_ptr<Job>> active;

    // An easy handle must leave the multi handle before it is cleaned up.
    auto release = [&](CURL* easy) {
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
    };

    for (;;) {
        std::vector<std::unique_ptr<Job>> fresh;
        {
            std::lock_guard lock(mutex_);
            if (stopping_) break;
            // Swapped out under the lock so that the slower setup below does not hold up Send.
            fresh.swap(incoming_);
        }
        for (auto& job : fresh) {
            if (job->state->cancelled) {
                Finish(std::move(job));  // lets the main thread forget it
                continue;
            }
            CURL* easy = curl_easy_init();
            if (!easy) {
                job->response = Response{0, {}, "out of memory", Failure::Transport};
                Finish(std::move(job));
                continue;
            }
            const Request& r = job->request;
            job->easy = easy;
            job->sink = Sink{&job->response.body, r.maxReplyBytes};
            curl_easy_setopt(easy, CURLOPT_URL, r.url.c_str());
            // Keeps libcurl from using signals for timeouts, which does not suit a program with
            // several threads.
            curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
            // A redirect must not carry the request, form and all, to plain http.
            curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, job->localHttp ? "http" : "https");
            // Stays https even when the first address is local http, so a test server can redirect
            // to https only.
            curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "https");
            curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
            curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
            curl_easy_setopt(easy, CURLOPT_SSL_VERIFYPEER, 1L);
            curl_easy_setopt(easy, CURLOPT_SSL_VERIFYHOST, 2L);
            curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, static_cast<long>(r.connectTimeout.count()));
            curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, static_cast<long>(r.totalTimeout.count()));
            // Stops early when the server announces a size over the limit. Replies of unannounced
            // length are caught by Collect.
            curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(r.maxReplyBytes));
            curl_easy_setopt(easy, CURLOPT_ACCEPT_ENCODING, "");
            curl_easy_setopt(easy, CURLOPT_USERAGENT, "tank-arena");
            curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, job->errorText);
            curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, Collect);
            curl_easy_setopt(easy, CURLOPT_WRITEDATA, &job->sink);
            if (r.method == Method::Post) {
                job->postBody = EncodeForm(r.form);
                curl_easy_setopt(easy, CURLOPT_POST, 1L);
                curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(job->postBody.size()));
                curl_easy_setopt(easy, CURLOPT_POSTFIELDS, job->postBody.c_str());
            }
            curl_multi_add_handle(multi, easy);
            // Moving the unique_ptr leaves the Job where it is, so the addresses set above stay
            // valid.
            active.emplace(easy, std::move(job));
        }

        // Cancelled requests are dropped without a result.
        for (auto it = active.begin(); it != active.end();) {
            if (it->second->state->cancelled) {
                // Before Finish: the easy handle still points into the Job, which the main thread
                // may destroy once it is queued.
                release(it->first);
                Finish(std::move(it->second));
                it = active.erase(it);
            } else {
                ++it;
            }
        }

        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // Copied out first, because the message is no longer valid once its handle is removed
            // from the multi handle.
            CURL* easy = msg->easy_handle;
            CURLcode code = msg->data.result;
            auto it = active.find(easy);
            if (it == active.end()) continue;
            std::unique_ptr<Job> job = std::move(it->second);
            active.erase(it);
            Response& resp = job->response;
            curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &resp.status);
            // The error buffer usually says more than the general text for the code, but libcurl
            // may leave it empty.
            std::string detail = job->errorText[0] ? job->errorText : curl_easy_strerror(code);
            if (code == CURLE_OK) {
                // To libcurl an HTTP error is a completed transfer. A 404 therefore arrives here,
                // gets the error "HTTP 404" and keeps its body.
                if (resp.status >= 400) {
                    resp.failure = Failure::HttpStatus;
                    resp.error = core::Str("HTTP ", resp.status);
                }
            } else {
                switch (code) {
                    case CURLE_COULDNT_CONNECT:
                    case CURLE_COULDNT_RESOLVE_HOST:
                    case CURLE_COULDNT_RESOLVE_PROXY:
                        resp.failure = Failure::Connect;
                        break;
                    case CURLE_OPERATION_TIMEDOUT:
                        resp.failure = Failure::Timeout;
                        break;
                    case CURLE_URL_MALFORMAT:
                        resp.failure = Failure::MalformedUrl;
                        break;
                    case CURLE_FILESIZE_EXCEEDED:
                        resp.failure = Failure::TooLarge;
                        break;
                    case CURLE_UNSUPPORTED_PROTOCOL:
                        resp.failure = Failure::Transport;
                        // A 3xx status with this code means that the redirect's target was barred
                        // by the protocol list, so the message says so.
                        if (resp.status >= 300 && resp.status < 400)
                            detail = "refused to follow a redirect to an address that is not https";
                        break;
                    case CURLE_WRITE_ERROR:
                        // Collect stops an oversized reply by way of a write error; overCap gives
                        // it the same failure as an announced oversize.
                        resp.failure = job->sink.overCap ? Failure::TooLarge : Failure::Transport;
                        break;
                    default:
                        resp.failure = Failure::Transport;
                        break;
                }
                if (resp.failure == Failure::TooLarge) {
                    detail = core::Str("reply larger than ", job->request.maxReplyBytes, " bytes");
                    // The part already received is discarded, so a cut-off reply cannot be taken
                    // for a whole one.
                    resp.body.clear();
                }
                resp.error = detail.empty() ? "request failed" : detail;
            }
            release(easy);
            Finish(std::move(job));
        }
        // Waits for network activity, a wakeup or 50 ms. Cancel sends no wakeup, so this limit
        // bounds how long a cancelled transfer waits to be noticed.
        curl_multi_poll(multi, nullptr, 0, 50, nullptr);
    }

    // Transfers cut off by shutdown. Their handles go before the Jobs they point into; Shutdown
    // marks their states as cancelled.
    for (auto& [easy, job] : active) {
        curl_multi_remove_handle(multi, easy);
        curl_easy_cleanup(easy);
    }
    active.clear();
    {
        std::lock_guard lock(mutex_);
        // Cleared under the lock before the cleanup, so no other thread can wake a multi handle
        // that is gone.
        multi_ = nullptr;
    }
    curl_multi_cleanup(multi);
}

namespace {

std::size_t Collect(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<Sink*>(user);
    std::size_t bytes = size * count;
    // A reply of exactly the limit passes: with a cap of 10 and 8 bytes held, 2 more are kept, but
    // 3 would make 11 and end the transfer.
    if (sink->body->size() + bytes > sink->cap) {
        sink->overCap = true;
        return 0;  // anything but `bytes` makes curl stop with a write error
    }
    sink->body->append(data, bytes);
    return bytes;
}

}  // namespace

int WebClient::DeliverCompleted() {
    if (delivering_) return 0;  // a callback calling back in: the outer call delivers the rest
    std::vector<std::unique_ptr<Job>> ready;
    {
        std::lock_guard lock(mutex_);
        // Callbacks run without the lock, so they may call Send. Whatever completes meanwhile
        // waits for the next call.
        ready.swap(completed_);
    }
    delivering_ = true;
    int ran = 0;
    for (auto& job : ready) {
        // Done for cancelled jobs as well, which is why the worker queues those too.
        inFlight_.erase(job->id);
        RequestState& state = *job->state;
        // Checked for each job in turn, since an earlier callback in this batch may have cancelled
        // this one or shut the client down.
        if (state.cancelled || state.done) continue;
        state.response = std::move(job->response);
        state.done = true;
        const Response& resp = state.response;
        // Only these outcomes touch the hold. An HTTP error proves that a server answered and
        // clears it; a timeout or oversized reply leaves it as it was.
        if (resp.failure == Failure::Connect)
            lastConnectFailure_ = Now();
        else if (resp.failure == Failure::None || resp.failure == Failure::HttpStatus)
            lastConnectFailure_.reset();
        // Counted before the callback check, so a result that only a handle is waiting for counts
        // too.
        ++ran;
        if (!job->callback) continue;
        try {
            job->callback(resp);
        } catch (const std::exception& e) {
            core::ErrorChannel::Report(core::Str("net: callback for ", job->request.url, " threw: ", e.what()));
        } catch (...) {
            core::ErrorChannel::Report(core::Str("net: callback for ", job->request.url, " threw"));
        }
    }
    delivering_ = false;
    return ran;
}

void WebClient::Shutdown() {
    // The destructor calls this again after an explicit shutdown; the second call does nothing.
    if (shutDown_) return;
    shutDown_ = true;
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
        if (multi_) curl_multi_wakeup(static_cast<CURLM*>(multi_));
    }
    // The worker can still add to completed_ until it exits, so the queues are cleared after the
    // join.
    if (worker_.joinable()) worker_.join();
    {
        std::lock_guard lock(mutex_);
        incoming_.clear();
        // Destroys the remaining Jobs with their callbacks unrun. Their states live on in
        // inFlight_ and in the callers' handles.
        completed_.clear();
    }
    for (auto& [id, state] : inFlight_) {
        // Already cancelled by the caller, whose "cancelled" result is kept.
        if (state->done) continue;
        state->cancelled = true;
        state->done = true;
        state->response = Response{0, {}, "web client shut down", Failure::Cancelled};
    }
    inFlight_.clear();
}

bool WebClient::IsReachable() const {
    if (offline_) return false;
    // With the default hold of 5 s, a connect failure at 10 s gives false at 14.9 s and true from
    // 15 s on.
    return !lastConnectFailure_ || Now() - *lastConnectFailure_ >= failureHold_;
}

namespace {

std::unique_ptr<WebClient>& SharedSlot() {
    static std::unique_ptr<WebClient> client;
    return client;
}

}  // namespace

WebClient& Shared() {
    auto& slot = SharedSlot();
    if (!slot) slot = std::make_unique<WebClient>();
    return *slot;
}

int DeliverCompleted() {
    auto& slot = SharedSlot();
    // Does not create a client, so a run that never uses the network does not make one by polling
    // each frame.
    return slot ? slot->DeliverCompleted() : 0;
}

void ShutdownShared() {
    // Destroying the client shuts it down and joins its worker. A later call to Shared would make
    // a new one.
    SharedSlot().reset();
}

void RegisterFlags(core::FlagRegistry& registry) {
    core::FlagSpec spec;
    spec.name = "--offline";
    spec.kind = core::FlagKind::None;
    spec.help = "play without the network: no web request is sent";
    // Creates the shared client when the flag is applied, but no thread: that waits for an
    // accepted request, and offline ones are refused.
    spec.apply = [](const core::FlagValue&) { Shared().SetOffline(true); };
    registry.Add(std::move(spec));
}

}  // namespace net
