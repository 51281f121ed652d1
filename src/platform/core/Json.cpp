// The depth-guarded JSON parse over nlohmann-json.
#include "platform/core/Json.h"

#include <exception>

#include "platform/core/Log.h"

namespace core {
namespace {

struct TooDeep {};

// The parser's callback does not know where it is; the first bracket past the
// limit is found again in the text (strings skipped).
std::size_t FirstTooDeepBracket(std::string_view text) {
    int depth = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        char c = text[i];
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > kJsonMaxDepth) return i;
        } else if (c == ']' || c == '}') {
            --depth;
        }
    }
    return 0;
}

std::string TooDeepMessage(std::size_t position) {
    return Str("nesting deeper than ", kJsonMaxDepth, " levels at byte ", position);
}

// `syntax`, when given, keeps the library's exception for a syntax error.
template <typename Tree>
JsonParse<Tree> Parse(std::string_view text, std::exception_ptr* syntax) {
    JsonParse<Tree> result;
    // The callback sees the number of containers already open; refusing at the
    // start of one keeps the partial tree shallow too.
    auto guard = [](int depth, typename Tree::parse_event_t event, Tree&) {
        bool opens = event == Tree::parse_event_t::object_start || event == Tree::parse_event_t::array_start;
        if (opens && depth >= kJsonMaxDepth) throw TooDeep{};
        return true;
    };
    try {
        result.tree = Tree::parse(text.begin(), text.end(), guard);
    } catch (const typename Tree::parse_error& e) {
        result.position = e.byte > 0 ? e.byte - 1 : 0;
        result.error = Str("malformed JSON: ", e.what());
        if (syntax) *syntax = std::current_exception();
    } catch (const TooDeep&) {
        result.tooDeep = true;
        result.position = FirstTooDeepBracket(text);
        result.error = TooDeepMessage(result.position);
    }
    return result;
}

}  // namespace

template <typename Tree>
JsonParse<Tree> ParseJson(std::string_view text) {
    return Parse<Tree>(text, nullptr);
}

template <typename Tree>
Tree ParseJsonOrThrow(std::string_view text) {
    std::exception_ptr syntax;
    JsonParse<Tree> parsed = Parse<Tree>(text, &syntax);
    if (parsed.tree) return std::move(*parsed.tree);
    if (syntax) std::rethrow_exception(syntax);
    throw Tree::parse_error::create(101, parsed.position + 1, TooDeepMessage(parsed.position), nullptr);
}

template JsonParse<nlohmann::json> ParseJson<nlohmann::json>(std::string_view);
template JsonParse<nlohmann::ordered_json> ParseJson<nlohmann::ordered_json>(std::string_view);
template nlohmann::json ParseJsonOrThrow<nlohmann::json>(std::string_view);
template nlohmann::ordered_json ParseJsonOrThrow<nlohmann::ordered_json>(std::string_view);

}  // namespace core
