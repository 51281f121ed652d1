// Stored forms of the scalar types and the record registry.
#include "platform/save/Codec.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <unordered_map>

#include "platform/core/Utf8.h"

namespace save {
namespace {

// Converts numbers, text and date-times to JSON values and back, and holds the process-wide table
// of record serialisers. The header's templates call down into these functions, integer codecs
// passing in the limits of their own type, and the calendar codec goes through the DateTime one.
// Encoding throws EncodeError for text or dates without a stored form; decoding answers false and
// leaves the output untouched. The table is a function-local static, so it is built on first use,
// whichever caller comes first.
std::unordered_map<std::type_index, std::shared_ptr<const RecordSerializerBase>>& Registry() {
    static std::unordered_map<std::type_index, std::shared_ptr<const RecordSerializerBase>> registry;
    return registry;
}

Json NonFinite(double v) {
    if (std::isnan(v)) return "nan";
    return v > 0 ? "inf" : "-inf";
}

}  // namespace

void RecordRegistry::Put(std::type_index type, std::shared_ptr<const RecordSerializerBase> serializer) {
    Registry()[type] = std::move(serializer);
}

// The pointer is borrowed from the table: replacing the type's serialiser or calling Clear can
// leave it dangling. Null means none is registered.
const RecordSerializerBase* RecordRegistry::Get(std::type_index type) {
    auto it = Registry().find(type);
    return it == Registry().end() ? nullptr : it->second.get();
}

void RecordRegistry::Clear() {
    Registry().clear();
}

namespace detail {

bool DecodeInteger(const Json& j, long long min, unsigned long long max, long long& signedOut,
                   unsigned long long& unsignedOut) {
    // Tested first because is_number_integer is also true for unsigned values, and those above the
    // signed 64-bit range would not survive the signed branch.
    if (j.is_number_unsigned()) {
        auto v = j.get<std::uint64_t>();
        if (v > max) return false;
        unsignedOut = v;
        signedOut = static_cast<long long>(v);
        return true;
    }
    if (j.is_number_integer()) {
        auto v = j.get<std::int64_t>();
        // The sign test must precede the cast: -1 would become 18446744073709551615 and fail any
        // smaller max.
        if (v < min || (v >= 0 && static_cast<unsigned long long>(v) > max)) return false;
        signedOut = v;
        unsignedOut = static_cast<unsigned long long>(v);
        return true;
    }
    return false;
}

Json EncodeFloat(float v) {
    if (!std::isfinite(v)) return NonFinite(v);
    // The shortest text that reads back as this float, widened to the double
    // of that text: the file then shows 0.1, not 0.10000000149011612. Checked,
    // and the exact widening used should the double ever round differently.
    char text[32];
    auto [end, ec] = std::to_chars(text, text + sizeof text, v);
    // to_chars writes no terminator, and strtod needs one.
    if (ec == std::errc()) {
        *end = '\0';
        double shortest = std::strtod(text, nullptr);
        if (static_cast<float>(shortest) == v) return shortest;
    }
    return static_cast<double>(v);
}

Json EncodeDouble(double v) {
    if (!std::isfinite(v)) return NonFinite(v);
    return v;
}

bool DecodeReal(const Json& j, double& out) {
    // Integer JSON numbers pass too, so a stored 3 reads as 3.0.
    if (j.is_number()) {
        out = j.get<double>();
        return true;
    }
    if (j.is_string()) {
        const auto& t = j.get_ref<const std::string&>();
        if (t == "nan")
            out = std::numeric_limits<double>::quiet_NaN();
        else if (t == "inf")
            out = std::numeric_limits<double>::infinity();
        else if (t == "-inf")
            out = -std::numeric_limits<double>::infinity();
        else
            return false;
        return true;
    }
    return false;
}

Json EncodeText(const std::string& v) {
    if (!core::utf8::IsValid(v)) throw EncodeError("text is not valid UTF-8");
    return v;
}

}  // namespace detail

bool Codec<float>::Decode(const Json& j, float& out) {
    double v = 0;
    if (!detail::DecodeReal(j, v)) return false;
    // Anything that rounds to a finite float is one (the shortest text of the
    // largest float reads back a hair above it); beyond that it is not.
    const double limit = static_cast<double>(std::numeric_limits<float>::max()) + std::ldexp(1.0, 103);
    // The largest float is 2^128 - 2^104 and half a step above it is 2^128 - 2^103, the limit. A
    // tie there rounds to infinity, hence >=. Decoded infinities and NaN skip the test and stay
    // valid.
    if (std::isfinite(v) && std::fabs(v) >= limit) return false;
    out = static_cast<float>(v);
    return true;
}

Json Codec<DateTime>::Encode(DateTime v) {
    auto text = FormatDateTime(v);
    if (!text) throw EncodeError("date-time outside the years 1 to 9999");
    return *text;
}

bool Codec<DateTime>::Decode(const Json& j, DateTime& out) {
    if (!j.is_string()) return false;
    auto v = ParseDateTime(j.get_ref<const std::string&>());
    if (!v) return false;
    out = *v;
    return true;
}

Json Codec<core::LocalDateTime>::Encode(const core::LocalDateTime& v) {
    auto value = FromCalendar(v);
    if (!value) throw EncodeError("calendar reading with a field out of range");
    // Can still throw, for a year outside 1 to 9999.
    return Codec<DateTime>::Encode(*value);
}

bool Codec<core::LocalDateTime>::Decode(const Json& j, core::LocalDateTime& out) {
    DateTime value;
    if (!Codec<DateTime>::Decode(j, value)) return false;
    out = ToCalendar(value);
    return true;
}

}  // namespace save
