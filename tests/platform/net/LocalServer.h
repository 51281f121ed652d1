// A cpp-httplib server on 127.0.0.1 at a free port, run on its own thread,
// plus a raw socket server for replies that are not HTTP at all.
#pragma once

#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>

namespace test {

class LocalServer {
public:
    LocalServer() {
        server_.Get("/ok",
                    [](const httplib::Request&, httplib::Response& res) { res.set_content("hello", "text/plain"); });
        server_.Get("/missing", [](const httplib::Request&, httplib::Response& res) {
            res.status = 404;
            res.set_content("not here", "text/plain");
        });
        server_.Get("/broken", [](const httplib::Request&, httplib::Response& res) {
            res.status = 500;
            res.set_content("oops", "text/plain");
        });
        server_.Get("/big", [](const httplib::Request&, httplib::Response& res) {
            res.set_content(std::string(2 << 20, 'b'), "application/octet-stream");
        });
        // Streams without a length, so only the running count can catch it.
        server_.Get("/endless", [](const httplib::Request&, httplib::Response& res) {
            res.set_chunked_content_provider("application/octet-stream",
                                             [](std::size_t offset, httplib::DataSink& sink) {
                                                 std::string chunk(64 * 1024, 'e');
                                                 sink.write(chunk.data(), chunk.size());
                                                 if (offset > (8u << 20)) sink.done();
                                                 return true;
                                             });
        });
        server_.Get("/query", [](const httplib::Request& req, httplib::Response& res) {
            res.set_content(std::string(req.has_param("country") ? "country=[" + req.get_param_value("country") + "]"
                                                                 : "no country"),
                            "text/plain");
        });
        server_.Get("/slow", [this](const httplib::Request&, httplib::Response& res) {
            std::unique_lock lock(mutex_);
            ++slowStarted_;
            released_.wait_for(lock, std::chrono::seconds(20), [this] { return release_; });
            res.set_content("late", "text/plain");
        });
        // Redirects to plain http on this same server: GET, and a form re-posted (307).
        server_.Get("/to-http",
                    [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(Url("/ok"), 302); });
        server_.Post("/form-to-http",
                     [this](const httplib::Request&, httplib::Response& res) { res.set_redirect(Url("/form"), 307); });
        server_.Post("/form", [this](const httplib::Request& req, httplib::Response& res) {
            std::lock_guard lock(mutex_);
            lastBody_ = req.body;
            lastContentType_ = req.get_header_value("Content-Type");
            lastParams_.clear();
            for (const auto& [k, v] : req.params) lastParams_.emplace_back(k, v);
            res.set_content("posted", "text/plain");
        });
        // One request per connection: idle keep-alive connections would tie up
        // the server's worker threads while the client holds them open.
        server_.set_keep_alive_max_count(1);
        server_.new_task_queue = [] { return new httplib::ThreadPool(32); };
        server_.set_logger([this](const httplib::Request&, const httplib::Response&) { ++hits_; });
        port_ = server_.bind_to_any_port("127.0.0.1");
        thread_ = std::thread([this] { server_.listen_after_bind(); });
        while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    ~LocalServer() {
        Release();
        server_.stop();
        thread_.join();
    }

    [[nodiscard]] std::string Url(const std::string& path) const {
        return "http://127.0.0.1:" + std::to_string(port_) + path;
    }
    void Release() {
        std::lock_guard lock(mutex_);
        release_ = true;
        released_.notify_all();
    }
    [[nodiscard]] int SlowStarted() {
        std::lock_guard lock(mutex_);
        return slowStarted_;
    }
    [[nodiscard]] int Hits() const { return hits_; }
    std::string LastBody() {
        std::lock_guard lock(mutex_);
        return lastBody_;
    }
    std::string LastContentType() {
        std::lock_guard lock(mutex_);
        return lastContentType_;
    }
    std::vector<std::pair<std::string, std::string>> LastParams() {
        std::lock_guard lock(mutex_);
        return lastParams_;
    }

private:
    httplib::Server server_;
    int port_ = 0;
    std::thread thread_;
    std::mutex mutex_;
    std::condition_variable released_;
    bool release_ = false;
    int slowStarted_ = 0;
    std::atomic<int> hits_{0};
    std::string lastBody_, lastContentType_;
    std::vector<std::pair<std::string, std::string>> lastParams_;
};

// Accepts one connection, answers with `reply` whatever was asked, closes.
class RawServer {
public:
    explicit RawServer(std::string reply) : reply_(std::move(reply)) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        ::listen(fd_, 1);
        thread_ = std::thread([this] {
            int client = ::accept(fd_, nullptr, nullptr);
            if (client < 0) return;
            char buffer[4096];
            [[maybe_unused]] auto got = ::recv(client, buffer, sizeof buffer, 0);
            [[maybe_unused]] auto sent = ::send(client, reply_.data(), reply_.size(), MSG_NOSIGNAL);
            ::shutdown(client, SHUT_RDWR);
            ::close(client);
        });
    }
    ~RawServer() {
        ::shutdown(fd_, SHUT_RDWR);
        ::close(fd_);
        thread_.join();
    }
    [[nodiscard]] std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

private:
    std::string reply_;
    int fd_ = -1;
    int port_ = 0;
    std::thread thread_;
};

// A port on 127.0.0.1 that nothing listens on: bound, then closed.
inline int UnusedPort() {
    int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    ::close(fd);
    return ntohs(addr.sin_port);
}

}  // namespace test
