// Text files: the byte-order mark is dropped on read and written on request;
// replacement never leaves a mix of old and new.
#include <gtest/gtest.h>

#include <fstream>

#include "support/TempDir.h"
#include "platform/core/Log.h"
#include "platform/crypto/TextFile.h"

namespace {

// Files are written through the crypto functions and then looked at as raw bytes, as text read
// back, or as folder entries. RawBytes is needed because ReadTextFile drops a leading mark and so
// cannot show whether one was written.
std::string RawBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(TextFileTest, ByteOrderMarkWrittenOnRequestAndStrippedOnRead) {
    testing_support::TempDir dir;
    auto file = dir.path() / "VersionFile.txt";
    ASSERT_TRUE(crypto::WriteTextFile(file, "a,b,c\n170423.0", true));
    EXPECT_EQ(RawBytes(file),
              "\xEF\xBB\xBF"
              "a,b,c\n170423.0");
    EXPECT_EQ(crypto::ReadTextFile(file).value(), "a,b,c\n170423.0");

    // Without the third argument no mark is written, and the one already in the file goes with the
    // old content.
    ASSERT_TRUE(crypto::WriteTextFile(file, "plain"));
    EXPECT_EQ(RawBytes(file), "plain");
    EXPECT_EQ(crypto::ReadTextFile(file).value(), "plain");
}

TEST(TextFileTest, OnlyALeadingMarkIsStripped) {
    testing_support::TempDir dir;
    auto file = dir.path() / "t.txt";
    // Written directly, to put the mark after the first character, where it is ordinary content.
    std::ofstream(file, std::ios::binary) << "x\xEF\xBB\xBFy";
    EXPECT_EQ(crypto::ReadTextFile(file).value(), "x\xEF\xBB\xBFy");
    EXPECT_FALSE(crypto::ReadTextFile(dir.path() / "absent.txt").has_value());
}

TEST(TextFileTest, ReplacesWholeFileAndCreatesFolders) {
    testing_support::TempDir dir;
    auto file = dir.path() / "nested" / "deeper" / "bundle";
    ASSERT_TRUE(crypto::WriteBinaryFile(file, std::string(1000, 'a')));
    // Three bytes over a thousand: any remains of the old content would show. The explicit length
    // keeps the NUL.
    ASSERT_TRUE(crypto::WriteBinaryFile(file, std::string("b\0c", 3)));
    EXPECT_EQ(RawBytes(file), std::string("b\0c", 3));
    // no temporary left behind
    int entries = 0;
    for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(file.parent_path())) ++entries;
    EXPECT_EQ(entries, 1);
}

TEST(TextFileTest, UnwritablePlaceIsReported) {
    testing_support::TempDir dir;
    auto blocker = dir.path() / "file";
    // A regular file stands where the path needs a folder, so the write below cannot succeed.
    std::ofstream(blocker) << "x";
    std::vector<std::string> errors;
    core::ErrorChannel::SetSink([&](std::string_view t) { errors.emplace_back(t); });
    EXPECT_FALSE(crypto::WriteTextFile(blocker / "inside.txt", "text"));
    // The sink refers to the local vector, so it is reset before the assertion below, which may
    // leave the function early.
    core::ErrorChannel::ResetSink();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("inside.txt"), std::string::npos);
}

}  // namespace
