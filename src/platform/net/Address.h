// Which addresses a web request may go to.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace net {

// Why a request may not go to `url`, or nothing when it may: https with a
// host and no user part; plain http only to this machine (127.0.0.1, [::1],
// localhost) and only while a test allows it. The address is read with
// libcurl's own URL parser, as the request will read it, so a prefix such as
// "http://127.0.0.1:1@elsewhere/" cannot pass for this machine. Sets
// `localHttp` (when given) to whether the address is such plain http.
[[nodiscard]] std::optional<std::string> AddressProblem(std::string_view url, bool* localHttp = nullptr);
[[nodiscard]] inline bool IsAllowedAddress(std::string_view url) {
    return !AddressProblem(url);
}

// Test code only: while one lives, plain http may go to this machine, where
// the test servers listen. The program makes none, so it refuses plain http
// even to 127.0.0.1. Redirects go to https only, whatever this says.
class LocalHttpForTests {
public:
    LocalHttpForTests();
    ~LocalHttpForTests();
    LocalHttpForTests(const LocalHttpForTests&) = delete;
    LocalHttpForTests& operator=(const LocalHttpForTests&) = delete;
};

}  // namespace net
