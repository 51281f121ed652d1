// Triple-DES in ECB mode with PKCS7 padding, and the passphrase form built on it.
#pragma once

#include <string_view>

#include "platform/crypto/Result.h"

namespace crypto {

// key: 16 bytes (two-key EDE: K1 K2 K1) or 24 bytes (three keys). Any other
// length fails. ECB is what the stored files use; it is kept for them only.
[[nodiscard]] Result TripleDesEncrypt(std::string_view plain, std::string_view key);
// Fails on a wrong key length, a length that is not whole blocks, or bad
// padding (which is also how a wrong key usually shows).
[[nodiscard]] Result TripleDesDecrypt(std::string_view cipher, std::string_view key);

// The key of a passphrase: the 16 raw bytes of the MD5 digest of its UTF-8
// text, used as a two-key Triple-DES key.
[[nodiscard]] std::string PassphraseKey(std::string_view passphrase);

// Encrypted text files: Base64 of the Triple-DES ciphertext of the text's
// bytes under PassphraseKey(passphrase).
[[nodiscard]] Result EncryptToBase64(std::string_view text, std::string_view passphrase);
[[nodiscard]] Result DecryptFromBase64(std::string_view base64, std::string_view passphrase);

}  // namespace crypto
