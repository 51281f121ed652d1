// Form encoding and failure names.
#include "platform/net/WebRequest.h"

namespace net {

const char* FailureName(Failure failure) {
    switch (failure) {
        case Failure::None:
            return "none";
        case Failure::HttpStatus:
            return "http status";
        case Failure::Connect:
            return "connect";
        case Failure::Timeout:
            return "timeout";
        case Failure::MalformedUrl:
            return "malformed url";
        case Failure::TooLarge:
            return "too large";
        case Failure::Offline:
            return "offline";
        case Failure::Cancelled:
            return "cancelled";
        case Failure::Transport:
            return "transport";
    }
    // Every enumerator returns inside the switch, so this is reached only by a value cast in from
    // outside the enum.
    return "?";
}

std::string UrlEncode(std::string_view text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    // No byte grows to more than three characters, so the string does not reallocate while it is
    // being built.
    out.reserve(text.size() * 3);
    for (char ch : text) {
        // Where char is signed, a byte such as 0xC3 would be negative and index kHex before its
        // start; as unsigned it splits into C and 3 and gives "%C3".
        auto c = static_cast<unsigned char>(ch);
        bool keep = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '*' ||
                    c == '-' || c == '.' || c == '_';
        if (keep) {
            out.push_back(ch);
        } else if (c == ' ') {
            out.push_back('+');
        } else {
            out.push_back('%');
            out.push_back(kHex[c >> 4]);
            out.push_back(kHex[c & 0x0f]);
        }
    }
    return out;
}

std::string EncodeForm(const FormFields& fields) {
    std::string out;
    for (const auto& [name, value] : fields) {
        // Testing out is enough, because even an empty name and value leave "=" behind: {"a", "1
        // 2"} and {"b", ""} give "a=1+2&b=".
        if (!out.empty()) out.push_back('&');
        out += UrlEncode(name);
        out.push_back('=');
        out += UrlEncode(value);
    }
    return out;
}

}  // namespace net
