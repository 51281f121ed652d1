// Base64 against the RFC 4648 vectors and the malformed texts it must refuse.
#include <gtest/gtest.h>

#include "platform/crypto/Base64.h"

namespace {

struct Vector {
    const char* bytes;
    const char* text;
};

const Vector kRfc4648[] = {
    {"", ""},
    {"f", "Zg=="},
    {"fo", "Zm8="},
    {"foo", "Zm9v"},
    {"foob", "Zm9vYg=="},
    {"fooba", "Zm9vYmE="},
    {"foobar", "Zm9vYmFy"},
};

TEST(Base64Test, Rfc4648VectorsBothWays) {
    for (const Vector& v : kRfc4648) {
        EXPECT_EQ(crypto::Base64Encode(v.bytes), v.text);
        crypto::Result decoded = crypto::Base64Decode(v.text);
        ASSERT_TRUE(decoded.Ok()) << v.text << ": " << decoded.Error();
        EXPECT_EQ(decoded.Value(), v.bytes);
    }
}

TEST(Base64Test, AllByteValuesRoundTrip) {
    std::string bytes;
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    for (std::size_t n = 0; n <= bytes.size(); n += 37) {
        std::string part = bytes.substr(0, n);
        EXPECT_EQ(crypto::Base64Decode(crypto::Base64Encode(part)).Value(), part) << n;
    }
    EXPECT_EQ(crypto::Base64Encode("\xff\xfe\xfd"), "//79");
}

TEST(Base64Test, LineBreaksAreSkipped) {
    EXPECT_EQ(crypto::Base64Decode("Zm9v\r\nYmFy\n").Value(), "foobar");
    EXPECT_EQ(crypto::Base64Decode(" Zm8= ").Value(), "fo");
}

TEST(Base64Test, MalformedTextIsRefusedWithAReason) {
    const char* bad[] = {
        "Zm9",       // not whole groups
        "Zm9v!",     // outside the alphabet
        "Zm-v",      // URL-safe alphabet is not this one
        "Z===",      // too much padding
        "=Zm9",      // padding first
        "Zm=v",      // data after padding inside a group
        "Zg==Zm9v",  // data after a padded group
        "Zh==",      // unused bits set: not the canonical form of "f"
        "Zm9=",      // unused bits set
    };
    for (const char* text : bad) {
        crypto::Result r = crypto::Base64Decode(text);
        EXPECT_FALSE(r.Ok()) << text;
        EXPECT_NE(r.Error().find("base64"), std::string::npos) << text;
        EXPECT_TRUE(r.Value().empty());
    }
}

}  // namespace
