// Parsing of configuration cells. Tables are written in the "en-US" number
// form, so parsing never consults the process locale: a German or French
// desktop reads "1.5" as one and a half, exactly like everyone else.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace configparse {

// A 32-bit integer: optional surrounding blanks, an optional sign, decimal
// digits. Anything else (fractions, grouping, overflow) yields nothing.
[[nodiscard]] std::optional<int> ParseInt(std::string_view text);

// A single-precision real: optional blanks and sign, digits with an optional
// "." fraction and exponent. A comma is never a decimal separator.
[[nodiscard]] std::optional<float> ParseFloat(std::string_view text);

// "true" or "false" in any letter case, optional surrounding blanks.
[[nodiscard]] std::optional<bool> ParseBool(std::string_view text);

// The decimal text keys are built from: no sign for non-negative values, no
// leading zeros, no grouping.
[[nodiscard]] std::string FormatInt(long long value);

}  // namespace configparse
