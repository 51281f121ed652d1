// Parsing, reading and writing JSON over nlohmann-json.
#include "platform/json/Json.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <limits>

#include "platform/core/Json.h"

namespace json {
namespace {

// Turns JSON text into trees, reads them through views that fall back instead of throwing, and
// writes them out again. Typed number reads pass through IntegerOf and RealOf, which take a JSON
// number directly or hand a string to the public text parsers. A Reader holds only a pointer, null
// after a failed lookup, so a broken chain of lookups ends in the caller's fallback.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

// from_chars refuses a leading '+', which texts of numbers may carry.
std::string_view DropPlus(std::string_view text) {
    // The plus goes only when no second sign follows: "+5" becomes "5", while "+-5" stays whole
    // and is refused by from_chars instead of being read as -5.
    if (text.size() > 1 && text.front() == '+' && text[1] != '-' && text[1] != '+') text.remove_prefix(1);
    return text;
}

template <typename T>
std::optional<T> ParseWhole(std::string_view text) {
    text = DropPlus(Trim(text));
    if (text.empty()) return std::nullopt;
    T value{};
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character it can't use, so the end check is what refuses
    // "12.5" and "1e3". A number too large for T comes back as an error code, not as a clipped
    // value.
    if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
    return value;
}

std::optional<long long> IntegerOf(const Tree& node) {
    // The library counts unsigned numbers as integers too, so this test must come first. Otherwise
    // 9223372036854775808, one above the largest long long, would turn negative in the branch
    // below.
    if (node.is_number_unsigned()) {
        auto v = node.get<std::uint64_t>();
        if (v > static_cast<std::uint64_t>(std::numeric_limits<long long>::max())) return std::nullopt;
        return static_cast<long long>(v);
    }
    if (node.is_number_integer()) return node.get<std::int64_t>();
    if (node.is_string()) return ParseLongText(node.get_ref<const std::string&>());
    return std::nullopt;
}

std::optional<double> RealOf(const Tree& node) {
    if (node.is_number()) return node.get<double>();
    if (node.is_string()) return ParseDoubleText(node.get_ref<const std::string&>());
    return std::nullopt;
}

}  // namespace

ParseResult Parse(std::string_view text) {
    core::JsonParse<Tree> parsed = core::ParseJson<Tree>(text);
    ParseResult result;
    result.tree = std::move(parsed.tree);
    result.error = std::move(parsed.error);
    result.position = parsed.position;
    return result;
}

std::optional<int> ParseIntText(std::string_view text) {
    return ParseWhole<int>(text);
}
std::optional<long long> ParseLongText(std::string_view text) {
    return ParseWhole<long long>(text);
}

std::optional<double> ParseDoubleText(std::string_view text) {
    text = DropPlus(Trim(text));
    if (text.empty()) return std::nullopt;
    for (char c : text) {
        // digits, sign, decimal point and exponent only: from_chars would also
        // take "inf", "nan" and hexadecimal-looking forms
        if (!std::isdigit(static_cast<unsigned char>(c)) && c != '.' && c != '-' && c != '+' && c != 'e' && c != 'E')
            return std::nullopt;
    }
    double value = 0;
    auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value, std::chars_format::general);
    // The loop above checks characters, not their order, so "1-2" or a lone "e" is refused here.
    // "1e999" is out of range and gives nothing as well.
    if (ec != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) return std::nullopt;
    return value;
}

bool Reader::Has(std::string_view key) const {
    return IsObject() && node_->contains(key);
}

Reader Reader::operator[](std::string_view key) const {
    if (!IsObject()) return {};
    // Uses find because the library's own operator[] on a const tree requires the key to exist.
    auto it = node_->find(key);
    if (it == node_->end()) return {};
    return Reader(*it);
}

Reader Reader::operator[](std::size_t index) const {
    if (!IsArray() || index >= node_->size()) return {};
    return Reader((*node_)[index]);
}

std::size_t Reader::Size() const {
    if (IsObject() || IsArray()) return node_->size();
    return 0;
}

std::vector<std::string> Reader::Keys() const {
    std::vector<std::string> keys;
    if (!IsObject()) return keys;
    for (auto it = node_->begin(); it != node_->end(); ++it) keys.push_back(it.key());
    return keys;
}

std::optional<std::string> Reader::Text() const {
    if (!node_) return std::nullopt;
    if (node_->is_string()) return node_->get<std::string>();
    if (node_->is_number() || node_->is_boolean()) return node_->dump();
    return std::nullopt;
}

int Reader::Int(int fallback) const {
    if (!node_) return fallback;
    auto v = IntegerOf(*node_);
    // IntegerOf answers in long long so that the range can be tested before narrowing: 3000000000
    // fits there but not in an int, and gives the fallback. So does 3.0, which the tree stores as
    // a floating-point number.
    if (!v || *v < std::numeric_limits<int>::min() || *v > std::numeric_limits<int>::max()) return fallback;
    return static_cast<int>(*v);
}

long long Reader::Long(long long fallback) const {
    if (!node_) return fallback;
    return IntegerOf(*node_).value_or(fallback);
}

float Reader::Float(float fallback) const {
    if (!node_) return fallback;
    auto v = RealOf(*node_);
    // Values that round to the largest float still are floats.
    const double limit = static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);
    // The limit is 2^128 - 2^103, halfway between the largest float and 2^128. Below it a value
    // rounds to the largest float; from it on, rounding would leave the float range.
    if (!v || std::fabs(*v) >= limit) return fallback;
    return static_cast<float>(*v);
}

double Reader::Double(double fallback) const {
    if (!node_) return fallback;
    return RealOf(*node_).value_or(fallback);
}

bool Reader::Bool(bool fallback) const {
    if (!node_) return fallback;
    if (node_->is_boolean()) return node_->get<bool>();
    if (node_->is_string()) {
        // Works on a trimmed copy because the tree is read-only, so " TRUE " reads as true. Texts
        // such as "1" and JSON numbers give the fallback.
        std::string t(Trim(node_->get_ref<const std::string&>()));
        for (char& c : t) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (t == "true") return true;
        if (t == "false") return false;
    }
    return fallback;
}

std::string Reader::String(std::string_view fallback) const {
    if (IsString()) return node_->get<std::string>();
    return std::string(fallback);
}

std::string Write(const Tree& tree, bool pretty) {
    return tree.dump(pretty ? 2 : -1, ' ', false, Tree::error_handler_t::replace);
}

std::string WriteStringMap(const std::vector<std::pair<std::string, std::string>>& entries) {
    // ordered_json keeps the order of insertion, where the plain json type sorts by name. Starting
    // from object() makes an empty list come out as {} instead of null.
    nlohmann::ordered_json object = nlohmann::ordered_json::object();
    for (const auto& [name, value] : entries) object[name] = value;
    return object.dump(-1, ' ', false, nlohmann::ordered_json::error_handler_t::replace);
}

std::string WriteStringMap(const std::map<std::string, std::string>& entries) {
    // A map iterates by key, so here the members come out sorted by name.
    return WriteStringMap(std::vector<std::pair<std::string, std::string>>(entries.begin(), entries.end()));
}

}  // namespace json
