// What a web request asks for and what comes back, and form encoding.
#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace net {

enum class Method { Get, Post };

// Name and value pairs, sent in the order given.
using FormFields = std::vector<std::pair<std::string, std::string>>;

struct Request {
    std::string url;  ///< https only (see AddressProblem); redirects are followed to https only
    Method method = Method::Get;
    FormFields form;                                   ///< POST only: sent as application/x-www-form-urlencoded
    std::chrono::milliseconds connectTimeout{10'000};  ///< 0: libcurl's own (300 s)
    std::chrono::milliseconds totalTimeout{30'000};    ///< the whole exchange, reply included; 0: no limit
    std::size_t maxReplyBytes = 64u << 20;             ///< a longer reply fails as TooLarge
};

// Why a request failed; None when it succeeded.
enum class Failure {
    None,
    HttpStatus,    ///< the server answered with status 400 or above (body kept)
    Connect,       ///< no connection: refused, host unknown, network down
    Timeout,       ///< connect or total time-out
    MalformedUrl,  ///< not an address a request may go to (see AddressProblem); nothing was sent
    TooLarge,      ///< the reply exceeded maxReplyBytes (body dropped)
    Offline,       ///< the client is set offline; nothing was sent
    Cancelled,     ///< cancelled or shut down; the callback does not run
    Transport,     ///< anything else: a reply that is not HTTP, TLS failure, ...
};

[[nodiscard]] const char* FailureName(Failure failure);

struct Response {
    long status = 0;    ///< HTTP status, 0 when no reply arrived
    std::string body;   ///< the reply's bytes
    std::string error;  ///< empty exactly when the request succeeded
    Failure failure = Failure::None;

    [[nodiscard]] bool Succeeded() const { return failure == Failure::None; }
};

// application/x-www-form-urlencoded: letters, digits and "*-._" stay, space
// becomes '+', every other byte %XX. Also right for one query parameter value.
[[nodiscard]] std::string UrlEncode(std::string_view text);
[[nodiscard]] std::string EncodeForm(const FormFields& fields);

}  // namespace net
