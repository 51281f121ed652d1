// UTF-8 text files: byte-order mark handling and whole-file replacement.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace crypto {

// The file's text with a leading UTF-8 byte-order mark removed; nothing when
// it cannot be read.
[[nodiscard]] std::optional<std::string> ReadTextFile(const std::filesystem::path& file);

// Replaces the file's whole content, creating missing folders. The text goes
// to a temporary file beside it that is renamed over the old one, so a crash
// leaves either the old file or the new one, never half of each. Errors are
// reported on the error channel and return false.
bool WriteTextFile(const std::filesystem::path& file, std::string_view text, bool withByteOrderMark = false);

// WriteTextFile for bytes that are not text (downloads): the same replacement.
bool WriteBinaryFile(const std::filesystem::path& file, std::string_view bytes);

}  // namespace crypto
