// Triple-DES through OpenSSL's EVP cipher interface (default provider).
#include "platform/crypto/TripleDes.h"

#include <openssl/err.h>
#include <openssl/evp.h>

#include <memory>

#include "platform/core/Log.h"
#include "platform/crypto/Base64.h"
#include "platform/crypto/Md5.h"

namespace crypto {
namespace {

// Encrypts and decrypts byte strings with Triple-DES, either under a raw key or under a passphrase
// with Base64 around the ciphertext. Each path ends in Run, which picks the cipher by key length,
// makes one OpenSSL context per call and turns failures into a Result with a text. The Base64
// forms mirror each other: encrypt then encode, decode then decrypt, with the first failing step
// returned as it is.
struct CipherDeleter {
    void operator()(EVP_CIPHER_CTX* ctx) const { EVP_CIPHER_CTX_free(ctx); }
};

// Takes the earliest queued error and empties the rest of the thread's queue, so that a leftover
// is not mistaken for the cause of a later failure.
std::string OpenSslError() {
    unsigned long code = ERR_get_error();
    ERR_clear_error();
    if (code == 0) return "unknown OpenSSL error";
    char text[256];
    ERR_error_string_n(code, text, sizeof text);
    return text;
}

Result Run(std::string_view input, std::string_view key, bool encrypt) {
    const EVP_CIPHER* cipher = nullptr;
    if (key.size() == 16)
        cipher = EVP_des_ede_ecb();
    else if (key.size() == 24)
        cipher = EVP_des_ede3_ecb();
    else
        return Result::Failure(core::Str("3des: key must be 16 or 24 bytes, not ", key.size()));
    // Empty ciphertext passes here but fails at the final step, since with padding even an empty
    // text encrypts to one whole block.
    if (!encrypt && input.size() % 8 != 0)
        return Result::Failure(core::Str("3des: ciphertext of ", input.size(), " bytes is not whole 8-byte blocks"));

    std::unique_ptr<EVP_CIPHER_CTX, CipherDeleter> ctx(EVP_CIPHER_CTX_new());
    if (!ctx) return Result::Failure("3des: out of memory");
    const auto* keyBytes = reinterpret_cast<const unsigned char*>(key.data());
    if (EVP_CipherInit_ex(ctx.get(), cipher, nullptr, keyBytes, nullptr, encrypt ? 1 : 0) != 1)
        return Result::Failure("3des: " + OpenSslError());
    EVP_CIPHER_CTX_set_padding(ctx.get(), 1);  // PKCS7

    // Padding adds 1 to 8 bytes, so 8 spare bytes are enough: 5 bytes encrypt to 8, and 16 encrypt
    // to 24.
    std::string out(input.size() + 8, '\0');
    auto* outBytes = reinterpret_cast<unsigned char*>(out.data());
    int written = 0;
    int tail = 0;
    if (EVP_CipherUpdate(ctx.get(), outBytes, &written, reinterpret_cast<const unsigned char*>(input.data()),
                         static_cast<int>(input.size())) != 1)
        return Result::Failure("3des: " + OpenSslError());
    // Encryption writes the padded last block here; decryption holds its last block back until
    // this call, which checks and strips the padding.
    if (EVP_CipherFinal_ex(ctx.get(), outBytes + written, &tail) != 1) {
        ERR_clear_error();
        return Result::Failure(encrypt ? "3des: encryption failed" : "3des: bad padding (wrong key or damaged data)");
    }
    // Cuts the spare room off: decrypting 24 bytes gives 16 from the update and 0 to 7 from the
    // final step.
    out.resize(static_cast<std::size_t>(written + tail));
    return Result::Success(std::move(out));
}

}  // namespace

Result TripleDesEncrypt(std::string_view plain, std::string_view key) {
    return Run(plain, key, true);
}
Result TripleDesDecrypt(std::string_view cipher, std::string_view key) {
    return Run(cipher, key, false);
}

std::string PassphraseKey(std::string_view passphrase) {
    return DigestBytes(Md5(passphrase));
}

Result EncryptToBase64(std::string_view text, std::string_view passphrase) {
    Result cipher = TripleDesEncrypt(text, PassphraseKey(passphrase));
    if (!cipher) return cipher;
    return Result::Success(Base64Encode(cipher.Value()));
}

Result DecryptFromBase64(std::string_view base64, std::string_view passphrase) {
    Result cipher = Base64Decode(base64);
    if (!cipher) return cipher;
    return TripleDesDecrypt(cipher.Value(), PassphraseKey(passphrase));
}

}  // namespace crypto
