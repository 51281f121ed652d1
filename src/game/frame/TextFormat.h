// Filling a text row's numbered placeholders ("{0}", "{1}", ...) with values, as plain text.
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

namespace textformat {

// Every "{i}" of `text` becomes `args[i]`, in one pass: an inserted value is never read again,
// and a placeholder without a value, stray braces and other text stay as they are.
[[nodiscard]] std::string Fill(std::string_view text, std::initializer_list<std::string_view> args);

}  // namespace textformat
