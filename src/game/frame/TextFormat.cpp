// Filling a text row's numbered placeholders.
#include "game/frame/TextFormat.h"

namespace textformat {

std::string Fill(std::string_view text, std::initializer_list<std::string_view> args) {
    std::string out;
    out.reserve(text.size());
    std::size_t from = 0;
    while (from < text.size()) {
        const std::size_t open = text.find('{', from);
        if (open == std::string_view::npos) break;
        std::size_t close = open + 1;
        std::size_t index = 0;
        // Reads at most three digits, so the index cannot exceed 999 or overflow; in "{1000}" the
        // fourth digit stands where the closing brace must be, and the text stays as it is.
        while (close < text.size() && close - open <= 3 && text[close] >= '0' && text[close] <= '9')
            index = index * 10 + static_cast<std::size_t>(text[close++] - '0');
        const bool mark = close > open + 1 && close < text.size() && text[close] == '}' && index < args.size();
        // Copies only up to the brace and scans on right behind it, so "{{0}" with the value "x"
        // gives "{x".
        if (!mark) {
            out.append(text.substr(from, open + 1 - from));
            from = open + 1;
            continue;
        }
        out.append(text.substr(from, open - from)).append(*(args.begin() + index));
        from = close + 1;
    }
    out.append(text.substr(std::min(from, text.size())));
    return out;
}

}  // namespace textformat
