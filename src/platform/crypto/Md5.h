// MD5 digests of bytes and files, raw or as lowercase hexadecimal.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace crypto {

using Md5Digest = std::array<std::uint8_t, 16>;

[[nodiscard]] Md5Digest Md5(std::string_view bytes);
// 32 lowercase hexadecimal digits, two per byte in digest order.
[[nodiscard]] std::string Md5Hex(std::string_view bytes);

// The file is streamed, not loaded whole. Nothing when it cannot be read
// (missing is an ordinary answer for callers comparing downloads, so it is
// not reported).
[[nodiscard]] std::optional<Md5Digest> Md5OfFile(const std::filesystem::path& file);
[[nodiscard]] std::optional<std::string> Md5HexOfFile(const std::filesystem::path& file);

[[nodiscard]] std::string ToHex(const Md5Digest& digest);
[[nodiscard]] std::string ToHex(std::string_view bytes);
// The digest as 16 raw bytes, e.g. to use as a cipher key.
[[nodiscard]] std::string DigestBytes(const Md5Digest& digest);

}  // namespace crypto
