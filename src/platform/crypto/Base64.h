// Base64 in the standard alphabet with padding (RFC 4648, section 4).
#pragma once

#include <string_view>

#include "platform/crypto/Result.h"

namespace crypto {

[[nodiscard]] std::string Base64Encode(std::string_view bytes);

// Strict: only the standard alphabet, '=' padding to a multiple of four and
// only at the end, unused bits zero. Line breaks and spaces are skipped, as
// wrapped text is common. Anything else fails with the offending position.
[[nodiscard]] Result Base64Decode(std::string_view text);

}  // namespace crypto
