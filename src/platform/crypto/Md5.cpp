// MD5 through OpenSSL's EVP digest interface.
#include "platform/crypto/Md5.h"

#include <openssl/evp.h>

#include <fstream>
#include <memory>
#include <stdexcept>
#include <vector>

namespace crypto {
namespace {

// Computes MD5 digests by taking one OpenSSL context through start, feed and finish, in that
// order, for bytes in memory and for files alike. This deleter frees the context on every way out,
// exceptions included. A failing OpenSSL call throws, whereas a file that cannot be read gives an
// empty optional.
struct ContextDeleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};
using Context = std::unique_ptr<EVP_MD_CTX, ContextDeleter>;

// MD5 is always in the default provider; a failure here means OpenSSL itself
// is broken, which no caller can recover from.
Context StartMd5() {
    Context ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) throw std::runtime_error("MD5 unavailable");
    return ctx;
}

// May be called repeatedly; the digest depends on the bytes and their order, not on how they are
// divided.
void Feed(EVP_MD_CTX* ctx, const void* data, std::size_t size) {
    if (EVP_DigestUpdate(ctx, data, size) != 1) throw std::runtime_error("MD5 update failed");
}

// Ends the computation, so the context must not be fed afterwards without a new start.
Md5Digest Finish(EVP_MD_CTX* ctx) {
    Md5Digest digest{};
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(ctx, digest.data(), &size) != 1 || size != digest.size())
        throw std::runtime_error("MD5 final failed");
    return digest;
}

}  // namespace

Md5Digest Md5(std::string_view bytes) {
    Context ctx = StartMd5();
    Feed(ctx.get(), bytes.data(), bytes.size());
    return Finish(ctx.get());
}

std::string Md5Hex(std::string_view bytes) {
    return ToHex(Md5(bytes));
}

std::optional<Md5Digest> Md5OfFile(const std::filesystem::path& file) {
    // Binary mode prevents newline translation, which would change the digest on Windows.
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    Context ctx = StartMd5();
    std::vector<char> buffer(64 * 1024);
    while (in) {
        in.read(buffer.data(), static_cast<std::streamsize>(buffer.size()));
        // The last block is usually short and sets the stream's fail state, yet its bytes still
        // count. A file of 100000 bytes is fed as 65536 and then 34464.
        std::streamsize got = in.gcount();
        if (got > 0) Feed(ctx.get(), buffer.data(), static_cast<std::size_t>(got));
    }
    // The loop also ends on a read error. Testing fail() here would refuse good files too, since
    // reaching the end sets it.
    if (in.bad()) return std::nullopt;
    return Finish(ctx.get());
}

std::optional<std::string> Md5HexOfFile(const std::filesystem::path& file) {
    auto digest = Md5OfFile(file);
    if (!digest) return std::nullopt;
    return ToHex(*digest);
}

std::string ToHex(std::string_view bytes) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string out;
    out.reserve(bytes.size() * 2);
    for (char c : bytes) {
        // A negative char would give a negative index after the shift. 0xAF becomes "af".
        auto b = static_cast<unsigned char>(c);
        out.push_back(kDigits[b >> 4]);
        out.push_back(kDigits[b & 0x0f]);
    }
    return out;
}

std::string ToHex(const Md5Digest& digest) {
    return ToHex(DigestBytes(digest));
}

std::string DigestBytes(const Md5Digest& digest) {
    // The explicit size keeps zero bytes inside the digest from ending the string early.
    return std::string(reinterpret_cast<const char*>(digest.data()), digest.size());
}

}  // namespace crypto
