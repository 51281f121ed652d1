// The address check every web request passes, on libcurl's URL parser.
#include "platform/net/Address.h"

#include <curl/curl.h>

#include <algorithm>
#include <atomic>
#include <cctype>
#include <memory>

namespace net {

namespace {

// Decides whether a web address may be requested, by splitting it with libcurl's parser and
// testing the parts. Https passes once the host and user checks do; plain http also needs a local
// host and a nonzero count here. LocalHttpForTests objects raise and lower that count, so
// overlapping ones work and the last to go ends the allowance.
std::atomic<int> gLocalHttpAllowances{0};

bool SameLetters(std::string_view a, std::string_view b) {
    // The casts matter: tolower is undefined for a negative char other than EOF.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

bool IsThisMachine(std::string_view host) {
    return host == "127.0.0.1" || host == "[::1]" || SameLetters(host, "localhost");
}

struct UrlDeleter {
    void operator()(CURLU* u) const { curl_url_cleanup(u); }
};
struct PartDeleter {
    void operator()(char* p) const { curl_free(p); }
};
using Part = std::unique_ptr<char, PartDeleter>;

// The part, or null when the address has none.
Part GetPart(CURLU* url, CURLUPart which) {
    // libcurl allocates the text and the caller must release it with curl_free, which Part does.
    char* text = nullptr;
    if (curl_url_get(url, which, &text, 0) != CURLUE_OK) return nullptr;
    return Part(text);
}

}  // namespace

std::optional<std::string> AddressProblem(std::string_view url, bool* localHttp) {
    // Set before any check, so every refusal leaves it false.
    if (localHttp) *localHttp = false;
    std::unique_ptr<CURLU, UrlDeleter> parsed(curl_url());
    if (!parsed) return "out of memory";
    const std::string text(url);
    // c_str() would end at the NUL, and the parser would then judge only the front of the address.
    if (text.find('\0') != std::string::npos) return "malformed address: a NUL byte";
    if (CURLUcode rc = curl_url_set(parsed.get(), CURLUPART_URL, text.c_str(), 0); rc != CURLUE_OK)
        return std::string("malformed address: ") + curl_url_strerror(rc);

    const Part host = GetPart(parsed.get(), CURLUPART_HOST);
    if (!host || !*host) return "malformed address: no host";
    if (GetPart(parsed.get(), CURLUPART_USER) || GetPart(parsed.get(), CURLUPART_PASSWORD))
        return "an address with a user part is refused";
    const Part scheme = GetPart(parsed.get(), CURLUPART_SCHEME);
    const std::string_view schemeText = scheme ? scheme.get() : "";
    if (SameLetters(schemeText, "https")) return std::nullopt;
    if (!SameLetters(schemeText, "http"))
        return std::string("not an https address: ") + (schemeText.empty() ? "no scheme" : std::string(schemeText));
    if (!IsThisMachine(host.get()) || gLocalHttpAllowances.load() == 0) return "plain http is refused: https only";
    if (localHttp) *localHttp = true;
    return std::nullopt;
}

LocalHttpForTests::LocalHttpForTests() {
    ++gLocalHttpAllowances;
}

LocalHttpForTests::~LocalHttpForTests() {
    --gLocalHttpAllowances;
}

}  // namespace net
