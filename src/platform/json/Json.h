// JSON trees: parsing that reports instead of throwing, a forgiving reader for
// server replies, and writers that never throw.
#pragma once

#include <cstddef>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/core/Json.h"

namespace json {

using Tree = nlohmann::json;

struct ParseResult {
    std::optional<Tree> tree;  ///< set on success
    std::string error;         ///< empty on success
    std::size_t position = 0;  ///< byte offset of the failure

    [[nodiscard]] bool Ok() const { return tree.has_value(); }
};

// Parses a whole text through core's guarded parse. An empty text, trailing
// garbage and nesting deeper than kMaxDepth fail with an error naming the position.
[[nodiscard]] ParseResult Parse(std::string_view text);
inline constexpr int kMaxDepth = core::kJsonMaxDepth;

// Text-to-number rules for replies that send numbers as texts.
// A whole decimal number, optionally signed, optionally surrounded by spaces;
// nothing when it has a fraction, an exponent or does not fit.
[[nodiscard]] std::optional<int> ParseIntText(std::string_view text);
[[nodiscard]] std::optional<long long> ParseLongText(std::string_view text);
// A decimal number with '.' as the decimal mark and an optional exponent,
// optionally signed and surrounded by spaces. No hexadecimal, no "nan"/"inf".
[[nodiscard]] std::optional<double> ParseDoubleText(std::string_view text);

// A read-only view of one node of a tree. Looking up a missing member, an
// index out of range or a member of a non-object gives an absent view, so
// chains like reply["conf"]["lockLevel"].Int(2) never throw. The tree must
// outlive the view.
class Reader {
public:
    Reader() = default;
    explicit Reader(const Tree& tree) : node_(&tree) {}

    [[nodiscard]] bool Exists() const { return node_ != nullptr; }
    [[nodiscard]] bool IsObject() const { return node_ && node_->is_object(); }
    [[nodiscard]] bool IsArray() const { return node_ && node_->is_array(); }
    [[nodiscard]] bool IsString() const { return node_ && node_->is_string(); }
    [[nodiscard]] bool IsNumber() const { return node_ && node_->is_number(); }
    [[nodiscard]] bool IsNull() const { return node_ && node_->is_null(); }
    [[nodiscard]] bool Has(std::string_view key) const;

    [[nodiscard]] Reader operator[](std::string_view key) const;
    [[nodiscard]] Reader operator[](std::size_t index) const;
    [[nodiscard]] std::size_t Size() const;               ///< members or elements; 0 for anything else
    [[nodiscard]] std::vector<std::string> Keys() const;  ///< member names of an object, in tree order

    // A scalar as text: a string as it is, a number or bool in its JSON form.
    // Nothing for null, objects, arrays and absent nodes.
    [[nodiscard]] std::optional<std::string> Text() const;

    // Typed reads with the caller's fallback. A number may also come as a text
    // (ParseIntText / ParseDoubleText rules); Int refuses fractions and values
    // out of range rather than truncating them.
    [[nodiscard]] int Int(int fallback) const;
    [[nodiscard]] long long Long(long long fallback) const;
    [[nodiscard]] float Float(float fallback) const;
    [[nodiscard]] double Double(double fallback) const;
    // true/false, or the texts "true"/"false" in any case.
    [[nodiscard]] bool Bool(bool fallback) const;
    // Strings only; other scalars are not converted (use Text for that).
    [[nodiscard]] std::string String(std::string_view fallback) const;

    [[nodiscard]] const Tree* Node() const { return node_; }

private:
    const Tree* node_ = nullptr;
};

// Compact (or indented) text of a tree. Invalid UTF-8 inside strings is
// replaced by U+FFFD instead of throwing.
[[nodiscard]] std::string Write(const Tree& tree, bool pretty = false);

// A JSON object with one text member per entry, in the order given, e.g. the
// property map of a named event. A repeated name keeps its first position and
// takes the last value.
[[nodiscard]] std::string WriteStringMap(const std::vector<std::pair<std::string, std::string>>& entries);
[[nodiscard]] std::string WriteStringMap(const std::map<std::string, std::string>& entries);

}  // namespace json
