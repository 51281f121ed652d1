// A live engine with its own save store, settings, a manual wall clock, web
// replies delivered in the messages phase, and a reply server on 127.0.0.1.
#pragma once

#include <httplib.h>

#include <chrono>
#include <condition_variable>
#include <fstream>
#include <functional>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/core/AssetPaths.h"
#include "platform/core/Clock.h"
#include "platform/core/Log.h"
#include "platform/core/Settings.h"
#include "platform/net/Address.h"
#include "platform/net/WebClient.h"
#include "platform/save/Storage.h"
#include "support/EngineFixture.h"

namespace services_test {

// Serves one scripted reply on every path; records what was asked.
class ReplyServer {
public:
    // A copy of one request, made on the server's thread, so a test can read it after httplib has
    // dropped the request itself.
    struct Hit {
        std::string method, path, body, contentType;
        std::vector<std::pair<std::string, std::string>> params;  ///< query or form, in order
    };

    ReplyServer() {
        // The handler runs on httplib's own threads while the test runs on another, so everything
        // it shares with the test is touched under mutex_. It copies the script out first, which
        // fixes this request's reply even if Reply is called during the delay.
        auto handler = [this](const httplib::Request& req, httplib::Response& res) {
            int status;
            std::string body;
            int delayMs;
            {
                std::lock_guard lock(mutex_);
                Hit hit{req.method, req.path, req.body, req.get_header_value("Content-Type"), {}};
                for (const auto& [k, v] : req.params) hit.params.emplace_back(k, v);
                hits_.push_back(std::move(hit));
                status = status_;
                body = body_;
                delayMs = delayMs_;
            }
            // wait_for gives the mutex up while it sleeps, so Reply and Hits stay usable during a
            // delay. It ends early once stopping_ is set, and a long scripted delay does not hold
            // up the end of a test.
            if (delayMs > 0) {
                std::unique_lock lock(mutex_);
                released_.wait_for(lock, std::chrono::milliseconds(delayMs), [this] { return stopping_; });
            }
            res.status = status;
            res.set_content(body, "application/json");
        };
        server_.Get(".*", handler);
        server_.Post(".*", handler);
        // One request per connection, so no server thread sits on an idle connection when the
        // destructor wants to stop.
        server_.set_keep_alive_max_count(1);
        // The system picks a free port, so several servers can run side by side. Binding here,
        // before the thread starts, means port_ is settled before a test can ask for a Url.
        port_ = server_.bind_to_any_port("127.0.0.1");
        // Only the listening happens on the thread. The loop below holds the constructor until the
        // server runs, so a test's first request finds it and the destructor's stop has a running
        // server to stop.
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // The flag is set under the lock so that a handler about to sleep cannot miss it. Delayed
    // handlers are woken before the stop, and the join comes last because a std::thread destroyed
    // while joinable ends the process.
    ~ReplyServer() {
        {
            std::lock_guard lock(mutex_);
            stopping_ = true;
        }
        released_.notify_all();
        server_.stop();
        thread_.join();
    }

    // Takes effect for requests that arrive afterwards; one already waiting out its delay keeps
    // the values it copied. Until the first call the reply is status 200 with an empty body.
    void Reply(int status, std::string body, int delayMs = 0) {
        std::lock_guard lock(mutex_);
        status_ = status;
        body_ = std::move(body);
        delayMs_ = delayMs;
    }
    // The path is appended as it stands, so it needs its own leading slash. An empty path gives
    // just the scheme, host and port, which suits settings that hold a base address.
    [[nodiscard]] std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    // This server under an address that is neither https nor named as this
    // machine: a request let past the address check would still arrive here.
    [[nodiscard]] std::string PlainHttpUrl(const std::string& path) const {
        return "http://0.0.0.0:" + std::to_string(port_) + path;
    }
    // Returns a copy taken under the lock, since the server may add a hit while the caller is
    // still reading.
    [[nodiscard]] std::vector<Hit> Hits() {
        std::lock_guard lock(mutex_);
        return hits_;
    }

private:
    // Declared first, so it is in place before the server is built and goes away only after the
    // server has.
    net::LocalHttpForTests localHttp_;  // this server speaks plain http
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool stopping_ = false;
    int status_ = 200;
    std::string body_;
    int delayMs_ = 0;
    std::vector<Hit> hits_;
};

// Settings are loaded and the log is captured before a test body starts. Web replies arrive only
// while frames run, so a test that waits for one has to keep stepping the engine, which is what
// FramesUntil does.
class ServicesTest : public testing_support::EngineTest {
protected:
    ServicesTest() {
        save::SetDataFolder(dataDir.path());
        engine->SetWallClock(&clock);
        clock.SetUtcOffset(0);
        clock.Set(1'780'000'000.0);  // 2026-05-28 20:26:40 UTC
        // Finished requests are handed over inside a frame, on the thread that runs the frames, so
        // reply callbacks do not race with the test. The id is kept for the destructor to remove
        // the handler.
        webHandler = engine->AddPhaseHandler(core::Phase::Messages, "web replies", [] { net::DeliverCompleted(); });
        net::Shared().SetOffline(false);
        net::Shared().SetConnectionFailureHold(std::chrono::milliseconds(0));
        // Read before logging is switched on, so the destructor can put back the state it found.
        loggerWasEnabled = core::Logger::Enabled();
        core::Logger::SetEnabled(true);
        core::Logger::SetMinLevel(core::LogLevel::Debug);
        // The sink writes into this fixture's members, so the destructor has to take it off before
        // they are destroyed. Errors go into both lists.
        core::Logger::SetSink([this](core::LogLevel level, std::string_view line) {
            logLines.emplace_back(line);
            if (level == core::LogLevel::Error) errorLines.emplace_back(line);
        });
        LoadSettings();
    }
    // The sink goes first because it captures this fixture. Objects are destroyed before the data
    // folder is reset, so a save made during their teardown still lands in the temporary folder.
    ~ServicesTest() override {
        core::Logger::ResetSink();
        core::Logger::SetMinLevel(core::LogLevel::Info);
        core::Logger::SetEnabled(loggerWasEnabled);
        net::Shared().SetOffline(false);
        engine->RemovePhaseHandler(webHandler);
        engine->DestroyAllObjects();
        save::ResetDataFolder();
    }

    // The shipped settings, with nothing configured beyond them.
    static void LoadSettings() {
        std::ifstream in(std::string(TANK_ASSETS_DIR) + "/settings.json");
        std::stringstream text;
        text << in.rdbuf();
        core::AppSettings().LoadShipped(text.str(), "assets/settings.json");
    }
    // Call this before making the object that will read the setting; the constructor has already
    // loaded the shipped values, so the override is applied on top of them.
    static void SetSetting(const std::string& key, const std::string& value) {
        core::AppSettings().ApplyOverride(key, value, core::SettingSource::CommandLine);
    }

    // Frames until `done` holds or about ten seconds of real time pass.
    bool FramesUntil(const std::function<bool()>& done) {
        // Real time is measured with the steady clock because the fixture's wall clock moves only
        // when a test moves it. The condition is tested before the first frame, so one that
        // already holds costs no frames.
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            Frames(1);
            // The short sleep leaves the server and web threads time to work between frames.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }

    // Counts lines, not occurrences: a line that holds the fragment twice adds one. Lines of all
    // captured levels are searched, from the fixture's constructor onwards.
    [[nodiscard]] int CountLog(const std::string& fragment) const {
        int n = 0;
        for (const auto& l : logLines)
            if (l.find(fragment) != std::string::npos) ++n;
        return n;
    }

    save::SaveFile& Values() { return save::Shared().Values(); }
    save::PlayerPrefs& Prefs() { return save::Shared().Prefs(); }

    testing_support::TempDir dataDir;
    core::ManualWallClock clock;
    core::Engine::HandlerId webHandler = 0;
    std::vector<std::string> logLines;
    std::vector<std::string> errorLines;
    bool loggerWasEnabled = true;
};

}  // namespace services_test
