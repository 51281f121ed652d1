// JSON trees and the one parse every JSON text goes through, which refuses deep nesting.
#pragma once

#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>

namespace core {

using Json = nlohmann::json;

// Containers inside containers, the outermost counting one. Copies, dumps and our
// readers of a tree recurse, so a text nested thousands deep is refused while it
// is parsed, before any deep tree exists.
inline constexpr int kJsonMaxDepth = 256;

template <typename Tree>
struct JsonParse {
    std::optional<Tree> tree;  ///< set on success
    std::string error;         ///< empty on success; "malformed JSON: ..." or "nesting deeper than ..."
    std::size_t position = 0;  ///< byte offset of the failure
    bool tooDeep = false;      ///< failed on the depth limit, not on the syntax

    [[nodiscard]] bool Ok() const { return tree.has_value(); }
};

// Parses a whole text: empty text, trailing garbage and nesting deeper than
// kJsonMaxDepth fail. Never throws for bad input.
template <typename Tree = Json>
[[nodiscard]] JsonParse<Tree> ParseJson(std::string_view text);

// The same for callers whose contract is the library's exception: bad text and
// too deep a text both throw Tree::parse_error.
template <typename Tree = Json>
[[nodiscard]] Tree ParseJsonOrThrow(std::string_view text);

extern template JsonParse<nlohmann::json> ParseJson<nlohmann::json>(std::string_view);
extern template JsonParse<nlohmann::ordered_json> ParseJson<nlohmann::ordered_json>(std::string_view);
extern template nlohmann::json ParseJsonOrThrow<nlohmann::json>(std::string_view);
extern template nlohmann::ordered_json ParseJsonOrThrow<nlohmann::ordered_json>(std::string_view);

}  // namespace core
