// MD5 against the RFC 1321 test suite, and files against the same digests.
#include <gtest/gtest.h>

#include <fstream>

#include "support/TempDir.h"
#include "platform/crypto/Md5.h"

namespace {

// Known texts, raw bytes and temporary files are hashed and compared with fixed digests or with
// each other. The table is run twice, once in memory and once through files, so both routes must
// give the same answers.
struct DigestCase {
    const char* text;
    const char* hex;
};

const DigestCase kRfc1321[] = {
    {"", "d41d8cd98f00b204e9800998ecf8427e"},
    {"a", "0cc175b9c0f1b6a831c399e269772661"},
    {"abc", "900150983cd24fb0d6963f7d28e17f72"},
    {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
    {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
    {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
     "57edf4a22be3c955ac49da2e2107b67a"},
};

TEST(Md5Test, KnownDigestsOfText) {
    for (const DigestCase& c : kRfc1321) EXPECT_EQ(crypto::Md5Hex(c.text), c.hex) << '"' << c.text << '"';
}

TEST(Md5Test, BytesWithNulAndHighBitsAreHashedWhole) {
    // The explicit length keeps all four bytes; without it the string would end at the NUL. A hash
    // that stopped there would equal that of "a", which the next line rules out.
    std::string bytes("a\0b\xff", 4);
    EXPECT_NE(crypto::Md5Hex(bytes), crypto::Md5Hex("a"));
    EXPECT_EQ(crypto::Md5Hex(bytes).size(), 32u);
}

TEST(Md5Test, RawDigestMatchesHex) {
    crypto::Md5Digest d = crypto::Md5("abc");
    // The first byte is the first hex pair, "90", and byte 15 the last, "72".
    EXPECT_EQ(d[0], 0x90);
    EXPECT_EQ(d[15], 0x72);
    EXPECT_EQ(crypto::ToHex(d), "900150983cd24fb0d6963f7d28e17f72");
    EXPECT_EQ(crypto::DigestBytes(d).size(), 16u);
}

TEST(Md5Test, FilesGiveTheDigestOfTheirBytes) {
    testing_support::TempDir dir;
    for (const DigestCase& c : kRfc1321) {
        auto file = dir.path() / "f.bin";
        // The unnamed stream closes at the end of the statement, so the bytes are in the file
        // before it is hashed.
        std::ofstream(file, std::ios::binary) << c.text;
        EXPECT_EQ(crypto::Md5HexOfFile(file).value_or("missing"), c.hex) << c.text;
    }
    // Bigger than one read buffer, so the streaming path is crossed.
    std::string big(200 * 1024 + 7, 'x');
    // The size leaves 7 bytes over after the last full 64-byte block, so a partial final block is
    // hashed as well.
    std::ofstream(dir.path() / "big.bin", std::ios::binary) << big;
    EXPECT_EQ(crypto::Md5HexOfFile(dir.path() / "big.bin"), crypto::Md5Hex(big));
}

TEST(Md5Test, MissingFileGivesNothing) {
    testing_support::TempDir dir;
    EXPECT_FALSE(crypto::Md5HexOfFile(dir.path() / "absent").has_value());
    EXPECT_FALSE(crypto::Md5OfFile(dir.path()).has_value());  // a folder is not a file
}

}  // namespace
