// Triple-DES ECB/PKCS7 known answers (computed with `openssl enc -des-ede` and
// `-des-ede3 -nosalt`) and the passphrase form used for encrypted files.
#include <gtest/gtest.h>

#include "platform/crypto/Base64.h"
#include "platform/crypto/Md5.h"
#include "platform/crypto/TripleDes.h"

namespace {

// The cipher is checked from the bottom up: raw keys and blocks against known answers, then
// padding, then refusals, and last the passphrase form, where the MD5 digest of the phrase is the
// key and the ciphertext travels as base64. FromHex turns the hex constants into the raw bytes
// these calls take. Results are tested with Ok before their values are relied on.
std::string FromHex(std::string_view hex) {
    std::string out;
    // Two digits make one byte, so "2e24" gives 0x2e and 0x24; an odd last digit is left out.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2)
        out.push_back(static_cast<char>(std::stoi(std::string(hex.substr(i, 2)), nullptr, 16)));
    return out;
}

struct KnownAnswer {
    const char* keyHex;
    const char* plain;
    const char* cipherHex;
};

// A key of 32 digits is 16 bytes, one of 48 is 24. "exactly8" fills a block, so a whole block of
// padding follows. ECB encrypts each block by itself, so that block equals the ciphertext of the
// empty text under the same key.
const KnownAnswer kAnswers[] = {
    // two-key EDE
    {"0123456789abcdeffedcba9876543210", "", "2e24eeb85aef49ae"},
    {"0123456789abcdeffedcba9876543210", "tank arena", "424e2aee3b09384221a074c6a7ba4c28"},
    {"0123456789abcdeffedcba9876543210", "exactly8", "acd0d5807b6d95422e24eeb85aef49ae"},
    // the same key spelled out as three keys K1 K2 K1
    {"0123456789abcdeffedcba98765432100123456789abcdef", "tank arena", "424e2aee3b09384221a074c6a7ba4c28"},
    // three independent keys
    {"0123456789abcdeffedcba987654321089abcdef01234567", "", "455cf52f367d3b35"},
    {"0123456789abcdeffedcba987654321089abcdef01234567", "tank arena", "f0eed84d4ed6375fb1d37702605e56e9"},
    {"0123456789abcdeffedcba987654321089abcdef01234567", "exactly8", "895bb28618a49f37455cf52f367d3b35"},
};

TEST(TripleDesTest, KnownAnswersBothWays) {
    for (const KnownAnswer& k : kAnswers) {
        std::string key = FromHex(k.keyHex);
        crypto::Result enc = crypto::TripleDesEncrypt(k.plain, key);
        ASSERT_TRUE(enc.Ok()) << enc.Error();
        EXPECT_EQ(crypto::ToHex(enc.Value()), k.cipherHex) << k.keyHex << " " << k.plain;
        // Decryption starts from the table, not from enc, so an error shared by both directions
        // cannot cancel out.
        crypto::Result dec = crypto::TripleDesDecrypt(FromHex(k.cipherHex), key);
        ASSERT_TRUE(dec.Ok()) << dec.Error();
        EXPECT_EQ(dec.Value(), k.plain);
    }
}

TEST(TripleDesTest, RoundTripsEveryPaddingLength) {
    std::string key = FromHex("00112233445566778899aabbccddeeff");
    // Lengths 0 to 17 meet every pad size from 8 down to 1 and give one, two and three blocks.
    for (std::size_t n = 0; n <= 17; ++n) {
        std::string plain(n, static_cast<char>('a' + n));
        crypto::Result enc = crypto::TripleDesEncrypt(plain, key);
        ASSERT_TRUE(enc.Ok());
        // 7 bytes give 8, 8 give 16 and 17 give 24.
        EXPECT_EQ(enc.Value().size(), (n / 8 + 1) * 8) << "PKCS7 always adds a pad block part";
        EXPECT_EQ(crypto::TripleDesDecrypt(enc.Value(), key).Value(), plain);
    }
}

TEST(TripleDesTest, RefusesBadKeysAndDamagedCiphertext) {
    std::string key = FromHex("0123456789abcdeffedcba9876543210");
    EXPECT_FALSE(crypto::TripleDesEncrypt("x", "short").Ok());
    // The ciphertext is one whole block, so only the 8-byte key can be the reason.
    EXPECT_FALSE(crypto::TripleDesDecrypt(FromHex("2e24eeb85aef49ae"), std::string(8, 'k')).Ok());

    // Seven bytes, one short of a block.
    crypto::Result partial = crypto::TripleDesDecrypt(FromHex("2e24eeb85aef49"), key);
    EXPECT_FALSE(partial.Ok());
    EXPECT_NE(partial.Error().find("blocks"), std::string::npos);

    // A wrong key leaves garbage padding, which must be refused, not returned.
    crypto::Result wrong = crypto::TripleDesDecrypt(FromHex("424e2aee3b09384221a074c6a7ba4c28"),
                                                    FromHex("fedcba98765432100123456789abcdef"));
    // The wrong key is the right one with its halves swapped. Some wrong keys can give valid
    // padding by chance, so fixed values keep this result repeatable.
    EXPECT_FALSE(wrong.Ok());
    EXPECT_TRUE(wrong.Value().empty());
}

TEST(TripleDesTest, PassphraseKeyIsTheMd5Digest) {
    EXPECT_EQ(crypto::ToHex(crypto::PassphraseKey("secret")), "5eb65d433a752f20d1da4eb86c784c8a");
    // openssl enc -des-ede -nosalt -K 5ebe2294ecd0e0f08eab7690d2a6ee69 | base64
    crypto::Result enc = crypto::EncryptToBase64("hello", "secret");
    ASSERT_TRUE(enc.Ok());
    // Five bytes and three of padding make one block, which is twelve base64 characters.
    EXPECT_EQ(enc.Value(), "oo+x77ayEsk=");
    EXPECT_EQ(crypto::DecryptFromBase64("oo+x77ayEsk=", "secret").Value(), "hello");
}

TEST(TripleDesTest, PassphraseDecryptFailsCleanly) {
    std::string json = "{\"coins\":12,\"name\":\"坦克\"}";
    crypto::Result enc = crypto::EncryptToBase64(json, "key one");
    ASSERT_TRUE(enc.Ok());
    EXPECT_EQ(crypto::DecryptFromBase64(enc.Value(), "key one").Value(), json);
    EXPECT_FALSE(crypto::DecryptFromBase64(enc.Value(), "key two").Ok());
    // This one fails at the base64 step, before any decryption.
    EXPECT_FALSE(crypto::DecryptFromBase64("not base64!", "key one").Ok());
    // Empty text is valid base64 for no bytes, but padded ciphertext has at least one block.
    EXPECT_FALSE(crypto::DecryptFromBase64("", "key one").Ok());
}

}  // namespace
